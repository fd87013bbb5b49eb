#pragma once
// The 20 variables in which an action list keeps intermediate results.
//
// One TVariables belongs to one run (a preview or a writing run) and is never
// shared between two runs at once; it takes no lock. The run resets it before
// each file and before the free text, so no value passes from one file to the
// next. Indexes are 0 to 19; texts refer to a variable by its number 1 to 20,
// "{Variable1}" .. "{Variable20}", or by its name in braces. An index outside
// 0 to 19 reads as an empty variable that is not in range, and writing to it
// does nothing.
//
// Expanding references is one pass over the text. The content put in for a
// reference is never searched again, so a variable whose content holds
// "{Variable2}" puts exactly that text into the result: content is data (often
// a file's content), and expanding it again could change it unasked or grow
// without end. When several references start at the same place, the lower
// variable wins, and its number before its name.

#include "runtime/text/lines.h"
#include "runtime/text/textutils.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <array>

namespace pyrax {

// The number of variables.
inline constexpr int VariableCount = 20;

// A variable's text for one use, and whether the variable had that value.
struct TVariableText {
    QString Text;
    bool InRange = false;
};

// A text with its references expanded, and whether every variable referred to
// had a value.
struct TExpandedText {
    QString Text;
    bool InRange = true;
};

class TVariables {
public:
    // 20 empty variables without names.
    TVariables() = default;
    TVariables(const TVariables&) = delete;
    TVariables& operator=(const TVariables&) = delete;
    TVariables(TVariables&&) noexcept = default;
    TVariables& operator=(TVariables&&) noexcept = default;

    // Whether `index` names a variable (0 to 19).
    static bool IsValidIndex(int index) { return index >= 0 && index < VariableCount; }

    // Empties all 20 variables and clears their names.
    void Reset();

    // The variable's own lines; a shared empty TLines for an index outside 0 to 19.
    const TLines& GetLines(int index) const;
    // The variable's own lines to edit in place; nullptr for an index outside 0 to 19.
    TLines* MutableLines(int index);

    // The variable's value for one use: editTextOfLines gives the text (without
    // break) of its line `lineIndex`, or its one line for every index when it
    // has exactly one, in range when that line exists; editUnknown, editText and
    // editLines give all its lines joined with their breaks, in range when it
    // has a line; editFile and editVariable give an empty text, not in range.
    TVariableText GetText(int index, qsizetype lineIndex, TEditingType editingType) const;

    // The variable becomes a copy (text and break of each visible line) of `lines`.
    void SetVariableContent(int index, const TLines& lines);
    // The variable takes over `lines` (copied instead when a filter is active on them).
    void SetVariableContent(int index, TLines&& lines);
    // The variable becomes one line holding the whole text, breaks inside
    // included, with the break lbrNone.
    void SetVariableContent(int index, const QString& text);
    // The target's lines become a copy of the source's (empty for a source outside 0 to 19).
    void CopyVariable(int sourceIndex, int targetIndex);

    // The variable's name; empty when it has none or the index is outside 0 to 19.
    QString GetVariableName(int index) const;
    // Sets the variable's name; a name of blanks and control characters only
    // names nothing (the variable is then referred to by number only).
    void SetVariableName(int index, const QString& name);

    // The text with every reference expanded, ignoring case, to the variable's
    // GetText for `lineIndex` and `editingType`. A reference to a variable that
    // is not in range stays as written and makes InRange false.
    TExpandedText ExpandText(const QString& text, qsizetype lineIndex, TEditingType editingType) const;
    // The text with every reference, matched with case, expanded to the
    // variable's whole content (its lines joined); no range test.
    QString ExpandLines(const QString& text) const;

private:
    struct TVariable {
        TLines Lines;
        QString Name;
        // "{" + name + "}" and its per-unit upper case; empty when the name names nothing.
        QString NamePattern;
        QString UpperNamePattern;
    };

    // The one pass shared by both expansions.
    TExpandedText Expand(const QString& text, bool ignoreCase, bool rangeTest, qsizetype lineIndex,
                         TEditingType editingType) const;

    std::array<TVariable, VariableCount> FVariables;
};

} // namespace pyrax
