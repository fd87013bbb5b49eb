/*
 * Exercises the action tree with gtest, using a test engine (TTestEngine) that implements
 * IGetOperation by reading every setting from fields of TTestAction nodes. Each test builds a tree
 * with the TTree helpers, runs it, and compares the final text, the TProcessResult flags and the
 * engine's variables. Control goes from TTree::Run into TTextAction::ProcessText, which asks the
 * engine for operations and group settings. Those operations call back into the node's Edit or
 * EditLines function and count each edit in TTestEngine::Executed, the one shared counter the
 * cancel callbacks read. Table-driven cases cover the group kinds and break points; separate tests
 * cover cancellation, failure at a repeat-while bound or a regex limit, the insertion rules and
 * child bookkeeping.
 */
#include "runtime/text/actions.h"

#include "runtime/text/areafilter.h"
#include "runtime/text/fastreplace.h"
#include "runtime/text/linefilter.h"
#include "runtime/text/lines.h"
#include "runtime/text/regex.h"
#include "runtime/text/repeater.h"
#include "runtime/text/textfilter.h"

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

using T = TTextActionType;
using E = TEditingType;

// Turns a null-terminated UTF-16 literal into a QString, so the helpers can take u"..." literals
// directly.
QString S(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// A node with everything the test engine hands out for it.
class TTestAction : public TTextAction {
public:
    using TTextAction::TTextAction;

    // A node made by Append edits the whole text unless EditingType is changed; GetEditingType
    // reports this field as it is.
    E EditingType = E::editText;
    // The edit of the whole text, or of each line's text for editTextOfLines.
    std::function<QString(const QString&)> Edit;
    // The whole-lines edit used by editLines nodes; left empty, it makes GetLineOperation answer
    // null.
    std::function<void(TLines&)> EditLines;
    // The Area helper fills in its begin, end and repetition, and AssignAreaFilter copies it into
    // the tree's work area for each text.
    TWorkAreaInfo Area{ E::editTextOfLines };
    TFilterItemList LineFilter;
    TTextFilter TextFilter;
    TRepetitionInfo Repeater;
    // An index into TTestEngine::Variables, used by variable limiters and variable operations; -1
    // is passed on by GetVariableData as the negative "no variable" answer.
    int Variable = -1;
    // For a variable filter: the variable whose content is tested.
    int TestedVariable = -1;
};

// The engine side: hands out test operations and keeps the variables.
class TTestEngine : public IGetOperation {
public:
    // The variable store, indexed directly by each node's Variable and TestedVariable with no
    // range check. A case that names variable 0 must therefore supply at least one variable.
    std::vector<QString> Variables;
    // Every edit done (each line counts for editTextOfLines).
    int Executed = 0;

    // An unchecked downcast; it is valid only because every node this engine sees is a
    // TTestAction.
    static const TTestAction& Of(const TTextAction& action) { return static_cast<const TTestAction&>(action); }

    E GetEditingType(const TTextAction& action) override { return Of(action).EditingType; }

    // Answers null for a node without Edit (groups and file actions), which the tree takes as
    // nothing to do. The line break is ignored. The returned operation holds references to the
    // engine and the node, so it must not outlive either of them.
    std::unique_ptr<IAmTextOperation> GetTextOperation(const TTextAction& action, TLineBreak) override
    {
        class TOp : public IAmTextOperation {
        public:
            TOp(TTestEngine& engine, const TTestAction& action) : FEngine(engine), FAction(action) {}
            // Counts one edit per call, whatever the text's length.
            QString EditText(const QString& text) override
            {
                ++FEngine.Executed;
                return FAction.Edit(text);
            }
            void EditTextOfLines(TLines& lines, const TFuncIsCanceled& isCanceled) override
            {
                for (qsizetype i = 0; i < lines.GetCount() && !isCanceled(); ++i) {
                    ++FEngine.Executed;
                    lines.GetLine(i)->SetText(FAction.Edit(lines.GetLine(i)->Text()));
                }
            }

        private:
            TTestEngine& FEngine;
            const TTestAction& FAction;
        };
        // Null for a node with no Edit function, for example a group or a file action.
        return Of(action).Edit ? std::make_unique<TOp>(*this, Of(action)) : nullptr;
    }

    std::unique_ptr<IAmLineOperation> GetLineOperation(const TTextAction& action) override
    {
        class TOp : public IAmLineOperation {
        public:
            TOp(TTestEngine& engine, const TTestAction& action) : FEngine(engine), FAction(action) {}
            // Counts one edit per call, however many lines the function adds, removes or reorders.
            void EditLines(TLines& lines) override
            {
                ++FEngine.Executed;
                FAction.EditLines(lines);
            }

        private:
            TTestEngine& FEngine;
            const TTestAction& FAction;
        };
        return Of(action).EditLines ? std::make_unique<TOp>(*this, Of(action)) : nullptr;
    }

    // Does the edit at once, since a variable operation works on creation. It counts the edit and
    // returns a bare IAmVariableOperation, which can be created because its only member is a
    // virtual destructor.
    std::unique_ptr<IAmVariableOperation> GetVariableOperation(const TTextAction& action) override
    {
        // Saves the operation's edit of the variable's content into it.
        const TTestAction& a = Of(action);
        ++Executed;
        // For example, the variable "v" with an Append of 'x' becomes "vx"; the text being
        // processed is not touched.
        Variables[static_cast<std::size_t>(a.Variable)] = a.Edit(Variables[static_cast<std::size_t>(a.Variable)]);
        return std::make_unique<IAmVariableOperation>();
    }

    // Returns a copy of the node's filter items, so the tree cannot change the node's own list.
    TFilterItemList GetLineFilter(const TTextAction& action) override { return Of(action).LineFilter; }
    void AssignAreaFilter(const TTextAction& action, TWorkAreaInfo& area) override { area.Assign(Of(action).Area); }
    void AssignRepeater(const TTextAction& action, TRepetitionInfo& info) override { info.Assign(Of(action).Repeater); }

    // Copies the node's filter. When TestedVariable is set, the variable's content replaces the
    // tested text. Example: the text "text" with variable "yes" and filter term "yes" passes, so
    // the child appends x.
    void AssignTextFilter(const TTextAction& action, TTextFilter& filter, QString& textToTest) override
    {
        filter.Assign(Of(action).TextFilter);
        if (Of(action).TestedVariable >= 0)
            textToTest = Variables[static_cast<std::size_t>(Of(action).TestedVariable)];
    }

    // Returns the node's index unchanged; for -1 the text is left as the caller gave it.
    int GetVariableData(const TTextAction& action, QString& text) override
    {
        const int index = Of(action).Variable;
        if (index >= 0)
            text = Variables[static_cast<std::size_t>(index)];
        return index;
    }
    // Builds a fresh TLines from the variable's text, so the tree gets an object of its own, as
    // the interface requires, and not the store itself.
    int GetVariableData(const TTextAction& action, TLines& lines) override
    {
        const int index = Of(action).Variable;
        if (index >= 0)
            lines = TLines(Variables[static_cast<std::size_t>(index)]);
        return index;
    }
    void SetVariableData(int index, const QString& text) override { Variables[static_cast<std::size_t>(index)] = text; }
    // Together with the case that writes a variable's own lines back unchanged, this checks that
    // the tree passes lines it owns, not anything tied to the stored string.
    void SetVariableData(int index, const TLines& lines) override
    {
        // Empties first, as a store that is handed its own lines would.
        Variables[static_cast<std::size_t>(index)].clear();
        Variables[static_cast<std::size_t>(index)] = lines.ToString();
    }
};

// Builds trees from test operations; owns every node.
class TTree {
public:
    // The top-level nodes in creation order; Run runs them in this order.
    std::vector<TTestAction*> Tops;

    // Allocates a node owned by FNodes, then attaches it either to `parent` or to the top level.
    // Pointers stay valid for as long as the TTree lives.
    TTestAction* Add(TTestAction* parent, T type)
    {
        FNodes.push_back(std::make_unique<TTestAction>(type));
        TTestAction* node = FNodes.back().get();
        if (parent)
            parent->AddChild(node);
        else
            Tops.push_back(node);
        return node;
    }
    // Appends `c` to the text.
    TTestAction* Append(TTestAction* parent, char16_t c)
    {
        TTestAction* node = Add(parent, T::tatAction);
        // Captures `c` by value and returns the text with that one character appended.
        node->Edit = [c](const QString& text) { return text + QChar(c); };
        return node;
    }
    // Appends `c` to each line's text.
    TTestAction* AppendToLines(TTestAction* parent, char16_t c)
    {
        // Reuses Append and changes only the editing type, so the same lambda runs once per
        // visible line.
        TTestAction* node = Append(parent, c);
        node->EditingType = E::editTextOfLines;
        return node;
    }
    // Replaces every `oldText` by `newText`.
    TTestAction* Replace(TTestAction* parent, const char16_t* oldText, const char16_t* newText)
    {
        TTestAction* node = Add(parent, T::tatAction);
        const QString o = S(oldText), n = S(newText);
        node->Edit = [o, n](const QString& text) {
            // Replaces every occurrence, so "aXa" with a to b gives "bXb".
            return FastStringReplace(text, o, n, TReplaceFlags{ TReplaceFlag::rfReplaceAll });
        };
        return node;
    }
    // Removes the first visible line; the lines hidden behind it stay.
    TTestAction* DropFirstLine(TTestAction* parent)
    {
        TTestAction* node = Add(parent, T::tatAction);
        node->EditingType = E::editLines;
        // Hands the taken line to the head line instead of deleting it. "a\nb\nc" gives "b\nc".
        // Under a filter for "a", the text "b0\na1\nb\na2" drops a1, the first visible line, and
        // gives "b0\nb\na2".
        node->EditLines = [](TLines& lines) {
            if (lines.GetCount() > 0)
                lines.HeadLine().AddFilteredLines(*lines.TakeLine(0));
        };
        return node;
    }
    // Every area from a line containing `begin` to a line containing `end`.
    TTestAction* Area(TTestAction* parent, const char16_t* begin, const char16_t* end)
    {
        // Begin and end both match a line containing the term, and warAll edits every area. In
        // "x\nBEGIN\na\nEND\nBEGIN\nb\nEND\ny" both areas get "!" on each of their lines.
        TTestAction* node = Add(parent, T::tatAreaLimiter);
        node->Area.FBeginInfo.FRestriction = TWorkAreaRestriction::warLineContains;
        node->Area.FBeginInfo.FValue = S(begin);
        node->Area.FEndInfo.FRestriction = TWorkAreaRestriction::warLineContains;
        node->Area.FEndInfo.FValue = S(end);
        node->Area.FRepetition = TWorkAreaRepetition::warAll;
        return node;
    }
    // The lines that contain `term`.
    TTestAction* LineFilter(TTestAction* parent, const char16_t* term)
    {
        // A single condition with whole words off, so the term "a" matches "a1" and "a2" as well
        // as "a".
        TTestAction* node = Add(parent, T::tatLineFilter);
        TFilterItem* item = node->LineFilter.Add();
        item->SetCompareType(TCompareType::cmpContainsStr);
        item->SetValue(S(term));
        item->SetWholeWordsOnly(false);
        return node;
    }
    // Runs its children when the text (or the variable `variable`) contains `term`.
    TTestAction* ContentFilter(TTestAction* parent, const char16_t* term, int variable = -1)
    {
        // Whole words are off, so "foo" passes the text "foo". With a variable index, the engine
        // tests that variable instead of the text.
        TTestAction* node = Add(parent, T::tatContentFilter);
        node->TextFilter.SetCompareType(TCompareType::cmpContainsStr);
        node->TextFilter.SetValue(S(term));
        node->TextFilter.SetWholeWordsOnly(false);
        node->TestedVariable = variable;
        return node;
    }
    // Runs its children `count` times; a count of 0 runs no pass, and "ab" stays "ab".
    TTestAction* RepeatFor(TTestAction* parent, int count)
    {
        TTestAction* node = Add(parent, T::tatRepeater);
        node->Repeater.SetRepetitionType(TActionRepetitionType::artRepeatFor);
        node->Repeater.SetRepetitionCount(count);
        return node;
    }
    // With allowance 0, "aaaaaaaa" under a replace of aa by a goes 8→4→2→1 characters. The next
    // pass leaves "a" unchanged, and that ends the group with "a".
    TTestAction* RepeatWhile(TTestAction* parent, int allowance)
    {
        TTestAction* node = Add(parent, T::tatRepeater);
        node->Repeater.SetRepetitionType(TActionRepetitionType::artRepeatWhile);
        node->Repeater.SetAllowedNumberOfNoChanges(allowance);
        return node;
    }
    TTestAction* VariableLimiter(TTestAction* parent, int variable)
    {
        TTestAction* node = Add(parent, T::tatVariableLimiter);
        node->Variable = variable;
        return node;
    }
    // Marks the node and returns it, so the call can wrap the helper that builds the node.
    TTestAction* BreakPoint(TTestAction* node)
    {
        node->SetBreakPoint(true);
        return node;
    }

    // Runs the top-level actions as the processor does: one result for the
    // text, and none after an action that is or holds a break point.
    QString Run(TTestEngine& engine, QString text, TProcessResult& result, const TFuncIsCanceled& isCanceled = {}) const
    {
        // One result object is shared by every top-level node. The loop stops after a failed or
        // canceled node, or after one that is or holds a break point. In the "top level" break
        // point case, y never runs and "ab" becomes "abx".
        for (const TTestAction* top : Tops) {
            text = top->ProcessText(engine, text, isCanceled, TLineBreak::lbr10, result);
            if (!result.IsComplete() || top->IsOrHasChildWithBreakPoint())
                break;
        }
        return text;
    }

private:
    // Owns every node the helpers create, including children; the tree's own links do not own
    // them.
    std::vector<std::unique_ptr<TTestAction>> FNodes;
};

// Variables and ExpectedVariables default to empty, so a case that uses no variable leaves both
// out.
struct TTreeCase {
    const char* Name;
    std::function<void(TTree&)> Build;
    QString Text;
    QString Expected;
    std::vector<QString> Variables = {};
    std::vector<QString> ExpectedVariables = {};
};

// Each case gets a fresh tree and engine. It must finish complete, and the case name is printed
// with any failed check.
void RunCases(const std::vector<TTreeCase>& cases)
{
    for (const TTreeCase& c : cases) {
        TTree tree;
        c.Build(tree);
        TTestEngine engine;
        engine.Variables = c.Variables;
        TProcessResult result;
        EXPECT_EQ(tree.Run(engine, c.Text, result), c.Expected) << c.Name;
        EXPECT_TRUE(result.IsComplete()) << c.Name;
        EXPECT_EQ(engine.Variables, c.ExpectedVariables) << c.Name;
    }
}

TEST(ActionTree, GroupKindsRunTheirChildren)
{
    RunCases({
        { "an action appends", [](TTree& t) { t.Append(nullptr, u'x'); }, "ab", "abx" },
        { "an action replaces", [](TTree& t) { t.Replace(nullptr, u"a", u"b"); }, "aXa", "bXb" },
        { "text of each line", [](TTree& t) { t.AppendToLines(nullptr, u'!'); }, "a\nb\r\nc", "a!\nb!\r\nc!" },
        { "whole lines", [](TTree& t) { t.DropFirstLine(nullptr); }, "a\nb\nc", "b\nc" },
        { "actions in order",
          [](TTree& t) {
              // Order matters: "ab" becomes "abx" and then "aby". The reverse order would leave
              // "ab" unchanged by the replace and give "abx".
              t.Append(nullptr, u'x');
              t.Replace(nullptr, u"x", u"y");
          },
          "ab", "aby" },
        { "area limiter: every area, lines edited",
          [](TTree& t) { t.AppendToLines(t.Area(nullptr, u"BEGIN", u"END"), u'!'); },
          "x\nBEGIN\na\nEND\nBEGIN\nb\nEND\ny", "x\nBEGIN!\na!\nEND!\nBEGIN!\nb!\nEND!\ny" },
        { "area limiter: the area's text holds its breaks",
          [](TTree& t) { t.Append(t.Area(nullptr, u"B", u"E"), u'#'); }, "x\nB\nE\ny", "x\nB\nE\n#y" },
        { "area limiter: children in order on each area",
          [](TTree& t) {
              // Both replaces run on each area in turn, so "B a" becomes "B b" and then "B c". The
              // lines "a" outside the areas keep their a.
              TTestAction* area = t.Area(nullptr, u"B", u"E");
              t.Replace(area, u"a", u"b");
              t.Replace(area, u"b", u"c");
          },
          "a\nB a\nE a\na", "a\nB c\nE c\na" },
        { "area limiter: no begin line", [](TTree& t) { t.Append(t.Area(nullptr, u"NONE", u"E"), u'#'); }, "x\nE",
          "x\nE" },
        { "line filter: only the lines that pass", [](TTree& t) { t.AppendToLines(t.LineFilter(nullptr, u"a"), u'!'); },
          "a1\nb\na2", "a1!\nb\na2!" },
        { "line filter: whole lines among those that pass",
          [](TTree& t) { t.DropFirstLine(t.LineFilter(nullptr, u"a")); }, "b0\na1\nb\na2", "b0\nb\na2" },
        { "nested line filters come off in reverse order",
          [](TTree& t) { t.AppendToLines(t.LineFilter(t.LineFilter(nullptr, u"a"), u"b"), u'!'); }, "ab\na\nb\nab\nc",
          "ab!\na\nb\nab!\nc" },
        { "nested line filters, edits on both levels",
          [](TTree& t) {
              // The outer filter shows "ab" and "a", and the inner filter shows only "ab". So "ab"
              // gets "!" from the inner child and then "?" from the outer one, "a" gets only "?",
              // and "b" and "c" are untouched.
              TTestAction* outer = t.LineFilter(nullptr, u"a");
              t.AppendToLines(t.LineFilter(outer, u"b"), u'!');
              t.AppendToLines(outer, u'?');
          },
          "ab\na\nb\nc", "ab!?\na?\nb\nc" },
        { "content filter passes", [](TTree& t) { t.Replace(t.ContentFilter(nullptr, u"foo"), u"o", u"0"); }, "foo",
          "f00" },
        { "content filter fails: children do not run",
          [](TTree& t) { t.Append(t.ContentFilter(nullptr, u"foo"), u'x'); }, "bar", "bar" },
        { "variable filter tests the variable",
          [](TTree& t) { t.Append(t.ContentFilter(nullptr, u"yes", 0), u'x'); },
          "text",
          "textx",
          { "yes" },
          { "yes" } },
        { "repeater: count 2 around an append", [](TTree& t) { t.Append(t.RepeatFor(nullptr, 2), u'x'); }, "ab",
          "abxx" },
        { "repeater: count 0 runs no pass", [](TTree& t) { t.Append(t.RepeatFor(nullptr, 0), u'x'); }, "ab", "ab" },
        { "repeat while: until a pass changes nothing",
          [](TTree& t) { t.Replace(t.RepeatWhile(nullptr, 0), u"aa", u"a"); }, "aaaaaaaa", "a" },
        { "repeater around a line filter",
          [](TTree& t) { t.AppendToLines(t.LineFilter(t.RepeatFor(nullptr, 2), u"a"), u'!'); }, "a\nb", "a!!\nb" },
        { "variable limiter edits the variable only",
          [](TTree& t) { t.Append(t.VariableLimiter(nullptr, 0), u'x'); },
          "t",
          "t",
          { "v" },
          { "vx" } },
        { "variable operation",
          [](TTree& t) {
              // editVariable makes the tree ask for a variable operation; the text stays "t" while
              // the variable "v" becomes "vx".
              TTestAction* save = t.Append(nullptr, u'x');
              save->EditingType = E::editVariable;
              save->Variable = 0;
          },
          "t",
          "t",
          { "v" },
          { "vx" } },
        { "groups without children change nothing",
          [](TTree& t) {
              // Each group has no child, so neither the text nor the variable may change, even for
              // a repeat-while group with an allowance of 5.
              t.Area(nullptr, u"a", u"a");
              t.LineFilter(nullptr, u"a");
              t.ContentFilter(nullptr, u"a");
              t.RepeatWhile(nullptr, 5);
              t.VariableLimiter(nullptr, 0);
          },
          "a\nb",
          "a\nb",
          { "v" },
          { "v" } },
        { "file actions do nothing inside groups",
          [](TTree& t) {
              // Add leaves Edit empty, so the engine hands out no operation for these file
              // actions, inside a group or at the top.
              t.Add(t.RepeatFor(nullptr, 2), T::tatFileAction);
              t.Add(t.Area(nullptr, u"a", u"a"), T::tatFileAction);
              t.Add(t.ContentFilter(nullptr, u"a"), T::tatFileAction);
              t.Add(t.VariableLimiter(nullptr, 0), T::tatFileAction);
              t.Add(nullptr, T::tatFileAction);
          },
          "a\nb",
          "a\nb",
          { "v" },
          { "v" } },
        { "an area limiter in a variable limiter in a line filter runs on the variable's text",
          [](TTree& t) { t.Append(t.Area(t.VariableLimiter(t.LineFilter(nullptr, u"a"), 0), u"B", u"E"), u'#'); },
          "a\nb",
          "a\nb",
          { "x\nB\nE\ny" },
          { "x\nB\nE\n#y" } },
        { "a content filter in a variable limiter in a line filter tests the variable's text",
          [](TTree& t) {
              // Both content filters test the variable "x\ny". The first finds x and replaces it
              // with z. The second looks for "none", fails, and never runs its replace of y, so
              // the result is "z\ny".
              TTestAction* variable = t.VariableLimiter(t.LineFilter(nullptr, u"a"), 0);
              t.Replace(t.ContentFilter(variable, u"x"), u"x", u"z");
              t.Replace(t.ContentFilter(variable, u"none"), u"y", u"z");
          },
          "a\nb",
          "a\nb",
          { "x\ny" },
          { "z\ny" } },
        { "a text action in a variable limiter in a line filter",
          [](TTree& t) { t.Append(t.VariableLimiter(t.LineFilter(nullptr, u"a"), 0), u'#'); },
          "a",
          "a",
          { "v" },
          { "v#" } },
        { "a variable limiter writes the variable's own lines back unchanged",
          [](TTree& t) { t.VariableLimiter(t.LineFilter(nullptr, u"a"), 0); },
          "a",
          "a",
          { "x\ny" },
          { "x\ny" } },
        { "lines of a variable in a line filter",
          [](TTree& t) { t.AppendToLines(t.VariableLimiter(t.LineFilter(nullptr, u"a"), 0), u'!'); },
          "a",
          "a",
          { "x\ny" },
          { "x!\ny!" } },
        { "a missing variable: nothing runs", [](TTree& t) { t.Append(t.VariableLimiter(nullptr, -1), u'x'); }, "t",
          "t" },
    });
}

// The expected texts are what a run returns when stopped by a break point: the current view of the
// group that holds it, such as the last area, the passed lines or the variable, as edited so far.
TEST(ActionTree, BreakPoints)
{
    // Two areas; the cases below expect only the second one, "B\n2\nE", to come back.
    const QString areas = S(u"x\nB\n1\nE\nB\n2\nE\ny");
    RunCases({
        { "top level: nothing runs behind it",
          [](TTree& t) {
              // The break point is on the x append, so the y append behind it never runs.
              t.BreakPoint(t.Append(nullptr, u'x'));
              t.Append(nullptr, u'y');
          },
          "ab", "abx" },
        { "area limiter child: the last area alone, edited up to the break point",
          [](TTree& t) {
              // The last area comes back with "!" on every line and '#' appended. Neither '$' nor
              // the top-level '%' ran.
              TTestAction* area = t.Area(nullptr, u"B", u"E");
              t.AppendToLines(area, u'!');
              t.BreakPoint(t.Append(area, u'#'));
              t.Append(area, u'$');
              t.Append(nullptr, u'%');
          },
          areas, "B!\n2!\nE!\n#" },
        { "area limiter itself: its last area unchanged",
          [](TTree& t) { t.Append(t.BreakPoint(t.Area(nullptr, u"B", u"E")), u'#'); }, areas, "B\n2\nE\n" },
        { "line filter child: only the lines that passed",
          [](TTree& t) {
              // Only a1 and a2 come back, edited by "!"; the "?" child behind the break point
              // never ran.
              TTestAction* filter = t.LineFilter(nullptr, u"a");
              t.BreakPoint(t.AppendToLines(filter, u'!'));
              t.AppendToLines(filter, u'?');
          },
          "a1\nb\na2", "a1!\na2!\n" }, // every line keeps the first one's break
        { "line filter itself: the lines that pass, unedited",
          [](TTree& t) { t.AppendToLines(t.BreakPoint(t.LineFilter(nullptr, u"a")), u'!'); }, "a1\nb\na2\n",
          "a1\na2\n" },
        { "nested line filters: only the lines that passed both",
          [](TTree& t) { t.BreakPoint(t.AppendToLines(t.LineFilter(t.LineFilter(nullptr, u"a"), u"b"), u'!')); },
          "ab\na\nb\nc", "ab!\n" },
        { "variable limiter itself: the variable keeps its content, which is the result",
          [](TTree& t) { t.Append(t.BreakPoint(t.VariableLimiter(nullptr, 0)), u'x'); },
          "t",
          "v",
          { "v" },
          { "v" } },
        { "variable limiter child: the variable as the children left it",
          [](TTree& t) {
              // The result is the variable itself, "vx", which is also what gets stored; the y
              // append never runs.
              TTestAction* variable = t.VariableLimiter(nullptr, 0);
              t.BreakPoint(t.Append(variable, u'x'));
              t.Append(variable, u'y');
          },
          "t",
          "vx",
          { "v" },
          { "vx" } },
        { "variable limiter in a line filter: the variable's lines",
          [](TTree& t) { t.BreakPoint(t.AppendToLines(t.VariableLimiter(t.LineFilter(nullptr, u"a"), 0), u'!')); },
          "a\nb",
          "x!\ny!",
          { "x\ny" },
          { "x!\ny!" } },
        { "content filter itself: the text unchanged",
          [](TTree& t) { t.Append(t.BreakPoint(t.ContentFilter(nullptr, u"t")), u'x'); }, "t", "t" },
        { "content filter child",
          [](TTree& t) {
              // The filter passes "t", the x append runs and stops the run, and y is never
              // appended.
              TTestAction* filter = t.ContentFilter(nullptr, u"t");
              t.BreakPoint(t.Append(filter, u'x'));
              t.Append(filter, u'y');
          },
          "t", "tx" },
        { "repeater child: one pass up to the break point",
          [](TTree& t) {
              // One pass of the three runs, up to the break point, so the text becomes "tx";
              // neither y nor a second pass runs.
              TTestAction* repeater = t.RepeatFor(nullptr, 3);
              t.BreakPoint(t.Append(repeater, u'x'));
              t.Append(repeater, u'y');
          },
          "t", "tx" },
        { "repeater itself: every pass runs, nothing behind it",
          [](TTree& t) {
              // The break point is on the repeater itself, so both passes run ("txx"), but the z
              // append behind it does not.
              t.Append(t.BreakPoint(t.RepeatFor(nullptr, 2)), u'x');
              t.Append(nullptr, u'z');
          },
          "t", "txx" },
        { "a break point deep inside a repeater stops it after one pass",
          [](TTree& t) { t.BreakPoint(t.Append(t.ContentFilter(t.RepeatFor(nullptr, 3), u"t"), u'x')); }, "t", "tx" },
    });
}

// The callback cancels once one edit is counted. Every tree below would do a second edit, and each
// case expects exactly one edit, Canceled set, an empty text and the variable untouched.
TEST(ActionTree, CancelStopsEveryGroupKind)
{
    // Each tree runs two edits; the run is canceled after the first one.
    const struct {
        const char* Name;
        std::function<void(TTree&)> Build;
        QString Text;
    } cases[] = {
        { "top level",
          [](TTree& t) {
              // The first append brings Executed to 1; the check before the second top-level node
              // then cancels.
              t.Append(nullptr, u'x');
              t.Append(nullptr, u'y');
          },
          "t" },
        { "area limiter, two areas", [](TTree& t) { t.Append(t.Area(nullptr, u"B", u"E"), u'x'); }, "B\nE\nB\nE" },
        { "area limiter, two children",
          [](TTree& t) {
              // One area with two children: cancellation must be checked between the children, not
              // only between areas.
              TTestAction* area = t.Area(nullptr, u"B", u"E");
              t.Append(area, u'x');
              t.Append(area, u'y');
          },
          "B\nE" },
        { "line filter",
          [](TTree& t) {
              // Each DropFirstLine call counts one edit, so the second child is the one that
              // cancellation must prevent.
              TTestAction* filter = t.LineFilter(nullptr, u"a");
              t.DropFirstLine(filter);
              t.DropFirstLine(filter);
          },
          "a\na" },
        { "variable limiter",
          [](TTree& t) {
              TTestAction* variable = t.VariableLimiter(nullptr, 0);
              t.Append(variable, u'x');
              t.Append(variable, u'y');
          },
          "t" },
        { "content filter",
          [](TTree& t) {
              TTestAction* filter = t.ContentFilter(nullptr, u"t");
              t.Append(filter, u'x');
              t.Append(filter, u'y');
          },
          "t" },
        { "repeater", [](TTree& t) { t.Append(t.RepeatFor(nullptr, 5), u'x'); }, "t" },
    };
    // Each case gets a fresh tree, and an engine with one variable "v" for the variable limiter
    // case.
    for (const auto& c : cases) {
        TTree tree;
        c.Build(tree);
        TTestEngine engine;
        engine.Variables = { "v" };
        TProcessResult result;
        // The callback captures the engine by reference, so it sees Executed rise during the run.
        const QString text = tree.Run(engine, c.Text, result, [&engine] { return engine.Executed >= 1; });
        EXPECT_EQ(engine.Executed, 1) << c.Name;
        EXPECT_TRUE(result.Canceled) << c.Name;
        EXPECT_FALSE(result.Failed) << c.Name;
        EXPECT_EQ(text, QString()) << c.Name;
        EXPECT_EQ(engine.Variables, std::vector<QString>{ "v" }) << c.Name; // a canceled group stores nothing
    }

    // Canceled on entry: nothing runs, the result is empty.
    TTree tree;
    // The callback answers true before any node runs, so the run must return the empty text with
    // no edit counted.
    tree.Append(nullptr, u'x');
    TTestEngine engine;
    TProcessResult result;
    EXPECT_EQ(tree.Run(engine, "t", result, [] { return true; }), QString());
    EXPECT_EQ(engine.Executed, 0);

    // A line filter canceled between its children keeps its layer; the lines
    // are discarded by the caller.
    TTree filterTree;
    TTestAction* filter = filterTree.LineFilter(nullptr, u"a");
    filterTree.AppendToLines(filter, u'!');
    filterTree.AppendToLines(filter, u'?');
    TTestEngine filterEngine;
    TLines lines(S(u"a\nb"));
    TProcessResult filterResult;
    // Calls ProcessLines on the filter directly instead of Run, so the test can inspect the TLines
    // after cancellation. FilterCount() of 1 shows the filter's layer is still there.
    filter->ProcessLines(
        filterEngine, lines, [&filterEngine] { return filterEngine.Executed >= 1; }, TLineBreak::lbr10, filterResult);
    EXPECT_TRUE(filterResult.Canceled);
    EXPECT_EQ(lines.FilterCount(), 1);
}

TEST(ActionTree, RepeaterBoundFailsTheText)
{
    // Every pass changes the text, so only the bound ends the group.
    const auto build = [](TTree& t) {
        TTestAction* toggle = t.Add(t.RepeatWhile(nullptr, 0), T::tatAction);
        // The toggle flips "a" and "b" on every pass, so no pass is ever unchanged and only the
        // pass bound can end the group.
        toggle->Edit = [](const QString& text) { return text == u"a" ? QStringLiteral("b") : QStringLiteral("a"); };
        t.Append(nullptr, u'x');
    };
    TTree tree;
    build(tree);
    TTestEngine engine;
    TProcessResult result;
    // A failed text comes back empty, the top-level x append never runs, and the error text names
    // the bound.
    EXPECT_EQ(tree.Run(engine, "a", result), QString());
    EXPECT_TRUE(result.Failed);
    EXPECT_FALSE(result.Canceled);
    EXPECT_TRUE(result.ErrorText.contains(QString::number(TRepetitionInfo::kMaxRepeatWhilePasses)))
        << result.ErrorText.toStdString();
    EXPECT_EQ(engine.Executed, TRepetitionInfo::kMaxRepeatWhilePasses); // the action behind it never ran

    // The same on lines, and a failed result stops every later node.
    TTree lineTree;
    // The same toggle, this time per line on a variable inside a line filter, with an allowance of
    // 3; it must still fail at the bound.
    TTestAction* filter = lineTree.LineFilter(nullptr, u"a");
    TTestAction* variable = lineTree.VariableLimiter(filter, 0);
    TTestAction* toggle = lineTree.Add(lineTree.RepeatWhile(variable, 3), T::tatAction);
    toggle->EditingType = E::editTextOfLines;
    toggle->Edit = [](const QString& text) { return text == u"a" ? QStringLiteral("b") : QStringLiteral("a"); };
    TTestEngine lineEngine;
    lineEngine.Variables = { "a" };
    TLines lines(S(u"a"));
    TProcessResult lineResult;
    filter->ProcessLines(lineEngine, lines, {}, TLineBreak::lbr10, lineResult);
    EXPECT_TRUE(lineResult.Failed);
    // A reference to the same failed result, so the next call starts out failed.
    TProcessResult& sameResult = lineResult;
    // Running a top-level node with an already failed result must return the empty text without
    // running.
    EXPECT_EQ(lineTree.Tops.front()->ProcessText(lineEngine, "a", {}, TLineBreak::lbr10, sameResult), QString());
}

TEST(ActionTree, RegularExpressionLimitFailsTheText)
{
    // The first action's search gives up at the limit: the run fails with the
    // reason, and no later action runs on a text nobody can vouch for.
    const auto catastrophic = TRegex::Get(u"(a+)+$"_s, {});
    // The nested quantifier in "(a+)+$" against 20000 a's and a trailing "!" makes the search hit
    // its limit. The test expects the run to fail instead of returning a text.
    const QString subject = QString(20000, u'a') + u"!"_s;
    TTree tree;
    TTestAction* search = tree.Add(nullptr, T::tatAction);
    // The lambda captures `catastrophic` by reference; it lives until the end of the test, so the
    // lambda never outlives it.
    search->Edit = [&](const QString& text) { return catastrophic->Replace(text, u"b"_s, true); };
    tree.Append(nullptr, u'x');
    TTestEngine engine;
    TProcessResult result;
    // Only the search counted an edit (Executed is 1), and the error text names the pattern.
    EXPECT_EQ(tree.Run(engine, subject, result), QString());
    EXPECT_TRUE(result.Failed);
    EXPECT_FALSE(result.Canceled);
    EXPECT_TRUE(result.ErrorText.contains(u"(a+)+$"_s)) << result.ErrorText.toStdString();
    EXPECT_EQ(engine.Executed, 1);

    // A limit met before the run belongs to no run.
    EXPECT_FALSE(catastrophic->Matches(subject));
    // This run reuses the engine whose Executed is already 1. The checks look only at the text and
    // the result, which must be complete.
    TTree clean;
    clean.Append(nullptr, u'x');
    TProcessResult cleanResult;
    EXPECT_EQ(clean.Run(engine, u"a"_s, cleanResult), u"ax"_s);
    EXPECT_TRUE(cleanResult.IsComplete());
}

// Each row gives a target type, a source type, the source's editing type and the expected answer.
// A line filter accepts per-line and whole-line edits, line filters and variable limiters, and
// refuses whole-text edits, area limiters, content filters, repeaters and file actions. Neither
// plain actions nor file actions accept children.
TEST(ActionTree, CanInsertAction)
{
    const struct {
        T Target;
        T Source;
        E Editing;
        bool Expected;
    } cases[] = {
        { T::tatAction, T::tatAction, E::editTextOfLines, false },
        { T::tatFileAction, T::tatAction, E::editTextOfLines, false },
        { T::tatLineFilter, T::tatAction, E::editTextOfLines, true },
        { T::tatLineFilter, T::tatAction, E::editLines, true },
        { T::tatLineFilter, T::tatAction, E::editText, false },
        { T::tatLineFilter, T::tatLineFilter, E::editUnknown, true },
        { T::tatLineFilter, T::tatVariableLimiter, E::editUnknown, true },
        { T::tatLineFilter, T::tatAreaLimiter, E::editUnknown, false },
        { T::tatLineFilter, T::tatContentFilter, E::editUnknown, false },
        { T::tatLineFilter, T::tatRepeater, E::editUnknown, false },
        { T::tatLineFilter, T::tatFileAction, E::editFile, false },
        { T::tatAreaLimiter, T::tatFileAction, E::editFile, true },
        { T::tatVariableLimiter, T::tatAction, E::editText, true },
        { T::tatContentFilter, T::tatRepeater, E::editUnknown, true },
        { T::tatRepeater, T::tatLineFilter, E::editUnknown, true },
    };
    // The failure message names all three enum values through EnumToName.
    for (const auto& c : cases)
        EXPECT_EQ(TTextAction::CanInsertAction(c.Target, c.Source, c.Editing), c.Expected)
            << EnumToName(c.Target).toStdString() << " <- " << EnumToName(c.Source).toStdString() << " "
            << EnumToName(c.Editing).toStdString();
}

TEST(ActionTree, ChildrenAndBreakPointQueries)
{
    TTree tree;
    // A chain: the repeater holds the content filter, which holds the append.
    TTestAction* group = tree.RepeatFor(nullptr, 1);
    TTestAction* inner = tree.ContentFilter(group, u"a");
    TTestAction* leaf = tree.Append(inner, u'x');
    EXPECT_EQ(leaf->Parent(), inner);
    EXPECT_EQ(group->OriginalData(), group);
    EXPECT_FALSE(group->IsOrHasChildWithBreakPoint());
    leaf->SetBreakPoint(true);
    // The leaf is a grandchild of the group, so the query must look deeper than the direct
    // children.
    EXPECT_TRUE(group->HasChildWithBreakPoint());
    EXPECT_FALSE(group->IsBreakPoint());
    EXPECT_FALSE(leaf->HasChildWithBreakPoint());
    EXPECT_TRUE(leaf->IsOrHasChildWithBreakPoint());

    // Moving a child to another group takes it from the first.
    group->AddChild(leaf);
    EXPECT_EQ(inner->ChildCount(), 0);
    EXPECT_EQ(group->Children().back(), leaf);
    EXPECT_TRUE(group->RemoveChild(leaf));
    // The second removal fails because the leaf is no longer a child, and the first one cleared
    // its parent.
    EXPECT_FALSE(group->RemoveChild(leaf));
    EXPECT_EQ(leaf->Parent(), nullptr);
    // Index 0 inserts before the existing content filter, so the leaf becomes the first child.
    group->InsertChild(0, leaf);
    EXPECT_EQ(group->Children().front(), leaf);

    // A freed group leaves its children without a parent.
    {
        // A stack node that takes inner from the group; inner stays owned by the tree. The
        // destructor at the block's end only detaches inner, so inner is still valid for the check
        // below.
        TTestAction temporary(T::tatRepeater);
        temporary.AddChild(inner);
        EXPECT_EQ(inner->Parent(), &temporary);
    }
    EXPECT_EQ(inner->Parent(), nullptr);
}

} // namespace
} // namespace pyrax
