/*
 * Keeps the contents and names of the 20 variables and expands references to them in texts. The
 * setters write a variable's TLines, and SetVariableName also builds its brace-wrapped name
 * pattern with a per-unit upper-case copy, so Expand compares names without building strings.
 * Expand is the single scan behind both ExpandText and ExpandLines. It walks the text from brace
 * to brace and picks the winning reference at each brace with NumberReferenceAt and the name
 * patterns. It fetches each referred variable's value through GetText at most once per call.
 */
#include "engine/operations/variables.h"

#include "runtime/text/stringutils.h"

#include <optional>

namespace pyrax {

namespace {

// The prefix of a reference by number; UpperNumberPrefix is the same text in upper case, for
// MatchesAt when case is ignored.
constexpr QStringView NumberPrefix = u"{Variable";
constexpr QStringView UpperNumberPrefix = u"{VARIABLE";

// Whether `text` holds `pattern` at `pos`; with ignoreCase `upperPattern` is
// the pattern in per-unit upper case and each unit of the text is upper-cased
// on its own before the compare.
bool MatchesAt(QStringView text, qsizetype pos, QStringView pattern, QStringView upperPattern, bool ignoreCase)
{
    // An empty pattern never matches, and a pattern that would run past the text's end fails here,
    // so the mid and the per-unit loop below stay inside the text.
    if (pattern.isEmpty() || text.size() - pos < pattern.size())
        return false;
    const QStringView part = text.mid(pos, pattern.size());
    if (!ignoreCase)
        return part == pattern;
    for (qsizetype i = 0; i < part.size(); ++i) {
        // Only the text's unit is upper-cased, since the pattern side already is; working unit by
        // unit keeps both sides the same length, so index i lines up in text and pattern.
        if (QChar::toUpper(part[i].unicode()) != upperPattern[i].unicode())
            return false;
    }
    return true;
}

// The index (0 to 19) of a reference by number that starts at `pos`, and its
// length; nullopt when none does. The number is written without leading zeros.
std::optional<std::pair<int, qsizetype>> NumberReferenceAt(QStringView text, qsizetype pos, bool ignoreCase)
{
    if (!MatchesAt(text, pos, NumberPrefix, UpperNumberPrefix, ignoreCase))
        return std::nullopt;
    qsizetype i = pos + NumberPrefix.size();
    const auto digit = [&](qsizetype at) { return at < text.size() && text[at] >= u'0' && text[at] <= u'9'; };
    // The first digit must be 1 to 9, so '{Variable0}' and '{Variable01}' are no references.
    if (!digit(i) || text[i] == u'0')
        return std::nullopt;
    int number = text[i].unicode() - u'0';
    ++i;
    // At most two digits are read; a third digit sits where the closing brace must be and fails
    // the test below.
    if (digit(i)) {
        number = number * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    // Example: '{Variable20}' gives number 20, which passes, and returns index 19 with length 12;
    // '{Variable21}' fails the number > VariableCount test.
    if (i >= text.size() || text[i] != u'}' || number > VariableCount)
        return std::nullopt;
    return std::make_pair(number - 1, i + 1 - pos);
}

// Whether the name holds a character other than blanks and control characters.
bool NamesSomething(const QString& name)
{
    for (const QChar c : name) {
        // Only units at or below the space character count as blank; any unit above it makes the
        // name usable.
        if (c.unicode() > u' ')
            return true;
    }
    return false;
}

const TLines& EmptyLines()
{
    // A function-local static, so GetLines can return a reference for an invalid index; nothing
    // writes to it.
    static const TLines empty;
    return empty;
}

} // namespace

void TVariables::Reset()
{
    // Names are cleared together with their patterns, so after a reset a variable can be referred
    // to only by number.
    for (TVariable& variable : FVariables) {
        variable.Lines.Clear();
        variable.Name.clear();
        variable.NamePattern.clear();
        variable.UpperNamePattern.clear();
    }
}

const TLines& TVariables::GetLines(int index) const
{
    return IsValidIndex(index) ? FVariables[index].Lines : EmptyLines();
}

TLines* TVariables::MutableLines(int index)
{
    return IsValidIndex(index) ? &FVariables[index].Lines : nullptr;
}

TVariableText TVariables::GetText(int index, qsizetype lineIndex, TEditingType editingType) const
{
    if (!IsValidIndex(index))
        return {};
    const TLines& lines = FVariables[index].Lines;
    switch (editingType) {
    case TEditingType::editTextOfLines:
        // A one-line variable serves its line for every index from 1 up (e.g. lineIndex 57); index
        // 0 is served by the next test, and a negative index is never in range.
        if (lines.GetCount() == 1 && lineIndex >= 1)
            return { lines.GetLine(0)->Text(), true };
        if (lineIndex >= 0 && lineIndex < lines.GetCount())
            return { lines.GetLine(lineIndex)->Text(), true };
        return {};
    case TEditingType::editUnknown:
    case TEditingType::editText:
    case TEditingType::editLines:
        // In range means the variable holds at least one line, even an empty one.
        return { lines.ToString(), lines.GetCount() > 0 };
    case TEditingType::editFile:
    case TEditingType::editVariable:
        // These editing types give no value, so the empty TVariableText below is returned, which
        // is not in range.
        break;
    }
    return {};
}

void TVariables::SetVariableContent(int index, const TLines& lines)
{
    // A list that already is this variable's own lines is left as it is.
    if (!IsValidIndex(index) || &lines == &FVariables[index].Lines)
        return;
    FVariables[index].Lines.SimpleCopyFromList(lines);
}

void TVariables::SetVariableContent(int index, TLines&& lines)
{
    if (!IsValidIndex(index) || &lines == &FVariables[index].Lines)
        return;
    // Lines hidden by an active filter are not part of the value.
    if (lines.FilterCount() > 0)
        FVariables[index].Lines.SimpleCopyFromList(lines);
    else
        FVariables[index].Lines = std::move(lines);
}

void TVariables::SetVariableContent(int index, const QString& text)
{
    if (!IsValidIndex(index))
        return;
    TLines& lines = FVariables[index].Lines;
    // The whole text, breaks included, becomes one line without break, so even an empty text gives
    // a variable that is in range.
    lines.Clear();
    lines.AddLine(text, TLineBreak::lbrNone);
}

void TVariables::CopyVariable(int sourceIndex, int targetIndex)
{
    // Copying a variable onto itself changes nothing and returns at once.
    if (sourceIndex == targetIndex)
        return;
    SetVariableContent(targetIndex, GetLines(sourceIndex));
}

QString TVariables::GetVariableName(int index) const
{
    return IsValidIndex(index) ? FVariables[index].Name : QString();
}

void TVariables::SetVariableName(int index, const QString& name)
{
    if (!IsValidIndex(index))
        return;
    TVariable& variable = FVariables[index];
    variable.Name = name;
    // A blank-only name keeps Name but empties both patterns, which Expand reads as "no name".
    if (NamesSomething(name)) {
        // Example: the name 'Größe' gives the pattern '{Größe}'; its upper-case copy lets Expand
        // compare ignoring case unit by unit.
        variable.NamePattern = u'{' + name + u'}';
        variable.UpperNamePattern = UpCaseUnits(variable.NamePattern);
    } else {
        variable.NamePattern.clear();
        variable.UpperNamePattern.clear();
    }
}

TExpandedText TVariables::ExpandText(const QString& text, qsizetype lineIndex, TEditingType editingType) const
{
    return Expand(text, true, true, lineIndex, editingType);
}

QString TVariables::ExpandLines(const QString& text) const
{
    return Expand(text, false, false, 0, TEditingType::editText).Text;
}

TExpandedText TVariables::Expand(const QString& text, bool ignoreCase, bool rangeTest, qsizetype lineIndex,
                                 TEditingType editingType) const
{
    TExpandedText result;
    // Without a brace there is no reference, and the input comes back as it is.
    qsizetype pos = text.indexOf(u'{');
    if (pos < 0) {
        result.Text = text;
        return result;
    }

    // Each variable's value is taken at most once per call (joining a large
    // variable's lines is the costly part).
    std::array<std::optional<TVariableText>, VariableCount> values;
    const auto valueOf = [&](int index) -> const TVariableText& {
        if (!values[index])
            values[index] = GetText(index, lineIndex, editingType);
        return *values[index];
    };

    QString out;
    bool changed = false;
    qsizetype copiedUpTo = 0;
    while (pos >= 0) {
        // Among the references that start here the lower variable wins, and
        // its number before its name: key = index * 2 (+ 1 for the name).
        int bestKey = 2 * VariableCount;
        qsizetype bestLength = 0;
        if (const auto number = NumberReferenceAt(text, pos, ignoreCase)) {
            bestKey = number->first * 2;
            bestLength = number->second;
        }
        // The unit behind the brace rules out most names at once.
        const char16_t next = pos + 1 < text.size() ? text[pos + 1].unicode() : u'\0';
        const char16_t upperNext = QChar::toUpper(next);
        // Only names of variables below the current best are tried (i * 2 + 1 < bestKey): after a
        // number match on index k no name of index k or above is tried, and the loop stops at the
        // first matching name, the lowest one.
        for (int i = 0; i < VariableCount && i * 2 + 1 < bestKey; ++i) {
            const TVariable& variable = FVariables[i];
            // Index 1 is the name's first unit; a non-empty pattern is '{', at least one name unit
            // and '}', so it exists.
            if (variable.NamePattern.isEmpty()
                || (ignoreCase ? variable.UpperNamePattern[1].unicode() != upperNext
                               : variable.NamePattern[1].unicode() != next))
                continue;
            if (MatchesAt(text, pos, variable.NamePattern, variable.UpperNamePattern, ignoreCase)) {
                bestKey = i * 2 + 1;
                bestLength = variable.NamePattern.size();
                break;
            }
        }
        // Nothing starts at this brace: search on from the next unit, so in '{{Variable1}' the
        // reference at the second brace is found.
        if (bestLength == 0) {
            pos = text.indexOf(u'{', pos + 1);
            continue;
        }

        const TVariableText& value = valueOf(bestKey / 2);
        if (rangeTest && !value.InRange) {
            // The reference stays as written.
            result.InRange = false;
        } else {
            // The output is built only from the first replacement on; when none happens, the input
            // is returned unchanged.
            if (!changed) {
                out.reserve(text.size());
                changed = true;
            }
            out.append(QStringView(text).mid(copiedUpTo, pos - copiedUpTo));
            out.append(value.Text);
            // A reference left as written does not move copiedUpTo, so it is copied later along
            // with the text around it.
            copiedUpTo = pos + bestLength;
        }
        // The search resumes behind the reference in the input, never inside the inserted value,
        // so content put in is not searched again.
        pos = text.indexOf(u'{', pos + bestLength);
    }

    if (!changed) {
        result.Text = text;
        return result;
    }
    out.append(QStringView(text).mid(copiedUpTo));
    result.Text = std::move(out);
    return result;
}

} // namespace pyrax
