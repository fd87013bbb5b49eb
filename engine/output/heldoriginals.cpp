#include "engine/output/heldoriginals.h"

#include "runtime/system/hugepages.h"

#include <algorithm>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace pyrax {

namespace {

constexpr qint64 kDefaultBudget = qint64{ 256 } << 20;
// Each file starts on a cache line of its own, so two workers never write
// into the same line.
constexpr qint64 kAlignment = 64;

} // namespace

std::shared_ptr<THeldOriginals> THeldOriginals::Create(qint64 budgetBytes)
{
    return std::shared_ptr<THeldOriginals>(new THeldOriginals(budgetBytes));
}

THeldOriginals::THeldOriginals(qint64 budgetBytes)
{
    if (budgetBytes <= 0)
        return;
    // Only address space: pages come when they are written, and the system
    // need not set memory aside for what may never be used.
    const auto bytes = static_cast<std::size_t>(budgetBytes);
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED)
        return;
    FBlock = static_cast<char*>(block);
    FBlockBytes = bytes;
    AdviseHugePages(FBlock, FBlockBytes);
}

THeldOriginals::~THeldOriginals()
{
    if (FBlock)
        ::munmap(FBlock, FBlockBytes);
}

std::optional<TStoredBytes> THeldOriginals::Hold(QByteArrayView bytes)
{
    TStoredBytes held;
    if (!bytes.isEmpty()) {
        const qint64 need = (bytes.size() + kAlignment - 1) / kAlignment * kAlignment;
        qint64 at = FUsed.load(std::memory_order_relaxed);
        do {
            if (!FBlock || need > static_cast<qint64>(FBlockBytes) - at)
                return std::nullopt;
        } while (!FUsed.compare_exchange_weak(at, at + need, std::memory_order_relaxed));
        char* place = FBlock + at;
        std::memcpy(place, bytes.data(), static_cast<std::size_t>(bytes.size()));
        held.Bytes = QByteArrayView(place, bytes.size());
    }
    held.Crc = StoredCrc(held.Bytes);
    held.Keeper = shared_from_this();
    return held;
}

qint64 THeldOriginals::DefaultBudget()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageBytes <= 0)
        return kDefaultBudget;
    return std::min(kDefaultBudget, qint64{ pages } * pageBytes / 8);
}

} // namespace pyrax
