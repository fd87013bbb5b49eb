#pragma once
// Single-byte pages whose ICU table (IBM's) reads a byte as another character
// than Microsoft's table of the Windows code page of the same number does.
// Each byte takes Windows' character, both ways.

#include <cstdint>
#include <span>

namespace pyrax {

struct TByteCorrection {
    unsigned char Byte;
    char16_t Char;
};

// The corrections of `codePage`; empty for most pages.
std::span<const TByteCorrection> WindowsCorrections(std::uint32_t codePage);

} // namespace pyrax
