/*
 * These tests cover how a diff's counts reset and turn into German or English text with the right
 * singular or plural, and what GetData returns for each file property. They also check that a
 * processing result is set and cleared as one unit, and that a reader thread sees only whole
 * results while a worker writes. Two helpers build the file and diff values the tests feed in. The
 * German cases run before any language object is made, so they rely on the language in force by
 * default.
 */
#include "engine/sources/sourceinfo.h"

#include "runtime/encodings/encodingtypes.h"
#include "runtime/text/stringutils.h"
#include "testing/language.h"

#include <gtest/gtest.h>

#include <thread>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

// The size defaults to 0 for tests that only look at values derived from the path.
TFileInfo MakeFileInfo(const QString& path, qint64 size = 0)
{
    TFileInfo info;
    info.SetFullPath(path);
    info.SetSize(size);
    return info;
}

// The character counts default to 0, so cases about lines leave the characters unchanged.
TDiffInfo MakeDiff(int originalLines, int newLines, int originalChars = 0, int newChars = 0)
{
    TDiffInfo diff;
    diff.SetOriginalLinesCount(originalLines);
    diff.SetNewLinesCount(newLines);
    diff.SetOriginalCharsCount(originalChars);
    diff.SetNewCharsCount(newChars);
    return diff;
}

TEST(DiffInfo, ResetZeroesCountsAndMarksDisplayedCountsUnknown)
{
    TDiffInfo diff = MakeDiff(3, 4, 5, 6);
    diff.SetChangedLines(2);
    diff.SetDisplayedNewLinesCount(4);
    // Every field is set before Reset, so the comparison with a default TDiffInfo shows that
    // nothing survives it. The displayed counts come back as -1 (unknown), not 0.
    diff.Reset();
    EXPECT_EQ(diff, TDiffInfo());
    EXPECT_EQ(diff.ChangedLines(), 0);
    EXPECT_EQ(diff.NewCharsCount(), 0);
    EXPECT_EQ(diff.DisplayedNewLinesCount(), -1);
    EXPECT_EQ(diff.DisplayedOriginalLinesCount(), -1);
}

TEST(DiffInfo, FormattedLineCounts)
{
    struct Case {
        int original, displayedOriginal, edited, displayedEdited;
        QString originalText, editedText;
    };
    // When the displayed count equals the total or is -1, only the total is shown, and the edited
    // text adds the signed difference (10 to 8 gives "[ -2 ]"). When fewer lines are shown, the
    // text reads "shown/total" and gives no difference.
    const Case cases[] = {
        { 10, 10, 8, 8, u" (10 Zeilen)"_s, u" (8 Zeilen) [ -2 ]"_s },
        { 10, -1, 12, -1, u" (10 Zeilen)"_s, u" (12 Zeilen) [ +2 ]"_s },
        { 10, 5, 10, 7, u" (5/10 Zeilen)"_s, u" (7/10 Zeilen)"_s },
        // Without unedited lines there is no difference to show.
        { 0, 0, 3, 3, u" (0 Zeilen)"_s, u" (3 Zeilen)"_s },
        { 0, -1, 0, -1, u" (0 Zeilen)"_s, u" (0 Zeilen)"_s },
    };
    for (const Case& c : cases) {
        TDiffInfo diff = MakeDiff(c.original, c.edited);
        diff.SetDisplayedOriginalLinesCount(c.displayedOriginal);
        diff.SetDisplayedNewLinesCount(c.displayedEdited);
        EXPECT_EQ(diff.GetFormattedOriginalLinesCount(), c.originalText) << c.original;
        EXPECT_EQ(diff.GetFormattedEditedLinesCount(), c.editedText) << c.original << " " << c.edited;
    }
}

TEST(DiffInfo, ChangedCountsAndState)
{
    // With the third argument false, the text is "+/- 0" whatever the counts: 10 to 7 then gives
    // no "-3".
    EXPECT_EQ(MakeDiff(10, 13).GetChangedLinesCount(false, false, true), u"+3 Zeilen"_s);
    EXPECT_EQ(MakeDiff(10, 10).GetChangedLinesCount(false, false, true), u"+/- 0 Zeilen"_s);
    EXPECT_EQ(MakeDiff(10, 7).GetChangedLinesCount(true, true, true), u"-3 Zeilen"_s);
    EXPECT_EQ(MakeDiff(10, 7).GetChangedLinesCount(true, true, false), u"+/- 0 Zeilen"_s);
    EXPECT_EQ(MakeDiff(0, 0, 100, 95).GetChangedCharsCount(false, false, true), u"-5 Zeichen"_s);
    EXPECT_EQ(MakeDiff(0, 0, 100, 101).GetChangedCharsCount(false, false, true), u"+1 Zeichen"_s);
    EXPECT_EQ(MakeDiff(0, 0, 100, 101).GetChangedCharsCount(false, false, false), u"+/- 0 Zeichen"_s);

    // Only these three combinations of flags are pinned down: a false first flag with a true third
    // gives "n.v.", a true first flag gives "ja", and a true second flag with a false third gives
    // "nein".
    EXPECT_EQ(TDiffInfo::GetChangeState(false, false, true), u"n.v."_s);
    EXPECT_EQ(TDiffInfo::GetChangeState(true, false, true), u"ja"_s);
    EXPECT_EQ(TDiffInfo::GetChangeState(false, true, false), u"nein"_s);
}

// One line is one line, one character one character, in both languages; 0
// and more take the plural.
TEST(DiffInfo, CountsTakeTheFormOfTheirNumber)
{
    struct Case {
        int Count;
        QString Lines, Added, Removed, Chars;
    };
    const Case german[] = {
        { 0, u" (0 Zeilen)"_s, u"+/- 0 Zeilen"_s, u"+/- 0 Zeilen"_s, u"+/- 0 Zeichen"_s },
        { 1, u" (1 Zeile)"_s, u"+1 Zeile"_s, u"-1 Zeile"_s, u"+1 Zeichen"_s },
        { 2, u" (2 Zeilen)"_s, u"+2 Zeilen"_s, u"-2 Zeilen"_s, u"+2 Zeichen"_s },
    };
    const Case english[] = {
        { 0, u" (0 lines)"_s, u"+/- 0 lines"_s, u"+/- 0 lines"_s, u"+/- 0 characters"_s },
        { 1, u" (1 line)"_s, u"+1 line"_s, u"-1 line"_s, u"+1 character"_s },
        { 2, u" (2 lines)"_s, u"+2 lines"_s, u"-2 lines"_s, u"+2 characters"_s },
    };
    // One count n drives every form: unedited lines (n to n), lines added (10 to 10+n), lines
    // removed (10 to 10-n) and characters added (100 to 100+n). So 0 yields "+/- 0" and 1 the
    // singular.
    const auto check = [](const Case& c) {
        SCOPED_TRACE(c.Count);
        EXPECT_EQ(MakeDiff(c.Count, c.Count).GetFormattedOriginalLinesCount(), c.Lines);
        EXPECT_EQ(MakeDiff(10, 10 + c.Count).GetChangedLinesCount(false, false, true), c.Added);
        EXPECT_EQ(MakeDiff(10, 10 - c.Count).GetChangedLinesCount(false, false, true), c.Removed);
        EXPECT_EQ(MakeDiff(0, 0, 100, 100 + c.Count).GetChangedCharsCount(false, false, true), c.Chars);
    };
    for (const Case& c : german)
        check(c);
    // inEnglish lives until the end of the test, so the English loop and the partial case below
    // both run in English.
    const testing::TEnglishLanguage inEnglish;
    for (const Case& c : english)
        check(c);
    // A part of the lines shown: the word follows the number of lines.
    TDiffInfo part = MakeDiff(1, 1);
    // Zero of one line is shown: the word follows the total 1 and stays singular.
    part.SetDisplayedOriginalLinesCount(0);
    EXPECT_EQ(part.GetFormattedOriginalLinesCount(), u" (0/1 line)"_s);
}

TEST(SourceInfo, StartsCheckedValidAndUnchanged)
{
    const TSourceInfo item;
    EXPECT_TRUE(item.Checked());
    EXPECT_TRUE(item.Valid());
    EXPECT_FALSE(item.Changed());
    EXPECT_TRUE(item.PreviewText().isEmpty());
    EXPECT_TRUE(item.OriginalText().isEmpty());
    EXPECT_EQ(item.DiffInfo(), TDiffInfo());
}

TEST(SourceInfo, GetDataGivesTheValuesTheFilterAndSortingCompare)
{
    // The size of 1048576 bytes comes back as the raw number of bytes, not formatted.
    TFileInfo info = MakeFileInfo(u"/data/Texte/report.final.txt"_s, 1048576);
    const QDateTime created(QDate(2024, 3, 5), QTime(7, 8, 9));
    const QDateTime modified(QDate(2025, 11, 30), QTime(23, 59, 58));
    info.SetCreated(created);
    info.SetLastModified(modified);
    info.SetCodePage(1252);
    info.SetNewCodePage(65001);
    TSourceInfo item(info);
    // Changed is true, lines go from 10 to 8 and characters from 100 to 120. Data2 and Data3 give
    // the line change (-2) and the character change (20), and Data1 gives -1 while the item is
    // checked and changed.
    item.SetProcessingResult(u"a"_s, u"b"_s, true, MakeDiff(10, 8, 100, 120));

    // The display names of the encodings depend on the current language, so the expectation reads
    // that language at run time.
    const TLanguageType language = TLanguageManager::Instance().Language();
    struct Case {
        TFileProperty property;
        QString value;
    };
    // The path keeps its trailing slash, the extension is only the part after the last dot
    // (leaving "report.final"), and properties with no value for this item give an empty string.
    const Case cases[] = {
        { TFileProperty::sokName, u"report.final.txt"_s },
        { TFileProperty::sokPath, u"/data/Texte/"_s },
        { TFileProperty::sokFullPath, u"/data/Texte/report.final.txt"_s },
        { TFileProperty::sokExtension, u".txt"_s },
        { TFileProperty::sokNameWithoutExt, u"report.final"_s },
        { TFileProperty::sokSize, u"1048576"_s },
        { TFileProperty::sokCreationDate, DateTimeToDisplayStr(created) },
        { TFileProperty::sokModificationDate, DateTimeToDisplayStr(modified) },
        { TFileProperty::sokTextEncoding, FindEncodingInfo(1252)->GetDisplayName(language) },
        { TFileProperty::sokNewTextEncoding, FindEncodingInfo(65001)->GetDisplayName(language) },
        { TFileProperty::sokData1, u"-1"_s },
        { TFileProperty::sokData2, u"-2"_s },
        { TFileProperty::sokData3, u"20"_s },
        { TFileProperty::sokAccessDate, QString() },
        { TFileProperty::sokPathLength, QString() },
        { TFileProperty::sokExifCameraMake, QString() },
        { TFileProperty::sokNone, QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(item.GetData(c.property), c.value) << EnumToName(c.property).toStdString();

    // Once Checked and Changed are both cleared, all three data values fall back to "0".
    item.SetChecked(false);
    item.SetChanged(false);
    EXPECT_EQ(item.GetData(TFileProperty::sokData1), u"0"_s);
    EXPECT_EQ(item.GetData(TFileProperty::sokData2), u"0"_s);
    EXPECT_EQ(item.GetData(TFileProperty::sokData3), u"0"_s);
}

TEST(SourceInfo, FileWithoutExtensionAndUnknownCodePage)
{
    TFileInfo info = MakeFileInfo(u"/src/Makefile"_s);
    // This code page has no entry in the encoding table, so it is shown as its number.
    info.SetCodePage(4242);
    const TSourceInfo item(info);
    EXPECT_EQ(item.GetData(TFileProperty::sokExtension), QString());
    EXPECT_EQ(item.GetData(TFileProperty::sokNameWithoutExt), u"Makefile"_s);
    EXPECT_EQ(item.GetData(TFileProperty::sokTextEncoding), u"4242"_s);

    // A name that starts with a dot counts as having no extension: the whole name stays.
    const TSourceInfo hidden(MakeFileInfo(u"/home/u/.bashrc"_s));
    EXPECT_EQ(hidden.GetData(TFileProperty::sokExtension), QString());
    EXPECT_EQ(hidden.GetData(TFileProperty::sokNameWithoutExt), u".bashrc"_s);
}

TEST(SourceInfo, ProcessingResultIsStoredAndClearedAsAWhole)
{
    TSourceInfo item;
    item.SetProcessingResult(u"alt"_s, u"neu"_s, true, MakeDiff(1, 2));
    EXPECT_EQ(item.OriginalText(), u"alt"_s);
    EXPECT_EQ(item.PreviewText(), u"neu"_s);
    EXPECT_TRUE(item.Changed());
    EXPECT_EQ(item.DiffInfo().NewLinesCount(), 2);

    // EditFileInfo changes the stored file info in place through the callback.
    item.EditFileInfo([](TFileInfo& info) { info.SetNewCodePage(1200); });
    EXPECT_EQ(item.FileInfo().NewCodePage(), 1200u);

    // Clearing resets the texts, the changed flag and the diff together.
    item.ClearProcessingResult();
    EXPECT_TRUE(item.OriginalText().isEmpty());
    EXPECT_TRUE(item.PreviewText().isEmpty());
    EXPECT_FALSE(item.Changed());
    EXPECT_EQ(item.DiffInfo(), TDiffInfo());
}

TEST(SourceInfo, ReaderSeesWholeResultsWhileAWorkerWrites)
{
    TSourceInfo item;
    std::atomic<bool> done{ false };
    // The worker writes 2000 results whose original and new line counts are both i. If DiffInfo
    // could return a mix of two writes, the equality checked by the reader would fail. GetData is
    // read alongside the writes as well.
    std::thread worker([&] {
        for (int i = 1; i <= 2000; ++i) {
            const QString text = QString::number(i);
            item.SetProcessingResult(text, text, i % 2 == 0, MakeDiff(i, i));
        }
        // done is set only after the last write (i = 2000), so the loop ends, and join comes
        // before the final check.
        done = true;
    });
    while (!done) {
        const TDiffInfo diff = item.DiffInfo();
        EXPECT_EQ(diff.OriginalLinesCount(), diff.NewLinesCount());
        (void)item.GetData(TFileProperty::sokData2);
    }
    worker.join();
    EXPECT_EQ(item.PreviewText(), u"2000"_s);
}

TEST(SourceInfoList, CountsChangedItemsAndOwnsNone)
{
    TSourceInfo a;
    TSourceInfo b;
    TSourceInfo c;
    b.SetChanged(true);
    c.SetChanged(true);
    {
        // The list holds raw pointers to items on the stack. After it goes out of scope c is still
        // readable, so destroying the list frees none of its items. An empty list counts 0.
        const TSourceInfoList list{ &a, &b, &c };
        EXPECT_EQ(list.GetChangedCount(), 2);
    }
    EXPECT_TRUE(c.Changed());
    EXPECT_EQ(TSourceInfoList().GetChangedCount(), 0);
}

} // namespace
} // namespace pyrax
