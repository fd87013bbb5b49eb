/*
 * Tests for the text and line operations that the factory builds from an action's settings. Each
 * settings part is first saved to an XML node and loaded back, so the operations see what a loaded
 * profile gives them. The part is then attached to a TSettingsAction in a TTree. The tree runs its
 * top actions through ProcessText with a TTestOpHelper, whose only change is to hand the action's
 * own operation and parts to the helper. Most checks are tables of TOpCase, run one action at a
 * time by RunAction. The later tests cover bad settings, variable references, line breaks,
 * cancelling, multi-replace, random sequences, CSV terms and the group operations.
 */
#include "engine/operations/xtoperations.h"

#include "engine/operations/sertypes.h"
#include "engine/operations/serutils.h"
#include "engine/operations/settingsophelper.h"
#include "engine/operations/variables.h"
#include "runtime/text/lines.h"
#include "testing/tempdir.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace pyrax {
namespace {

using O = TOperationType;
using P = TOperationPartType;

// An action as the action list holds it: its operation and its two parts.
class TSettingsAction : public TTextAction {
public:
    // The action type comes from the operation through GetActionType, so an operation that takes
    // child actions also builds a node that can have them.
    TSettingsAction(O operation, std::unique_ptr<TSerData> left, std::unique_ptr<TSerData> right)
        : TTextAction(GetActionType(operation))
        , Operation(operation)
        , Left(std::move(left))
        , Right(std::move(right))
    {
    }

    // Kept next to the action type because GetSettings must return the exact operation, not just
    // its kind.
    O Operation;
    // Owned by the action and handed out only as raw pointers by GetSettings, so the action must
    // stay alive while an operation is created from it. Null stands for a part the action lacks.
    std::unique_ptr<TSerData> Left;
    std::unique_ptr<TSerData> Right;
};

// A helper that takes its settings straight from a TSettingsAction; everything else is inherited
// from TSettingsOpHelper.
class TTestOpHelper : public TSettingsOpHelper {
public:
    using TSettingsOpHelper::TSettingsOpHelper;

    TActionSettings GetSettings(const TTextAction& action) const override
    {
        // An unchecked downcast. It holds here because every action built by TTree and by the
        // tests is a TSettingsAction.
        const auto& a = static_cast<const TSettingsAction&>(action);
        return { a.Operation, a.Left.get(), a.Right.get() };
    }
};

// A part of `type` set up by `fill`, stored as a profile stores it and read
// back, so the operations see exactly what a loaded profile gives them.
template <class T>
std::unique_ptr<TSerData> Part(P type, const std::function<void(T&)>& fill = {})
{
    // CreateSerData picks the data class from the part type. The cast then checks that the class
    // the caller named is that class. A mismatch fails the test and yields a null part.
    std::unique_ptr<TSerData> data = CreateSerData(type);
    T* typed = dynamic_cast<T*>(data.get());
    EXPECT_NE(typed, nullptr) << GetOpPartTypeName(type).toStdString();
    if (!typed)
        return nullptr;
    // The type is set on the object before `fill` runs, so `fill` sees it and could still change
    // it.
    typed->FOpPartType = type;
    if (fill)
        fill(*typed);
    // The round trip through a pugixml document under the node name "FrameL" replaces the filled
    // object with a freshly loaded one. Any field the save/load pair drops is therefore dropped
    // here too.
    pugi::xml_document doc;
    SaveSerDataToNode(doc, u"FrameL", data.get());
    return LoadSerDataFromPart(doc.child("FrameL"));
}

// By default every occurrence is taken.
std::unique_ptr<TSerData> Text(P type, const QString& text, TOccurrenceType ocr = TOccurrenceType::octAll)
{
    return Part<TTextOcsData>(type, [&](TTextOcsData& d) {
        d.FText = text;
        d.FOcrType = ocr;
    });
}

// The default relation is between the two terms. Any other relation is passed on as given.
std::unique_ptr<TSerData> Between(P type, const QString& first, const QString& second,
                                  TRelativePosition pos = TRelativePosition::repBetween)
{
    return Part<TTextPartWordData>(type, [&](TTextPartWordData& d) {
        d.FSearchWord = first;
        d.FSearchWord2 = second;
        d.FRelativePos = pos;
    });
}

std::unique_ptr<TSerData> Notation(P type, TCaseType caseType, TNotationOperation operation)
{
    return Part<TNotationData>(type, [&](TNotationData& d) {
        d.FCaseType = caseType;
        d.FOperation = operation;
    });
}

// Occurrence index 1 with the default octAll. Callers that pick one occurrence pass
// octIndexFromStart or octIndexFromEnd and their own index.
std::unique_ptr<TSerData> Type(P type, TCharType charType, TOccurrenceType ocr = TOccurrenceType::octAll,
                               std::int32_t index = 1)
{
    return Part<TTextTypeData>(type, [&](TTextTypeData& d) {
        d.FCharType = charType;
        d.FOcrType = ocr;
        d.FOcrIndex = index;
    });
}

// Counted from the start unless `from` says otherwise. Position 1 is before the first character,
// as the insert cases show.
std::unique_ptr<TSerData> Position(P type, std::int32_t pos, TOccurrenceType from = TOccurrenceType::octIndexFromStart)
{
    return Part<TSimplePosData>(type, [&](TSimplePosData& d) {
        d.FPos = pos;
        d.FPosType = from;
    });
}

// A start position and how the part relates to it: before it, from it onwards, and so on.
std::unique_ptr<TSerData> Positions(P type, std::int32_t start, TRelativePosition relativePos)
{
    return Part<TRelCharPosData>(type, [&](TRelCharPosData& d) {
        d.FStartPos = start;
        d.FRelativePos = relativePos;
    });
}

// The first occurrences of two classes, the second behind the first.
std::unique_ptr<TSerData> BetweenTypes(P type, TCharType first, TCharType second, TRelativePosition pos)
{
    // The second class is searched behind the first class's occurrence, not from the start of the
    // text.
    return Part<TTextPartTypeData>(type, [&](TTextPartTypeData& d) {
        d.FCharType = first;
        d.FCharType2 = second;
        d.FRelativePos = pos;
    });
}

// Every character to upper case.
std::unique_ptr<TSerData> Upper(P type)
{
    return Notation(type, TCaseType::catUpperCase, TNotationOperation::nooUpAll);
}

// Each pair becomes one list line through PairToStr. The default flags replace every hit and
// ignore case.
std::unique_ptr<TSerData> Pairs(P type, const std::vector<std::pair<QString, QString>>& pairs,
                                TReplaceFlags flags = { TReplaceFlag::rfReplaceAll, TReplaceFlag::rfIgnoreCase })
{
    return Part<TStringListData>(type, [&](TStringListData& d) {
        for (const auto& [oldTerm, newTerm] : pairs)
            d.FList.append(TStringListData::PairToStr(oldTerm, newTerm));
        d.FReplaceFlags = flags;
    });
}

// Each entry of `pairs` is an encoded column pair from ValuesToStr. `ignoreFirstRow` defaults to
// true, so a header row gives no term.
std::unique_ptr<TSerData> Csv(P type, const QString& fileName, QStringList pairs, bool ignoreFirstRow = true)
{
    return Part<TCsvData>(type, [&](TCsvData& d) {
        d.FFileName = fileName;
        d.FValuePairs = pairs;
        d.FIgnoreFirstRow = ignoreFirstRow;
    });
}

// Owns the nodes of one action tree and runs it as the processor does.
class TTree {
public:
    // The nodes live in FNodes as unique_ptr, so pointers to them stay valid while the vector
    // grows. A null parent makes the node a top-level action.
    TSettingsAction* Add(TSettingsAction* parent, O operation, std::unique_ptr<TSerData> left,
                         std::unique_ptr<TSerData> right = nullptr)
    {
        FNodes.push_back(std::make_unique<TSettingsAction>(operation, std::move(left), std::move(right)));
        TSettingsAction* node = FNodes.back().get();
        if (parent)
            parent->AddChild(node);
        else
            FTops.push_back(node);
        return node;
    }

    // One helper per run, bound to the caller's variables. The line break is detected once from
    // the input and given to every top action. Each top action edits the text left by the one
    // before it. The run must always end complete, even with a cancel callback.
    QString Run(const QString& text, TVariables& variables, const TFuncIsCanceled& isCanceled = {}) const
    {
        TTestOpHelper helper(variables);
        TProcessResult result;
        QString edited = text;
        const TLineBreak lineBreak = DetectLineBreak(text);
        for (const TSettingsAction* top : FTops)
            edited = top->ProcessText(helper, edited, isCanceled, lineBreak, result);
        EXPECT_TRUE(result.IsComplete());
        return edited;
    }

private:
    // The owners of every node, children included.
    std::vector<std::unique_ptr<TSettingsAction>> FNodes;
    // The top-level nodes in the order they were added, which is the order Run applies them.
    std::vector<TSettingsAction*> FTops;
};

// Runs one action over `text` with the given variables.
QString RunAction(O operation, std::unique_ptr<TSerData> left, std::unique_ptr<TSerData> right, const QString& text,
                  TVariables* variables = nullptr)
{
    // Used only when the caller passes no variables. It lives until the run returns.
    TVariables own;
    TTree tree;
    tree.Add(nullptr, operation, std::move(left), std::move(right));
    return tree.Run(text, variables ? *variables : own);
}

// The parts are factories, not objects, so each run gets fresh, unshared parts. `none` yields a
// null part.
struct TOpCase {
    const char* Name;
    O Operation;
    std::function<std::unique_ptr<TSerData>()> Left;
    std::function<std::unique_ptr<TSerData>()> Right;
    QString Text;
    QString Expected;
};

// FDir is declared first and so is built before FCsvFile, whose initializer writes into it.
// Swapping the two would write into a directory object that does not exist yet.
class XtOperations : public ::testing::Test {
protected:
    testing::TTempDir FDir;
    // Old term in column 2, new term in column 3, a header row.
    QString FCsvFile = FDir.writeFile("pairs.csv", "id;old;new\r\n1;foo;bar\r\n2;Hund;Katze\r\n");
};

// Each case is one action on a short text. In the first case both "b" and "B" become "x", so a
// plain search term matches here without regard to case.
TEST_F(XtOperations, EveryOperationFromProfileSettings)
{
    // A missing part. The factory gets a null pointer for it.
    const auto none = [] { return std::unique_ptr<TSerData>(); };
    const QString csv = FCsvFile;
    // Old term from column 2, new term from column 3. With the header row skipped, "foo" becomes
    // "bar" and "Hund" becomes "Katze".
    const QString cols23 = TCsvData::ValuesToStr(2, 3);
    const std::vector<TOpCase> cases = {
        { "1 replace every occurrence", O::otTextReplace, [] { return Text(P::optReplaceText, "b"); },
          [] { return Text(P::optReplaceTextWithText, "x"); }, "abcB", "axcx" },
        { "1 replace line breaks by the text's break", O::otTextReplace,
          [] { return Part<TSerData>(P::optReplaceTextLineBreaks); },
          [] { return Part<TLineBreakData>(P::optReplaceTextWithLineBreak); }, "a\rb\nc\n", "a\nb\nc\n" },
        { "1 replace line breaks by LF", O::otTextReplace, [] { return Part<TSerData>(P::optReplaceTextLineBreaks); },
          [] {
              // An explicit LF break. Both the CR LF and the lone CR become LF, and the LF that is
              // already there stays.
              return Part<TLineBreakData>(P::optReplaceTextWithLineBreak,
                                          [](TLineBreakData& d) { d.FLineBreak = TLineBreak::lbr10; });
          },
          "a\r\nb\rc\n", "a\nb\nc\n" },
        { "2 insert behind every occurrence", O::otTextInsert,
          [] {
              // After each "b": "abcb" gives "ab!cb!".
              return Part<TTextPartWordData>(P::optInsertTextOnBeforeOrAfterText, [](TTextPartWordData& d) {
                  d.FSearchWord = "b";
                  d.FOcrType = TOccurrenceType::octAll;
                  d.FRelativePos = TRelativePosition::repAfter;
              });
          },
          [] { return Text(P::optInsertText, "!"); }, "abcb", "ab!cb!" },
        { "2 insert around characters", O::otTextInsert,
          [] { return Between(P::optInsertTextOnBeforeOrAfterChars, ",;", "", TRelativePosition::repSurround); },
          [] { return Text(P::optInsertText, " "); }, "a,b;c", "a , b ; c" },
        { "11 number the lines", O::otLineTextReplace, [] { return Part<TSerData>(P::optReplaceLineTextWholeText); },
          [] { return Part<TSequenceData>(P::optReplaceLineTextWithSequenceOrdered); }, "a\nb\nc\nd\ne",
          "001\n002\n003\n004\n005" },
        { "11 replace with the lines of a list", O::otLineTextReplace, [] { return Text(P::optReplaceLineText, "?"); },
          [] {
              // Lines that contain "?" take the list's entries in order: "a?" gives "a<one" and
              // "c?" gives "c<two". "d?" is left as it is because the list has no third entry.
              // Lines without "?" do not use up an entry.
              return Part<TLinesAsColumnData>(P::optReplaceLineTextWithList, [](TLinesAsColumnData& d) {
                  d.FText = "one\r\ntwo";
                  d.FPrefix = "<";
              });
          },
          "a?\nb\nc?\nd?", "a<one\nb\nc<two\nd?" },
        { "12 insert behind the last character", O::otLineTextInsert,
          [] {
              // With the default position counted from the end, the text goes behind the last
              // character of each line. The CR LF breaks stay where they are.
              return Part<TSimplePosData>(P::optInsertLineTextOnPos,
                                          [](TSimplePosData& d) { d.FPosType = TOccurrenceType::octIndexFromEnd; });
          },
          [] { return Text(P::optInsertLineText, "."); }, "ab\r\ncd\r\n", "ab.\r\ncd.\r\n" },
        { "3 move a text behind a text", O::otTextMove, [] { return Text(P::optMoveText, "abc"); },
          [] { return Between(P::optMoveTextToBeforeOrAfterText, "xyz", "", TRelativePosition::repAfter); }, "abc-xyz.",
          "-xyzabc." },
        { "4 swap two texts", O::otTextSwap,
          [] { return Text(P::optSwapText, "abc", TOccurrenceType::octIndexFromStart); },
          [] { return Text(P::optSwapWithText, "xyz", TOccurrenceType::octIndexFromStart); }, "abc-xyz", "xyz-abc" },
        { "5 remove every occurrence", O::otTextRemove, [] { return Text(P::optRemoveText, "b"); }, none, "a1b22cB",
          "a122c" },
        { "5 remove the line breaks", O::otTextRemove, [] { return Part<TLineBreakData>(P::optRemoveTextLineBreaks); },
          none, "a\r\nb\nc", "abc" },
        { "6 extract between two terms", O::otTextExtract,
          [] { return Between(P::optExtractTextPartByText, "[", "]"); }, none, "x[abc]y", "abc" },
        { "7 upper case of the whole text", O::otTextChangeCase,
          [] { return Part<TSerData>(P::optChangeCaseOfTextWholeText); },
          [] { return Upper(P::optChangeTextCaseBySpecification); }, "abc def", "ABC DEF" },
        { "8 multi-replace", O::otTextMultiReplace,
          [] {
              // "a" and "A" both become "1" because the flags ignore case. The colon inside the
              // second pair survives the encoding, so "b:c" is replaced as a whole by "€:". The
              // final "B" has no match and stays.
              return Pairs(P::optMultiReplace, { { "a", "1" }, { "b:c", "\u20ac:" } });
          },
          none, "aAb:cB", "11\u20ac:B" },
        { "9 CSV replace", O::otTextCsvReplace, [csv, cols23] { return Csv(P::optCsv, csv, { cols23 }); }, none,
          "foo old HUND", "bar old Katze" },
        { "10 reserved: unchanged", O::otTextAdjustLbPos, none, none, "a b\r\n", "a b\r\n" },
        { "13 move in each line", O::otLineTextMove, [] { return Text(P::optMoveLineText, "abc"); },
          [] { return Between(P::optMoveLineTextToBeforeOrAfterText, "xyz", "", TRelativePosition::repAfter); },
          "abc-xyz\nabc-q\n", "-xyzabc\nabc-q\n" },
        { "14 swap in each line", O::otLineTextSwap,
          [] { return Text(P::optSwapLineText, "a", TOccurrenceType::octIndexFromStart); },
          [] { return Text(P::optSwapWithLineText, "b", TOccurrenceType::octIndexFromStart); }, "a-b\r\nb-a\r\n",
          "b-a\r\na-b\r\n" },
        { "15 trim each line", O::otLineTextRemove, [] { return Part<TTrimData>(P::optRemoveLineTextSpaces); }, none,
          "  a \t\n b\n", "a\nb\n" },
        { "16 extract from each line", O::otLineTextExtract,
          [] { return Between(P::optExtractLineTextPartByText, "(", ")"); }, none, "a(1)\nb(2)\nc", "1\n2\n" },
        { "17 upper case of a term in each line", O::otLineTextChangeCase,
          [] { return Text(P::optChangeCaseOfLineText, "x"); },
          [] { return Upper(P::optChangeLineTextCaseBySpecification); }, "xax\nbx\n", "XaX\nbX\n" },
        { "18 multi-replace in each line", O::otLineTextMultiReplace,
          [] {
              return Pairs(P::optLineTextMultiReplace, { { "a", "b" }, { "b", "c" } });
          },
          none, "ab\nBA\n", "bc\ncb\n" },
        { "19 CSV replace in each line", O::otLineTextCsvReplace,
          [csv, cols23] { return Csv(P::optLineTextCsv, csv, { cols23 }); }, none, "foo\nhund\n", "bar\nKatze\n" },
    };
    // The parts are built anew for each case, inside the call.
    for (const TOpCase& c : cases)
        EXPECT_EQ(RunAction(c.Operation, c.Left(), c.Right(), c.Text), c.Expected) << c.Name;
}

// Each case sends one part type of one operation through to its worker, on a text of alternating
// letter and digit groups.
TEST_F(XtOperations, PartTypesReachTheirWorkers)
{
    using C = TCharType;
    using R = TRelativePosition;
    using T = TOccurrenceType;
    const auto none = [] { return std::unique_ptr<TSerData>(); };
    const auto replaceAb = [] { return Text(P::optReplaceText, "ab"); };
    // Position 1 is before the first character, so the inserted text leads the result.
    const auto insertAtStart = [] { return Position(P::optInsertTextOnPos, 1); };
    // Digits and letters in groups: "ab", "12", "cd", "345". The second
    // delimiter of a part counts from behind the first.
    const QString text = "ab12cd345";
    // Some traces: the text between "b" and "d" is "12c", so it becomes "-" and the ends stay. The
    // part between the digit groups "12" and "345" is "cd". From position 7 onwards is "345" (a=1,
    // b=2, 1=3, 2=4, c=5, d=6, 3=7). The second digit group "345" replaces "ab".
    const std::vector<TOpCase> cases = {
        { "replace digit groups", O::otTextReplace, [] { return Type(P::optReplaceTextType, C::chtDigitGroup); },
          [] { return Text(P::optReplaceTextWithText, "#"); }, text, "ab#cd#" },
        { "replace between terms", O::otTextReplace, [] { return Between(P::optReplaceTextPartByText, "b", "d"); },
          [] { return Text(P::optReplaceTextWithText, "-"); }, text, "ab-d345" },
        { "replace between classes", O::otTextReplace,
          [] { return BetweenTypes(P::optReplaceTextPartByType, C::chtAlphaGroup, C::chtAlphaGroup, R::repBetween); },
          [] { return Text(P::optReplaceTextWithText, "-"); }, text, "ab-cd345" },
        { "replace before a position", O::otTextReplace,
          [] { return Positions(P::optReplaceTextPartByPos, 3, R::repBefore); },
          [] { return Text(P::optReplaceTextWithText, "X"); }, text, "X12cd345" },
        { "replace the whole text", O::otTextReplace, [] { return Part<TSerData>(P::optReplaceTextWholeText); },
          [] { return Text(P::optReplaceTextWithText, "new"); }, text, "new" },
        { "replace with a class occurrence", O::otTextReplace, replaceAb,
          [] { return Type(P::optReplaceTextWithCharType, C::chtDigitGroup, T::octIndexFromStart, 2); }, text,
          "34512cd345" },
        { "replace with a part between terms", O::otTextReplace, replaceAb,
          [] { return Between(P::optReplaceTextWithPartByText, "1", "d"); }, text, "2c12cd345" },
        { "replace with a part between classes", O::otTextReplace, replaceAb,
          [] {
              // Between the first digit group "12" and the next digit group "345" lies "cd", which
              // takes the place of "ab".
              return BetweenTypes(P::optReplaceTextWithPartByType, C::chtDigitGroup, C::chtDigitGroup, R::repBetween);
          },
          text, "cd12cd345" },
        { "replace with a part by positions", O::otTextReplace, replaceAb,
          [] { return Positions(P::optReplaceTextWithPartByPos, 7, R::repFrom); }, text, "34512cd345" },
        { "insert at a position", O::otTextInsert, [] { return Position(P::optInsertTextOnPos, 3); },
          [] { return Text(P::optInsertText, "-"); }, text, "ab-12cd345" },
        { "insert before every digit group", O::otTextInsert,
          [] {
              // Every digit group gets "-" in front of it: "ab-12cd-345".
              return Part<TTextPartTypeData>(P::optInsertTextOnBeforeOrAfterType, [](TTextPartTypeData& d) {
                  d.FCharType = C::chtDigitGroup;
                  d.FOcrType = T::octAll;
              });
          },
          [] { return Text(P::optInsertText, "-"); }, text, "ab-12cd-345" },
        { "insert a class occurrence", O::otTextInsert, insertAtStart,
          [] { return Type(P::optInsertTextCharType, C::chtAlphaGroup, T::octIndexFromStart, 2); }, text,
          "cdab12cd345" },
        { "insert a line break", O::otTextInsert, insertAtStart,
          [] { return Part<TLineBreakData>(P::optInsertTextLineBreak, [](TLineBreakData& d) { d.FCount = 2; }); },
          "a\nb", "\n\na\nb" },
        { "move a class occurrence to the end", O::otTextMove,
          [] { return Type(P::optMoveTextCharType, C::chtDigitGroup, T::octIndexFromStart); },
          [] { return Position(P::optMoveTextToPos, 1, T::octIndexFromEnd); }, text, "abcd34512" },
        { "move a text two to the left", O::otTextMove, [] { return Text(P::optMoveText, "cd", T::octIndexFromStart); },
          [] {
              // "cd" moved two characters to the left lands before "12": "abcd12345".
              return Part<TShiftData>(P::optMoveTextToLeftOrRight, [](TShiftData& d) {
                  d.FValue = 2;
                  d.FMoveToType = TMoveToOperation::mtoMoveToLeft;
              });
          },
          text, "abcd12345" },
        { "move before a class", O::otTextMove, [] { return Text(P::optMoveText, "cd", T::octIndexFromStart); },
          [] { return BetweenTypes(P::optMoveTextToBeforeOrAfterType, C::chtDigitGroup, C::chtDigit, R::repBefore); },
          text, "abcd12345" },
        { "swap two class occurrences", O::otTextSwap,
          [] { return Type(P::optSwapTextCharType, C::chtDigitGroup, T::octIndexFromStart); },
          [] { return Type(P::optSwapWithTextCharType, C::chtAlphaGroup, T::octIndexFromStart, 2); }, text,
          "abcd12345" },
        { "remove every digit", O::otTextRemove, [] { return Type(P::optRemoveTextCharType, C::chtDigit); }, none, text,
          "abcd" },
        { "remove the whole text", O::otTextRemove, [] { return Part<TSerData>(P::optRemoveTextWholeText); }, none,
          text, "" },
        { "extract a class occurrence", O::otTextExtract,
          [] { return Type(P::optExtractTextCharType, C::chtDigitGroup, T::octIndexFromStart, 2); }, none, text,
          "345" },
        { "extract between classes", O::otTextExtract,
          [] { return BetweenTypes(P::optExtractTextPartByType, C::chtAlphaGroup, C::chtAlphaGroup, R::repBetween); },
          none, text, "12" },
        { "upper case of pattern matches", O::otTextChangeCase,
          [] {
              // Each match of [a-c]+ is upper-cased: "ab" and "c". The "d" is not in the class and
              // stays.
              return Part<TTextOcsData>(P::optChangeCaseOfText, [](TTextOcsData& d) {
                  d.FText = "[a-c]+";
                  d.FRegex = true;
                  d.FOcrType = T::octAll;
              });
          },
          [] { return Upper(P::optChangeTextCaseBySpecification); }, text, "AB12Cd345" },
        { "upper case of the last letter group", O::otTextChangeCase,
          [] { return Type(P::optChangeCaseOfTextCharType, C::chtAlphaGroup, T::octIndexFromEnd); },
          [] { return Upper(P::optChangeTextCaseBySpecification); }, text, "ab12CD345" },
        { "upper case from a position", O::otTextChangeCase,
          [] { return Positions(P::optChangeCaseOfTextPartByPos, 2, R::repFrom); },
          [] { return Upper(P::optChangeTextCaseBySpecification); }, text, "aB12CD345" },
    };
    for (const TOpCase& c : cases)
        EXPECT_EQ(RunAction(c.Operation, c.Left(), c.Right(), c.Text), c.Expected) << c.Name;
}

// Settings the factory cannot use give no operation, so the text comes back exactly as it went in.
TEST_F(XtOperations, UnusableSettingsLeaveTheTextUnchanged)
{
    const QString text = "abc def\n";
    // A missing part, a part of another operation, a right part missing.
    EXPECT_EQ(RunAction(O::otTextChangeCase, nullptr, Upper(P::optChangeTextCaseBySpecification), text), text);
    // A part of a line operation given to the text remove operation.
    EXPECT_EQ(RunAction(O::otTextRemove, Text(P::optRemoveLineText, "a"), nullptr, text), text);
    // The change-case operation has its left part but no right one.
    EXPECT_EQ(RunAction(O::otTextChangeCase, Part<TSerData>(P::optChangeCaseOfTextWholeText), nullptr, text), text);
    // A target relative position that is neither before nor behind.
    EXPECT_EQ(RunAction(O::otTextMove, Text(P::optMoveText, "def"),
                        Between(P::optMoveTextToBeforeOrAfterText, "abc", "", TRelativePosition::repUntil), text),
              text);
    // A damaged "remove line breaks" part removes line breaks, never the whole text.
    EXPECT_EQ(RunAction(O::otTextRemove,
                        Part<TLineBreakData>(
                            P::optRemoveTextLineBreaks,
                            [](TLineBreakData& d) { d.FDeleteOperation = TDeleteOperation::deoDeleteWholeText; }),
                        nullptr, "a\nb\n"),
              "ab");
}

// Variable index 1 is named Variable2: names count from 1, indexes from 0. The lowercase reference
// "{variable2}" finds it as well.
TEST_F(XtOperations, VariableReferencesPerLine)
{
    TVariables variables;
    variables.SetVariableContent(1, TLines(u"x\ny\nz"));
    const auto replace = [&](const QString& text) {
        return RunAction(O::otLineTextReplace, Text(P::optReplaceLineText, "{variable2}"),
                         Text(P::optReplaceLineTextWithText, "-"), text, &variables);
    };
    // Three lines of the variable: lines 1 to 3 edited, the fourth left alone.
    EXPECT_EQ(replace("ax\nay\naz\nax\n"), "a-\na-\na-\nax\n");
    // One line serves every line.
    variables.SetVariableContent(1, TLines(u"x"));
    // The single line "x" stands for every text line, so all three lines are edited.
    EXPECT_EQ(replace("ax\nax\nax\n"), "a-\na-\na-\n");
    // For the whole text the variable stands for all its lines; an empty one
    // leaves the text unchanged.
    variables.SetVariableContent(1, TLines(u"x\r\ny"));
    // For the whole text the term is "x", a break, then "y". It matches across the CR LF in
    // "ax\r\nyb" and leaves "ab".
    EXPECT_EQ(RunAction(O::otTextRemove, Text(P::optRemoveText, "{Variable2}"), nullptr, "ax\r\nyb", &variables), "ab");
    // After Reset, Variable2 has no value, so the term that refers to it leaves the text
    // unchanged.
    variables.Reset();
    EXPECT_EQ(RunAction(O::otTextRemove, Text(P::optRemoveText, "a{Variable2}"), nullptr, "ab", &variables), "ab");
}

TEST_F(XtOperations, SettingsBreaksFollowTheText)
{
    // Settings keep CR LF; in a text with LF breaks they match LF.
    EXPECT_EQ(RunAction(O::otTextRemove, Text(P::optRemoveText, "a\r\nb"), nullptr, "a\nb\nc"), "\nc");
    // A CR-only text: the settings' CR LF matches the lone CR, and the CR behind "b" stays.
    EXPECT_EQ(RunAction(O::otTextRemove, Text(P::optRemoveText, "a\r\nb"), nullptr, "a\rb\rc"), "\rc");
    EXPECT_EQ(RunAction(O::otTextRemove, Text(P::optRemoveText, "a\r\nb"), nullptr, "a\r\nb\r\nc"), "\r\nc");
}

// Calls the line path of a text operation directly, without a tree.
TEST_F(XtOperations, CanceledLinesStayUnchanged)
{
    TVariables variables;
    TSettingsAction action(O::otLineTextRemove, Text(P::optRemoveLineText, "a"), nullptr);
    TTestOpHelper helper(variables);
    const std::unique_ptr<IAmTextOperation> op = helper.GetTextOperation(action, TLineBreak::lbr10);
    ASSERT_NE(op, nullptr);
    TLines lines(u"ab\nab\n");
    // A cancel callback that always answers yes: no line is edited.
    op->EditTextOfLines(lines, [] { return true; });
    EXPECT_EQ(lines.ToString(), "ab\nab\n");
    // An empty callback means never cancelled, so the first "a" of each line is removed.
    op->EditTextOfLines(lines, {});
    EXPECT_EQ(lines.ToString(), "b\nb\n");
}

TEST_F(XtOperations, MultiReplaceLines)
{
    // Builds the list lines by hand, so the encoding of each half can be checked on its own.
    const auto run = [](const QStringList& list, const QString& text, TVariables* variables = nullptr,
                        O op = O::otTextMultiReplace) {
        const P part = op == O::otTextMultiReplace ? P::optMultiReplace : P::optLineTextMultiReplace;
        auto data = Part<TStringListData>(part, [&](TStringListData& d) { d.FList = list; });
        return RunAction(op, std::move(data), nullptr, text, variables);
    };
    // The encoded form of "a" alone: the part of a PairToStr line before its first colon.
    const QString a = TStringListData::PairToStr(u"a", u"").section(u':', 0, 0);
    const QString x = TStringListData::PairToStr(u"x", u"").section(u':', 0, 0);
    // Old term before the colon, new term behind it; an empty new term removes.
    EXPECT_EQ(run({ a + ":" + x }, "aba"), "xbx");
    EXPECT_EQ(run({ a + ":" }, "aba"), "b");
    // A line without a colon: the whole line is the old term.
    EXPECT_EQ(run({ a }, "aba"), "b");
    // A damaged half is dropped with its pair instead of removing the old term.
    EXPECT_EQ(run({ a + ":!!", "%%:" + x, a + ":" + x + ":" + x }, "aba"), "aba");
    // Variable references in the terms are expanded for the whole text; a
    // reference to an empty variable stays as written.
    TVariables variables;
    variables.SetVariableContent(0, QString("b"));
    // Variable1 holds "b", so the first pair turns "b" into "[b]". Variable2 is empty, so its pair
    // keeps the literal term "{Variable2}" and replaces that very text in the input with "v2".
    EXPECT_EQ(run({ TStringListData::PairToStr(u"{Variable1}", u"[{variable1}]"),
                    TStringListData::PairToStr(u"{Variable2}", u"v2") },
                  "abc {Variable2}", &variables),
              "a[b]c v2");
    // Per line, also where one pass over the joined lines does not apply.
    EXPECT_EQ(run({ TStringListData::PairToStr(u"a", u"x\ny") }, "ab\na", nullptr, O::otLineTextMultiReplace),
              "x\nyb\nx\ny");
    // Without rfReplaceAll only the first hit of each line is replaced. Case is ignored, so "Aa"
    // also gives "xa".
    auto firstOnly = Pairs(P::optLineTextMultiReplace, { { "a", "x" } }, { TReplaceFlag::rfIgnoreCase });
    EXPECT_EQ(RunAction(O::otLineTextMultiReplace, std::move(firstOnly), nullptr, "aa\nAa\n"), "xa\nxa\n");
    // Each term once per line: a term that leaves its hit as it is still
    // uses up its turn, so the next term may hit where it overlapped.
    auto firstOfAll =
        Pairs(P::optLineTextMultiReplace, { { "ab", "ab" }, { "b", "X" } }, { TReplaceFlag::rfReplaceFirstOfAll });
    // The traced results: "abab" gives "abaX", "ab b" gives "ab X", "bb" changes only its first
    // "b", and "zz" has no hit.
    EXPECT_EQ(RunAction(O::otLineTextMultiReplace, std::move(firstOfAll), nullptr, "abab\nzz\nab b\nbb"),
              "abaX\nzz\nab X\nXb");
    auto wholeWords = Pairs(P::optLineTextMultiReplace, { { "a", "x" } },
                            { TReplaceFlag::rfReplaceAll, TReplaceFlag::rfWholeWordsOnly });
    // Whole words only: "a" inside "ba" stays, and the standalone "a"s become "x".
    EXPECT_EQ(RunAction(O::otLineTextMultiReplace, std::move(wholeWords), nullptr, "a\na a\nba\r\na"),
              "x\nx x\nba\r\nx");
}

// Random numbering of five lines from 1 must use each value 1 to 5 exactly once per run. Over 20
// runs at least two orders must differ.
TEST_F(XtOperations, RandomSequenceGivesEachValueOnce)
{
    TVariables variables;
    TSettingsAction action(O::otLineTextInsert, Part<TSimplePosData>(P::optInsertLineTextOnPos),
                           Part<TSequenceData>(P::optInsertLineTextSequenceRandom, [](TSequenceData& d) {
                               d.FStartValue = "1";
                               d.FSuffix = ":";
                           }));
    TTestOpHelper helper(variables);
    QStringList seen;
    // The helper is reused, but each run asks it for a new operation object.
    for (int run = 0; run < 20; ++run) {
        TLines lines(u"a\nb\nc\nd\ne\n");
        helper.GetTextOperation(action, TLineBreak::lbr10)->EditTextOfLines(lines, {});
        QStringList values;
        for (qsizetype i = 0; i < lines.GetCount(); ++i)
            values << lines.GetLine(i)->Text().section(u':', 0, 0);
        seen << values.join(u',');
        values.sort();
        EXPECT_EQ(values, QStringList({ "1", "2", "3", "4", "5" }));
        // The value and ":" go in front of the line text, and the last line keeps its break.
        EXPECT_TRUE(lines.ToString().endsWith(":e\n"));
    }
    seen.removeDuplicates();
    EXPECT_GT(seen.size(), 1) << "20 runs gave one order";
}

TEST_F(XtOperations, VariableAsNewText)
{
    TVariables variables;
    // Variable index 0, that is Variable1, holding three lines with CR LF breaks.
    variables.SetVariableContent(0, TLines(u"1\r\n2\r\n3"));
    const auto run = [&](O op, P left, P right, const QString& text) {
        // The right part names variable 0 as the new text. The left part only picks what is
        // replaced: the whole line or the whole text.
        return RunAction(op, Part<TSerData>(left), Part<TVariableData>(right, [](TVariableData& d) { d.FValue = 0; }),
                         text, &variables);
    };
    // Each line gets its line of the variable; lines beyond it get nothing.
    EXPECT_EQ(
        run(O::otLineTextReplace, P::optReplaceLineTextWholeText, P::optReplaceLineTextWithVariable, "a\nb\nc\nd\n"),
        "1\n2\n3\n\n");
    // The whole text gets all its lines, with the text's breaks.
    EXPECT_EQ(run(O::otTextReplace, P::optReplaceTextWholeText, P::optReplaceTextWithVariable, "x\ny"), "1\n2\n3");
    // Content is data: a reference inside it is not expanded again.
    variables.SetVariableContent(0, QString("{Variable2}"));
    // Variable2 has a value, yet "{Variable2}" inside Variable1's content is put in as it stands.
    variables.SetVariableContent(1, QString("no"));
    EXPECT_EQ(run(O::otTextReplace, P::optReplaceTextWholeText, P::optReplaceTextWithVariable, "x"), "{Variable2}");
}

// The CSV terms of a file, with the default semicolon delimiter unless the case sets another one.
TEST_F(XtOperations, CsvReplacePairs)
{
    const QString text = "foo Hund";
    const auto run = [&](const QString& file, const QStringList& pairs,
                         TCsvDelimType delim = TCsvDelimType::cdtSemicolon) {
        auto data = Csv(P::optCsv, file, pairs);
        // The delimiter is set after the XML round trip, so it reaches the operation without being
        // saved and loaded.
        static_cast<TCsvData&>(*data).FDelimType = delim;
        return RunAction(O::otTextCsvReplace, std::move(data), nullptr, text);
    };
    const QString cols23 = TCsvData::ValuesToStr(2, 3);
    EXPECT_EQ(run(FCsvFile, { cols23 }), "bar Katze");
    // A column beyond the fields of a row: no pair at all.
    EXPECT_EQ(run(FCsvFile, { cols23, TCsvData::ValuesToStr(2, 4) }), text);
    // No delimiter chosen: no terms and no change.
    EXPECT_EQ(run(FCsvFile, { cols23 }, TCsvDelimType::cdtUnknown), text);
    // A file that does not exist leaves the text unchanged.
    EXPECT_EQ(run(FDir.filePath("missing.csv"), { cols23 }), text);
    // A pair line that is no pair of numbers is skipped.
    EXPECT_EQ(run(FCsvFile, { "<V1>x</V1><V2>3</V2>", cols23 }), "bar Katze");
    // A file changed since an earlier run gives its new pairs.
    FDir.writeFile("pairs.csv", "id;old;new\r\n1;foo;fu\r\n");
    // The rewritten file maps "foo" to "fu" and has no "Hund" row, so the new terms are used
    // rather than those read before.
    EXPECT_EQ(run(FCsvFile, { cols23 }), "fu Hund");
    // Another delimiter.
    const QString pipes = FDir.writeFile("pipes.csv", "old|new\nfoo|baz\n");
    // Columns 1 and 2 with "|" as the delimiter. The header row "old|new" is skipped, so only
    // "foo" becomes "baz".
    auto data = Csv(P::optCsv, pipes, { TCsvData::ValuesToStr(1, 2) });
    static_cast<TCsvData&>(*data).FDelimType = TCsvDelimType::cdtOther;
    static_cast<TCsvData&>(*data).FOtherDelim = "|";
    EXPECT_EQ(RunAction(O::otTextCsvReplace, std::move(data), nullptr, text), "baz Hund");
}

// The group operations, each a parent node with one child action.
TEST_F(XtOperations, GroupsAroundOperations)
{
    TVariables variables;
    const auto upper = [] { return Upper(P::optChangeLineTextCaseBySpecification); };
    const auto wholeLine = [] { return Part<TSerData>(P::optChangeCaseOfLineTextWholeText); };

    {
        SCOPED_TRACE("37 line filter, stored encoded");
        TTree tree;
        // One item: the line contains "x", matched also inside words. The values are encoded
        // before saving.
        auto filter = Part<TLineFilterData>(P::optLineFilter, [](TLineFilterData& d) {
            TFilterItem* item = d.FList.Add();
            item->SetCompareType(TCompareType::cmpContainsStr);
            item->SetValue("x");
            item->SetWholeWordsOnly(false);
            d.EncodeValues();
        });
        TSettingsAction* group = tree.Add(nullptr, O::otLineFilter, std::move(filter));
        tree.Add(group, O::otLineTextChangeCase, wholeLine(), upper());
        // Only the lines that contain "x" are upper-cased; "b" stays.
        EXPECT_EQ(tree.Run("ax\nb\ncx\n", variables), "AX\nb\nCX\n");
    }
    {
        SCOPED_TRACE("38 text filter");
        TTree tree;
        auto filter = Part<TTextFilterData>(P::optTextFilter, [](TTextFilterData& d) { d.FText = "go"; });
        TSettingsAction* group = tree.Add(nullptr, O::otTextFilter, std::move(filter));
        tree.Add(group, O::otTextRemove, Text(P::optRemoveText, "o"));
        // The text contains "go", so the child runs and removes every "o". "do on" fails the
        // filter and is unchanged.
        EXPECT_EQ(tree.Run("go on", variables), "g n");
        EXPECT_EQ(tree.Run("do on", variables), "do on");
    }
    {
        SCOPED_TRACE("39 variable filter");
        TTree tree;
        auto filter = Part<TTextFilterData>(P::optVariableFilter, [](TTextFilterData& d) {
            d.FCompareObjectType = TTextFilterData::TCompareObjectType::cotVariable;
            // Compares the content of variable index 2 with "yes". The first run happens before
            // that variable is set, so the child does not run.
            d.FVarIndex = 2;
            d.FText = "yes";
        });
        TSettingsAction* group = tree.Add(nullptr, O::otVariableFilter, std::move(filter));
        tree.Add(group, O::otTextRemove, Text(P::optRemoveText, "a"));
        EXPECT_EQ(tree.Run("abc", variables), "abc");
        variables.SetVariableContent(2, QString("yes"));
        EXPECT_EQ(tree.Run("abc", variables), "bc");
    }
    {
        SCOPED_TRACE("40 area limiter");
        TTree tree;
        // Areas run from a line containing "begin" to the next line containing "end", for every
        // such area. The boundary lines are edited too, and lines outside the areas are not.
        auto area = Part<TAreaFilterData>(P::optAreaLimiter, [](TAreaFilterData& d) {
            d.FStartInfo.FRestriction = TWorkAreaRestriction::warLineContains;
            d.FStartInfo.FValue = "begin";
            d.FEndInfo.FRestriction = TWorkAreaRestriction::warLineContains;
            d.FEndInfo.FValue = "end";
            d.FEndInfo.FOcrType = TOccurrenceType::octIndexFromStart;
            d.FRepetition = TWorkAreaRepetition::warAll;
        });
        TSettingsAction* group = tree.Add(nullptr, O::otAreaLimiter, std::move(area));
        tree.Add(group, O::otLineTextChangeCase, wholeLine(), upper());
        EXPECT_EQ(tree.Run("a\nbegin\nb\nend\nc\nbegin\nd\nend\n", variables), "a\nBEGIN\nB\nEND\nc\nBEGIN\nD\nEND\n");
    }
    {
        SCOPED_TRACE("41 variable limiter");
        TTree tree;
        // The child works on variable 4's lines instead of the text. The text stays "a text", and
        // each variable line loses its first "a".
        variables.SetVariableContent(4, TLines(u"a1\na2"));
        auto variable = Part<TVariableData>(P::optVariableLimiter, [](TVariableData& d) { d.FValue = 4; });
        TSettingsAction* group = tree.Add(nullptr, O::otVariableLimiter, std::move(variable));
        tree.Add(group, O::otLineTextRemove, Text(P::optRemoveLineText, "a"));
        EXPECT_EQ(tree.Run("a text", variables), "a text");
        EXPECT_EQ(variables.GetLines(4).ToString(), "1\n2");
    }
    {
        SCOPED_TRACE("42 repeater");
        TTree tree;
        // Three passes of "a" to "aa": each "a" becomes 2, then 4, then 8 letters, on both sides
        // of the "-".
        auto repeater = Part<TRepetitionData>(P::optRepeater, [](TRepetitionData& d) { d.FRepetitionCount = 3; });
        TSettingsAction* group = tree.Add(nullptr, O::otRepeater, std::move(repeater));
        tree.Add(group, O::otTextMultiReplace, Pairs(P::optMultiReplace, { { "a", "aa" } }));
        EXPECT_EQ(tree.Run("a-a", variables), "aaaaaaaa-aaaaaaaa");
    }
}

} // namespace
} // namespace pyrax
