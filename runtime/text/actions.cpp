/*
 * Applies a tree of TTextAction nodes to a text or to TLines. ProcessText() and ProcessLines()
 * each build one TTreeRun, whose Text() and Lines() switch on a node's action type. Through
 * IGetOperation a run fetches the concrete operation or the filter, area, variable or repeater
 * settings, then walks the children in order. Cancellation, a regular-expression limit and a
 * repeater that hits its limit all end the run through the shared TProcessResult, which is checked
 * before each node. A node that is or holds a break point ends its siblings' walk, so the result
 * shows the state there.
 */
#include "runtime/text/actions.h"

#include "runtime/system/translation.h"
#include "runtime/text/areafilter.h"
#include "runtime/text/linefilter.h"
#include "runtime/text/lines.h"
#include "runtime/text/regex.h"
#include "runtime/text/repeater.h"
#include "runtime/text/textfilter.h"

#include <algorithm>

namespace pyrax {

namespace {

// The repeater's error text. RegisterActionTexts() registers it before it is fetched, and "%s1"
// receives the repetition count.
constexpr const char16_t* kRepeaterBoundText =
    u"Die Wiederholung wurde nach %s1 Durchläufen abgebrochen, weil sich der Text noch immer änderte.";

// One run of a tree over one text: the operations, the cancel callback, the
// line break and the result every node shares.
class TTreeRun {
public:
    // FStopTest captures `this`, so it always asks this run object. The run lives on the stack of
    // ProcessText() or ProcessLines() for the whole walk.
    TTreeRun(IGetOperation& ops, const TFuncIsCanceled& isCanceled, TLineBreak lineBreak, TProcessResult& result)
        : FOps(ops)
        , FIsCanceled(isCanceled)
        , FLineBreak(lineBreak)
        , FResult(result)
        , FStopTest([this] { return Stopped(); })
    {
    }

    // True once the run was canceled or failed; asks the callback until it answers true.
    bool Stopped()
    {
        // The sticky flags are tested first. Once a run is stopped, the callback is not asked
        // again.
        if (FResult.Canceled || FResult.Failed || FailedByRegexLimit())
            return true;
        // An empty callback means the run can only stop by failing.
        if (FIsCanceled && FIsCanceled()) {
            FResult.Canceled = true;
            return true;
        }
        return false;
    }

    // Fails the run once a search of it hit a regular expression's limit: it
    // could not tell whether it matched, so no result of the run can be trusted.
    bool FailedByRegexLimit()
    {
        // Either nothing was hit or the run already failed; in both cases Failed is returned
        // unchanged, which keeps an earlier error text.
        if (!FRegexLimit.Hit() || FResult.Failed)
            return FResult.Failed;
        FResult.Failed = true;
        FResult.ErrorText = FRegexLimit.Text();
        return true;
    }

    QString Text(const TTextAction& node, const QString& text)
    {
        // A stopped run returns empty. ProcessText() discards any incomplete result anyway.
        if (Stopped())
            return {};
        switch (node.ActionType()) {
        case TTextActionType::tatAction:
            return ActionText(node, text);
        case TTextActionType::tatAreaLimiter:
            return AreaText(node, text);
        // A line filter reached on a text cuts it into lines, filters and edits them, and joins
        // them again.
        case TTextActionType::tatLineFilter: {
            TLines lines(text);
            LineFilterLines(node, lines);
            return lines.ToString();
        }
        case TTextActionType::tatVariableLimiter:
            return VariableText(node, text);
        case TTextActionType::tatContentFilter:
            return ContentText(node, text);
        case TTextActionType::tatRepeater:
            return RepeatText(node, text);
        case TTextActionType::tatFileAction:
            break; // applied to the file by the processor, never inside the tree
        }
        // A file action passes the text through unchanged.
        return text;
    }

    void Lines(const TTextAction& node, TLines& lines)
    {
        if (Stopped())
            return;
        switch (node.ActionType()) {
        case TTextActionType::tatAction:
            ActionLines(node, FOps.GetEditingType(node), lines);
            break;
        case TTextActionType::tatLineFilter:
            LineFilterLines(node, lines);
            break;
        case TTextActionType::tatVariableLimiter:
            VariableLines(node, lines);
            break;
        case TTextActionType::tatRepeater:
            RepeatLines(node, lines);
            break;
        case TTextActionType::tatAreaLimiter:
        case TTextActionType::tatContentFilter:
            // Area limiters and content filters only work on whole texts, so on lines they go
            // through the join-and-cut path.
            LinesAsText(lines, [&](const QString& text) { return Text(node, text); });
            break;
        case TTextActionType::tatFileAction:
            break;
        }
    }

private:
    // --- Children ------------------------------------------------------------

    // Runs the children in order, each on the result of the one before; stops
    // behind a child that is or holds a break point.
    QString ChildrenText(const TTextAction& node, QString text)
    {
        for (const TTextAction* child : node.Children()) {
            if (Stopped())
                break;
            // The child that is or holds the break point still runs, and its output is the result.
            // Only the siblings after it are skipped.
            text = Text(*child, text);
            if (child->IsOrHasChildWithBreakPoint())
                break;
        }
        return text;
    }

    void ChildrenLines(const TTextAction& node, TLines& lines)
    {
        for (const TTextAction* child : node.Children()) {
            if (Stopped())
                break;
            Lines(*child, lines);
            if (child->IsOrHasChildWithBreakPoint())
                break;
        }
    }

    // --- Editing actions -----------------------------------------------------

    QString ActionText(const TTextAction& node, const QString& text)
    {
        // A line-based operation reached on a text cuts the text into lines and joins it again
        // afterwards. A variable action only fetches its operation; the text passes through
        // unchanged.
        switch (const TEditingType editingType = FOps.GetEditingType(node)) {
        case TEditingType::editTextOfLines: {
            TLines lines(text);
            ActionLines(node, editingType, lines);
            return lines.ToString();
        }
        case TEditingType::editText:
            return EditText(node, text);
        case TEditingType::editLines: {
            TLines lines(text);
            if (const std::unique_ptr<IAmLineOperation> op = FOps.GetLineOperation(node))
                op->EditLines(lines);
            return lines.ToString();
        }
        case TEditingType::editVariable:
            FOps.GetVariableOperation(node);
            return text;
        case TEditingType::editUnknown:
        case TEditingType::editFile:
            break;
        }
        return text;
    }

    void ActionLines(const TTextAction& node, TEditingType editingType, TLines& lines)
    {
        switch (editingType) {
        case TEditingType::editTextOfLines:
            if (const std::unique_ptr<IAmTextOperation> op = FOps.GetTextOperation(node, FLineBreak))
                op->EditTextOfLines(lines, FStopTest);
            break;
        case TEditingType::editLines:
            if (const std::unique_ptr<IAmLineOperation> op = FOps.GetLineOperation(node))
                op->EditLines(lines);
            break;
        case TEditingType::editVariable:
            FOps.GetVariableOperation(node);
            break;
        case TEditingType::editText:
            LinesAsText(lines, [&](const QString& text) { return EditText(node, text); });
            break;
        case TEditingType::editUnknown:
        case TEditingType::editFile:
            break;
        }
    }

    QString EditText(const TTextAction& node, const QString& text)
    {
        // Without an operation for the node the text stays as it was.
        const std::unique_ptr<IAmTextOperation> op = FOps.GetTextOperation(node, FLineBreak);
        return op ? op->EditText(text) : text;
    }

    // A node that works on a whole text, reached on lines (inside a variable
    // limiter that a line filter holds): the lines are joined, processed as a
    // text and cut again. Lines with hidden filter layers are left alone:
    // cutting them anew would lose the hidden lines.
    template <class Edit>
    void LinesAsText(TLines& lines, Edit edit)
    {
        // Inside a line filter FilterCount() is above zero, so a whole-text node does nothing
        // there.
        if (lines.FilterCount() > 0)
            return;
        const QString edited = edit(lines.ToString());
        // If the run stopped during the edit, the lines keep their old content.
        if (!Stopped())
            lines = TLines(edited);
    }

    // --- Groups on a text ----------------------------------------------------

    QString AreaText(const TTextAction& node, const QString& text)
    {
        TWorkAreaInfo area(TEditingType::editTextOfLines);
        FOps.AssignAreaFilter(node, area);
        // An empty range list means no area was found, and the text is returned unchanged.
        const std::vector<TRange> ranges = FindWorkAreaRanges(area, text, area.GetRepetitions());
        if (ranges.empty())
            return text;
        // The join below reads Gaps[i] before each area and Gaps.back() after the last one. For
        // example, "aXbYc" with areas X and Y gives the gaps "a", "b" and "c".
        const TTextAreaParts parts = SplitTextAreas(text, ranges);
        // A break point shows the last area alone: unchanged when the group
        // itself is the break point, else as the children up to it left it.
        if (node.IsBreakPoint())
            return parts.Areas.back().toString();
        if (node.HasChildWithBreakPoint())
            return ChildrenText(node, parts.Areas.back().toString());
        if (node.ChildCount() == 0)
            return text;

        // The areas are disjoint and ascending, so each is edited on its own and
        // the text is joined once; the last area goes first, as the children may
        // pass values on through variables.
        std::vector<QString> edited(parts.Areas.size());
        // Counts down from size-1 to 0; the post-decrement in the condition also ends the loop
        // cleanly for zero areas.
        for (std::size_t i = parts.Areas.size(); i-- > 0;) {
            edited[i] = ChildrenText(node, parts.Areas[i].toString());
            // A stop inside any area discards the whole result.
            if (Stopped())
                return {};
        }
        // Adds up the final length so the result string is allocated only once.
        qsizetype size = 0;
        for (std::size_t i = 0; i < edited.size(); ++i)
            size += parts.Gaps[i].size() + edited[i].size();
        QString result;
        result.reserve(size + parts.Gaps.back().size());
        for (std::size_t i = 0; i < edited.size(); ++i) {
            result += parts.Gaps[i];
            result += edited[i];
        }
        result += parts.Gaps.back();
        return result;
    }

    QString VariableText(const TTextAction& node, const QString& text)
    {
        QString variableText;
        // A negative index means the node has no variable, so the text passes through untouched.
        const int index = FOps.GetVariableData(node, variableText);
        if (index < 0)
            return text;
        // A break-point variable node skips its children but still writes its value back and shows
        // it.
        if (!node.IsBreakPoint())
            variableText = ChildrenText(node, variableText);
        if (Stopped())
            return {};
        FOps.SetVariableData(index, variableText);
        // When the node holds a break point, the preview shows the variable's content. Otherwise
        // the outer text goes on unchanged.
        return node.IsOrHasChildWithBreakPoint() ? variableText : text;
    }

    QString ContentText(const TTextAction& node, const QString& text)
    {
        // A break-point content filter neither tests nor runs its children.
        if (node.IsBreakPoint())
            return text;
        TTextFilter filter;
        QString textToTest = text;
        // The filter gets a copy to test. Whatever AssignTextFilter puts in textToTest decides the
        // test, while the children still receive the original text.
        FOps.AssignTextFilter(node, filter, textToTest);
        if (!filter.IsValid(textToTest))
            return text;
        return ChildrenText(node, text);
    }

    QString RepeatText(const TTextAction& node, const QString& text)
    {
        TRepetitionInfo info;
        FOps.AssignRepeater(node, info);
        // The counters are reset, so each call starts from the first repetition.
        info.Reset();
        const bool childBreakPoint = node.HasChildWithBreakPoint();
        QString result = text;
        while (node.ChildCount() > 0 && !Stopped() && info.HasNext()) {
            const QString before = result;
            result = ChildrenText(node, result);
            // With a break point among the children, the group runs only once so that the preview
            // shows that single pass.
            if (childBreakPoint)
                break;
            // Tells the repeater whether this pass changed the text, which decides HasNext() for
            // the next round.
            info.Next(result != before);
        }
        CheckRepeaterBound(info);
        return result;
    }

    // --- Groups on lines -----------------------------------------------------

    void LineFilterLines(const TTextAction& node, TLines& lines)
    {
        {
            const TFilterItemList filter = FOps.GetLineFilter(node);
            lines.AddFilter([&filter](const QString& line) { return filter.IsValidLine(line); });
        }
        bool stoppedAtBreakPoint = false;
        if (!node.IsBreakPoint()) {
            for (const TTextAction* child : node.Children()) {
                if (Stopped())
                    return; // the layer stays: a canceled result is discarded
                // Only the child types that CanInsertAction() allows under a line filter are run
                // on the filtered lines.
                switch (child->ActionType()) {
                case TTextActionType::tatLineFilter:
                case TTextActionType::tatVariableLimiter:
                case TTextActionType::tatAction:
                    Lines(*child, lines);
                    break;
                default:
                    break; // no other group can work on filtered lines
                }
                if (child->IsOrHasChildWithBreakPoint()) {
                    stoppedAtBreakPoint = true;
                    break;
                }
            }
        }
        // At a break point only the lines that passed remain, so the preview shows them.
        if (node.IsBreakPoint() || stoppedAtBreakPoint)
            lines.DeleteFilteredLines();
        else
            lines.RemoveFilter();
    }

    void VariableLines(const TTextAction& node, TLines& lines)
    {
        // The variable's lines are a copy of their own, so writing them back
        // can never empty the variable.
        TLines variableLines;
        // A negative index means the node has no variable; the lines are left alone.
        const int index = FOps.GetVariableData(node, variableLines);
        if (index < 0)
            return;
        if (!node.IsBreakPoint())
            ChildrenLines(node, variableLines);
        if (Stopped())
            return;
        FOps.SetVariableData(index, variableLines);
        // Only at a break point do the variable's lines replace the outer lines, for the preview.
        if (node.IsOrHasChildWithBreakPoint())
            lines = std::move(variableLines);
    }

    void RepeatLines(const TTextAction& node, TLines& lines)
    {
        TRepetitionInfo info;
        FOps.AssignRepeater(node, info);
        info.Reset();
        const bool childBreakPoint = node.HasChildWithBreakPoint();
        while (node.ChildCount() > 0 && !Stopped() && info.HasNext()) {
            // Change is detected by comparing the joined text before and after each pass, which
            // costs two joins per pass.
            const QString before = lines.ToString();
            ChildrenLines(node, lines);
            if (childBreakPoint)
                break;
            info.Next(lines.ToString() != before);
        }
        CheckRepeaterBound(info);
    }

    void CheckRepeaterBound(const TRepetitionInfo& info)
    {
        // An already failed run keeps its first error text.
        if (!info.LimitReached() || FResult.Failed)
            return;
        // Makes sure the text is registered before it is fetched, even when no caller registered
        // it before.
        RegisterActionTexts();
        FResult.Failed = true;
        FResult.ErrorText = TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kRepeaterBoundText),
                                                                      QString::number(info.Index()));
    }

    IGetOperation& FOps;
    // Held by reference, so the caller's callback must outlive the run.
    const TFuncIsCanceled& FIsCanceled;
    TLineBreak FLineBreak;
    TProcessResult& FResult;
    // Its Hit() and Text() are read in FailedByRegexLimit(), which makes a limit hit fail the
    // whole run.
    const TRegexLimitWatch FRegexLimit;
    // Handed to text operations so that they can stop early with this run's own test.
    const TFuncIsCanceled FStopTest;
};

} // namespace

void RegisterActionTexts()
{
    // A local static is initialized only once, even across threads, so the text is registered at
    // most once per process.
    static const bool registered = (RegisterText(QString::fromUtf16(kRepeaterBoundText)), true);
    (void)registered;
}

TTextAction::TTextAction(TTextActionType actionType) : FActionType(actionType)
{
}

TTextAction::~TTextAction()
{
    // Children are only unlinked, not deleted, by the shown code. The node then leaves its
    // parent's list, so neither side keeps a link to a destroyed node.
    ClearChildren();
    if (FParent)
        FParent->RemoveChild(this);
}

void TTextAction::AddChild(TTextAction* child)
{
    InsertChild(ChildCount(), child);
}

void TTextAction::InsertChild(qsizetype index, TTextAction* child)
{
    // A null child or the node itself is ignored.
    if (!child || child == this)
        return;
    // A child that already has a parent is first removed there. This also covers moving a child
    // within this node, and it happens before the clamp, so the index is checked against the
    // shortened list.
    if (child->FParent)
        child->FParent->RemoveChild(child);
    // Out-of-range indices are clamped. With three children, 10 appends at position 3 and -1
    // inserts at 0.
    index = std::clamp<qsizetype>(index, 0, ChildCount());
    FList.insert(FList.begin() + index, child);
    child->FParent = this;
}

bool TTextAction::RemoveChild(TTextAction* child)
{
    const auto it = std::find(FList.begin(), FList.end(), child);
    // A node that is not a child gives false, and its parent link stays untouched.
    if (it == FList.end())
        return false;
    FList.erase(it);
    child->FParent = nullptr;
    return true;
}

void TTextAction::ClearChildren()
{
    for (TTextAction* child : FList)
        child->FParent = nullptr;
    FList.clear();
}

bool TTextAction::HasChildWithBreakPoint() const
{
    // Searches the whole subtree through the recursion in IsOrHasChildWithBreakPoint().
    return std::any_of(FList.begin(), FList.end(),
                       [](const TTextAction* child) { return child->IsOrHasChildWithBreakPoint(); });
}

bool TTextAction::IsOrHasChildWithBreakPoint() const
{
    return FIsBreakPoint || HasChildWithBreakPoint();
}

bool TTextAction::CanInsertAction(TTextActionType target, TTextActionType source, TEditingType sourceEditingType)
{
    // Editing and file actions hold no children. A line filter takes only children that work on
    // lines, which matches the child types that LineFilterLines() runs. The other groups accept
    // any child.
    switch (target) {
    case TTextActionType::tatAction:
    case TTextActionType::tatFileAction:
        return false;
    case TTextActionType::tatLineFilter:
        return (source == TTextActionType::tatAction || source == TTextActionType::tatLineFilter
                || source == TTextActionType::tatVariableLimiter)
               && sourceEditingType != TEditingType::editText;
    case TTextActionType::tatAreaLimiter:
    case TTextActionType::tatVariableLimiter:
    case TTextActionType::tatContentFilter:
    case TTextActionType::tatRepeater:
        return true;
    }
    return false;
}

QString TTextAction::ProcessText(IGetOperation& getOperation, const QString& text, const TFuncIsCanceled& isCanceled,
                                 TLineBreak lineBreak, TProcessResult& result) const
{
    TTreeRun run(getOperation, isCanceled, lineBreak, result);
    QString edited = run.Text(*this, text);
    // Catches a limit hit during the last search, after the final Stopped() check.
    run.FailedByRegexLimit();
    // Any canceled or failed run returns empty instead of a partly edited text.
    return result.IsComplete() ? edited : QString();
}

void TTextAction::ProcessLines(IGetOperation& getOperation, TLines& lines, const TFuncIsCanceled& isCanceled,
                               TLineBreak lineBreak, TProcessResult& result) const
{
    TTreeRun run(getOperation, isCanceled, lineBreak, result);
    // The lines are edited in place, so the caller must check `result` before using them.
    run.Lines(*this, lines);
    // Catches a limit hit during the last search, after the final Stopped() check.
    run.FailedByRegexLimit();
}

const TPropertyTable& TTextAction::PropertyTable()
{
    // Built once on first use, with no properties, and shared by every caller.
    static const TPropertyTable table(u"TTextAction", {});
    return table;
}

} // namespace pyrax
