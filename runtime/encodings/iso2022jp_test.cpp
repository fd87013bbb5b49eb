#include "runtime/encodings/encodings.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

QByteArray Encoded(const QString& text, std::uint32_t codePage)
{
    const TResult<QByteArray, TCodePageError> bytes = EncodeText(text, codePage, TBomType::bomUnknown);
    EXPECT_TRUE(bytes) << codePage;
    return bytes.ValueOr(QByteArray());
}

TEST(Iso2022JpKana, WritesTheWindowsFormsOfHalfWidthKana)
{
    struct Case {
        std::uint32_t CodePage;
        QString Text;
        QByteArray Bytes;
    };
    const Case cases[] = {
        // JIS X 0208 codes, not ISO-8859-1 single shifts.
        { 50221, QStringLiteral(u"°±×§"), QByteArray("\x1B$B!k!^!_!x\x1B(B") },
        { 50222, QStringLiteral(u"°±×§"), QByteArray("\x1B$B!k!^!_!x\x1B(B") },
        // 50221 designates the kana set; 50222 shifts out to it and back.
        { 50221, QStringLiteral(u"aｱｲb"), QByteArray("a\x1B(I12\x1B(Bb") },
        { 50222, QStringLiteral(u"aｱｲb"),
          QByteArray("a\x0E"
                     "12\x0F"
                     "b") },
        { 50221, QStringLiteral(u"あｱあ"), QByteArray("\x1B$B$\"\x1B(I1\x1B$B$\"\x1B(B") },
        { 50222, QStringLiteral(u"あｱあ"),
          QByteArray("\x1B$B$\"\x0E"
                     "1\x0F$\"\x1B(B") },
        // Text ends in ASCII, every line break is written in ASCII.
        { 50222, QStringLiteral(u"ｱ"),
          QByteArray("\x0E"
                     "1\x0F") },
        { 50221, QStringLiteral(u"あ\r\nｱ"), QByteArray("\x1B$B$\"\x1B(B\r\n\x1B(I1\x1B(B") },
        // Yen sign and overline through JIS X 0201 Roman; ASCII stays ASCII.
        { 50221, QStringLiteral(u"¥A"), QByteArray("\x1B(J\\\x1B(BA") },
        // Windows' NEC row: circled digit one.
        { 50221, QStringLiteral(u"①"), QByteArray("\x1B$B-!\x1B(B") },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encoded(c.Text, c.CodePage), c.Bytes) << c.CodePage << " " << c.Text.toStdString();
        const TResult<QString, TCodePageError> back = DecodeText(c.Bytes, c.CodePage);
        ASSERT_TRUE(back) << c.CodePage;
        EXPECT_EQ(back.Value(), c.Text) << c.CodePage;
    }
}

TEST(Iso2022JpKana, RefusesWhatThePageCannotHold)
{
    struct Case {
        QString Text;
        qint64 Position;
    };
    const Case cases[] = {
        { QStringLiteral(u"aé"), 2 },       // ISO-8859-1
        { QStringLiteral(u"€"), 1 },        // not in Windows' JIS X 0208
        { QStringLiteral(u"あ丂"), 2 },     // JIS X 0212 only
        { QStringLiteral(u"简"), 1 },       // GB 2312 only
        { QStringLiteral(u"한"), 1 },       // KS X 1001 only
        { QStringLiteral(u"a\u001Bb"), 2 }, // would be read as an escape
        { QStringLiteral(u"\u000Ea"), 1 },  // would be read as a shift
    };
    for (std::uint32_t codePage : { 50221u, 50222u }) {
        for (const Case& c : cases) {
            const TResult<QByteArray, TCodePageError> bytes = EncodeText(c.Text, codePage, TBomType::bomUnknown);
            ASSERT_FALSE(bytes) << codePage << " " << c.Text.toStdString();
            EXPECT_EQ(bytes.Reason(), TCodePageFailure::cpfUnencodable);
            EXPECT_EQ(bytes.Failure().Position, c.Position) << c.Text.toStdString();
        }
    }
}

TEST(Iso2022JpKana, ReadsBothKanaFormsAndTheOldJisDesignation)
{
    const QByteArray inputs[] = {
        QByteArray("\x1B(I12\x1B(B"),
        QByteArray("\x0E"
                   "12\x0F"),
        QByteArray("\x1B)I\x0E"
                   "12\x0F"),
    };
    for (std::uint32_t codePage : { 50221u, 50222u }) {
        for (const QByteArray& bytes : inputs) {
            const TResult<QString, TCodePageError> text = DecodeText(bytes, codePage);
            ASSERT_TRUE(text) << codePage;
            EXPECT_EQ(text.Value(), QStringLiteral(u"ｱｲ"));
        }
        const TResult<QString, TCodePageError> text = DecodeText(QByteArray("\x1B$@$\"\x1B(B"), codePage);
        ASSERT_TRUE(text);
        EXPECT_EQ(text.Value(), QStringLiteral(u"あ"));
    }
}

TEST(Iso2022JpKana, ReportsBytesOutsideThePage)
{
    struct Case {
        QByteArray Bytes;
        qint64 Position;
    };
    const Case cases[] = {
        { QByteArray("ab\xE9"), 3 },               // 8-bit byte
        { QByteArray("a\x1B$(D0!\x1B(B"), 2 },     // JIS X 0212
        { QByteArray("\x1B$B\x7F\x7F\x1B(B"), 4 }, // no such code
        { QByteArray("\x1B(I\x7A\x1B(B"), 4 },     // beyond the kana
        { QByteArray("\x1B$B$"), 4 },              // ends inside a character
    };
    for (const Case& c : cases) {
        const TResult<QString, TCodePageError> text = DecodeText(c.Bytes, 50221);
        ASSERT_FALSE(text) << c.Bytes.toHex().toStdString();
        EXPECT_EQ(text.Reason(), TCodePageFailure::cpfInvalidBytes);
        EXPECT_EQ(text.Failure().Position, c.Position) << c.Bytes.toHex().toStdString();
    }
}

} // namespace
} // namespace pyrax
