#include "runtime/system/hugepages.h"

#include "runtime/system/parallel.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pyrax {

void AdviseHugePages(void* data, std::size_t bytes) noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (data == nullptr || bytes < kHugePageMinBytes)
        return;
    static const std::uintptr_t pageBytes = [] {
        const long size = ::sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<std::uintptr_t>(size) : std::uintptr_t{ 4096 };
    }();
    // madvise wants whole pages; the pages the buffer shares with its
    // neighbours stay as they are.
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + pageBytes - 1) & ~(pageBytes - 1);
    const std::uintptr_t last = (begin + bytes) & ~(pageBytes - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE); // a hint: errors are ignored
#else
    (void)data;
    (void)bytes;
#endif
}

bool PopulatePagesForWriting(void* data, std::size_t bytes) noexcept
{
#if defined(__linux__)
    // The value of MADV_POPULATE_WRITE, which older system headers lack.
    constexpr int kPopulateWrite = 23;
    if (data == nullptr || bytes == 0)
        return false;
    const std::uintptr_t pageBytes = static_cast<std::uintptr_t>(std::max(::sysconf(_SC_PAGESIZE), 4096L));
    // Whole pages: those at the ends are shared with neighbours, whose
    // contents the advice leaves alone as well.
    const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~(pageBytes - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(data) + bytes;
    return ::madvise(reinterpret_cast<void*>(begin), end - begin, kPopulateWrite) == 0;
#else
    (void)data;
    (void)bytes;
    return false;
#endif
}

namespace {

// Writes a byte into every 4 KiB page of `data`, runs of `runBytes` on all
// cores, so that the faults of first touches are taken side by side.
void TouchPagesInRuns(void* data, std::size_t bytes, std::size_t runBytes)
{
    constexpr std::size_t kPageBytes = 4096;
    auto* const begin = static_cast<volatile char*>(data);
    const auto runs = static_cast<qsizetype>((bytes + runBytes - 1) / runBytes);
    ParallelFor(runs, [&](qsizetype run) {
        const std::size_t from = static_cast<std::size_t>(run) * runBytes;
        const std::size_t to = std::min(from + runBytes, bytes);
        for (std::size_t at = from; at < to; at += kPageBytes)
            begin[at] = 0;
    });
}

} // namespace

void PrefaultInParallel(void* data, std::size_t bytes)
{
    if (data == nullptr || bytes < kHugePageMinBytes)
        return;
    TouchPagesInRuns(data, bytes, kHugePageBytes);
}

void PrefaultPagesInParallel(void* data, std::size_t bytes)
{
    if (data == nullptr || bytes < kPrefaultMinBytes)
        return;
    TouchPagesInRuns(data, bytes, kPrefaultMinBytes);
}

} // namespace pyrax
