/*
 * Lays out the breed form and ties its inputs to the RaceEditor, which holds the values. The
 * user's edits reach the editor through signals, and refresh() copies the editor's state back into
 * the widgets. The services are chosen in a dialog whose outcome also goes to the editor. The
 * order of construction matters: the editor first, then the widgets that refer to it, and its
 * loads last, because refresh() dereferences the widgets.
 */
#include "configuration/racepage.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/langue.h"
#include "foundation/ui/dureefield.h"
#include "foundation/ui/formwidgets.h"
#include "foundation/ui/pickers.h"
#include "foundation/ui/plaintext.h"

RacePage::RacePage(Session &session, const RacePageArgs &args, const CatalogueSeams &seams, QWidget *parent)
    : RecordPage(QStringLiteral("racePage"), parent)
{
    appBar()->setActionPointSize(12);
    m_editor = new RaceEditor(*seams.webService, session.license(), args, this);
    const RaceEditor *e = m_editor;
    Wiring wiring;
    wiring.save = [this] { m_editor->saveRace(); };
    setModel(*m_editor, wiring);

    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("form"));
    setGatedBody(form, [this] { m_editor->reloadRecord(); });
    auto *grid = new QGridLayout(form);

    m_inactif = new QCheckBox(QStringLiteral("Inactif"), form);
    m_inactif->setObjectName(QStringLiteral("inactif"));
    // clicked is emitted for the user's press but not for setChecked(), so refresh() can set the
    // box without the value coming back as an edit. textEdited on the name and price has the same
    // property towards setText().
    connect(m_inactif, &QCheckBox::clicked, m_editor, &RaceEditor::setInactif);
    grid->addWidget(m_inactif, 0, 0, 1, 14);

    m_nom = gridField(grid, 1, 0, 14, QStringLiteral("nomRace"), QStringLiteral("Race"),
                      fieldMessage(QStringLiteral("nomRaceError"), form, [e] { return e->nomError(); }), form);
    connect(m_nom, &QLineEdit::textEdited, m_editor, &RaceEditor::setNomRace);

    m_taille = gridField(grid, 2, 0, 5, QStringLiteral("taille"), QStringLiteral("Espèce"),
                         fieldMessage(QStringLiteral("tailleError"), form, [e] { return e->tailleError(); }), form);
    m_taille->setReadOnly(true);
    m_tailleMenu = dropDownButton(QStringLiteral("tailleMenu"), QStringLiteral("Espèce"), form);
    m_tailleMenu->setMenu(new QMenu(m_tailleMenu));
    m_tailleMenu->menu()->setObjectName(QStringLiteral("tailleEntries"));
    grid->addWidget(m_tailleMenu, 2, 5, Qt::AlignBottom);
    m_prix = gridField(grid, 2, 6, 3, QStringLiteral("prix"), QStringLiteral("Prix"),
                       fieldMessage(QStringLiteral("prixError"), form, [e] { return e->prixError(); }), form);
    connect(m_prix, &QLineEdit::textEdited, m_editor, &RaceEditor::setPrix);
    // editingFinished comes on Return as well as on loss of focus, so the price can be normalised
    // while the cursor is still in its field.
    connect(m_prix, &QLineEdit::editingFinished, m_editor, &RaceEditor::onPrixFocusLost);
    m_prix->installEventFilter(this);
    m_minutes = new DureeField(Langue::dureeMinute(), new DureeMode(true, this), form);
    m_minutes->setObjectName(QStringLiteral("minutes"));
    connect(m_minutes, &DureeField::changed, m_editor, [this] { m_editor->setMinutes(m_minutes->text()); });
    auto *minutesBox = new QVBoxLayout;
    minutesBox->addWidget(m_minutes);
    minutesBox->addWidget(fieldMessage(QStringLiteral("minutesError"), form, [e] { return e->minutesError(); }));
    minutesBox->addStretch();
    grid->addLayout(minutesBox, 2, 9, 1, 5);
    // The signal covers the whole application, so the slot has to sort out the moves that concern
    // the duration.
    connect(qApp, &QApplication::focusChanged, this, &RacePage::onFocusChanged);

    auto *soinsBox = new QVBoxLayout;
    soinsBox->addWidget(plainLabel(Langue::soins(), form));
    auto *soinsRow = new QHBoxLayout;
    m_soins = new QLineEdit(form);
    m_soins->setObjectName(QStringLiteral("soins"));
    m_soins->setPlaceholderText(Langue::soins());
    m_soins->setReadOnly(true);
    soinsRow->addWidget(m_soins, 1);
    auto *soinsButton = new QToolButton(form);
    soinsButton->setObjectName(QStringLiteral("soinsButton"));
    soinsButton->setText(QStringLiteral("▾"));
    connect(soinsButton, &QToolButton::clicked, this, &RacePage::showMultiSelectSoins);
    soinsRow->addWidget(soinsButton);
    soinsBox->addLayout(soinsRow);
    grid->addLayout(soinsBox, 3, 0, 1, 14);
    grid->setRowStretch(4, 1);

    addOverlay(form);

    m_editor->start();
    redraw();
}

void RacePage::refresh()
{
    const RaceEditor &e = *m_editor;
    appBar()->setTitle(e.title());
    m_inactif->setChecked(e.isInactif());
    setIfDifferent(m_nom, e.nomRace());
    setIfDifferent(m_taille, e.taille());
    setIfDifferent(m_prix, e.prix());
    // Rewritten only on a difference: the text being typed comes back from the editor unchanged
    // and must not be set over itself.
    if (m_minutes->text() != e.minutes())
        m_minutes->setText(e.minutes());
    setIfDifferent(m_soins, e.soins());
    // The menu is rebuilt only when the names differ from those it was built from. clear() deletes
    // the menu's actions, so doing it on every refresh would empty a menu the user has open.
    if (m_shownTailles != e.tailleNames()) {
        m_shownTailles = e.tailleNames();
        QMenu *menu = m_tailleMenu->menu();
        menu->clear();
        for (const QString &name : m_shownTailles)
            menu->addAction(plainActionText(name), m_editor, [this, name] { m_editor->onSelectTaille(name); });
    }
}

void RacePage::showMultiSelectSoins()
{
    // The dialog's callback may run after the page and its editor are gone; the QPointer is then
    // null and the outcome is dropped.
    QPointer<RaceEditor> editor(m_editor);
    MultiSelectDialog<QString>::open(this, m_editor->soinsChoices(), m_editor->selectedSoins(),
                                     QStringLiteral("Soins associés à la race"),
                                     [editor](const std::optional<QList<QString>> &chosen) {
                                         if (editor)
                                             editor->applySoins(chosen);
                                     });
}

// Acts on entry from outside the duration field. A move between two widgets inside it has both old
// and now inside, and is ignored. Qt passes null for a side that lies outside the application.
void RacePage::onFocusChanged(QWidget *old, QWidget *now)
{
    if (isInside(now, m_minutes) && !isInside(old, m_minutes))
        m_editor->onMinutesFocusGained();
}

bool RacePage::eventFilter(QObject *watched, QEvent *event)
{
    // A tap in the price selects its whole text, once the click has placed the cursor.
    if (watched == m_prix && event->type() == QEvent::MouseButtonRelease) {
        QPointer<QLineEdit> prix(m_prix);
        // The filter runs before the field handles the release. A zero timer fires once control is
        // back in the event loop, so the selection is not undone by the click itself.
        QTimer::singleShot(0, m_prix, [prix] { selectAllText(prix); });
    }
    // The release is passed on, not consumed, so the field still handles the click.
    return RecordPage::eventFilter(watched, event);
}
