#pragma once

// The menus of one calendar entry as data: which menu a slot type opens,
// the items of each menu in their order, what each title does, and the texts
// and fields the items post or show. No widget is touched here.

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "foundation/records/casehoraire.h"
#include "foundation/ui/theme.h"

enum class EntryMenuKind {
    None,            // no menu opens
    Empty,           // a menu without items (an amount entry)
    Appointment,     // 20 items
    Reminder,        // 3 items
    Availability,    // 4 items
    NonAvailability, // 6 items
    Group,           // several clients at one time, 8 items
    GroupClient,     // several animals of one client, 20 items
};

// What a chosen title runs; the same title runs the same action in every
// menu that has it.
enum class EntryAction {
    None,
    NewCaseHoraire,
    Cancel, // "Annuler" and "SUPPRIMER": status 99 after a confirmation
    Confirm,
    SmsConfirmation,
    ClientArrived,
    NoShow,
    Registered,
    MessageLeft,
    CareFinished,
    Call,
    Sms,
    ActionCaseHoraire,
    Directions,
    ClientCard,
    AnimalCard,
    Recu,
    AttenteList,
    Copy,
    Cut,
    Paste,
    Open, // "Ouvrir" and "Modifier": the non-availability editor
    SendReminder,
    CancelReminder,
    Email,
};

struct EntryMenuItem {
    QString title;
    std::optional<Theme::Icon> icon; // none: an empty place of the grid
};

struct EntryMenuLook {
    QColor background;
    int maxColumn = 4;
};

// The menu of an entry: the long press's slot type ("-2000" and "-2001" for
// groups) and the type of the entry's record ("" when it has none).
EntryMenuKind entryMenuKind(const QString &entryType, const QString &recordType);
const QList<EntryMenuItem> &entryMenuItems(EntryMenuKind kind);
EntryMenuLook entryMenuLook(EntryMenuKind kind);

// Compared character for character, line breaks and leading blanks included.
EntryAction entryAction(const QString &title);
// The status an item sets ("" for an item that sets none).
QString entryActionStatus(EntryAction action);

// The clipboard bar's text of a copied or cut appointment: its hours, phone,
// client, animal and breed, services and price.
QString caseHoraireClipboardRow(const CaseHoraire &record);

// The reminder update: 777 cancels the reminder, 888 sends it.
QList<QPair<QString, QString>> animalRappelFields(const QString &idAnimal, int code);
