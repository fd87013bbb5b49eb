/*
 * Tests that an enum declared from an X-macro member list takes its count, names and set texts
 * from that list, whether it is declared at namespace scope with PYRAX_ENUM or inside a struct
 * with PYRAX_NESTED_ENUM. Name lookup ignores case and surrounding spaces. Sets are written as
 * bracketed, comma-separated lists and can be read back with or without the brackets.
 */
#include "runtime/system/enumnames.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

#define SAMPLE_MEMBERS(X) X(smpFirst) X(smpSecond) X(smpThird)
PYRAX_ENUM(TSample, SAMPLE_MEMBERS)

struct THolder {
#define HOLDER_KIND_MEMBERS(X) X(hkOne) X(hkTwo)
    PYRAX_NESTED_ENUM(TKind, HOLDER_KIND_MEMBERS)
};

TEST(EnumNames, NamesComeFromTheMemberList)
{
    static_assert(EnumCount<TSample>() == 3);
    EXPECT_EQ(EnumToName(TSample::smpSecond), QStringLiteral("smpSecond"));
    EXPECT_EQ(EnumToName(THolder::TKind::hkTwo), QStringLiteral("hkTwo"));
    // 7 lies past the three members, so it has no name and yields an empty string.
    EXPECT_EQ(EnumToName(static_cast<TSample>(7)), QString());
}

TEST(EnumNames, FromNameIgnoresCaseAndRejectsUnknown)
{
    EXPECT_EQ(EnumFromName<TSample>(u"SMPTHIRD"), TSample::smpThird);
    EXPECT_EQ(EnumFromName<TSample>(u" smpFirst "), TSample::smpFirst);
    EXPECT_FALSE(EnumFromName<TSample>(u"smpFourth").has_value());
    EXPECT_FALSE(EnumFromName<TSample>(u"").has_value());
}

TEST(EnumNames, SetTextRoundTrip)
{
    struct Case {
        TEnumSet<TSample> set;
        const char16_t* text;
    };
    const Case cases[] = {
        { {}, u"[]" },
        { { TSample::smpThird, TSample::smpFirst }, u"[smpFirst,smpThird]" },
        { TEnumSet<TSample>::all(), u"[smpFirst,smpSecond,smpThird]" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetToText(c.set), QString::fromUtf16(c.text));
        EXPECT_EQ(SetFromText<TSample>(QString::fromUtf16(c.text)), c.set);
    }
}

TEST(EnumNames, SetReadsWithoutBracketsAndRejectsUnknownMembers)
{
    EXPECT_EQ(SetFromText<TSample>(u"smpSecond, smpFirst"),
              (TEnumSet<TSample>{ TSample::smpFirst, TSample::smpSecond }));
    EXPECT_EQ(SetFromText<TSample>(u""), TEnumSet<TSample>{});
    // A single unknown member fails the whole read rather than being dropped.
    EXPECT_FALSE(SetFromText<TSample>(u"[smpFirst,nope]").has_value());
}

} // namespace
} // namespace pyrax
