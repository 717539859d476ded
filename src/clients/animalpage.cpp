/*
 * Builds the animal form once in the constructor and from then on keeps it in step with the
 * editor. User signals go to AnimalEditor's setters, and refresh() copies the editor's texts,
 * photo states and groomer names back into the widgets, so the page holds hardly any state of its
 * own. What refresh() writes must not come back as a user edit, so the handlers use signals that
 * the user alone triggers, or the signal is blocked during the write. All widgets must exist
 * before the first redraw, because refresh() uses them without a null check.
 */
#include "clients/animalpage.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/dureefield.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/pageframe.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/placeholders.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/roundedphoto.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/net/cloudstorage.h"
#include "platform/system/systemservices.h"
#include "platform/widgets/typeaheadfield.h"

namespace
{

// Side of a photo button in pixels. The remove buttons take the same width and the loading and
// camera pictures the same size, so a change here moves both rows together.
constexpr int photoSide = 60;

// A text field whose hint is its label; the label stands above it (addPair).
QLineEdit *field(const QString &name, const QString &label, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(label);
    return edit;
}

// Disabled, so it takes neither focus nor typing; its text comes from the editor's total through
// refresh().
QLineEdit *totalField(const QString &name, const QString &label, QWidget *parent)
{
    QLineEdit *edit = field(name, label, parent);
    edit->setEnabled(false);
    QFont italic = edit->font();
    italic.setItalic(true);
    edit->setFont(italic);
    return edit;
}

// One half of a form row from grid row `row` on: the label, the field under
// it, and the field's message (hidden until there is one) under that.
void addPair(QGridLayout *grid, int row, int col, const QString &label, QWidget *field, QLabel *message = nullptr)
{
    // A pair takes up to three rows, so the next one starts three rows further down: the form uses
    // 0, 3, 6 and 9. The message row stays reserved even for a pair without a message, as its
    // neighbour may have one.
    grid->addWidget(plainLabel(label, field->parentWidget()), row, col);
    grid->addWidget(field, row + 1, col);
    if (message)
        grid->addWidget(message, row + 2, col);
}

// A field with its button at its end, on the field's own row.
QWidget *withButton(QWidget *field, QWidget *button, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The stretch of 1 gives the field all the spare width while the button keeps its own. Adding
    // the field also makes box its parent instead of the form.
    row->addWidget(field, 1);
    row->addWidget(button, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

AnimalPage::AnimalPage(Session &session, const AnimalPageArgs &args, const ClientSeams &seams, QWidget *parent)
    : RecordPage(QStringLiteral("animalPage"), parent), m_seams(seams)
{
    // Without a storage address the editor gets a null storage; otherwise the storage is a Qt
    // child of this page, which deletes it.
    CloudStorage *storage =
        seams.storageBaseUrl.isEmpty() ? nullptr : new CloudStorage(seams.storageBaseUrl, seams.storageBucket, this);
    // The day is read once from the clock, so a page left open past midnight keeps the day it was
    // opened on.
    m_editor = new AnimalEditor(*seams.webService, session.license(), args,
                                ScreenClock::orSystem(seams.clock).now().date(), storage, this);
    // The field messages capture this pointer by value and read the editor's error texts through
    // it, so they show what the last save refused without a copy on the page.
    const AnimalEditor *e = m_editor;
    Wiring wiring;
    wiring.save = [this] { m_editor->saveAnimal(); };
    setModel(*m_editor, wiring);

    auto [scroll, form] = formScroll(this);
    setGatedBody(scroll, [this] { m_editor->reloadRecord(); });
    auto *column = new QVBoxLayout(form);

    // Row 1: the inactive box.
    m_inactif = new QCheckBox(QStringLiteral("Inactif"), form);
    m_inactif->setObjectName(QStringLiteral("inactif"));
    // clicked comes from the user's press and not from setChecked(), so refresh() can set the box
    // without calling setInactif().
    connect(m_inactif, &QCheckBox::clicked, m_editor, &AnimalEditor::setInactif);
    column->addWidget(m_inactif);

    // Rows 2 to 5: two fields side by side, each label above its field and
    // each field's message under it, so both halves of a row line up.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(2);
    // Equal stretch shares the spare width evenly between the two halves of a row.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    // Row 2: name and breed.
    m_nom = field(QStringLiteral("nomAnimal"), QStringLiteral("Nom animal"), form);
    m_nom->addAction(Theme::scalableIcon(Theme::Icon::AccountCircle, Theme::primaryColor()),
                     QLineEdit::LeadingPosition);
    connect(m_nom, &QLineEdit::textEdited, m_editor, [this](const QString &text) {
        // Words capitalised as they are typed.
        QString shown = text;
        // A lower-case letter is raised when it comes first or follows white space: "petit rex"
        // becomes "Petit Rex", while "jean-paul" becomes "Jean-paul", as a hyphen is no space.
        // Capitals typed inside a word are left alone.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if ((i == 0 || shown.at(i - 1).isSpace()) && shown.at(i).isLower())
                shown[i] = shown.at(i).toUpper();
        }
        // setText() moves the cursor to the end, so the position is kept and put back. Each
        // character is replaced by exactly one, so the length does not change and the old position
        // still fits. setText() emits no textEdited, so this handler does not run again.
        if (shown != text) {
            const int at = m_nom->cursorPosition();
            m_nom->setText(shown);
            m_nom->setCursorPosition(at);
        }
        // The editor gets the capitalised text. Given the raw one, refresh() would see a
        // difference and write the lower-case letters back into the field.
        m_editor->setText(AnimalInfo::Field::nomAnimal, shown);
    });
    QLabel *nomError = fieldMessage(QStringLiteral("nomAnimalError"), form, [e] { return e->nomError(); });
    buildRaceField(form);
    QLabel *raceError = fieldMessage(QStringLiteral("raceError"), form, [e] { return e->raceError(); });
    addPair(grid, 0, 0, QStringLiteral("Nom animal"), m_nom, nomError);
    addPair(grid, 0, 1, QStringLiteral("Race"), m_race, raceError);

    // Row 3: extra price and its total.
    m_tarif = field(QStringLiteral("tarifExtra"), QStringLiteral("prix"), form);
    m_tarif->addAction(Theme::icon(Theme::Icon::AttachMoney, Theme::primaryColor()), QLineEdit::LeadingPosition);
    connect(m_tarif, &QLineEdit::textEdited, m_editor,
            [this](const QString &text) { m_editor->setText(AnimalInfo::Field::tarifExtra, text); });
    // editingFinished comes on Enter or when the focus leaves. Normalising the price at each key
    // would rewrite the text under the user's cursor.
    connect(m_tarif, &QLineEdit::editingFinished, m_editor, &AnimalEditor::onTarifExtraFocusChanged);
    m_totalPrix = totalField(QStringLiteral("totalPrix"), QStringLiteral("Total prix"), form);
    addPair(grid, 3, 0, QStringLiteral("prix"), m_tarif,
            fieldMessage(QStringLiteral("tarifExtraError"), form, [e] { return e->tarifError(); }));
    addPair(grid, 3, 1, QStringLiteral("Total prix"), m_totalPrix);

    // Row 4: extra time and its total. The duration field brings its own
    // label: it spans the label and field rows, its field on the field row.
    m_temps = new DureeField(QStringLiteral("Temps"), new DureeMode(true, this), form);
    m_temps->setObjectName(QStringLiteral("tempsExtra"));
    m_temps->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_temps, &DureeField::changed, m_editor,
            [this] { m_editor->setText(AnimalInfo::Field::soinsTempsExtra, m_temps->text()); });
    // Row 6 is the label row and row 7 the field row, so spanning both with bottom alignment puts
    // the duration level with its total in row 7. addPair() is not used for it, so its message is
    // placed in row 8 by hand.
    grid->addWidget(m_temps, 6, 0, 2, 1, Qt::AlignBottom);
    grid->addWidget(fieldMessage(QStringLiteral("tempsExtraError"), form, [e] { return e->tempsError(); }), 8, 0);
    m_totalDuree = totalField(QStringLiteral("totalDuree"), QStringLiteral("Total duree"), form);
    addPair(grid, 6, 1, QStringLiteral("Total duree"), m_totalDuree);
    // The focus can move between the parts inside the duration field without leaving it, so focus
    // changes are watched for the whole application and onFocusChanged() decides.
    connect(qApp, &QApplication::focusChanged, this, &AnimalPage::onFocusChanged);

    addBirthdayAndToiletteur(grid, form);

    // Row 6: the note.
    column->addWidget(plainLabel(QStringLiteral("Note animal"), form));
    m_note = noteBox(QStringLiteral("noteAnimal"), QStringLiteral("Note animal"), form);
    m_note->setMinimumHeight(80);
    // textChanged carries no text, so the note is read back whole. It also fires for changes made
    // in code, which is why refresh() blocks the note's signals while it fills it.
    connect(m_note, &QPlainTextEdit::textChanged, m_editor,
            [this] { m_editor->setText(AnimalInfo::Field::note, m_note->toPlainText()); });
    column->addWidget(m_note);

    // Row 7: the purple band.
    QWidget *bande = band(QStringLiteral("bande"), form, "brandBand");
    bande->setFixedHeight(6);
    column->addWidget(bande);

    // Row 8: the photos and their remove buttons.
    addPhotos(column, form);
    column->addStretch();

    addOverlay(this);
    connect(m_editor, &AnimalEditor::animalLoaded, this, [this] { closeKeyboard(this); });

    // Comes last, when all widgets and connections are in place, so that a state change during
    // start() finds a complete page. The redraw then shows what the editor holds before the
    // replies arrive.
    m_editor->start();
    redraw();
}

// Row 5 of the form: birthday and preferred groomer, each button on its
// field's row.
void AnimalPage::addBirthdayAndToiletteur(QGridLayout *grid, QWidget *form)
{
    m_anniversaire = field(QStringLiteral("anniversaire"), QStringLiteral("anniversaire"), form);
    m_anniversaire->setReadOnly(true);
    m_anniversaire->addAction(Theme::icon(Theme::Icon::Cake, Theme::primaryColor()), QLineEdit::LeadingPosition);
    // QLineEdit has no clicked signal, so eventFilter() catches the mouse release on it. The field
    // is read-only, which leaves the picker and the clear button as the user's ways to change the
    // date.
    m_anniversaire->installEventFilter(this);
    QToolButton *clear = frameIconButton(form, Theme::Icon::Cancel, Theme::primaryColor(), 20,
                                         QStringLiteral("anniversaireClear"), QStringLiteral("Effacer"));
    connect(clear, &QToolButton::clicked, m_editor, &AnimalEditor::clearAnniversaire);
    // The groomer can be typed freely as well as picked from the menu, so the text need not be one
    // of the menu's names.
    m_toiletteur = field(QStringLiteral("toiletteurPref"), QStringLiteral("Toil. préf."), form);
    connect(m_toiletteur, &QLineEdit::textEdited, m_editor,
            [this](const QString &text) { m_editor->setText(AnimalInfo::Field::toiletteurPref, text); });
    m_toiletteurMenu = new QToolButton(form);
    m_toiletteurMenu->setObjectName(QStringLiteral("toiletteurMenu"));
    m_toiletteurMenu->setToolTip(plainToolTip(QStringLiteral("Extraction")));
    m_toiletteurMenu->setIcon(Theme::icon(Theme::Icon::ArrowDropDown, Theme::primaryColor()));
    m_toiletteurMenu->setAutoRaise(true);
    // The menu opens on the press itself, so the button needs no clicked handler. It is still
    // empty here; refresh() fills it with the editor's groomers.
    m_toiletteurMenu->setPopupMode(QToolButton::InstantPopup);
    Theme::hideMenuArrow(m_toiletteurMenu);
    auto *toiletteurs = new QMenu(m_toiletteurMenu);
    toiletteurs->setObjectName(QStringLiteral("toiletteurEntries"));
    m_toiletteurMenu->setMenu(toiletteurs);
    addPair(grid, 9, 0, QStringLiteral("anniversaire"), withButton(m_anniversaire, clear, form));
    addPair(grid, 9, 1, QStringLiteral("Toil. préf."), withButton(m_toiletteur, m_toiletteurMenu, form));
}

// The photos, each with its remove button under it.
void AnimalPage::addPhotos(QVBoxLayout *column, QWidget *form)
{
    auto *photos = new QHBoxLayout;
    auto *removes = new QHBoxLayout;
    m_removeRow = new QWidget(form);
    m_removeRow->setObjectName(QStringLiteral("photoRemoveRow"));
    m_removeRow->setLayout(removes);
    // Lined up with the photos above, which sit in the form's own margins.
    removes->setContentsMargins(0, 0, 0, 0);
    removes->setSpacing(photos->spacing());
    for (int i = 0; i < 2; ++i) {
        // The widget arrays count from 0 and the editor's photo slots from 1. The lambdas capture
        // n by value, so each button keeps its own slot after the loop has moved on.
        const int n = i + 1;
        m_photo[i] = photoButton(QStringLiteral("photo%1").arg(n), photoSide, form);
        connect(m_photo[i], &QToolButton::clicked, this, [this, n] { tapPhoto(n); });
        photos->addWidget(m_photo[i]);
        m_remove[i] = frameIconButton(m_removeRow, Theme::Icon::Remove, Theme::color(Theme::Role::Alert), 24,
                                      QStringLiteral("removePhoto%1").arg(n));
        m_remove[i]->setFixedWidth(photoSide);
        // A hidden button keeps its place, so each one stays under its own photo.
        QSizePolicy keepPlace = m_remove[i]->sizePolicy();
        keepPlace.setRetainSizeWhenHidden(true);
        m_remove[i]->setSizePolicy(keepPlace);
        connect(m_remove[i], &QToolButton::clicked, this, [this, n] { askRemovePhoto(n); });
        removes->addWidget(m_remove[i]);
    }
    // Both rows end in a stretch, which pushes their buttons to the left; with it on one row
    // alone, the remove buttons would no longer stand under their photos.
    photos->addStretch();
    removes->addStretch();
    column->addLayout(photos);
    column->addWidget(m_removeRow);
}

// The type-ahead field knows names only and reports a choice as an index. The names must therefore
// keep the order of the filtered breeds, so that the index can be turned back into a RaceInfo.
void AnimalPage::buildRaceField(QWidget *form)
{
    m_race = new TypeAheadField(form);
    m_race->setObjectName(QStringLiteral("raceTypeAhead"));
    m_race->lineEdit()->setObjectName(QStringLiteral("raceTypeAheadEdit"));
    m_race->setPlaceholderText(QStringLiteral("Race"));
    m_race->setSuggest([this](const QString &text) {
        QStringList names;
        for (const RaceInfo &race : m_editor->suggestRaces(text))
            names.append(race.nomRaceFr());
        return names;
    });
    m_race->setEmptyText([](const QString &) { return QStringLiteral("Aucun résultat"); });
    Theme::setLook(m_race->suggestionList(), "raceSuggestions");
    connect(m_race, &TypeAheadField::edited, m_editor, &AnimalEditor::setRaceText);
    connect(m_race, &TypeAheadField::chosen, m_editor, [this](int index) {
        // The breeds are filtered again by the field's current text to find the one at the
        // reported index. An index outside that result is ignored, and the editor keeps its breed.
        const QList<RaceInfo> found = filterRacesForAnimal(m_editor->listRaceInfo(), m_race->text());
        if (index >= 0 && index < found.size())
            m_editor->chooseRace(found.at(index));
    });
    connect(m_race, &TypeAheadField::submitted, m_editor, [this](const QString &text) {
        if (!m_editor->submitRace(text))
            showSimpleAlert(this, QString(), QStringLiteral("Race inexistante"), QStringLiteral("fermer"),
                            Theme::color(Theme::Role::DialogButton));
    });
}

// This can run while the user is typing, so a text widget is written only when its text differs
// from the editor's. Writing the same text again would move the cursor.
void AnimalPage::refresh()
{
    const AnimalEditor &e = *m_editor;
    appBar()->setTitle(e.title());
    m_inactif->setChecked(e.isInactif());
    setIfDifferent(m_nom, e.nomAnimal());
    if (m_race->text() != e.race())
        m_race->setText(e.race());
    setIfDifferent(m_tarif, e.tarifExtra());
    if (m_temps->text() != e.tempsExtra())
        m_temps->setText(e.tempsExtra());
    setIfDifferent(m_totalPrix, e.totalPrix());
    setIfDifferent(m_totalDuree, e.totalDuree());
    setIfDifferent(m_anniversaire, e.anniversaire());
    setIfDifferent(m_toiletteur, e.toiletteurPref());
    if (m_note->toPlainText() != e.note()) {
        const QSignalBlocker block(m_note);
        m_note->setPlainText(e.note());
    }

    // The entries are rebuilt only when the names have changed, so an ordinary redraw does not
    // destroy the actions of a menu that may be open. clear() deletes the old actions and their
    // connections with them.
    if (m_shownToiletteurs != e.toiletteurs().prenoms()) {
        m_shownToiletteurs = e.toiletteurs().prenoms();
        QMenu *menu = m_toiletteurMenu->menu();
        menu->clear();
        for (const QString &name : m_shownToiletteurs)
            menu->addAction(plainActionText(name), m_editor, [this, name] { m_editor->onSelectToiletteur(name); });
    }

    bool anyPath = false;
    for (int i = 0; i < 2; ++i) {
        const int n = i + 1;
        const QString path = e.photoPath(n);
        QPixmap picture;
        QString shows = QStringLiteral("camera");
        // The order matters: a slot being compressed shows the loading picture whatever its path
        // says. Next comes a path whose file exists and loads, where load() both tests the file
        // and fills picture. Everything else shows the camera, including a path whose file has not
        // arrived yet or cannot be read as an image.
        if (e.photo(n) == AnimalEditor::Photo::Loading) {
            picture = loadingImage(QSize(photoSide, photoSide));
            shows = QStringLiteral("loading");
        } else if (!path.isEmpty() && QFileInfo::exists(path) && picture.load(path)) {
            shows = path;
        } else {
            picture = cameraAddImage(QSize(photoSide, photoSide));
        }
        m_photo[i]->setIcon(QIcon(roundedPhoto(picture, photoSide)));
        // An icon cannot be asked where it came from, so the button also carries it as a property:
        // "camera", "loading" or the file's path.
        m_photo[i]->setProperty("shows", shows);
        // The remove button follows the path and not the picture, so a photo whose file is still
        // missing can be removed too.
        m_remove[i]->setVisible(!path.isEmpty());
        anyPath = anyPath || !path.isEmpty();
    }
    // Hidden buttons keep their space, so with no photo at all the whole row is hidden; otherwise
    // an empty strip would remain under the photos.
    m_removeRow->setVisible(anyPath);
}

void AnimalPage::onFocusChanged(QWidget *old, QWidget *now)
{
    // The duration field is left when the focus goes outside all of it.
    if (isInside(old, m_temps) && !isInside(now, m_temps))
        m_editor->onTempsExtraFocusChanged();
}

void AnimalPage::showPickerAnniversaire()
{
    // The answer comes through a callback that may outlive the editor. The QPointer turns null
    // when the editor is destroyed, and the chosen day is then dropped.
    QPointer<AnimalEditor> editor(m_editor);
    calendarDatePicker(this, QStringLiteral("anniversaire"), QStringLiteral("anniversaire"),
                       m_editor->anniversairePickerDate(), [editor](const QDate &day) {
                           if (editor)
                               editor->setAnniversaire(day);
                       });
}

// What a tap does depends on the slot: nothing during compression, opening the file when there is
// a path, picking a picture otherwise. A photo must therefore be removed before another can be
// picked for its slot.
void AnimalPage::tapPhoto(int slot)
{
    const QString path = m_editor->photoPath(slot);
    if (m_editor->photo(slot) == AnimalEditor::Photo::Loading)
        return;
    if (!path.isEmpty()) {
        // The type is taken from the extension alone, without reading the file: a path ending in
        // ".png" gives image/png even when the file is not there yet.
        const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
        SystemServices::instance().openFile(path, type);
        return;
    }
    // The seam's picker, when set, takes the place of the file dialog. A cancelled dialog gives an
    // empty string, which is passed on as it is, since pickPhoto() accepts it as no choice.
    const QString picked =
        m_seams.pickImage
            ? m_seams.pickImage(this)
            : QFileDialog::getOpenFileName(this, QStringLiteral("Choisir une image"), QString(),
                                           QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"));
    m_editor->pickPhoto(slot, picked);
}

void AnimalPage::askRemovePhoto(int slot)
{
    // Nothing is removed before the user confirms. The callback holds the slot by value and does
    // nothing once the editor is gone.
    QPointer<AnimalEditor> editor(m_editor);
    showConfirmDialog(this, QStringLiteral("Retrait d'image"),
                      QStringLiteral("Êtes-vous sûr de vouloir retirer l'image ?"), QStringLiteral("annuler"),
                      QStringLiteral("SUPPRIMER"), [editor, slot] {
                          if (editor)
                              editor->removePhoto(slot);
                      });
}

bool AnimalPage::eventFilter(QObject *watched, QEvent *event)
{
    // The editor must be asked at each tap, because it swallows the first one after the clear
    // button. The event is then passed on in either case, so the line edit still gets its mouse
    // release.
    if (watched == m_anniversaire && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (m_editor->tapAnniversaire())
            showPickerAnniversaire();
    }
    return RecordPage::eventFilter(watched, event);
}
