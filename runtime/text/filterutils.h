#pragma once
// Which comparison a filter condition makes, and its German display names.

#include "runtime/system/enumnames.h"

#include <QtCore/QString>

namespace pyrax {

// Members ending in Str compare with a text, those ending in Type with a
// character class (TCharType), the two regular-expression members with a
// pattern; cmpIsEqual to cmpGreaterThanOrEqual compare values.
// clang-format off
#define PYRAX_COMPARE_TYPE_MEMBERS(X)                                                       \
    X(cmpUnknown) X(cmpContainsStr) X(cmpContainsNotStr) X(cmpStartsStr) X(cmpStartsNotStr) \
    X(cmpEndsStr) X(cmpEndsNotStr) X(cmpIsEqualToStr) X(cmpIsUnequalToStr) X(cmpIsEqual)    \
    X(cmpIsUnequal) X(cmpIsEmpty) X(cmpIsNotEmpty) X(cmpLessThan) X(cmpLessThanOrEqual)     \
    X(cmpGreaterThan) X(cmpGreaterThanOrEqual) X(cmpContainsType) X(cmpContainsNotType)     \
    X(cmpStartsType) X(cmpStartsNotType) X(cmpEndsType) X(cmpEndsNotType)                   \
    X(cmpMatchesRegex) X(cmpDoesNotContainRegex)
// clang-format on
PYRAX_ENUM(TCompareType, PYRAX_COMPARE_TYPE_MEMBERS)

using TCompareTypes = TEnumSet<TCompareType>;

// The display name for a value ("Enthält"), translated; empty for cmpUnknown.
QString GetCompareTypeText(TCompareType compareType);
// GetCompareTypeText with its first character in lower case.
QString GetCompareTypeTextLowCase(TCompareType compareType);
// True when the member has a line name (all but the four ordering members).
bool HasLineCompareTypeText(TCompareType compareType);
// The display name for a line ("Zeile enthält"), translated; empty for
// cmpUnknown. Asking for an ordering member is a caller error: empty text,
// and an assertion in debug builds.
QString GetLineCompareTypeText(TCompareType compareType);

} // namespace pyrax
