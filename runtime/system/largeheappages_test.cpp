/*
 * Checks the pure helpers behind the large-page restart: which tunables a restart would start
 * with, which system setting makes a restart worth it, and that the tunables from before survive
 * encoding and decoding unchanged. No test here touches the environment or starts a process.
 */
#include "runtime/system/largeheappages.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(LargeHeapPagesTest, TunablesGainLargeHeapPagesUnlessTheUserChose)
{
    // Null and empty both count as no tunables, and new entries join existing ones with a colon; a
    // hugetlb entry with any value, anywhere in the list, keeps the user's choice and yields none.
    const struct {
        const char* current;
        std::optional<std::string> expected;
    } cases[] = {
        { nullptr, "glibc.malloc.hugetlb=1" },
        { "", "glibc.malloc.hugetlb=1" },
        { "glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1" },
        { "glibc.malloc.hugetlb=0", std::nullopt },
        { "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current ? c.current : "(none)");
        EXPECT_EQ(TunablesWithLargeHeapPages(c.current), c.expected);
    }
}

TEST(LargeHeapPagesTest, RestartsOnlyWhereHugePagesMustBeAskedFor)
{
    // Only the bracketed mode counts: with madvise, heaps get huge pages only when asked, so only
    // that case restarts.
    const struct {
        const char* setting;
        bool restart;
    } cases[] = {
        { "always madvise [never]\n", false },
        { "always [madvise] never\n", true },
        { "[always] madvise never\n", false },
        { "", false }, // no such setting: no huge pages
    };
    for (const auto& c : cases)
        EXPECT_EQ(HugePagesOnlyWhenAsked(c.setting), c.restart) << c.setting;
}

TEST(LargeHeapPagesTest, TheTunablesBeforeSurviveTheRestartExactly)
{
    // None, empty and any value (also one that looks like the encoding) come back as they were.
    EXPECT_EQ(DecodeTunablesBefore(EncodeTunablesBefore(nullptr)), std::nullopt);
    for (const char* value : { "", "-", "=", "glibc.malloc.check=3", "=x" })
        EXPECT_EQ(DecodeTunablesBefore(EncodeTunablesBefore(value)), std::optional<std::string>(value)) << value;
}

} // namespace
} // namespace pyrax
