#include "runtime/system/hugepages.h"

#include <QtCore/QFile>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pyrax {
namespace {

// The VmFlags line of the mapping in /proc/self/smaps that holds `address`;
// empty when it cannot be read.
QByteArray VmFlagsAt(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (QByteArray line = smaps.readLine(); !line.isEmpty(); line = smaps.readLine()) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
            bool okFrom = false;
            bool okTo = false;
            const auto from = line.left(dash).toULongLong(&okFrom, 16);
            const auto to = line.mid(dash + 1, space - dash - 1).toULongLong(&okTo, 16);
            if (okFrom && okTo) {
                inside = wanted >= from && wanted < to;
                continue;
            }
        }
        if (inside && line.startsWith("VmFlags"))
            return line.trimmed();
    }
    return {};
}

TEST(HugePages, AdviceKeepsEveryBufferAsItWas)
{
    const struct {
        std::size_t Bytes;
        std::size_t Offset; // an odd start, as inside another allocation
    } cases[] = {
        { 0, 0 },
        { 100, 3 },
        { kHugePageMinBytes - 1, 1 },
        { kHugePageMinBytes, 0 },
        { kHugePageMinBytes + 12345, 7 },
        { 3 * kHugePageBytes + 1, 4095 },
    };
    AdviseHugePages(nullptr, kHugePageMinBytes * 2); // nothing to advise, no crash
    for (const auto& c : cases) {
        std::vector<unsigned char> buffer(c.Bytes + c.Offset + 16);
        for (std::size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = static_cast<unsigned char>(i * 7);
        const std::vector<unsigned char> before = buffer;
        AdviseHugePages(buffer.data() + c.Offset, c.Bytes);
        EXPECT_EQ(buffer, before) << c.Bytes;
        buffer[c.Offset] = 1; // still writable
        EXPECT_EQ(buffer[c.Offset], 1);
    }
}

// Prefaulting on all cores writes a zero every 4 KiB from the buffer's
// start, to its end and no further, and leaves a small buffer alone.
TEST(HugePages, PrefaultingPagesTouchesEveryPageOfTheBufferOnly)
{
    const struct {
        std::size_t Bytes;
        std::size_t Offset;
    } cases[] = {
        { kPrefaultMinBytes - 1, 0 },
        { kPrefaultMinBytes, 0 },
        { 3 * kPrefaultMinBytes + 4097, 13 },
    };
    PrefaultPagesInParallel(nullptr, kPrefaultMinBytes * 2); // no crash
    for (const auto& c : cases) {
        std::vector<unsigned char> buffer(c.Bytes + c.Offset + 4096, 0xAB);
        PrefaultPagesInParallel(buffer.data() + c.Offset, c.Bytes);
        const bool touched = c.Bytes >= kPrefaultMinBytes;
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            const bool page = i >= c.Offset && i < c.Offset + c.Bytes && (i - c.Offset) % 4096 == 0;
            ASSERT_EQ(buffer[i], touched && page ? 0 : 0xAB) << c.Bytes << " at " << i;
        }
    }
}

// Populating a shared mapping (as a window's buffer shared with the display
// server is) leaves every byte as it was and makes its pages resident.
TEST(HugePages, PopulatingForWritingKeepsTheContentsAndBacksEveryPage)
{
    constexpr std::size_t kPages = 64;
    const std::size_t bytes = kPages * 4096;
    void* mapping = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    auto* data = static_cast<unsigned char*>(mapping);
    // A few pages hold data; the others were never touched.
    for (std::size_t page = 0; page < kPages; page += 9)
        std::memset(data + page * 4096 + 5, static_cast<int>(page + 1), 100);
    std::vector<unsigned char> before(data, data + bytes);

    EXPECT_FALSE(PopulatePagesForWriting(nullptr, bytes));
    // An odd start inside the first page, as an image inside its segment.
    const bool populated = PopulatePagesForWriting(data + 17, bytes - 17);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), data));
    if (populated) {
        std::vector<unsigned char> resident(kPages);
        ASSERT_EQ(::mincore(mapping, bytes, resident.data()), 0);
        for (std::size_t page = 0; page < kPages; ++page)
            EXPECT_TRUE(resident[page] & 1) << page;
    }
    ::munmap(mapping, bytes);
}

TEST(HugePages, LargeBuffersAreAdvisedWhereTheSystemOffersIt)
{
    if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "no transparent huge pages here";
    const std::size_t bytes = 4 * kHugePageBytes;
    void* buffer = std::aligned_alloc(kHugePageBytes, bytes);
    ASSERT_NE(buffer, nullptr);
    AdviseHugePages(buffer, bytes);
    const QByteArray flags = VmFlagsAt(static_cast<char*>(buffer) + kHugePageBytes);
    std::memset(buffer, 0, bytes);
    std::free(buffer);
    if (flags.isEmpty())
        GTEST_SKIP() << "no readable memory map";
    EXPECT_TRUE(flags.split(' ').contains("hg")) << flags.constData();
}

} // namespace
} // namespace pyrax
