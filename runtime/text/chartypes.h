#pragma once
// The character classes of the text engine. A character is one UTF-16 code
// unit. Below U+0100 the classes are fixed (digits are only "0" to "9", white
// space is U+0009 to U+000D, U+0020, U+0085 and U+00A0); above, they follow
// the Unicode general category of the unit.

#include "runtime/system/enumnames.h"

#include <QtCore/QChar>

#include <array>
#include <cstdint>

namespace pyrax {

// The group classes match like their base class; a run of matching
// characters counts as one occurrence (the locators group them).
// clang-format off
#define PYRAX_CHAR_TYPE_MEMBERS(X)                                                          \
    X(chtDigit) X(chtAlpha) X(chtLower) X(chtUpper) X(chtAlnum) X(chtPunct)                 \
    X(chtPunctExclAp) X(chtSpace) X(chtAlphaGroup) X(chtDigitGroup) X(chtAlnumGroup)
// clang-format on
PYRAX_ENUM(TCharType, PYRAX_CHAR_TYPE_MEMBERS)

namespace chartypes_detail {

using TMask = std::uint16_t;

constexpr TMask Bit(TCharType t)
{
    return static_cast<TMask>(1u << static_cast<unsigned>(t));
}

constexpr TMask kDigit =
    Bit(TCharType::chtDigit) | Bit(TCharType::chtAlnum) | Bit(TCharType::chtDigitGroup) | Bit(TCharType::chtAlnumGroup);
constexpr TMask kLetter =
    Bit(TCharType::chtAlpha) | Bit(TCharType::chtAlnum) | Bit(TCharType::chtAlphaGroup) | Bit(TCharType::chtAlnumGroup);
constexpr TMask kLower = kLetter | Bit(TCharType::chtLower);
constexpr TMask kUpper = kLetter | Bit(TCharType::chtUpper);
constexpr TMask kApostrophe = Bit(TCharType::chtPunct);
constexpr TMask kPunct = kApostrophe | Bit(TCharType::chtPunctExclAp);
constexpr TMask kSpace = Bit(TCharType::chtSpace);

constexpr std::array<TMask, 256> MakeLatin1Table()
{
    std::array<TMask, 256> t{};
    for (int c = '0'; c <= '9'; ++c)
        t[c] = kDigit;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = kUpper;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = kLower;
    for (char c : { '!', '"', '#', '%', '&', '(', ')',  '*', ',', '-', '.',
                    '/', ':', ';', '?', '@', '[', '\\', ']', '_', '{', '}' })
        t[static_cast<unsigned char>(c)] = kPunct;
    t['\''] = kApostrophe;
    for (int c = 0x09; c <= 0x0D; ++c)
        t[c] = kSpace;
    t[0x20] = kSpace;
    t[0x85] = kSpace;
    t[0xA0] = kSpace;
    // Latin-1 Supplement by general category.
    for (int c : { 0xA1, 0xA7, 0xAB, 0xB6, 0xB7, 0xBB, 0xBF })
        t[c] = kPunct;
    t[0xAA] = kLetter; // feminine ordinal indicator, Lo
    t[0xBA] = kLetter; // masculine ordinal indicator, Lo
    t[0xB5] = kLower;  // micro sign, Ll
    for (int c = 0xC0; c <= 0xDE; ++c)
        t[c] = kUpper;
    for (int c = 0xDF; c <= 0xFF; ++c)
        t[c] = kLower;
    t[0xD7] = 0; // multiplication sign, Sm
    t[0xF7] = 0; // division sign, Sm
    return t;
}

inline constexpr std::array<TMask, 256> kLatin1 = MakeLatin1Table();

// The classes of a unit above U+00FF, by its general category.
TMask CategoryMask(QChar c);

} // namespace chartypes_detail

// True when the UTF-16 unit `c` belongs to the class `type`.
inline bool IsCharOfType(QChar c, TCharType type)
{
    const char16_t u = c.unicode();
    const chartypes_detail::TMask mask = u < 0x100 ? chartypes_detail::kLatin1[u] : chartypes_detail::CategoryMask(c);
    return (mask & chartypes_detail::Bit(type)) != 0;
}

// True for the classes whose runs of characters count as one occurrence.
constexpr bool IsGroupCharType(TCharType type)
{
    return type == TCharType::chtAlphaGroup || type == TCharType::chtDigitGroup || type == TCharType::chtAlnumGroup;
}

} // namespace pyrax
