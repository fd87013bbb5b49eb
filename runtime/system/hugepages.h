#pragma once
// Large buffers on transparent huge pages. The first touch of every 4 KiB page
// costs a page fault, which on some machines dominates filling a buffer of
// tens of megabytes; one fault per 2 MiB page makes that cost small.

#include <cstddef>
#include <vector>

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

// Writes a zero into every page of the fresh buffer [data, data + bytes) on
// all cores, so that the system's cost of backing its pages (which on some
// machines is most of the cost of filling a large buffer) is paid side by
// side rather than by the one thread that fills it. Call it after
// AdviseHugePages and before the buffer is written; it overwrites what the
// buffer holds. Does nothing for buffers below kHugePageMinBytes.
void PrefaultInParallel(void* data, std::size_t bytes);

// Writes a zero into every page of the fresh buffer [data, data + bytes) on
// all cores, a run of pages on each, also below kHugePageMinBytes (where the
// pages stay small): on a system whose page faults are dear, a list of a
// megabyte or two costs more to fault in on the one thread that fills it
// than to fill. Does nothing below kPrefaultMinBytes, where a thread's wake
// costs as much as the faults it saves.
inline constexpr std::size_t kPrefaultMinBytes = std::size_t{ 256 } << 10;
void PrefaultPagesInParallel(void* data, std::size_t bytes);

// Backs every page of [data, data + bytes) for writing without touching what
// it holds (Linux's populate-for-write advice), so that the thread that later
// writes the buffer takes no page faults. Leaves the contents as they are, so
// it may run while another thread writes the buffer. Returns false where the
// system offers no such advice (before Linux 5.14) or the range is not
// writable memory of this process; nothing changes then.
bool PopulatePagesForWriting(void* data, std::size_t bytes) noexcept;

// PrefaultInParallel for the room a vector has reserved beyond its
// elements (which it leaves untouched): a list of a hundred thousand
// entries is otherwise faulted in by the one thread that fills it.
template <typename T>
void PrefaultReserved(std::vector<T>& items)
{
    PrefaultInParallel(items.data() + items.size(), (items.capacity() - items.size()) * sizeof(T));
}

// Makes `items` hold `count` default values (its old ones go), its new pages
// faulted in on all cores before the one thread that makes the values
// touches them.
template <typename T>
void ResizeFreshOnAllCores(std::vector<T>& items, std::size_t count)
{
    std::vector<T>().swap(items);
    items.reserve(count);
    PrefaultReserved(items);
    items.resize(count);
}

} // namespace pyrax
