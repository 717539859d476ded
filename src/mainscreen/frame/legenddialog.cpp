/*
 * Turns the loaded statuses into legend rows and shows them in a dialog. getLegendeList reads each
 * status's colour text once, so the dialog receives ready colours and never handles the text
 * itself. The constructor then makes one line per row, a painted dot beside a wrapped label, and
 * keeps no link to the list: a changed list needs a new dialog. The button and Escape both end in
 * accept().
 */
#include "mainscreen/frame/legenddialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/text/utils_colors.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"

namespace
{

// A filled circle in the row's colour; a grey ring where the colour could
// not be read, so the row still says which status it is.
class LegendDot : public QWidget
{
public:
    LegendDot(const std::optional<QColor> &colour, QWidget *parent) : QWidget(parent), m_colour(colour)
    {
        setFixedSize(24, 24);
    }

    std::optional<QColor> colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The circle sits 3 pixels inside the 24-pixel square (3 + 18 + 3). The ring's 2-pixel pen
        // reaches 1 pixel past the outline and would be cut off without that margin.
        const QRectF circle(3, 3, 18, 18);
        if (m_colour) {
            p.setPen(Qt::NoPen);
            p.setBrush(*m_colour);
        } else {
            p.setPen(QPen(Theme::color(Theme::Role::Neutral), 2));
            p.setBrush(Qt::NoBrush);
        }
        p.drawEllipse(circle);
    }

private:
    std::optional<QColor> m_colour;
};

} // namespace

QList<LegendRow> getLegendeList(const QList<StatutInfo> &listStatut)
{
    QList<LegendRow> rows;
    for (const StatutInfo &statut : listStatut) {
        // A colour that cannot be parsed becomes an empty optional instead of dropping the row, so
        // the result has one row per status, plus the note.
        const Result<QColor> colour = HexColor(statut.couleur());
        rows.append(LegendRow{colour ? std::optional<QColor>(*colour) : std::nullopt, statut.statut()});
    }
    // The note carries a real colour, so its dot is a filled neutral disc, not the ring of an
    // unreadable colour. It is added even when there are no statuses.
    rows.append(LegendRow{Theme::color(Theme::Role::Neutral),
                          QStringLiteral("Statut plus foncé = Client sur la liste d'attente")});
    return rows;
}

LegendDialog::LegendDialog(const QList<LegendRow> &rows, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("legendDialog"));
    setWindowTitle(QStringLiteral("Légende"));
    setMinimumWidth(360);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    auto *title = new QLabel(QStringLiteral("Légende"), this);
    title->setObjectName(QStringLiteral("legendTitle"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    for (const LegendRow &row : rows) {
        auto *line = new QWidget(this);
        line->setObjectName(QStringLiteral("legendRow"));
        auto *lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(5, 5, 5, 5);
        // The stretches 1 and 6 share out the width the same way in each row, which keeps the dots
        // in one column.
        lineLayout->addWidget(new LegendDot(row.colour, line), 1, Qt::AlignCenter);
        auto *text = plainLabel(row.text, line);
        text->setObjectName(QStringLiteral("legendText"));
        text->setWordWrap(true);
        lineLayout->addWidget(text, 6);
        layout->addWidget(line);
    }

    auto *close = new QPushButton(QStringLiteral("fermer"), this);
    close->setObjectName(QStringLiteral("legendClose"));
    close->setFixedHeight(40);
    close->setCursor(Qt::PointingHandCursor);
    // Enter closes it as every dialog's confirm does.
    close->setDefault(true);
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void LegendDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is "fermer", the legend's only way out; the side menu under it
    // stays open (QDialog's own reject would pass the key on).
    if (event->matches(QKeySequence::Cancel)) {
        // Accepting the event keeps it from travelling on to the parent, and the return below
        // keeps QDialog from rejecting.
        event->accept();
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
