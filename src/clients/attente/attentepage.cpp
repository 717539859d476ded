/*
 * Lays out the waiting-list entry form and keeps its widgets in step with one AttenteEditor, which
 * holds the data and the rules. User input goes one way, from widget signals to the editor's
 * setText and its submit, choose and select calls. State comes back the other way through
 * refresh(), which compares each widget with the editor and writes only what differs. The build
 * helpers register their fields by AttenteChamp in m_edits and m_areas, and refresh() walks those
 * maps. The editor must exist before any field is built, and it is started once the widgets and
 * connections are in place.
 */
#include "clients/attente/attentepage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/langue.h"
#include "foundation/ui/autocompleteaddress.h"
#include "foundation/ui/clientlistsearch.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/pageframe.h"
#include "foundation/ui/pagetabs.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/suggestiontiles.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/net/mapsclient.h"
#include "platform/widgets/typeaheadfield.h"

namespace
{

// Each word's first letter upper-cased as it is typed.
QString capitalisedWords(const QString &text)
{
    // Only a letter at the start or right after a space changes: "jean-paul roy" becomes
    // "Jean-paul Roy". The length stays the same, so the caller can put the caret back at its old
    // index.
    QString shown = text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if ((i == 0 || shown.at(i - 1).isSpace()) && shown.at(i).isLower())
            shown[i] = shown.at(i).toUpper();
    }
    return shown;
}

// The first letter of the text and of each sentence upper-cased.
QString capitalisedSentences(const QString &text)
{
    // Works as a small state machine: start is true while the next letter would open a sentence.
    // "bonjour. ça va" gives "Bonjour. Ça va". As above, the length does not change, which the
    // caret handling in textArea() relies on.
    QString shown = text;
    bool start = true;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        // A letter that is already upper case also ends the start state, so the letter after it is
        // left alone.
        if (start && c.isLetter()) {
            shown[i] = c.toUpper();
            start = false;
        } else if (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') || c == QLatin1Char('\n')) {
            // No space is required after the mark: "Fin.puis" becomes "Fin.Puis".
            start = true;
        } else if (!c.isSpace()) {
            // A digit, quote or dash uses up the sentence start, while spaces keep it. So "2
            // chiens" stays as it is, and in "3.5 kg" the 5 clears the state set by the point and
            // "kg" stays lower case.
            start = false;
        }
    }
    return shown;
}

// The bar: the one tab "Liste d'attente" under it.
PageAppBarOptions attenteBarOptions()
{
    // Created without a parent because this function runs while the base class's arguments are
    // being evaluated, before there is a page to own it.
    auto *tabs = new QTabBar;
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(QStringLiteral("Liste d'attente"));
    stylePageTabs(tabs);
    PageAppBarOptions options;
    options.actionPointSize = 12;
    options.below = tabs;
    return options;
}

} // namespace

// The order matters. The build methods connect to m_editor and capture it, so it is created first.
// buildForm() also reads m_seams and asks the editor for the note's label while it builds.
AttentePage::AttentePage(Session &session, const AttentePageArgs &args, const ClientSeams &seams, QWidget *parent)
    : RecordPage(QStringLiteral("attentePage"), parent, attenteBarOptions()), m_seams(seams)
{
    // The web service pointer is dereferenced at once, so it must not be null. The page is the
    // editor's parent and so deletes it.
    m_editor = new AttenteEditor(*seams.webService, session.license(), args, this);
    Wiring wiring;
    // This path saves directly, without the focus step that save() adds.
    wiring.save = [this] { m_editor->saveFiche(); };
    // The bar's press lets the field being left settle its text first.
    wiring.action = [this] { save(); };
    setModel(*m_editor, wiring);
    buildAppBar();
    setGatedBody(buildForm(), [this] { m_editor->reloadRecord(); });

    connect(m_editor, &AttenteEditor::keyboardClosed, this, [this] { closeKeyboard(this); });
    connect(m_editor, &AttenteEditor::focusNomAnimal, this,
            [this] { m_edits.value(AttenteChamp::NomAnimal)->setFocus(Qt::OtherFocusReason); });

    // Started last, so that whatever the loads signal finds its connections and a complete form.
    // The redraw then shows the editor's state as it stands.
    m_editor->start();
    redraw();
}

void AttentePage::buildAppBar()
{
    // The menu is left empty here; refresh() fills it once the editor has groomers to offer.
    m_toiletteurMenu = frameIconButton(appBar(), Theme::Icon::AccountCircle, Qt::white, 24,
                                       QStringLiteral("toiletteurMenu"), QStringLiteral("Liste des employés"));
    m_toiletteurMenu->setPopupMode(QToolButton::InstantPopup);
    Theme::hideMenuArrow(m_toiletteurMenu);
    auto *toiletteurs = new QMenu(m_toiletteurMenu);
    toiletteurs->setObjectName(QStringLiteral("toiletteurEntries"));
    m_toiletteurMenu->setMenu(toiletteurs);
    appBar()->insertBeforeTitle(m_toiletteurMenu);
}

// Builds both variants of the form, for a new entry and for an existing one, whatever the entry
// is. refresh() then picks by visibility, so the layout need not be rebuilt when the entry's state
// changes.
QWidget *AttentePage::buildForm()
{
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("formHolder"));
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    auto [scroll, form] = formScroll(holder);
    holderLayout->addWidget(scroll);
    auto *column = new QVBoxLayout(form);

    // Row 1: the client band, with the name search on a new entry.
    QWidget *clientBand = band(QStringLiteral("clientBand"), form);
    auto *bandRow = new QHBoxLayout(clientBand);
    bandRow->setContentsMargins(0, 0, 4, 0);
    // Starts empty; refresh() writes the band's text.
    m_bandeauClient = bandLabel(QStringLiteral("bandeauClient"), QString(), clientBand);
    bandRow->addWidget(m_bandeauClient, 1);
    // The false argument makes this the name search: it suggests through suggestClients() and
    // submits through submitClientSearch(). The two phone fields below pass true.
    m_recherche = clientTypeAhead(QStringLiteral("rechercheClient"), AttenteChamp::RechercheClient,
                                  QStringLiteral("Recherche client"), false, clientBand);
    m_recherche->lineEdit()->setAlignment(Qt::AlignRight);
    Theme::setLook(m_recherche->lineEdit(), "bandSearch");
    m_recherche->lineEdit()->addAction(Theme::scalableIcon(Theme::Icon::Search, Qt::white),
                                       QLineEdit::TrailingPosition);
    setSuggestionTiles(m_recherche, SuggestionTiles::ClientSearch);
    bandRow->addWidget(m_recherche, 1);
    column->addWidget(clientBand);

    // Row 2: the phones: two searches on a new entry, one plain "fixe" with
    // the swap button on an existing one.
    auto *phones = new QHBoxLayout;
    // TelMaison has two widgets, this type-ahead and the plain line edit further down. Both read
    // and write the same editor text, and refresh() updates both, the hidden one included, so they
    // cannot drift apart.
    m_telMaisonTypeAhead =
        clientTypeAhead(QStringLiteral("telMaisonTypeAhead"), AttenteChamp::TelMaison, Langue::telMaison(), true, form);
    m_telCellTypeAhead =
        clientTypeAhead(QStringLiteral("telCellTypeAhead"), AttenteChamp::TelCell, Langue::telCell(), true, form);
    // On the client band: drawn white.
    m_clientSearch = new ClientListSearch(m_recherche, {m_telMaisonTypeAhead, m_telCellTypeAhead}, Qt::white);
    // The search state travels in a circle: refresh() passes clientsLoad() to this object, and its
    // retry signal asks the editor to load the clients again.
    connect(m_clientSearch, &ClientListSearch::retry, m_editor, &AttenteEditor::reloadClients);
    phones->addWidget(m_telMaisonTypeAhead, 1);
    phones->addWidget(m_telCellTypeAhead, 1);
    m_telPlain = new QWidget(form);
    auto *plain = new QHBoxLayout(m_telPlain);
    plain->setContentsMargins(0, 0, 0, 0);
    m_inverser = new QToolButton(m_telPlain);
    m_inverser->setObjectName(QStringLiteral("inverserTel"));
    m_inverser->setToolTip(plainToolTip(Langue::inverserTel()));
    connect(m_inverser, &QToolButton::clicked, m_editor, &AttenteEditor::inverserTel);
    plain->addWidget(m_inverser);
    // Listed among the client icons so that refresh() gives it its icon and colour; it has none
    // until then.
    m_clientIcons.append(m_inverser);
    QLineEdit *fixe = lineEdit(QStringLiteral("telMaison"), AttenteChamp::TelMaison, Langue::telMaison(), m_telPlain);
    plain->addWidget(fixe, 1);
    phones->addWidget(m_telPlain, 1);
    column->addLayout(phones);
    auto *phoneErrors = new QHBoxLayout;
    // The messages sit outside both phone variants, so a refused number can be shown whichever
    // variant is visible.
    phoneErrors->addWidget(errorLabel(QStringLiteral("telMaisonError"), AttenteChamp::TelMaison, form), 1);
    phoneErrors->addWidget(errorLabel(QStringLiteral("telCellError"), AttenteChamp::TelCell, form), 1);
    column->addLayout(phoneErrors);

    // Row 3: the names.
    auto *names = new QHBoxLayout;
    for (const auto &[name, champ, label] :
         {std::tuple{QStringLiteral("prenomClient"), AttenteChamp::Prenom, QStringLiteral("prénom")},
          std::tuple{QStringLiteral("nomClient"), AttenteChamp::Nom, QStringLiteral("nom")}}) {
        auto *cell = new QVBoxLayout;
        QLineEdit *edit = lineEdit(name, champ, label, form);
        // The label stays blank here. It carries no "fieldIcon" property, so refresh() falls back
        // to the person outline for it, in the client's colour.
        auto *icon = new QLabel(form);
        icon->setObjectName(name + QStringLiteral("Icon"));
        m_clientIcons.append(icon);
        auto *line = new QHBoxLayout;
        line->addWidget(icon);
        line->addWidget(edit, 1);
        cell->addLayout(line);
        cell->addWidget(errorLabel(name + QStringLiteral("Error"), champ, form));
        names->addLayout(cell, 1);
    }
    column->addLayout(names);

    // Row 4: the client note, labelled by the settings.
    column->addWidget(textArea(QStringLiteral("noteClient"), AttenteChamp::NoteClient, m_editor->labelNote1(), form));

    // Rows 5 and 6: address and e-mail, when the settings show them.
    m_adresseRow = new QWidget(form);
    auto *adresseLayout = new QVBoxLayout(m_adresseRow);
    adresseLayout->setContentsMargins(0, 0, 0, 0);
    // Without a base URL no maps client is made and the address field receives a null pointer.
    // Otherwise the page owns the client.
    MapsClient *maps =
        m_seams.mapsBaseUrl.isEmpty() ? nullptr : new MapsClient(m_seams.mapsBaseUrl, m_seams.mapsKey, this);
    m_adresse = new AdresseAutocomplete(maps, m_adresseRow);
    m_adresse->setObjectName(QStringLiteral("adresse"));
    // The address widget is not a QLineEdit from lineEdit(), so it is missing from m_edits and
    // needs its own connection here and its own comparison in refresh().
    connect(m_adresse, &AdresseAutocomplete::changed, m_editor,
            [this] { m_editor->setText(AttenteChamp::Adresse, m_adresse->text()); });
    adresseLayout->addWidget(m_adresse);
    column->addWidget(m_adresseRow);
    m_courrielRow = new QWidget(form);
    auto *courrielLayout = new QVBoxLayout(m_courrielRow);
    courrielLayout->setContentsMargins(0, 0, 0, 0);
    QLineEdit *courriel =
        lineEdit(QStringLiteral("courriel"), AttenteChamp::Courriel, QStringLiteral("courriel"), m_courrielRow);
    courriel->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    courriel->addAction(Theme::icon(Theme::Icon::MailOutline, Theme::primaryColor()), QLineEdit::LeadingPosition);
    courrielLayout->addWidget(courriel);
    column->addWidget(m_courrielRow);

    // Rows 7 to 14: the animal, the appointment and the closing band.
    addAnimalRows(column, form);
    column->addStretch();

    // The overlay covers the form only: the app bar stays usable.
    addOverlay(holder);
    return holder;
}

// Appends to the same column as buildForm(), so the order of the calls is the order of the rows on
// screen. It has to run before the final stretch is added.
void AttentePage::addAnimalRows(QVBoxLayout *column, QWidget *form)
{
    // Row 7: the animal band.
    column->addWidget(bandLabel(QStringLiteral("bandeauAnimal"), QStringLiteral(" INFO ANIMAL"), form));

    // Row 8: name with the animal menu, extra price and minutes, 6 : 4 : 5.
    auto *animal = new QHBoxLayout;
    auto *nomCell = new QVBoxLayout;
    auto *nomLine = new QHBoxLayout;
    QLineEdit *nom = lineEdit(QStringLiteral("nomAnimal"), AttenteChamp::NomAnimal, QStringLiteral("Nom animal"), form);
    nomLine->addWidget(nom, 1);
    m_animalMenu = menuButton(QStringLiteral("animalMenu"), QStringLiteral("pour"), form);
    nomLine->addWidget(m_animalMenu);
    nomCell->addLayout(nomLine);
    nomCell->addWidget(errorLabel(QStringLiteral("nomAnimalError"), AttenteChamp::NomAnimal, form));
    animal->addLayout(nomCell, 6);
    // The last number is the stretch. With the name cell's 6 the row adds up to 15 parts, of which
    // the price gets 4 and the minutes 5.
    for (const auto &[name, champ, label, stretch] :
         {std::tuple{QStringLiteral("tarifExtra"), AttenteChamp::TarifExtra, QStringLiteral("prix sup"), 4},
          std::tuple{QStringLiteral("tempsExtra"), AttenteChamp::TempsExtra, QStringLiteral("min. sup"), 5}}) {
        auto *cell = new QVBoxLayout;
        QLineEdit *edit = lineEdit(name, champ, label, form);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        cell->addWidget(edit);
        cell->addWidget(errorLabel(name + QStringLiteral("Error"), champ, form));
        animal->addLayout(cell, stretch);
        // editingFinished comes with Enter or when the focus leaves. By then each keystroke has
        // already been stored through textEdited, so the editor normalises its own text and needs
        // no argument.
        connect(edit, &QLineEdit::editingFinished, m_editor,
                champ == AttenteChamp::TarifExtra ? &AttenteEditor::onTarifExtraFocusChanged
                                                  : &AttenteEditor::onTempsExtraFocusChanged);
    }
    column->addLayout(animal);

    // Row 9: the breed.
    buildRaceField(form);
    column->addWidget(m_race);
    column->addWidget(errorLabel(QStringLiteral("raceError"), AttenteChamp::Race, form));

    // Row 10: the animal note.
    column->addWidget(
        textArea(QStringLiteral("noteAnimal"), AttenteChamp::NoteAnimal, QStringLiteral("Note animal"), form));

    // Rows 11 and 12: the appointment band and the service, under the name.
    column->addWidget(bandLabel(QStringLiteral("bandeauRdv"), QStringLiteral(" INFO RDV"), form));
    auto *soinsRow = new QHBoxLayout;
    auto *soinsCell = new QVBoxLayout;
    auto *soinsLine = new QHBoxLayout;
    QLineEdit *soins = lineEdit(QStringLiteral("soins"), AttenteChamp::Soins, QStringLiteral("Soins"), form);
    // The service can only be picked from the menu beside it. The text is still registered in
    // m_edits, which is how refresh() shows the choice.
    soins->setReadOnly(true);
    soinsLine->addWidget(soins, 1);
    m_soinsMenu = menuButton(QStringLiteral("soinsMenu"), QStringLiteral("Liste des soins"), form);
    soinsLine->addWidget(m_soinsMenu);
    soinsCell->addLayout(soinsLine);
    soinsCell->addWidget(errorLabel(QStringLiteral("soinsError"), AttenteChamp::Soins, form));
    soinsRow->addLayout(soinsCell, 6);
    // 6 + 9 makes the same 15 parts as the animal row, so the service field lines up under the
    // animal's name.
    soinsRow->addStretch(9);
    column->addLayout(soinsRow);

    // Rows 13 and 14: the availability note and the closing band.
    QPlainTextEdit *dispo =
        textArea(QStringLiteral("noteDispo"), AttenteChamp::NoteDispo, QStringLiteral("Note sur disponibilité"), form);
    // Turns off sentence capitals for this note. Setting it after textArea() has returned works
    // because the handler reads the property at each change, not when it is built.
    dispo->setProperty("sentences", false);
    column->addWidget(dispo);
    column->addWidget(bandLabel(QStringLiteral("bandeauFin"), QString(), form));
}

// Binds one line edit to one editor text. textEdited is emitted for the user's typing but not for
// setText(), so refresh() can write here without the value bouncing back. m_edits holds one widget
// per champ: a second line edit for the same champ would replace the first, which would then no
// longer be refreshed.
QLineEdit *AttentePage::lineEdit(const QString &name, AttenteChamp champ, const QString &label, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(label);
    edit->setToolTip(plainToolTip(label));
    const bool words = champ == AttenteChamp::Prenom || champ == AttenteChamp::Nom;
    connect(edit, &QLineEdit::textEdited, m_editor, [this, edit, champ, words](const QString &text) {
        const QString shown = words ? capitalisedWords(text) : text;
        if (shown != text) {
            // setText() moves the caret to the end, so it is saved and restored. Typing "m" in
            // front of "arie" gives "Marie" with the caret still at 1, ready for the next letter.
            const int at = edit->cursorPosition();
            edit->setText(shown);
            edit->setCursorPosition(at);
        }
        // The editor gets the corrected text after the widget does, so a refresh that follows
        // finds both equal and leaves the caret alone.
        m_editor->setText(champ, shown);
    });
    m_edits.insert(champ, edit);
    return edit;
}

// Binds a note box to one editor text. Unlike a line edit's textEdited, textChanged is also
// emitted when the code sets the text, hence the signal blockers here and in refresh() and the
// comparison before storing.
QPlainTextEdit *AttentePage::textArea(const QString &name, AttenteChamp champ, const QString &label, QWidget *parent)
{
    QPlainTextEdit *area = noteBox(name, label, parent);
    area->setToolTip(plainToolTip(label));
    area->setMinimumHeight(60);
    area->setMaximumHeight(90);
    connect(area, &QPlainTextEdit::textChanged, m_editor, [this, area, champ] {
        QString text = area->toPlainText();
        const QVariant sentences = area->property("sentences");
        // A box without the property counts as wanting capitals; only an explicit false switches
        // them off.
        if (!sentences.isValid() || sentences.toBool()) {
            const QString shown = capitalisedSentences(text);
            if (shown != text) {
                // Without the blocker, setPlainText() would re-enter this handler before the caret
                // is restored.
                const QSignalBlocker block(area);
                QTextCursor cursor = area->textCursor();
                const int at = cursor.position();
                area->setPlainText(shown);
                // The new text puts the caret back at the start, so a fresh cursor is taken and
                // moved to the old position, which is still valid because the length is unchanged.
                cursor = area->textCursor();
                cursor.setPosition(at);
                area->setTextCursor(cursor);
                text = shown;
            }
        }
        // setText() marks the entry as changed, so it is called only when the text really differs
        // from what the editor holds.
        if (text != m_editor->text(champ))
            m_editor->setText(champ, text);
    });
    m_areas.insert(champ, area);
    return area;
}

QLabel *AttentePage::errorLabel(const QString &name, AttenteChamp champ, QWidget *parent)
{
    // The label gets a function rather than a text, so it reads the message current at the time it
    // is asked. The closure holds the editor, not the page.
    const AttenteEditor *e = m_editor;
    return fieldMessage(name, parent, [e, champ] { return e->error(champ); });
}

QToolButton *AttentePage::menuButton(const QString &name, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(plainToolTip(toolTip));
    button->setIcon(Theme::scalableIcon(Theme::Icon::ExpandMore, Theme::primaryColor()));
    button->setPopupMode(QToolButton::InstantPopup);
    Theme::hideMenuArrow(button);
    // setMenu() does not take ownership, so the button is made the menu's parent. The entries are
    // added by refresh().
    auto *menu = new QMenu(button);
    menu->setObjectName(name + QStringLiteral("Entries"));
    button->setMenu(menu);
    return button;
}

// Builds one of the three client searches. Typing stores the raw text, Enter submits it, and
// choosing a tile fills the client fields from that record. The phone flag decides which editor
// search is used and adds the icon and the clear button.
TypeAheadField *AttentePage::clientTypeAhead(const QString &name, AttenteChamp champ, const QString &placeholder,
                                             bool phone, QWidget *parent)
{
    auto *field = new TypeAheadField(parent);
    field->setObjectName(name);
    field->lineEdit()->setObjectName(name + QStringLiteral("Edit"));
    field->setPlaceholderText(placeholder);
    // Shared by the tiles and by the choice below, so that a tile's index and the record looked up
    // come from the same search.
    const auto suggestions = [this, phone](const QString &text) {
        return phone ? m_editor->suggestPhones(text) : m_editor->suggestClients(text);
    };
    field->setSuggest([suggestions](const QString &text) {
        QStringList tiles;
        for (const ClientInfo &c : suggestions(text))
            tiles.append(clientTileText(c));
        return tiles;
    });
    if (phone) {
        setSuggestionTiles(field, SuggestionTiles::Client);
        field->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
        auto *icon = new QLabel(field);
        icon->setObjectName(name + QStringLiteral("Icon"));
        // The icon is kept as a number, which refresh() turns into a pixmap when it colours the
        // label.
        icon->setProperty("fieldIcon",
                          champ == AttenteChamp::TelMaison ? int(Theme::Icon::Phone) : int(Theme::Icon::PhoneAndroid));
        m_clientIcons.append(icon);
        field->addLeading(icon);
        QToolButton *clear =
            frameIconButton(field, Theme::Icon::Cancel, Theme::primaryColor(), 18, name + QStringLiteral("Close"));
        // Goes to the editor's clearClientFields() rather than just emptying this one field.
        connect(clear, &QToolButton::clicked, m_editor, &AttenteEditor::clearClientFields);
        field->addTrailing(clear);
    }
    connect(field, &TypeAheadField::edited, m_editor,
            [this, champ](const QString &text) { m_editor->setText(champ, text); });
    connect(field, &TypeAheadField::submitted, m_editor, [this, field, champ, phone](const QString &text) {
        if (phone) {
            m_editor->submitPhone(champ, text);
            return;
        }
        // The result is copied back by hand because refresh() writes to this field only while it
        // is empty, and so would not clear it.
        m_editor->submitClientSearch(text);
        // A client found empties the search; the field follows it.
        field->setText(m_editor->text(AttenteChamp::RechercheClient));
    });
    connect(field, &TypeAheadField::chosen, m_editor, [this, field, suggestions](int index) {
        // The signal gives a row number only, so the list is computed again from the field's text,
        // which must still be the text the tiles were made for. A row outside the list is ignored.
        const QList<ClientInfo> found = suggestions(field->text());
        if (index >= 0 && index < found.size())
            m_editor->fillClientFieldsByClientInfo(found.at(index));
    });
    return field;
}

// Typing here changes only the breed field's text. The breed held for the entry goes through
// chooseRace() for a suggestion or submitRace() for Enter, which is why the three signals are
// handled apart. addAnimalRows() must call this before it places m_race in the column.
void AttentePage::buildRaceField(QWidget *parent)
{
    m_race = new TypeAheadField(parent);
    m_race->setObjectName(QStringLiteral("raceTypeAhead"));
    m_race->lineEdit()->setObjectName(QStringLiteral("raceTypeAheadEdit"));
    m_race->setPlaceholderText(QStringLiteral("Race"));
    auto *icon = new QLabel(m_race);
    icon->setObjectName(QStringLiteral("raceIcon"));
    m_race->addLeading(icon);
    // The names keep the order of suggestRaces(), since the chosen handler uses the row number to
    // index that same list.
    m_race->setSuggest([this](const QString &text) {
        QStringList names;
        for (const RaceInfo &race : m_editor->suggestRaces(text))
            names.append(race.nomRaceFr());
        return names;
    });
    m_race->setEmptyText([](const QString &) { return QStringLiteral("Aucun résultat"); });
    setSuggestionTiles(m_race, SuggestionTiles::Race);
    connect(m_race, &TypeAheadField::edited, m_editor,
            [this](const QString &text) { m_editor->setText(AttenteChamp::Race, text); });
    connect(m_race, &TypeAheadField::chosen, m_editor, [this](int index) {
        const QList<RaceInfo> found = m_editor->suggestRaces(m_race->text());
        if (index >= 0 && index < found.size())
            m_editor->chooseRace(found.at(index));
    });
    connect(m_race, &TypeAheadField::submitted, m_editor, [this](const QString &text) {
        if (!m_editor->submitRace(text))
            showSimpleAlert(this, QString(), QStringLiteral("Race inexistante"), QStringLiteral("fermer"),
                            Theme::primaryColor());
    });
}

// Copies the editor's state into the widgets and can be run any number of times. Each text is
// compared first, because rewriting an equal one would throw away the caret position while the
// user types.
void AttentePage::refresh()
{
    const AttenteEditor &e = *m_editor;
    m_clientSearch->setState(e.clientsLoad());
    appBar()->setTitle(e.nomToiletteur());
    setPlainText(m_bandeauClient, e.bandeauClient());

    // A new entry shows the name search and two phone searches; an existing one shows the single
    // plain phone. The address and e-mail rows share one setting.
    const bool isNew = e.isNewEntry();
    m_recherche->setVisible(isNew);
    m_telMaisonTypeAhead->setVisible(isNew);
    m_telCellTypeAhead->setVisible(isNew);
    m_telPlain->setVisible(!isNew);
    m_adresseRow->setVisible(e.afficherAdresse());
    m_courrielRow->setVisible(e.afficherAdresse());

    // The type-aheads' own texts: the phones follow their values; the name
    // search and the breed only take a value while they show nothing.
    for (const auto &[field, champ] : {std::pair{m_telMaisonTypeAhead, AttenteChamp::TelMaison},
                                       std::pair{m_telCellTypeAhead, AttenteChamp::TelCell}}) {
        if (field->text() != e.text(champ))
            field->setText(e.text(champ));
    }
    // A value from the editor is taken only while the field is empty, so text being typed is not
    // replaced. The caret goes to the end so that typing can continue.
    if (m_recherche->text().isEmpty() && !e.text(AttenteChamp::RechercheClient).isEmpty()) {
        m_recherche->setText(e.text(AttenteChamp::RechercheClient));
        m_recherche->lineEdit()->setCursorPosition(int(m_recherche->text().size()));
    }
    // Written whenever the two differ, an empty editor text included, so a breed text emptied in
    // the editor disappears here too.
    if (m_race->text() != e.text(AttenteChamp::Race))
        m_race->setText(e.text(AttenteChamp::Race));
    // Follows the held breed, not the text being typed. Only exactly "Chat" gives the cat; any
    // other breed, or none, gives the dog.
    const QString raceIcon = e.heldRace() == QLatin1String("Chat") ? QStringLiteral("cat") : QStringLiteral("dog");
    // Found by its object name and used without a null check, so the name must match the one set
    // in buildRaceField().
    auto *icon = m_race->findChild<QLabel *>(QStringLiteral("raceIcon"));
    // The property remembers which icon was drawn last. It is unset at first and reads as an empty
    // string, so the first pass draws the pixmap.
    if (icon->property("fieldIcon").toString() != raceIcon) {
        icon->setProperty("fieldIcon", raceIcon);
        icon->setPixmap(Theme::icon(raceIcon == QLatin1String("cat") ? Theme::Icon::CatHead : Theme::Icon::DogHead,
                                    Theme::primaryColor())
                            .pixmap(20, 20));
    }

    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        if (it.value()->text() != e.text(it.key()))
            it.value()->setText(e.text(it.key()));
    }
    // Read-only needs both an existing animal and an existing client. A new client leaves the name
    // free to type even while the existing-animal flag is true, as both flags are at the start.
    m_edits.value(AttenteChamp::NomAnimal)->setReadOnly(e.isNomAnimalReadOnly());
    for (auto it = m_areas.cbegin(); it != m_areas.cend(); ++it) {
        if (it.value()->toPlainText() != e.text(it.key())) {
            // Without the blocker the box's handler would run on loaded text, capitalise its
            // sentences and mark the entry as changed though the user typed nothing.
            const QSignalBlocker block(it.value());
            it.value()->setPlainText(e.text(it.key()));
        }
    }
    if (m_adresse->text() != e.text(AttenteChamp::Adresse))
        m_adresse->setText(e.text(AttenteChamp::Adresse));

    // The person and phone icons take the client's colour.
    const QColor colour = e.couleurClient();
    for (QWidget *w : std::as_const(m_clientIcons)) {
        // The property caches the last colour drawn. Unset, it reads as an invalid colour, so the
        // first valid colour is drawn.
        if (w->property("colour").value<QColor>() == colour)
            continue;
        w->setProperty("colour", colour);
        // The swap button is the one button in the list and takes the phone icon. Labels use their
        // stored icon number, or the person outline when they have none. The breed icon also has a
        // "fieldIcon", but as a string, so it must stay out of this list.
        if (auto *button = qobject_cast<QToolButton *>(w))
            button->setIcon(Theme::icon(Theme::Icon::Phone, colour));
        else if (auto *label = qobject_cast<QLabel *>(w))
            label->setPixmap(Theme::icon(w->property("fieldIcon").isValid()
                                             ? Theme::Icon(w->property("fieldIcon").toInt())
                                             : Theme::Icon::PersonOutline,
                                         colour)
                                 .pixmap(20, 20));
    }

    QMenu *toiletteurs = m_toiletteurMenu->menu();
    if (toiletteurs->actions().size() != e.toiletteurs().size()) {
        toiletteurs->clear();
        // Each entry carries its position, which is what onSelectToiletteuse() expects, so the
        // menu must keep the order of the editor's list.
        for (int i = 0; i < e.toiletteurs().size(); ++i)
            toiletteurs->addAction(plainActionText(e.toiletteurs().prenom(i)), m_editor,
                                   [this, i] { m_editor->onSelectToiletteuse(i); });
    }
    // The menu is rebuilt only when the names differ from the copy last shown. Entries report
    // their position, not their name, so two animals both called "Rex" remain separate choices, 0
    // and 1.
    if (m_shownAnimals != e.animalNames()) {
        m_shownAnimals = e.animalNames();
        QMenu *menu = m_animalMenu->menu();
        menu->clear();
        for (int i = 0; i < m_shownAnimals.size(); ++i)
            menu->addAction(plainActionText(m_shownAnimals.at(i)), m_editor,
                            [this, i] { m_editor->onSelectAnimal(i); });
    }
    if (m_shownSoins != e.codesSoins()) {
        m_shownSoins = e.codesSoins();
        QMenu *menu = m_soinsMenu->menu();
        menu->clear();
        // Here the code itself is passed rather than a position. It is captured by value because
        // m_shownSoins is replaced at the next change.
        for (const QString &code : std::as_const(m_shownSoins))
            menu->addAction(plainActionText(code), m_editor, [this, code] { m_editor->onSelectSoins(code); });
    }
}

void AttentePage::save()
{
    // The fields that lose the focus first settle their texts.
    QPointer<AttenteEditor> editor(m_editor);
    // The closure holds a QPointer instead of the page, so if the editor has been destroyed by the
    // time it runs, the save is skipped rather than called on a dead object.
    safeAppBarAction(this, [editor] {
        if (editor)
            editor->saveFiche();
    });
}
