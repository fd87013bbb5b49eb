#pragma once
// What the tests of searching in the preview's texts share: hits that print
// readably in failures, and the search options by name.

#include "ui/preview/textsearch.h"

#include <ostream>
#include <vector>

namespace pyrax {

inline void PrintTo(const TTextHit& hit, std::ostream* os)
{
    *os << "[" << hit.Start << ", " << hit.End << ")";
}

namespace testing::textsearch {

using THits = std::vector<TTextHit>;

inline TFindOptions Plain()
{
    return {};
}
inline TFindOptions CaseSensitive()
{
    return { true, false, false };
}
inline TFindOptions WholeWords()
{
    return { false, true, false };
}
inline TFindOptions Regex()
{
    return { false, false, true };
}
inline TFindOptions RegexWholeWords()
{
    return { false, true, true };
}
inline TFindOptions RegexCaseSensitive()
{
    return { true, false, true };
}

} // namespace testing::textsearch
} // namespace pyrax
