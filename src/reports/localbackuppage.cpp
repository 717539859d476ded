/*
 * Shows the appointments held in a backup text and narrows them by groomer. The constructor lays
 * out the bar, the filter and an empty list, then reads the text once into m_backup and fills the
 * filter's menu. From there, choosing a name changes m_filter and rebuilds the rows from the same
 * records, without reading again. The filter button and its menu must exist before
 * fillListToiletteur runs, and the rows' layout before rebuildRows.
 */
#include "reports/localbackuppage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/io/links.h"
#include "foundation/text/utils_colors.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/elidedlabel.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/pageappbar.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "platform/navigation/navigator.h"

namespace
{

// A colour that does not read becomes the fallback, so a badly stored value does not keep a row
// from being drawn.
QColor colourOf(const QString &text, const QColor &otherwise)
{
    const Result<QColor> colour = HexColor(text);
    return colour ? *colour : otherwise;
}

// The border colour's square around the service's circle and its initial.
class RowBadge : public QWidget
{
public:
    RowBadge(const QColor &border, const QColor &fill, const QString &initial, QWidget *parent)
        : QWidget(parent), m_border(border), m_fill(fill), m_initial(initial)
    {
        setFixedSize(50, 50);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Painted from back to front: the full square, then the circle set in by 2 pixels so that
        // the border colour shows around it, then the letter. A transparent border lets the
        // parent's background through.
        p.fillRect(rect(), m_border);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawEllipse(rect().adjusted(2, 2, -2, -2));
        QFont font = p.font();
        font.setPixelSize(18);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, m_initial);
    }

private:
    QColor m_border;
    QColor m_fill;
    QString m_initial;
};

} // namespace

LocalBackupPage::LocalBackupPage(const QString &localBackup, const QString &mapApp, QWidget *parent)
    : QWidget(parent), m_localBackup(localBackup), m_mapApp(mapApp)
{
    setObjectName(QStringLiteral("localBackupPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    PageAppBarOptions options;
    options.title = QStringLiteral("Mode Hors ligne");
    options.action.reset();
    auto *bar = new PageAppBar(this, options);
    connect(bar, &PageAppBar::back, this, [this] {
        // The pointer turns null if the page is deleted before the action runs; without a page or
        // a navigator, going back does nothing.
        QPointer<LocalBackupPage> page(this);
        safeAppBarAction(this, [page] {
            if (Navigator *navigator = page ? Navigator::of(page) : nullptr)
                navigator->pop();
        });
    });
    outer->addWidget(bar);

    auto *filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(12, 8, 12, 8);
    // m_filter already holds its starting value, the word for all groomers, so the label is right
    // before any choice is made.
    m_filterLabel = new ElidedLabel(m_filter, this);
    m_filterLabel->setObjectName(QStringLiteral("filterLabel"));
    filterRow->addWidget(m_filterLabel);
    m_filterButton = dropDownButton(QStringLiteral("filterButton"), QStringLiteral("Nom animal"), this);
    auto *menu = new QMenu(m_filterButton);
    menu->setObjectName(QStringLiteral("filterMenu"));
    m_filterButton->setMenu(menu);
    filterRow->addWidget(m_filterButton);
    filterRow->addStretch();
    outer->addLayout(filterRow);

    m_message = plainLabel(QString(), this);
    m_message->setObjectName(QStringLiteral("backupMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->hide();
    outer->addWidget(m_message);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("rowsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rows = new QWidget(scroll);
    m_rows->setObjectName(QStringLiteral("rows"));
    m_rowsLayout = new QVBoxLayout(m_rows);
    // This stretch keeps a short list at the top. It must remain the layout's last item, because
    // rebuildRows clears everything before it.
    m_rowsLayout->addStretch();
    scroll->setWidget(m_rows);
    outer->addWidget(scroll, 1);

    fillListToiletteur();
    rebuildRows();
}

void LocalBackupPage::fillListToiletteur()
{
    // A failed read leaves an empty record list, so the code below still runs: the message shows
    // and the menu holds just the entry for all groomers.
    m_backup = readLocalBackup(m_localBackup);
    if (!m_backup.readable) {
        m_message->setText(QStringLiteral("La sauvegarde locale ne peut pas être lue."));
        m_message->show();
    }
    m_names = backupToiletteurNames(m_backup.records);
    QMenu *menu = m_filterButton->menu();
    // The action shows an adapted text but passes on the name itself, which is what the filter
    // compares with. Actions are added without clearing the menu, so a second call would double
    // them.
    for (const QString &name : m_names)
        menu->addAction(plainActionText(name), this, [this, name] { onSelectToiletteurFilter(name); });
}

QList<CaseHoraire> LocalBackupPage::shownRecords() const
{
    return backupRecordsFor(m_backup.records, m_filter);
}

void LocalBackupPage::onSelectToiletteurFilter(const QString &name)
{
    // The name is not checked against the menu; one that matches no record leaves the list empty.
    m_filter = name;
    setPlainText(m_filterLabel, name);
    rebuildRows();
}

void LocalBackupPage::rebuildRows()
{
    // Removes tiles until just the stretch is left. A layout item does not own its widget, so both
    // are deleted, the widget first because the item gives access to it.
    while (m_rowsLayout->count() > 1) {
        QLayoutItem *item = m_rowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    const QList<CaseHoraire> records = shownRecords();
    // Inserting at i keeps the tiles in record order ahead of the stretch. The index is the
    // position in the filtered list, so object names start again at row0 after each choice.
    for (int i = 0; i < records.size(); ++i)
        m_rowsLayout->insertWidget(i, row(records.at(i), i));
}

QWidget *LocalBackupPage::row(const CaseHoraire &r, int index)
{
    auto *tile = new QWidget(m_rows);
    tile->setObjectName(QStringLiteral("row%1").arg(index));
    auto *layout = new QHBoxLayout(tile);
    // A missing or unreadable border colour leaves no border, whereas the circle falls back to the
    // theme's primary colour.
    const QColor border =
        r.borderColor().isEmpty() ? QColor(Qt::transparent) : colourOf(r.borderColor(), Qt::transparent);
    auto *badge = new RowBadge(border, colourOf(r.couleur(), Theme::primaryColor()), r.codeSoins().left(1), tile);
    badge->setObjectName(QStringLiteral("badge"));
    // RowBadge keeps its colour private; the property makes it readable from the widget itself.
    badge->setProperty("border", border);
    layout->addWidget(badge, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    QLabel *title = plainLabel(backupRowTitle(r), tile);
    title->setObjectName(QStringLiteral("rowTitle"));
    texts->addWidget(title);
    QLabel *subtitle = plainLabel(r.noteRDV(), tile);
    subtitle->setObjectName(QStringLiteral("rowSubtitle"));
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);

    auto *more =
        frameIconButton(tile, Theme::Icon::MoreVert, Theme::primaryColor(), 24, QStringLiteral("rowMenuButton"));
    more->setPopupMode(QToolButton::InstantPopup);
    Theme::hideMenuArrow(more);
    auto *menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("rowMenu"));
    QPointer<LocalBackupPage> page(this);
    const QString phone = backupRowPhone(r);
    // Copies the number chosen by backupRowPhone instead of dialling it.
    menu->addAction(QStringLiteral("Appeler"), this, [page, phone] {
        if (page)
            copyToClipboard(page, phone);
    });
    // The record is captured by value: r refers to an entry of a list local to rebuildRows, which
    // is gone when the user clicks.
    QAction *sms = menu->addAction(QStringLiteral("SMS"), this, [page, r] {
        if (page)
            copyToClipboard(page, backupGreeting(r));
    });
    // A home number alone does not enable this entry, even though what it copies is the greeting
    // and not the number.
    sms->setEnabled(!r.telCell().isEmpty());
    // Uses nothing but its copy of the record, so it needs no page pointer.
    QAction *mail = menu->addAction(QStringLiteral("courriel"), this,
                                    [r] { mailtoMultiPlatform(backupGreeting(r), r.courriel()); });
    mail->setEnabled(!r.courriel().isEmpty());
    QAction *map = menu->addAction(QStringLiteral("Itinéraire"), this, [page, r] {
        if (page)
            showDirection(r.adresseDep(), page->m_mapApp, page);
    });
    map->setEnabled(!r.adresseDep().isEmpty());
    more->setMenu(menu);
    layout->addWidget(more, 0, Qt::AlignTop);
    return tile;
}
