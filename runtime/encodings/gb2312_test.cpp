#include "runtime/encodings/encodings.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(Gb2312Page, WritesGb2312AndNothingBeyondIt)
{
    QByteArray bytes;
    ASSERT_TRUE(EncodeText(QStringLiteral(u"a中文\uFF07"), 20936, TBomType::bomUnknown, bytes));
    EXPECT_EQ(bytes, QByteArray("a\xD6\xD0\xCE\xC4\xA3\xA7"));
    QString text;
    ASSERT_TRUE(DecodeText(bytes, 20936, text));
    EXPECT_EQ(text, QStringLiteral(u"a中文\uFF07"));
    // GBK characters and the acute accent have no GB 2312 code.
    for (const QString& outside : { QStringLiteral(u"\u00B4"), QStringLiteral(u"丂"), QStringLiteral(u"€") }) {
        TCodePageError error;
        EXPECT_FALSE(EncodeText(QStringLiteral("x") + outside, 20936, TBomType::bomUnknown, bytes, &error));
        EXPECT_EQ(error.Kind, TCodePageFailure::cpfUnencodable);
        EXPECT_EQ(error.Position, 2);
    }
    // A GBK code is not GB 2312.
    TCodePageError error;
    EXPECT_FALSE(DecodeText(QByteArray("a\x81\x40"), 20936, text, &error));
    EXPECT_EQ(error.Position, 2);
}

TEST(HzPage, WritesCanonicalHz)
{
    struct Case {
        QString Text;
        QByteArray Bytes;
    };
    const Case cases[] = {
        { QStringLiteral(u"中文"), QByteArray("~{VPND~}") },
        { QStringLiteral(u"a~中文\nb"), QByteArray("a~~~{VPND~}\nb") },
        { QStringLiteral(u"中\r\n文"), QByteArray("~{VP~}\r\n~{ND~}") },
        { QStringLiteral("plain ~ text"), QByteArray("plain ~~ text") },
    };
    for (const Case& c : cases) {
        QByteArray bytes;
        ASSERT_TRUE(EncodeText(c.Text, 52936, TBomType::bomUnknown, bytes));
        EXPECT_EQ(bytes, c.Bytes) << c.Text.toStdString();
        QString text;
        ASSERT_TRUE(DecodeText(bytes, 52936, text));
        EXPECT_EQ(text, c.Text);
    }
}

TEST(HzPage, ReadsLineContinuationsAndReportsBrokenText)
{
    QString text;
    ASSERT_TRUE(DecodeText(QByteArray("a~\nb"), 52936, text));
    EXPECT_EQ(text, QStringLiteral("ab"));
    struct Case {
        QByteArray Bytes;
        qint64 Position;
    };
    const Case cases[] = {
        { QByteArray("~{VP\nND~}"), 5 },  // a line break inside GB 2312 text
        { QByteArray("a~x"), 2 },         // no such escape
        { QByteArray("a\xD6\xD0"), 2 },   // 8-bit bytes
        { QByteArray("~{V"), 3 },         // ends inside a character
    };
    for (const Case& c : cases) {
        TCodePageError error;
        EXPECT_FALSE(DecodeText(c.Bytes, 52936, text, &error)) << c.Bytes.toStdString();
        EXPECT_EQ(error.Kind, TCodePageFailure::cpfInvalidBytes);
        EXPECT_EQ(error.Position, c.Position) << c.Bytes.toStdString();
    }
}

} // namespace
} // namespace pyrax
