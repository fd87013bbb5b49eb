/*
 * Checks TResult with a reason enumeration and with a failure record of its own. A success gives
 * back its value, the zero reason and an empty text; a failure gives its reason and text. The void
 * form reports only the outcome.
 */
#include "runtime/system/result.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

enum class TTestFailure { tfNone, tfBroken, tfMissing };

// A failure record of its own, with more than a reason and a text.
struct TRichFailure {
    // tfNone comes first, so the value-initialized reason that Reason() returns on success equals
    // tfNone.
    TTestFailure Reason = TTestFailure::tfNone;
    int Offset = 0;
};
// ErrorText finds this overload for a TRichFailure, which yields the text with the offset.
QString FailureText(const TRichFailure& failure)
{
    return u"at %1"_s.arg(failure.Offset);
}

// A move-only unique_ptr shows that values are moved in and out, never copied.
TResult<std::unique_ptr<int>, TTestFailure> Make(bool ok)
{
    if (!ok)
        return Fail(TTestFailure::tfMissing, u"none here"_s);
    return std::make_unique<int>(7);
}

TEST(Result, SuccessHoldsTheValueAndFailureTheReasonAndText)
{
    TResult<std::unique_ptr<int>, TTestFailure> made = Make(true);
    ASSERT_TRUE(made);
    EXPECT_EQ(made.Reason(), TTestFailure::tfNone);
    EXPECT_TRUE(made.ErrorText().isEmpty());
    const std::unique_ptr<int> value = std::move(made).Value(); // move-only values move out
    EXPECT_EQ(*value, 7);

    const TResult<std::unique_ptr<int>, TTestFailure> missing = Make(false);
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Reason(), TTestFailure::tfMissing);
    EXPECT_EQ(missing.ErrorText(), u"none here"_s);

    const TResult<QString, TTestFailure> fallback = Fail(TTestFailure::tfBroken);
    EXPECT_EQ(fallback.ValueOr(u"default"_s), u"default"_s);
}

TEST(Result, WithoutValueAndWithARecordOfItsOwn)
{
    const TResult<void, TTestFailure> done = Success();
    EXPECT_TRUE(done);
    EXPECT_EQ(done.Reason(), TTestFailure::tfNone);
    const TResult<void, TTestFailure> broken = Fail(TTestFailure::tfBroken, u"why"_s);
    EXPECT_FALSE(broken);
    EXPECT_EQ(broken.Failure().Text, u"why"_s);

    const TResult<int, TRichFailure> rich = TRichFailure{ TTestFailure::tfBroken, 12 };
    EXPECT_EQ(rich.Reason(), TTestFailure::tfBroken);
    EXPECT_EQ(rich.Failure().Offset, 12);
    EXPECT_EQ(rich.ErrorText(), u"at 12"_s);
    // A plain int converts into a success.
    const TResult<int, TRichFailure> five = 5;
    EXPECT_EQ(five.ValueOr(0), 5);
}

} // namespace
} // namespace pyrax
