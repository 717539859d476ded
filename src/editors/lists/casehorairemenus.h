#pragma once

// The drop-down menus of the appointment tiles: entries with an SMS entry
// that holds the SMS sub-menu, so choosing the row "SMS" itself does nothing.

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

#include "platform/widgets/tilemenu.h"

class QMenu;
class QWidget;

// Opens the menu at a global position without waiting; chosen gets the value
// of the entry picked, smsChosen the value of a sub-menu entry. The entry of
// value "sms" carries the sub-menu (disabled with it).
QMenu *popupCaseHoraireMenu(QWidget *parent, const QPoint &at, const QList<TileMenuEntry> &entries,
                            std::function<void(const QString &)> chosen,
                            std::function<void(const QString &)> smsChosen = {});
