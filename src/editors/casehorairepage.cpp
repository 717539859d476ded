/*
 * Lays out the form of one appointment with its client and animal, and keeps it in step with a
 * CaseHoraireEditor that holds the state. What the user types or picks goes from widget signals to
 * the editor, and refresh() copies the editor's state back into the widgets, mostly comparing
 * first so that typing is not disturbed. The builder methods fill two maps, m_edits and m_notes,
 * which refresh() and eventFilter() use to find fields, so the editor and the form widget must
 * exist before any row is built. A save runs through verifyConflitAndSave(), validateForm(), the
 * editor's free slot check and onFreeSlot(), and onFinished() then closes the page.
 */
#include "editors/casehorairepage.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>

#include "editors/lists/casehorairelist.h"
#include "foundation/io/files.h"
#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/langue.h"
#include "foundation/text/utils.h"
#include "foundation/text/utils_colors.h"
#include "foundation/ui/autocompleteaddress.h"
#include "foundation/ui/clientlistsearch.h"
#include "foundation/ui/colormenu.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/dureefield.h"
#include "foundation/ui/elidedlabel.h"
#include "foundation/ui/fieldmessage.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/pageframe.h"
#include "foundation/ui/pagetabs.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/placeholders.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/recordgate.h"
#include "foundation/ui/suggestiontiles.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/net/cloudstorage.h"
#include "platform/net/mapsclient.h"
#include "platform/widgets/chipflow.h"
#include "platform/widgets/dialogbuttons.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/slideinbar.h"
#include "platform/widgets/typeaheadfield.h"

namespace
{

// The bar of the record pages, with the page's own buttons' names; its
// look is the editors' bar.
PageAppBarOptions appBarOptions()
{
    PageAppBarOptions options;
    options.action = PageAppBarAction{Langue::saveBtn(), Theme::Icon::Save, QStringLiteral("saveButton"),
                                      QStringLiteral("saveIconButton"), Langue::save()};
    options.actionPointSize = 12;
    return options;
}
// What the breed field and the services menu say of their lists.
const ListLoadSearch::Words &raceWords()
{
    // The static is built at the first call and lives until the program ends, so the returned
    // reference stays good for as long as a widget or a lambda uses it.
    static const ListLoadSearch::Words words{
        QStringLiteral("Chargement des races…"), QStringLiteral("Liste des races non chargée : "),
        QStringLiteral("racesRetry"), QStringLiteral("Demander de nouveau la liste des races"),
        QStringLiteral("racesMessage")};
    return words;
}

// The services' counterpart of raceWords(). A combo box is no type-ahead, so these words go piece
// by piece to a retry button, a message line and the combo's placeholder.
const ListLoadSearch::Words &soinsWords()
{
    static const ListLoadSearch::Words words{
        QStringLiteral("Chargement des soins…"), QStringLiteral("Liste des soins non chargée : "),
        QStringLiteral("soinsRetry"), QStringLiteral("Demander de nouveau la liste des soins"),
        QStringLiteral("soinsMessage")};
    return words;
}

// A field icon drawn in colour, redrawn only when the icon or colour changes.
void setFieldIcon(QLabel *icon, Theme::Icon kind, const QColor &colour)
{
    // The key joins the icon's number and the colour's name: kind 3 in pure red gives "3#ff0000".
    // The '#' that begins the colour keeps the two parts from running together.
    const QString key = QString::number(int(kind)) + colour.name();
    if (icon->property("iconKey").toString() == key)
        return;
    // The key is kept on the label itself, so no table of icons is needed. A label never drawn has
    // no such property and reads as an empty string, which no key equals, so its first call draws.
    icon->setProperty("iconKey", key);
    icon->setPixmap(Theme::icon(kind, colour).pixmap(20, 20));
}

} // namespace

// The order of the steps matters: the editor is made first, then the bar, the model wiring, the
// tabs and the signal connections, and only then is the editor started. `seams.webService` is
// dereferenced, so it must not be null.
CaseHorairePage::CaseHorairePage(Session &session, const CaseHorairePageArgs &args, const EditorSeams &seams,
                                 QWidget *parent)
    : RecordPage(QStringLiteral("caseHorairePage"), parent, appBarOptions()), m_seams(seams), m_params(args.params)
{
    // An empty storage address gives the editor a null storage; otherwise the storage is a child
    // of the page and goes with it.
    CloudStorage *storage =
        seams.storageBaseUrl.isEmpty() ? nullptr : new CloudStorage(seams.storageBaseUrl, seams.storageBucket, this);
    // The row builders use m_editor as sender, receiver or context of their connections, so it has
    // to exist before buildInfos() and buildNotes() run.
    m_editor = new CaseHoraireEditor(*seams.webService, session.license(), args, storage, this);
    m_toiletteurs = args.toiletteurs;
    // One mode object is handed to both duration fields, the extra time and the appointment's
    // length, so they share it. It must be made before addAnimalRows() and addTimeRows() pass it
    // on.
    m_dureeMode = new DureeMode(true, this);
    // Read once: the address and e-mail rows keep it for the page's life.
    m_showMore = args.params.afficherAdresse() == QLatin1String("1");

    buildAppBar();
    Wiring wiring;
    // The save action enters at the conflict check and does not call the editor's save directly,
    // so the form checks and the free slot question cannot be skipped from here.
    wiring.save = [this] { verifyConflitAndSave(); };
    wiring.unchanged = LeaveUnchanged::Cancel;
    wiring.busy = [this] { return m_editor->isLoading(); };
    setModel(*m_editor, wiring);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    stylePageTabs(m_tabs);
    m_tabs->addTab(buildInfos(), Langue::infos());
    m_tabs->addTab(buildNotes(), Langue::notes());
    // This tab must stay the third: setCaseHoraireCounts() and placeBadges() address it by the
    // fixed index 2. It is added without a title because the title carries a count that is written
    // later.
    m_caseHorairesTab = new QWidget(m_tabs);
    m_caseHorairesTab->setObjectName(QStringLiteral("appointmentsTab"));
    m_tabs->addTab(m_caseHorairesTab, QString());
    QTabBar *bar = m_tabs->tabBar();
    // The badges are no part of the tab bar's own layout. placeBadges() positions them by hand,
    // which is why the bar is also watched by the event filter.
    m_badgeNoShow = tabBadge(QStringLiteral("badgeNoShow"), bar);
    m_badgeAnnulation = tabBadge(QStringLiteral("badgeAnnulation"), bar);
    bar->installEventFilter(this);
    // Gives the third tab its title and hides both badges before any count is known. Both badges
    // must already exist, since this call writes to them.
    setCaseHoraireCounts(0, 0, 0);
    CaseHoraireList *list = CaseHoraireList::attach(m_editor, m_caseHorairesTab, session, seams.webService);
    connect(list, &CaseHoraireList::countsChanged, this, &CaseHorairePage::setCaseHoraireCounts);
    // The tabs are the part of the page held behind the record's loading; the lambda is the way to
    // ask for the record again.
    setGatedBody(m_tabs, [this] { m_editor->reloadRecord(); });

    // The editor knows no widgets, so it asks by signal for the animal's name to take the focus,
    // and the page finds the field through m_edits.
    connect(m_editor, &CaseHoraireEditor::focusNomAnimal, this, [this] {
        if (QLineEdit *name = m_edits.value(Champ::nomAnimal))
            name->setFocus();
    });
    // Started only after the connections above, so that a signal raised during start() already
    // finds its receivers.
    m_editor->start();
    // Draws the first state even if start() has announced no change by now.
    redraw();
}

// Runs before the tabs are built and leaves the groomer's name and menu empty; refresh() fills
// both from the editor.
void CaseHorairePage::buildAppBar()
{
    Theme::setLook(appBar(), "editorBar");
    // Between the back arrow and the buttons: the groomer's menu and name.
    m_toiletteur = new QToolButton(appBar());
    m_toiletteur->setObjectName(QStringLiteral("toiletteurMenu"));
    m_toiletteur->setIcon(Theme::scalableIcon(Theme::Icon::AccountCircle, Qt::white));
    m_toiletteur->setIconSize(QSize(24, 24));
    m_toiletteur->setToolTip(Langue::listeDesEmployes());
    m_toiletteur->setPopupMode(QToolButton::InstantPopup);
    // The menu is attached empty because refresh() fetches it through button->menu() and refills
    // it, so the button must own one from the start.
    m_toiletteur->setMenu(new QMenu(m_toiletteur));
    appBar()->insertBeforeTitle(m_toiletteur);
    m_nomToiletteur = new ElidedLabel(QString(), appBar());
    m_nomToiletteur->setObjectName(QStringLiteral("nomToiletteur"));
    appBar()->insertBeforeTitle(m_nomToiletteur);
}

// Puts a field and its error label in one column and returns the holder. The caller must add the
// returned holder to its row, not the field, which has by then become the holder's child.
QWidget *CaseHorairePage::checked(QWidget *field, Champ champ, const QString &name)
{
    // The holder takes the field's present parent, so it has to be created before the field is
    // moved into it.
    auto *holder = new QWidget(field->parentWidget());
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    field->setParent(holder);
    column->addWidget(field);
    // The label is given a function, not a text: it looks up `champ` in m_errors when asked.
    // validateForm() can thus replace the whole map without knowing the labels.
    QLabel *error =
        fieldMessage(QStringLiteral("erreur_") + name, holder, [this, champ] { return m_errors.value(champ); });
    Theme::setLook(error, "formError");
    column->addWidget(error);
    return holder;
}

// Builds the first tab: a scroll area around m_form, then the rows from top to bottom in the order
// of the calls.
QWidget *CaseHorairePage::buildInfos()
{
    auto *infos = new QWidget(this);
    infos->setObjectName(QStringLiteral("infosTab"));
    auto *infosLayout = new QVBoxLayout(infos);
    infosLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new FormScrollArea(infos);
    scroll->setWidgetResizable(true);
    // Must be set before any add…Rows() call, because lineEdit() and the type-ahead builders use
    // m_form as the parent of what they create.
    m_form = new QWidget(scroll);
    scroll->setWidget(m_form);
    infosLayout->addWidget(scroll);
    auto *form = new QVBoxLayout(m_form);

    addClientRows(form);
    addAnimalRows(form);
    addCaseHoraireRows(form);
    addTimeRows(form);
    form->addWidget(bandLabel(QStringLiteral("bandeauFin"), QString(), m_form));
    form->addStretch(1);

    // The overlay is given the tab and not the scrolled form, so it does not depend on how far the
    // form is scrolled.
    addOverlay(infos);
    return infos;
}

// The client: search, phones, names, note 1, address and e-mail.
void CaseHorairePage::addClientRows(QVBoxLayout *form)
{
    // Client: search, phones, names, note 1, address and e-mail.
    m_bandeauClient = plainLabel(QString(), m_form);
    m_bandeauClient->setObjectName(QStringLiteral("bandeauClient"));
    Theme::setLook(m_bandeauClient, "bandTitle");
    form->addWidget(m_bandeauClient);
    // The search field serves new appointments only; refresh() hides it for an existing one.
    m_recherche = clientTypeAhead(QStringLiteral("rechercheClient"), Champ::rechercheClient,
                                  QStringLiteral("Recherche client"), false);
    form->addWidget(m_recherche);

    auto *phones = new QHBoxLayout;
    m_telMaisonTypeAhead = clientTypeAhead(QStringLiteral("telMaisonTypeAhead"), Champ::telMaison,
                                           QStringLiteral("*") + Langue::telMaison(), true);
    m_telCellTypeAhead = clientTypeAhead(QStringLiteral("telCellTypeAhead"), Champ::telCell,
                                         QStringLiteral("*") + Langue::telCell(), true);
    // The three search fields draw on the same client list, so one object shows its loading state
    // for all of them. refresh() feeds it with clientsLoad(), and its retry signal asks the editor
    // for the list again.
    m_clientSearch =
        new ClientListSearch(m_recherche, {m_telMaisonTypeAhead, m_telCellTypeAhead}, Theme::primaryColor());
    connect(m_clientSearch, &ClientListSearch::retry, m_editor, &CaseHoraireEditor::reloadClients);
    // Each phone number exists in two forms: a type-ahead for a new appointment and a plain field
    // for an existing one. This widget groups the plain pair so that refresh() can switch both
    // with one setVisible().
    m_telPlain = new QWidget(m_form);
    auto *plain = new QHBoxLayout(m_telPlain);
    plain->setContentsMargins(0, 0, 0, 0);
    for (const auto &[name, champ] : {std::pair{QStringLiteral("telMaison"), Champ::telMaison},
                                      std::pair{QStringLiteral("telCell"), Champ::telCell}}) {
        auto *swap = new QToolButton(m_telPlain);
        swap->setObjectName(QStringLiteral("inverser_") + name);
        swap->setIcon(Theme::icon(champ == Champ::telMaison ? Theme::Icon::Phone : Theme::Icon::PhoneAndroid,
                                  Theme::primaryColor()));
        swap->setAutoRaise(true);
        swap->setToolTip(Langue::inverserTel());
        // Both buttons call the same slot, since exchanging the two numbers is one operation
        // whichever side it is asked from.
        connect(swap, &QToolButton::clicked, m_editor, &CaseHoraireEditor::inverserTel);
        plain->addWidget(swap);
        // lineEdit() enters these plain fields in m_edits under the same Champ as the type-aheads.
        // The type-aheads are not in that map, so refresh() writes them in a separate loop.
        QLineEdit *edit = lineEdit(
            name, champ, QStringLiteral("*") + (champ == Champ::telMaison ? Langue::telMaison() : Langue::telCell()),
            m_telPlain);
        plain->addWidget(edit);
        (champ == Champ::telMaison ? m_telMaison : m_telCell) = edit;
    }
    // The phones' messages stand under the pair, whichever pair is shown.
    auto *phoneErrors = new QHBoxLayout;
    // checked() cannot be used for the phones: it would tie the message to one widget of a pair
    // that may be hidden, and the message would disappear with it.
    for (const auto &[name, champ] : {std::pair{QStringLiteral("telMaison"), Champ::telMaison},
                                      std::pair{QStringLiteral("telCell"), Champ::telCell}}) {
        QLabel *error =
            fieldMessage(QStringLiteral("erreur_") + name, m_form, [this, champ] { return m_errors.value(champ); });
        Theme::setLook(error, "formError");
        phoneErrors->addWidget(error, 1);
    }
    // All three share one row. Qt layouts give hidden widgets no room, so whichever pair is shown
    // takes the whole width.
    phones->addWidget(m_telMaisonTypeAhead);
    phones->addWidget(m_telCellTypeAhead);
    phones->addWidget(m_telPlain);
    form->addLayout(phones);
    form->addLayout(phoneErrors);
    auto *names = new QHBoxLayout;
    QLineEdit *prenom =
        lineEdit(QStringLiteral("prenomClient"), Champ::prenomClient, QStringLiteral("*") + Langue::prenom());
    QLineEdit *nom = lineEdit(QStringLiteral("nomClient"), Champ::nomClient, QStringLiteral("*") + Langue::nom());
    names->addWidget(checked(prenom, Champ::prenomClient, QStringLiteral("prenomClient")));
    names->addWidget(checked(nom, Champ::nomClient, QStringLiteral("nomClient")));
    form->addLayout(names);
    form->addWidget(noteEdit(QStringLiteral("noteClient"), Champ::noteClient, m_params.labelNote1(), m_form));
    // Unless the setting read in the constructor is "1", neither row is created, which is why
    // refresh() tests m_adresse before using it. The e-mail field needs no such test, because
    // refresh() only walks the fields entered in m_edits.
    if (m_showMore) {
        // An empty maps address gives the address field a null client instead of one without a
        // server.
        MapsClient *maps =
            m_seams.mapsBaseUrl.isEmpty() ? nullptr : new MapsClient(m_seams.mapsBaseUrl, m_seams.mapsKey, this);
        m_adresse = new AdresseAutocomplete(maps, m_form);
        m_adresse->setObjectName(QStringLiteral("adresse"));
        connect(m_adresse, &AdresseAutocomplete::changed, m_editor,
                [this] { m_editor->edit(Champ::adresse, m_adresse->text()); });
        form->addWidget(m_adresse);
        QLineEdit *courriel = lineEdit(QStringLiteral("courriel"), Champ::courriel, Langue::courriel());
        courriel->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        form->addWidget(courriel);
    }
}

// The animal: name and the client's animals, extra price and time, breed,
// preferred groomer, note and photos.
void CaseHorairePage::addAnimalRows(QVBoxLayout *form)
{
    // Animal: name and the client's animals, extra price and time, breed,
    // preferred groomer, note and photos.
    m_bandeauAnimal = plainLabel(QString(), m_form);
    m_bandeauAnimal->setObjectName(QStringLiteral("bandeauAnimal"));
    Theme::setLook(m_bandeauAnimal, "bandText");
    form->addWidget(m_bandeauAnimal);
    auto *animal = new QHBoxLayout;
    QLineEdit *nomAnimal = lineEdit(QStringLiteral("nomAnimal"), Champ::nomAnimal, Langue::nomAnimal());
    animal->addWidget(checked(nomAnimal, Champ::nomAnimal, QStringLiteral("nomAnimal")), 1);
    // activated is raised by a user's pick and not by code, so refilling the menu in refresh()
    // selects no animal. The index is looked up in the editor's full names, so two long names cut
    // to the same text still lead to different animals; an index out of range yields an empty
    // name.
    m_animalMenu = new QComboBox(m_form);
    m_animalMenu->setObjectName(QStringLiteral("animalMenu"));
    m_animalMenu->setToolTip(QStringLiteral("pour"));
    // Chosen by place: an entry shows its name cut to the screen.
    connect(m_animalMenu, &QComboBox::activated, m_editor,
            [this](int index) { m_editor->onSelectAnimal(m_editor->listNomAnimal().value(index)); });
    animal->addWidget(m_animalMenu);
    QLineEdit *tarifExtra = lineEdit(QStringLiteral("tarifExtra"), Champ::tarifExtra, Langue::prixSup());
    tarifExtra->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // eventFilter() reads this property when the field gains the focus and selects the whole
    // amount. It works because lineEdit() has already installed the filter.
    tarifExtra->setProperty("selectAllOnTap", true);
    animal->addWidget(checked(tarifExtra, Champ::tarifExtra, QStringLiteral("tarifExtra")));
    m_tempsExtra = new DureeField(Langue::minSup(), m_dureeMode, m_form);
    m_tempsExtra->setObjectName(QStringLiteral("tempsExtra"));
    connect(m_tempsExtra, &DureeField::changed, this,
            [this] { m_editor->edit(Champ::tempsExtra, m_tempsExtra->text()); });
    // The focus goes to one of the three inner edits and not to the DureeField around them, so
    // each needs the filter for eventFilter() to notice that the duration was left.
    for (QLineEdit *part : {m_tempsExtra->minutesModeField(), m_tempsExtra->hoursField(), m_tempsExtra->minutesField()})
        part->installEventFilter(this);
    animal->addWidget(checked(m_tempsExtra, Champ::tempsExtra, QStringLiteral("tempsExtra")));
    form->addLayout(animal);
    auto *race = new QHBoxLayout;
    // Sets m_race, which the next line wraps, so the two cannot change places.
    buildRaceField();
    race->addWidget(checked(m_race, Champ::race, QStringLiteral("race")), 1);
    // The preferred groomer can be typed freely or taken from the menu beside it; both end as the
    // same text in the editor.
    QLineEdit *pref = lineEdit(QStringLiteral("toiletteurPref"), Champ::toiletteurPref, Langue::toiletteurPrefere());
    race->addWidget(pref);
    m_toiletteurPrefMenu = new QToolButton(m_form);
    m_toiletteurPrefMenu->setObjectName(QStringLiteral("toiletteurPrefMenu"));
    m_toiletteurPrefMenu->setText(QStringLiteral("▾"));
    m_toiletteurPrefMenu->setToolTip(Langue::typeExtraction());
    m_toiletteurPrefMenu->setPopupMode(QToolButton::InstantPopup);
    // Empty until refresh() fills it with first names, in the same loop as the groomer menu of the
    // bar.
    m_toiletteurPrefMenu->setMenu(new QMenu(m_toiletteurPrefMenu));
    race->addWidget(m_toiletteurPrefMenu);
    form->addLayout(race);
    form->addWidget(noteEdit(QStringLiteral("noteAnimal"), Champ::noteAnimal, Langue::noteAnimal(), m_form));
    auto *photos = new QHBoxLayout;
    m_photo1 = new QLabel(m_form);
    m_photo1->setObjectName(QStringLiteral("photo1"));
    m_photo2 = new QLabel(m_form);
    m_photo2->setObjectName(QStringLiteral("photo2"));
    // A QLabel has no click signal, so eventFilter() watches for the mouse release and opens the
    // file named in the label's "path" property, which refresh() sets.
    for (QLabel *photo : {m_photo1, m_photo2}) {
        photo->setFixedSize(60, 60);
        photo->setCursor(Qt::PointingHandCursor);
        photo->installEventFilter(this);
        photos->addWidget(photo);
    }
    photos->addStretch(1);
    form->addLayout(photos);
}

// The appointment: its band with the border colour, the service and the extras.
void CaseHorairePage::addCaseHoraireRows(QVBoxLayout *form)
{
    // Appointment band: the border colour and its menu.
    auto *caseHoraireBand = new QWidget(m_form);
    caseHoraireBand->setObjectName(QStringLiteral("bandeauRdv"));
    Theme::setLook(caseHoraireBand, "band");
    auto *caseHoraireRow = new QHBoxLayout(caseHoraireBand);
    caseHoraireRow->setContentsMargins(4, 2, 4, 2);
    caseHoraireRow->addWidget(plainLabel(QStringLiteral(" ") + Langue::infoRdv(), caseHoraireBand));
    caseHoraireRow->addStretch(1);
    m_borderName = plainLabel(QString(), caseHoraireBand);
    m_borderName->setObjectName(QStringLiteral("borderColorName"));
    caseHoraireRow->addWidget(m_borderName);
    m_borderSwatch = new QLabel(caseHoraireBand);
    m_borderSwatch->setObjectName(QStringLiteral("borderSwatch"));
    m_borderSwatch->setFixedSize(40, 40);
    caseHoraireRow->addWidget(m_borderSwatch);
    auto *borderMenu = new QToolButton(caseHoraireBand);
    borderMenu->setObjectName(QStringLiteral("borderMenu"));
    borderMenu->setText(QStringLiteral("▾"));
    borderMenu->setToolTip(Langue::border());
    borderMenu->setPopupMode(QToolButton::InstantPopup);
    // The list starts with "aucun", followed by the seven configured labels in a fixed order:
    // black, red, yellow, orange, turquoise, green, blue. The editor receives the number stored in
    // the chosen entry's data(), never the label, so the labels may be reworded freely.
    auto *colours = new QMenu(borderMenu);
    colours->setObjectName(QStringLiteral("borderColorMenu"));
    const ParamAppInfo &p = m_params;
    for (QWidgetAction *entry :
         getArrayColorItemBuilder({QStringLiteral("aucun"), p.borderBlack(), p.borderRed(), p.borderYellow(),
                                   p.borderOrange(), p.borderTurquoise(), p.borderGreen(), p.borderBlue()},
                                  colours))
        colours->addAction(entry);
    // One connection on the menu covers every colour, as QMenu::triggered passes the action that
    // was chosen.
    connect(colours, &QMenu::triggered, m_editor,
            [this](QAction *entry) { m_editor->onSelectBorder(entry->data().toInt()); });
    borderMenu->setMenu(colours);
    caseHoraireRow->addWidget(borderMenu);
    form->addWidget(caseHoraireBand);

    // Service, price and its tax amount.
    auto *soins = new QHBoxLayout;
    m_soinsMenu = new QComboBox(m_form);
    m_soinsMenu->setObjectName(QStringLiteral("soinsMenu"));
    m_soinsMenu->setToolTip(Langue::listeSoins());
    // textActivated comes only from the user, so the index set by refresh() does not choose the
    // service again. Unlike the animals, the services are passed on by their text, since the
    // entries are the uncut codes.
    connect(m_soinsMenu, &QComboBox::textActivated, m_editor, [this](const QString &code) {
        closeKeyboard(this);
        m_editor->onSelectSoins(code);
    });
    soins->addWidget(plainLabel(QStringLiteral("*") + Langue::soins(), m_form));
    soins->addWidget(checked(m_soinsMenu, Champ::codeSoins, QStringLiteral("codeSoins")));
    // The button and the message line further down are both driven by ListLoadSearch::showState()
    // in refresh(), according to the state of the services list.
    m_soinsRetry = ListLoadSearch::retryButton(m_form, Theme::primaryColor(), soinsWords());
    connect(m_soinsRetry, &QToolButton::clicked, m_editor, &CaseHoraireEditor::reloadSoins);
    soins->addWidget(m_soinsRetry);
    m_descSoins = new ElidedLabel(QString(), m_form);
    m_descSoins->setObjectName(QStringLiteral("descSoins"));
    soins->addWidget(m_descSoins, 1);
    QLineEdit *prix = lineEdit(QStringLiteral("prixFinal"), Champ::prixFinal, Langue::prix());
    prix->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    prix->setProperty("selectAllOnTap", true);
    soins->addWidget(checked(prix, Champ::prixFinal, QStringLiteral("prixFinal")));
    // Entered in m_edits like the other fields, so refresh() keeps it up to date. Being read-only
    // it never emits textEdited, so nothing flows back to the editor.
    QLineEdit *avTx = lineEdit(QStringLiteral("prixAvTx"), Champ::prixAvTx, Langue::prixAvTx());
    avTx->setReadOnly(true);
    Theme::setLook(avTx, "derivedField");
    soins->addWidget(avTx);
    form->addLayout(soins);
    m_soinsMessage = ListLoadSearch::messageLabel(m_form, soinsWords());
    form->addWidget(m_soinsMessage);

    // Extras.
    m_chips = new QWidget(m_form);
    // The chips themselves come from refreshExtras(), which rebuilds this widget's content when
    // the tags change.
    m_chips->setObjectName(QStringLiteral("extraChips"));
    // The chips wrap onto as many rows as they need.
    m_chipsLayout = new FlowLayout(m_chips, 8, 8);
    form->addWidget(m_chips);
    auto *addExtra = new QPushButton(Langue::ajouterExtra(), m_form);
    addExtra->setObjectName(QStringLiteral("ajouterExtra"));
    addExtra->setFlat(true);
    Theme::setLook(addExtra, "linkButton");
    // addSoinsExtra() runs first and its result is the index to open, so the extra is already in
    // the editor's list when the dialog reads it. openSoinsExtra() ignores an index outside that
    // list.
    connect(addExtra, &QPushButton::clicked, this, [this] { openSoinsExtra(m_editor->addSoinsExtra()); });
    form->addWidget(addExtra, 0, Qt::AlignLeft);
}

// The appointment's start, end and duration, its payment and tip.
void CaseHorairePage::addTimeRows(QVBoxLayout *form)
{
    // Start, end and duration.
    auto *when = new QHBoxLayout;
    // The field is read-only and acts as a button: eventFilter() turns a left click on it into
    // openDatePicker(), which also reports the new text, because typing cannot.
    QLineEdit *date = lineEdit(QStringLiteral("dateDebut"), Champ::dateDebut, Langue::dateRdv());
    date->setReadOnly(true);
    date->setToolTip(Langue::dateRdv());
    when->addWidget(date, 1);
    auto *fin = new QToolButton(m_form);
    fin->setObjectName(QStringLiteral("heureFin"));
    fin->setIcon(Theme::scalableIcon(Theme::Icon::Schedule, Theme::primaryColor()));
    Theme::setLook(fin, "brandText");
    fin->setToolTip(Langue::saisirHeureFin());
    connect(fin, &QToolButton::clicked, this, &CaseHorairePage::showDateHeureFinPickerDialog);
    when->addWidget(fin);
    m_duree = new DureeField(Langue::dureeMinute(), m_dureeMode, m_form);
    m_duree->setObjectName(QStringLiteral("duree"));
    connect(m_duree, &DureeField::changed, this, [this] { m_editor->edit(Champ::duree, m_duree->text()); });
    // As with the extra time, the inner edits are watched one by one, here so that
    // onDureeFocusLost() is called.
    for (QLineEdit *part : {m_duree->minutesModeField(), m_duree->hoursField(), m_duree->minutesField()})
        part->installEventFilter(this);
    when->addWidget(checked(m_duree, Champ::duree, QStringLiteral("duree")));
    form->addLayout(when);
    form->addWidget(noteEdit(QStringLiteral("noteRdv"), Champ::noteRdv, Langue::noteRdv(), m_form));

    // Payment and tip.
    auto *pay = new QHBoxLayout;
    // Filled only from the editor's state; a choice in the menu goes to the editor first and
    // reaches this field through refresh().
    QLineEdit *typePaiement = lineEdit(QStringLiteral("typePaiement"), Champ::typePaiement, Langue::typePaiement());
    typePaiement->setReadOnly(true);
    pay->addWidget(typePaiement, 1);
    auto *payMenu = new QToolButton(m_form);
    payMenu->setObjectName(QStringLiteral("typePaiementMenu"));
    payMenu->setText(QStringLiteral("▾"));
    payMenu->setToolTip(Langue::typePaiement());
    payMenu->setPopupMode(QToolButton::InstantPopup);
    auto *payments = new QMenu(payMenu);
    // Each action's lambda copies `type`, because the loop's reference is gone long before the
    // action is triggered.
    for (const QString &type : getArrayTypePaiement())
        payments->addAction(plainActionText(type), m_editor, [this, type] {
            closeKeyboard(this);
            m_editor->onSelectTypePaiement(type);
        });
    payMenu->setMenu(payments);
    pay->addWidget(payMenu);
    pay->addWidget(plainLabel(Langue::pourboire(), m_form));
    QLineEdit *tip = lineEdit(QStringLiteral("tip"), Champ::tip, Langue::prix());
    tip->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    tip->setProperty("selectAllOnTap", true);
    pay->addWidget(checked(tip, Champ::tip, QStringLiteral("tip")), 1);
    form->addLayout(pay);
}

// Builds the second tab with client notes 2 to 4; note 1 stands with the client on the first tab.
// All of them are entered in m_notes, so refresh() treats both tabs alike.
QWidget *CaseHorairePage::buildNotes()
{
    auto *scroll = new FormScrollArea(this);
    scroll->setObjectName(QStringLiteral("notesTab"));
    scroll->setWidgetResizable(true);
    auto *notes = new QWidget(scroll);
    scroll->setWidget(notes);
    auto *layout = new QVBoxLayout(notes);
    layout->addWidget(bandLabel(QStringLiteral("bandeauNotes"), QStringLiteral("NOTES CLIENT"), notes));
    const ParamAppInfo &p = m_params;
    layout->addWidget(noteEdit(QStringLiteral("noteClient2"), Champ::noteClient2, p.labelNote2(), notes));
    layout->addWidget(noteEdit(QStringLiteral("noteClient3"), Champ::noteClient3, p.labelNote3(), notes));
    layout->addWidget(noteEdit(QStringLiteral("noteClient4"), Champ::noteClient4, p.labelNote4(), notes));
    layout->addWidget(bandLabel(QStringLiteral("bandeauNotesFin"), QString(), notes));
    layout->addStretch(1);
    return scroll;
}

// Makes a note box tied to one Champ. QPlainTextEdit has no signal for user edits alone:
// textChanged is also raised by setPlainText(), so the handler has to check m_refreshing to tell
// the user's typing from showNote()'s writing.
QPlainTextEdit *CaseHorairePage::noteEdit(const QString &name, Champ champ, const QString &placeholder, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setToolTip(plainToolTip(placeholder));
    // Tab moves on to the next field instead of putting a tab character in the note.
    edit->setTabChangesFocus(true);
    // showNote() reads this maximum height to work out how much of a long note the box can show,
    // so changing it also changes where notes are cut.
    edit->setMaximumHeight(70);
    // The filter lets eventFilter() put the whole note in the box when it gains the focus.
    edit->installEventFilter(this);
    connect(edit, &QPlainTextEdit::textChanged, m_editor, [this, edit, champ] {
        if (!m_refreshing)
            m_editor->edit(champ, edit->toPlainText());
    });
    m_notes.insert(champ, edit);
    return edit;
}

// Shows a note whole or cut to the box and makes the box read-only when it is cut. refresh()
// passes whether the box has the focus, and eventFilter() passes true when the focus arrives.
void CaseHorairePage::showNote(QPlainTextEdit *edit, const QString &text, bool whole)
{
    // A box of a few lines lays out its whole paragraph: a note of hundreds
    // of thousands of characters held the screen for a tenth of a second a
    // box, at each showing. Until it has the focus, it shows what its box
    // can, "…" where it is cut, and takes nothing typed or dropped, so the
    // cut text is never taken for the note.
    // A note of a usual length stays whole, to be scrolled and read as it is.
    constexpr qsizetype longNote = 20000;
    // A note of 20000 characters is shown whole in every case. One of 20001 is cut when `whole` is
    // false and the room is too small for it; the screen's width stands for the box's, which may
    // not be laid out yet.
    const QString shown =
        whole || text.size() <= longNote
            ? text
            : textInRoom(edit->font(), text, QSize(screen()->availableSize().width(), edit->maximumHeight()), true);
    // Set before the early return below, because the state can change while the text does not. The
    // box is writable exactly when it shows the full note.
    edit->setReadOnly(shown != text);
    // setPlainText() would send the cursor to the start and drop the undo history, so an unchanged
    // text is left alone, above all while the user types.
    if (edit->toPlainText() == shown)
        return;
    // While the flag is up, the textChanged handler of noteEdit() ignores the change. Without it
    // the cut text would be sent to the editor and replace the real note.
    m_refreshing = true;
    edit->setPlainText(shown);
    m_refreshing = false;
}

// Called once with zeros while the page is built, then by the list's countsChanged signal. With
// 12, 0 and 1 the tab's title ends in "(12)", the no-show badge is hidden and the cancellation
// badge shows 1.
void CaseHorairePage::setCaseHoraireCounts(int nbRdv, int nbNoShow, int nbAnnulation)
{
    m_tabs->setTabText(2, Langue::rdvPrec() + QStringLiteral("\n     (") + QString::number(nbRdv) + QLatin1Char(')'));
    m_badgeNoShow->setText(QString::number(nbNoShow));
    m_badgeNoShow->setVisible(nbNoShow > 0);
    m_badgeAnnulation->setText(QString::number(nbAnnulation));
    m_badgeAnnulation->setVisible(nbAnnulation > 0);
    // Comes last, since a new title can widen the tab and new digits can widen a badge.
    placeBadges();
}

// Lays the two badges over the left edge of the third tab, one at the top and one at the bottom.
// It must run again whenever the tab bar's geometry changes.
void CaseHorairePage::placeBadges()
{
    const QRect tab = m_tabs->tabBar()->tabRect(2);
    for (QLabel *badge : {m_badgeNoShow, m_badgeAnnulation}) {
        badge->adjustSize();
        // A badge is 18 high and at least 18 wide: text that needs 9 pixels gives an 18 by 18
        // square, text that needs 27 gives 27 by 18.
        badge->resize(std::max(badge->width(), 18), 18);
    }
    m_badgeNoShow->move(tab.left() + 2, tab.top() + 1);
    // QRect::bottom() is the last row inside the tab. For a tab from 0 with a height of 40 it is
    // 39, so this badge starts at 21 and covers rows 21 to 38, clear of the upper one on rows 1 to
    // 18.
    m_badgeAnnulation->move(tab.left() + 2, tab.bottom() - m_badgeAnnulation->height());
    // Raised so that no sibling widget of the bar covers the badges.
    m_badgeNoShow->raise();
    m_badgeAnnulation->raise();
}

// Makes a one-line field tied to one Champ. textEdited is raised by typing and not by setText(),
// so refresh() can write to the field without the text coming back to the editor; note boxes need
// a flag for that.
QLineEdit *CaseHorairePage::lineEdit(const QString &name, Champ champ, const QString &placeholder, QWidget *parent)
{
    // Without a parent the field goes on m_form, which therefore has to exist already.
    auto *edit = new QLineEdit(parent ? parent : m_form);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    connect(edit, &QLineEdit::textEdited, m_editor,
            [this, champ](const QString &text) { m_editor->edit(champ, text); });
    edit->installEventFilter(this);
    // From here on refresh() fills the field and eventFilter() can recognise it. The map holds one
    // field for each Champ, so a second one under the same key would replace this one.
    m_edits.insert(champ, edit);
    return edit;
}

// Makes a field that searches the client list, by phone number or by the general search according
// to `phone`. What is typed goes to the editor at once, and a chosen suggestion fills the client's
// fields from the whole record.
TypeAheadField *CaseHorairePage::clientTypeAhead(const QString &name, Champ champ, const QString &placeholder,
                                                 bool phone)
{
    auto *field = new TypeAheadField(m_form);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->lineEdit()->setObjectName(name + QStringLiteral("Edit"));
    // Gives positions in listClientInfo(), not records. The same function serves the shown rows
    // and the later choice, so row n on screen is entry n of its answer.
    const auto suggestions = [this, phone](const QString &text) {
        return m_editor->clientSuggestionPositions(text, phone);
    };
    field->setSuggest([this, suggestions](const QString &text) {
        return clientTileTexts(m_editor->listClientInfo(), suggestions(text));
    });
    setSuggestionTiles(field, phone ? SuggestionTiles::Client : SuggestionTiles::ClientSearch);
    // Only the phone fields get an icon and a clear button. refresh() finds the icon by the
    // field's name plus "Icon" and reads its kind from "fieldIcon", so neither name can be changed
    // here alone.
    if (phone) {
        auto *icon = new QLabel(field);
        icon->setObjectName(name + QStringLiteral("Icon"));
        icon->setProperty("fieldIcon", int(champ == Champ::telMaison ? Theme::Icon::Phone : Theme::Icon::PhoneAndroid));
        field->addLeading(icon);
        QToolButton *close =
            frameIconButton(field, Theme::Icon::Cancel, Theme::primaryColor(), 18, name + QStringLiteral("Close"));
        // The button empties the client's fields through the editor and not just the text of this
        // one.
        connect(close, &QToolButton::clicked, m_editor, &CaseHoraireEditor::clearClientFields);
        field->addTrailing(close);
    }
    connect(field, &TypeAheadField::edited, m_editor,
            [this, champ](const QString &text) { m_editor->edit(champ, text); });
    // Submitting without choosing a suggestion takes a different path for each kind: a phone
    // number is submitted with its Champ, so the editor knows which of the two it is.
    connect(field, &TypeAheadField::submitted, m_editor, [this, champ, phone](const QString &text) {
        if (phone)
            m_editor->submitPhone(champ, text);
        else
            m_editor->submitClientSearch(text);
    });
    // The positions are worked out again from the field's text and the row is looked up in them:
    // with positions 4 and 9, row 1 is the client at place 9. A row beyond the new answer is
    // ignored, as the list may have changed since it was shown.
    connect(field, &TypeAheadField::chosen, m_editor, [this, field, suggestions](int index) {
        const QList<qsizetype> found = suggestions(field->text());
        if (index < found.size())
            m_editor->fillClientFieldsByClientInfo(ClientInfo(m_editor->listClientInfo().at(found.at(index))));
    });
    return field;
}

// Makes the breed field. Unlike the client fields it does not send each keystroke to the editor;
// m_raceTyped marks text that the editor does not know yet, and refresh() leaves the field alone
// while it is set.
void CaseHorairePage::buildRaceField()
{
    m_race = new TypeAheadField(m_form);
    m_race->setObjectName(QStringLiteral("raceTypeAhead"));
    m_race->lineEdit()->setObjectName(QStringLiteral("raceTypeAheadEdit"));
    m_race->setPlaceholderText(QStringLiteral("*Race"));
    m_raceIcon = new QLabel(m_race);
    m_raceIcon->setObjectName(QStringLiteral("raceIcon"));
    m_race->addLeading(m_raceIcon);
    setSuggestionTiles(m_race, SuggestionTiles::Race);
    // Offers the names in the order of suggestRaces(), and the `chosen` handler asks for the same
    // list again, so a row's number leads to its breed.
    m_race->setSuggest([this](const QString &text) {
        QStringList names;
        for (const RaceInfo &race : m_editor->suggestRaces(text))
            names.append(race.nomRaceFr());
        return names;
    });
    m_raceSearch = new ListLoadSearch(m_race, {}, Theme::primaryColor(), raceWords());
    connect(m_raceSearch, &ListLoadSearch::retry, m_editor, &CaseHoraireEditor::reloadRaces);
    connect(m_race, &TypeAheadField::edited, this, [this] { m_raceTyped = true; });
    connect(m_race, &TypeAheadField::chosen, m_editor, [this](int index) {
        // Cleared before the editor is told, so that a refresh caused by chooseRace() may already
        // write the chosen breed's name in the field.
        m_raceTyped = false;
        const QList<RaceInfo> found = m_editor->suggestRaces(m_race->text());
        if (index < found.size())
            m_editor->chooseRace(found.at(index));
    });
    // An empty text passes the loading check below and goes to submitRace() even when the breeds
    // are not loaded.
    connect(m_race, &TypeAheadField::submitted, m_editor, [this](const QString &text) {
        // Without the breeds no name is known: the field says why, not "Race inexistante".
        if (!text.isEmpty() && !m_editor->racesLoad().isLoaded()) {
            textToast(this, ListLoadSearch::emptyRow(raceWords(), m_editor->racesLoad(), text));
            return;
        }
        // Cleared before submitRace() for the same reason as in a choice: an accepted breed must
        // be able to reach the field during the call. The refusal branch sets it again.
        m_raceTyped = false;
        // Refused, the typed text stays for the user to mend.
        if (!m_editor->submitRace(text)) {
            m_raceTyped = true;
            showSimpleAlert(this, QString(), QStringLiteral("Race inexistante"), QStringLiteral("fermer"),
                            Theme::primaryColor());
        }
    });
}

// Leaves an equal text alone, because QLineEdit::setText() moves the cursor to the end and would
// disturb someone typing in the middle. A null field is tolerated.
void CaseHorairePage::setShown(QLineEdit *edit, const QString &text)
{
    if (edit && edit->text() != text)
        edit->setText(text);
}

// Looks up the label by the groomer's id and falls back on the given name when the id has no
// label, so a groomer absent from the page's list is still named.
QString CaseHorairePage::toiletteurLabel(const QString &idToiletteur, const QString &name) const
{
    const QString label = m_toiletteurs.labelOf(idToiletteur);
    return label.isEmpty() ? name : label;
}

// Copies the editor's whole state into the widgets. It can run while the user is typing, so text
// fields are written only when they differ, and the menus that are refilled hold back their
// signals meanwhile.
void CaseHorairePage::refresh()
{
    const CaseHoraireEditor &e = *m_editor;
    m_clientSearch->setState(e.clientsLoad());
    m_raceSearch->setState(e.racesLoad());
    const LoadState soinsLoad = e.soinsLoad();
    ListLoadSearch::showState(m_soinsRetry, m_soinsMessage, soinsWords(), soinsLoad);
    // A combo box shows its placeholder only while no entry is current. That is the case when the
    // code is not found in the list further down, so an unloaded list says so in the box itself.
    m_soinsMenu->setPlaceholderText(
        soinsLoad.isLoaded() ? QString() : ListLoadSearch::emptyRow(soinsWords(), soinsLoad, QStringLiteral(" ")));
    // A bar about missing lists has to follow the load states just read, or it would stay after
    // the lists have arrived.
    refreshOutage();
    m_nomToiletteur->setText(toiletteurLabel(e.idToiletteurAffiche(), e.nomToiletteur()));
    for (QToolButton *button : {m_toiletteur, m_toiletteurPrefMenu}) {
        QMenu *menu = button->menu();
        // QMenu::clear() also deletes the actions that the menu owns, and their connections with
        // them. The menus can therefore be refilled at each refresh without one choice being
        // reported several times.
        menu->clear();
        for (qsizetype i = 0; i < e.toiletteurs().size(); ++i) {
            // The name and the id are copies, since the lambdas below run long after this loop.
            const QString name = e.toiletteurs().prenom(i);
            const QString id = e.toiletteurs().id(i);
            // The preferred groomer is kept as a first name; the slot's groomer is chosen by id.
            if (button == m_toiletteur)
                connect(addNameAction(menu, toiletteurLabel(id, name)), &QAction::triggered, m_editor,
                        [this, id] { m_editor->onSelectToiletteuse(id); });
            else
                connect(addNameAction(menu, name), &QAction::triggered, m_editor,
                        [this, name] { m_editor->onSelectToiletteur(name); });
        }
    }
    // This covers the plain phone fields too, even while the type-aheads are shown in their place.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        setShown(it.value(), e.text(it.key()));
    // A note with the focus is always shown whole, so a refresh in the middle of typing cannot cut
    // it. Once the focus is elsewhere, the next refresh cuts a long one again.
    for (auto it = m_notes.cbegin(); it != m_notes.cend(); ++it)
        showNote(it.value(), e.text(it.key()), it.value()->hasFocus());
    if (m_adresse && m_adresse->text() != e.text(Champ::adresse))
        m_adresse->setText(e.text(Champ::adresse));
    if (m_tempsExtra->text() != e.text(Champ::tempsExtra))
        m_tempsExtra->setText(e.text(Champ::tempsExtra));
    m_borderName->setText(e.borderColorName());
    // A colour name that Qt cannot read, an empty one included, gives an invalid QColor; the
    // swatch is then white.
    QColor border(e.borderColor());
    Theme::showSwatch(m_borderSwatch, border.isValid() ? border : QColor(Qt::white));
    m_bandeauClient->setText(e.text(Champ::bandeauClient));
    m_bandeauAnimal->setText(e.text(Champ::bandeauAnimal));
    const bool isNew = e.isNew();
    // A new appointment shows the search and the phone type-aheads; an existing one shows the
    // plain phone fields with their swap buttons. The two sets are never shown together.
    m_recherche->setVisible(isNew);
    m_telMaisonTypeAhead->setVisible(isNew);
    m_telCellTypeAhead->setVisible(isNew);
    m_telPlain->setVisible(!isNew);
    // The client type-aheads copy every keystroke into the state, so the
    // state's text is theirs. The breed field keeps what is typed until a
    // breed is chosen or submitted.
    for (const auto &[field, champ] :
         {std::pair{m_recherche, Champ::rechercheClient}, std::pair{m_telMaisonTypeAhead, Champ::telMaison},
          std::pair{m_telCellTypeAhead, Champ::telCell}}) {
        if (field->text() != e.text(champ))
            field->setText(e.text(champ));
    }
    if (!m_raceTyped && m_race->text() != e.text(Champ::race))
        m_race->setText(e.text(Champ::race));
    for (TypeAheadField *phone : {m_telMaisonTypeAhead, m_telCellTypeAhead}) {
        // The result is used without a null test, so each field in this loop must have been built
        // by clientTypeAhead() with `phone` true, which is what adds the icon.
        auto *icon = phone->findChild<QLabel *>(phone->objectName() + QStringLiteral("Icon"));
        setFieldIcon(icon, Theme::Icon(icon->property("fieldIcon").toInt()), e.couleurIconeClient());
    }
    // Only the exact text "Chat" gives the cat's head; any other breed, or none, gives the dog's.
    setFieldIcon(m_raceIcon, e.text(Champ::race) == QLatin1String("Chat") ? Theme::Icon::CatHead : Theme::Icon::DogHead,
                 Theme::primaryColor());
    if (QLineEdit *name = m_edits.value(Champ::nomAnimal))
        name->setReadOnly(e.nomAnimalReadOnly());
    {
        // Emptying and refilling moves the current index several times. The blocker keeps those
        // passing changes from being announced and ends with the block.
        const QSignalBlocker block(m_animalMenu);
        m_animalMenu->clear();
        // A menu draws its entry's whole text: a name of hundreds of
        // thousands of characters was laid out at each paint.
        const int room = charactersInWidth(m_animalMenu->fontMetrics(), screen()->availableSize().width());
        for (const QString &name : e.listNomAnimal())
            m_animalMenu->addItem(cutToRoom(name, 1, room, false));
        // The place is looked up among the full names, not the cut entries. A name that is not in
        // the list gives -1, and the menu then shows no entry as current.
        m_animalMenu->setCurrentIndex(int(e.listNomAnimal().indexOf(e.text(Champ::nomAnimal))));
    }
    {
        const QSignalBlocker block(m_soinsMenu);
        m_soinsMenu->clear();
        m_soinsMenu->addItems(e.listCodeSoins());
        // A code missing from the list, as while the services are still loading, gives -1 and
        // leaves the placeholder visible.
        m_soinsMenu->setCurrentIndex(int(e.listCodeSoins().indexOf(e.text(Champ::codeSoins))));
    }
    setPlainTextInRoom(m_descSoins, e.text(Champ::descSoins), m_descSoins->screen()->availableSize());
    if (m_duree->text() != e.text(Champ::duree))
        m_duree->setText(e.text(Champ::duree));
    const auto photo = [](QLabel *label, const QString &path) {
        QPixmap picture(path);
        label->setPixmap(path.isEmpty() || picture.isNull()
                             ? nullImage(QSize(60, 60))
                             : picture.scaled(60, 60, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        // Kept for eventFilter(), which passes it to openPhoto(). It is set even when it is empty,
        // so a label never keeps the path of a picture shown before.
        label->setProperty("path", path);
    };
    photo(m_photo1, e.imagePath1());
    photo(m_photo2, e.imagePath2());
    refreshExtras();
}

// Rebuilds the chips of the extras, one for each tag. A chip carries only its place in the list,
// so chips and list must always match in order.
void CaseHorairePage::refreshExtras()
{
    const QStringList tags = m_editor->listTagSoinsExtra();
    // Unchanged tags leave the chips as they are, so an ordinary refresh neither flickers nor
    // destroys a chip that is being clicked. The count is compared as well, to be sure the layout
    // really holds them.
    if (tags == m_shownTags && m_chipsLayout->count() == tags.size())
        return;
    m_shownTags = tags;
    m_chipsLayout->clear();
    for (int i = 0; i < tags.size(); ++i) {
        auto *chip = new Chip(tags.at(i), m_chips);
        chip->setObjectName(QStringLiteral("extraChip%1").arg(i));
        Theme::setLook(chip, "lightChip");
        QFont font = chip->font();
        font.setPointSize(14);
        // The label inside the chip is found by its object name and used without a test, so Chip
        // must keep a child called "chipText".
        chip->findChild<QLabel *>(QStringLiteral("chipText"))->setFont(font);
        chip->setMaximumTextWidth(260); // cut again at the chip's size
        // The place is copied into the lambda when the chip is made. It stays right because a
        // changed list of tags replaces all the chips.
        connect(chip, &Chip::clicked, this, [this, i] { openSoinsExtra(i); });
        connect(chip, &Chip::deleteClicked, this, [this, i] { askRemoveExtra(i); });
        m_chipsLayout->addWidget(chip);
        // A widget created under a parent that is already on screen stays hidden until it is
        // shown.
        chip->show();
    }
}

// The extra is removed only by the second button; refusing does nothing. The editor is held
// through a QPointer, because the answer comes later and the editor may be gone by then.
void CaseHorairePage::askRemoveExtra(int index)
{
    QPointer<CaseHoraireEditor> editor(m_editor);
    showDoubleActionDialog(this, QStringLiteral("Retirer cet extra ?"), QString(), QString(), QStringLiteral("annuler"),
                           {}, QStringLiteral("SUPPRIMER"), [editor, index] {
                               if (editor)
                                   editor->removeSoinsExtra(index);
                           });
}

// Opens one extra in a dialog that works on copies of its texts. Only OK writes them to the
// editor; -1 or an index past the end opens nothing.
void CaseHorairePage::openSoinsExtra(int index)
{
    if (index < 0 || index >= m_editor->listSoinsExtraInfo().size())
        return;
    // A copy, so the dialog does not depend on the editor's list staying as it is.
    const SoinsExtraInfo extra = m_editor->listSoinsExtraInfo().at(index);
    // The dialog belongs to the window and not to the page, so it can outlive the page. That is
    // why its lambdas reach the editor through a QPointer and test it each time.
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("extraDialog"));
    dialog->setWindowTitle(QStringLiteral("Extra"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    auto *title = plainLabel(QStringLiteral("Extra"), dialog);
    layout->addWidget(title);
    // A hidden field that carries the service's code: `select` changes it with the description and
    // the accepted handler reads it, but the user never sees it.
    auto *code = new QLineEdit(extra.codeSoinsExtra(), dialog);
    code->setObjectName(QStringLiteral("codeSoinsExtra"));
    code->hide();
    auto *descRow = new QHBoxLayout;
    auto *desc = new QLineEdit(extra.descSoinsExtra(), dialog);
    desc->setObjectName(QStringLiteral("descSoinsExtra"));
    desc->setPlaceholderText(QStringLiteral("Description extra"));
    auto *pick = new QToolButton(dialog);
    pick->setObjectName(QStringLiteral("descSoinsExtraMenu"));
    pick->setToolTip(QStringLiteral("Description extra"));
    pick->setText(QStringLiteral("▾"));
    pick->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(pick);
    pick->setMenu(menu);
    descRow->addWidget(desc, 1);
    descRow->addWidget(pick);
    layout->addLayout(descRow);
    auto *numbers = new QHBoxLayout;
    auto *amount = new QLineEdit(extra.montantSoinsExtra(), dialog);
    amount->setObjectName(QStringLiteral("tarifSoinsExtra"));
    amount->setPlaceholderText(QStringLiteral("Tarif extra"));
    auto *minutes = new QLineEdit(extra.dureeSoinsExtra(), dialog);
    minutes->setObjectName(QStringLiteral("tempsSoinsExtra"));
    minutes->setPlaceholderText(QStringLiteral("Minutes extra"));
    for (QLineEdit *number : {amount, minutes}) {
        number->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        number->setProperty("selectAllOnTap", true);
        // The page's own event filter serves these fields as well, for the selection of the whole
        // number at the focus. They are not in m_edits, so its other branches pass them by.
        number->installEventFilter(this);
    }
    // Each number with its message under it.
    QLabel *amountError = nullptr;
    QLabel *minutesError = nullptr;
    // Each pair carries the address of a label pointer for withFieldMessage() to fill. This has to
    // happen before the OK handler is connected, since that lambda copies the pointers.
    for (auto [edit, error] : {std::pair{amount, &amountError}, std::pair{minutes, &minutesError}})
        numbers->addLayout(withFieldMessage(edit, edit->objectName() + QStringLiteral("Error"), error, dialog));
    layout->addLayout(numbers);

    QPointer<CaseHoraireEditor> editor(m_editor);
    // Shared by the menu and the typed description: from the description and the present numbers,
    // the editor gives the code, amount and minutes to show. setText() does not raise
    // editingFinished, so writing the description here does not start it again.
    const auto select = [editor, desc, code, amount, minutes](const QString &text) {
        if (!editor)
            return;
        desc->setText(text);
        const auto fields = editor->soinsExtraFields(text, amount->text(), minutes->text());
        code->setText(fields.code);
        amount->setText(fields.amount);
        minutes->setText(fields.minutes);
    };
    for (const QString &d : m_editor->listDescSoins())
        menu->addAction(d, dialog, [select, d] { select(d); });
    // editingFinished comes with Enter or when the focus leaves the field, so a typed description
    // goes through the same lookup as one picked from the menu.
    connect(desc, &QLineEdit::editingFinished, dialog, [select, desc] { select(desc->text()); });
    // The amount is rewritten in the money format when the field is left, before the editor works
    // out the price again.
    connect(amount, &QLineEdit::editingFinished, dialog, [amount, editor] {
        amount->setText(typedMoneyFormat(amount->text()));
        if (editor)
            editor->calculPrix();
    });
    connect(minutes, &QLineEdit::editingFinished, dialog, [minutes, editor] {
        minutes->setText(typedIntFormat(minutes->text()));
        if (editor)
            editor->calculDuree();
    });
    // textEdited is raised only by the user's typing, so numbers filled in by `select` do not mark
    // the appointment as changed, while a single keystroke does, before OK is pressed.
    for (QLineEdit *typed : {amount, minutes})
        connect(typed, &QLineEdit::textEdited, dialog, [editor] {
            if (editor)
                editor->setChanged(true);
        });

    QDialogButtonBox *buttons = dialogButtons(dialog, QStringLiteral("annuler"), QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("extraCancel"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("extraOk"));
    layout->addWidget(buttons);
    // OK closes the dialog only once both numbers read.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // Both fields are checked and both messages written at each press, so two bad numbers are
    // reported together and the message of a mended one is cleared.
    connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, amount, minutes, amountError, minutesError] {
        const QString amountMessage = validateChampNombre(amount->text(), false);
        const QString minutesMessage = validateChampNombre(minutes->text(), false);
        setFieldMessage(amountError, amountMessage);
        setFieldMessage(minutesError, minutesMessage);
        if (amountMessage.isEmpty() && minutesMessage.isEmpty())
            dialog->accept();
    });
    // Cancelling never emits accepted, so the texts reach the editor's list only from here.
    // `index` is the place that was given when the dialog opened.
    connect(dialog, &QDialog::accepted, dialog, [editor, index, code, desc, amount, minutes] {
        if (editor)
            editor->confirmSoinsExtra(index, code->text(), desc->text(), amount->text(), minutes->text());
    });
    openDialog(this, dialog);
}

// The end is not one of the form's text fields, so a hidden line edit receives what the picker
// writes, and the callback turns that text into a date and time for the editor.
void CaseHorairePage::showDateHeureFinPickerDialog()
{
    auto *target = new QLineEdit(this);
    target->hide();
    QPointer<CaseHoraireEditor> editor(m_editor);
    const QDateTime initial = m_editor->dateFin();
    dateTimePickerDialog(this, initial, target, [editor, target, initial] {
        // The pattern is 16 characters long: 10 for the day, a space and 5 for the time. Cutting
        // the text there drops anything after the minutes, which fromString() would refuse; an
        // empty or unreadable text gives an invalid value and changes nothing.
        const QDateTime end = QDateTime::fromString(target->text().left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (editor && end.isValid()) {
            editor->setDateFin(end);
            // A cancelled picker gives back where it opened: nothing was chosen.
            if (end.date() != initial.date() || end.time() != initial.time())
                editor->setChanged(true);
        }
        // The hidden field is needed for this one answer. Its deletion is put off to the event
        // loop because the picker may still be using it when it calls back.
        target->deleteLater();
    });
}

// Here the picker writes straight into the visible field, unlike the one for the end. The text
// from before is kept to find out whether anything was chosen.
void CaseHorairePage::openDatePicker()
{
    QLineEdit *field = m_edits.value(Champ::dateDebut);
    const QString before = field->text();
    QPointer<CaseHoraireEditor> editor(m_editor);
    dateTimePickerDialog(this, dateDebutFromText(before.left(16)), field, [editor, field, before] {
        // Also covers a picker closed without a new choice: the text is the same, so the
        // appointment is not marked as edited.
        if (!editor || field->text() == before)
            return;
        // The picker's writing raises no textEdited, so the connection made in lineEdit() stays
        // silent and the editor has to be told here. stateChanged follows so that whoever listens
        // to the editor sees the new start.
        editor->edit(Champ::dateDebut, field->text());
        emit editor->stateChanged();
    });
}

void CaseHorairePage::openPhoto(const QString &path)
{
    if (path.isEmpty()) {
        showSimpleAlert(this, QStringLiteral("Ajout d'image"), QStringLiteral("Fonction indisponible sur Windows"),
                        QStringLiteral("fermer"), Theme::color(Theme::Role::DialogButton));
        return;
    }
    openImageOrPdf(path);
}

// Has the editor check its state and keeps the answer in m_errors, which the message labels read.
// Returns true when no field is at fault.
bool CaseHorairePage::validateForm()
{
    // The breed's text is passed separately because the editor does not receive it while it is
    // being typed. The old messages are replaced as a whole, so those of mended fields go.
    m_errors = m_editor->validateForSave(m_race->text());
    // With errors to show, the typed breed is no longer protected, so the redraw below puts the
    // editor's own breed back in the field.
    if (!m_errors.isEmpty())
        m_raceTyped = false;
    // Needed after a success too, to take away the messages of the press before.
    redraw();
    return m_errors.isEmpty();
}

// The gates stand in order: a running save, missing lists, bad fields, then the question whether
// the slot is free. Only that answer, handled in onFreeSlot(), leads to the save itself.
void CaseHorairePage::verifyConflitAndSave()
{
    // One press, one appointment: a press while a save runs is dropped.
    if (m_editor->isSaving())
        return;
    // A list the form is checked against is missing: that is what to say,
    // not fields it cannot check.
    if (const QString outage = m_editor->listsOutage(); !outage.isEmpty()) {
        showOutage(outage);
        return;
    }
    if (!validateForm()) {
        textToast(this, Langue::champsInvalides());
        return;
    }
    // The answer can arrive after the page has been closed; the QPointer is null by then and the
    // answer is dropped.
    QPointer<CaseHorairePage> self(this);
    m_editor->checkFreeSlot([self](const FreeSlotAnswer &answer) {
        if (self)
            self->onFreeSlot(answer);
    });
}

// Reuses a bar that is still on screen, so repeated presses on save change its message and do not
// pile up bars.
void CaseHorairePage::showOutage(const QString &outage)
{
    // It stays in sight until closed or until the lists are in: a toast
    // went before it was read, and the save seemed to do nothing.
    if (!m_outageBar || !m_outageBar->isShowing()) {
        m_outageBar = new SlideInBar(this);
        m_outageBar->setObjectName(QStringLiteral("listsOutageBar"));
        m_outageBar->showBar();
    }
    m_outageBar->setMessage(outage);
}

// Only updates or closes a bar that is already showing and never opens one: the bar appears
// because of a save press, not because a list happens to be loading.
void CaseHorairePage::refreshOutage()
{
    if (!m_outageBar || !m_outageBar->isShowing())
        return;
    const QString outage = m_editor->listsOutage();
    if (outage.isEmpty())
        m_outageBar->dismiss();
    else
        m_outageBar->setMessage(outage);
}

// Turns the answer about the slot into a save or a question. Each question offers a way to give up
// the save as well as ways to go on.
void CaseHorairePage::onFreeSlot(const FreeSlotAnswer &answer)
{
    QPointer<CaseHoraireEditor> editor(m_editor);
    // Read before a dialog opens, so keeping the groomer means the one the slot was checked for.
    const QString slotToiletteur = m_editor->idToiletteur();
    // Makes a callback for a given groomer: `save(id)` saves nothing by itself but returns the
    // function that a dialog button will run. The id is copied into it.
    const auto save = [editor](const QString &toiletteur) {
        return [editor, toiletteur] {
            if (editor)
                editor->saveFiche(toiletteur);
        };
    };
    // Tells the editor that the pending save is given up, so it is not left waiting for an answer.
    const auto cancel = [editor] {
        if (editor)
            editor->cancelSave();
    };
    const QString title = QStringLiteral("Conflit d'horaire");
    const QString proposed = toiletteurLabel(answer.idToiletteur, answer.nomToiletteur);
    switch (answer.kind) {
    // No question is needed: the appointment is saved at once with the slot's own groomer.
    case FreeSlotAnswer::Keep:
        m_editor->saveFiche(slotToiletteur);
        break;
    // Nobody else can take the appointment, so the choice is between keeping it with the same
    // groomer despite the conflict and giving up.
    case FreeSlotAnswer::NoneFree:
        showConfirmDialog(this, title, QStringLiteral("Aucune autre option possible"), QStringLiteral("annuler"),
                          QStringLiteral("Procéder quand même"), save(slotToiletteur), cancel);
        break;
    // There are three ways out: keep the slot's groomer, move the appointment to the proposed one,
    // or cancel. The two saves differ only in the id bound into them.
    case FreeSlotAnswer::Propose:
        showDoubleActionDialog(this, title, QStringLiteral("Voulez-vous déplacer le RDV dans l'horaire de ") + proposed,
                               QStringLiteral("annuler"), QStringLiteral("Conserver"), save(slotToiletteur),
                               QStringLiteral("Déplacer dans ") + proposed, save(answer.idToiletteur), cancel);
        break;
    }
}

// Ends the page after a save. If the client is on the waiting list, it first asks whether to take
// them off, and the page closes after either answer.
void CaseHorairePage::onFinished(const QString &result)
{
    const QString idAttente = m_editor->savedIdAttente();
    // "0" stands for no entry in the waiting list, so the page closes at once with the result it
    // was given.
    if (idAttente == QLatin1String("0")) {
        closePage(this, result);
        return;
    }
    // Copied now so that the answers below need not read it back from the editor later. The
    // closing result is built from it with false for a client left on the list and true for one
    // taken off.
    const QString reply = m_editor->savedReply();
    QPointer<CaseHorairePage> self(this);
    showDoubleActionDialog(
        this,
        m_editor->moveNotice() + QStringLiteral("Ce client figure sur la liste d'attente.\n\nVoulez-vous le retirer de "
                                                "la liste?"),
        QString(), QString(), QStringLiteral("Non"),
        [self, reply] {
            if (self)
                closePage(self, CaseHoraireEditor::resultText(reply, false));
        },
        QStringLiteral("Oui"),
        [self, reply, idAttente] {
            if (!self)
                return;
            // The page stays open until the removal has been answered, and `self` is tested again
            // then, because the page may have been closed in between.
            self->m_editor->deleteAttente(idAttente, [self, reply](const QString &toast) {
                if (!self)
                    return;
                // The toast outlives the page: it goes on the window.
                textToast(self->window(), toast);
                closePage(self, CaseHoraireEditor::resultText(reply, true));
            });
        });
}

// Gathers what the watched widgets do not signal themselves: moved tabs, clicks on the photos and
// the date, and the gain or loss of focus. Focus events are always passed on, so the fields keep
// their normal behaviour.
bool CaseHorairePage::eventFilter(QObject *watched, QEvent *event)
{
    // Events may come while the page is still being built.
    if (!m_tabs || !m_duree || !m_tempsExtra)
        return QWidget::eventFilter(watched, event);
    if (watched == m_tabs->tabBar()) {
        // A changed title or size moves the tab under the badges, so they are placed again after
        // either event.
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            placeBadges();
        return QWidget::eventFilter(watched, event);
    }
    // Reacts to the release of the left button only. Returning true ends the event there, so the
    // label or the read-only date field does not handle the click as well.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_photo1 || watched == m_photo2) {
            openPhoto(watched->property("path").toString());
            return true;
        }
        if (watched == m_edits.value(Champ::dateDebut)) {
            openDatePicker();
            return true;
        }
    }
    const bool out = event->type() == QEvent::FocusOut;
    const bool in = event->type() == QEvent::FocusIn;
    if (!out && !in)
        return QWidget::eventFilter(watched, event);
    if (in) {
        // The whole note, to be edited, once its box has the focus.
        for (auto it = m_notes.cbegin(); it != m_notes.cend(); ++it) {
            // Shown whole, the text equals the note, so showNote() also lifts the read-only state
            // and the user can type.
            if (it.value() == watched)
                showNote(it.value(), m_editor->text(it.key()), true);
        }
    }
    // The watched object is one of three inner edits, so the test for each duration field has to
    // compare with all of them.
    const bool tempsExtra = watched == m_tempsExtra->minutesModeField() || watched == m_tempsExtra->hoursField() ||
                            watched == m_tempsExtra->minutesField();
    const bool duree = watched == m_duree->minutesModeField() || watched == m_duree->hoursField() ||
                       watched == m_duree->minutesField();
    if (in && watched->property("selectAllOnTap").toBool()) {
        // A tap on an amount selects it whole, to be typed over.
        auto *edit = static_cast<QLineEdit *>(watched);
        // Put off to the next turn of the event loop, because the mouse press that gives the focus
        // would place the cursor afterwards and undo the selection. With `edit` as context the
        // call is dropped if the field is deleted first.
        QTimer::singleShot(0, edit, [edit] { selectAllText(edit); });
    }
    // The tip comes before the `out` branch because the editor is told both when it gains the
    // focus and when it loses it. The fields below matter only when they are left.
    if (watched == m_edits.value(Champ::tip)) {
        m_editor->onTipFocusChanged();
    } else if (out) {
        // The amounts and durations are handled when the user leaves the field and not at each
        // key, so half-typed numbers do not reach these steps.
        if (watched == m_edits.value(Champ::prixFinal))
            m_editor->onPrixFocusLost();
        else if (watched == m_edits.value(Champ::tarifExtra))
            m_editor->onTarifExtraFocusLost();
        else if (tempsExtra)
            m_editor->onTempsExtraFocusLost();
        else if (duree)
            m_editor->onDureeFocusLost();
    }
    return QWidget::eventFilter(watched, event);
}
