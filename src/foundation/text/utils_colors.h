#pragma once

// Colours from hexadecimal texts, the border palette and the payment types.

#include <QColor>
#include <QString>
#include <QStringList>

#include "foundation/core/result.h"

// A colour from a hexadecimal text with or without "#", in any case: six
// digits are opaque, eight carry their own alpha first. Other lengths are read
// as they are (three digits give a fully transparent colour). "" or a
// character that is no hexadecimal digit is a format error.
Result<QColor> HexColor(const QString &text);

// The border palette, index 0 ("#ffffff") meaning no border; "#FFA500" marks
// an appointment whose mail was sent. Records compare these texts as they are.
QStringList getArrayColorHex();

// The palette's first text, no border, and the one of a sent mail.
QString noBorderColorHex();
QString mailSentBorderColorHex();

// "" (none chosen), "argent", "virement", "débit", "crédit".
QStringList getArrayTypePaiement();
