#pragma once

// The texts of the calendar invitation ("invite.ics") and of the contact card
// ("contact.vcf"). Values are escaped for their format, so a value can never
// add or break a line, and are put in as given: a value that holds a
// placeholder-like word is left as it is.

#include <QString>

// One iCalendar event in the America/New_York zone, lines joined by LF with
// none after the last. date is eight digits (yyyyMMdd), hrDeb and hrFin four
// (HHmm); summary and description are desc, no location is given, and a
// display alarm rings one hour before. The UID is made of the salon and the
// slot, so each appointment keeps its own entry in the guest's calendar and a
// new invitation for the same slot updates it. endDate (yyyyMMdd) is the day
// of hrFin when the event ends on a later day; "" means date.
QString getIcsText(const QString &title, const QString &date, const QString &hrDeb, const QString &hrFin,
                   const QString &desc, const QString &idCaseHoraire, const QString &idSalon,
                   const QString &endDate = QString());

// A vCard 2.1 of a client and animal, LF after each line but the last. Names,
// animal, breed, e-mail and address lose their accents; phones are grouped
// with "-"; the phone, e-mail and address lines are left out when empty.
QString getVcfText(const QString &prenom, const QString &nom, const QString &telCell, const QString &telMaison,
                   const QString &animal, const QString &race, const QString &adresse, const QString &courriel);

// A TEXT value as RFC 5545 and vCard write it: backslash, semicolon and comma
// escaped, every line break as "\n".
QString escapeCalendarText(const QString &value);
