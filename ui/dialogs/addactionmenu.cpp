/*
 * Builds the add-action popup menu from a fixed table of groups. Each captioned group becomes a
 * submenu whose icon comes from one of its operations, and each uncaptioned entry becomes a
 * separator between submenus. Within a group, each ordinal becomes an item named by its operation
 * text, 0 becomes a separator, and -1 opens a "Weitere" submenu that takes the group's later
 * entries. The captions are registered for translation before any menu is filled.
 */
#include "ui/dialogs/addactionmenu.h"

#include "engine/operations/operationtexts.h"
#include "ui/dialogs/actionimages.h"

#include <mutex>
#include <vector>

namespace pyrax {
namespace {

constexpr const char16_t* kText = u"Text bearbeiten";
constexpr const char16_t* kLineText = u"Zeilentext bearbeiten";
constexpr const char16_t* kLines = u"Zeilen bearbeiten";
constexpr const char16_t* kVariables = u"In Variable speichern";
constexpr const char16_t* kGroups = u"Aktionsgruppen";
constexpr const char16_t* kEncoding = u"Kodierung ändern";
constexpr const char16_t* kMore = u"Weitere";

// 0 stands for a separator, -1 for the "Weitere" submenu holding the rest.
constexpr int kSeparator = 0;
constexpr int kMoreFollows = -1;

struct TGroup {
    const char16_t* Caption;
    int ImageOrdinal; // an ordinal whose symbol the group shows
    std::vector<int> Ordinals;
};

const std::vector<TGroup>& groups()
{
    // For example, "Text bearbeiten" gets items 1 to 7 directly, then a "Weitere" submenu holding
    // 8 and 9.
    static const std::vector<TGroup> table {
        { kText, 1, { 1, 2, 3, 4, 5, 6, 7, kMoreFollows, 8, 9 } },
        { kLineText, 11, { 11, 12, 13, 14, 15, 16, 17, kMoreFollows, 18, 19 } },
        { kLines, 20, { 20, 25, 21, 22, 23, 24, 26 } },
        { nullptr, 0, {} },
        { kVariables, 27, { 27, 28, 29, 30, 31, 32, 33, 34 } },
        { nullptr, 0, {} },
        { kGroups, 37, { 37, 38, 39, kSeparator, 40, 41, kSeparator, 42 } },
        { nullptr, 0, {} },
        { kEncoding, 36, { 36, 35 } },
    };
    return table;
}

void addOperation(TPmItemDataList& list, int ordinal, TLanguageType language)
{
    const QString name = GetOperationTypeText(static_cast<TOperationType>(ordinal));
    TPmItemData& item = list.Add(ordinal, name);
    item.CbText = name;
    item.ImageIndex = OperationImageIndex(ordinal, language);
}

} // namespace

void RegisterAddActionMenuTexts()
{
    static std::once_flag once;
    // call_once registers the texts once, however often or from whichever threads the menu is
    // filled.
    std::call_once(once, [] { RegisterTexts({ kText, kLineText, kLines, kVariables, kGroups, kEncoding, kMore }); });
}

void FillAddActionMenu(TPmItemDataList& items, TLanguageType language)
{
    RegisterAddActionMenuTexts();
    items.Clear();
    for (const TGroup& group : groups()) {
        if (!group.Caption) {
            items.AddDelimiter();
            continue;
        }
        TPmItemData& parent = items.AddSubMenu(QString::fromUtf16(group.Caption));
        parent.ImageIndex = OperationImageIndex(group.ImageOrdinal, language);
        // After -1 this pointer moves into the "Weitere" submenu, so the rest of the group's
        // entries land there and never back in the group's own list.
        TPmItemDataList* list = &parent.List;
        for (const int ordinal : group.Ordinals) {
            if (ordinal == kSeparator)
                list->AddDelimiter();
            else if (ordinal == kMoreFollows)
                list = &list->AddSubMenu(QString::fromUtf16(kMore)).List;
            else
                addOperation(*list, ordinal, language);
        }
    }
}

} // namespace pyrax
