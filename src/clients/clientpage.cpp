/*
 * Builds the widgets of the client screen and keeps them in step with one ClientEditor, which
 * holds the state. Typing, ticks and taps go to the editor's setters. refresh() copies the
 * editor's values back into the widgets, and refreshAnimals() does the same for the animal tiles.
 * The editor's signals make the page open other screens, ask for appointments again, or show the
 * merge bar and its question. Tab changes made by the code run with m_forcingTab raised, so that
 * they are not taken for a user's tap. Callbacks that may come back late hold a QPointer and do
 * nothing once their target is gone.
 */
#include "clients/clientpage.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/service/session.h"
#include "foundation/shell/embeddedcasehorairelist.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/text/langue.h"
#include "foundation/ui/autocompleteaddress.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/elidedlabel.h"
#include "foundation/ui/fieldmessage.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/pageappbar.h"
#include "foundation/ui/pageframe.h"
#include "foundation/ui/pagetabs.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/recordgate.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "platform/net/mapsclient.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/slideinbar.h"
#include "platform/widgets/tilelist.h"

namespace
{

// Words capitalised as they are typed; returns the text as shown.
QString capitalised(QLineEdit *edit, const QString &text)
{
    // Raises the first letter of the text and any letter right after white space, and leaves the
    // rest as typed: "marie-ève du lac" becomes "Marie-ève Du Lac", since the hyphen is not a
    // space.
    QString shown = text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if ((i == 0 || shown.at(i - 1).isSpace()) && shown.at(i).isLower())
            shown[i] = shown.at(i).toUpper();
    }
    // setText() moves the cursor to the end and drops the undo history, so it runs only when a
    // letter really changed. The text keeps its length, so the old cursor position still fits.
    // setText() does not emit textEdited, so the slot that called this function is not entered
    // again.
    if (shown != text) {
        const int at = edit->cursorPosition();
        edit->setText(shown);
        edit->setCursorPosition(at);
    }
    // The caller passes this on to the editor, so the field and the editor hold the same
    // capitalised text.
    return shown;
}

// The notes' bands, the closing one thinner.
QWidget *notesBand(const QString &name, const QString &text, QWidget *parent)
{
    QLabel *label = bandLabel(name, text, parent, "bandText");
    label->setMinimumHeight(text.isEmpty() ? 12 : 24);
    return label;
}

// Two lines, the count on the second: 3 appointments give the translated word, then "(3)" after
// five spaces. The same text is built with 0 at construction and again whenever new counts arrive.
QString caseHoraireTabText(int nbRdv)
{
    return Langue::rdvPrec() + QStringLiteral("\n     (") + QString::number(nbRdv) + QLatin1Char(')');
}

// An animal as the merge question names it: its name, and its breed when it has one.
QString mergedAnimalText(const AnimalInfo &animal)
{
    // "Rex" of breed "Caniche" gives "Rex (Caniche)"; without a breed it is just "Rex", with no
    // empty brackets.
    return animal.nomRace().isEmpty() ? animal.nomAnimal()
                                      : animal.nomAnimal() + QStringLiteral(" (") + animal.nomRace() + u')';
}

} // namespace

// The order matters here: the editor first, since the tabs connect to it while they are built;
// then the widgets, then the editor's signals, and start() last.
ClientPage::ClientPage(Session &session, const ClientPageArgs &args, const ClientSeams &seams,
                       const PageRegistry &pages, QWidget *parent)
    : RecordPage(QStringLiteral("clientPage"), parent), m_session(&session), m_pages(pages), m_seams(seams)
{
    appBar()->setActionPointSize(12);
    // The web service is dereferenced at once, so seams.webService must not be null. Today's date
    // is read once here, so a screen left open past midnight keeps the day it was opened.
    m_editor =
        new ClientEditor(*seams.webService, session, args, ScreenClock::orSystem(seams.clock).now().date(), this);
    Wiring wiring;
    wiring.save = [this] { m_editor->saveClient(); };
    setModel(*m_editor, wiring);

    // Must be assigned before buildInfos() runs: that puts the event filter on the birthday field,
    // and eventFilter() reads m_tabs->tabBar() for the field's events other than a left release.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    stylePageTabs(m_tabs);
    // The three tabs are added in the order of ClientEditor::Tab. Their positions are used as enum
    // values in selectTab(), setTabText() and tabRect(), so a new order here needs the same order
    // there.
    m_tabs->addTab(buildInfos(), Langue::infos());
    m_tabs->addTab(buildAnimaux(), QStringLiteral("Animaux"));
    m_tabs->addTab(buildCaseHoraires(), caseHoraireTabText(0));
    QTabBar *bar = m_tabs->tabBar();
    // Both badges are created before the filter goes on the tab bar, because the filter calls
    // placeBadges(), which uses them without a null test.
    m_badgeNoShow = tabBadge(QStringLiteral("badgeNoShow"), bar);
    m_badgeAnnulation = tabBadge(QStringLiteral("badgeAnnulation"), bar);
    bar->installEventFilter(this);
    setGatedBody(m_tabs, [this] { m_editor->reloadRecord(); });
    // Connected after the tabs are added, since adding the first one already emits
    // currentChanged(0), which is no choice of the user.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_forcingTab)
            m_editor->selectTab(index);
    });

    // A child of the page and not of a tab, in no layout, so it can float over the tabs;
    // placeFab() gives it its position.
    m_fab = new QToolButton(this);
    m_fab->setObjectName(QStringLiteral("fabNouvAnimal"));
    m_fab->setToolTip(QStringLiteral("Nouv. Animal"));
    m_fab->setIcon(Theme::icon(Theme::Icon::Add, Qt::white, 24));
    m_fab->setIconSize(QSize(24, 24));
    m_fab->setFixedSize(45, 45);
    connect(m_fab, &QToolButton::clicked, m_editor, &ClientEditor::onPressFab);

    connect(m_editor, &ClientEditor::clientLoaded, this, [this] { closeKeyboard(this); });
    connect(m_editor, &ClientEditor::closedWithoutResult, this, [this] { leavePage(this, false, {}); });
    connect(m_editor, &ClientEditor::openAnimal, this, &ClientPage::openAnimalPage);
    connect(m_editor, &ClientEditor::caseHorairesReload, this, &ClientPage::reloadCaseHoraires);
    connect(m_editor, &ClientEditor::mergeStarted, this, &ClientPage::showMergeBar);
    connect(m_editor, &ClientEditor::mergeEnded, this, [this] {
        if (m_mergeBar)
            m_mergeBar->dismiss();
    });
    connect(m_editor, &ClientEditor::mergeAsked, this, &ClientPage::askMerge);
    // setCurrentIndex() emits currentChanged before it returns, so raising the flag just around
    // the call is enough. Without it, setting the tab back would call selectTab() again as if the
    // user had tapped.
    connect(m_editor, &ClientEditor::tabForced, this, [this](int index) {
        m_forcingTab = true;
        m_tabs->setCurrentIndex(index);
        m_forcingTab = false;
    });

    // Comes after the connections and the widgets, so that no signal emitted while starting is
    // lost. redraw() then shows the state that start() left.
    m_editor->start();
    redraw();
}

QLineEdit *ClientPage::textField(const QString &name, const QString &label, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(label);
    return edit;
}

QWidget *ClientPage::buildInfos()
{
    m_infos = new QWidget(this);
    m_infos->setObjectName(QStringLiteral("infosTab"));
    auto *infosLayout = new QVBoxLayout(m_infos);
    infosLayout->setContentsMargins(0, 0, 0, 0);
    auto [scroll, form] = formScroll(m_infos);
    infosLayout->addWidget(scroll);
    auto *column = new QVBoxLayout(form);

    // Row 1: the two boxes.
    auto *row1 = new QHBoxLayout;
    m_inactif = new QCheckBox(QStringLiteral("Inactif"), form);
    m_inactif->setObjectName(QStringLiteral("inactif"));
    // clicked comes from the user's action only, unlike toggled, which setChecked() in refresh()
    // would also emit and so mark a freshly loaded client as changed.
    connect(m_inactif, &QCheckBox::clicked, m_editor, &ClientEditor::setInactif);
    row1->addWidget(m_inactif);
    m_disableWeb = new QCheckBox(QStringLiteral("Bloquer rdv web"), form);
    m_disableWeb->setObjectName(QStringLiteral("disableWeb"));
    connect(m_disableWeb, &QCheckBox::clicked, m_editor, &ClientEditor::setDisableWeb);
    row1->addWidget(m_disableWeb);
    row1->addStretch();
    column->addLayout(row1);

    // Row 2: first and last names.
    auto *row2 = new QHBoxLayout;
    // The message functions below keep this pointer and ask the editor when they are called, so
    // they give the current error rather than the one at construction.
    const ClientEditor *e = m_editor;
    // One column of label, field and message. The message takes its object name from the field's:
    // "prenom" gives "prenomError". The field is returned so that the caller can store it and
    // connect its own slot.
    const auto nameField = [this, form, row2](const QString &name, const QString &label,
                                              std::function<QString()> message) {
        auto *col = new QVBoxLayout;
        col->addWidget(plainLabel(label, form));
        QLineEdit *edit = textField(name, label, form);
        edit->addAction(Theme::scalableIcon(Theme::Icon::AccountCircle, Theme::primaryColor()),
                        QLineEdit::LeadingPosition);
        col->addWidget(edit);
        col->addWidget(fieldMessage(name + QStringLiteral("Error"), form, std::move(message)));
        col->addStretch();
        row2->addLayout(col, 1);
        return edit;
    };
    m_prenom = nameField(QStringLiteral("prenom"), Langue::prenom(), [e] { return e->prenomError(); });
    // textEdited is emitted for typing and not for setText(), so values written by refresh() or by
    // capitalised() do not come back as user edits.
    connect(m_prenom, &QLineEdit::textEdited, m_editor, [this](const QString &text) {
        m_editor->setText(ClientInfo::Field::prenomClient, capitalised(m_prenom, text));
    });
    m_nom = nameField(QStringLiteral("nom"), Langue::nom(), [e] { return e->nomError(); });
    connect(m_nom, &QLineEdit::textEdited, m_editor,
            [this](const QString &text) { m_editor->setText(ClientInfo::Field::nomClient, capitalised(m_nom, text)); });
    column->addLayout(row2);

    // Row 3: the phones, each led by the swap button.
    auto *row3 = new QHBoxLayout;
    // Like nameField, with a swap button in front of the field. Either button calls the same
    // swapPhones(), and the exchanged numbers reach the two fields through refresh().
    const auto phoneField = [this, form, row3](const QString &name, const QString &label,
                                               std::function<QString()> message) {
        auto *col = new QVBoxLayout;
        col->addWidget(plainLabel(label, form));
        auto *line = new QHBoxLayout;
        QToolButton *swap = frameIconButton(form, Theme::Icon::ImportExport, Theme::primaryColor(), 20,
                                            name + QStringLiteral("Swap"), Langue::inverserTel());
        connect(swap, &QToolButton::clicked, m_editor, &ClientEditor::swapPhones);
        line->addWidget(swap);
        QLineEdit *edit = textField(name, label, form);
        // Only a hint for an on-screen keyboard: letters from a real keyboard still get in, so the
        // field's text cannot be taken as digits.
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        line->addWidget(edit, 1);
        col->addLayout(line);
        col->addWidget(fieldMessage(name + QStringLiteral("Error"), form, std::move(message)));
        col->addStretch();
        row3->addLayout(col, 1);
        return edit;
    };
    m_telMaison = phoneField(QStringLiteral("telMaison"), Langue::telMaison(), [e] { return e->telMaisonError(); });
    connect(m_telMaison, &QLineEdit::textEdited, m_editor,
            [this](const QString &text) { m_editor->setText(ClientInfo::Field::telMaison, text); });
    m_telCell = phoneField(QStringLiteral("telCell"), Langue::telCell(), [e] { return e->telCellError(); });
    connect(m_telCell, &QLineEdit::textEdited, m_editor,
            [this](const QString &text) { m_editor->setText(ClientInfo::Field::telCell, text); });
    column->addLayout(row3);

    // Row 4: e-mail and birthday.
    column->addLayout(buildMailRow(form));

    // Row 5: the address with its suggestions.
    MapsClient *maps =
        m_seams.mapsBaseUrl.isEmpty() ? nullptr : new MapsClient(m_seams.mapsBaseUrl, m_seams.mapsKey, this);
    // With an empty mapsBaseUrl no MapsClient is made and maps is null; the address field is built
    // either way and its text still goes to the editor.
    m_adresse = new AdresseAutocomplete(maps, form, Theme::icon(Theme::Icon::Navigation, Theme::primaryColor()));
    m_adresse->setObjectName(QStringLiteral("adresse"));
    connect(m_adresse, &AdresseAutocomplete::changed, m_editor,
            [this] { m_editor->setText(ClientInfo::Field::adresseDep, m_adresse->text()); });
    column->addWidget(m_adresse);

    // Rows 6 to 11: the notes between their two bands.
    column->addWidget(notesBand(QStringLiteral("notesBand"), QStringLiteral("  NOTES CLIENT"), form));
    const ParamAppInfo &params = m_editor->params();
    const QString labels[4] = {params.labelNote1(), params.labelNote2(), params.labelNote3(), params.labelNote4()};
    // Must stay in the order of the labels above, as one index picks both.
    const ClientInfo::Field noteFields[4] = {ClientInfo::Field::note, ClientInfo::Field::note2,
                                             ClientInfo::Field::note3, ClientInfo::Field::note4};
    for (int i = 0; i < 4; ++i) {
        column->addWidget(plainLabel(labels[i], form));
        // The boxes are named note1 to note4 while the client's fields are note, note2, note3 and
        // note4: for i = 0 the box "note1" edits Field::note. Only this first box is also given
        // its label.
        QPlainTextEdit *note = noteBox(QStringLiteral("note%1").arg(i + 1), i == 0 ? labels[i] : QString(), form);
        note->setMinimumHeight(60);
        // QPlainTextEdit has no signal for typing alone: textChanged also follows setPlainText(),
        // which is why refresh() blocks it. The field is captured by value because noteFields is a
        // local array, gone when the user types.
        connect(note, &QPlainTextEdit::textChanged, m_editor,
                [this, note, field = noteFields[i]] { m_editor->setText(field, note->toPlainText()); });
        m_notes[i] = note;
        column->addWidget(note);
    }
    column->addWidget(notesBand(QStringLiteral("endBand"), QString(), form));
    column->addStretch();

    addOverlay(m_infos);
    return m_infos;
}

// The e-mail and the birthday with its clear button, side by side.
QBoxLayout *ClientPage::buildMailRow(QWidget *form)
{
    auto *row4 = new QHBoxLayout;
    auto *mailCol = new QVBoxLayout;
    mailCol->addWidget(plainLabel(Langue::courriel(), form));
    m_courriel = textField(QStringLiteral("courriel"), Langue::courriel(), form);
    m_courriel->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_courriel->addAction(Theme::icon(Theme::Icon::MailOutline, Theme::primaryColor()), QLineEdit::LeadingPosition);
    connect(m_courriel, &QLineEdit::textEdited, m_editor,
            [this](const QString &text) { m_editor->setText(ClientInfo::Field::courriel, text); });
    mailCol->addWidget(m_courriel);
    mailCol->addStretch();
    row4->addLayout(mailCol, 1);
    auto *annivCol = new QVBoxLayout;
    annivCol->addWidget(plainLabel(QStringLiteral("anniversaire"), form));
    auto *annivLine = new QHBoxLayout;
    m_anniversaire = textField(QStringLiteral("anniversaire"), QStringLiteral("anniversaire"), form);
    // The date comes in through the picker only, so there is no textEdited to connect and no typed
    // date to check.
    m_anniversaire->setReadOnly(true);
    m_anniversaire->addAction(Theme::scalableIcon(Theme::Icon::CalendarToday, Theme::primaryColor()),
                              QLineEdit::LeadingPosition);
    // QLineEdit has no clicked signal; eventFilter() turns a left button release on this field
    // into a tap.
    m_anniversaire->installEventFilter(this);
    annivLine->addWidget(m_anniversaire, 1);
    QToolButton *clear = frameIconButton(form, Theme::Icon::Cancel, Theme::primaryColor(), 20,
                                         QStringLiteral("anniversaireClear"), QStringLiteral("Effacer"));
    connect(clear, &QToolButton::clicked, m_editor, &ClientEditor::clearAnniversaire);
    annivLine->addWidget(clear);
    annivCol->addLayout(annivLine);
    annivCol->addStretch();
    row4->addLayout(annivCol, 1);
    return row4;
}

QWidget *ClientPage::buildAnimaux()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("animauxTab"));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    m_animalTiles = new TileListView(tab);
    m_animalTiles->setObjectName(QStringLiteral("animalTiles"));
    m_animalTiles->setBottomMargin(60); // the floating button covers no tile
    layout->addWidget(m_animalTiles);
    m_animalsOverlay = new LoadingOverlay(m_animalTiles);
    m_animalsOverlay->setObjectName(QStringLiteral("animalsOverlay"));
    // The row is a position in animals(), as refreshAnimals() makes one tile for each animal in
    // the same order. The bounds test covers a row that no longer fits the list.
    connect(m_animalTiles, &TileListView::tileClicked, this, [this](int row) {
        const QList<AnimalInfo> &animals = m_editor->animals();
        if (row >= 0 && row < animals.size())
            openAnimalPage(animals.at(row).idAnimal(), animals.at(row).idClient());
    });
    // The id is the one refreshAnimals() gives its button, so the two must change together. The
    // row is passed on as it is, and the editor finds the animal.
    connect(m_animalTiles, &TileListView::buttonClicked, this, [this](int row, const QString &id, const QRect &) {
        if (id == QLatin1String("merge"))
            m_editor->pressMerge(row);
    });
    return tab;
}

QWidget *ClientPage::buildCaseHoraires()
{
    m_caseHoraireTab = new QWidget(this);
    m_caseHoraireTab->setObjectName(QStringLiteral("rdvTab"));
    m_caseHoraireLayout = new QVBoxLayout(m_caseHoraireTab);
    m_caseHoraireLayout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->addSpacing(40);
    m_filterLabel = new ElidedLabel(QString(), m_caseHoraireTab);
    m_filterLabel->setObjectName(QStringLiteral("nomAnimalFiltre"));
    header->addWidget(m_filterLabel);
    m_filterButton = new QToolButton(m_caseHoraireTab);
    m_filterButton->setObjectName(QStringLiteral("filtreAnimal"));
    m_filterButton->setToolTip(QStringLiteral("Nom animal"));
    m_filterButton->setIcon(Theme::icon(Theme::Icon::ArrowDropDown, Theme::color(Theme::Role::Band)));
    m_filterButton->setPopupMode(QToolButton::InstantPopup);
    Theme::hideMenuArrow(m_filterButton);
    // Stays empty here: refresh() fills it once the editor has filter names.
    m_filterMenu = new QMenu(m_filterButton);
    m_filterMenu->setObjectName(QStringLiteral("filtreAnimalMenu"));
    m_filterButton->setMenu(m_filterMenu);
    header->addWidget(m_filterButton);
    header->addStretch();
    m_caseHoraireLayout->addLayout(header);
    m_caseHoraireLayout->addStretch(1);
    return m_caseHoraireTab;
}

// Copies from the editor to the widgets, never the other way. Texts are compared first because the
// editor can ask for a redraw while the user types, and rewriting an equal text would disturb the
// cursor.
void ClientPage::refresh()
{
    const ClientEditor &e = *m_editor;
    const ClientInfo &c = e.client();
    appBar()->setTitle(e.title());
    m_inactif->setChecked(e.isInactif());
    m_disableWeb->setChecked(e.isDisableWeb());
    setIfDifferent(m_prenom, c.prenomClient());
    setIfDifferent(m_nom, c.nomClient());
    setIfDifferent(m_telMaison, c.telMaison());
    setIfDifferent(m_telCell, c.telCell());
    setIfDifferent(m_courriel, c.courriel());
    setIfDifferent(m_anniversaire, c.anniversaire());
    if (m_adresse->text() != c.adresseDep())
        m_adresse->setText(c.adresseDep());
    const QString notes[4] = {c.note(), c.note2(), c.note3(), c.note4()};
    for (int i = 0; i < 4; ++i) {
        // setPlainText() sends the cursor to the start and clears the undo history, hence the
        // comparison. The blocker keeps textChanged from reaching setText(), which would set the
        // changed flag for a client that was only loaded.
        if (m_notes[i]->toPlainText() != notes[i]) {
            const QSignalBlocker block(m_notes[i]);
            m_notes[i]->setPlainText(notes[i]);
        }
    }

    // The editor can change tab on its own; the flag keeps this move from being reported back to
    // it as a tap.
    if (m_tabs->currentIndex() != e.currentTab()) {
        m_forcingTab = true;
        m_tabs->setCurrentIndex(e.currentTab());
        m_forcingTab = false;
    }
    // No new animal for a client the screen does not have.
    m_fab->setVisible(e.currentTab() != ClientEditor::CaseHoraires && e.recordLoad().isLoaded());
    placeFab();

    setPlainText(m_filterLabel, e.nomAnimalFiltre());
    // The menu is rebuilt only when the names differ, which spares its actions on ordinary
    // redraws. Each action carries its position: for "Rex", "Rex", "Tous" the second Rex sends 1,
    // where the name alone could not tell the two apart.
    if (m_shownFilter != e.listNomAnimalFiltre()) {
        m_shownFilter = e.listNomAnimalFiltre();
        m_filterMenu->clear();
        for (int i = 0; i < m_shownFilter.size(); ++i)
            m_filterMenu->addAction(plainActionText(m_shownFilter.at(i)), m_editor,
                                    [this, i] { m_editor->onSelectAnimalFilter(i); });
    }
    refreshAnimals();
}

void ClientPage::refreshAnimals()
{
    const ClientEditor &e = *m_editor;
    // Before the first list of a client that was read, and while a newer one
    // is asked, the spinner turns.
    m_animalsOverlay->setBusy(e.isLoadingAnimals() || (e.recordLoad().isLoaded() && !e.isNew() && !e.animalsShown()));
    QList<Tile> tiles;
    for (const AnimalInfo &a : e.animals()) {
        Tile t;
        t.key = a.idAnimal();
        t.avatarColor = Theme::primaryColor();
        // The first letter in capitals, so "rex" shows "R"; an animal without a name shows "?"
        // rather than an empty circle.
        t.avatarText = a.nomAnimal().isEmpty() ? QStringLiteral("?") : a.nomAnimal().left(1).toUpper();
        t.title = {TileLine(a.nomAnimal())};
        t.subtitle = {TileLine(a.nomRace())};
        t.buttons = {TileButton{QStringLiteral("merge"),
                                Theme::icon(Theme::Icon::MergeType, Theme::color(Theme::Role::Faint)),
                                QStringLiteral("Fusionner")}};
        tiles.append(t);
    }
    m_animalTiles->setTiles(tiles);
}

// Leaving a client the screen created itself answers "saved" (ClientEditor::leavePage).
void ClientPage::onLeavePage()
{
    // False means that the editor has already emitted its closing signal, so asking then would put
    // a question over a page that is going away.
    if (m_editor->leavePage())
        askLeaving({});
}

void ClientPage::leaveWithoutSaving()
{
    m_editor->leaveWithoutSaving();
}

void ClientPage::openAnimalPage(const QString &idAnimal, const QString &idClient)
{
    if (!m_session)
        return;
    const AnimalPageArgs args{.idAnimal = idAnimal,
                              .idClient = idClient,
                              .toiletteurs = m_editor->toiletteurs(),
                              .params = m_editor->params()};
    // The result comes when the animal screen closes, and this page may have been destroyed by
    // then; the QPointer turns null with the editor, so the late result is dropped.
    QPointer<ClientEditor> editor(m_editor);
    m_pages.open(this, *m_session, args, [editor](std::optional<QString> result) {
        if (editor)
            editor->animalPageClosed(result);
    });
}

void ClientPage::openCaseHorairePage(const CaseHoraire &record)
{
    if (!m_session)
        return;
    // Guarded as in openAnimalPage(), for the same late result.
    QPointer<ClientEditor> editor(m_editor);
    m_pages.open(this, *m_session, m_editor->caseHoraireArgs(record), [editor](std::optional<QString> result) {
        if (editor)
            editor->caseHorairePageClosed(result);
    });
}

void ClientPage::reloadCaseHoraires()
{
    // A new client has the id "0" and so no appointments to ask for; the list is first made at a
    // reload after the client has a real id.
    if (!m_session || m_editor->isNew())
        return;
    // One list for the screen's life: it keeps its tiles while it asks
    // again, and shows only its newest reply.
    if (m_caseHoraireList) {
        // The list is held as a plain widget, so the reload goes through the
        // EmbeddedCaseHoraireList interface; a widget that does not implement it is left as it is.
        if (auto *list = dynamic_cast<EmbeddedCaseHoraireList *>(m_caseHoraireList.data()))
            list->reloadFor(m_editor->idClient(), m_editor->idAnimalFiltre());
        return;
    }
    // The list calls onOpen for as long as it lives, so it gets a guarded pointer instead of this.
    QPointer<ClientPage> self(this);
    CaseHoraireListArgs args;
    args.idClient = m_editor->idClient();
    args.idAnimal = m_editor->idAnimalFiltre();
    args.onOpen = [self](const CaseHoraire &record) {
        if (self)
            self->openCaseHorairePage(record);
    };
    QWidget *list = m_pages.make(*m_session, args);
    list->setParent(m_caseHoraireTab);
    // The filter header stays first; the list takes the place of the stretch.
    delete m_caseHoraireLayout->takeAt(1);
    // Position 1 with stretch 1, as the removed stretch had, so the header keeps its height and
    // the list takes the rest.
    m_caseHoraireLayout->insertWidget(1, list, 1);
    // A child added to a parent that is already on screen stays hidden until it is shown.
    list->show();
    m_caseHoraireList = list;
    // The page knows the list only as a QWidget, so the signal is looked up by name at run time.
    // The text must be the normalised signature, without spaces, or the lookup finds nothing; a
    // list without this signal just leaves the counts alone.
    if (list->metaObject()->indexOfSignal("countsChanged(int,int,int)") >= 0)
        connect(list, SIGNAL(countsChanged(int, int, int)), this, SLOT(setCaseHoraireCounts(int, int, int)));
}

void ClientPage::setCaseHoraireCounts(int nbRdv, int nbNoShow, int nbAnnulation)
{
    // With 5, 2 and 0 the tab reads "(5)", the no-show badge shows "2" and the cancellation badge
    // is hidden.
    m_tabs->setTabText(ClientEditor::CaseHoraires, caseHoraireTabText(nbRdv));
    m_badgeNoShow->setText(QString::number(nbNoShow));
    m_badgeNoShow->setVisible(nbNoShow > 0);
    m_badgeAnnulation->setText(QString::number(nbAnnulation));
    m_badgeAnnulation->setVisible(nbAnnulation > 0);
    // New numbers change the width of the badges and possibly of the tab, so both are placed
    // again.
    placeBadges();
}

void ClientPage::placeBadges()
{
    // tabRect() is in the tab bar's coordinates, which suits the badges as children of the bar.
    const QRect tab = m_tabs->tabBar()->tabRect(ClientEditor::CaseHoraires);
    for (QLabel *badge : {m_badgeNoShow, m_badgeAnnulation}) {
        badge->adjustSize();
        // At least as wide as high, so one digit gets 18 by 18, while a text 25 wide stays 25 by
        // 18.
        badge->resize(std::max(badge->width(), 18), 18);
    }
    // One badge at the top left of the tab and one at the bottom left. For a tab from 0 to 47, the
    // lower one starts at 47 - 18 = 29 and ends one pixel above the edge.
    m_badgeNoShow->move(tab.left() + 2, tab.top() + 1);
    m_badgeAnnulation->move(tab.left() + 2, tab.bottom() - m_badgeAnnulation->height());
    m_badgeNoShow->raise();
    m_badgeAnnulation->raise();
}

void ClientPage::placeFab()
{
    // Over the merge bar while it shows, so its "Terminer" stays in reach.
    const int bottom = m_mergeBar && m_mergeBar->isShowing() ? height() - m_mergeBar->height() - 8 : height();
    // On a page of 400 by 700 the button of 45 goes to 400 - 45 - 16 = 339 and 700 - 45 - 16 =
    // 639. With a merge bar 100 high, bottom is 592 and the button rises to 531.
    m_fab->move(width() - m_fab->width() - 16, bottom - m_fab->height() - 16);
    m_fab->raise();
}

void ClientPage::resizeEvent(QResizeEvent *event)
{
    // The base class handles the new size first, then the button follows the page's corner.
    RecordPage::resizeEvent(event);
    placeFab();
}

void ClientPage::showMergeBar(const AnimalInfo &keep)
{
    // One bar at a time: a new merge replaces the bar of the one before.
    if (m_mergeBar)
        m_mergeBar->dismiss();
    auto *bar = new SlideInBar(this, SlideInBar::Edge::Bottom);
    bar->setObjectName(QStringLiteral("mergeBar"));
    auto *content = new QWidget(bar);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(content);
    icon->setPixmap(Theme::icon(Theme::Icon::MergeType, Qt::white).pixmap(24, 24));
    row->addWidget(icon);
    QLabel *text = plainLabel(QStringLiteral("Fusionner \n") + keep.nomAnimal() + QStringLiteral(" \n") +
                                  keep.nomRace() + QStringLiteral(" \nAvec..."),
                              content);
    text->setObjectName(QStringLiteral("mergeText"));
    QFont small = text->font();
    small.setPointSize(12);
    text->setFont(small);
    row->addWidget(text, 1);
    bar->setContent(content);
    // The close button belongs to SlideInBar and is found by its object name; if none has that
    // name, the bar keeps its own look.
    if (auto *close = bar->findChild<QToolButton *>(QStringLiteral("slideInBarClose"))) {
        close->setToolTip(QStringLiteral("Terminer"));
        close->setIcon(Theme::icon(Theme::Icon::HighlightOff, Theme::color(Theme::Role::Secondary)));
        close->setText(QString());
    }
    QPointer<ClientEditor> editor(m_editor);
    // Only a close by the user ends the merge in the editor. The reason is tested because the page
    // dismisses bars too, when the editor has already ended the merge or when a new bar replaces
    // this one.
    connect(bar, &SlideInBar::dismissed, this, [editor](SlideInBar::DismissReason reason) {
        if (editor && reason == SlideInBar::DismissReason::User)
            editor->endMerge();
    });
    // Runs for any reason, to let the floating button go back down.
    connect(bar, &SlideInBar::dismissed, this, [this] { placeFab(); });
    // Set before placeFab(), which reads it to put the button above the bar.
    m_mergeBar = bar;
    bar->showBar();
    placeFab();
}

void ClientPage::askMerge(const AnimalInfo &keep, const AnimalInfo &other)
{
    QPointer<ClientEditor> editor(m_editor);
    // The ids are copied because the answer comes later, when the animals behind the two
    // references may have been reloaded.
    const QString keepId = keep.idAnimal();
    const QString otherId = other.idAnimal();
    // The first animal pressed is kept: the question says which is which, so
    // a merge pressed in the wrong order can still be cancelled.
    const QString sides = QStringLiteral("Conservé : ") + mergedAnimalText(keep) + QStringLiteral("\nSupprimé : ") +
                          mergedAnimalText(other);
    // "annuler" has no action, so the editor is not told and its merge choice stays as it was.
    showDoubleActionDialog(this, QStringLiteral("Êtes-vous sûr de vouloir fusionner ces 2 animaux ?"), sides, QString(),
                           QStringLiteral("annuler"), {}, QStringLiteral("Fusionner"), [editor, keepId, otherId] {
                               if (editor)
                                   editor->mergeAnimal(keepId, otherId);
                           });
}

void ClientPage::showPickerAnniversaire()
{
    QPointer<ClientEditor> editor(m_editor);
    // The day comes back through the callback and goes to the editor, not to the field; the field
    // shows it at the next refresh().
    calendarDatePicker(this, QStringLiteral("anniversaire"), QStringLiteral("anniversaire"),
                       m_editor->anniversairePickerDate(), [editor](const QDate &day) {
                           if (editor)
                               editor->setAnniversaire(day);
                       });
}

bool ClientPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_anniversaire && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Called once for each tap, since the editor uses the call to let the first tap after
        // "Effacer" pass without opening the picker.
        if (m_editor->tapAnniversaire())
            showPickerAnniversaire();
    } else if (watched == m_tabs->tabBar() &&
               (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
                event->type() == QEvent::Show)) {
        // These events are the ones after which the tab's rectangle may have moved, for example
        // when its text grew from "(9)" to "(10)".
        placeBadges();
    }
    // The event is passed on and not swallowed, so the field and the tab bar still handle it
    // themselves.
    return RecordPage::eventFilter(watched, event);
}
