/*
 * Exercises EncodeText and DecodeText for code pages 20936 and 52936 through round trips and
 * refused input. The expected failure positions are always one more than the zero-based index at
 * which the codec stops, so Position counts from one.
 */
#include "runtime/encodings/encodings.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(Gb2312Page, WritesGb2312AndNothingBeyondIt)
{
    const TResult<QByteArray, TCodePageError> bytes =
        EncodeText(QStringLiteral(u"a中文\uFF07"), 20936, TBomType::bomUnknown);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes.Value(), QByteArray("a\xD6\xD0\xCE\xC4\xA3\xA7"));
    const TResult<QString, TCodePageError> text = DecodeText(bytes.Value(), 20936);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.Value(), QStringLiteral(u"a中文\uFF07"));
    // GBK characters and the acute accent have no GB 2312 code.
    for (const QString& outside : { QStringLiteral(u"\u00B4"), QStringLiteral(u"丂"), QStringLiteral(u"€") }) {
        const TResult<QByteArray, TCodePageError> refused =
            EncodeText(QStringLiteral("x") + outside, 20936, TBomType::bomUnknown);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.Reason(), TCodePageFailure::cpfUnencodable);
        // `outside` sits at index 1 after "x", the encoder stops there, and Position reads 2.
        EXPECT_EQ(refused.Failure().Position, 2);
    }
    // A GBK code is not GB 2312.
    const TResult<QString, TCodePageError> gbk = DecodeText(QByteArray("a\x81\x40"), 20936);
    ASSERT_FALSE(gbk);
    EXPECT_EQ(gbk.Failure().Position, 2);
}

TEST(HzPage, WritesCanonicalHz)
{
    struct Case {
        QString Text;
        QByteArray Bytes;
    };
    // Each case must also decode back to its text, so the escapes the encoder writes are exactly
    // those the decoder accepts.
    const Case cases[] = {
        { QStringLiteral(u"中文"), QByteArray("~{VPND~}") },
        { QStringLiteral(u"a~中文\nb"), QByteArray("a~~~{VPND~}\nb") },
        { QStringLiteral(u"中\r\n文"), QByteArray("~{VP~}\r\n~{ND~}") },
        { QStringLiteral("plain ~ text"), QByteArray("plain ~~ text") },
    };
    for (const Case& c : cases) {
        const TResult<QByteArray, TCodePageError> bytes = EncodeText(c.Text, 52936, TBomType::bomUnknown);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes.Value(), c.Bytes) << c.Text.toStdString();
        const TResult<QString, TCodePageError> text = DecodeText(bytes.Value(), 52936);
        ASSERT_TRUE(text);
        EXPECT_EQ(text.Value(), c.Text);
    }
}

TEST(HzPage, ReadsLineContinuationsAndReportsBrokenText)
{
    // "~" followed by a newline outside GB mode adds nothing, leaving "ab".
    const TResult<QString, TCodePageError> text = DecodeText(QByteArray("a~\nb"), 52936);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.Value(), QStringLiteral("ab"));
    struct Case {
        QByteArray Bytes;
        qint64 Position;
    };
    // The newline sits at index 4 inside GB mode, giving 5. In "~{V", the "V" at index 2 has no
    // partner, giving 3.
    const Case cases[] = {
        { QByteArray("~{VP\nND~}"), 5 }, // a line break inside GB 2312 text
        { QByteArray("a~x"), 2 },        // no such escape
        { QByteArray("a\xD6\xD0"), 2 },  // 8-bit bytes
        { QByteArray("~{V"), 3 },        // ends inside a character
    };
    for (const Case& c : cases) {
        const TResult<QString, TCodePageError> broken = DecodeText(c.Bytes, 52936);
        ASSERT_FALSE(broken) << c.Bytes.toStdString();
        EXPECT_EQ(broken.Reason(), TCodePageFailure::cpfInvalidBytes);
        EXPECT_EQ(broken.Failure().Position, c.Position) << c.Bytes.toStdString();
    }
}

} // namespace
} // namespace pyrax
