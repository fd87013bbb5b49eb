/*
 * Builds each option menu once from the operation catalogue and the part types' menu places, and
 * keeps it in a map keyed by menu family and wording key. AllMenus builds that map the first time
 * it is called, and OptionMenu returns menus from it by reference. Before its first lookup,
 * OptionMenu registers every caption with the language manager once. TranslatedOptionMenu copies a
 * menu with translated captions. AddOptionMenuItems and BuildPartTypeMenu turn a menu into
 * drop-down entries, and each group becomes a submenu.
 */
#include "ui/frames/optionmenus.h"

#include "ui/frames/frametable.h"
#include "ui/frames/optioncaptions.h"

#include "engine/operations/operationcatalogue.h"

#include "runtime/system/translation.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace pyrax {
namespace {

// A menu of one family, by its wording key.
using TMenus = std::map<std::pair<TOptionMenuFamily, TOperationTextType>, TOptionMenu>;

constexpr const char16_t* kRangeAccusative = u"einen Bereich";
constexpr const char16_t* kRangeDative = u"einem Bereich";
constexpr const char16_t* kNumbering = u"Nummerierung";

// The submenu caption of a group. omgNone gives an empty string, but BuildMenuOfParts only calls
// this for a real group.
QString GroupCaption(TOptionMenuGroup group)
{
    switch (group) {
    case TOptionMenuGroup::omgRange:
        return QString::fromUtf16(kRangeAccusative);
    case TOptionMenuGroup::omgRangeDative:
        return QString::fromUtf16(kRangeDative);
    case TOptionMenuGroup::omgNumbering:
        return QString::fromUtf16(kNumbering);
    case TOptionMenuGroup::omgNone:
        break;
    }
    return {};
}

// The menu of the part types in `range` that have a place in an option
// menu, in the order of their places; neighbours of one group go into one
// submenu. Empty when none has a place.
TOptionMenu BuildMenuOfParts(TPartTypeRange range)
{
    std::vector<std::pair<TOperationPartType, TOptionMenuPlace>> placed;
    // Walks the ordinals from First to Last, both included. A range whose First lies after Last
    // yields no parts and so an empty menu.
    for (int ordinal = static_cast<int>(range.First); ordinal <= static_cast<int>(range.Last); ++ordinal) {
        const auto part = static_cast<TOperationPartType>(ordinal);
        // A place of 0 or less means the part type has no entry in any option menu.
        if (const TOptionMenuPlace place = OptionMenuPlaceOf(part); place.Place > 0)
            placed.emplace_back(part, place);
    }
    // The sort is stable, so part types with equal places keep their ordinal order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.second.Place < b.second.Place; });
    TOptionMenu menu;
    // The group of the previous entry. A submenu opens only when the group changes, so places 5, 6
    // and 7 in omgRange fill one submenu. An ungrouped place 6 would split them into two submenus
    // with the same caption.
    TOptionMenuGroup openGroup = TOptionMenuGroup::omgNone;
    for (const auto& [part, place] : placed) {
        TOptionMenuItem option{ static_cast<int>(part), QString::fromUtf16(place.Caption), {} };
        if (place.Group == TOptionMenuGroup::omgNone) {
            menu.push_back(std::move(option));
        } else {
            // The header gets Id -1 and starts empty. Either this header or the one opened for the
            // previous entry of the same group is menu.back(), which the next line fills.
            if (place.Group != openGroup)
                menu.push_back({ -1, GroupCaption(place.Group), {} });
            menu.back().Items.push_back(std::move(option));
        }
        openGroup = place.Group;
    }
    return menu;
}

// Every option menu, built from the catalogues: the menu of a wording key in
// a family holds the part types of the operation part that key introduces,
// for the operations whose editing type shows that family.
const TMenus& AllMenus()
{
    // Built on the first call only. C++ initialises a function-local static once, even when
    // threads call at the same time.
    static const TMenus menus = [] {
        TMenus built;
        for (const TOperationInfo& info : OperationCatalogue()) {
            const TOptionMenuFamily family = OptionMenuFamilyOf(info.EditingType);
            const std::pair<TOperationTextType, TPartTypeRange> sides[] = {
                { info.LeftWording, info.Left },
                { info.RightWording, info.Right },
            };
            for (const auto& [key, range] : sides) {
                // The first operation that yields a (family, key) pair decides its menu, and later
                // operations with that pair are skipped. ottUnknown never gets a menu.
                if (key == TOperationTextType::ottUnknown || built.contains({ family, key }))
                    continue;
                // Empty menus are not stored, so looking up that pair falls through to kNoMenu.
                if (TOptionMenu menu = BuildMenuOfParts(range); !menu.empty())
                    built.emplace(std::pair{ family, key }, std::move(menu));
            }
        }
        return built;
    }();
    return menus;
}

// Registers the captions of group headers and options alike, recursing into submenus.
void RegisterItems(TLanguageManager& manager, const TOptionMenu& menu)
{
    for (const TOptionMenuItem& item : menu) {
        manager.Add(item.Caption);
        RegisterItems(manager, item.Items);
    }
}

// call_once runs the registration once per process, however many lookups come first.
// RegisterOptionMenuTexts can still be called directly again.
void RegisterOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterOptionMenuTexts(); });
}

// Keeps every Id and the nesting, and translates only the captions, recursively.
TOptionMenu Translated(const TOptionMenu& menu)
{
    TOptionMenu result;
    result.reserve(menu.size());
    for (const TOptionMenuItem& item : menu)
        result.push_back({ item.Id, TranslateOptionText(item.Caption), Translated(item.Items) });
    return result;
}

// Returned by reference for pairs without a menu. It lives as long as the program, so the
// reference stays valid.
const TOptionMenu kNoMenu;

} // namespace

void RegisterOptionMenuTexts()
{
    auto& manager = TLanguageManager::Instance();
    for (const auto& [key, menu] : AllMenus())
        RegisterItems(manager, menu);
}

// Only editText and editTextOfLines have their own family, and every other editing type, including
// editFile and editVariable, shares the line menus.
TOptionMenuFamily OptionMenuFamilyOf(TEditingType editing)
{
    switch (editing) {
    case TEditingType::editText:
        return TOptionMenuFamily::omfText;
    case TEditingType::editTextOfLines:
        return TOptionMenuFamily::omfTextOfLines;
    default:
        return TOptionMenuFamily::omfLines;
    }
}

const TOptionMenu& OptionMenu(TOperationTextType key, TEditingType editing)
{
    // Registration goes through AllMenus, so the first call here also builds the map.
    RegisterOnce();
    const auto it = AllMenus().find({ OptionMenuFamilyOf(editing), key });
    return it == AllMenus().end() ? kNoMenu : it->second;
}

TOptionMenu TranslatedOptionMenu(TOperationTextType key, TEditingType editing)
{
    return Translated(OptionMenu(key, editing));
}

// Every header BuildMenuOfParts makes receives at least one entry, so IsGroup is true for each
// one.
void AddOptionMenuItems(TPmItemDataList& items, const TOptionMenu& menu)
{
    for (const TOptionMenuItem& item : menu) {
        if (item.IsGroup())
            AddOptionMenuItems(items.AddSubMenu(item.Caption).List, item.Items);
        else
            items.Add(item.Id, item.Caption);
    }
}

void BuildPartTypeMenu(TOperationTextType key, TPmItemDataList& items, TEditingType editing)
{
    // Clearing first means a second fill replaces the entries instead of appending to them.
    items.Clear();
    AddOptionMenuItems(items, TranslatedOptionMenu(key, editing));
}

} // namespace pyrax
