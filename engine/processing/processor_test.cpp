/*
 * Checks TProcessor, which copies the checked actions of a TActionList when it is built and runs
 * them over a file, a path, text already in memory or a list item. Each run returns a
 * TProcessingOutcome with the original and edited text, the code page and mark to write, and flags
 * for a failed read, a cancel or a failed action. ProcessItem also writes that result into the
 * TSourceInfo. In the fixture tests, each test fills the action list, builds a processor from it
 * (with a break point and debug mode where needed) and compares the outcome with what reached the
 * item. The last tests cover the file operations for encoding and line breaks, the list of
 * conflicted files, and the output producer the writer calls.
 */
#include "engine/processing/processor.h"

#include "engine/output/outputinfo.h"
#include "engine/processing/actionlist_test.h"
#include "engine/sources/sourceinfo.h"
#include "runtime/encodings/encodings.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QFile>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace pyrax {
namespace {

using namespace testing_actions;

// Sets the new code page and mark equal to the current ones, so any change in the outcome's target
// comes from the actions and not from the starting state.
TFileInfo FileOf(const QString& path, std::uint32_t codePage, TBomType bom = TBomType::bomUnknown)
{
    TFileInfo info;
    info.SetFullPath(path);
    info.SetCodePage(codePage);
    info.SetBom(bom);
    info.SetNewCodePage(codePage);
    info.SetNewBOM(bom);
    return info;
}

// Each test writes its files into FDir and fills FList before building a processor from it.
class Processor : public ::testing::Test {
protected:
    testing::TTempDir FDir;
    TActionList FList;
};

TEST_F(Processor, SmallActionTreeOverAFile)
{
    // "b" -> "B", the lines with "x" removed, "d" removed from the lines with
    // "d", LF breaks, UTF-8 with mark; the file is Windows-1252.
    const QString path = FDir.writeFile("a.txt", "a x\r\nb\xe4\r\nc x\r\nd\r\n");
    FList.Replace("b", "B");
    FList.RemoveLinesWith("x");
    FList.RemoveInLinesWith("d", "d");
    FList.LineBreaks(TLineBreak::lbr10);
    FList.Encoding(65001, true);
    const TProcessor processor(FList, nullptr, false);
    // Of the five actions, the line-break and encoding actions are counted as file operations,
    // apart from the three that edit text.
    EXPECT_EQ(processor.GetOpCount(), 3);
    EXPECT_EQ(processor.GetFileOpCount(), 2);

    const TProcessingOutcome outcome = processor.ProcessFile(FileOf(path, 1252), {});
    ASSERT_TRUE(outcome.IsComplete());
    EXPECT_EQ(outcome.OriginalText, QString::fromUtf8("a x\r\nb\u00e4\r\nc x\r\nd\r\n"));
    EXPECT_EQ(outcome.EditedText, QString::fromUtf8("B\u00e4\n\n"));
    // Encoding(65001, true) turns into code page 65001 with bomUTF8 as the target.
    EXPECT_EQ(outcome.Target, (TFileTarget{ 65001, TBomType::bomUTF8 }));
    EXPECT_TRUE(outcome.TextChanged);
    EXPECT_TRUE(outcome.Changed);

    // The item gets the whole result and the code page to write.
    TSourceInfo item(FileOf(path, 1252));
    // ProcessItem reads the same file and stores the same texts in the item that ProcessFile
    // returned, along with the target code page and mark.
    processor.ProcessItem(item);
    EXPECT_EQ(item.OriginalText(), outcome.OriginalText);
    EXPECT_EQ(item.PreviewText(), outcome.EditedText);
    EXPECT_TRUE(item.Changed());
    EXPECT_EQ(item.FileInfo().NewCodePage(), 65001u);
    EXPECT_EQ(item.FileInfo().NewBOM(), TBomType::bomUTF8);
}

TEST_F(Processor, SnapshotKeepsCheckedActionsOnly)
{
    FList.Replace("a", "1")->SetChecked(false);
    TSerInfo* group = FList.RemoveInLinesWith("x", "a");
    group->Child(0)->SetChecked(false); // a checked group whose children are all unchecked
    TSerInfo* kept = FList.Replace("b", "2");
    const TProcessor processor(FList, nullptr, false);
    // The unchecked replace is not part of this count of 2.
    EXPECT_EQ(processor.GetOpCount(), 2);
    // Changing the list afterwards does not reach the snapshot.
    static_cast<TTextOcsData*>(kept->FrameRight())->FText = "3";
    // ProcessLoadedText works on the given text, so the path "mem" never has to exist.
    const TProcessingOutcome outcome = processor.ProcessLoadedText(FileOf("mem", 65001), "ab\nx\n", {});
    // "ab\nx\n" becomes "a2\nx\n": the unchecked "a" to "1" does not run, the group whose only
    // child is unchecked leaves the "x" line as it is, and the replace still uses "2", the text it
    // had when the processor was built.
    EXPECT_EQ(outcome.EditedText, "a2\nx\n");
}

TEST_F(Processor, OnlyUncheckedActionsLeaveTheFileAsItIs)
{
    const QString path = FDir.writeFile("a.txt", "abc\n");
    FList.Replace("a", "1")->SetChecked(false);
    const TProcessor processor(FList, nullptr, false);
    TSourceInfo item(FileOf(path, 65001));
    const TProcessingOutcome outcome = processor.ProcessItem(item);
    // A list with nothing checked still gives a complete run, with the original and preview texts
    // equal and Changed false.
    EXPECT_TRUE(outcome.IsComplete());
    EXPECT_FALSE(outcome.Changed);
    EXPECT_EQ(item.OriginalText(), "abc\n");
    EXPECT_EQ(item.PreviewText(), "abc\n");
    EXPECT_FALSE(item.Changed());
}

TEST_F(Processor, ATextReadBeforeStandsWhileItsFileIsUnchanged)
{
    const QString path = FDir.writeFile("a.txt", "abc\n");
    FList.Replace("a", "1");
    const TProcessor processor(FList, nullptr, false);
    TSourceInfo item(FileOf(path, 65001));
    TReadText read;
    int told = 0;
    // onRead receives the text and the file snapshot each time the processor reads. Together with
    // the path and code page, they make up a TReadText that can be passed back later so the file
    // is not read again.
    const TTextRead onRead = [&](const QString& text, const TFileSnapshot& state) {
        ++told;
        read = TReadText{ path, 65001, state, text };
    };
    EXPECT_EQ(processor.ProcessItem(item, {}, nullptr, onRead).EditedText, "1bc\n");
    ASSERT_EQ(told, 1) << "told before the actions ran";
    ASSERT_TRUE(read.State.Exists);
    EXPECT_EQ(read.Text, "abc\n");

    // A text that differs from the file's shows which one was taken.
    TReadText known = read;
    known.Text = "aaa\n";
    // The known text "aaa\n" becomes "111\n", which shows it was used instead of the file while
    // path, code page and snapshot all match. onRead is still called, so told reaches 2.
    EXPECT_EQ(processor.ProcessItem(item, {}, nullptr, onRead, &known).EditedText, "111\n");
    EXPECT_EQ(told, 2);
    // Another code page, another file, or a writer that wants the bytes: read anew.
    TReadText otherPage = known;
    otherPage.CodePage = 1252;
    // The known text was read as code page 65001, but the file is 1252 here, so the file's own
    // "abc\n" is used and gives "1bc\n".
    EXPECT_EQ(processor.ProcessItem(item, {}, nullptr, {}, &otherPage).EditedText, "1bc\n");
    TReadText otherFile = known;
    otherFile.Path = FDir.writeFile("b.txt", "abc\n");
    EXPECT_EQ(processor.ProcessItem(item, {}, nullptr, {}, &otherFile).EditedText, "1bc\n");
    QByteArray bytes;
    // Asking for the raw bytes makes the processor read the file: bytes gets the file's "abc\n",
    // and the known "aaa\n" is not used.
    EXPECT_EQ(processor.ProcessFile(FileOf(path, 65001), {}, &bytes, nullptr, {}, {}, &known).EditedText, "1bc\n");
    EXPECT_EQ(bytes, "abc\n");
    // The file changed since.
    FDir.writeFile("a.txt", "abcd\n");
    // The rewritten file no longer matches the recorded snapshot, so "aaa\n" is dropped and the
    // new content gives "1bcd\n".
    EXPECT_EQ(processor.ProcessItem(item, {}, nullptr, {}, &known).EditedText, "1bcd\n");
}

TEST_F(Processor, UnreadableFileGetsNoResult)
{
    FList.Replace("a", "1");
    const TProcessor processor(FList, nullptr, false);
    // Three ways a read can fail: a path that does not exist, a folder, and bytes that do not
    // decode under code page 65001.
    const struct {
        const char* Name;
        QString Path;
        std::uint32_t CodePage;
    } cases[] = {
        { "missing", FDir.filePath("missing.txt"), 65001 },
        { "a folder", FDir.path(), 65001 },
        { "invalid bytes", FDir.writeFile("bad.txt", "a\xff\xfe\x80"), 65001 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TConflictedFiles conflicted;
        TSourceInfo item(FileOf(c.Path, c.CodePage));
        // The item starts with an earlier result, so the checks below show that a failed read
        // clears it.
        item.SetProcessingResult("old", "stale", true, TDiffInfo());
        const TProcessingOutcome outcome = processor.ProcessItem(item, {}, &conflicted);
        EXPECT_FALSE(outcome.Read);
        EXPECT_TRUE(outcome.ReadFailed);
        EXPECT_FALSE(outcome.IsComplete());
        EXPECT_FALSE(outcome.Changed);
        EXPECT_FALSE(outcome.ErrorText.isEmpty());
        EXPECT_TRUE(outcome.EditedText.isEmpty());
        EXPECT_TRUE(item.OriginalText().isEmpty());
        EXPECT_TRUE(item.PreviewText().isEmpty());
        EXPECT_FALSE(item.Changed());
        // A failed read adds the item's path to the conflicted list it is given.
        EXPECT_EQ(conflicted.List(), QStringList{ c.Path });
    }
}

TEST_F(Processor, CanceledRunGetsNoResult)
{
    const QString path = FDir.writeFile("a.txt", "abc\n");
    FList.Replace("a", "1");
    FList.Replace("b", "2");
    FList.Encoding(1200, false);
    const TProcessor processor(FList, nullptr, false);

    // Canceled before anything: the item is not touched.
    TSourceInfo untouched(FileOf(path, 65001));
    untouched.SetProcessingResult("o", "p", true, TDiffInfo());
    TConflictedFiles conflicted;
    // A cancel that answers true on its first call stops the run before the read: it is neither a
    // read failure nor a conflict, and the item keeps its earlier preview "p".
    const TProcessingOutcome atOnce = processor.ProcessItem(
        untouched, [] { return true; }, &conflicted);
    EXPECT_TRUE(atOnce.Canceled);
    EXPECT_FALSE(atOnce.ReadFailed);
    EXPECT_EQ(untouched.PreviewText(), "p");
    EXPECT_TRUE(conflicted.List().isEmpty());

    // Canceled in the middle of the actions.
    for (int answersBeforeCancel : { 1, 2, 3, 5 }) {
        SCOPED_TRACE(answersBeforeCancel);
        std::atomic<int> calls{ 0 };
        // The first answersBeforeCancel calls return false and every later call returns true. For
        // example, with 2, calls 1 and 2 go on and call 3 cancels.
        const TFuncIsCanceled cancel = [&] { return ++calls > answersBeforeCancel; };
        TSourceInfo item(FileOf(path, 65001));
        const TProcessingOutcome outcome = processor.ProcessItem(item, cancel);
        EXPECT_TRUE(outcome.Read);
        EXPECT_TRUE(outcome.Canceled);
        EXPECT_FALSE(outcome.IsComplete());
        EXPECT_FALSE(outcome.Changed);
        EXPECT_TRUE(outcome.EditedText.isEmpty());
        EXPECT_EQ(outcome.Target, (TFileTarget{ 65001, TBomType::bomUnknown }));
        EXPECT_EQ(item.OriginalText(), "abc\n");
        EXPECT_TRUE(item.PreviewText().isEmpty());
        EXPECT_FALSE(item.Changed());
        EXPECT_EQ(item.FileInfo().NewCodePage(), 65001u);
    }
}

TEST_F(Processor, FailingRepeaterGetsNoResult)
{
    const QString path = FDir.writeFile("a.txt", "a");
    // Every pass changes the text, so the repeat-while group reaches its bound.
    TSerInfo* repeater = FList.Add(O::otRepeater, Part<TRepetitionData>(P::optRepeater, [](TRepetitionData& d) {
                                       d.FRepetitionType = TActionRepetitionType::artRepeatWhile;
                                   }));
    FList.Add(O::otTextMultiReplace,
              Part<TStringListData>(
                  P::optMultiReplace,
                  [](TStringListData& d) {
                      d.FList = { TStringListData::PairToStr(u"a", u"b"), TStringListData::PairToStr(u"b", u"a") };
                      d.FReplaceFlags = { TReplaceFlag::rfReplaceAll };
                  }),
              nullptr, repeater);
    FList.Encoding(1200, false);
    const TProcessor processor(FList, nullptr, false);
    TSourceInfo item(FileOf(path, 65001));
    const TProcessingOutcome outcome = processor.ProcessItem(item);
    // Reaching the repeat bound marks the outcome Failed with an error text. The encoding to 1200
    // that follows never reaches the item, which stays at 65001.
    EXPECT_TRUE(outcome.Failed);
    EXPECT_FALSE(outcome.IsComplete());
    EXPECT_FALSE(outcome.Changed);
    EXPECT_FALSE(outcome.ErrorText.isEmpty());
    EXPECT_TRUE(outcome.EditedText.isEmpty());
    EXPECT_TRUE(item.PreviewText().isEmpty());
    EXPECT_FALSE(item.Changed());
    EXPECT_EQ(item.FileInfo().NewCodePage(), 65001u);
}

TEST_F(Processor, BreakPointInDebugMode)
{
    TSerInfo* actions[5];
    for (int i = 0; i < 5; ++i)
        actions[i] = FList.Replace(QString(QChar(u'a' + i)), QString::number(i + 1));
    const QString text = "abcde\r\n";
    const TFileInfo file = FileOf("mem", 65001);

    // Without debug mode the break point is ignored and all five replaces run.
    const TProcessor all(FList, actions[2], false);
    EXPECT_FALSE(all.DebugMode());
    EXPECT_EQ(all.ProcessLoadedText(file, text, {}).EditedText, "12345\r\n");

    const TProcessor debug(FList, actions[2], true);
    EXPECT_TRUE(debug.DebugMode());
    // In debug mode the actions up to and including the break point ("c" to "3") run, and "d" and
    // "e" are left, giving "123de\r\n".
    EXPECT_EQ(debug.ProcessLoadedText(file, text, {}).EditedText, "123de\r\n");

    // The list's own actions are no break points.
    for (TSerInfo* action : actions)
        EXPECT_FALSE(action->IsBreakPoint());
}

TEST_F(Processor, BreakPointStopsWhatStandsBehindIt)
{
    FList.LineBreaks(TLineBreak::lbr10);                 // before the break point: runs
    TSerInfo* group = FList.RemoveInLinesWith("x", "x"); // holds the break point
    FList.Replace("a", "1");                             // behind it: does not run
    FList.Encoding(1200, false);                         // behind it: does not run
    const TProcessor debug(FList, group->Child(0), true);
    // Trace: the line breaks become LF, giving "a\nx\n". Inside the group, only the "x" line is
    // kept, and its "x" is removed, which leaves "\n".
    const TProcessingOutcome outcome = debug.ProcessLoadedText(FileOf("mem", 65001), "a\r\nx\r\n", {});
    // At a break point inside a line filter only the filtered lines remain.
    EXPECT_EQ(outcome.EditedText, "\n");
    // The encoding to 1200 stands behind the break point, so the target stays the file's own
    // 65001.
    EXPECT_EQ(outcome.Target, (TFileTarget{ 65001, TBomType::bomUnknown }));
}

TEST_F(Processor, EncodingActionIsResetOnEveryProcessing)
{
    const QString path = FDir.writeFile("a.txt", "abc");
    TSerInfo* encoding = FList.Encoding(1200, false);
    TSourceInfo item(FileOf(path, 65001));
    {
        const TProcessor processor(FList, nullptr, false);
        processor.ProcessItem(item);
        EXPECT_EQ(item.FileInfo().NewCodePage(), 1200u);
        EXPECT_EQ(item.FileInfo().NewBOM(), TBomType::bomUTF16LE);
        EXPECT_TRUE(item.Changed());
    }
    // A processor built after the encoding action is unchecked must set the item's target back to
    // the file's 65001, not leave the 1200 from the run before. The text "abc" is unchanged, so
    // Changed goes back to false.
    encoding->SetChecked(false);
    {
        const TProcessor processor(FList, nullptr, false);
        const TProcessingOutcome outcome = processor.ProcessItem(item);
        EXPECT_EQ(outcome.Target, (TFileTarget{ 65001, TBomType::bomUnknown }));
        EXPECT_EQ(item.FileInfo().NewCodePage(), 65001u);
        EXPECT_EQ(item.FileInfo().NewBOM(), TBomType::bomUnknown);
        EXPECT_FALSE(item.Changed());
    }
}

TEST(ProcessorFileOps, EncodingTargets)
{
    const struct {
        std::uint32_t CodePage;
        bool WriteBom;
        TBomType Bom;
    } cases[] = {
        { 65001, false, TBomType::bomUnknown }, { 65001, true, TBomType::bomUTF8 },
        { 1200, false, TBomType::bomUTF16LE },  { 1201, true, TBomType::bomUTF16BE },
        { 12000, false, TBomType::bomUTF32LE }, { 1252, true, TBomType::bomUnknown },
    };
    // Per the rows, 1200 and 12000 get a mark even with WriteBom false, 65001 gets bomUTF8 only
    // when WriteBom is set, and 1252 gets no mark even when it is set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CodePage);
        TActionList list;
        const TSerInfo* action = list.Encoding(c.CodePage, c.WriteBom);
        // The target starts at 1252 with no mark, so every row shows both values being
        // overwritten.
        TFileTarget target{ 1252, TBomType::bomUnknown };
        // An encoding action only changes the target; the text passes through unchanged.
        EXPECT_EQ(TXTFileOp::GetPreviewText("t", *action, target), "t");
        EXPECT_EQ(target, (TFileTarget{ c.CodePage, c.Bom }));
    }
}

TEST(ProcessorFileOps, ChangeLineBreaks)
{
    const struct {
        QString Text;
        TLineBreak Kind;
        QString Expected;
    } cases[] = {
        { "a\r\nb\rc\nd", TLineBreak::lbr10, "a\nb\nc\nd" },   { "a\r\nb\rc\n", TLineBreak::lbr13, "a\rb\rc\r" },
        { "a\nb\n\r", TLineBreak::lbrAuto, "a\r\nb\r\n\r\n" }, { "a\r\n\r\n", TLineBreak::lbr1310, "a\r\n\r\n" },
        { "no break", TLineBreak::lbr10, "no break" },         { "", TLineBreak::lbr10, "" },
    };
    // Lone CR, lone LF and CR LF all become the chosen break. With lbrAuto, "a\nb\n\r" gives three
    // CR LF breaks, so the trailing CR counts as a break of its own. Text with no break and empty
    // text come back as they are.
    for (const auto& c : cases) {
        TActionList list;
        const TSerInfo* action = list.LineBreaks(c.Kind);
        TFileTarget target;
        EXPECT_EQ(TXTFileOp::GetPreviewText(c.Text, *action, target), c.Expected);
    }
}

TEST(ProcessorConflictedFiles, MessageListsEveryPath)
{
    TConflictedFiles files;
    files.Add("/a");
    files.Add("/b");
    files.Add("/a");
    // Adding "/a" a second time changes nothing, and the paths keep the order in which they were
    // first added.
    EXPECT_EQ(files.List(), (QStringList{ "/a", "/b" }));
    const QString text = TConflictedFiles::GetMsgText(files.List());
    // The message ends with a colon, an empty line, and each path on a line ending in CR LF.
    EXPECT_TRUE(text.endsWith(":\r\n\r\n/a\r\n/b\r\n"));
    // Finishing a preview empties the list.
    files.HandlePreviewFinished();
    EXPECT_TRUE(files.List().isEmpty());
}

} // namespace
} // namespace pyrax

namespace pyrax {
namespace {

TEST_F(Processor, ProcessPathDetectsTheCodePage)
{
    FList.Replace("a", "\u00e4");
    const TProcessor processor(FList, nullptr, false);
    const struct {
        const char* Name;
        QByteArray Bytes;
        std::uint32_t CodePage;
        TBomType Bom;
    } cases[] = {
        { "ASCII", "abc", 65001, TBomType::bomUnknown },
        { "UTF-8 with mark",
          "\xef\xbb\xbf"
          "abc",
          65001, TBomType::bomUTF8 },
        { "UTF-16LE with mark",
          QByteArray("\xff\xfe"
                     "a\0b\0c\0",
                     8),
          1200, TBomType::bomUTF16LE },
        { "Windows-1252", "ab\xe9", 1252, TBomType::bomUnknown },
    };
    // The same file name is rewritten for each row, and ProcessPath is called with 65001. The
    // row's expected target shows which code page and mark were found in the bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = FDir.writeFile("p.txt", c.Bytes);
        const TProcessingOutcome outcome = processor.ProcessPath(path, 65001, {});
        ASSERT_TRUE(outcome.IsComplete());
        EXPECT_TRUE(outcome.EditedText.startsWith(u"\u00e4b"));
        EXPECT_EQ(outcome.Target, (TFileTarget{ c.CodePage, c.Bom }));
    }
    // A path that does not exist gives an incomplete outcome.
    EXPECT_FALSE(processor.ProcessPath(FDir.filePath("none.txt"), 65001, {}).IsComplete());
}

TEST_F(Processor, VariablesBelongToOneFile)
{
    FList.SaveFileNameTo(0);
    FList.Replace("X", "{Variable1}");
    const TProcessor processor(FList, nullptr, false);
    const QString a = FDir.writeFile("a.txt", "X");
    const QString b = FDir.writeFile("b.txt", "X and X");
    // The variable is filled with the name of the file being processed, so the single "X" in a.txt
    // becomes "a.txt".
    EXPECT_EQ(processor.ProcessPath(a, 65001, {}).EditedText, "a.txt");
    // Both "X" in b.txt become "b.txt", so nothing saved while processing a.txt is left over.
    EXPECT_EQ(processor.ProcessPath(b, 65001, {}).EditedText, "b.txt and b.txt");

    // The free text has no file: the variable is saved empty.
    TSourceInfo freeText;
    freeText.SetPreviewText("X!");
    // ProcessText works on the item's preview text itself, with the given line-break kind and a
    // cancel that never fires. It writes the result back into the preview.
    const TProcessingOutcome outcome = processor.ProcessText(freeText, TLineBreak::lbr1310, [] { return false; });
    EXPECT_TRUE(outcome.IsComplete());
    EXPECT_EQ(freeText.PreviewText(), "!");
}

} // namespace
} // namespace pyrax

namespace pyrax {
namespace {

TEST_F(Processor, OutputProducerForTheWriter)
{
    const QString path = FDir.writeFile("w.txt", "abc");
    TSerInfo* replace = FList.Replace("b", "B");
    FList.Encoding(1200, true);
    TSourceInfo item(FileOf(path, 65001));
    TOutputInfo output(&item, QDateTime::currentDateTime());
    {
        // CreateOutputProducer wraps a shared processor into a callable that takes an output and a
        // cancel function and returns what the writer should write.
        const TOutputProducer produce = CreateOutputProducer(std::make_shared<TProcessor>(FList, nullptr, false));
        const TProducedOutput produced = produce(output, [] { return false; });
        EXPECT_TRUE(produced.Complete);
        EXPECT_TRUE(produced.Changed);
        EXPECT_EQ(produced.Text, "aBc");
        EXPECT_EQ(produced.CodePage, 1200u);
        EXPECT_EQ(produced.Bom, TBomType::bomUTF16LE);
        // Producing the output also sets the item's target code page, as ProcessItem does.
        EXPECT_EQ(item.FileInfo().NewCodePage(), 1200u);
        // The state of the file the bytes came from, for the check before replacing.
        ASSERT_TRUE(produced.ReadState.has_value());
        EXPECT_TRUE(produced.ReadState->SameContentState(TakeFileSnapshot(path)));
        ASSERT_TRUE(produced.ReadBytes.has_value());
        // The recorded size matches the bytes handed over, so the writer can check that they came
        // from this exact state of the file.
        EXPECT_EQ(produced.ReadState->Size, produced.ReadBytes->size());

        // Canceled: nothing to write.
        EXPECT_FALSE(produce(output, [] { return true; }).Complete);
    }
    {
        // Only the code page changes: still a change to write.
        replace->SetChecked(false);
        const TProducedOutput produced =
            CreateOutputProducer(std::make_shared<TProcessor>(FList, nullptr, false))(output, {});
        EXPECT_TRUE(produced.Complete);
        // Changed is true because the target is code page 1200 while the file is 65001, even
        // though the text "abc" is the same.
        EXPECT_TRUE(produced.Changed);
        EXPECT_EQ(produced.Text, "abc");
    }
    {
        // Debug mode refuses writing.
        const TProducedOutput produced =
            CreateOutputProducer(std::make_shared<TProcessor>(FList, nullptr, true))(output, {});
        // With debug mode on, the producer gives an error instead of output.
        EXPECT_FALSE(produced.Complete);
        EXPECT_FALSE(produced.ErrorText.isEmpty());
    }
    {
        // A file whose byte-order mark came or went since it was listed is
        // read without the mark either way; writing it with the listed one
        // would drop a mark, or keep a mark that no longer fits the bytes.
        const struct {
            const char* Name;
            QByteArray Bytes;
            std::uint32_t CodePage;
            TBomType Bom;
        } cases[] = {
            { "UTF-8 gained a mark",
              "\xef\xbb\xbf"
              "abc",
              65001, TBomType::bomUnknown },
            { "Windows-1252 gained a UTF-8 mark",
              "\xef\xbb\xbf"
              "abc",
              1252, TBomType::bomUnknown },
            { "now UTF-16LE with mark",
              QByteArray("\xff\xfe"
                         "a\0b\0c\0",
                         8),
              65001, TBomType::bomUnknown },
            { "lost its mark", "abc", 65001, TBomType::bomUTF8 },
        };
        replace->SetChecked(true);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            FDir.writeFile("listed.txt", c.Bytes);
            // The item is listed with the row's code page and mark, not with what the bytes on
            // disk now hold.
            TSourceInfo listed(FileOf(FDir.filePath("listed.txt"), c.CodePage, c.Bom));
            TOutputInfo listedOutput(&listed, QDateTime::currentDateTime());
            const TProducedOutput produced =
                CreateOutputProducer(std::make_shared<TProcessor>(FList, nullptr, false))(listedOutput, {});
            // In every row the mark on disk differs from the listed one, so nothing is produced
            // and an error is given instead.
            EXPECT_FALSE(produced.Complete);
            EXPECT_FALSE(produced.ErrorText.isEmpty());
        }
        // Unchecked again, so the block below runs with only the encoding action.
        replace->SetChecked(false);
    }
    {
        // A file that cannot be read.
        QFile::remove(path);
        const TProducedOutput produced =
            CreateOutputProducer(std::make_shared<TProcessor>(FList, nullptr, false))(output, {});
        EXPECT_FALSE(produced.Complete);
        EXPECT_FALSE(produced.ErrorText.isEmpty());
        // The failed read leaves the item's target at the file's 65001.
        EXPECT_EQ(item.FileInfo().NewCodePage(), 65001u);
        EXPECT_FALSE(produced.ReadState.has_value()); // looked up by the writer, which finds it gone
    }
}

} // namespace
} // namespace pyrax
