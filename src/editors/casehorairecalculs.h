#pragma once

// The appointment's proposals: price, the second amount from the tax rates,
// duration, the extras' wire text, and the hours the save sends. Widget-free
// and stateless, so the editor and its tests share one rule.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "foundation/records/clientinfo.h"
#include "foundation/records/raceinfo.h"
#include "foundation/records/searchfilters.h"
#include "foundation/records/soinsextrainfo.h"
#include "foundation/records/soinsinfo.h"

// What the price and duration are proposed from.
struct PropositionInputs {
    QList<SoinsInfo> soins;       // the services loaded for the breed and groomer
    QStringList listCodeSoins;    // their shown codes, parallel
    QString codeSoins;            // the chosen code
    QList<RaceInfo> races;        // every breed
    QString race;                 // the breed's French name
    QString tarifExtraAnimal;     // money
    QString tempsExtraAnimal;     // whole minutes
    QList<SoinsExtraInfo> extras; // the appointment's extras
};

// "Prix", or nothing when no offered service is chosen or a number cannot be read.
std::optional<QString> calculPrix(const PropositionInputs &in);
// "Av Taxes" from "Prix": the after-tax total, or, when both rates are
// negative (prices include taxes), the amount before taxes; either way the
// one a receipt of that price shows.
std::optional<QString> calculTaxes(const QString &prix, const QString &tauxTPS, const QString &tauxTVQ);
// The duration in whole minutes, or nothing as for calculPrix.
std::optional<QString> calculDuree(const PropositionInputs &in);

// Each confirmed extra as code;description;amount;minutes followed by "~";
// an extra whose tag is still the placeholder is left out.
QString soinsExtraInfoString(const QList<SoinsExtraInfo> &extras, const QStringList &tags);
// The chip label of an extra whose dialog was never confirmed.
QString soinsExtraPlaceholderTag();

// The start of the date field: its text completed from "2000-01-01 12:00",
// read as a wall-clock date-time.
QDateTime dateDebutFromText(const QString &text);
// Whole minutes from the start to end, toward zero (wall clock).
qint64 minutesBetween(const QDateTime &start, const QDateTime &end);
// start + minutes, wall clock, as the picker opens on it.
QDateTime addMinutesWall(const QDateTime &start, qint64 minutes);

// The start's decimal hours with four decimals (09:20 gives 9.3333).
QString startHoursText(const QDateTime &start);
// (duration + start hours x 60) / 60 with four decimals; past 24 over midnight.
QString endHoursText(const QString &dureeMinutes, const QString &startHours);
// Duration of a stored slot: minutes of its end minus minutes of its start.
std::optional<int> dureeOfSlot(const QString &hreDebut, const QString &hreFin);

// The storage objects a save removes: each stored photo name of the animal
// that is not "" and differs from the name saved for the same photo, as
// "brevane/<idSalon>/<name>"; a name that is not a plain file name is left alone.
QStringList photoObjectsToDelete(const QString &idSalon, const QStringList &storedNames, const QStringList &savedNames);
