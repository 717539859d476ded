/*
 * Turns a list of entries into a popup menu and reports the pick through callbacks. The value of
 * an entry, not its label, is what reaches the callback, so a label can be reworded without
 * touching the callers. The menu is shown without blocking: the function returns at once and the
 * callbacks run later, from the triggered signal.
 */
#include "editors/lists/casehorairemenus.h"

#include <QMenu>

#include "editors/lists/casehorairetiles.h"
#include "foundation/ui/plaintext.h"

QMenu *popupCaseHoraireMenu(QWidget *parent, const QPoint &at, const QList<TileMenuEntry> &entries,
                            std::function<void(const QString &)> chosen, std::function<void(const QString &)> smsChosen)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("appointmentMenu"));
    // Qt deletes the menu once it closes, so a caller that keeps the returned pointer must expect
    // it to dangle after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTipsVisible(true);
    for (const TileMenuEntry &entry : entries) {
        // Without smsChosen an "sms" entry takes the plain path below and reports "sms" through
        // chosen.
        if (entry.value == QLatin1String("sms") && smsChosen) {
            QMenu *sms = menu->addMenu(entry.icon, plainActionText(entry.label));
            sms->setObjectName(QStringLiteral("smsMenu"));
            sms->menuAction()->setData(entry.value);
            sms->menuAction()->setEnabled(entry.enabled);
            for (const TileMenuEntry &item : getSmsMenuItems()) {
                QAction *action = sms->addAction(item.icon, plainActionText(item.label));
                action->setData(item.value);
                action->setEnabled(entry.enabled);
                QObject::connect(action, &QAction::triggered, menu,
                                 [smsChosen, value = item.value] { smsChosen(value); });
            }
            continue;
        }
        QAction *action = menu->addAction(entry.icon, plainActionText(entry.label));
        action->setData(entry.value);
        action->setEnabled(entry.enabled);
        // The value is captured by copy, since the entries may be gone by the time the user picks.
        QObject::connect(action, &QAction::triggered, menu, [chosen, value = entry.value] {
            if (chosen)
                chosen(value);
        });
    }
    menu->popup(at);
    return menu;
}
