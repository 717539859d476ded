#pragma once

#include <QList>
#include <QStringList>

class QObject;
class QWidget;
class QWidgetAction;

// Rows of the border palette: a 40 x 20 swatch of palette colour i, then
// labels[i] with a gap of 5 on each side. Callers pass "aucun" and the seven
// border labels of the settings; a missing label shows as "".
QList<QWidget *> getArrayWidgetColor(const QStringList &labels);

// The palette as menu entries 48 high: data = the palette index (0 to 7),
// content = the row above. The caller takes getArrayColorHex()[index].
QList<QWidgetAction *> getArrayColorItemBuilder(const QStringList &labels, QObject *parent);
