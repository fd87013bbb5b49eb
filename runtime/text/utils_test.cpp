/*
 * Tests the arrays and NaturalCompareText. The comparison is checked against fixed expectations in
 * both argument orders. It is also checked against LiteralRewrite, which builds the rewritten
 * texts with every "9" and compares them upper-cased, on the fixed cases and on random texts. One
 * more test shows that very long digit runs compare without building huge texts.
 */
#include "runtime/text/utils.h"

#include "runtime/storage/base64.h"

#include <gtest/gtest.h>

#include <random>

namespace pyrax {
namespace {

// Reduces a comparison result to -1, 0 or 1, so results of different comparers can be tested for
// equality.
int Sign(int v)
{
    return (v > 0) - (v < 0);
}

// The rewrite spelled out literally, "9"s and all, as the reference.
QString LiteralRewrite(QString s, bool dropZeros)
{
    auto nonZeroFollows = [&s](qsizetype from) {
        for (qsizetype j = from; j < s.size(); ++j)
            if (s[j] >= u'1' && s[j] <= u'9')
                return true;
        return false;
    };
    qsizetype pos = 0;
    qsizetype mark = -1;
    while (pos < s.size()) {
        const QChar c = s[pos];
        // With drop zeros, a "0" is removed when a digit 1 to 9 follows anywhere later; pos stays
        // put so the next character moves into its place.
        if (c == u'0' && dropZeros && nonZeroFollows(pos + 1)) {
            s.remove(pos, 1);
            continue;
        }
        const bool digit = c >= u'0' && c <= u'9';
        // The mark remembers the first digit since the last run, possibly a zero, and is where
        // that run's "9"s go.
        if (digit && mark < 0)
            mark = pos;
        if (c >= u'1' && c <= u'9') {
            qsizetype n = 0;
            while (pos + n < s.size() && s[pos + n] >= u'0' && s[pos + n] <= u'9')
                ++n;
            // For "a12" the mark is at 1 and the run has two digits, so 640 "9"s go in at 1 and
            // pos jumps past them and the run.
            s.insert(mark, QString(n * 320, u'9'));
            pos += n * 320 + n;
            mark = -1;
        } else {
            ++pos;
        }
    }
    return s;
}

int LiteralNaturalCompare(const QString& a, const QString& b, bool dropZeros)
{
    auto hasDigit = [](const QString& s) {
        for (QChar c : s)
            if (c >= u'0' && c <= u'9')
                return true;
        return false;
    };
    auto upper = [](QString s) {
        for (QChar& c : s)
            c = QChar(QChar::toUpper(c.unicode()));
        return s;
    };
    // The rewrite applies only when both texts contain a digit; otherwise plain upper-cased text
    // is compared.
    if (hasDigit(a) && hasDigit(b))
        return Sign(QString::compare(upper(LiteralRewrite(a, dropZeros)), upper(LiteralRewrite(b, dropZeros))));
    return Sign(QString::compare(upper(a), upper(b)));
}

TEST(NaturalCompareText, OrdersNumbersByValue)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool dropZeros;
        int expected;
    };
    const Case cases[] = {
        { u"Datei2", u"Datei10", false, -1 },
        { u"Datei10", u"Datei11", false, -1 },
        { u"Datei10", u"datei10", false, 0 },
        { u"x", u"X5", false, -1 }, // one has no digit: plain text
        { u"b", u"A5", false, 1 },
        { u"Bild007", u"Bild7", true, 0 },
        { u"Bild007", u"Bild7", false, -1 },
        { u"Bild007", u"Bild17", true, -1 },
        { u"a9", u"a10", true, -1 },
        { u"", u"1", false, -1 },
        { u"", u"", false, 0 },
        { u"10", u"9", false, 1 },
        { u"a_1", u"a[1", false, 1 }, // "_" is above "[" after upper-casing
        { u"ä1", u"Ä1", false, 0 },
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf16(c.a);
        const QString b = QString::fromUtf16(c.b);
        EXPECT_EQ(Sign(NaturalCompareText(a, b, c.dropZeros)), c.expected)
            << a.toStdString() << " vs " << b.toStdString();
        // Swapping the arguments must flip the sign.
        EXPECT_EQ(Sign(NaturalCompareText(b, a, c.dropZeros)), -c.expected);
        EXPECT_EQ(LiteralNaturalCompare(a, b, c.dropZeros), c.expected);
    }
}

TEST(NaturalCompareText, AgreesWithTheLiteralRewriteOnRandomTexts)
{
    // A fixed seed makes every run test the same 20000 rounds.
    std::mt19937 random(20261214);
    // Repeated zeros exercise dropping, and several digits exercise the run weighting; both letter
    // cases and punctuation below and above the letters are mixed in.
    const QString alphabet = QStringLiteral("0001599aAbZ_ .");
    std::uniform_int_distribution<int> lengthOf(0, 12);
    std::uniform_int_distribution<int> charOf(0, static_cast<int>(alphabet.size()) - 1);
    auto randomText = [&] {
        QString s;
        for (int n = lengthOf(random); n > 0; --n)
            s += alphabet[charOf(random)];
        return s;
    };
    for (int round = 0; round < 20000; ++round) {
        const QString a = randomText();
        QString b = randomText();
        // Every fourth round compares a text with itself, and the next one with a copied start,
        // which exercises the common-prefix skip.
        if (round % 4 == 0)
            b = a;
        else if (round % 4 == 1)
            b = a.left(lengthOf(random)) + b; // a shared start
        // Rounds alternate between drop zeros on and off.
        const bool dropZeros = round % 2 == 0;
        ASSERT_EQ(Sign(NaturalCompareText(a, b, dropZeros)), LiteralNaturalCompare(a, b, dropZeros))
            << a.toStdString() << " vs " << b.toStdString() << " drop " << dropZeros;
    }
}

TEST(NaturalCompareText, LongDigitRunsNeedNoHugeTexts)
{
    // Rewritten literally, these runs would become about 64 million "9"s each; the 200001-digit
    // run must still sort after the 200000-digit one despite its smaller digits.
    const QString a = QStringLiteral("n") + QString(200000, u'7');
    const QString b = QStringLiteral("n") + QString(200001, u'1');
    EXPECT_LT(NaturalCompareText(a, b, false), 0);
    EXPECT_EQ(NaturalCompareText(a, a, true), 0);
}

TEST(IntArray, FillRangeAndAccess)
{
    TIntArray a;
    a.FillRange(5, 3);
    EXPECT_EQ(a.FItems, (std::vector<std::int32_t>{ 3, 4, 5 }));
    a.FillRange(4, 4);
    EXPECT_EQ(a.FItems, (std::vector<std::int32_t>{ 4 }));
    a.FillRange(-2, 0);
    EXPECT_EQ(a.FItems, (std::vector<std::int32_t>{ -2, -1, 0 }));

    a.AssignDynArray({ 7, 8 });
    a.Add(9);
    const std::int32_t more[] = { 10, 11 };
    a.AddArray(more);
    EXPECT_EQ(a.GetCount(), 5);
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_EQ(a.Get(0), 7);
    EXPECT_EQ(a.GetLast(), 11);
    a.AssignDynArray({});
    EXPECT_TRUE(a.IsEmpty());

    TIntArray top;
    // Ends at the top of the int32 range are filled without overflow.
    top.FillRange(INT32_MAX, INT32_MAX - 1);
    EXPECT_EQ(top.FItems, (std::vector<std::int32_t>{ INT32_MAX - 1, INT32_MAX }));
}

TEST(StringArray, Operations)
{
    TStringArray a;
    // An empty array gives an empty last string, and SetLast adds nothing.
    EXPECT_EQ(a.GetLast(), QString());
    a.SetLast(QStringLiteral("ignored"));
    EXPECT_EQ(a.GetCount(), 0);

    a.AssignDynArray({ QStringLiteral("ab"), QStringLiteral("c") });
    a.Add(QStringLiteral("d"));
    a.SetLast(QStringLiteral("e"));
    EXPECT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a.GetLast(), QStringLiteral("e"));
    EXPECT_EQ(a.Join(), QStringLiteral("abce"));
    a.AssignDynArray({});
    EXPECT_EQ(a.Join(), QString());
}

TEST(StringArray, LoadFromBase64ListDecodesEachLineAndReplacesTheContent)
{
    TStringArray a;
    a.Add(QStringLiteral("old"));
    // Non-ASCII text checks that decoding returns the same characters; the empty line decodes to
    // an empty string.
    const QString wide = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                           "e \xE2\x82\xAC \xC4\x80");
    a.LoadFromBase64List({ EncodeBase64(QStringLiteral("a b")).trimmed(), EncodeBase64(wide).trimmed(), QString() });
    EXPECT_EQ(a.FItems, (QStringList{ QStringLiteral("a b"), wide, QString() }));
    // An empty list empties the array.
    a.LoadFromBase64List({});
    EXPECT_EQ(a.GetCount(), 0);
}

} // namespace
} // namespace pyrax
