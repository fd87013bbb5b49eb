#pragma once
// The checks of the name dialogs, apart from any widget: renaming an action,
// a profile, a shared profile or a category, naming a new category, and the
// name under which the action list is saved. They decide when the confirm
// button is enabled, when Enter confirms, and what confirming leads to.

#include "ui/shell/forminterfaces.h"

#include <QtCore/QString>

#include <functional>

namespace pyrax {

// What a name dialog names.
enum class TNameKind {
    nkAction,        // an action: any text
    nkProfile,       // a profile of a category
    nkSharedProfile, // a profile of the shared folder
    nkCategory,      // an existing category, renamed
    nkNewCategory,   // a new category
    nkSaveProfile,   // the profile the action list is saved as (may replace one)
};

// The kind the rename dialog checks in `mode`.
TNameKind NameKindOf(TActionDisplayMode mode);

// Registers the German texts of the checks' messages.
void RegisterNameCheckTexts();

// True when `name` holds more than white space.
bool HasName(const QString& name);

// Whether the confirm button is enabled: a name that holds more than white
// space and, when `oldName` is given (the rename dialog), differs from it (a
// change of letter case counts).
bool CanConfirmName(const QString& oldName, const QString& newName);

// True when `kind` names a file or a folder.
bool NamesFile(TNameKind kind);

// True when `name` can name a file or folder of `kind` in its folder: a
// single file name that leaves no folder (no "/", not "." or ".."), holds no
// character that a file name on a common system cannot hold, and fits the
// file system's length limit with the profile extension. Any name with more
// than white space fits an action.
bool IsUsableName(TNameKind kind, const QString& name);

// Answers whether a name is taken already (a file or folder of that name
// exists); called only with usable names.
using TNameTaken = std::function<bool(const QString& name)>;

// What confirming `newName` leads to.
struct TNameVerdict {
    // The dialog closes and answers the name as typed.
    bool Accepted = false;
    // The message shown when it stays open (translated); empty: nothing shown.
    QString Message;
};

// Confirming `newName` (by the button or by Enter): nothing for a name of
// white space only; an unusable name and a taken one (not for actions and
// not for the saved profile, which may replace one) are refused with their
// message; any other name is accepted.
TNameVerdict CheckNewName(TNameKind kind, const QString& newName, const TNameTaken& taken);

} // namespace pyrax
