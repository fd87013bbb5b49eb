#include "runtime/text/largestring.h"

#include "runtime/system/hugepages.h"

#include <cstdint>
#include <new>

namespace pyrax {

QString NewUninitializedString(qsizetype size)
{
    const auto bytes = static_cast<std::size_t>(size) * sizeof(char16_t);
    if (bytes < kHugePageMinBytes)
        return QString(size, Qt::Uninitialized);
    constexpr auto kPageChars = static_cast<qsizetype>(kHugePageBytes / sizeof(char16_t));
    // Room to move the start to the next boundary, round the end up to one and
    // keep the terminating NUL.
    auto [header, storage] = QTypedArrayData<char16_t>::allocate(size + 2 * kPageChars + 1);
    if (header == nullptr)
        throw std::bad_alloc();
    const auto address = reinterpret_cast<std::uintptr_t>(storage);
    const std::uintptr_t aligned = (address + kHugePageBytes - 1) & ~(std::uintptr_t{ kHugePageBytes } - 1);
    char16_t* begin = storage + (aligned - address) / sizeof(char16_t);
    const std::size_t advised = (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    AdviseHugePages(begin, advised);
    PrefaultInParallel(begin, bytes);
    begin[size] = 0;
    return QString(QString::DataPointer(header, begin, size));
}

} // namespace pyrax
