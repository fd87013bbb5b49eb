#pragma once
// Large buffers on transparent huge pages. The first touch of every 4 KiB page
// costs a page fault, which on some machines dominates filling a buffer of
// tens of megabytes; one fault per 2 MiB page makes that cost small.

#include <cstddef>

namespace pyrax {

// The size of a transparent huge page on x86-64 (and most other platforms).
inline constexpr std::size_t kHugePageBytes = std::size_t{ 2 } << 20;
// Buffers below this size are left alone: their faults are few.
inline constexpr std::size_t kHugePageMinBytes = std::size_t{ 4 } << 20;

// Asks the kernel to back the whole pages inside [data, data + bytes) with
// transparent huge pages once they are first touched. Only a hint: it never
// changes the buffer's contents, never fails the caller, and does nothing for
// buffers below kHugePageMinBytes or where the system offers no such advice.
// Call it before the buffer is written; pages already touched stay small.
void AdviseHugePages(void* data, std::size_t bytes) noexcept;

} // namespace pyrax
