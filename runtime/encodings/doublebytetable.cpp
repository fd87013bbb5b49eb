/*
 * Builds, for three 94 x 94 sets, a code-to-character array and a character-to-code array by
 * running every two-byte code through an ICU converter and keeping only the codes whose single
 * character writes back to the same bytes. FromIcu fills a fresh table through Set, which keeps
 * the two arrays in step. The three accessors each build their table once in a function-local
 * static and afterwards only hand out const references.
 */
#include "runtime/encodings/doublebytetable.h"

#include <unicode/ucnv.h>

#include <cstring>

namespace pyrax {

namespace {

constexpr int kCells = 94;

// Maps row and cell 21..7E to 0..8835; for example 0x30, 0x21 gives 0x0F * 94 + 0 = 1410.
// ToUnicode checks the range before calling this; Set relies on its callers.
int IndexOf(int first, int second)
{
    return (first - 0x21) * kCells + (second - 0x21);
}

} // namespace

TDoubleByteTable::TDoubleByteTable() : FToUnicode(kCells * kCells, 0), FFromUnicode(65536, 0)
{
}

char16_t TDoubleByteTable::ToUnicode(int first, int second) const
{
    if (first < 0x21 || first > 0x7E || second < 0x21 || second > 0x7E)
        return 0;
    return FToUnicode[size_t(IndexOf(first, second))];
}

int TDoubleByteTable::FromUnicode(char16_t ch) const
{
    const std::uint16_t code = FFromUnicode[ch];
    return code == 0 ? kNone : int(code);
}

void TDoubleByteTable::Set(int code, char16_t ch)
{
    const int index = IndexOf(code >> 8, code & 0xFF);
    // The old character's reverse entry is cleared only if it still names this code, so a
    // character that another code also maps to keeps that code; when two codes map to one
    // character, the code set last wins the reverse entry.
    if (const char16_t old = FToUnicode[size_t(index)]; old != 0 && FFromUnicode[old] == code)
        FFromUnicode[old] = 0;
    FToUnicode[size_t(index)] = ch;
    if (ch != 0)
        FFromUnicode[ch] = std::uint16_t(code);
}

// Every code that the converter reads as one character and writes back as the
// same code (one-way mappings left out), the code's bytes standing between
// `prefix` and `suffix` in the converter's own form, with the high bit set
// when `eightBit` (an EUC form).
std::unique_ptr<TDoubleByteTable> TDoubleByteTable::FromIcu(const char* converterName, const char* prefix,
                                                            const char* suffix, bool eightBit)
{
    std::unique_ptr<TDoubleByteTable> table(new TDoubleByteTable);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(converterName, &status);
    if (U_FAILURE(status))
        return table;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Stop callbacks and no fallbacks make unmapped and one-way codes fail instead of being
    // substituted, which the round-trip test below depends on.
    ucnv_setFallback(converter, false);
    const size_t prefixLength = std::strlen(prefix);
    const size_t suffixLength = std::strlen(suffix);
    // code holds prefix plus two bytes and expected holds prefix, two bytes and suffix, so the
    // prefix may be at most 14 bytes and prefix plus suffix at most 22; for Jis0208 they are 3 and
    // 3, giving 8 expected bytes.
    char code[16];
    std::memcpy(code, prefix, prefixLength);
    char expected[24];
    std::memcpy(expected, prefix, prefixLength);
    std::memcpy(expected + prefixLength + 2, suffix, suffixLength);
    const int expectedLength = int(prefixLength + 2 + suffixLength);
    const int high = eightBit ? 0x80 : 0;
    for (int first = 0x21; first <= 0x7E; ++first) {
        for (int second = 0x21; second <= 0x7E; ++second) {
            code[prefixLength] = char(first | high);
            code[prefixLength + 1] = char(second | high);
            UChar ch[4];
            status = U_ZERO_ERROR;
            ucnv_resetToUnicode(converter);
            // Exactly one UTF-16 unit is required, so codes that read as a surrogate pair or as
            // several characters are left out; the reset keeps shift state from the previous code
            // out of this one.
            if (ucnv_toUChars(converter, ch, 4, code, int32_t(prefixLength + 2), &status) != 1 || U_FAILURE(status))
                continue;
            char back[24];
            status = U_ZERO_ERROR;
            ucnv_resetFromUnicode(converter);
            const int32_t n = ucnv_fromUChars(converter, back, sizeof(back), ch, 1, &status);
            expected[prefixLength] = char(first | high);
            expected[prefixLength + 1] = char(second | high);
            // The written bytes must match the whole expected form, escape sequences included;
            // with eightBit, 0x21 | 0x80 gives A1, so the bytes A1..FE are tested while the stored
            // code stays 21..7E.
            if (U_SUCCESS(status) && n == expectedLength && std::memcmp(back, expected, size_t(n)) == 0)
                table->Set(first << 8 | second, ch[0]);
        }
    }
    ucnv_close(converter);
    return table;
}

const TDoubleByteTable& TDoubleByteTable::Jis0208()
{
    static const std::unique_ptr<TDoubleByteTable> table =
        FromIcu("ISO_2022,locale=ja,version=0", "\x1B$B", "\x1B(B", false);
    return *table;
}

const TDoubleByteTable& TDoubleByteTable::Gb2312()
{
    static const std::unique_ptr<TDoubleByteTable> table = [] {
        auto gb = FromIcu("ibm-5478_P100-1995", "", "", false);
        // GB 2312 code 0x2327 is the full-width apostrophe; IBM's table gives
        // the acute accent, which GB2312 readers do not read back.
        gb->Set(0x2327, 0xFF07);
        return gb;
    }();
    return *table;
}

const TDoubleByteTable& TDoubleByteTable::Ksc5601()
{
    static const std::unique_ptr<TDoubleByteTable> table = FromIcu("windows-949-2000", "", "", true);
    return *table;
}

} // namespace pyrax
