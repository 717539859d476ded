/*
 * Shows the service editor in two tabs: the form with the breed checklist under it, and the
 * groomer checklist. Input signals pass the user's edits to SoinsEditor, and refresh() writes its
 * state back to the widgets, shows or hides the parts that depend on a box, and rebuilds the
 * species menu. The page adds what depends on the tabs: it stops the move to the groomers while
 * the form is invalid, and tells the editor which tab a save came from. Tab 0 is the form and tab
 * 1 the groomers throughout.
 */
#include "configuration/soinspage.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "configuration/checklistviews.h"
#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/langue.h"
#include "foundation/ui/dureefield.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/pageframe.h"
#include "foundation/ui/pagetabs.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"

namespace
{

QCheckBox *box(const QString &name, const QString &text, QWidget *parent)
{
    auto *check = new QCheckBox(text, parent);
    check->setObjectName(name);
    return check;
}

// Rewrites the field as typed through transform, the cursor kept.
void rewrite(QLineEdit *edit, const QString &shown)
{
    // setText() drops the selection and the undo history, so a text that needs no correction is
    // left alone.
    if (edit->text() == shown)
        return;
    const int at = edit->cursorPosition();
    edit->setText(shown);
    // setText() puts the cursor at the end. Typing x between A and B gives "AxB" with the cursor
    // at 2; "AXB" would move it to 3, and the next letter would land after the B. setText() does
    // not emit textEdited, so the handlers below are not entered again.
    edit->setCursorPosition(at);
}

} // namespace

SoinsPage::SoinsPage(Session &session, const SoinsPageArgs &args, const CatalogueSeams &seams, QWidget *parent)
    : RecordPage(QStringLiteral("soinsPage"), parent)
{
    appBar()->setActionPointSize(12);
    m_editor = new SoinsEditor(*seams.webService, session.license(), args, this);
    const SoinsEditor *e = m_editor;
    Wiring wiring;
    // Goes through the page's own save(), because the editor can't know which tab is shown.
    wiring.save = [this] { save(); };
    setModel(*m_editor, wiring);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    stylePageTabs(m_tabs);
    setGatedBody(m_tabs, [this] { m_editor->reloadRecord(); });

    // Tab "Infos": the form, then the breed checklist filling the rest.
    auto *infos = new QWidget(m_tabs);
    infos->setObjectName(QStringLiteral("infosTab"));
    auto *infosColumn = new QVBoxLayout(infos);
    infosColumn->setContentsMargins(0, 0, 0, 0);
    auto [scroll, form] = formScroll(infos);
    // The form and the breed checklist share the height 3 to 4. When refresh() hides the
    // checklist, its share goes to the form.
    infosColumn->addWidget(scroll, 3);
    auto *grid = new QGridLayout(form);

    m_inactif = box(QStringLiteral("inactif"), QStringLiteral("Inactif"), form);
    connect(m_inactif, &QCheckBox::clicked, m_editor, &SoinsEditor::setInactif);
    grid->addWidget(m_inactif, 0, 0, 1, 15);

    m_desc = gridField(grid, 1, 0, 10, QStringLiteral("descSoins"), QStringLiteral("Desc. soin"),
                       fieldMessage(QStringLiteral("descSoinsError"), form, [e] { return e->descError(); }), form);
    m_desc->addAction(Theme::icon(Theme::Icon::ContentCut, Theme::primaryColor()), QLineEdit::LeadingPosition);
    connect(m_desc, &QLineEdit::textEdited, m_editor, [this](const QString &text) {
        QString shown = text;
        // Only the first letter is raised: "bain doux" becomes "Bain doux". The empty test comes
        // first because at(0) is not valid on an empty string.
        if (!shown.isEmpty() && shown.at(0).isLower())
            shown[0] = shown.at(0).toUpper();
        // The field is corrected before the editor is told. A refresh set off by the edit then
        // finds both texts equal and leaves the cursor where it is. The code field below keeps the
        // same order.
        rewrite(m_desc, shown);
        m_editor->setDescSoins(shown);
    });
    m_code = gridField(grid, 1, 10, 5, QStringLiteral("codeSoins"), QStringLiteral("Code"),
                       fieldMessage(QStringLiteral("codeSoinsError"), form, [e] { return e->codeError(); }), form);
    connect(m_code, &QLineEdit::textEdited, m_editor, [this](const QString &text) {
        // The whole code is put in capitals, and the editor receives the same capitals as the
        // field shows: "abc1" is held as "ABC1".
        rewrite(m_code, text.toUpper());
        m_editor->setCodeSoins(text.toUpper());
    });

    m_espece = gridField(grid, 2, 0, 6, QStringLiteral("espece"), QStringLiteral("Espèce"),
                         fieldMessage(QStringLiteral("especeError"), form, [e] { return e->especeError(); }), form);
    m_espece->setReadOnly(true);
    m_especeMenu = dropDownButton(QStringLiteral("especeMenu"), QStringLiteral("Espèce"), form);
    m_especeMenu->setMenu(new QMenu(m_especeMenu));
    m_especeMenu->menu()->setObjectName(QStringLiteral("especeEntries"));
    grid->addWidget(m_especeMenu, 2, 6, Qt::AlignBottom);
    m_prix = gridField(grid, 2, 7, 3, QStringLiteral("prix"), QStringLiteral("Prix"),
                       fieldMessage(QStringLiteral("prixError"), form, [e] { return e->prixError(); }), form);
    connect(m_prix, &QLineEdit::textEdited, m_editor, &SoinsEditor::setPrix);
    // Return triggers this too, not only leaving the field.
    connect(m_prix, &QLineEdit::editingFinished, m_editor, &SoinsEditor::onPrixFocusLost);
    m_minutes = new DureeField(Langue::dureeMinute(), new DureeMode(true, this), form);
    m_minutes->setObjectName(QStringLiteral("minutes"));
    connect(m_minutes, &DureeField::changed, m_editor, [this] { m_editor->setMinutes(m_minutes->text()); });
    auto *minutesBox = new QVBoxLayout;
    minutesBox->addWidget(m_minutes);
    minutesBox->addWidget(fieldMessage(QStringLiteral("minutesError"), form, [e] { return e->minutesError(); }));
    minutesBox->addStretch();
    grid->addLayout(minutesBox, 2, 10, 1, 5);
    // Connected to the application, since the duration field holds widgets of its own and entry
    // into it as a whole shows only in the old and new focus.
    connect(qApp, &QApplication::focusChanged, this, &SoinsPage::onFocusChanged);

    QWidget *bandWidget = band(QStringLiteral("bande"), form);
    // The band is one line of the page's font high.
    bandWidget->setFixedHeight(fontMetrics().height());
    grid->addWidget(bandWidget, 3, 0, 1, 15);

    m_extra = box(QStringLiteral("isExtra"), QStringLiteral("est Extra"), form);
    connect(m_extra, &QCheckBox::clicked, m_editor, &SoinsEditor::setExtra);
    grid->addWidget(m_extra, 4, 0, 1, 7);
    // The field and its button share one container, so refresh() can hide both together when "est
    // Extra" is off. Hiding keeps the parents' text, and a save still sends it.
    m_parentsBox = new QWidget(form);
    auto *parentsRow = new QHBoxLayout(m_parentsBox);
    parentsRow->setContentsMargins(0, 0, 0, 0);
    m_parents = new QLineEdit(m_parentsBox);
    m_parents->setObjectName(QStringLiteral("soinsParents"));
    m_parents->setPlaceholderText(QStringLiteral("Soins parents"));
    m_parents->setToolTip(plainToolTip(QStringLiteral("Soins parents")));
    m_parents->setReadOnly(true);
    m_parents->addAction(Theme::icon(Theme::Icon::ContentCut, Theme::primaryColor()), QLineEdit::LeadingPosition);
    parentsRow->addWidget(m_parents, 1);
    auto *parentsButton = new QToolButton(m_parentsBox);
    parentsButton->setObjectName(QStringLiteral("soinsParentsButton"));
    parentsButton->setText(QStringLiteral("▾"));
    connect(parentsButton, &QToolButton::clicked, this, &SoinsPage::showMultiSelectSoins);
    parentsRow->addWidget(parentsButton);
    grid->addWidget(m_parentsBox, 4, 7, 1, 8);

    m_tarifFixe = box(QStringLiteral("tarifFixe"), QStringLiteral("Tarif fixe"), form);
    connect(m_tarifFixe, &QCheckBox::clicked, m_editor, &SoinsEditor::setTarifFixe);
    grid->addWidget(m_tarifFixe, 5, 0, 1, 7);
    m_tempsFixe = box(QStringLiteral("tempsFixe"), QStringLiteral("Temps fixe"), form);
    connect(m_tempsFixe, &QCheckBox::clicked, m_editor, &SoinsEditor::setTempsFixe);
    grid->addWidget(m_tempsFixe, 5, 7, 1, 8);
    m_toutesRaces = box(QStringLiteral("toutesRaces"), QStringLiteral("Pour toutes races"), form);
    connect(m_toutesRaces, &QCheckBox::clicked, m_editor, &SoinsEditor::setPourToutesRaces);
    grid->addWidget(m_toutesRaces, 6, 0, 1, 7);
    m_dispoWeb = box(QStringLiteral("dispoWeb"), QStringLiteral("Dispo. RDV web"), form);
    connect(m_dispoWeb, &QCheckBox::clicked, m_editor, &SoinsEditor::setDispoWeb);
    grid->addWidget(m_dispoWeb, 6, 7, 1, 8);
    grid->setRowStretch(7, 1);

    // The view works on the checklist owned by the editor, so the ticks outlast its being hidden
    // and are read from there when saving.
    m_races = new RaceChecklistView(m_editor->races(), infos);
    infosColumn->addWidget(m_races, 4);
    m_tabs->addTab(infos, Langue::infos());

    m_toiletteurs = new ToiletteurChecklistView(m_editor->toiletteurs(), m_tabs);
    m_tabs->addTab(m_toiletteurs, QStringLiteral("Toiletteur"));
    // Connected once both tabs exist: adding the first tab makes it current and emits
    // currentChanged, which is not a move by the user.
    connect(m_tabs, &QTabWidget::currentChanged, this, &SoinsPage::onTabChanged);

    addOverlay(m_tabs);
    // The return to tab 0 passes through onTabChanged(), which checks nothing in that direction.
    connect(m_editor, &SoinsEditor::showInfos, this, [this] { m_tabs->setCurrentIndex(0); });

    // Last, because start() emits stateChanged before it returns, and a refresh at that moment
    // needs the widgets to exist.
    m_editor->start();
    redraw();
}

// Safe to repeat at each change of state: setChecked() and setText() do not emit the clicked and
// textEdited signals that carry edits to the editor.
void SoinsPage::refresh()
{
    const SoinsEditor &e = *m_editor;
    appBar()->setTitle(e.title());
    m_inactif->setChecked(e.isInactif());
    setIfDifferent(m_desc, e.descSoins());
    setIfDifferent(m_code, e.codeSoins());
    setIfDifferent(m_espece, e.espece());
    setIfDifferent(m_prix, e.prix());
    if (m_minutes->text() != e.minutes())
        m_minutes->setText(e.minutes());
    setIfDifferent(m_parents, e.soinsParents());
    m_extra->setChecked(e.isExtra());
    m_parentsBox->setVisible(e.isExtra());
    m_tarifFixe->setChecked(e.isTarifFixe());
    m_tempsFixe->setChecked(e.isTempsFixe());
    m_toutesRaces->setChecked(e.isPourToutesRaces());
    m_dispoWeb->setChecked(e.isDispoWeb());
    // The breed list has no use while the service applies to all breeds; its ticks are kept and
    // reappear when the box is cleared.
    m_races->setVisible(!e.isPourToutesRaces());
    m_races->setTailleNames(e.tailleNames());
    // Compared with the names last shown, so that an open menu loses its entries only if the
    // species really changed. Each action captures its name by copy, as m_shownEspeces is replaced
    // later.
    if (m_shownEspeces != e.especeNames()) {
        m_shownEspeces = e.especeNames();
        QMenu *menu = m_especeMenu->menu();
        menu->clear();
        for (const QString &name : m_shownEspeces)
            menu->addAction(plainActionText(name), m_editor, [this, name] { m_editor->onSelectEspece(name); });
    }
}

void SoinsPage::save()
{
    m_editor->saveSoins(m_tabs->currentIndex() == 1);
}

// Checks the form on a move from tab 0 to tab 1 and lets other moves pass. A valid form also asks
// for the groomers again.
void SoinsPage::onTabChanged(int index)
{
    const int before = m_shownTab;
    // Must be updated before setCurrentIndex(0), which re-enters this slot. With an empty
    // description, the first call sets 1 and fails the check; the nested call sees before at 1,
    // sets 0 and returns, so the next attempt is checked again.
    m_shownTab = index;
    if (index != 1 || before != 0)
        return;
    if (!m_editor->validateInfos()) {
        m_tabs->setCurrentIndex(0);
        return;
    }
    // Shown again after a failed load: one more try for the groomers.
    m_editor->toiletteurs().load();
}

void SoinsPage::showMultiSelectSoins()
{
    // Guards the callback in case the editor is destroyed while the dialog is still open.
    QPointer<SoinsEditor> editor(m_editor);
    MultiSelectDialog<QString>::open(this, m_editor->parentChoices(), m_editor->selectedParents(),
                                     QStringLiteral("Soins parents"),
                                     [editor](const std::optional<QList<QString>> &chosen) {
                                         if (editor)
                                             editor->applyParents(chosen);
                                     });
}

void SoinsPage::onFocusChanged(QWidget *old, QWidget *now)
{
    // The duration field is entered when the focus comes from outside all of it.
    if (isInside(now, m_minutes) && !isInside(old, m_minutes))
        m_editor->onMinutesFocusGained();
}
