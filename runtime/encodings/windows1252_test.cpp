/*
 * Tests the Windows-1252 conversions in three ways: a full round trip of all 256 bytes, selected
 * table entries checked in both directions, and characters that have no byte.
 */
#include "runtime/encodings/windows1252.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(Windows1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // Decoding all 256 bytes and encoding them back reproduces them only because the five
    // unassigned bytes map to control characters in both directions.
    const QString text = DecodeWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    bool complete = false;
    EXPECT_EQ(EncodeWindows1252(text, &complete), all);
    EXPECT_TRUE(complete);
}

TEST(Windows1252, TableEntries)
{
    struct Case {
        unsigned char byte;
        char16_t ch;
    };
    const Case cases[] = {
        { 0x41, u'A' },
        { 0x80, u'\u20AC' },
        { 0x85, u'\u2026' },
        { 0x8A, u'\u0160' },
        { 0x92, u'\u2019' },
        { 0x99, u'\u2122' },
        { 0x9F, u'\u0178' },
        { 0xA0, u'\u00A0' },
        { 0xE4, u'\u00E4' },
        { 0xFF, u'\u00FF' },
        // The five unassigned bytes stand for the control characters of their number.
        { 0x81, u'\u0081' },
        { 0x8D, u'\u008D' },
        { 0x8F, u'\u008F' },
        { 0x90, u'\u0090' },
        { 0x9D, u'\u009D' },
    };
    // Each case is checked in both directions. The streamed byte number identifies the failing
    // row.
    for (const auto& c : cases) {
        EXPECT_EQ(Windows1252ToUnicode(c.byte), c.ch) << int(c.byte);
        EXPECT_EQ(UnicodeToWindows1252(c.ch), c.byte) << int(c.byte);
    }
}

TEST(Windows1252, CharactersWithoutAByte)
{
    // U+0080, U+0085 and U+009F lie in the range whose bytes belong to other characters. 0xD83D is
    // a lone high surrogate.
    for (const char16_t ch : { u'\u0080', u'\u0085', u'\u009F', u'\u0100', u'\u03A9', u'\u6F22', char16_t(0xD83D) })
        EXPECT_EQ(UnicodeToWindows1252(ch), -1) << int(ch);

    bool complete = true;
    // U+0100 becomes "?" while U+20AC encodes to 0x80, and the flag turns false.
    EXPECT_EQ(EncodeWindows1252(u"a\u0100b\u20AC", &complete), QByteArray("a?b\x80"));
    EXPECT_FALSE(complete);
}

} // namespace
} // namespace pyrax
