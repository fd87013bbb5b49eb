/*
 * Tests code pages 50225 (ISO-2022-KR) and 50227 (ISO-2022-CN) through EncodeText and DecodeText.
 * Each check covers the exact bytes written, that they read back to the same text, and the
 * position reported when the page refuses a character or a byte.
 */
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
    // An empty text gives no bytes at all, not even the designation, while plain ASCII text still
    // starts with it.
    const Case cases[] = {
        // The backslash is ASCII; the soft hyphen is KS X 1001 2129 as Windows maps it.
        { QStringLiteral(u"a\\\u00AD~"), QByteArray("\x1B$)Ca\\\x0E!)\x0F~") },
        { QStringLiteral(u"한\n한"), QByteArray("\x1B$)C\x0EGQ\x0F\n\x0EGQ\x0F") },
        { QStringLiteral("plain"), QByteArray("\x1B$)Cplain") },
        { QString(), QByteArray() },
    };
    for (const Case& c : cases) {
        const TResult<QByteArray, TCodePageError> bytes = EncodeText(c.Text, 50225, TBomType::bomUnknown);
        ASSERT_TRUE(bytes) << c.Text.toStdString();
        EXPECT_EQ(bytes.Value(), c.Bytes) << c.Text.toStdString();
        // Decoding reads the encoder's own output, so every case also checks that it round-trips.
        const TResult<QString, TCodePageError> text = DecodeText(bytes.Value(), 50225);
        ASSERT_TRUE(text);
        EXPECT_EQ(text.Value(), c.Text);
    }
    // The controls stay where they are.
    const TResult<QString, TCodePageError> text = DecodeText(QByteArray("\x1A\x1C\x7F"), 50225);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.Value(), QStringLiteral(u"\u001A\u001C\u007F"));
}

TEST(Iso2022KrPage, RefusesWhatThePageCannotHold)
{
    // Each refused character comes second, after one ASCII letter, so the expected position 2
    // counts characters from one.
    for (const QString& text : { QStringLiteral(u"a₩"), QStringLiteral(u"a丂"), QStringLiteral(u"a\u001Bb") }) {
        const TResult<QByteArray, TCodePageError> bytes = EncodeText(text, 50225, TBomType::bomUnknown);
        ASSERT_FALSE(bytes) << text.toStdString();
        EXPECT_EQ(bytes.Reason(), TCodePageFailure::cpfUnencodable);
        EXPECT_EQ(bytes.Failure().Position, 2);
    }
    // The shifted-out pair 2F 21 is not mapped by the page. Position 6 counts bytes from one: the
    // four designation bytes and SO come first.
    const TResult<QString, TCodePageError> text = DecodeText(QByteArray("\x1B$)C\x0E\x2F\x21\x0F"), 50225);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.Failure().Position, 6);
}

TEST(Iso2022CnPage, WritesGb2312WithADesignationOnEveryLine)
{
    struct Case {
        QString Text;
        QByteArray Bytes;
    };
    // Each line break ends the shifted run, and ESC $ ) A is written again before the next
    // Chinese. Two CR LF pairs in a row still get only one designation, and two characters in a
    // row share one SO.
    const Case cases[] = {
        { QStringLiteral(u"中a\n文"), QByteArray("\x1B$)A\x0EVP\x0F"
                                                 "a\n\x1B$)A\x0END\x0F") },
        { QStringLiteral(u"中\r\n\r\n文"), QByteArray("\x1B$)A\x0EVP\x0F\r\n\r\n\x1B$)A\x0END\x0F") },
        { QStringLiteral(u"中文"), QByteArray("\x1B$)A\x0EVPND\x0F") },
    };
    for (const Case& c : cases) {
        const TResult<QByteArray, TCodePageError> bytes = EncodeText(c.Text, 50227, TBomType::bomUnknown);
        ASSERT_TRUE(bytes) << c.Text.toStdString();
        EXPECT_EQ(bytes.Value(), c.Bytes) << c.Text.toStdString();
        const TResult<QString, TCodePageError> text = DecodeText(bytes.Value(), 50227);
        ASSERT_TRUE(text);
        EXPECT_EQ(text.Value(), c.Text);
    }
}

TEST(Iso2022CnPage, RefusesTraditionalCharactersAndCnsPlanes)
{
    // Not in GB 2312; the CNS 11643 planes, which could hold it, are not in the page.
    const TResult<QByteArray, TCodePageError> bytes = EncodeText(QStringLiteral(u"中體"), 50227, TBomType::bomUnknown);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.Failure().Position, 2);
    // ESC $ ) G designates a CNS 11643 plane that 50227 does not hold, so reading fails at the
    // escape's first byte, position 2 after the 'a'.
    const TResult<QString, TCodePageError> text = DecodeText(QByteArray("a\x1B$)G\x0E\x44\x21\x0F"), 50227);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.Reason(), TCodePageFailure::cpfInvalidBytes);
    EXPECT_EQ(text.Failure().Position, 2);
}

} // namespace
} // namespace pyrax
