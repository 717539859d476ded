#pragma once

// One line of text from the web service in the room it is given: cut with
// "…" where it does not fit, and then whole in its tooltip (as far as a
// screen shows it). It asks for its text's width, up to its screen's, but
// needs no more than the "…", so a long name never widens a bar, a column or
// the window. Only the part that its room can show is measured. The text is
// shown as it is, never as markup.

#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // What it draws now: the text, or its cut form.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
    QSize screenRoom() const;
    // The text cut to what a line of width pixels can show, "…" where cut.
    QString fitting(int width) const;
};
