/*
 * Builds the context-menu item lists for the overview's category pane and profile pane from a
 * TOverviewMenuState snapshot. Each builder first registers the captions once, then appends items
 * in a fixed order with delimiters, and sets id, caption, image and enabled flag through the local
 * Add helper. Which items are enabled follows from whether an entry is chosen, whether it is the
 * shared one and, for profiles, whether a profile is chosen. The profile menu ends with a
 * move-to-category submenu holding one item per entry.
 */
#include "ui/profiles/overviewmenus.h"

#include "runtime/system/translation.h"

namespace pyrax {
namespace {

constexpr const char16_t* kNew = u"Neu";
constexpr const char16_t* kRename = u"Umbenennen";
constexpr const char16_t* kDelete = u"Löschen";
constexpr const char16_t* kImport = u"Importieren";
constexpr const char16_t* kExport = u"Exportieren";
constexpr const char16_t* kExportAll = u"Alle exportieren";
constexpr const char16_t* kShow = u"Im Explorer zeigen";
constexpr const char16_t* kMoveTo = u"Verschiebe in Kategorie";

TPmItemData& Add(TPmItemDataList& items, int id, const char16_t* caption, int image, bool enabled)
{
    TPmItemData& item = items.Add(id, QString::fromUtf16(caption));
    item.ImageIndex = image;
    item.Enabled = enabled;
    return item;
}

} // namespace

void RegisterOverviewMenuTexts()
{
    static const bool done = [] {
        RegisterTexts({ kNew, kRename, kDelete, kImport, kExport, kExportAll, kShow, kMoveTo });
        return true;
    }();
    (void)done;
}

TPmItemDataList CategoryMenuItems(const TOverviewMenuState& state)
{
    RegisterOverviewMenuTexts();
    // own: a real category is chosen, not the shared entry, which gets no rename, delete, import
    // or export.
    const bool own = state.EntryChosen() && !state.SharedChosen();
    TPmItemDataList items;
    Add(items, ccNew, kNew, oimNew, true);
    Add(items, ccRename, kRename, oimRename, own);
    Add(items, ccDelete, kDelete, oimDelete, own);
    items.AddDelimiter();
    Add(items, ccImport, kImport, oimImport, own);
    Add(items, ccExport, kExport, oimExport, own);
    // Export all stays enabled even when nothing is chosen.
    Add(items, ccExportAll, kExportAll, oimExport, true);
    items.AddDelimiter();
    Add(items, ccShow, kShow, oimShow, state.EntryChosen());
    return items;
}

TPmItemDataList ProfileMenuItems(const TOverviewMenuState& state)
{
    RegisterOverviewMenuTexts();
    // one: an entry is chosen and a profile within it.
    const bool one = state.EntryChosen() && state.ProfileChosen;
    TPmItemDataList items;
    Add(items, pcRename, kRename, oimRename, one);
    Add(items, pcDelete, kDelete, oimDelete, one);
    items.AddDelimiter();
    Add(items, pcImport, kImport, oimImport, state.EntryChosen());
    Add(items, pcExport, kExport, oimExport, one);
    Add(items, pcExportAll, kExportAll, oimExport, state.EntryChosen() && state.HasProfiles);
    items.AddDelimiter();
    Add(items, pcShow, kShow, oimShow, one);
    items.AddDelimiter();
    TPmItemData& move = items.AddSubMenu(QString::fromUtf16(kMoveTo));
    move.ImageIndex = oimMove;
    // A profile of the shared entry cannot be moved.
    move.Enabled = one && !state.SharedChosen();
    // Filled also while disabled, so the entry still shows as a submenu.
    for (int i = 0; i < state.Entries.size(); ++i) {
        // The shared entry is offered as a target only while its folder exists.
        if (i == state.SharedEntry && !state.SharedFolderExists)
            continue;
        // The id maps back to the entry index: entry 2 becomes kMoveFirst + 2.
        TPmItemData& target = move.List.Add(kMoveFirst + i, state.Entries.at(i));
        // Every entry but the shared one is marked Literal.
        target.Literal = i != state.SharedEntry;
        // The category the profile is already in is shown but disabled.
        target.Enabled = i != state.ChosenEntry;
    }
    return items;
}

} // namespace pyrax
