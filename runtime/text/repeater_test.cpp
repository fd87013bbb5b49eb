#include "runtime/text/repeater.h"

#include <gtest/gtest.h>

#include <vector>

namespace pyrax {
namespace {

using enum TActionRepetitionType;

// Runs the loop of a repeater group: `changes[i]` tells whether pass i changes
// the text (passes beyond the list change it when `changeAfter` is set).
// Returns the number of passes run.
int RunPasses(TRepetitionInfo& info, const std::vector<bool>& changes, bool changeAfter = false)
{
    int passes = 0;
    while (info.HasNext()) {
        const bool changed =
            passes < static_cast<int>(changes.size()) ? changes[static_cast<size_t>(passes)] : changeAfter;
        ++passes;
        info.Next(changed);
    }
    return passes;
}

TRepetitionInfo RepeatFor(int count)
{
    TRepetitionInfo info;
    info.SetRepetitionCount(count);
    return info;
}

TRepetitionInfo RepeatWhile(int allowance)
{
    TRepetitionInfo info;
    info.SetRepetitionType(artRepeatWhile);
    info.SetAllowedNumberOfNoChanges(allowance);
    return info;
}

TEST(Repeater, Defaults)
{
    const TRepetitionInfo info;
    EXPECT_EQ(info.RepetitionType(), artRepeatFor);
    EXPECT_EQ(info.RepetitionCount(), 1);
    EXPECT_EQ(info.AllowedNumberOfNoChanges(), 1000);
    EXPECT_EQ(info.Index(), 0);
    EXPECT_EQ(info.NumberOfNoChanges(), 0);
}

TEST(Repeater, RepeatForRunsTheCount)
{
    struct TCase {
        int Count;
        int Passes;
    };
    for (const TCase c : { TCase{ 3, 3 }, TCase{ 1, 1 }, TCase{ 0, 0 }, TCase{ -5, 0 } }) {
        TRepetitionInfo info = RepeatFor(c.Count);
        EXPECT_EQ(RunPasses(info, {}, true), c.Passes) << c.Count;
        EXPECT_FALSE(info.LimitReached());
    }
    // Whether passes change the text does not matter.
    TRepetitionInfo info = RepeatFor(3);
    EXPECT_EQ(RunPasses(info, { false, false, false, false }), 3);
}

TEST(Repeater, RepeatWhileAllowance)
{
    struct TCase {
        const char* Name;
        int Allowance;
        std::vector<bool> Changes;
        int Passes;
    };
    const TCase cases[] = {
        // With no allowance the first pass without change is the last one.
        { "noAllowance", 0, { true, true, false, true }, 3 },
        { "noAllowanceFirstPass", 0, { false }, 1 },
        // The passes without change are counted over the whole run.
        { "allowanceTwo", 2, { false, true, false, true, true, false, true }, 6 },
        { "allowanceTwoInARow", 2, { false, false, false, true }, 3 },
        // A negative allowance counts as none.
        { "negativeAllowance", -3, { true, false, true }, 2 },
    };
    for (const TCase& c : cases) {
        TRepetitionInfo info = RepeatWhile(c.Allowance);
        EXPECT_EQ(RunPasses(info, c.Changes), c.Passes) << c.Name;
        EXPECT_FALSE(info.LimitReached()) << c.Name;
        EXPECT_EQ(info.Index(), c.Passes) << c.Name;
    }
}

TEST(Repeater, RepeatWhileStopsAtTheBound)
{
    TRepetitionInfo info = RepeatWhile(1000);
    EXPECT_EQ(RunPasses(info, {}, true), TRepetitionInfo::kMaxRepeatWhilePasses);
    EXPECT_FALSE(info.HasNext());
    EXPECT_TRUE(info.LimitReached());

    // Passes without change within the allowance do not count against it.
    TRepetitionInfo some = RepeatWhile(5);
    EXPECT_EQ(RunPasses(some, { false, false, false }, true), TRepetitionInfo::kMaxRepeatWhilePasses);
    EXPECT_TRUE(some.LimitReached());
}

TEST(Repeater, EndingNormallyOnTheLastPassIsNoLimit)
{
    // The bound's last pass changes nothing and uses up the allowance: the
    // group ended on its own.
    TRepetitionInfo info = RepeatWhile(0);
    std::vector<bool> changes(TRepetitionInfo::kMaxRepeatWhilePasses, true);
    changes.back() = false;
    EXPECT_EQ(RunPasses(info, changes), TRepetitionInfo::kMaxRepeatWhilePasses);
    EXPECT_FALSE(info.LimitReached());
}

TEST(Repeater, ResetAndAssign)
{
    TRepetitionInfo info = RepeatWhile(0);
    RunPasses(info, { true, false });
    EXPECT_FALSE(info.HasNext());
    info.Reset();
    EXPECT_EQ(info.Index(), 0);
    EXPECT_EQ(info.NumberOfNoChanges(), 0);
    EXPECT_TRUE(info.HasNext());

    TRepetitionInfo copy = RepeatFor(7);
    copy.Next(false);
    copy.Assign(info);
    EXPECT_EQ(copy.RepetitionType(), artRepeatWhile);
    EXPECT_EQ(copy.AllowedNumberOfNoChanges(), 0);
    EXPECT_EQ(copy.RepetitionCount(), 1);
    EXPECT_EQ(copy.Index(), 1); // the counters are not copied
    EXPECT_EQ(copy.NumberOfNoChanges(), 1);
}

} // namespace
} // namespace pyrax
