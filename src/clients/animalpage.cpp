#include "clients/animalpage.h"

#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/dureefield.h"
#include "foundation/ui/frameicons.h"
#include "foundation/ui/pageappbar.h"
#include "foundation/ui/pageframe.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/placeholders.h"
#include "foundation/ui/fieldmessage.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/roundedphoto.h"
#include "foundation/ui/toast.h"
#include "platform/net/cloudstorage.h"
#include "platform/system/systemservices.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/typeaheadfield.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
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

namespace
{

constexpr int photoSide = 60;

AnimalStart startOf(const Session &session, const AnimalPageArgs &a, const ClientSeams &seams)
{
    AnimalStart s;
    s.idAnimal = a.idAnimal.isEmpty() ? QStringLiteral("0") : a.idAnimal;
    s.idClient = a.idClient;
    s.license = session.license();
    s.params = a.params;
    s.listToiletteur = a.listToiletteur;
    s.today = (seams.clock ? seams.clock : &ScreenClock::system())->now().date();
    return s;
}

// A text field with its label above; every field's hint is its label.
QLineEdit *field(const QString &name, const QString &label, QVBoxLayout *column, QWidget *parent)
{
    column->addWidget(plainLabel(label, parent));
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(label);
    column->addWidget(edit);
    return edit;
}

QLineEdit *totalField(const QString &name, const QString &label, QVBoxLayout *column, QWidget *parent)
{
    QLineEdit *edit = field(name, label, column, parent);
    edit->setEnabled(false);
    QFont italic = edit->font();
    italic.setItalic(true);
    edit->setFont(italic);
    return edit;
}

bool isInside(const QWidget *widget, const QWidget *holder)
{
    return widget && holder && (widget == holder || holder->isAncestorOf(widget));
}

} // namespace

AnimalPage::AnimalPage(Session &session, const AnimalPageArgs &args, const ClientSeams &seams, QWidget *parent)
    : QWidget(parent), m_seams(seams)
{
    setObjectName(QStringLiteral("animalPage"));
    CloudStorage *storage =
        seams.storageBaseUrl.isEmpty() ? nullptr : new CloudStorage(seams.storageBaseUrl, seams.storageBucket, this);
    m_editor = new AnimalEditor(*seams.webService, startOf(session, args, seams), storage, this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_bar = new PageAppBar(this);
    connect(m_bar, &PageAppBar::back, this, &AnimalPage::onLeavePage);
    connect(m_bar, &PageAppBar::triggered, m_editor, &AnimalEditor::saveAnimal);
    outer->addWidget(m_bar);

    auto [scroll, form] = formScroll(this);
    outer->addWidget(scroll, 1);
    auto *column = new QVBoxLayout(form);

    // Row 1: the inactive box.
    m_inactif = new QCheckBox(QStringLiteral("Inactif"), form);
    m_inactif->setObjectName(QStringLiteral("inactif"));
    connect(m_inactif, &QCheckBox::clicked, m_editor, &AnimalEditor::setInactif);
    column->addWidget(m_inactif);

    // Row 2: name and breed.
    auto *row2 = new QHBoxLayout;
    auto *nomColumn = new QVBoxLayout;
    m_nom = field(QStringLiteral("nomAnimal"), QStringLiteral("Nom animal"), nomColumn, form);
    m_nom->addAction(frameIcon(FrameIcon::Person, QColor(0xFF800080)), QLineEdit::LeadingPosition);
    connect(m_nom, &QLineEdit::textEdited, m_editor, [this](const QString &text) {
        // Words capitalised as they are typed.
        QString shown = text;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if ((i == 0 || shown.at(i - 1).isSpace()) && shown.at(i).isLower())
                shown[i] = shown.at(i).toUpper();
        }
        if (shown != text) {
            const int at = m_nom->cursorPosition();
            m_nom->setText(shown);
            m_nom->setCursorPosition(at);
        }
        m_editor->setNomAnimal(shown);
    });
    m_nomError = fieldMessageLabel(QStringLiteral("nomAnimalError"), form);
    nomColumn->addWidget(m_nomError);
    nomColumn->addStretch();
    row2->addLayout(nomColumn, 1);
    auto *raceColumn = new QVBoxLayout;
    raceColumn->addWidget(plainLabel(QStringLiteral("Race"), form));
    buildRaceField(form);
    raceColumn->addWidget(m_race);
    m_raceError = fieldMessageLabel(QStringLiteral("raceError"), form);
    raceColumn->addWidget(m_raceError);
    raceColumn->addStretch();
    row2->addLayout(raceColumn, 1);
    column->addLayout(row2);

    // Row 3: extra price and its total.
    auto *row3 = new QHBoxLayout;
    auto *tarifColumn = new QVBoxLayout;
    m_tarif = field(QStringLiteral("tarifExtra"), QStringLiteral("prix"), tarifColumn, form);
    m_tarif->addAction(frameIcon(FrameIcon::ImportExport, QColor(0xFF800080)), QLineEdit::LeadingPosition);
    connect(m_tarif, &QLineEdit::textEdited, m_editor, &AnimalEditor::setTarifExtra);
    connect(m_tarif, &QLineEdit::editingFinished, m_editor, &AnimalEditor::onTarifExtraFocusChanged);
    m_tarifError = fieldMessageLabel(QStringLiteral("tarifExtraError"), form);
    tarifColumn->addWidget(m_tarifError);
    row3->addLayout(tarifColumn, 1);
    auto *totalPrixColumn = new QVBoxLayout;
    m_totalPrix = totalField(QStringLiteral("totalPrix"), QStringLiteral("Total prix"), totalPrixColumn, form);
    totalPrixColumn->addStretch();
    row3->addLayout(totalPrixColumn, 1);
    column->addLayout(row3);

    // Row 4: extra time and its total.
    auto *row4 = new QHBoxLayout;
    m_temps = new DureeField(QStringLiteral("Temps"), new DureeMode(true, this), form);
    m_temps->setObjectName(QStringLiteral("tempsExtra"));
    connect(m_temps, &DureeField::changed, m_editor, [this] { m_editor->setTempsExtra(m_temps->text()); });
    row4->addWidget(m_temps, 1);
    auto *totalDureeColumn = new QVBoxLayout;
    m_totalDuree = totalField(QStringLiteral("totalDuree"), QStringLiteral("Total duree"), totalDureeColumn, form);
    row4->addLayout(totalDureeColumn, 1);
    column->addLayout(row4);
    connect(qApp, &QApplication::focusChanged, this, &AnimalPage::onFocusChanged);

    // Row 5: birthday and preferred groomer.
    auto *row5 = new QHBoxLayout;
    auto *annivColumn = new QVBoxLayout;
    m_anniversaire = field(QStringLiteral("anniversaire"), QStringLiteral("anniversaire"), annivColumn, form);
    m_anniversaire->setReadOnly(true);
    m_anniversaire->addAction(frameIcon(FrameIcon::Calendar, QColor(0xFF800080)), QLineEdit::LeadingPosition);
    m_anniversaire->installEventFilter(this);
    auto *annivRow = new QHBoxLayout;
    annivRow->addWidget(m_anniversaire, 1);
    QToolButton *clear = frameIconButton(form, FrameIcon::Clear, QColor(0xFF800080), 20,
                                         QStringLiteral("anniversaireClear"), QStringLiteral("Effacer"));
    connect(clear, &QToolButton::clicked, m_editor, &AnimalEditor::clearAnniversaire);
    annivRow->addWidget(clear);
    annivColumn->addLayout(annivRow);
    row5->addLayout(annivColumn, 1);
    auto *toilColumn = new QVBoxLayout;
    m_toiletteur = field(QStringLiteral("toiletteurPref"), QStringLiteral("Toil. préf."), toilColumn, form);
    connect(m_toiletteur, &QLineEdit::textEdited, m_editor, &AnimalEditor::setToiletteurPref);
    auto *toilRow = new QHBoxLayout;
    toilRow->addWidget(m_toiletteur, 1);
    m_toiletteurMenu = new QToolButton(form);
    m_toiletteurMenu->setObjectName(QStringLiteral("toiletteurMenu"));
    m_toiletteurMenu->setToolTip(plainToolTip(QStringLiteral("Extraction")));
    m_toiletteurMenu->setText(QStringLiteral("▾"));
    m_toiletteurMenu->setPopupMode(QToolButton::InstantPopup);
    m_toiletteurMenu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto *groomers = new QMenu(m_toiletteurMenu);
    groomers->setObjectName(QStringLiteral("toiletteurEntries"));
    m_toiletteurMenu->setMenu(groomers);
    toilRow->addWidget(m_toiletteurMenu);
    toilColumn->addLayout(toilRow);
    row5->addLayout(toilColumn, 1);
    column->addLayout(row5);

    // Row 6: the note.
    column->addWidget(plainLabel(QStringLiteral("Note animal"), form));
    m_note = new QPlainTextEdit(form);
    m_note->setObjectName(QStringLiteral("noteAnimal"));
    m_note->setPlaceholderText(QStringLiteral("Note animal"));
    m_note->setMinimumHeight(80);
    connect(m_note, &QPlainTextEdit::textChanged, m_editor, [this] { m_editor->setNote(m_note->toPlainText()); });
    column->addWidget(m_note);

    // Row 7: the purple band.
    auto *band = new QWidget(form);
    band->setObjectName(QStringLiteral("bande"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#bande { background: #800080; }"));
    band->setFixedHeight(6);
    column->addWidget(band);

    // Row 8: the photos and their remove buttons.
    auto *photos = new QHBoxLayout;
    auto *removes = new QHBoxLayout;
    m_removeRow = new QWidget(form);
    m_removeRow->setObjectName(QStringLiteral("photoRemoveRow"));
    m_removeRow->setLayout(removes);
    for (int i = 0; i < 2; ++i) {
        const int n = i + 1;
        m_photo[i] = new QToolButton(form);
        m_photo[i]->setObjectName(QStringLiteral("photo%1").arg(n));
        m_photo[i]->setFixedSize(photoSide, photoSide);
        m_photo[i]->setIconSize(QSize(photoSide, photoSide));
        m_photo[i]->setAutoRaise(true);
        connect(m_photo[i], &QToolButton::clicked, this, [this, n] { tapPhoto(n); });
        photos->addWidget(m_photo[i]);
        m_remove[i] = frameIconButton(m_removeRow, FrameIcon::Minus, QColor(0xFFF44336), 24,
                                      QStringLiteral("removePhoto%1").arg(n));
        m_remove[i]->setFixedWidth(photoSide);
        connect(m_remove[i], &QToolButton::clicked, this, [this, n] { askRemovePhoto(n); });
        removes->addWidget(m_remove[i]);
    }
    photos->addStretch();
    removes->addStretch();
    column->addLayout(photos);
    column->addWidget(m_removeRow);
    column->addStretch();

    m_overlay = new LoadingOverlay(this);
    m_overlay->setObjectName(QStringLiteral("loadingOverlay"));

    connect(m_editor, &AnimalEditor::stateChanged, this, &AnimalPage::refresh);
    connect(m_editor, &AnimalEditor::animalLoaded, this, [this] { closeKeyboard(this); });
    connect(m_editor, &AnimalEditor::toast, this, [this](const QString &text) { textToast(this, text); });
    connect(m_editor, &AnimalEditor::finished, this, [this](const QString &result) { closePage(this, result); });

    m_editor->start();
    refresh();
}

void AnimalPage::buildRaceField(QWidget *form)
{
    m_race = new TypeAheadField(form);
    m_race->setObjectName(QStringLiteral("raceTypeAhead"));
    m_race->lineEdit()->setObjectName(QStringLiteral("raceTypeAheadEdit"));
    m_race->setPlaceholderText(QStringLiteral("Race"));
    m_race->setSuggest([this](const QString &text) {
        QStringList names;
        for (const RaceInfo &race : m_editor->suggestRaces(text))
            names.append(race.nomRaceFr);
        return names;
    });
    m_race->setEmptyText([](const QString &) { return QStringLiteral("Aucun résultat"); });
    m_race->suggestionList()->setStyleSheet(
        QStringLiteral("QListWidget { background: #BBDEFB; } QListWidget::item { font-weight: bold; }"));
    connect(m_race, &TypeAheadField::edited, m_editor, &AnimalEditor::setRaceText);
    connect(m_race, &TypeAheadField::chosen, m_editor, [this](int index) {
        const QList<RaceInfo> found = filterRacesForAnimal(m_editor->listRaceInfo(), m_race->text());
        if (index >= 0 && index < found.size())
            m_editor->chooseRace(found.at(index));
    });
    connect(m_race, &TypeAheadField::submitted, m_editor, [this](const QString &text) {
        if (!m_editor->submitRace(text))
            showSimpleAlert(this, QString(), QStringLiteral("Race inexistante"), QStringLiteral("fermer"),
                            QColor(dialogPurple));
    });
}

void AnimalPage::refresh()
{
    const AnimalEditor &e = *m_editor;
    m_overlay->setBusy(e.isBusy());
    m_bar->setTitle(e.title());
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
    setFieldMessage(m_nomError, e.nomError());
    setFieldMessage(m_tarifError, e.tarifError());
    setFieldMessage(m_raceError, e.raceError());

    if (m_shownGroomers != e.listToiletteur()) {
        m_shownGroomers = e.listToiletteur();
        QMenu *menu = m_toiletteurMenu->menu();
        menu->clear();
        for (const QString &name : m_shownGroomers)
            menu->addAction(plainActionText(name), m_editor, [this, name] { m_editor->onSelectToiletteur(name); });
    }

    bool anyPath = false;
    for (int i = 0; i < 2; ++i) {
        const int n = i + 1;
        const QString path = e.photoPath(n);
        QPixmap picture;
        QString shows = QStringLiteral("camera");
        if (e.photo(n) == AnimalEditor::Photo::Loading) {
            picture = loadingImage(QSize(photoSide, photoSide));
            shows = QStringLiteral("loading");
        } else if (!path.isEmpty() && QFileInfo::exists(path) && picture.load(path)) {
            shows = path;
        } else {
            picture = nullImage(QSize(photoSide, photoSide));
        }
        m_photo[i]->setIcon(QIcon(roundedPhoto(picture, photoSide)));
        m_photo[i]->setProperty("shows", shows);
        m_remove[i]->setVisible(!path.isEmpty());
        anyPath = anyPath || !path.isEmpty();
    }
    m_removeRow->setVisible(anyPath);
}

void AnimalPage::onLeavePage()
{
    leavePage(this, m_editor->isChanged(), m_editor, &AnimalEditor::saveAnimal);
}

void AnimalPage::onFocusChanged(QWidget *old, QWidget *now)
{
    // The duration field is left when the focus goes outside all of it.
    if (isInside(old, m_temps) && !isInside(now, m_temps))
        m_editor->onTempsExtraFocusChanged();
}

void AnimalPage::showPickerAnniversaire()
{
    QPointer<AnimalEditor> editor(m_editor);
    calendarDatePicker(this, QStringLiteral("anniversaire"), QStringLiteral("anniversaire"),
                       m_editor->anniversairePickerDate(), [editor](const QDate &day) {
                           if (editor)
                               editor->setAnniversaire(day);
                       });
}

void AnimalPage::tapPhoto(int slot)
{
    const QString path = m_editor->photoPath(slot);
    if (m_editor->photo(slot) == AnimalEditor::Photo::Loading)
        return;
    if (!path.isEmpty()) {
        const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
        SystemServices::instance().openFile(path, type);
        return;
    }
    const QString picked =
        m_seams.pickImage
            ? m_seams.pickImage(this)
            : QFileDialog::getOpenFileName(this, QStringLiteral("Choisir une image"), QString(),
                                           QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"));
    m_editor->pickPhoto(slot, picked);
}

void AnimalPage::askRemovePhoto(int slot)
{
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
    if (watched == m_anniversaire && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (m_editor->tapAnniversaire())
            showPickerAnniversaire();
    }
    return QWidget::eventFilter(watched, event);
}
