// The preview window: markers, labels, change positions and top lines of
// shown texts; synchronised scrolling; the find bars; zoom; the free text.

#include "ui/preview/preview.h"

#include "engine/config/settings.h"
#include "engine/processing/preview.h"
#include "engine/processing/previewdisplay.h"
#include "engine/sources/fileinfo.h"
#include "engine/sources/sources.h"
#include "kit/buttons/cmdimage.h"
#include "kit/buttons/jqcheckbox.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"
#include "kit/panels/label.h"
#include "runtime/gui/fonts.h"
#include "runtime/text/lines.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"
#include "ui/preview/findbar.h"
#include "ui/preview/shownfilewatch.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"

#include <QtCore/QFile>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::FindChildByName;
using Sci = QsciScintillaBase;

// Counts the messages the window sends.
struct TMessageSpy : IReceiveMessages {
    // The spy registers itself on construction and leaves on destruction, so it counts only the
    // messages sent while it is in scope. Several tests create it after their first steps so that
    // earlier messages are not counted.
    TMessageSpy() { TMessenger::Instance().AddReceiver(this); }
    ~TMessageSpy() override { TMessenger::Instance().RemoveReceiver(this); }
    // Each comparison converts to 0 or 1, so one message raises at most one counter, and any other
    // message is ignored.
    void OnMessage(const TMsgInfo& msg) override
    {
        Updates += msg.Msg == MSG_UPDATE_PREVIEW;
        Shown += msg.Msg == MSG_PREVIEW_TEXTS_SHOWN;
    }
    // Updates counts MSG_UPDATE_PREVIEW and Shown counts MSG_PREVIEW_TEXTS_SHOWN.
    int Updates = 0;
    int Shown = 0;
};

// Lines "Zeile 1" .. "Zeile n" joined by CR LF; `changes` maps a 0-based
// index to its replacement; `inserts` adds lines before an index.
QString Lines(int count, const QMap<int, QString>& changes = {}, const QMap<int, QStringList>& inserts = {})
{
    // inserts.value(i) yields an empty list when no line is inserted before i, so appending it
    // adds nothing. Numbers follow the index, not the position: Lines(3, {}, {{1, {"x"}}}) gives
    // "Zeile 1", "x", "Zeile 2", "Zeile 3". No line end follows the last line.
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        lines << inserts.value(i);
        lines << changes.value(i, u"Zeile %1"_s.arg(i + 1));
    }
    return lines.join(u"\r\n"_s);
}

// Real and displayed counts are set to the same values, counted with TLines::CountLines from each
// text. The labels the tests read, such as "Original (3 Zeilen)", show these counts.
TDiffInfo CountsOf(const QString& original, const QString& edited)
{
    TDiffInfo counts;
    counts.SetOriginalLinesCount(static_cast<int>(TLines::CountLines(original)));
    counts.SetNewLinesCount(static_cast<int>(TLines::CountLines(edited)));
    counts.SetDisplayedOriginalLinesCount(counts.OriginalLinesCount());
    counts.SetDisplayedNewLinesCount(counts.NewLinesCount());
    return counts;
}

// The markers of every line of `editor`: 1 changed, 2 next to a change.
QList<int> MarkersOf(const TScintillaEditor* editor)
{
    // SCI_MARKERGET returns the marker bit set of one line, read here as a number. The list has
    // one entry per editor line, so a text ending in CR LF adds an empty last line with its own
    // entry.
    QList<int> markers;
    const long lines = editor->SendScintilla(Sci::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line)
        markers << static_cast<int>(editor->SendScintilla(Sci::SCI_MARKERGET, line));
    return markers;
}

// The 0-based line shown at the top of the editor.
long TopLine(const TScintillaEditor* editor)
{
    return editor->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
}

// Scrolls the editor directly. Where the other side must follow, the tests call EditorUpdated
// themselves.
void SetTopLine(const TScintillaEditor* editor, long line)
{
    editor->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, line);
}

// Each test starts the whole program, shows its main window and works on the preview form of that
// run.
class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // MainWindow is read only after Start.
        Program.Start();
        Main = Program.MainWindow();
        // An ASSERT in SetUp ends the test before its body runs, so the body never sees a null
        // Preview.
        ASSERT_TRUE(testing::ShowAndWait(Main));
        Preview = FormAs<TFormPreview>(TFormId::fiPreview);
        ASSERT_NE(Preview, nullptr);
        // The start's work ends; then the test hands the texts to the window itself.
        EXPECT_TRUE(QTest::qWaitFor([] { return !TActionStates::Instance().IsAnyRunning(); }, 5000));
        TActionHandler::Instance().StopTimer();
        TPreview::Instance()->WaitForThreads();
        TActionStates::Instance().LowerCancel();
        // Left shows the unedited text and Right the preview.
        Left = Preview->OriginalEditor();
        Right = Preview->PreviewEditor();
    }

    // Shows `original` and `edited` as the free text and its preview.
    void ShowFreeText(const QString& original, const QString& edited)
    {
        // The free text lives in the processing manager's own SourceInfo. The flag tells whether
        // the texts differ, so equal texts are handed over as unchanged. ShowTexts then puts them
        // into the editors.
        TProcessingManager::Instance()->SourceInfo().SetProcessingResult(original, edited, original != edited,
                                                                         CountsOf(original, edited));
        Preview->ShowTexts();
    }

    // Adds a file to the file list, selects it and gives it these texts.
    TSourceInfo* ShowFile(const QString& original, const QString& edited, bool checked = true)
    {
        // Every call writes the same file name into the temporary folder. Only the first call
        // finds no selected item and adds the file. Later calls overwrite the file and reuse its
        // list entry.
        const QString path = Dir.writeFile(u"bericht.txt"_s, original.toUtf8());
        TSources::Instance()->SetSelPath(path);
        TSourceInfo* item = nullptr;
        if (!TSources::Instance()->GetSelectedItemInfo(item)) {
            TFileInfoReader reader;
            EXPECT_TRUE(TSourceInfoRoot::Instance()->AddFile(path, TAddSettings(), reader));
            TSources::Instance()->RebuildLists();
            EXPECT_TRUE(TSources::Instance()->GetSelectedItemInfo(item));
        }
        // If the file could not be added, the EXPECTs above have already failed, and the caller
        // gets nullptr.
        if (!item)
            return nullptr;
        // Unchecked files are shown without markers; see
        // UncheckedFilesAndTheStandardPreviewAreNotMarked.
        item->SetChecked(checked);
        item->SetProcessingResult(original, edited, original != edited, CountsOf(original, edited));
        // With a file in the list the manager is expected to be in batch mode, unlike the
        // free-text tests.
        EXPECT_EQ(TProcessingManager::Instance()->GetMode(), TProcessingMode::procBatch);
        Preview->ShowTexts();
        return item;
    }

    // Clicks the middle of the widget with the left button.
    void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center()); }

    // These members are declared before Program, so they are constructed before the program
    // starts. They are destroyed after it, since members are destroyed in reverse order.
    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi{ 96 };
    // ShowFile writes into this folder.
    testing::TTempDir Dir;
    TProgramRun Program{ {} };
    QWidget* Main = nullptr;
    TFormPreview* Preview = nullptr;
    TScintillaEditor* Left = nullptr;
    TScintillaEditor* Right = nullptr;
};

// Only the middle line differs. It gets marker 1, its two neighbours get 2, and the change list
// holds its 0-based index 1.
TEST_F(PreviewWindowTest, AChangedMiddleLineIsMarkedWithItsNeighbours)
{
    TMessageSpy spy;
    ShowFreeText(u"eins\r\nzwei\r\ndrei"_s, u"eins\r\nZWEI\r\ndrei"_s);
    EXPECT_EQ(Left->text(), u"eins\r\nzwei\r\ndrei"_s);
    EXPECT_EQ(Right->text(), u"eins\r\nZWEI\r\ndrei"_s);
    EXPECT_EQ(MarkersOf(Left), QList<int>({ 2, 1, 2 }));
    EXPECT_EQ(MarkersOf(Right), QList<int>({ 2, 1, 2 }));
    EXPECT_EQ(Preview->DiffManager().Positions(), std::vector<std::int32_t>({ 1 }));
    EXPECT_EQ(FindChildByName<TVYXLabel>(Preview, u"lblOriginal"_s)->Caption(), u"Original (3 Zeilen)"_s);
    EXPECT_EQ(FindChildByName<TVYXLabel>(Preview, u"lblPreview"_s)->Caption(), u"Vorschau (3 Zeilen)"_s);
    EXPECT_TRUE(FindChildByName<TVYXLabel>(Preview, u"lblFileName"_s)->isHidden()) << "no file in free-text mode";
    EXPECT_EQ(spy.Shown, 1);
    EXPECT_EQ(spy.Updates, 0) << "loading the free text is no edit";

    // Lines only inserted: the label tells the difference, the neighbours are marked.
    const QString inserted = u"eins\r\nneu\r\nneu\r\nzwei\r\ndrei"_s;
    // On the left, "eins" and "zwei" both border the place of the insertion and get 2. On the
    // right, the two new lines get 1.
    ShowFreeText(u"eins\r\nzwei\r\ndrei"_s, inserted);
    EXPECT_EQ(MarkersOf(Left), QList<int>({ 2, 2, 0 }));
    EXPECT_EQ(MarkersOf(Right), QList<int>({ 2, 1, 1, 2, 0 }));
    EXPECT_EQ(FindChildByName<TVYXLabel>(Preview, u"lblPreview"_s)->Caption(), u"Vorschau (5 Zeilen) [ +2 ]"_s);
}

// Lines(200) has no trailing line end, so there are exactly 200 editor lines, all unmarked.
TEST_F(PreviewWindowTest, EqualTextsAreNotMarkedAndKeepTheirScrollPosition)
{
    const QString text = Lines(200);
    ShowFreeText(text, text);
    EXPECT_FALSE(Preview->DiffManager().HasChanges());
    EXPECT_EQ(MarkersOf(Left), QList<int>(200, 0));
    // The anchor is 30 and the caret 10, so the selection runs from 10 to 30. The checks below
    // show it survives showing the same text again.
    Left->SendScintilla(Sci::SCI_SETSEL, 30UL, 10L);
    SetTopLine(Left, 40);
    ShowFreeText(text, text);
    EXPECT_EQ(TopLine(Left), 40) << "the same text is not set again";
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_GETSELECTIONSTART), 10);
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_GETSELECTIONEND), 30);
    EXPECT_EQ(TopLine(Right), 40) << "free text: the right side follows the left";
}

// Index 150 is "Zeile 151". The editors scroll to 149, one line above the change.
TEST_F(PreviewWindowTest, TheFirstChangeIsShownWithOneLineAboveIt)
{
    ShowFile(Lines(300), Lines(300, { { 150, u"geändert"_s } }));
    EXPECT_EQ(Preview->DiffManager().Positions(), std::vector<std::int32_t>({ 150 }));
    EXPECT_EQ(TopLine(Left), 149);
    EXPECT_EQ(TopLine(Right), 149);
    EXPECT_EQ(MarkersOf(Left).mid(148, 5), QList<int>({ 0, 2, 1, 2, 0 }));
    auto* fileName = FindChildByName<TVYXLabel>(Preview, u"lblFileName"_s);
    EXPECT_FALSE(fileName->isHidden());
    EXPECT_EQ(fileName->Caption(), u"Angezeigte Datei: bericht.txt"_s);

    // Without changes both sides show their first line.
    ShowFile(Lines(300), Lines(300));
    EXPECT_EQ(TopLine(Left), 0);
    EXPECT_EQ(TopLine(Right), 0);
}

TEST_F(PreviewWindowTest, ScrollingOneSideScrollsTheOtherThroughTheLineMap)
{
    // Two lines inserted after the first: the unedited line 5 is the edited line 7.
    ShowFile(Lines(60), Lines(60, {}, { { 1, { u"neu 1"_s, u"neu 2"_s } } }));
    SetTopLine(Left, 5);
    // The test reports the scroll itself, with the flag an editor would send.
    Preview->EditorUpdated(TEditCtrlType::ectOriginal, Sci::SC_UPDATE_V_SCROLL);
    EXPECT_EQ(TopLine(Right), 7);
    // After a synchronised scroll the original editor is recorded as the one leading.
    EXPECT_EQ(Preview->ScrollingCtrl(), TScrollingCtrl::slcOriginalMemo);
    // The follower's own event only ends the lead: no echo.
    Preview->EditorUpdated(TEditCtrlType::ectPreview, Sci::SC_UPDATE_V_SCROLL);
    EXPECT_EQ(Preview->ScrollingCtrl(), TScrollingCtrl::slcNone);
    EXPECT_EQ(TopLine(Left), 5);

    SetTopLine(Right, 12);
    Preview->EditorUpdated(TEditCtrlType::ectPreview, Sci::SC_UPDATE_V_SCROLL);
    EXPECT_EQ(TopLine(Left), 10);
    // Other updates than a vertical scroll alone do not scroll.
    SetTopLine(Left, 20);
    // The flags hold a selection change as well as the scroll, so the right side stays at 12.
    Preview->EditorUpdated(TEditCtrlType::ectOriginal, Sci::SC_UPDATE_V_SCROLL | Sci::SC_UPDATE_SELECTION);
    EXPECT_EQ(TopLine(Right), 12);

    // Switched off, scrolling stays on its side; a found hit still scrolls the other.
    TSettings::Instance()->FVSyncScrolling = false;
    // The setting takes effect only once the window hears MSG_SYNC_SCROLLING_CHANGED.
    TMessenger::Instance().InformReceivers(MSG_SYNC_SCROLLING_CHANGED);
    Preview->EditorUpdated(TEditCtrlType::ectOriginal, Sci::SC_UPDATE_V_SCROLL);
    EXPECT_EQ(TopLine(Right), 12);
    // Left is at 20, so the right side goes to 20 + 2 = 22 through the same line map.
    TMessenger::Instance().InformReceivers(MSG_ORIGINAL_SCROLLED);
    EXPECT_EQ(TopLine(Right), 22);
}

// The first ShowFile lets the window compare by itself, giving the reference markers and
// positions. The second shows other texts, so the prepared texts must really be set again.
TEST_F(PreviewWindowTest, TextsPreparedByARunAreShownWithTheirMarkers)
{
    const QString original = Lines(300);
    const QString edited = Lines(300, { { 150, u"geändert"_s } }, { { 10, { u"neu"_s } } });
    ShowFile(original, edited);
    const QList<int> leftMarkers = MarkersOf(Left);
    const QList<int> rightMarkers = MarkersOf(Right);
    const std::vector<std::int32_t> positions = Preview->DiffManager().Positions();
    TSourceInfo* item = ShowFile(u"a"_s, u"b"_s);
    ASSERT_NE(item, nullptr);

    // A run hands the texts over prepared: the window compares nothing itself.
    const std::shared_ptr<TPreparedDisplay> prepared = PrepareDisplay(item, original, edited, true);
    // The item's result must hold the same texts as the preparation for the window to use it; the
    // last part of this test shows the other case.
    item->SetProcessingResult(original, edited, true, CountsOf(original, edited));
    TPreview::Instance()->SetPreparedDisplay(prepared);
    Preview->ShowTexts();
    EXPECT_EQ(Left->text(), original);
    EXPECT_EQ(Right->text(), edited);
    EXPECT_EQ(MarkersOf(Left), leftMarkers);
    EXPECT_EQ(MarkersOf(Right), rightMarkers);
    EXPECT_EQ(Preview->DiffManager().Positions(), positions);
    EXPECT_EQ(TopLine(Left), 9) << "the first change with one line above it";
    EXPECT_FALSE(TPreview::Instance()->TakePreparedDisplay()) << "the window took it";

    // The window places the prepared markers as they come.
    const std::shared_ptr<TPreparedDisplay> marked = PrepareDisplay(item, edited, original, true);
    marked->Original.Markers = TMarkerLines{ { 5 }, {} };
    item->SetProcessingResult(edited, original, true, CountsOf(edited, original));
    TPreview::Instance()->SetPreparedDisplay(marked);
    Preview->ShowTexts();
    EXPECT_EQ(MarkersOf(Left).mid(4, 3), QList<int>({ 0, 1, 0 }));

    // A preparation of other texts is left aside: the window compares itself.
    TPreview::Instance()->SetPreparedDisplay(PrepareDisplay(item, original, edited, true));
    const QString unedited = u"eins\r\nzwei"_s, changed = u"eins\r\nZWEI"_s;
    item->SetProcessingResult(unedited, changed, true, CountsOf(unedited, changed));
    Preview->ShowTexts();
    EXPECT_EQ(Right->text(), u"eins\r\nZWEI"_s);
    EXPECT_EQ(MarkersOf(Left), QList<int>({ 2, 1 }));
    EXPECT_EQ(MarkersOf(Right), QList<int>({ 2, 1 }));
}

// The changed index 2 would give 0, 2, 1, 2, 0 if marked. Here the file is unchecked, so every
// line stays 0.
TEST_F(PreviewWindowTest, UncheckedFilesAndTheStandardPreviewAreNotMarked)
{
    const QString original = Lines(5);
    const QString edited = Lines(5, { { 2, u"anders"_s } });
    ShowFile(original, edited, false);
    EXPECT_EQ(MarkersOf(Left), QList<int>(5, 0));
    EXPECT_EQ(MarkersOf(Right), QList<int>(5, 0));

    // With the standard detail, even a checked file gets no markers.
    TPreview::Instance()->SetPreviewDetail(TPreviewDetail::pdStandard);
    ShowFile(original, edited, true);
    EXPECT_EQ(MarkersOf(Left), QList<int>(5, 0));
    EXPECT_EQ(MarkersOf(Right), QList<int>(5, 0));

    TPreview::Instance()->SetPreviewDetail(TPreviewDetail::pdDetail);
    // Only the detail changes, and ShowTexts alone brings the markers back.
    Preview->ShowTexts();
    EXPECT_EQ(MarkersOf(Left), QList<int>({ 0, 2, 1, 2, 0 }));
}

// "Zeile" occurs once in each of the 5 original lines, giving 5 hits before the selection is
// cleared.
TEST_F(PreviewWindowTest, WithoutASelectedFileBothSidesAreEmpty)
{
    ShowFile(Lines(5), Lines(5, { { 2, u"anders"_s } }));
    auto* bar = Preview->OriginalFindBar();
    Click(FindChildByName<TjqCheckBox>(Preview, u"chkShowSearchOriginal"_s));
    QTest::keyClicks(bar->FindTermEdit()->Edit(), u"Zeile"_s);
    EXPECT_EQ(FindChildByName<TVYXLabel>(bar, u"lblOccurences"_s)->Caption(), u"1 von 5"_s);

    TMessageSpy spy;
    // An empty path leaves no file selected.
    TSources::Instance()->SetSelPath(QString());
    Preview->ShowTexts();
    EXPECT_TRUE(Left->text().isEmpty());
    EXPECT_TRUE(Right->text().isEmpty());
    EXPECT_TRUE(FindChildByName<TVYXLabel>(Preview, u"lblFileName"_s)->isHidden());
    EXPECT_EQ(spy.Shown, 1);
    // Emptying the editors also resets the find bar's count.
    EXPECT_EQ(FindChildByName<TVYXLabel>(bar, u"lblOccurences"_s)->Caption(), u"0 von 0"_s);
}

// "abab ab" holds "ab" at positions 0, 2 and 5, which makes 3 hits.
TEST_F(PreviewWindowTest, TheFindBarCountsMarksAndStepsThroughHits)
{
    ShowFreeText(u"abab ab"_s, u"abab ab"_s);
    auto* show = FindChildByName<TjqCheckBox>(Preview, u"chkShowSearchOriginal"_s);
    auto* other = FindChildByName<TjqCheckBox>(Preview, u"chkShowSearchPreview"_s);
    // Checking one side's box opens both find panels and checks the other box as well.
    Click(show);
    EXPECT_FALSE(FindChildByName<QWidget>(Preview, u"pnlSearchOriginal"_s)->isHidden());
    EXPECT_FALSE(FindChildByName<QWidget>(Preview, u"pnlSearchPreview"_s)->isHidden());
    EXPECT_TRUE(other->Checked());

    TFrameFindText* bar = Preview->OriginalFindBar();
    auto* count = FindChildByName<TVYXLabel>(bar, u"lblOccurences"_s);
    QLineEdit* term = bar->FindTermEdit()->Edit();
    QTest::keyClicks(term, u"ab"_s);
    EXPECT_EQ(count->Caption(), u"1 von 3"_s);
    // Position 5 starts the third hit and is marked. Position 4 is the space and is not.
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_INDICATORVALUEAT, kFindHitIndicator, 5L), 1) << "every hit is marked";
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_INDICATORVALUEAT, kFindHitIndicator, 4L), 0);

    Click(FindChildByName<QWidget>(bar, u"btnFindNext"_s));
    EXPECT_EQ(count->Caption(), u"2 von 3"_s);
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_GETSELECTIONSTART), 2);
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_GETSELECTIONEND), 4);
    Click(FindChildByName<QWidget>(bar, u"btnFindPrev"_s));
    EXPECT_EQ(count->Caption(), u"1 von 3"_s);
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_GETSELECTIONSTART), 0);
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_GETSELECTIONEND), 2);
    // From the keyboard: Enter goes on, Shift+Enter back.
    QTest::keyClick(term, Qt::Key_Return);
    EXPECT_EQ(count->Caption(), u"2 von 3"_s);
    // The keypad Enter steps forward like Return, from the second hit to the third.
    QTest::keyClick(term, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(count->Caption(), u"3 von 3"_s);
    QTest::keyClick(term, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(count->Caption(), u"2 von 3"_s);
    EXPECT_EQ(term->text(), u"ab"_s) << "the term stays as typed";
    // Back to the first hit, so the state is the same as before the term is cleared.
    QTest::keyClick(term, Qt::Key_Return, Qt::ShiftModifier);

    // An empty term has no hits, and its marks are removed.
    term->clear();
    EXPECT_EQ(count->Caption(), u"0 von 0"_s);
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_INDICATORVALUEAT, kFindHitIndicator, 0L), 0);

    // Off and on again: the last term is searched again, its first hit selected.
    QTest::keyClicks(term, u"ab"_s);
    // Unchecking hides the original's panel and removes its marks.
    Click(show);
    EXPECT_TRUE(FindChildByName<QWidget>(Preview, u"pnlSearchOriginal"_s)->isHidden());
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_INDICATORVALUEAT, kFindHitIndicator, 0L), 0) << "hidden: no marks";
    // The caret is put after the last hit. The selection below shows the search restarts from the
    // first hit, not from the caret.
    Left->SendScintilla(Sci::SCI_SETEMPTYSELECTION, 6UL);
    // Checking the other side's box turns both find bars on again.
    Click(other);
    EXPECT_TRUE(show->Checked());
    EXPECT_EQ(count->Caption(), u"1 von 3"_s);
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_GETSELECTIONSTART), 0);
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_GETSELECTIONEND), 2);
}

// Regex mode is switched on before typing.
TEST_F(PreviewWindowTest, PatternsAndNonAsciiTermsFindEachHitOnce)
{
    ShowFreeText(u"aaaaa 12345 grün über grün"_s, u"aaaaa 12345 grün über grün"_s);
    Click(FindChildByName<TjqCheckBox>(Preview, u"chkShowSearchPreview"_s));
    TFrameFindText* bar = Preview->PreviewFindBar();
    auto* count = FindChildByName<TVYXLabel>(bar, u"lblOccurences"_s);
    QLineEdit* term = bar->FindTermEdit()->Edit();
    Click(FindChildByName<TTextCheckBox>(bar, u"chkFindRegex"_s));
    // "a+" matches the five a's once, as one hit, not five.
    QTest::keyClicks(term, u"a+"_s);
    EXPECT_EQ(count->Caption(), u"1 von 1"_s);
    // "\d" matches each of the five digits in "12345".
    term->setText(u"\\d"_s);
    EXPECT_EQ(count->Caption(), u"1 von 5"_s);
    // The pattern cannot be compiled, and the count shows 0 von 0.
    term->setText(u"(unclosed"_s);
    EXPECT_EQ(count->Caption(), u"0 von 0"_s);

    // The second click turns regex mode off, so "ü" is searched as plain text: once in each "grün"
    // and once in "über".
    Click(FindChildByName<TTextCheckBox>(bar, u"chkFindRegex"_s));
    term->setText(u"ü"_s);
    EXPECT_EQ(count->Caption(), u"1 von 3"_s);
    auto* next = FindChildByName<QWidget>(bar, u"btnFindNext"_s);
    Click(next);
    Click(next);
    EXPECT_EQ(count->Caption(), u"3 von 3"_s);
    EXPECT_EQ(Right->selectedText(), u"ü"_s);
    // The editor counts bytes: "ü" is two of them.
    const long start = Right->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    EXPECT_EQ(Right->SendScintilla(Sci::SCI_GETSELECTIONEND) - start, 2);
    EXPECT_EQ(start, u"aaaaa 12345 grün über gr"_s.toUtf8().size());

    // With whole words on, "grün" matches both of its occurrences.
    Click(FindChildByName<TTextCheckBox>(bar, u"chkFindWholeWords"_s));
    term->setText(u"grün"_s);
    EXPECT_EQ(count->Caption(), u"1 von 2"_s);
}

// "x*" also matches the empty string, but only the three runs "xx", "x" and "xxx" count as hits.
TEST_F(PreviewWindowTest, APatternThatMayMatchNothingCountsOnlyItsMarkedHits)
{
    // 29 characters: an empty match between every two would count 30.
    const QString text = u"abc xx def x ghi xxx jkl mnop"_s;
    ASSERT_EQ(text.size(), 29);
    ShowFreeText(text, text);
    Click(FindChildByName<TjqCheckBox>(Preview, u"chkShowSearchOriginal"_s));
    TFrameFindText* bar = Preview->OriginalFindBar();
    auto* count = FindChildByName<TVYXLabel>(bar, u"lblOccurences"_s);
    Click(FindChildByName<TTextCheckBox>(bar, u"chkFindRegex"_s));
    QTest::keyClicks(bar->FindTermEdit()->Edit(), u"x*"_s);
    EXPECT_EQ(count->Caption(), u"1 von 3"_s);
    auto* next = FindChildByName<QWidget>(bar, u"btnFindNext"_s);
    // Two steps from the first hit reach the third, "xxx".
    Click(next);
    Click(next);
    EXPECT_EQ(count->Caption(), u"3 von 3"_s);
    EXPECT_EQ(Left->selectedText(), u"xxx"_s);

    // "^" only matches an empty string, so no hit is counted.
    bar->FindTermEdit()->Edit()->setText(u"^"_s);
    EXPECT_EQ(count->Caption(), u"0 von 0"_s) << "a bare anchor marks nothing";
}

// A long text: the lines on screen are marked, the count comes from a
// worker, and "next" and "previous" reach hits far below the screen.
TEST_F(PreviewWindowTest, TheFindBarStepsToHitsFarBelowTheLinesOnScreen)
{
    const QString text =
        Lines(20000, { { 4999, u"Treffer eins"_s }, { 11999, u"Treffer zwei"_s }, { 19998, u"Treffer drei"_s } });
    ShowFreeText(text, text);
    // Scrolls to the top, so the first hit starts out far below the screen.
    SetTopLine(Left, 0);
    Click(FindChildByName<TjqCheckBox>(Preview, u"chkShowSearchOriginal"_s));
    TFrameFindText* bar = Preview->OriginalFindBar();
    bar->TextFinder().SetCountAtOnce(64, 1);
    auto* count = FindChildByName<TVYXLabel>(bar, u"lblOccurences"_s);
    QTest::keyClicks(bar->FindTermEdit()->Edit(), u"Treffer"_s);
    // The count comes from a worker, so the test waits up to 10 s for it instead of reading it at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return count->Caption() == u"1 von 3"_s; }, 10000))
        << count->Caption().toStdString();
    const auto lineStart = [this](long line) { return Left->SendScintilla(Sci::SCI_POSITIONFROMLINE, line); };
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_INDICATORVALUEAT, kFindHitIndicator, lineStart(4999)), 0)
        << "far below the screen: not marked";

    auto* next = FindChildByName<QWidget>(bar, u"btnFindNext"_s);
    auto* prev = FindChildByName<QWidget>(bar, u"btnFindPrev"_s);
    const auto selected = [this] { return Left->SendScintilla(Sci::SCI_GETSELECTIONSTART); };
    Click(next);
    EXPECT_EQ(count->Caption(), u"2 von 3"_s);
    EXPECT_EQ(selected(), lineStart(11999));
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_INDICATORVALUEAT, kFindHitIndicator, lineStart(11999)), 1)
        << "the marks follow the view";
    // The first click reaches the third hit. The second leaves the selection there with the count
    // at 3 von 3, so stepping does not wrap around.
    Click(next);
    Click(next);
    EXPECT_EQ(count->Caption(), u"3 von 3"_s);
    EXPECT_EQ(selected(), lineStart(19998));
    // Two steps back reach the first hit. One more leaves it selected.
    Click(prev);
    Click(prev);
    EXPECT_EQ(count->Caption(), u"1 von 3"_s);
    EXPECT_EQ(selected(), lineStart(4999));
    Click(prev);
    EXPECT_EQ(selected(), lineStart(4999));
}

// Another program changes the shown file: its preview is computed again and
// the window shows the new text, also after the file was replaced by a new
// one, and after it was removed and written again.
TEST_F(PreviewWindowTest, TheShownFileIsFollowedWhenAnotherProgramChangesIt)
{
    // ShowFile wrote the file at this path, so the window watches it.
    ASSERT_NE(ShowFile(Lines(3), Lines(3)), nullptr);
    const QString path = Dir.path() + u"/bericht.txt"_s;
    EXPECT_EQ(Preview->ShownFileWatch().Path(), path);
    TActionStates& states = TActionStates::Instance();
    // The timer runs the scheduled actions, so the change is handled by the program's own
    // recomputation.
    TActionHandler::Instance().StartTimer();
    // The list's own work first (it may refill the list view and its selection).
    QTest::qWait(200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !states.IsAnyRunning(); }, 5000));
    // The file is selected again after the list's work, in case that work changed the selection.
    TSources::Instance()->SetSelPath(path);
    // QFile closes the file when the lambda ends, so the bytes are written before the wait begins.
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };

    write(path, "in place\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Left->text() == u"in place\r\n"_s; }, 10000))
        << Left->text().toStdString();

    // Saved as editors do: a new file renamed over the old one.
    write(path + u".neu"_s, "replaced\r\n");
    // The new file replaces the watched path by rename, so the watched file is a new one from here
    // on.
    ASSERT_EQ(std::rename(QFile::encodeName(path + u".neu"_s).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Left->text() == u"replaced\r\n"_s; }, 10000))
        << Left->text().toStdString();
    write(path, "replaced and written\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Left->text() == u"replaced and written\r\n"_s; }, 10000))
        << Left->text().toStdString();

    // While the file is gone, the preview reports an error text. Writing the file again must bring
    // its text back.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !TPreview::Instance()->DisplayedErrorText().isEmpty(); }, 10000));
    write(path, "back again\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Left->text() == u"back again\r\n"_s; }, 10000))
        << Left->text().toStdString();

    // These are the same steps as at the end of SetUp, so no scheduled work is left running when
    // the test ends.
    TActionHandler::Instance().StopTimer();
    TPreview::Instance()->WaitForThreads();
    states.LowerCancel();
}

TEST_F(PreviewWindowTest, ZoomStaysWithinItsLimits)
{
    auto* plus = FindChildByName<QWidget>(Preview, u"btnOriginalZoomPlus"_s);
    auto* minus = FindChildByName<QWidget>(Preview, u"btnOriginalZoomMinus"_s);
    // 80 clicks are more than enough to reach the limit; the test expects it at 72. The size is
    // also stored in the settings.
    for (int i = 0; i < 80; ++i)
        Click(plus);
    EXPECT_EQ(Preview->EditorFontSize(), 72);
    EXPECT_EQ(TSettings::Instance()->FEditorFontSize, 72);
    // The lower limit is 3 below the system font size but at least 1. A system size of 9 gives 6;
    // a size of 3 gives 1.
    for (int i = 0; i < 80; ++i)
        Click(minus);
    EXPECT_EQ(Preview->EditorFontSize(), std::max(1, GetSystemFontSize() - 3));
    // The buttons belong to the original side, yet the preview editor has the same size.
    EXPECT_EQ(Right->SendScintilla(Sci::SCI_STYLEGETSIZE, Sci::STYLE_DEFAULT), Preview->EditorFontSize())
        << "both sides zoom";
}

// The rest of this test depends on the free-text mode the program starts in.
TEST_F(PreviewWindowTest, LargePreparedTextsAreShownAndEditedLikeOthers)
{
    ASSERT_EQ(TProcessingManager::Instance()->GetMode(), TProcessingMode::procFreeText);
    QString original, edited;
    for (int line = 0; line < 45000; ++line) {
        const QString text = u"Zeile %1: grün, blau und gelb, mit etwas Text dazu\r\n"_s.arg(line);
        original += text;
        edited += line == 20000 ? u"geändert\r\n"_s : text;
    }
    TSourceInfo& item = TProcessingManager::Instance()->SourceInfo();
    const std::shared_ptr<TPreparedDisplay> prepared = PrepareDisplay(&item, original, edited, true);
    // For these texts PrepareDisplay is expected to build ready editor documents.
    ASSERT_TRUE(prepared->Original.EditorDocument) << "large texts come with their documents";
    ASSERT_TRUE(prepared->Edited.EditorDocument);
    TMessageSpy spy;
    item.SetProcessingResult(original, edited, true, CountsOf(original, edited));
    TPreview::Instance()->SetPreparedDisplay(prepared);
    Preview->ShowTexts();
    EXPECT_EQ(spy.Updates, 0) << "loading is no edit";
    EXPECT_EQ(Left->text(), original);
    EXPECT_EQ(Right->text(), edited);
    EXPECT_EQ(Left->lines(), 45001);
    EXPECT_EQ(MarkersOf(Right).mid(19999, 3), QList<int>({ 2, 1, 2 }));
    for (TScintillaEditor* editor : { Left, Right }) {
        // The documents use UTF-8 and CR LF line ends, as the small texts do.
        EXPECT_EQ(editor->SendScintilla(Sci::SCI_GETCODEPAGE), long(Sci::SC_CP_UTF8));
        EXPECT_EQ(editor->SendScintilla(Sci::SCI_GETEOLMODE), long(Sci::SC_EOL_CRLF));
    }
    EXPECT_FALSE(Left->isReadOnly());
    EXPECT_TRUE(Right->isReadOnly());

    // Typing edits the loaded text: one change, no undo step of the loading.
    Left->setFocus();
    // Typing at the document's end adds one character. The item's original text must then equal
    // the old text plus "x".
    Left->SendScintilla(Sci::SCI_DOCUMENTEND);
    QTest::keyClick(Left, Qt::Key_X);
    EXPECT_EQ(spy.Updates, 1);
    EXPECT_EQ(item.OriginalText(), original + u"x"_s);
    // A single undo restores the loaded text, so the loading itself left no undo step.
    Left->undo();
    EXPECT_EQ(Left->text(), original);
    // After the undo, the item gets back the original with its preview.
    ShowFreeText(original, edited);

    // A small text goes back into the editors' own documents.
    ShowFreeText(u"klein"_s, u"KLEIN"_s);
    EXPECT_EQ(Left->text(), u"klein"_s);
    EXPECT_EQ(Right->text(), u"KLEIN"_s);
    EXPECT_EQ(Right->SendScintilla(Sci::SCI_GETCODEPAGE), long(Sci::SC_CP_UTF8));
    EXPECT_TRUE(Right->isReadOnly());
}

// Only the actions changed: the run hands over the text the window shows,
// which keeps its document; the right side takes the new one.
TEST_F(PreviewWindowTest, TheShownTextKeepsItsDocumentWhenOnlyTheEditedTextChanged)
{
    QString original, edited, editedAgain;
    for (int line = 0; line < 45000; ++line) {
        const QString text = u"Zeile %1: grün, blau und gelb, mit etwas Text dazu\r\n"_s.arg(line);
        original += text;
        edited += line == 20000 ? u"geändert\r\n"_s : text;
        editedAgain += line == 30000 ? u"anders\r\n"_s : text;
    }
    TSourceInfo* item = ShowFile(u"a"_s, u"b"_s);
    ASSERT_NE(item, nullptr);
    TPreview& preview = *TPreview::Instance();
    preview.SetPreparedDisplay(PrepareDisplay(item, original, edited, true));
    item->SetProcessingResult(original, edited, true, CountsOf(original, edited));
    Preview->ShowTexts();
    ASSERT_EQ(Left->text(), original);
    EXPECT_TRUE(preview.ShownOriginal() == original) << "the window tells what it shows";
    // The document pointer identifies the left editor's document. The second preparation below
    // must keep it.
    const long document = Left->SendScintilla(Sci::SCI_GETDOCPOINTER);
    SetTopLine(Left, 1234);

    // A run that read the same file again: its unedited text is the shown one.
    QString readAgain = original;
    // The detached copy has the same content but its own buffer, as a file read again would have.
    readAgain.detach();
    // The preparation is given what the window shows. Its Original.Text is then what the item
    // receives as its unedited text.
    TDisplayPreparation preparation(item, true, preview.ShownOriginal());
    preparation.BeginOriginal(readAgain);
    const std::shared_ptr<TPreparedDisplay> prepared = preparation.Finish(readAgain, editedAgain);
    item->SetProcessingResult(prepared->Original.Text, editedAgain, true, CountsOf(original, editedAgain));
    preview.SetPreparedDisplay(prepared);
    Preview->ShowTexts();
    EXPECT_EQ(Left->SendScintilla(Sci::SCI_GETDOCPOINTER), document) << "the left editor keeps its document";
    EXPECT_EQ(Right->text(), editedAgain);
    EXPECT_EQ(MarkersOf(Right).mid(29999, 3), QList<int>({ 2, 1, 2 }));
    EXPECT_EQ(MarkersOf(Left).mid(29999, 3), QList<int>({ 2, 1, 2 }));
    EXPECT_EQ(MarkersOf(Left).at(20000), 0) << "the markers of the earlier comparison are gone";

    // A preparation without bytes for a text the window does not show (the
    // window changed meanwhile) is put in all the same.
    TPreparedDisplay bare;
    bare.Item = item;
    bare.Original.Text = u"neu\r\nlinks"_s;
    bare.Edited.Text = u"neu\r\nrechts"_s;
    item->SetProcessingResult(bare.Original.Text, bare.Edited.Text, true,
                              CountsOf(bare.Original.Text, bare.Edited.Text));
    preview.SetPreparedDisplay(std::make_shared<TPreparedDisplay>(bare));
    Preview->ShowTexts();
    EXPECT_EQ(Left->text(), u"neu\r\nlinks"_s);
    EXPECT_EQ(Right->text(), u"neu\r\nrechts"_s);
}

// Typing is only possible in free-text mode, where the left editor is writable.
TEST_F(PreviewWindowTest, TypingInTheFreeTextAsksForOnePreviewPerChange)
{
    ASSERT_EQ(TProcessingManager::Instance()->GetMode(), TProcessingMode::procFreeText);
    ShowFreeText(u"abc"_s, u"abc"_s);
    EXPECT_FALSE(Left->isReadOnly());
    TMessageSpy spy;
    Left->setFocus();
    Left->SendScintilla(Sci::SCI_DOCUMENTEND);
    // One key press gives one update request. The free text and its not-yet-computed preview both
    // become "abcx".
    QTest::keyClick(Left, Qt::Key_X);
    EXPECT_EQ(spy.Updates, 1);
    EXPECT_EQ(TProcessingManager::Instance()->SourceInfo().OriginalText(), u"abcx"_s);
    EXPECT_EQ(TProcessingManager::Instance()->SourceInfo().PreviewText(), u"abcx"_s);
    EXPECT_EQ(TPreview::Instance()->ShownOriginal(), u"abcx"_s) << "the preview knows what the left editor holds";

    // Loading texts into the editors is no edit.
    ShowFreeText(u"abcx"_s, u"ABCX"_s);
    ShowFreeText(u"neu"_s, u"NEU"_s);
    EXPECT_EQ(spy.Updates, 1);
    EXPECT_EQ(Left->text(), u"neu"_s);
}

// The user's "d" makes the left text "abcd" before an older result arrives.
TEST_F(PreviewWindowTest, AnOlderFreeTextNeverReplacesWhatTheUserTyped)
{
    ShowFreeText(u"abc"_s, u"abc"_s);
    Left->SendScintilla(Sci::SCI_DOCUMENTEND);
    QTest::keyClick(Left, Qt::Key_D);
    // A preview that began before the key press ends with the older text.
    TMessageSpy spy;
    // The result was computed from "abc", so the window keeps "abcd" and asks for a new preview.
    ShowFreeText(u"abc"_s, u"ABC"_s);
    EXPECT_EQ(Left->text(), u"abcd"_s);
    EXPECT_EQ(TProcessingManager::Instance()->SourceInfo().OriginalText(), u"abcd"_s);
    EXPECT_EQ(spy.Updates, 1) << "computed again";
}

TEST_F(PreviewWindowTest, TheLeftEditorFollowsTheModeAndLineEndsShowOnBothSides)
{
    // In batch mode both editors are read-only and share the same grey background.
    ShowFile(Lines(3), Lines(3));
    EXPECT_TRUE(Left->isReadOnly());
    EXPECT_TRUE(Right->isReadOnly());
    EXPECT_EQ(QColor(Left->SendScintilla(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT)), QColor(242, 242, 242));
    // Switching to free-text mode makes only the left editor writable and white. The right keeps
    // the read-only grey.
    TProcessingManager::Instance()->SetUserDefinedMode(TProcessingMode::procFreeText);
    EXPECT_FALSE(Left->isReadOnly());
    EXPECT_EQ(QColor(Left->SendScintilla(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(Right->SendScintilla(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT)), QColor(242, 242, 242));

    EXPECT_FALSE(Left->eolVisibility());
    // Line ends are shown on both sides after MSG_VIEW_EOL_CHANGED.
    TMessenger::Instance().InformReceivers(MSG_VIEW_EOL_CHANGED);
    EXPECT_TRUE(Left->eolVisibility());
    EXPECT_TRUE(Right->eolVisibility());
}

TEST_F(PreviewWindowTest, AFileThatCannotBeReadShowsTheReasonAndNoMarkers)
{
    ShowFile(Lines(3), Lines(3, { { 1, u"anders"_s } }));
    // The file is gone while the item still holds its earlier texts.
    ASSERT_TRUE(QFile::remove(Dir.path() + u"/bericht.txt"_s));
    // The real preview computes the selected file again and the scheduler
    // hands its result to the window.
    TActionStates& states = TActionStates::Instance();
    TActionHandler::Instance().StartTimer();
    // The list's own work first (it may refill the list view and its selection).
    QTest::qWait(200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !states.IsAnyRunning(); }, 5000));
    TSources::Instance()->SetSelPath(Dir.path() + u"/bericht.txt"_s);
    // The Executed values are compared with each other. The wait ends once the recomputation ran
    // after this point and the update ran after the recomputation.
    const std::int64_t before = states.CalculateSelPreview().Executed();
    TPreview::Instance()->UpdateSelected();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::int64_t computed = states.CalculateSelPreview().Executed();
            return computed > before && states.UpdatePreview().Executed() > computed;
        },
        10000));
    TActionHandler::Instance().StopTimer();
    TPreview::Instance()->WaitForThreads();
    states.LowerCancel();
    const QString reason = TPreview::Instance()->DisplayedErrorText();
    ASSERT_FALSE(reason.isEmpty());
    // The reason stands in the right editor. The left is empty, with one unmarked line.
    EXPECT_EQ(Right->text(), reason);
    EXPECT_EQ(MarkersOf(Left), QList<int>({ 0 }));
    EXPECT_EQ(MarkersOf(Right), QList<int>(Right->lines(), 0));
}

// The line-number margin holds the number of the last line whole, whether the
// text went into the editor directly or as a whole document, and after a zoom.
TEST_F(PreviewWindowTest, TheLineNumberMarginHoldsTheLastLineNumber)
{
    // Checks both editors: margin 0 must hold the text width of the highest line number plus 5
    // pixels.
    const auto checkMargins = [this](const char* what) {
        for (TScintillaEditor* editor : { Left, Right }) {
            // lines() is the highest line number: 150, 1200 and 45001 in the cases below.
            const QByteArray last = QByteArray::number(editor->lines());
            const long numberWidth = editor->SendScintilla(
                Sci::SCI_TEXTWIDTH, static_cast<uintptr_t>(Sci::STYLE_LINENUMBER), last.constData());
            // Scintilla keeps 3 pixels right of the number; the first digit
            // needs a little room at the left.
            EXPECT_GE(editor->marginWidth(0), numberWidth + 5)
                << what << ": " << editor->objectName().toStdString() << ", " << last.toStdString() << " lines";
        }
    };
    // Lines(150) has no trailing line end, so the widest number is "150"; Lines(1200) needs four
    // digits.
    ShowFreeText(Lines(150), Lines(150, { { 3, u"anders"_s } }));
    checkMargins("150 lines");
    ShowFreeText(Lines(1200), Lines(1200));
    checkMargins("1200 lines");

    // A large text comes as a whole document that the editor switches to.
    QString large;
    for (int line = 0; line < 45000; ++line)
        large += u"Zeile %1: grün, blau und gelb, mit etwas Text dazu\r\n"_s.arg(line);
    TSourceInfo& item = TProcessingManager::Instance()->SourceInfo();
    const std::shared_ptr<TPreparedDisplay> prepared = PrepareDisplay(&item, large, large, true);
    ASSERT_TRUE(prepared->Original.EditorDocument);
    item.SetProcessingResult(large, large, false, CountsOf(large, large));
    TPreview::Instance()->SetPreparedDisplay(prepared);
    Preview->ShowTexts();
    ASSERT_EQ(Left->lines(), 45001);
    checkMargins("a whole document");

    auto* plus = FindChildByName<QWidget>(Preview, u"btnOriginalZoomPlus"_s);
    // Six zoom steps enlarge the line-number font, so the margin must widen again.
    for (int i = 0; i < 6; ++i)
        Click(plus);
    checkMargins("zoomed in");
}

} // namespace
} // namespace pyrax
