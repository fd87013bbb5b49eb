/*
 * Holds the file list window's decisions that need no widget, each a pure function of its inputs
 * except for the translated captions. Row selections pass through a sort-then-merge pass into runs
 * that neither overlap nor touch, and SelectionOfRuns turns such runs back into whole-row ranges
 * of a model. Captions are translated with Tr after RegisterFileListTexts has registered kTexts,
 * and that registration happens only on the first call.
 */
#include "ui/filelists/filelistrules.h"

#include "engine/events/messages.h"
#include "runtime/system/translation.h"

#include <algorithm>

namespace pyrax {
namespace {

// Every German caption this file translates must be listed here, because RegisterFileListTexts
// registers only these.
constexpr const char16_t* kTexts[] = {
    u"Dateien",
    u"Ordner",
    u"Zuletzt verwendet",
    u"Verschiedene",
    u"Liste leeren",
    u"Alles auswählen",
    u"Auswahl umkehren",
    u"Ausgewählte Einträge",
    u"Exklusiv aktivieren",
    u"Aktivieren",
    u"Deaktivieren",
    u"Entfernen",
    u"Im Dateimanager zeigen",
    u"Öffnen",
    u"Auswahl nach Status",
    u"Aktivierte auswählen",
    u"Deaktivierte auswählen",
    u"Filter",
};

// A menu caption: translated, in upper case.
QString MenuText(const char16_t* german)
{
    // Translated first, then upper-cased: "Liste leeren" becomes "LISTE LEEREN" when the text
    // stays German.
    return Tr(QString::fromUtf16(german)).toUpper();
}

} // namespace

void RegisterFileListTexts()
{
    // A function-local static runs the lambda once, so later calls from the caption builders cost
    // only a check.
    static const bool done = [] {
        for (const char16_t* text : kTexts)
            RegisterText(QString::fromUtf16(text));
        return true;
    }();
    (void)done;
}

TEncodingCaption EncodingCaptionFor(const QList<std::uint32_t>& codePages)
{
    // With no row selected the result is eckKeep with code page 0, and the button stays as it is.
    if (codePages.isEmpty())
        return {};
    const std::uint32_t first = codePages.constFirst();
    // For example {65001, 65001, 65001} gives eckCodePage 65001, while {65001, 1252, 65001} fails
    // at the second value and gives eckVarious with code page 0.
    const bool same =
        std::all_of(codePages.cbegin(), codePages.cend(), [first](std::uint32_t cp) { return cp == first; });
    if (same)
        return { TEncodingCaption::eckCodePage, first };
    return { TEncodingCaption::eckVarious, 0 };
}

TSortingSettings SortingAfterHeaderClick(const TSortingSettings& current, TFileProperty property)
{
    TSortingSettings next = current;
    next.FKind = property;
    // For example, Name up and a click on Name gives Name down, a further click gives Name up, and
    // a click on Size then gives Size up. Every other field is copied from current.
    if (current.FKind == property)
        next.FDirection = current.FDirection == TSortDirection::sodUp ? TSortDirection::sodDown : TSortDirection::sodUp;
    else
        next.FDirection = TSortDirection::sodUp;
    return next;
}

QString FilterButtonCaption(int filteredCount)
{
    RegisterFileListTexts();
    // Two spaces stand before the bracket, so 1234 gives "Filter...  (1234)".
    return Tr(QStringLiteral("Filter")) + QStringLiteral("...  (") + QString::number(filteredCount) + u')';
}

int CheckClickMessage(bool rowSelected, bool nowChecked)
{
    // A selected row announces the shown file, whether the box was just checked or unchecked.
    if (rowSelected)
        return MSG_SELECTED_FILE_CHANGED;
    // 0 means the caller sends no message.
    return nowChecked ? MSG_UPDATE_PREVIEW : 0;
}

std::vector<TRowRun> RunsOfRows(std::vector<int> rows)
{
    // Sorting first lets a single pass merge the rows. Duplicates end up adjacent, and the test
    // below Last + 1 then absorbs them.
    std::sort(rows.begin(), rows.end());
    std::vector<TRowRun> runs;
    for (const int row : rows) {
        // std::max keeps Last when a duplicate row repeats it. For example {7, 3, 4, 4, 9, 5}
        // sorts to 3, 4, 4, 5, 7, 9 and merges into {3,5}, {7,7}, {9,9}.
        if (!runs.empty() && row <= runs.back().Last + 1)
            runs.back().Last = std::max(runs.back().Last, row);
        else
            runs.push_back({ row, row });
    }
    return runs;
}

std::vector<TRowRun> SelectedRowRuns(const QItemSelection& selection)
{
    std::vector<TRowRun> ranges;
    ranges.reserve(static_cast<std::size_t>(selection.size()));
    for (const QItemSelectionRange& range : selection) {
        // Invalid ranges are dropped, so they never add rows.
        if (range.isValid())
            ranges.push_back({ range.top(), range.bottom() });
    }
    // Sorted by first row only, which is enough, because the merge below keeps the larger Last.
    std::sort(ranges.begin(), ranges.end(), [](const TRowRun& a, const TRowRun& b) { return a.First < b.First; });
    std::vector<TRowRun> runs;
    for (const TRowRun& range : ranges) {
        // A range that starts at most one row after the last run is merged. For example {2,3} and
        // {4,4} touch and give {2,4}, and {10,12} and {11,15} overlap and give {10,15}.
        if (!runs.empty() && range.First <= runs.back().Last + 1)
            runs.back().Last = std::max(runs.back().Last, range.Last);
        else
            runs.push_back(range);
    }
    return runs;
}

int RowCount(const std::vector<TRowRun>& runs)
{
    int count = 0;
    for (const TRowRun& run : runs)
        count += run.Last - run.First + 1;
    return count;
}

QItemSelection SelectionOfRuns(const std::vector<TRowRun>& runs, const QAbstractItemModel& model, int lastColumn)
{
    QItemSelection selection;
    for (const TRowRun& run : runs)
        selection.append(QItemSelectionRange(model.index(run.First, 0), model.index(run.Last, lastColumn)));
    return selection;
}

TPmItemDataList BuildListMenu(const TListMenuState& state)
{
    RegisterFileListTexts();
    TPmItemDataList menu;
    // Clearing stays enabled with no rows when the filter holds files back, because clearing also
    // drops those files.
    menu.Add(lmiClear, MenuText(u"Liste leeren")).Enabled = state.HasRows || state.HasFilteredFiles;
    menu.AddDelimiter();
    menu.Add(lmiSelectAll, MenuText(u"Alles auswählen")).Enabled = state.HasRows;
    menu.Add(lmiInvertSelection, MenuText(u"Auswahl umkehren")).Enabled = state.HasRows;

    TPmItemData& selected = menu.AddSubMenu(MenuText(u"Ausgewählte Einträge"));
    // The submenu needs both rows and a selection.
    selected.Enabled = state.HasRows && state.HasSelection;
    selected.List.Add(lmiCheckExclusively, MenuText(u"Exklusiv aktivieren"));
    selected.List.Add(lmiCheck, MenuText(u"Aktivieren"));
    selected.List.Add(lmiUncheck, MenuText(u"Deaktivieren"));
    selected.List.AddDelimiter();
    selected.List.Add(lmiRemove, MenuText(u"Entfernen"));
    selected.List.AddDelimiter();
    selected.List.Add(lmiShowInFileManager, MenuText(u"Im Dateimanager zeigen"));
    selected.List.Add(lmiOpen, MenuText(u"Öffnen"));
    // The children follow the submenu's state, and the delimiters stay enabled.
    for (TPmItemData& item : selected.List)
        item.Enabled = item.IsDelimiter() || selected.Enabled;

    TPmItemData& byState = menu.AddSubMenu(MenuText(u"Auswahl nach Status"));
    byState.Enabled = state.HasRows;
    // The state entries depend only on rows: a selection is not needed to select by check state.
    byState.List.Add(lmiSelectChecked, MenuText(u"Aktivierte auswählen")).Enabled = state.HasRows;
    byState.List.Add(lmiSelectUnchecked, MenuText(u"Deaktivierte auswählen")).Enabled = state.HasRows;
    return menu;
}

} // namespace pyrax
