#include "runtime/encodings/encodings.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(Iso2022KrPage, WritesTheStandardFormWithWindowsMapping)
{
    struct Case {
        QString Text;
        QByteArray Bytes;
    };
    const Case cases[] = {
        // The backslash is ASCII; the soft hyphen is KS X 1001 2129 as Windows maps it.
        { QStringLiteral(u"a\\\u00AD~"), QByteArray("\x1B$)Ca\\\x0E!)\x0F~") },
        { QStringLiteral(u"한\n한"), QByteArray("\x1B$)C\x0EGQ\x0F\n\x0EGQ\x0F") },
        { QStringLiteral("plain"), QByteArray("\x1B$)Cplain") },
        { QString(), QByteArray() },
    };
    for (const Case& c : cases) {
        QByteArray bytes;
        ASSERT_TRUE(EncodeText(c.Text, 50225, TBomType::bomUnknown, bytes)) << c.Text.toStdString();
        EXPECT_EQ(bytes, c.Bytes) << c.Text.toStdString();
        QString text;
        ASSERT_TRUE(DecodeText(bytes, 50225, text));
        EXPECT_EQ(text, c.Text);
    }
    // The controls stay where they are.
    QString text;
    ASSERT_TRUE(DecodeText(QByteArray("\x1A\x1C\x7F"), 50225, text));
    EXPECT_EQ(text, QStringLiteral(u"\u001A\u001C\u007F"));
}

TEST(Iso2022KrPage, RefusesWhatThePageCannotHold)
{
    for (const QString& text : { QStringLiteral(u"a₩"), QStringLiteral(u"a丂"), QStringLiteral(u"a\u001Bb") }) {
        QByteArray bytes;
        TCodePageError error;
        EXPECT_FALSE(EncodeText(text, 50225, TBomType::bomUnknown, bytes, &error)) << text.toStdString();
        EXPECT_EQ(error.Kind, TCodePageFailure::cpfUnencodable);
        EXPECT_EQ(error.Position, 2);
    }
    QString text;
    TCodePageError error;
    EXPECT_FALSE(DecodeText(QByteArray("\x1B$)C\x0E\x2F\x21\x0F"), 50225, text, &error));
    EXPECT_EQ(error.Position, 6);
}

TEST(Iso2022CnPage, WritesGb2312WithADesignationOnEveryLine)
{
    struct Case {
        QString Text;
        QByteArray Bytes;
    };
    const Case cases[] = {
        { QStringLiteral(u"中a\n文"), QByteArray("\x1B$)A\x0EVP\x0F" "a\n\x1B$)A\x0END\x0F") },
        { QStringLiteral(u"中\r\n\r\n文"), QByteArray("\x1B$)A\x0EVP\x0F\r\n\r\n\x1B$)A\x0END\x0F") },
        { QStringLiteral(u"中文"), QByteArray("\x1B$)A\x0EVPND\x0F") },
    };
    for (const Case& c : cases) {
        QByteArray bytes;
        ASSERT_TRUE(EncodeText(c.Text, 50227, TBomType::bomUnknown, bytes)) << c.Text.toStdString();
        EXPECT_EQ(bytes, c.Bytes) << c.Text.toStdString();
        QString text;
        ASSERT_TRUE(DecodeText(bytes, 50227, text));
        EXPECT_EQ(text, c.Text);
    }
}

TEST(Iso2022CnPage, RefusesTraditionalCharactersAndCnsPlanes)
{
    QByteArray bytes;
    TCodePageError error;
    // Not in GB 2312; the CNS 11643 planes, which could hold it, are not in the page.
    EXPECT_FALSE(EncodeText(QStringLiteral(u"中體"), 50227, TBomType::bomUnknown, bytes, &error));
    EXPECT_EQ(error.Position, 2);
    QString text;
    EXPECT_FALSE(DecodeText(QByteArray("a\x1B$)G\x0E\x44\x21\x0F"), 50227, text, &error));
    EXPECT_EQ(error.Kind, TCodePageFailure::cpfInvalidBytes);
    EXPECT_EQ(error.Position, 2);
}

} // namespace
} // namespace pyrax
