#pragma once

// The group menus' runs over every appointment of a group, as data: the ids
// of a group and what each confirmed item sets and sends.

#include <QString>
#include <QStringList>
#include <optional>

#include "interactions/casehorairemenu.h"

// The ids of a group entry: each followed by ";", the last empty piece dropped.
QStringList groupIds(const QString &idCaseHoraire);

enum class GroupFollowUp {
    None,
    Confirmation, // one confirmation message for the whole group
    CareFinished, // one care-finished message for the whole group
};

// An item that runs over the group once confirmed.
struct GroupRun {
    QString dialogTitle;
    QString confirmText;
    QString idStatut;
    bool toastReplies = true; // "error" replies of the status requests are shown
    bool needsCell = false;   // refused without the first record's cell phone
    GroupFollowUp followUp = GroupFollowUp::None;
};

// The run of a group item; none for an item that runs without the dialog.
std::optional<GroupRun> groupRun(EntryAction action);
