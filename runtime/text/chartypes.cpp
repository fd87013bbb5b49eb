/*
 * Gives units above U+00FF their class mask from their Unicode general category, through a table
 * built at compile time and indexed by QChar::category(). Every category not set here, such as
 * marks, symbols, controls and format characters, maps to 0.
 */
#include "runtime/text/chartypes.h"

namespace pyrax::chartypes_detail {

namespace {

constexpr std::array<TMask, QChar::Symbol_Other + 1> MakeCategoryTable()
{
    std::array<TMask, QChar::Symbol_Other + 1> t{};
    t[QChar::Number_DecimalDigit] = kDigit;
    t[QChar::Letter_Uppercase] = kUpper;
    t[QChar::Letter_Lowercase] = kLower;
    // Titlecase, modifier and other letters count as letters but as neither upper nor lower.
    t[QChar::Letter_Titlecase] = kLetter;
    t[QChar::Letter_Modifier] = kLetter;
    t[QChar::Letter_Other] = kLetter;
    for (QChar::Category p :
         { QChar::Punctuation_Connector, QChar::Punctuation_Dash, QChar::Punctuation_Open, QChar::Punctuation_Close,
           QChar::Punctuation_InitialQuote, QChar::Punctuation_FinalQuote, QChar::Punctuation_Other })
        t[p] = kPunct;
    t[QChar::Separator_Space] = kSpace;
    t[QChar::Separator_Line] = kSpace;
    t[QChar::Separator_Paragraph] = kSpace;
    return t;
}

constexpr auto kCategories = MakeCategoryTable();

} // namespace

TMask CategoryMask(QChar c)
{
    const auto category = static_cast<std::size_t>(c.category());
    return category < kCategories.size() ? kCategories[category] : 0;
}

} // namespace pyrax::chartypes_detail
