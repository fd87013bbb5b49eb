/*
 * Builds the add menu from the kGroups table: a captioned entry becomes a submenu holding the
 * operations GetAddMenuOperations gives for its group, and a null caption becomes a separator. For
 * each operation the catalogue's Menu.Break puts a separator before it or opens a "Weitere"
 * submenu that takes it and the rest of the group. Captions are registered for translation once,
 * before the first fill.
 */
#include "ui/actions/addactionmenu.h"

#include "engine/operations/operationcatalogue.h"
#include "engine/operations/operationtexts.h"
#include "ui/actions/actionimages.h"

#include <mutex>
#include <vector>

namespace pyrax {
namespace {

constexpr const char16_t* kText = u"Text bearbeiten";
constexpr const char16_t* kLineText = u"Zeilentext bearbeiten";
constexpr const char16_t* kLines = u"Zeilen bearbeiten";
constexpr const char16_t* kVariables = u"In Variable speichern";
constexpr const char16_t* kGroupActions = u"Aktionsgruppen";
constexpr const char16_t* kEncoding = u"Kodierung ändern";
constexpr const char16_t* kMore = u"Weitere";

// The submenus in their order; a null caption stands for a separator line.
struct TGroupEntry {
    TAddMenuGroup Group;
    const char16_t* Caption;
};
// The table's order is the menu's order.
constexpr TGroupEntry kGroups[] = {
    { TAddMenuGroup::amgText, kText },
    { TAddMenuGroup::amgLineText, kLineText },
    { TAddMenuGroup::amgLines, kLines },
    { TAddMenuGroup::amgNone, nullptr },
    { TAddMenuGroup::amgVariables, kVariables },
    { TAddMenuGroup::amgNone, nullptr },
    { TAddMenuGroup::amgGroups, kGroupActions },
    { TAddMenuGroup::amgNone, nullptr },
    { TAddMenuGroup::amgFileEncoding, kEncoding },
};

void AddOperation(TPmItemDataList& list, TOperationType op, TLanguageType language)
{
    const QString name = GetOperationTypeText(op);
    // The entry's ID is the operation's ordinal, which is how a chosen entry names its operation.
    TPmItemData& item = list.Add(static_cast<int>(op), name);
    item.CbText = name;
    item.ImageIndex = OperationImageIndex(op, language);
}

} // namespace

void RegisterAddActionMenuTexts()
{
    // call_once registers the captions just once, however many times or from however many threads
    // this runs.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterTexts({ kText, kLineText, kLines, kVariables, kGroupActions, kEncoding, kMore });
    });
}

void FillAddActionMenu(TPmItemDataList& items, TLanguageType language)
{
    RegisterAddActionMenuTexts();
    // Refilling replaces the previous contents instead of appending to them.
    items.Clear();
    for (const TGroupEntry& group : kGroups) {
        if (!group.Caption) {
            items.AddDelimiter();
            continue;
        }
        const std::vector<TOperationType> ops = GetAddMenuOperations(group.Group);
        TPmItemData& parent = items.AddSubMenu(QString::fromUtf16(group.Caption));
        // A submenu shows the symbol of its first entry.
        parent.ImageIndex = ops.empty() ? oiNone : OperationImageIndex(ops.front(), language);
        TPmItemDataList* list = &parent.List;
        for (const TOperationType op : ops) {
            switch (GetOperationInfo(op).Menu.Break) {
            case TAddMenuBreak::ambNone:
                break;
            case TAddMenuBreak::ambSeparator:
                list->AddDelimiter();
                break;
            case TAddMenuBreak::ambMore:
                // The list stays switched for the remaining operations of the group: in the text
                // group TextMultiReplace opens "Weitere" and TextCsvReplace follows it inside.
                list = &list->AddSubMenu(QString::fromUtf16(kMore)).List;
                break;
            }
            // The operation itself comes after its separator or new submenu.
            AddOperation(*list, op, language);
        }
    }
}

} // namespace pyrax
