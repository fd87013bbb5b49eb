/*
 * Pins down the stored Base64 form. The tests cover line breaks at 76 characters, exact encodings
 * for known texts, round trips, white-space tolerance and the Windows-1252 reading of bytes after
 * a false UTF-8 mark. They also check that malformed input is refused.
 */
#include "runtime/storage/base64.h"

#include <QtCore/QList>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

QString Repeat(QChar c, int n)
{
    return QString(n, c);
}

// Worked lengths: 56 and 57 characters both give 4 * 19 = 76 characters plus CR LF, 78 in all. 58
// characters give 4 * 20 = 80 plus CR LF, 82 in all. 114 characters give 152 plus two breaks, at
// 76 and at 76 + 2 + 76 = 154.
TEST(Base64, LineBreaksAfterEvery76Characters)
{
    struct Case {
        int chars;
        qsizetype length;
        QList<qsizetype> breaks;
    };
    // n Windows-1252 characters give 4 * ceil(n / 3) Base64 characters.
    const Case cases[] = {
        { 0, 0, {} },
        { 1, 4, {} },
        { 56, 78, { 76 } }, // 76 characters: CR LF at the very end too
        { 57, 78, { 76 } },
        { 58, 82, { 76 } }, // 76, CR LF, 4 more
        { 114, 156, { 76, 154 } },
    };
    for (const auto& c : cases) {
        const QString encoded = EncodeBase64(Repeat(u'a', c.chars));
        EXPECT_EQ(encoded.size(), c.length) << c.chars;
        QList<qsizetype> breaks;
        // Every CR found must be followed by LF, and its position is recorded.
        for (qsizetype i = encoded.indexOf(u'\r'); i >= 0; i = encoded.indexOf(u'\r', i + 1)) {
            EXPECT_EQ(encoded.mid(i, 2), QStringLiteral("\r\n"));
            breaks << i;
        }
        EXPECT_EQ(breaks, c.breaks) << c.chars;
        EXPECT_EQ(DecodeBase64(encoded), Repeat(u'a', c.chars));
        // The byte form is the same, breaks included.
        EXPECT_EQ(EncodeBase64Latin1(Repeat(u'a', c.chars)), encoded.toLatin1()) << c.chars;
    }
}

TEST(Base64, FiftySevenAndFiftyEightCharacters)
{
    const QString e57 = EncodeBase64(Repeat(u'x', 57));
    EXPECT_TRUE(e57.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(e57.indexOf(u'\r'), 76);
    EXPECT_EQ(e57.size(), 78);
    // 57 bytes fill exactly 76 characters; the 58th needs a padded group.
    const QString e58 = EncodeBase64(Repeat(u'x', 58));
    EXPECT_EQ(e58.mid(76, 2), QStringLiteral("\r\n"));
    // After the break, the 58th byte forms its own group with two padding characters.
    EXPECT_EQ(e58.mid(78), QStringLiteral("eA=="));
}

TEST(Base64, KnownForms)
{
    struct Case {
        const char16_t* text;
        const char* base64;
    };
    const Case cases[] = {
        { u"", "" },
        { u"Hallo", "SGFsbG8=" },
        { u"\u00E4\u20AC", "5IA=" },                    // Windows-1252 bytes E4 80
        { u"\u0100", "77u/xIA=" },                      // EF BB BF + UTF-8 C4 80
        { u"\u00EF\u00BB\u00BFx", "77u/w6/Cu8K/eA==" }, // would look like the UTF-8 mark
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(EncodeBase64(text), QLatin1StringView(c.base64));
        EXPECT_EQ(EncodeBase64Latin1(text), QByteArray(c.base64));
        EXPECT_EQ(DecodeBase64(QString::fromLatin1(c.base64)), text);
    }
}

TEST(Base64, EveryTextRoundTrips)
{
    const char16_t* texts[] = {
        u"",
        u"a",
        u"line 1\r\nline 2\r\n",
        u"  leading and trailing  ",
        u"<tag attr=\"&\"/>",
        u"\u0100\u03A9\u20AC\u6F22",
        u"mixed \u00E4 and \u6F22",
        u"\U0001F600 emoji",
        u"\u0081\u008D\u008F\u0090\u009D",
        u"\u00EF\u00BB\u00BF",
        u"\u00EF\u00BB\u00BF\u6F22",
    };
    for (const char16_t* t : texts) {
        const QString text = QString::fromUtf16(t);
        bool ok = false;
        EXPECT_EQ(DecodeBase64(EncodeBase64(text), &ok), text);
        EXPECT_TRUE(ok);
    }
    // 500 CJK characters encode far past one line, so decoding has to cross many CR LF breaks.
    const QString longText = Repeat(u'\u6F22', 500) + QStringLiteral("end");
    EXPECT_EQ(DecodeBase64(EncodeBase64(longText)), longText);
}

TEST(Base64, DecodingIgnoresWhiteSpace)
{
    EXPECT_EQ(DecodeBase64(u" SGF\r\nsb\tG8= \n"), QStringLiteral("Hallo"));
    // Input made only of white space reads as empty input and gives the empty text.
    EXPECT_EQ(DecodeBase64(u"\r\n"), QString());
}

TEST(Base64, BytesThatOnlyLookLikeUtf8AreWindows1252)
{
    // EF BB BF followed by a byte that is no valid UTF-8.
    const QByteArray bytes("\xEF\xBB\xBF\xE4", 4);
    // The whole sequence, including the three mark bytes, reads as Windows-1252.
    EXPECT_EQ(StoredBytesToText(bytes), QString::fromUtf16(u"\u00EF\u00BB\u00BF\u00E4"));
    EXPECT_EQ(DecodeBase64(EncodeBase64Bytes(bytes)), QString::fromUtf16(u"\u00EF\u00BB\u00BF\u00E4"));
}

TEST(Base64, InvalidInputGivesEmptyTextAndFailure)
{
    // Each string holds one fault: a character outside the alphabet, padding in the middle, data
    // after the padding, or non-ASCII characters.
    const char16_t* invalid[] = { u"SGF*bG8=", u"SG=sbG8=", u"SGFsbG8=x=", u"\u00E4\u00E4\u00E4\u00E4" };
    for (const char16_t* t : invalid) {
        bool ok = true;
        EXPECT_EQ(DecodeBase64(QString::fromUtf16(t), &ok), QString()) << QString::fromUtf16(t).toStdString();
        EXPECT_FALSE(ok) << QString::fromUtf16(t).toStdString();
    }
    bool ok = false;
    EXPECT_EQ(DecodeBase64(u"", &ok), QString());
    EXPECT_TRUE(ok);
    // Missing padding is tolerated.
    EXPECT_EQ(DecodeBase64(u"SGFsbG8", &ok), QStringLiteral("Hallo"));
    EXPECT_TRUE(ok);
}

} // namespace
} // namespace pyrax
