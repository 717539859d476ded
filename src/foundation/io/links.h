#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include "foundation/core/result.h"

// An address a mailto link may carry: none holding "?", "&", CR or LF,
// which would add fields or headers to the message.
bool mailtoAddressAllowed(const QString &address);
// "mailto:" the address, then "subject" (empty) and "body", each percent-
// encoded (a blank is %20, never "+"); empty for an address refused above.
QUrl mailtoUrl(const QString &body, const QString &address);
// Opens the mail program on a new message; false when the address is
// refused or the program could not be opened.
bool mailtoMultiPlatform(const QString &body, const QString &address);

// The search of an address in the map application named by the preference
// "mapApp": "Waze", "Apple map", anything else Google Maps. The address is
// one percent-encoded query component.
QUrl mapSearchUrl(const QString &address, const QString &mapApp);
// Copies the address (with its toast), then opens its map search.
void showDirection(const QString &address, const QString &mapApp, QWidget *context);

// Opens the address; fails with the address as text when it does not parse
// or the system cannot open it.
Result<bool> launchURL(const QString &address);

// Shows "Message copié dans presse-papier", then puts text on the clipboard.
void copyToClipboard(QWidget *context, const QString &text);
