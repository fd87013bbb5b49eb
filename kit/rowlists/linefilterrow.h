#pragma once
// What a row of the line-filter list view shows, as plain values: which
// parts an operator needs, and the mapping between a row's choices and the
// line filter's condition (TFilterItem of runtime/text/linefilter.h).

#include "runtime/text/chartypes.h"
#include "runtime/text/filterutils.h"
#include "runtime/text/linefilter.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

namespace pyrax {

// The choices of one row.
struct TLineFilterRowValues {
    // The operator link's compare type; the character-type compares are
    // shown as their text counterparts with the type entry.
    TCompareType Operator = TCompareType::cmpContainsStr;
    // The text-or-type link has the type entry chosen.
    bool TypeEntry = false;
    TCharType CharType = TCharType::chtDigit;
    // The terms editor's text, one term a line.
    QString Terms;
    bool WholeWords = false;    // "W"
    bool CaseSensitive = false; // "Aa"
    bool operator==(const TLineFilterRowValues&) const = default;
};

// The parts of a row that show for an operator.
struct TLineFilterRowParts {
    bool TextOrTypeLink = false;
    bool TermsArea = false;
    bool SideBar = false;   // the "W" and "Aa" switches beside the terms
    bool WrapWords = false; // one pattern: the editor wraps and shows no hint
    bool CharTypeBar = false;
    // The row's height in design pixels: 100 with the terms, 60 with the
    // character type, else 28.
    int DesignHeight = 28;
    bool operator==(const TLineFilterRowParts&) const = default;
};

// The operators a row offers, in the order of the menu.
std::vector<TCompareType> LineFilterOperators();

// The parts for `op` with the text-or-type link on the type entry
// (`typeEntry`). The link, and so the character type, is offered only for
// the six operators that have a character-type counterpart; the equality
// operators always compare with terms. Nothing shows for cmpUnknown or an
// operator the rows do not offer.
TLineFilterRowParts LineFilterRowParts(TCompareType op, bool typeEntry);

// The row's choices for a stored condition. Everything the condition holds
// is taken, so a row read back gives the condition again.
TLineFilterRowValues LineFilterRowValuesOf(const TFilterItem& item);

// The condition a row with `values` stands for: a character-type compare
// with its type when the character type shows (chtDigit otherwise), the
// terms only when the terms show (empty otherwise); ignore case is "Aa" off,
// whole words "W".
std::unique_ptr<TFilterItem> LineFilterItemOf(const TLineFilterRowValues& values);

} // namespace pyrax
