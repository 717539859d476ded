/*
 * Shows one client's appointments as tiles, narrowed to one animal by a combo box. Filter changes
 * mostly pass through setFilterState(), which compares key() before and after and drops the loaded
 * flag when it differs; refresh() then decides whether load() must ask the service. The reply
 * fills m_records, and redraw() derives the visible page from the state alone, so it can run at
 * any moment. Menu choices come back as a row and a text value, and the onSelect handlers pass
 * that row's record to CaseHoraireActions. The filter has to be set before refresh(), because the
 * animal id "-1" stops every request.
 */
#include "editors/lists/casehorairelist.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "editors/actions/casehoraireactions.h"
#include "editors/casehoraireeditor.h"
#include "editors/lists/casehorairemenus.h"
#include "editors/lists/tilepress.h"
#include "foundation/io/links.h"
#include "foundation/requests/clientrequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/langue.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/elidedlabel.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/tilelist.h"

// Builds the widgets once; later changes go through redraw(). The session and the web service are
// held by QPointer, and load() does nothing when either is null.
CaseHoraireList::CaseHoraireList(Session &session, WebService *webService, ActionScreen screen, QWidget *parent)
    : QWidget(parent), m_session(&session), m_web(webService), m_screen(screen)
{
    setObjectName(QStringLiteral("appointmentList"));
    m_actions = new CaseHoraireActions(screen, webService, &session, this);
    if (screen == ActionScreen::ClientScreen) {
        // The client screen shows the new status and border at once.
        auto reload = [this] {
            // Without this, refresh() would find the same key already loaded and return without a
            // request.
            m_loaded = false;
            refresh();
        };
        m_actions->setStatusRefresh(reload);
        m_actions->setBorderRefresh(reload);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *filterRow = new QHBoxLayout;
    m_filterLabel = new ElidedLabel(QString(), this);
    // The style sheet's look of the chosen name, as on the client screen.
    m_filterLabel->setObjectName(QStringLiteral("nomAnimalFiltre"));
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("filtreAnimal"));
    m_filter->setToolTip(QStringLiteral("*") + Langue::nomAnimal());
    filterRow->addWidget(m_filterLabel, 1);
    filterRow->addWidget(m_filter);
    layout->addLayout(filterRow);
    // QComboBox::activated fires for a choice by the user and not for setCurrentIndex(), so
    // redraw() can move the combo without starting another load.
    connect(m_filter, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_listNomAnimalFiltre.size())
            onSelectAnimalFilter(m_listNomAnimalFiltre.at(index));
    });

    auto *pages = new QWidget(this);
    // The order of the pages matters: redraw() selects the retry page by index 0, so that page
    // must be added first.
    m_stack = new QStackedLayout(pages);
    auto *empty = new QWidget(pages);
    auto *emptyLayout = new QVBoxLayout(empty);
    m_retry = new QToolButton(empty);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setIcon(Theme::scalableIcon(Theme::Icon::Description, Theme::primaryColor()));
    m_retry->setIconSize(QSize(40, 40));
    m_retry->setToolTip(QStringLiteral("Recharger les RDV"));
    emptyLayout->addStretch();
    emptyLayout->addWidget(m_retry, 0, Qt::AlignCenter);
    emptyLayout->addStretch();
    m_stack->addWidget(empty);
    m_list = new TileListView(pages);
    m_list->setObjectName(QStringLiteral("appointmentTiles"));
    m_stack->addWidget(m_list);
    layout->addWidget(pages, 1);
    // The overlay is a child of the pages and not of the whole widget, which leaves the filter row
    // outside it during a load.
    m_overlay = new LoadingOverlay(pages);
    // The client screen's spinner turns over the tiles it keeps, unshaded.
    m_overlay->setDimmed(screen != ActionScreen::ClientScreen);
    m_overlay->setBusy(false);
    // After a failed load neither early return of refresh() applies, so the button reaches load()
    // again.
    connect(m_retry, &QToolButton::clicked, this, [this] { refresh(); });

    // tileClicked carries only the row; the place of the press, needed to tell the badge from the
    // rest of the tile, comes from m_pressPos.
    m_list->viewport()->installEventFilter(new TilePressWatcher(this, &m_pressPos));
    connect(m_list, &TileListView::tileClicked, this, [this](int row) {
        if (row < 0 || row >= m_records.size())
            return;
        // A press left of the badge's right edge opens the status menu; anything further right
        // counts as a tap on the tile itself.
        if (m_pressPos.x() < m_list->tileRect(row).left() + tileBadgeRight) {
            showMenu(row, QStringLiteral("statut"), m_list->viewport()->mapToGlobal(m_pressPos));
            return;
        }
        const CaseHoraire &record = m_records.at(row);
        // A callback that is set wins on either screen. With none, the editor copies the note and
        // the client screen does nothing.
        if (m_onOpen)
            m_onOpen(record);
        else if (m_screen == ActionScreen::Editor)
            copyToClipboard(this, record.noteRDV());
    });
    connect(m_list, &TileListView::buttonClicked, this, [this](int row, const QString &id, const QRect &rect) {
        if (id == QLatin1String("menu"))
            showMenu(row, QStringLiteral("rdv"), rect.bottomLeft());
    });
    // The filter starts at "-1", so this first pass shows the empty tile page instead of the retry
    // page, which the stack would otherwise show as its first.
    redraw();
}

// Returns nullptr when the editor or the tab is missing. The tab becomes the list's Qt parent and
// so owns it; the editor is only observed.
CaseHoraireList *CaseHoraireList::attach(CaseHoraireEditor *editor, QWidget *tab, Session &session,
                                         WebService *webService)
{
    if (!editor || !tab)
        return nullptr;
    auto *list = new CaseHoraireList(session, webService, ActionScreen::Editor, tab);
    // A layout already on the tab is reused, since a widget can hold only one.
    QLayout *layout = tab->layout();
    if (!layout) {
        layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(list);
    // The list may outlive the editor, hence the guarded pointer. The connection below uses the
    // list as its context, so it ends when the list is destroyed.
    QPointer<CaseHoraireEditor> e(editor);
    auto follow = [list, e] {
        if (!e)
            return;
        // Only a change of the form's client or animal moves the filter; the
        // filter's own choice stays until then.
        const QString seen = e->idClient() + QLatin1Char('|') + e->idAnimalFiltre();
        // The last pair seen is kept as a dynamic property on the list. An unset property reads as
        // an empty string, while the pair always contains "|", so the first call always applies
        // the form's filter.
        if (list->property("seenFromForm").toString() != seen) {
            list->setProperty("seenFromForm", seen);
            list->setFilterState(e->idClient(), e->listAnimalInfo(), e->listNomAnimalFiltre(), e->nomAnimalFiltre(),
                                 e->idAnimalFiltre());
        }
        // Runs at each state change, even when the filter stayed: a loaded or pending key returns
        // at once, but after a failed load the next change of the form asks again.
        list->refresh();
    };
    QObject::connect(editor, &CaseHoraireEditor::stateChanged, list, follow);
    follow();
    return list;
}

// Client "12" with animal "5" gives "12|5". Because of the separator the key is never empty, so it
// cannot match a stored key that has not been set yet.
QString CaseHoraireList::key() const
{
    return m_idClient + QLatin1Char('|') + m_idAnimalFiltre;
}

// Replaces the whole filter and redraws, but starts no request: the caller follows with refresh()
// or load(). New names or animal records under an unchanged key leave the loaded list valid.
void CaseHoraireList::setFilterState(const QString &idClient, const QList<AnimalInfo> &animals,
                                     const QStringList &names, const QString &nomAnimalFiltre,
                                     const QString &idAnimalFiltre)
{
    const QString before = key();
    // Empty ids become the "no client" and "no request" values here, so the other methods need to
    // compare against only one form of each.
    m_idClient = idClient.isEmpty() ? QStringLiteral("0") : idClient;
    m_listAnimalInfo = animals;
    m_listNomAnimalFiltre = names;
    m_nomAnimalFiltre = nomAnimalFiltre;
    m_idAnimalFiltre = idAnimalFiltre.isEmpty() ? QStringLiteral("-1") : idAnimalFiltre;
    // Both conditions count: client "0" that comes with animal records keeps its filter.
    // setClientAnimal("0", "7") passes no records, so its key ends as "0|-1" and nothing is asked.
    if (m_idClient == QLatin1String("0") && animals.isEmpty()) {
        // A cleared client leaves no filter behind.
        m_listNomAnimalFiltre.clear();
        m_nomAnimalFiltre.clear();
        m_idAnimalFiltre = QStringLiteral("-1");
    }
    if (key() != before)
        m_loaded = false;
    redraw();
}

// Builds the names parallel to the animal records, so that one index serves both lists here and in
// onSelectAnimalFilter().
void CaseHoraireList::setClient(const QString &idClient, const QList<AnimalInfo> &animals, const QString &nomAnimal)
{
    QStringList names;
    for (const AnimalInfo &a : animals)
        names.append(a.nomAnimal());
    // The last record stands for all animals, so its own name is replaced by the word for "all"
    // while its id stays in use.
    if (!names.isEmpty())
        names.last() = FixedWords::tous();
    // With the records Filou, Rex and the final one, "Rex" gives index 1 and Rex's id. An unknown
    // name falls back to index 2, the entry for all. With no records the index becomes -1, giving
    // an empty name and the id "-1".
    qsizetype i = names.indexOf(nomAnimal);
    if (i < 0)
        i = names.size() - 1;
    const QString name = i >= 0 ? names.at(i) : QString();
    const QString id = i >= 0 && i < animals.size() ? animals.at(i).idAnimal() : QStringLiteral("-1");
    setFilterState(idClient, animals, names, name, id);
    refresh();
}

// Passes no names, so redraw() hides both the combo box and the label. Repeating a pair that is
// already loaded or pending causes no new request.
void CaseHoraireList::setClientAnimal(const QString &idClient, const QString &idAnimal)
{
    setFilterState(idClient, {}, {}, QString(), idAnimal);
    refresh();
}

// Turns the name into an id through its position in the parallel lists. An unknown name leaves the
// filter as it was.
void CaseHoraireList::onSelectAnimalFilter(const QString &name)
{
    closeKeyboard(this);
    const qsizetype i = m_listNomAnimalFiltre.indexOf(name);
    // The names may outlive the animal records of a cleared client.
    if (i < 0 || i >= m_listAnimalInfo.size())
        return;
    m_nomAnimalFiltre = name;
    // Cleared without comparing keys: choosing the animal already shown asks for its list again,
    // unless a load for it is still running.
    m_loaded = false;
    m_idAnimalFiltre = m_listAnimalInfo.at(i).idAnimal();
    redraw();
    refresh();
}

// Asks only when the current key is neither loaded nor on its way. A pending load for another key
// does not hold it back, since load() makes the older reply void.
void CaseHoraireList::refresh()
{
    if (m_idAnimalFiltre == QLatin1String("-1")) {
        redraw();
        return;
    }
    if (m_loaded && m_loadedKey == key())
        return;
    if (m_pending && m_pendingKey == key())
        return;
    load();
}

void CaseHoraireList::reloadFor(const QString &idClient, const QString &idAnimal)
{
    // The guard on "-1" is repeated below because load() does not test for it, and refresh() is
    // bypassed here.
    setFilterState(idClient, {}, {}, QString(), idAnimal);
    if (m_idAnimalFiltre == QLatin1String("-1"))
        return;
    // A pending load may predate what changed: a new one replaces it.
    m_loaded = false;
    load();
}

// Starts a request for the current key whatever is loaded or pending. Without a service or a
// session it returns before touching any state, so no spinner is left turning.
void CaseHoraireList::load()
{
    if (!m_web || !m_session)
        return;
    // If load 4 is still out when load 5 starts, reply 4 finds m_generation at 5 and is dropped.
    // It leaves the pending flag and the overlay alone, as these now belong to load 5.
    const int generation = ++m_generation;
    m_pending = true;
    m_pendingKey = key();
    m_failed = false;
    m_overlay->setBusy(true);
    // Must come after m_pending is set: redraw() keeps the old tiles during a load only when it
    // sees that flag.
    redraw();
    const QString idClient = m_idClient;
    const QString idAnimal = m_idAnimalFiltre;
    const ClientRequests::IdOrder order = m_screen == ActionScreen::ClientScreen ? ClientRequests::IdOrder::AnimalFirst
                                                                                 : ClientRequests::IdOrder::ClientFirst;
    // The key is captured with the request, because setFilterState() can change key() before the
    // reply arrives without starting a new load. The records must be labelled with what was asked.
    const QString loadKey = m_pendingKey;
    ClientRequests::caseHoraires({*m_web, *m_session}, idClient, idAnimal, order, this,
                                 [this, generation, loadKey](const Result<QList<CaseHoraire>> &records) {
                                     // A newer load (another client or filter) replaces this one.
                                     if (generation != m_generation)
                                         return;
                                     m_pending = false;
                                     m_overlay->setBusy(false);
                                     // A failure leaves m_records and m_recordsKey untouched,
                                     // which lets redraw() go on showing tiles that belong to the
                                     // current key.
                                     if (!records) {
                                         m_failed = true;
                                         textToastBottom(this, records.errorText());
                                         redraw();
                                         return;
                                     }
                                     m_records = *records;
                                     m_recordsKey = loadKey;
                                     m_counts = countCaseHoraires(m_records);
                                     // A list for no client counts as loaded too, until the
                                     // client or the filter changes: no request loop.
                                     m_loaded = true;
                                     m_loadedKey = loadKey;
                                     redraw();
                                     // Sent after the records and the counts are both in place, so
                                     // a receiver may read them back from the list. Failed and
                                     // outdated replies send nothing.
                                     emit countsChanged(m_counts.nbRdv, m_counts.nbNoShow, m_counts.nbAnnulation);
                                 });
}

// Brings the widgets in line with the state and never asks for data. It ends in one of three
// views: no tiles for the id "-1", the retry page, or the tiles of m_records.
void CaseHoraireList::redraw()
{
    setPlainText(m_filterLabel, m_nomAnimalFiltre);
    const bool filtre = !m_listNomAnimalFiltre.isEmpty();
    // A name without a list of names still shows its label; the combo box needs the list.
    m_filterLabel->setVisible(filtre || !m_nomAnimalFiltre.isEmpty());
    m_filter->setVisible(filtre);
    QStringList items;
    for (int i = 0; i < m_filter->count(); ++i)
        items.append(m_filter->itemText(i));
    // Refilling only on a difference avoids emptying the combo at each pass, and a single load
    // already redraws twice.
    if (items != m_listNomAnimalFiltre) {
        m_filter->clear();
        m_filter->addItems(m_listNomAnimalFiltre);
    }
    // A name missing from the list gives -1, which leaves the combo without a selection.
    m_filter->setCurrentIndex(int(m_listNomAnimalFiltre.indexOf(m_nomAnimalFiltre)));

    if (m_idAnimalFiltre == QLatin1String("-1")) {
        m_list->setTiles({});
        m_stack->setCurrentWidget(m_list);
        return;
    }
    // No data yet (the first load runs, or the last one failed): the button
    // that asks again. A load for another filter keeps the tiles under the
    // veil; the tiles of this client and filter stay through a failed reload.
    const bool current = (m_loaded && m_loadedKey == key()) || (!m_recordsKey.isEmpty() && m_recordsKey == key());
    // Suppose the tiles were loaded for "12|5". If a reload of that key fails, m_recordsKey still
    // matches and they stay. If the filter moves to "12|6", they stay only while that load is
    // pending; when it fails, the retry page replaces them.
    if (!current && !(m_pending && !m_records.isEmpty())) {
        m_stack->setCurrentIndex(0);
        return;
    }
    QList<Tile> tiles;
    for (const CaseHoraire &record : std::as_const(m_records))
        tiles.append(caseHoraireTile(record, editorTileTexts(record)));
    m_list->setTiles(tiles);
    m_stack->setCurrentWidget(m_list);
}

// Opens the status menu for "statut" and the appointment menu otherwise. The callbacks hold a
// guarded pointer, as the list may be destroyed while a menu is open, and the handlers check the
// row again because m_records may have been replaced.
void CaseHoraireList::showMenu(int row, const QString &which, const QPoint &at)
{
    if (row < 0 || row >= m_records.size())
        return;
    const CaseHoraire &record = m_records.at(row);
    QPointer<CaseHoraireList> self(this);
    if (which == QLatin1String("statut")) {
        popupCaseHoraireMenu(this, at, getStatutMenuItems(record), [self, row](const QString &value) {
            if (self)
                self->onSelectStatutMenu(row, value);
        });
        return;
    }
    popupCaseHoraireMenu(
        this, at, getRdvMenuItems(record, m_screen),
        [self, row](const QString &value) {
            if (self)
                self->onSelectRdvMenu(row, value);
        },
        [self, row](const QString &value) {
            if (self)
                self->onSelectSmsMenu(row, value);
        });
}

// Sends the status that belongs to a menu value; values unknown to statutOfValue() are ignored.
// Cancelling is the one case that asks first.
void CaseHoraireList::statut(const CaseHoraire &record, const QString &value)
{
    const std::optional<QString> statut = statutOfValue(value);
    if (!statut)
        return;
    if (value == QLatin1String("annuler")) {
        const Confirmation c = annulationConfirmation();
        // The callback outlives this call, so it takes a guarded pointer and a copy of the id
        // instead of the record reference.
        QPointer<CaseHoraireActions> a(m_actions);
        const QString id = record.idCaseHoraire();
        showConfirmDialog(this, c.title, c.text, QStringLiteral("non"), QStringLiteral("SUPPRIMER"), [a, id] {
            if (a)
                a->updateStatutCaseHoraire(id, QStringLiteral("99"));
        });
        return;
    }
    m_actions->updateStatutCaseHoraire(record.idCaseHoraire(), *statut);
}

void CaseHoraireList::onSelectStatutMenu(int row, const QString &value)
{
    if (row < 0 || row >= m_records.size())
        return;
    // A copy, so that a reload replacing m_records does not pull the record away from the action.
    const CaseHoraire record = m_records.at(row);
    // The editor always requests the message; the client screen copies the
    // confirmation for the account type that sends by hand.
    const auto source = m_screen == ActionScreen::Editor ? CaseHoraireActions::MenuSource::AlwaysRequest
                                                         : CaseHoraireActions::MenuSource::ClientStatusMenu;
    if (value == QLatin1String("smsConfirmation"))
        m_actions->choisirSmsConfirmation(record, source);
    else if (value == QLatin1String("soinsTermines"))
        m_actions->choisirSoinsTermines(record, source);
    else
        statut(record, value);
}

// Here the confirmation uses AlwaysRequest on both screens, unlike in the status menu. Values
// without a branch of their own go to statut(), except "sms", the row that leads to the submenu.
void CaseHoraireList::onSelectRdvMenu(int row, const QString &value)
{
    if (row < 0 || row >= m_records.size())
        return;
    const CaseHoraire record = m_records.at(row);
    if (value == QLatin1String("smsConfirmation"))
        m_actions->choisirSmsConfirmation(record, CaseHoraireActions::MenuSource::AlwaysRequest);
    else if (value == QLatin1String("courrielRDV"))
        m_actions->envoyerEmailRDV(record);
    else if (value == QLatin1String("recu"))
        m_actions->envoyerRecu(record);
    else if (value != QLatin1String("sms"))
        statut(record, value);
}

// The values are the labels themselves, so spaces and line breaks must match the menu's text
// exactly; anything else does nothing. The session is required up front because one of the
// messages needs its parameters.
void CaseHoraireList::onSelectSmsMenu(int row, const QString &value)
{
    if (row < 0 || row >= m_records.size() || !m_session)
        return;
    const CaseHoraire record = m_records.at(row);
    if (value == QLatin1String("  Soins\nterminés"))
        m_actions->sendPhoneSmsSoinsTermine(record, m_session->params());
    else if (value == QLatin1String("Sms conf."))
        m_actions->sendSmsConfirmationCell(record);
    else if (value == QLatin1String("Message\n       1"))
        m_actions->sendPhoneSmsMsg1(record);
    else if (value == QLatin1String("Message\n       2"))
        m_actions->sendPhoneSmsMsg2(record);
}
