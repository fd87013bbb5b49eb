/*
 * Checks that line operations built from stored action settings give exact results: replace, move,
 * swap, indent, remove, insert and extract. Helpers build typed settings parts and attach them as
 * the left and right frames of a TSerInfo action. Most runs write the actions to a profile file,
 * load them back and run the loaded actions through ProcessText, with a helper that hands each
 * action its own frames. One table holds a case for each part type that GetPartTypes gives for
 * these operations. A second table expects unusable settings to give no operation and unchanged
 * text, and other tests build the workers directly to check how settings reach their info fields.
 */
#include "engine/operations/lineoperations.h"

#include "engine/actions/serprofile.h"
#include "engine/operations/sertypes.h"
#include "engine/operations/settingsophelper.h"
#include "engine/operations/variables.h"
#include "runtime/text/lines.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace pyrax {
namespace {

using O = TOperationType;
using P = TOperationPartType;
using Occ = TOccurrenceType;

// --- Settings parts ----------------------------------------------------------------

template <class T>
std::unique_ptr<TSerData> Part(P type, const std::function<void(T&)>& fill = {})
{
    // CreateSerData chooses the data class from the part type. The dynamic_cast checks that this
    // class is T; on a mismatch the test fails through a non-fatal EXPECT naming the part type,
    // and the helper returns null.
    std::unique_ptr<TSerData> data = CreateSerData(type);
    T* typed = dynamic_cast<T*>(data.get());
    EXPECT_NE(typed, nullptr) << GetOpPartTypeName(type).toStdString();
    if (!typed)
        return nullptr;
    // The part type is stored before `fill` runs, so a fill callback can still overwrite it.
    typed->FOpPartType = type;
    if (fill)
        fill(*typed);
    return data;
}

// Line `pos`, counted from the start or the end.
std::unique_ptr<TSerData> Line(P type, int pos, Occ from = Occ::octIndexFromStart)
{
    // With Occ::octIndexFromEnd, position 1 is the last line: in ReplaceRangeWithLine it picks "e"
    // out of kAbcde.
    return Part<TSimplePosData>(type, [&](TSimplePosData& d) {
        d.FPos = pos;
        d.FPosType = from;
    });
}

// `count` lines from line `start`.
std::unique_ptr<TSerData> Lines(P type, int start, int count)
{
    // The count goes into FEndPos with repBetween. Lines(…, 2, 3) on kAbcde covers b, c and d, so
    // RemoveRange leaves "a\r\ne\r\n".
    return Part<TRelCharPosData>(type, [&](TRelCharPosData& d) {
        d.FStartPos = start;
        d.FEndPos = count;
        d.FRelativePos = TRelativePosition::repBetween;
    });
}

// From the line that equals `first` to the line that equals `last`.
std::unique_ptr<TSerData> Area(P type, const QString& first, const QString& last)
{
    // Both ends match a whole line. Area("b", "c") on kAbcde covers b and c, so RemoveArea leaves
    // a, d and e.
    return Part<TAreaFilterData>(type, [&](TAreaFilterData& d) {
        d.FStartInfo.FRestriction = TWorkAreaRestriction::warLineEquals;
        d.FStartInfo.FValue = first;
        d.FEndInfo.FRestriction = TWorkAreaRestriction::warLineEquals;
        d.FEndInfo.FValue = last;
        d.FEndInfo.FOcrType = Occ::octIndexFromStart;
    });
}

// The lines that contain the word `word`.
std::unique_ptr<TSerData> Filter(P type, const QString& word)
{
    // One list entry with octAll, so the filter selects every matching line and not just one
    // occurrence.
    return Part<TLineFilterData>(type, [&](TLineFilterData& d) {
        d.FList.Add()->SetValue(word);
        d.FOcrType = Occ::octAll;
    });
}

// The text may hold several lines separated by CRLF, as well as variable references written in
// braces.
std::unique_ptr<TSerData> Text(P type, const QString& text)
{
    return Part<TTextOcsData>(type, [&](TTextOcsData& d) { d.FText = text; });
}

std::unique_ptr<TSerData> Variable(P type, int index)
{
    // The index counts from zero: index 0 is the variable that FillVariables fills and that the
    // texts call variable 1.
    return Part<TVariableData>(type, [&](TVariableData& d) { d.FValue = index; });
}

std::unique_ptr<TSerData> Shift(P type, int value, TMoveToOperation direction)
{
    // Going by MoveUpOrDownByShift, mtoMoveToLeft moves lines up and mtoMoveToRight moves them
    // down, by `value` lines.
    return Part<TShiftData>(type, [&](TShiftData& d) {
        d.FValue = value;
        d.FMoveToType = direction;
    });
}

// `intValue` holds the line number or the relative offset of the line whose indent is copied,
// `text` holds the text of a "line with text" source, and `relPos` says which way to look. The
// whitespace is always spaces.
std::unique_ptr<TSerData> Indent(P type, TAmountType amount, int value, int intValue = 1, const QString& text = {},
                                 TRelativePosition relPos = TRelativePosition::repAbove)
{
    return Part<TIndentData>(type, [&](TIndentData& d) {
        d.FPartInfo.FAmount = amount;
        d.FPartInfo.FValue = value;
        d.FPartInfo.FWhitespace = TWhiteSpace::wstSpace;
        d.FIntValue = intValue;
        d.FTextValue = text;
        d.FRelPos = relPos;
    });
}

// Removing blank lines: `operation` chooses the kind of removal and `value` is its count.
// RemoveBlanks uses 1 to shorten each run of blank lines to a single one.
std::unique_ptr<TSerData> Blanks(TLineDeleteOperation operation, int value)
{
    return Part<TBlankLineData>(P::optRemoveLinesBlanks, [&](TBlankLineData& d) {
        d.FOperation = operation;
        d.FValue = value;
    });
}

// Repeated("x", 1) turns "x x x y x" into "x y x": the run of three shrinks to one, and the x
// after y stays because it is not part of that run.
std::unique_ptr<TSerData> Repeated(const QString& text, int count)
{
    return Part<TTextAndCountData>(P::optRemoveLinesRepetitions, [&](TTextAndCountData& d) {
        d.FText = text;
        d.FCount = count;
    });
}

// The part type is the only setting here, so the base class TSerData is enough.
std::unique_ptr<TSerData> Plain(P type)
{
    return Part<TSerData>(type);
}

// --- Actions and runs --------------------------------------------------------------

// A new action of `op` with its parts.
TSerInfo* NewAction(O op, std::unique_ptr<TSerData> left, std::unique_ptr<TSerData> right = nullptr)
{
    // The action is allocated raw and the caller owns it. RunAsProfile frees it through the
    // written list, and LineOperationUnusable deletes its own.
    auto* info = new TSerInfo(GetActionType(op));
    info->SetOpType(op);
    info->SetFrameLeft(std::move(left));
    info->SetFrameRight(std::move(right));
    return info;
}

// The run's answers from the actions' settings, as the processor gives them.
class TTestOpHelper : public TSettingsOpHelper {
public:
    using TSettingsOpHelper::TSettingsOpHelper;

    // The static_cast requires every action passed in to be a TSerInfo, and this is the case for
    // all actions made in this file. The settings are the stored operation type and both frames.
    TActionSettings GetSettings(const TTextAction& action) const override
    {
        const auto& info = static_cast<const TSerInfo&>(action);
        return { info.OpType(), info.FrameLeft(), info.FrameRight() };
    }
};

// Runs the top-level actions over `text` as the processor does.
QString RunActions(const std::vector<TSerInfo*>& actions, const QString& text, TVariables& variables)
{
    // One helper and one TProcessResult serve every top-level action. Each action gets the
    // previous action's output, and completion is checked only after the last one.
    TTestOpHelper helper(variables);
    QString result = text;
    TProcessResult state;
    for (const TSerInfo* action : actions)
        result = action->ProcessText(helper, result, {}, TLineBreak::lbr1310, state);
    EXPECT_TRUE(state.IsComplete());
    return result;
}

// Writes `actions` into a profile file, reads it back and runs the read actions,
// so the operations see exactly what a loaded profile gives them. Frees `actions`.
QString RunAsProfile(std::vector<TSerInfo*> actions, const QString& text, TVariables& variables)
{
    // The temporary directory holds the profile file for the duration of the call.
    testing::TTempDir dir;
    const QString fileName = dir.filePath(QStringLiteral("lines.PyxProfile"));
    TSerInfoList written;
    // The written list takes the actions and frees them after saving. After that point the
    // pointers in `actions` must not be used.
    for (TSerInfo* action : actions)
        written.Add(action);
    EXPECT_TRUE(written.Save(fileName));
    written.FreeActions();

    TSerInfoList read;
    // The run works only on the actions read back from the file, so any setting the profile does
    // not keep shows up as a wrong result.
    EXPECT_EQ(read.Load(fileName), TSerInfoList::TLoadResult::ldrOk);
    const QString result = RunActions(read.List(), text, variables);
    read.FreeActions();
    return result;
}

// Two lines in variable 1 ("v1", "v2").
void FillVariables(TVariables& variables)
{
    // Variable index 0 holds two lines with no trailing line break.
    variables.SetVariableContent(0, TLines(u"v1\r\nv2"));
}

// --- Every part type of every line operation through the action tree --------------

struct TLineCase {
    // Used as the gtest name suffix and as the printed parameter, so it must be a valid identifier
    // and unique in the table.
    const char* Name;
    O Operation;
    // Called once for each use, so every action gets new parts that it can own.
    std::function<std::unique_ptr<TSerData>()> Left;
    // An empty function means the action gets no right frame.
    std::function<std::unique_ptr<TSerData>()> Right;
    QString Text;
    QString Expected;
};

// Every line ends in CRLF, the last line included, and the expected results keep that trailing
// break.
const QString kAbcde = QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\n");
// Only the second line is indented, by two spaces; indent cases copy it or add to it.
const QString kIndented = QStringLiteral("a\r\n  b\r\nc\r\n");

std::vector<TLineCase> LineCases()
{
    using R = TMoveToOperation;
    using D = TLineDeleteOperation;
    return {
        // Replace lines.
        { "ReplaceLineWithNewLines", O::otLinesReplace, [] { return Line(P::optReplaceLinesLineByNumber, 2); },
          [] { return Text(P::optReplaceLinesWithNewLines, u"X\r\nY"_s); }, kAbcde,
          u"a\r\nX\r\nY\r\nc\r\nd\r\ne\r\n"_s },
        { "ReplaceRangeWithLine", O::otLinesReplace, [] { return Lines(P::optReplaceLinesRangeByNumbers, 2, 3); },
          [] { return Line(P::optReplaceLinesWithLineByNumber, 1, Occ::octIndexFromEnd); }, kAbcde,
          u"a\r\ne\r\ne\r\n"_s },
        { "ReplaceAreaWithRange", O::otLinesReplace, [] { return Area(P::optReplaceLinesRangeByText, u"b"_s, u"c"_s); },
          [] { return Lines(P::optReplaceLinesWithRangeByNumbers, 1, 2); }, kAbcde, u"a\r\na\r\nb\r\nd\r\ne\r\n"_s },
        { "ReplaceFilteredWithArea", O::otLinesReplace, [] { return Filter(P::optReplaceLinesByFilter, u"a"_s); },
          [] { return Area(P::optReplaceLinesWithRangeByText, u"d"_s, u"e"_s); }, kAbcde,
          u"d\r\ne\r\nb\r\nc\r\nd\r\ne\r\n"_s },
        { "ReplaceAllWithVariable", O::otLinesReplace, [] { return Plain(P::optReplaceLinesAllLines); },
          [] { return Variable(P::optReplaceLinesWithVariable, 0); }, kAbcde, u"v1\r\nv2\r\n"_s },
        // Move lines.
        { "MoveLineToLine", O::otLinesMove, [] { return Line(P::optMoveLinesLineByNumber, 1); },
          [] { return Line(P::optMoveLinesToLineByNumer, 3); }, kAbcde, u"b\r\nc\r\na\r\nd\r\ne\r\n"_s },
        { "MoveRangeDown", O::otLinesMove, [] { return Lines(P::optMoveLinesRangeByNumbers, 1, 2); },
          [] { return Shift(P::optMoveLinesToUpDown, 1, R::mtoMoveToRight); }, kAbcde, u"c\r\na\r\nb\r\nd\r\ne\r\n"_s },
        { "MoveAreaBeforeFiltered", O::otLinesMove, [] { return Area(P::optMoveLinesRangeByText, u"b"_s, u"b"_s); },
          [] { return Filter(P::optMoveLinesToBeforeLineByFilter, u"e"_s); }, kAbcde, u"a\r\nc\r\nd\r\nb\r\ne\r\n"_s },
        { "MoveLineAfterFiltered", O::otLinesMove, [] { return Line(P::optMoveLinesLineByNumber, 1); },
          [] { return Filter(P::optMoveLinesToAfterLineByFilter, u"c"_s); }, kAbcde, u"b\r\nc\r\na\r\nd\r\ne\r\n"_s },
        // Swap lines.
        { "SwapLines", O::otLinesSwap, [] { return Line(P::optSwapLinesLineByNumber, 1); },
          [] { return Line(P::optSwapLinesWithLineByNumber, 5); }, kAbcde, u"e\r\nb\r\nc\r\nd\r\na\r\n"_s },
        { "SwapRanges", O::otLinesSwap, [] { return Lines(P::optSwapLinesRangeByNumbers, 1, 2); },
          [] { return Lines(P::optSwapLinesWithRangeByNumbers, 4, 2); }, kAbcde, u"d\r\ne\r\nc\r\na\r\nb\r\n"_s },
        { "SwapAreas", O::otLinesSwap, [] { return Area(P::optSwapLinesRangeByText, u"a"_s, u"a"_s); },
          [] { return Area(P::optSwapLinesWithRangeByText, u"c"_s, u"d"_s); }, kAbcde, u"c\r\nd\r\nb\r\na\r\ne\r\n"_s },
        // Indent lines.
        { "IndentLineAsSpecified", O::otLinesIndent, [] { return Line(P::optIndentLinesLineByNumber, 1); },
          [] { return Indent(P::optIndentLinesLikeSpecified, TAmountType::amtPlus, 2); }, kIndented,
          u"  a\r\n  b\r\nc\r\n"_s },
        { "IndentRangeLikeLineX", O::otLinesIndent, [] { return Lines(P::optIndentLinesRangeByNumbers, 3, 1); },
          [] { return Indent(P::optIndentLinesLikeLineByNumber, TAmountType::amtPlus, 0, 2); }, kIndented,
          u"a\r\n  b\r\n  c\r\n"_s },
        { "IndentAreaLikeLineAbove", O::otLinesIndent,
          [] { return Area(P::optIndentLinesRangeByText, u"c"_s, u"c"_s); },
          [] { return Indent(P::optIndentLinesLikeRelativeLine, TAmountType::amtPlus, 1, 1); }, kIndented,
          u"a\r\n  b\r\n   c\r\n"_s },
        { "IndentFilteredLikeLineWithText", O::otLinesIndent, [] { return Filter(P::optIndentLinesByFilter, u"a"_s); },
          [] {
              // The line containing "a" takes the two-space indent of "  b", the line found by the
              // text "B" with repBeyond. Line c does not contain "a" and keeps no indent.
              return Indent(P::optIndentLinesLikeLineWithText, TAmountType::amtPlus, 0, 1, u"B"_s,
                            TRelativePosition::repBeyond);
          },
          kIndented, u"  a\r\n  b\r\nc\r\n"_s },
        { "IndentAllExactly", O::otLinesIndent, [] { return Plain(P::optIndentLinesAllLines); },
          [] { return Indent(P::optIndentLinesLikeSpecified, TAmountType::amtExactly, 1); }, kIndented,
          u" a\r\n b\r\n c\r\n"_s },
        // Remove lines.
        { "RemoveLine",
          O::otLinesRemove,
          [] { return Line(P::optRemoveLinesLineByNumber, 2); },
          {},
          kAbcde,
          u"a\r\nc\r\nd\r\ne\r\n"_s },
        { "RemoveRange",
          O::otLinesRemove,
          [] { return Lines(P::optRemoveLinesRangeByNumbers, 2, 3); },
          {},
          kAbcde,
          u"a\r\ne\r\n"_s },
        { "RemoveArea",
          O::otLinesRemove,
          [] { return Area(P::optRemoveLinesRangeByText, u"b"_s, u"c"_s); },
          {},
          kAbcde,
          u"a\r\nd\r\ne\r\n"_s },
        { "RemoveFiltered",
          O::otLinesRemove,
          [] { return Filter(P::optRemoveLinesByFilter, u"c"_s); },
          {},
          kAbcde,
          u"a\r\nb\r\nd\r\ne\r\n"_s },
        { "RemoveBlanks",
          O::otLinesRemove,
          [] { return Blanks(D::ldoDeleteBlanksMoreThanXLines, 1); },
          {},
          u"\r\n\r\na\r\n\r\n\r\nb\r\n"_s,
          u"\r\na\r\n\r\nb\r\n"_s },
        { "RemoveDuplicates",
          O::otLinesRemove,
          [] { return Plain(P::optRemoveLinesDuplicates); },
          {},
          u"a\r\nb\r\na\r\nc\r\nb\r\n"_s,
          u"a\r\nb\r\nc\r\n"_s },
        { "RemoveRepetitions",
          O::otLinesRemove,
          [] { return Repeated(u"x"_s, 1); },
          {},
          u"x\r\nx\r\nx\r\ny\r\nx\r\n"_s,
          u"x\r\ny\r\nx\r\n"_s },
        { "RemoveAll", O::otLinesRemove, [] { return Plain(P::optRemoveLinesAllLines); }, {}, kAbcde, QString() },
        // Insert lines.
        { "InsertNewLinesOnLine", O::otLinesInsert, [] { return Line(P::optInsertLinesOnPos, 2); },
          [] { return Text(P::optInsertLinesNewLines, u"N"_s); }, kAbcde, u"a\r\nN\r\nb\r\nc\r\nd\r\ne\r\n"_s },
        { "InsertLineBeforeFiltered", O::otLinesInsert,
          [] { return Filter(P::optInsertLinesOnBeforeFilteredLine, u"c"_s); },
          [] { return Line(P::optInsertLinesLineByNumber, 1); }, kAbcde, u"a\r\nb\r\na\r\nc\r\nd\r\ne\r\n"_s },
        { "InsertRangeAfterFiltered", O::otLinesInsert,
          [] { return Filter(P::optInsertLinesOnAfterFilteredLine, u"c"_s); },
          [] { return Lines(P::optInsertLinesRangeByNumbers, 4, 2); }, kAbcde,
          u"a\r\nb\r\nc\r\nd\r\ne\r\nd\r\ne\r\n"_s },
        { "InsertAreaBeforeLastLine", O::otLinesInsert,
          [] { return Line(P::optInsertLinesOnPos, 2, Occ::octIndexFromEnd); },
          [] { return Area(P::optInsertLinesRangeByText, u"a"_s, u"b"_s); }, kAbcde,
          u"a\r\nb\r\nc\r\nd\r\na\r\nb\r\ne\r\n"_s },
        { "InsertVariableBehindLastLine", O::otLinesInsert, [] { return Line(P::optInsertLinesOnPos, 6); },
          [] { return Variable(P::optInsertLinesFromVariable, 0); }, kAbcde,
          u"a\r\nb\r\nc\r\nd\r\ne\r\nv1\r\nv2\r\n"_s },
        // Extract lines.
        { "ExtractLine",
          O::otLinesExtract,
          [] { return Line(P::optExtractLinesLineByNumber, 2); },
          {},
          kAbcde,
          u"b\r\n"_s },
        { "ExtractRange",
          O::otLinesExtract,
          [] { return Lines(P::optExtractLinesRangeByNumbers, 2, 2); },
          {},
          kAbcde,
          u"b\r\nc\r\n"_s },
        { "ExtractArea",
          O::otLinesExtract,
          [] { return Area(P::optExtractLinesRangeByText, u"c"_s, u"d"_s); },
          {},
          kAbcde,
          u"c\r\nd\r\n"_s },
        { "ExtractFiltered",
          O::otLinesExtract,
          [] { return Filter(P::optExtractLinesByFilter, u"e"_s); },
          {},
          kAbcde,
          u"e\r\n"_s },
    };
}

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const TLineCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LineOperationTable : public ::testing::TestWithParam<TLineCase> {};

TEST_P(LineOperationTable, StoredActionGivesExactResult)
{
    const TLineCase& c = GetParam();
    TVariables variables;
    FillVariables(variables);
    // The left part is always built because every table row has one. The right part is built only
    // where the row gives it.
    TSerInfo* action = NewAction(c.Operation, c.Left(), c.Right ? c.Right() : nullptr);
    // RunAsProfile takes ownership of the action and frees it.
    EXPECT_EQ(RunAsProfile({ action }, c.Text, variables), c.Expected);
}

// Each test instance is named after its case's Name.
INSTANTIATE_TEST_SUITE_P(AllPartTypes, LineOperationTable, ::testing::ValuesIn(LineCases()),
                         [](const ::testing::TestParamInfo<TLineCase>& testCase) {
                             return std::string(testCase.param.Name);
                         });

// Every part type of the seven line operations appears in the table.
TEST(LineOperations, TableCoversEveryPartType)
{
    // One flag per part type, indexed by the enum's integer value.
    std::vector<bool> seen(EnumCount<P>(), false);
    for (const TLineCase& c : LineCases()) {
        // Each factory is called only to read the part type back; the temporary part is freed at
        // the end of the statement.
        seen[static_cast<std::size_t>(c.Left()->FOpPartType)] = true;
        if (c.Right)
            seen[static_cast<std::size_t>(c.Right()->FOpPartType)] = true;
    }
    // The operations are walked by integer value from otLinesReplace to otLinesExtract, so every
    // enum value between the two is included.
    for (int op = static_cast<int>(O::otLinesReplace); op <= static_cast<int>(O::otLinesExtract); ++op) {
        for (TPartSide side : { TPartSide::Left, TPartSide::Right }) {
            const TPartTypeRange range = GetPartTypes(static_cast<O>(op), side);
            // An empty range adds no checks. For a non-empty range, every part type from First to
            // Last must have come up in some table row.
            for (int part = static_cast<int>(range.First); !range.Empty() && part <= static_cast<int>(range.Last);
                 ++part)
                EXPECT_TRUE(seen[static_cast<std::size_t>(part)])
                    << GetOpPartTypeName(static_cast<P>(part)).toStdString();
        }
    }
}

// --- Variables -------------------------------------------------------------------

// New lines refer to a variable by number with its exact case: all its lines
// go in; a reference written in another case stays as it stands.
TEST(LineOperations, NewLinesTakeWholeVariableContent)
{
    // Index 1 is the variable that references call Variable2.
    TVariables variables;
    variables.SetVariableContent(1, TLines(u"p\r\nq"));
    TSerInfo* action = NewAction(O::otLinesReplace, Lines(P::optReplaceLinesRangeByNumbers, 2, 3),
                                 Text(P::optReplaceLinesWithNewLines, u"{Variable2}\r\n{variable2}"_s));
    EXPECT_EQ(RunAsProfile({ action }, kAbcde, variables), u"a\r\np\r\nq\r\n{variable2}\r\ne\r\n"_s);
}

// The lines of a variable are those it holds when the insert action starts:
// an earlier action of the same list fills it, a later change does not reach
// an operation already made.
TEST(LineOperations, InsertTakesVariableAsItIsWhenTheActionStarts)
{
    // The limiter's child inserts "v3" at position 3 of the variable's two lines, so variable 1
    // becomes v1, v2, v3 before the second action reads it.
    TVariables variables;
    FillVariables(variables);
    // A variable limiter on variable 1 whose child appends a line to it.
    TSerInfo* limiter = NewAction(O::otVariableLimiter, Variable(P::optVariableLimiter, 0));
    limiter->AddChild(
        NewAction(O::otLinesInsert, Line(P::optInsertLinesOnPos, 3), Text(P::optInsertLinesNewLines, u"v3"_s)));
    TSerInfo* insert =
        NewAction(O::otLinesInsert, Line(P::optInsertLinesOnPos, 1), Variable(P::optInsertLinesFromVariable, 0));
    EXPECT_EQ(RunAsProfile({ limiter, insert }, u"x\r\n"_s, variables), u"v1\r\nv2\r\nv3\r\nx\r\n"_s);

    const auto settingsL = Line(P::optInsertLinesOnPos, 1);
    const auto settingsR = Variable(P::optInsertLinesFromVariable, 0);
    // The operation is built here, before the variable is overwritten with "changed".
    const auto op = NewLineOperation(O::otLinesInsert, settingsL.get(), settingsR.get(), variables);
    ASSERT_NE(op, nullptr);
    variables.SetVariableContent(0, TLines(u"changed"));
    TLines lines(u"x");
    // It still inserts v1, v2, v3, the content the variable held when the operation was built.
    op->EditLines(lines);
    // `lines` was built without a trailing break, so the result has none either.
    EXPECT_EQ(lines.ToString(), u"v1\r\nv2\r\nv3\r\nx"_s);
}

// The text of a "like the line with text" indent expands references ignoring case.
TEST(LineOperations, IndentTextExpandsVariables)
{
    TVariables variables;
    variables.SetVariableContent(0, TLines(u"b"));
    const auto left = Plain(P::optIndentLinesAllLines);
    const auto right = Indent(P::optIndentLinesLikeLineWithText, TAmountType::amtPlus, 0, 1, u"{VARIABLE1}"_s,
                              TRelativePosition::repBeyond);
    // The indenter is built directly, and its stored text is already expanded from "{VARIABLE1}"
    // to the variable's content "b".
    TXTLineIndenter indenter(*left, *right, variables);
    EXPECT_EQ(indenter.FIndentChangeInfo.FTextValue, u"b"_s);
}

// --- How the settings reach the workers ------------------------------------------

TEST(LineOperations, MoveUpOrDownByShift)
{
    const auto left = Line(P::optMoveLinesLineByNumber, 4);
    const auto up = Shift(P::optMoveLinesToUpDown, 2, TMoveToOperation::mtoMoveToLeft);
    TXTLineMover mover(*left, *up);
    EXPECT_TRUE(mover.IsUsable());
    EXPECT_EQ(mover.FMoveToInfo.FMoveToOperation, TLineMoveToOperation::lmtoMoveToUp);
    EXPECT_EQ(mover.FMoveToInfo.FShiftValue, 2);
    TLines lines(kAbcde);
    // Moving "d" up by 2 places it before "b", giving a d b c e.
    mover.EditLines(lines);
    EXPECT_EQ(lines.ToString(), u"a\r\nd\r\nb\r\nc\r\ne\r\n"_s);

    // The same left part with a downward shift checks only the mapped direction and count; nothing
    // is run with it.
    const auto down = Shift(P::optMoveLinesToUpDown, 3, TMoveToOperation::mtoMoveToRight);
    TXTLineMover downMover(*left, *down);
    EXPECT_EQ(downMover.FMoveToInfo.FMoveToOperation, TLineMoveToOperation::lmtoMoveToDown);
    EXPECT_EQ(downMover.FMoveToInfo.FShiftValue, 3);
}

// The indent's source follows the part type, never the stored Operation.
TEST(LineOperations, IndentOperationFollowsPartType)
{
    TVariables variables;
    const auto left = Plain(P::optIndentLinesAllLines);
    // The stored FOperation asks for indent by specification, but the part type names "like line
    // X". FIntValue 2 points at "  b", and FPartInfo.FValue 0 adds nothing to that indent.
    const auto right = Part<TIndentData>(P::optIndentLinesLikeLineByNumber, [](TIndentData& d) {
        d.FOperation = TLineIndentOperation::lioIndentBySpecification;
        d.FIntValue = 2;
        d.FPartInfo.FValue = 0;
    });
    TXTLineIndenter indenter(*left, *right, variables);
    EXPECT_EQ(indenter.FIndentChangeInfo.FOperation, TLineIndentOperation::lioIndentLikeLineX);
    TLines lines(kIndented);
    indenter.EditLines(lines);
    EXPECT_EQ(lines.ToString(), u"  a\r\n  b\r\n  c\r\n"_s);
}

// Blank-line settings give the worker their stored operation, count, trim
// type and occurrence.
TEST(LineOperations, BlankLinesTakeStoredOperation)
{
    TVariables variables;
    // Every field is set to something other than what Blanks would set, so each one can be seen
    // arriving in FDeleteInfo.
    const auto part = Part<TBlankLineData>(P::optRemoveLinesBlanks, [](TBlankLineData& d) {
        d.FOperation = TLineDeleteOperation::ldoDeleteBlanksSurroundingLines;
        d.FTrimType = TTrimType::trtEnd;
        d.FValue = 3;
        d.FOcrType = Occ::octIndexFromEnd;
        d.FOcrIndex = 2;
    });
    TXTLineDeleter deleter(*part, variables);
    EXPECT_EQ(deleter.FDeleteInfo.FDeleteOperation, TLineDeleteOperation::ldoDeleteBlanksSurroundingLines);
    EXPECT_EQ(deleter.FDeleteInfo.FTrimType, TTrimType::trtEnd);
    EXPECT_EQ(deleter.FDeleteInfo.FMaxRepetitions, 3);
    EXPECT_EQ(deleter.FDeleteInfo.FOcrInfo, MakeOccurenceInfo(Occ::octIndexFromEnd, 2));
    // Input: a blank line, "a", then two blank lines; only the last two blank lines are removed.
    TLines lines(u"\r\na\r\n\r\n\r\n");
    deleter.EditLines(lines);
    EXPECT_EQ(lines.ToString(), u"\r\na\r\n"_s);
}

// A line filter read from a profile is decoded for the operation; the
// action's own settings stay as they were, since other runs read them too.
TEST(LineOperations, EncodedFilterIsDecodedOnACopy)
{
    TVariables variables;
    auto filter = Filter(P::optExtractLinesByFilter, u"c"_s);
    // Encoding and then clearing the list leaves the part holding only the encoded values.
    auto& data = dynamic_cast<TLineFilterData&>(*filter);
    data.EncodeValues();
    data.FList.Clear();
    ASSERT_TRUE(data.FValuesEncoded);
    const auto op = NewLineOperation(O::otLinesExtract, filter.get(), nullptr, variables);
    ASSERT_NE(op, nullptr);
    // The stored part is still encoded and its list still empty after the operation is built, so
    // the decoded values live only in the operation.
    EXPECT_TRUE(data.FValuesEncoded);
    EXPECT_TRUE(data.FList.IsEmpty());
    TLines lines(kAbcde);
    op->EditLines(lines);
    // The operation still extracts "c", so its own copy holds the decoded filter word.
    EXPECT_EQ(lines.ToString(), u"c\r\n"_s);
}

// A line operation inside a line-filter group sees only the lines that pass;
// the hidden lines come back unchanged.
TEST(LineOperations, InsideLineFilterGroup)
{
    TVariables variables;
    auto group = Part<TLineFilterData>(P::optLineFilter, [](TLineFilterData& d) { d.FList.Add()->SetValue(u"x"_s); });
    TSerInfo* filterAction = NewAction(O::otLineFilter, std::move(group));
    filterAction->AddChild(
        NewAction(O::otLinesSwap, Line(P::optSwapLinesLineByNumber, 1), Line(P::optSwapLinesWithLineByNumber, 2)));
    EXPECT_EQ(RunAsProfile({ filterAction }, u"x 1\r\nb\r\nx 2\r\nc\r\n"_s, variables), u"x 2\r\nb\r\nx 1\r\nc\r\n"_s);
}

// --- Settings an operation cannot use leave the lines as they are ---------------

struct TUnusableCase {
    // The cases have no text fields: each one runs on kAbcde and expects it back unchanged.
    const char* Name;
    O Operation;
    std::function<std::unique_ptr<TSerData>()> Left;
    std::function<std::unique_ptr<TSerData>()> Right;
};

std::vector<TUnusableCase> UnusableCases()
{
    // Each case either leaves out a part, uses a part type or data class that does not belong to
    // the operation, or stores values the operation must reject.
    return {
        // Removing blank lines must never become removing other lines.
        { "BlanksWithOtherStoredOperation",
          O::otLinesRemove,
          [] { return Blanks(TLineDeleteOperation::ldoDeleteAllLines, 1); },
          {} },
        // A direction that is neither up nor down names no target line.
        { "ShiftWithoutDirection", O::otLinesMove, [] { return Line(P::optMoveLinesLineByNumber, 1); },
          [] { return Shift(P::optMoveLinesToUpDown, 1, TMoveToOperation::mtoMoveToPos); } },
        { "MissingRightPart", O::otLinesReplace, [] { return Line(P::optReplaceLinesLineByNumber, 1); }, {} },
        { "MissingLeftPart", O::otLinesRemove, {}, {} },
        { "PartOfAnotherOperation", O::otLinesRemove, [] { return Line(P::optExtractLinesLineByNumber, 1); }, {} },
        { "RightPartOnTheLeft", O::otLinesSwap, [] { return Line(P::optSwapLinesWithLineByNumber, 1); },
          [] { return Line(P::optSwapLinesWithLineByNumber, 2); } },
        { "DataOfAnotherClass",
          O::otLinesExtract,
          [] {
              // The data is of the class made for optReplaceText but is labelled as an extract
              // part, so only a check of the class can catch it.
              auto data = CreateSerData(P::optReplaceText);
              data->FOpPartType = P::optExtractLinesLineByNumber;
              return data;
          },
          {} },
        { "VariableOutOfRange", O::otLinesInsert, [] { return Line(P::optInsertLinesOnPos, 1); },
          [] {
              auto data = Variable(P::optInsertLinesFromVariable, 0);
              // The test expects index 25 to be rejected when the operation is built.
              dynamic_cast<TVariableData&>(*data).FValue = 25;
              return data;
          } },
    };
}

void PrintTo(const TUnusableCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LineOperationUnusable : public ::testing::TestWithParam<TUnusableCase> {};

TEST_P(LineOperationUnusable, GivesNoOperationAndKeepsTheLines)
{
    const TUnusableCase& c = GetParam();
    TVariables variables;
    // The parts are built once for the factory call. Separate parts are built later for the
    // action, which takes ownership of its own.
    const std::unique_ptr<TSerData> left = c.Left ? c.Left() : nullptr;
    const std::unique_ptr<TSerData> right = c.Right ? c.Right() : nullptr;
    // Unusable settings must give no operation at all, rather than one that does something else.
    EXPECT_EQ(NewLineOperation(c.Operation, left.get(), right.get(), variables), nullptr);

    // This action runs in memory without a profile round trip, so RunActions does not free it, and
    // it is deleted after the run.
    TSerInfo* action = NewAction(c.Operation, c.Left ? c.Left() : nullptr, c.Right ? c.Right() : nullptr);
    // The run still has to finish complete and must return the text unchanged.
    EXPECT_EQ(RunActions({ action }, kAbcde, variables), kAbcde);
    delete action;
}

// The factory builds line operations only.
TEST(LineOperations, NoLineOperationForATextOperation)
{
    TVariables variables;
    // A part of a line-text operation, used with that operation's own type.
    const auto part = Plain(P::optRemoveLineTextWholeText);
    // The factory returns null when the operation is not a line operation.
    EXPECT_EQ(NewLineOperation(O::otLineTextRemove, part.get(), nullptr, variables), nullptr);
}

// Each test instance is named after its case's Name.
INSTANTIATE_TEST_SUITE_P(Settings, LineOperationUnusable, ::testing::ValuesIn(UnusableCases()),
                         [](const ::testing::TestParamInfo<TUnusableCase>& testCase) {
                             return std::string(testCase.param.Name);
                         });

} // namespace
} // namespace pyrax
