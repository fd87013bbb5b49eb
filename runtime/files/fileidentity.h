#pragma once
// Which file a name led to at one moment: its device and inode. Two openings
// that give the same identity opened the same file, whatever happened to the
// names in between; a name that now leads elsewhere (a link swapped, a folder
// replaced by a link, the file replaced) gives another identity.

#include <cstdint>

namespace pyrax {

struct TFileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;

    // Whether it was read at all (no file has inode 0).
    bool Known() const { return Inode != 0; }

    // An identity that no file has: a reader that expects it refuses every
    // file (a name that may no longer be read).
    static constexpr TFileIdentity Refused() { return { ~std::uint64_t{ 0 }, ~std::uint64_t{ 0 } }; }

    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

} // namespace pyrax
