#include "editors/casehorairepage.h"

#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/langue.h"
#include "foundation/text/utils.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/dureefield.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/placeholders.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "platform/net/cloudstorage.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/typeaheadfield.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

CaseHoraireStart startOf(const Session &session, const CaseHorairePageArgs &a)
{
    CaseHoraireStart s;
    s.idCaseHoraire = a.idCaseHoraire;
    s.listClientInfo = a.listClientInfo;
    s.listToiletteur = a.listToiletteur;
    s.listIdToiletteur = a.listIdToiletteur;
    s.idToiletteur = a.idToiletteur;
    s.license = session.license();
    s.dateDebut = a.start;
    s.params = a.params;
    s.idAttente = a.idAttente.isEmpty() ? QStringLiteral("0") : a.idAttente;
    s.idClient = a.idClient;
    s.nomAnimal = a.nomAnimal;
    s.codeSoins = a.codeSoins;
    return s;
}

QString clientLine(const ClientInfo &c)
{
    return c.prenomClient + QLatin1Char(' ') + c.nomClient + QStringLiteral("  ") + c.telCell + QLatin1Char(' ') +
           c.telMaison + QStringLiteral("  ") + c.animaux;
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CaseHorairePage::CaseHorairePage(Session &session, const CaseHorairePageArgs &args, const EditorSeams &seams,
                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("caseHorairePage"));
    CloudStorage *storage =
        seams.storageBaseUrl.isEmpty() ? nullptr : new CloudStorage(seams.storageBaseUrl, seams.storageBucket, this);
    m_editor = new CaseHoraireEditor(*seams.webService, startOf(session, args), storage, this);
    m_dureeMode = new DureeMode(true, this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    bar->setStyleSheet(QStringLiteral("background: #800080; color: white;"));
    auto *barLayout = new QHBoxLayout(bar);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setText(QStringLiteral("←"));
    connect(back, &QToolButton::clicked, this, &CaseHorairePage::onLeavePage);
    barLayout->addWidget(back);
    m_toiletteur = new QToolButton(bar);
    m_toiletteur->setObjectName(QStringLiteral("toiletteurMenu"));
    m_toiletteur->setToolTip(Langue::listeDesEmployes());
    m_toiletteur->setPopupMode(QToolButton::InstantPopup);
    m_toiletteur->setMenu(new QMenu(m_toiletteur));
    barLayout->addWidget(m_toiletteur);
    barLayout->addStretch(1);
    outer->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    m_form = new QWidget(scroll);
    scroll->setWidget(m_form);
    outer->addWidget(scroll, 1);
    auto *form = new QVBoxLayout(m_form);

    // Client band: search, phones, names.
    m_bandeauClient = plainLabel(QString(), m_form);
    m_bandeauClient->setObjectName(QStringLiteral("bandeauClient"));
    m_bandeauClient->setStyleSheet(QStringLiteral("background: #800080; color: white; padding: 4px;"));
    form->addWidget(m_bandeauClient);
    m_recherche = clientTypeAhead(QStringLiteral("rechercheClient"), Champ::rechercheClient,
                                  QStringLiteral("Recherche client"), false);
    form->addWidget(m_recherche);

    auto *phones = new QHBoxLayout;
    m_telMaisonTypeAhead = clientTypeAhead(QStringLiteral("telMaisonTypeAhead"), Champ::telMaison,
                                           QStringLiteral("*") + Langue::telMaison(), true);
    m_telCellTypeAhead = clientTypeAhead(QStringLiteral("telCellTypeAhead"), Champ::telCell,
                                         QStringLiteral("*") + Langue::telCell(), true);
    phones->addWidget(m_telMaisonTypeAhead);
    phones->addWidget(m_telCellTypeAhead);
    m_telPlain = new QWidget(m_form);
    auto *plain = new QHBoxLayout(m_telPlain);
    plain->setContentsMargins(0, 0, 0, 0);
    for (const auto &[name, champ] : {std::pair{QStringLiteral("telMaison"), Champ::telMaison},
                                      std::pair{QStringLiteral("telCell"), Champ::telCell}}) {
        auto *swap = new QToolButton(m_telPlain);
        swap->setObjectName(QStringLiteral("inverser_") + name);
        swap->setText(champ == Champ::telMaison ? QStringLiteral("☎") : QStringLiteral("📱"));
        swap->setToolTip(Langue::inverserTel());
        connect(swap, &QToolButton::clicked, m_editor, &CaseHoraireEditor::inverserTel);
        plain->addWidget(swap);
        QLineEdit *edit = lineEdit(
            name, champ, QStringLiteral("*") + (champ == Champ::telMaison ? Langue::telMaison() : Langue::telCell()),
            m_telPlain);
        plain->addWidget(edit);
        (champ == Champ::telMaison ? m_telMaison : m_telCell) = edit;
    }
    phones->addWidget(m_telPlain);
    form->addLayout(phones);
    auto *names = new QHBoxLayout;
    names->addWidget(lineEdit(QStringLiteral("prenomClient"), Champ::prenomClient, Langue::prenom()));
    names->addWidget(lineEdit(QStringLiteral("nomClient"), Champ::nomClient, Langue::nom()));
    form->addLayout(names);

    // Animal band: the client's animals, the name, the breed and its extras.
    m_bandeauAnimal = plainLabel(QString(), m_form);
    m_bandeauAnimal->setObjectName(QStringLiteral("bandeauAnimal"));
    m_bandeauAnimal->setStyleSheet(QStringLiteral("background: #39C9BB; color: white; padding: 4px;"));
    form->addWidget(m_bandeauAnimal);
    auto *animal = new QHBoxLayout;
    m_animalMenu = new QComboBox(m_form);
    m_animalMenu->setObjectName(QStringLiteral("animalMenu"));
    connect(m_animalMenu, &QComboBox::textActivated, m_editor, &CaseHoraireEditor::onSelectAnimal);
    animal->addWidget(m_animalMenu);
    animal->addWidget(lineEdit(QStringLiteral("nomAnimal"), Champ::nomAnimal, Langue::nomAnimal()), 1);
    form->addLayout(animal);
    buildRaceField();
    form->addWidget(m_race);
    auto *extrasAnimal = new QHBoxLayout;
    extrasAnimal->addWidget(plainLabel(Langue::prixSup(), m_form));
    extrasAnimal->addWidget(lineEdit(QStringLiteral("tarifExtra"), Champ::tarifExtra, Langue::prixSup()));
    extrasAnimal->addWidget(plainLabel(Langue::minSup(), m_form));
    extrasAnimal->addWidget(lineEdit(QStringLiteral("tempsExtra"), Champ::tempsExtra, Langue::minSup()));
    form->addLayout(extrasAnimal);
    auto *photos = new QHBoxLayout;
    m_photo1 = new QLabel(m_form);
    m_photo1->setObjectName(QStringLiteral("photo1"));
    m_photo2 = new QLabel(m_form);
    m_photo2->setObjectName(QStringLiteral("photo2"));
    photos->addWidget(m_photo1);
    photos->addWidget(m_photo2);
    photos->addStretch(1);
    form->addLayout(photos);

    // Appointment: service, price, extras, start, duration, tip.
    auto *soins = new QHBoxLayout;
    m_soinsMenu = new QComboBox(m_form);
    m_soinsMenu->setObjectName(QStringLiteral("soinsMenu"));
    m_soinsMenu->setToolTip(Langue::listeSoins());
    connect(m_soinsMenu, &QComboBox::textActivated, m_editor, &CaseHoraireEditor::onSelectSoins);
    soins->addWidget(plainLabel(Langue::soins(), m_form));
    soins->addWidget(m_soinsMenu);
    m_descSoins = plainLabel(QString(), m_form);
    m_descSoins->setObjectName(QStringLiteral("descSoins"));
    soins->addWidget(m_descSoins, 1);
    form->addLayout(soins);
    auto *prices = new QHBoxLayout;
    prices->addWidget(plainLabel(Langue::prix(), m_form));
    prices->addWidget(lineEdit(QStringLiteral("prixFinal"), Champ::prixFinal, Langue::prix()));
    prices->addWidget(plainLabel(Langue::prixAvTx(), m_form));
    QLineEdit *avTx = lineEdit(QStringLiteral("prixAvTx"), Champ::prixAvTx, Langue::prixAvTx());
    avTx->setReadOnly(true);
    prices->addWidget(avTx);
    form->addLayout(prices);
    m_chips = new QWidget(m_form);
    m_chips->setObjectName(QStringLiteral("extraChips"));
    m_chipsLayout = new QHBoxLayout(m_chips);
    m_chipsLayout->setContentsMargins(0, 0, 0, 0);
    m_chipsLayout->setSpacing(8);
    form->addWidget(m_chips);
    auto *addExtra = new QPushButton(Langue::ajouterExtra(), m_form);
    addExtra->setObjectName(QStringLiteral("ajouterExtra"));
    addExtra->setFlat(true);
    addExtra->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    connect(addExtra, &QPushButton::clicked, this, [this] { openSoinsExtra(m_editor->addSoinsExtra()); });
    form->addWidget(addExtra, 0, Qt::AlignLeft);
    auto *when = new QHBoxLayout;
    when->addWidget(plainLabel(Langue::dateRdv(), m_form));
    QLineEdit *date = lineEdit(QStringLiteral("dateDebut"), Champ::dateDebut, Langue::dateRdv());
    date->setReadOnly(true);
    when->addWidget(date);
    m_duree = new DureeField(Langue::dureeMinute(), m_dureeMode, m_form);
    m_duree->setObjectName(QStringLiteral("duree"));
    connect(m_duree, &DureeField::changed, this, [this] { m_editor->edit(Champ::duree, m_duree->text()); });
    for (QLineEdit *part : {m_duree->minutesModeField(), m_duree->hoursField(), m_duree->minutesField()})
        part->installEventFilter(this);
    when->addWidget(m_duree);
    auto *fin = new QPushButton(Langue::saisirHeureFin(), m_form);
    fin->setObjectName(QStringLiteral("heureFin"));
    connect(fin, &QPushButton::clicked, this, &CaseHorairePage::showDateHeureFinPickerDialog);
    when->addWidget(fin);
    form->addLayout(when);
    auto *tip = new QHBoxLayout;
    tip->addWidget(plainLabel(Langue::pourboire(), m_form));
    tip->addWidget(lineEdit(QStringLiteral("tip"), Champ::tip, Langue::pourboire()), 1);
    form->addLayout(tip);
    form->addStretch(1);

    m_overlay = new LoadingOverlay(m_form);
    connect(m_editor, &CaseHoraireEditor::stateChanged, this, &CaseHorairePage::refresh);
    connect(m_editor, &CaseHoraireEditor::loadFailed, this, [this](const QString &error) { textToast(this, error); });
    connect(m_editor, &CaseHoraireEditor::focusNomAnimal, this, [this] {
        if (QLineEdit *name = m_edits.value(Champ::nomAnimal))
            name->setFocus();
    });
    m_editor->start();
    refresh();
}

QLineEdit *CaseHorairePage::lineEdit(const QString &name, Champ champ, const QString &placeholder, QWidget *parent)
{
    auto *edit = new QLineEdit(parent ? parent : m_form);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    connect(edit, &QLineEdit::textEdited, m_editor,
            [this, champ](const QString &text) { m_editor->edit(champ, text); });
    edit->installEventFilter(this);
    m_edits.insert(champ, edit);
    return edit;
}

TypeAheadField *CaseHorairePage::clientTypeAhead(const QString &name, Champ champ, const QString &placeholder,
                                                 bool phone)
{
    auto *field = new TypeAheadField(m_form);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->lineEdit()->setObjectName(name + QStringLiteral("Edit"));
    const auto suggestions = [this, phone](const QString &text) {
        return phone ? m_editor->suggestPhones(text) : m_editor->suggestClients(text);
    };
    field->setSuggest([suggestions](const QString &text) {
        QStringList lines;
        for (const ClientInfo &c : suggestions(text))
            lines.append(clientLine(c));
        return lines;
    });
    if (!phone)
        field->setEmptyText([this](const QString &) {
            return m_editor->text(Champ::rechercheClient).isEmpty() ? QString() : QStringLiteral("Aucun résultat");
        });
    else {
        auto *close = new QToolButton(field);
        close->setObjectName(name + QStringLiteral("Close"));
        close->setText(QStringLiteral("✕"));
        connect(close, &QToolButton::clicked, m_editor, &CaseHoraireEditor::clearClientFields);
        field->addTrailing(close);
    }
    connect(field, &TypeAheadField::edited, m_editor,
            [this, champ](const QString &text) { m_editor->edit(champ, text); });
    connect(field, &TypeAheadField::submitted, m_editor, [this, champ, phone](const QString &text) {
        if (phone)
            m_editor->submitPhone(champ, text);
        else
            m_editor->submitClientSearch(text);
    });
    connect(field, &TypeAheadField::chosen, m_editor, [this, field, suggestions](int index) {
        const QList<ClientInfo> found = suggestions(field->text());
        if (index < found.size())
            m_editor->fillClientFieldsByClientInfo(found.at(index));
    });
    return field;
}

void CaseHorairePage::buildRaceField()
{
    m_race = new TypeAheadField(m_form);
    m_race->setObjectName(QStringLiteral("raceTypeAhead"));
    m_race->lineEdit()->setObjectName(QStringLiteral("raceTypeAheadEdit"));
    m_race->setPlaceholderText(QStringLiteral("*Race"));
    m_race->setSuggest([this](const QString &text) {
        QStringList names;
        for (const RaceInfo &race : m_editor->suggestRaces(text))
            names.append(race.nomRaceFr);
        return names;
    });
    m_race->setEmptyText([](const QString &) { return QStringLiteral("Aucun résultat"); });
    connect(m_race, &TypeAheadField::edited, this, [this] { m_raceTyped = true; });
    connect(m_race, &TypeAheadField::chosen, m_editor, [this](int index) {
        m_raceTyped = false;
        const QList<RaceInfo> found = m_editor->suggestRaces(m_race->text());
        if (index < found.size())
            m_editor->chooseRace(found.at(index));
    });
    connect(m_race, &TypeAheadField::submitted, m_editor, [this](const QString &text) {
        m_raceTyped = false;
        // Refused, the typed text stays for the user to mend.
        if (!m_editor->submitRace(text)) {
            m_raceTyped = true;
            showSimpleAlert(this, QString(), QStringLiteral("Race inexistante"), QStringLiteral("fermer"),
                            QColor(0xFF800080));
        }
    });
}

void CaseHorairePage::setShown(QLineEdit *edit, const QString &text)
{
    if (edit && edit->text() != text)
        edit->setText(text);
}

void CaseHorairePage::refresh()
{
    const CaseHoraireEditor &e = *m_editor;
    m_overlay->setBusy(e.isLoading());
    m_toiletteur->setText(e.nomToiletteur());
    QMenu *menu = m_toiletteur->menu();
    menu->clear();
    for (const QString &name : e.listToiletteur())
        menu->addAction(name, m_editor, [this, name] { m_editor->onSelectToiletteuse(name); });
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        setShown(it.value(), e.text(it.key()));
    m_bandeauClient->setText(e.text(Champ::bandeauClient));
    m_bandeauAnimal->setText(e.text(Champ::bandeauAnimal));
    const bool isNew = e.isNew();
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
    const QString iconColor = e.couleurIconeClient().name();
    for (TypeAheadField *phone : {m_telMaisonTypeAhead, m_telCellTypeAhead})
        phone->lineEdit()->setStyleSheet(QStringLiteral("border-left: 4px solid %1;").arg(iconColor));
    if (QLineEdit *name = m_edits.value(Champ::nomAnimal))
        name->setReadOnly(e.animalExistant());
    {
        const QSignalBlocker block(m_animalMenu);
        m_animalMenu->clear();
        m_animalMenu->addItems(e.listNomAnimal());
        m_animalMenu->setCurrentIndex(int(e.listNomAnimal().indexOf(e.text(Champ::nomAnimal))));
    }
    {
        const QSignalBlocker block(m_soinsMenu);
        m_soinsMenu->clear();
        m_soinsMenu->addItems(e.listCodeSoins());
        m_soinsMenu->setCurrentIndex(int(e.listCodeSoins().indexOf(e.text(Champ::codeSoins))));
    }
    m_descSoins->setText(e.text(Champ::descSoins));
    if (m_duree->text() != e.text(Champ::duree))
        m_duree->setText(e.text(Champ::duree));
    const auto photo = [](QLabel *label, const QString &path) {
        QPixmap picture(path);
        label->setPixmap(path.isEmpty() || picture.isNull() ? nullImage(QSize(90, 90))
                                                            : picture.scaled(90, 90, Qt::KeepAspectRatio));
        label->setProperty("path", path);
    };
    photo(m_photo1, e.imagePath1());
    photo(m_photo2, e.imagePath2());
    refreshExtras();
}

void CaseHorairePage::refreshExtras()
{
    while (QLayoutItem *item = m_chipsLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QStringList tags = m_editor->listTagSoinsExtra();
    for (int i = 0; i < tags.size(); ++i) {
        auto *chip = new QWidget(m_chips);
        chip->setObjectName(QStringLiteral("extraChip%1").arg(i));
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(0, 0, 0, 0);
        auto *label = new QPushButton(tags.at(i), chip);
        label->setObjectName(QStringLiteral("extraChipLabel"));
        connect(label, &QPushButton::clicked, this, [this, i] { openSoinsExtra(i); });
        auto *remove = new QToolButton(chip);
        remove->setObjectName(QStringLiteral("extraChipDelete"));
        remove->setText(QStringLiteral("✕"));
        connect(remove, &QToolButton::clicked, this, [this, i] { askRemoveExtra(i); });
        row->addWidget(label);
        row->addWidget(remove);
        m_chipsLayout->addWidget(chip);
    }
    m_chipsLayout->addStretch(1);
}

void CaseHorairePage::askRemoveExtra(int index)
{
    QPointer<CaseHoraireEditor> editor(m_editor);
    showDoubleActionDialog(this, QStringLiteral("Retirer cet extra ?"), QString(), QString(), QStringLiteral("annuler"),
                           {}, QStringLiteral("SUPPRIMER"), [editor, index] {
                               if (editor)
                                   editor->removeSoinsExtra(index);
                           });
}

void CaseHorairePage::openSoinsExtra(int index)
{
    if (index < 0 || index >= m_editor->listSoinsExtraInfo().size())
        return;
    const SoinsExtraInfo extra = m_editor->listSoinsExtraInfo().at(index);
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("extraDialog"));
    dialog->setWindowTitle(QStringLiteral("Extra"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    auto *title = plainLabel(QStringLiteral("Extra"), dialog);
    layout->addWidget(title);
    auto *code = new QLineEdit(extra.codeSoinsExtra, dialog);
    code->setObjectName(QStringLiteral("codeSoinsExtra"));
    code->hide();
    auto *descRow = new QHBoxLayout;
    auto *desc = new QLineEdit(extra.descSoinsExtra, dialog);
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
    auto *amount = new QLineEdit(extra.montantSoinsExtra, dialog);
    amount->setObjectName(QStringLiteral("tarifSoinsExtra"));
    amount->setPlaceholderText(QStringLiteral("Tarif extra"));
    auto *minutes = new QLineEdit(extra.dureeSoinsExtra, dialog);
    minutes->setObjectName(QStringLiteral("tempsSoinsExtra"));
    minutes->setPlaceholderText(QStringLiteral("Minutes extra"));
    numbers->addWidget(amount);
    numbers->addWidget(minutes);
    layout->addLayout(numbers);

    QPointer<CaseHoraireEditor> editor(m_editor);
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
    connect(desc, &QLineEdit::editingFinished, dialog, [select, desc] { select(desc->text()); });
    connect(amount, &QLineEdit::editingFinished, dialog, [amount, editor] {
        amount->setText(getMoneyFormat(amount->text()));
        if (editor)
            editor->calculPrix();
    });
    connect(minutes, &QLineEdit::editingFinished, dialog, [minutes, editor] {
        minutes->setText(getIntFormat(minutes->text()));
        if (editor)
            editor->calculDuree();
    });
    for (QLineEdit *typed : {amount, minutes})
        connect(typed, &QLineEdit::textEdited, dialog, [editor] {
            if (editor)
                editor->setChanged(true);
        });

    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("annuler"), dialog);
    cancel->setObjectName(QStringLiteral("extraCancel"));
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("extraOk"));
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
    connect(ok, &QPushButton::clicked, dialog, [dialog, editor, index, code, desc, amount, minutes] {
        const QStringList values{code->text(), desc->text(), amount->text(), minutes->text()};
        dialog->close();
        if (editor)
            editor->confirmSoinsExtra(index, values.at(0), values.at(1), values.at(2), values.at(3));
    });
    dialog->open();
}

void CaseHorairePage::showDateHeureFinPickerDialog()
{
    auto *target = new QLineEdit(this);
    target->hide();
    QPointer<CaseHoraireEditor> editor(m_editor);
    dateTimePickerDialog(this, m_editor->dateFin(), target, [editor, target] {
        const QDateTime end = QDateTime::fromString(target->text().left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (editor && end.isValid())
            editor->setDateFin(end);
        target->deleteLater();
    });
}

void CaseHorairePage::onLeavePage()
{
    if (!m_editor->isChanged()) {
        popCancel(this);
        return;
    }
    askSaveBeforeLeaving(this, [this] { emit saveRequested(); });
}

bool CaseHorairePage::eventFilter(QObject *watched, QEvent *event)
{
    const bool out = event->type() == QEvent::FocusOut;
    const bool in = event->type() == QEvent::FocusIn;
    if (!out && !in)
        return QWidget::eventFilter(watched, event);
    if (watched == m_edits.value(Champ::tip)) {
        m_editor->onTipFocusChanged();
    } else if (out) {
        if (watched == m_edits.value(Champ::prixFinal))
            m_editor->onPrixFocusLost();
        else if (watched == m_edits.value(Champ::tarifExtra))
            m_editor->onTarifExtraFocusLost();
        else if (watched == m_edits.value(Champ::tempsExtra))
            m_editor->onTempsExtraFocusLost();
        else if (watched == m_duree->minutesModeField() || watched == m_duree->hoursField() ||
                 watched == m_duree->minutesField())
            m_editor->onDureeFocusLost();
    }
    return QWidget::eventFilter(watched, event);
}
