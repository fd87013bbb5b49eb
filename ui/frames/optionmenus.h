#pragma once
// The option menus of the action settings window: for the wording key of a
// part of the selected action, the part types that part may switch to, as the
// entries of the verb button's drop-down menu. Which menu a key gets depends
// on the editing type of the action: whole-text actions, actions on the text
// of each line and line actions each have their own family of menus, and a
// key of another family gives an empty menu.
//
// The menus are built from the catalogues, not kept here: the operation
// catalogue says which part types follow a wording key, the windows' rows of
// the part types (frametable.h, TOptionMenuPlace) say where each stands in
// its menu, under which caption and in which submenu. The entries are
// untranslated German; TranslatedOptionMenu gives the entries to show, in the
// current language (English in lower case, as the option captions).

#include "engine/operations/operationtexts.h"
#include "kit/buttons/pmitemdata.h"
#include "runtime/text/textutils.h"

#include <QtCore/QString>

#include <vector>

namespace pyrax {

// One entry of an option menu: an option (Id = the part type's ordinal) or a
// group (Id -1, like every entry that opens a submenu) whose entries follow in
// Items.
struct TOptionMenuItem {
    int Id = -1;
    QString Caption;
    std::vector<TOptionMenuItem> Items;

    bool IsGroup() const { return !Items.empty(); }
    bool operator==(const TOptionMenuItem&) const = default;
};

using TOptionMenu = std::vector<TOptionMenuItem>;

// The menu families, chosen by the action's editing type.
enum class TOptionMenuFamily {
    omfText,        // editText
    omfTextOfLines, // editTextOfLines
    omfLines,       // every other editing type
};

// The family whose menus an action of `editing` shows.
TOptionMenuFamily OptionMenuFamilyOf(TEditingType editing);

// The untranslated menu of `key` in the family of `editing`; empty when that
// family has no menu for the key (the "save to" keys, the single-part
// operations, ottUnknown, a key of another family, a value that is no member).
const TOptionMenu& OptionMenu(TOperationTextType key, TEditingType editing);

// OptionMenu with every caption in the current language (TranslateOptionText).
TOptionMenu TranslatedOptionMenu(TOperationTextType key, TEditingType editing);

// Appends `menu` to `items` as drop-down entries: options with their number,
// groups as submenu parents (-1) with their entries.
void AddOptionMenuItems(TPmItemDataList& items, const TOptionMenu& menu);

// Empties `items` and fills them with the option menu of `key` for an action
// of `editing`, in the current language; the verb buttons of the action
// settings window call it before their menu opens.
void BuildPartTypeMenu(TOperationTextType key, TPmItemDataList& items, TEditingType editing);

// Registers every German text of the option menus with the translation
// manager (also done by the first use of the functions above; safe to call again).
void RegisterOptionMenuTexts();

} // namespace pyrax
