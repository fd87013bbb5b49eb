// The file list window's rules without a widget.

#include "ui/filelists/filelistrules.h"

#include "engine/events/messages.h"
#include "testing/widgets.h"

#include <QtCore/QStringListModel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(FileListRules, TheEncodingButtonShowsTheCommonCodePageOrVarious)
{
    using C = TEncodingCaption;
    struct TCase {
        QList<std::uint32_t> CodePages;
        TEncodingCaption Expected;
    };
    // The empty list keeps the button, and a single differing code page anywhere turns the whole
    // list into eckVarious with code page 0.
    const TCase cases[] = {
        { {}, { C::eckKeep, 0 } },
        { { 1252 }, { C::eckCodePage, 1252 } },
        { { 65001, 65001, 65001 }, { C::eckCodePage, 65001 } },
        { { 65001, 1252, 65001 }, { C::eckVarious, 0 } },
        { { 1200, 1201 }, { C::eckVarious, 0 } },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(EncodingCaptionFor(c.CodePages), c.Expected) << c.CodePages.size();
}

TEST(FileListRules, AHeaderClickSortsUpAndTheSameColumnAgainTurnsTheDirection)
{
    TSortingSettings settings;
    // Set to false so that the last check can show that a header click copies the other fields.
    settings.FNumbersByValue = false;
    settings.FKind = TFileProperty::sokName;
    settings.FDirection = TSortDirection::sodUp;

    TSortingSettings next = SortingAfterHeaderClick(settings, TFileProperty::sokName);
    EXPECT_EQ(next.FKind, TFileProperty::sokName);
    EXPECT_EQ(next.FDirection, TSortDirection::sodDown);
    next = SortingAfterHeaderClick(next, TFileProperty::sokName);
    EXPECT_EQ(next.FDirection, TSortDirection::sodUp);
    // Name is turned down again, then a click on Size must start at up whatever the previous
    // direction.
    next = SortingAfterHeaderClick(SortingAfterHeaderClick(next, TFileProperty::sokName), TFileProperty::sokSize);
    EXPECT_EQ(next.FKind, TFileProperty::sokSize);
    EXPECT_EQ(next.FDirection, TSortDirection::sodUp) << "another column starts with up";
    EXPECT_FALSE(next.FNumbersByValue) << "the other settings stay";
}

TEST(FileListRules, ACheckClickAnnouncesTheShownFileOrANewlyCheckedOne)
{
    EXPECT_EQ(CheckClickMessage(true, true), MSG_SELECTED_FILE_CHANGED);
    EXPECT_EQ(CheckClickMessage(true, false), MSG_SELECTED_FILE_CHANGED);
    EXPECT_EQ(CheckClickMessage(false, true), MSG_UPDATE_PREVIEW);
    EXPECT_EQ(CheckClickMessage(false, false), 0);
}

TEST(FileListRules, TheFilterButtonCountsTheFilteredFiles)
{
    // The expected caption has two spaces before the bracket, as FilterButtonCaption builds it.
    EXPECT_EQ(FilterButtonCaption(0), u"Filter...  (0)"_s);
    EXPECT_EQ(FilterButtonCaption(1234), u"Filter...  (1234)"_s);
}

TEST(FileListRules, SelectedRowsBecomeSortedRunsThatNeitherOverlapNorTouch)
{
    // Twenty rows, so every index used below is valid and no range is dropped.
    QStringListModel model(QStringList(20, u"x"_s));
    const auto range = [&](int top, int bottom) {
        return QItemSelectionRange(model.index(top, 0), model.index(bottom, 0));
    };
    QItemSelection selection;
    // Out of order, with {2,3} and {4,4} touching and {10,12} and {11,15} overlapping, so both
    // kinds of merge are exercised.
    selection << range(10, 12) << range(2, 3) << range(4, 4) << range(11, 15) << range(18, 18);
    const std::vector<TRowRun> runs = SelectedRowRuns(selection);
    EXPECT_EQ(runs, (std::vector<TRowRun>{ { 2, 4 }, { 10, 15 }, { 18, 18 } }));
    EXPECT_EQ(RowCount(runs), 10);
    // Unsorted rows with a duplicate 4 must merge into sorted runs.
    EXPECT_EQ(RunsOfRows({ 7, 3, 4, 4, 9, 5 }), (std::vector<TRowRun>{ { 3, 5 }, { 7, 7 }, { 9, 9 } }));
    EXPECT_TRUE(RunsOfRows({}).empty());
    // Turning the runs into a selection and back must give the same runs.
    EXPECT_EQ(SelectedRowRuns(SelectionOfRuns(runs, model, 0)), runs);
}

TEST(FileListRules, TheListMenuOffersWhatTheRowsAndTheSelectionAllow)
{
    const auto enabled = [](const TPmItemDataList& menu, int id) {
        const TPmItemData* item = menu.GetItemDataById(id);
        return item && item->Enabled;
    };
    // The submenus are looked up by position because they are added without an id.
    const auto subMenuEnabled = [](const TPmItemDataList& menu, int index) { return menu[index].Enabled; };
    struct TCase {
        TListMenuState State;
        bool Clear, SelectAll, Selected, ByState;
    };
    // Columns: the menu state as rows, filtered files and selection, then the expected Clear,
    // SelectAll, Selected and ByState.
    const TCase cases[] = {
        { { false, false, false }, false, false, false, false },
        { { false, true, false }, true, false, false, false }, // only filtered files: clearing still helps
        { { true, false, false }, true, true, false, true },
        { { true, false, true }, true, true, true, true },
    };
    for (const TCase& c : cases) {
        const TPmItemDataList menu = BuildListMenu(c.State);
        SCOPED_TRACE(::testing::Message() << c.State.HasRows << c.State.HasFilteredFiles << c.State.HasSelection);
        EXPECT_EQ(enabled(menu, lmiClear), c.Clear);
        EXPECT_EQ(enabled(menu, lmiSelectAll), c.SelectAll);
        EXPECT_EQ(enabled(menu, lmiInvertSelection), c.SelectAll);
        // Index 4 is the selected-entries submenu: clear 0, delimiter 1, select all 2, invert 3,
        // then selected entries at 4 and by state at 5.
        EXPECT_EQ(subMenuEnabled(menu, 4), c.Selected);
        for (const int id : { lmiCheckExclusively, lmiCheck, lmiUncheck, lmiRemove, lmiShowInFileManager, lmiOpen })
            EXPECT_EQ(enabled(menu, id), c.Selected) << id;
        EXPECT_EQ(subMenuEnabled(menu, 5), c.ByState);
        EXPECT_EQ(enabled(menu, lmiSelectChecked), c.ByState);
    }
    const TPmItemDataList menu = BuildListMenu({ true, false, true });
    // Captions come back translated and upper-cased, including the umlauts in the submenu caption.
    EXPECT_EQ(menu.GetText(lmiClear), u"LISTE LEEREN"_s);
    EXPECT_EQ(menu[4].Caption, u"AUSGEWÄHLTE EINTRÄGE"_s);
}

} // namespace
} // namespace pyrax
