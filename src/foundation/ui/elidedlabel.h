#pragma once

// One line of text from the web service in the room it is given: cut with
// "…" where it does not fit, and then whole in its tooltip. It asks for its
// text's width but needs no more than the "…", so a long name never widens a
// bar, a column or the window. The text is shown as it is, never as markup.

#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // What it draws now: the text, or its cut form.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
};
