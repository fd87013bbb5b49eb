#pragma once
// The file list window's rules that need no widget: what the encoding button
// shows for a selection, the sort order after a click on a column header,
// the filter button's caption, what a click on a check box announces, the
// rows a selection covers, the list menu, and which program opens a file
// "with the text editor".

#include "engine/config/sorttypes.h"
#include "kit/buttons/pmitemdata.h"

#include <QtCore/QItemSelection>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace pyrax {

// What the encoding button shows for the detected code pages of the selected rows.
struct TEncodingCaption {
    enum TKind {
        eckKeep,     // no row selected: the button stays as it is
        eckCodePage, // every selected file has CodePage
        eckVarious   // the files differ: "Verschiedene"
    };
    TKind Kind = eckKeep;
    std::uint32_t CodePage = 0;

    bool operator==(const TEncodingCaption&) const = default;
};
TEncodingCaption EncodingCaptionFor(const QList<std::uint32_t>& codePages);

// The sort order after a click on the header of the column that sorts by
// `property`: that property, up; the opposite direction when it was the sort
// property already. The other settings stay.
TSortingSettings SortingAfterHeaderClick(const TSortingSettings& current, TFileProperty property);

// "Filter...  (n)", the word translated.
QString FilterButtonCaption(int filteredCount);

// What a click on a row's check box announces: the row's file is the shown
// one (selected): MSG_SELECTED_FILE_CHANGED; otherwise MSG_UPDATE_PREVIEW
// when the file is now checked, nothing (0) when it was unchecked.
int CheckClickMessage(bool rowSelected, bool nowChecked);

// The rows that `selection` covers, as sorted runs that neither overlap nor touch.
struct TRowRun {
    int First = 0;
    int Last = -1;
    bool operator==(const TRowRun&) const = default;
};
std::vector<TRowRun> SelectedRowRuns(const QItemSelection& selection);
// The number of rows the runs cover.
int RowCount(const std::vector<TRowRun>& runs);
// The runs of the rows `rows` (any order, duplicates allowed).
std::vector<TRowRun> RunsOfRows(std::vector<int> rows);
// A selection of whole rows (columns 0 to `lastColumn`) of `model` from `runs`.
QItemSelection SelectionOfRuns(const std::vector<TRowRun>& runs, const QAbstractItemModel& model, int lastColumn);

// The entries of the list menu.
enum TListMenuId {
    lmiClear = 0,
    lmiSelectAll = 1,
    lmiInvertSelection = 2,
    lmiCheckExclusively = 3,
    lmiCheck = 4,
    lmiShowInFileManager = 5,
    lmiOpen = 6,
    lmiUncheck = 7,
    lmiRemove = 8,
    lmiSelectChecked = 9,
    lmiSelectUnchecked = 10
};
struct TListMenuState {
    bool HasRows = false;
    // The file filter keeps files out of the list.
    bool HasFilteredFiles = false;
    bool HasSelection = false;
};
// The list menu for `state`: captions translated and in upper case.
TPmItemDataList BuildListMenu(const TListMenuState& state);

// Registers the window's German texts.
void RegisterFileListTexts();

} // namespace pyrax
