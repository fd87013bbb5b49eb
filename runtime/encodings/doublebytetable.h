#pragma once
// The 94 x 94 character sets of ISO 2022 pages (JIS X 0208, GB 2312, KS X 1001), read
// from ICU's converters once and shared read-only between threads.

#include <cstdint>
#include <memory>
#include <vector>

namespace pyrax {

class TDoubleByteTable {
public:
    // Row and cell of a code are its two bytes 21..7E.
    static constexpr int kNone = -1;

    // The character of the code `first`, `second` (both 21..7E), or 0 when the set has none.
    char16_t ToUnicode(int first, int second) const;
    // The code of `ch` as (first << 8 | second), or kNone.
    int FromUnicode(char16_t ch) const;

    // JIS X 0208 as ICU writes it for ISO-2022-JP (Windows' mapping, with the
    // NEC and IBM extension rows).
    static const TDoubleByteTable& Jis0208();
    // GB 2312 as its standard mapping defines it.
    static const TDoubleByteTable& Gb2312();
    // KS X 1001 (KS C 5601) as Windows' code page 949 maps it, with its
    // user-defined rows.
    static const TDoubleByteTable& Ksc5601();

private:
    TDoubleByteTable();
    void Set(int code, char16_t ch);
    static std::unique_ptr<TDoubleByteTable> FromIcu(const char* converter, const char* prefix, const char* suffix,
                                                     bool eightBit);

    std::vector<char16_t> FToUnicode;        // 94 * 94
    std::vector<std::uint16_t> FFromUnicode; // 65536: code, 0 = none
};

} // namespace pyrax
