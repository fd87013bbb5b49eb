// The exact search must give QStringView::indexOf's answers for every start,
// on texts made of few letters (many near misses, overlapping candidates)
// and around the ends of the text, where the eight-unit blocks stop.
#include "runtime/text/findunits.h"

#include "runtime/text/stringutils.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

namespace pyrax {
namespace {

QString RandomUnits(std::mt19937& rng, int length, int alphabet)
{
    std::uniform_int_distribution<int> unit(0, alphabet - 1);
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(static_cast<char16_t>(unit(rng) == 0 ? 0xD83D : u'a' + unit(rng)));
    return text;
}

TEST(FindUnits, SameAnswersAsIndexOfForEveryStart)
{
    std::mt19937 rng(20261214);
    for (int round = 0; round < 4000; ++round) {
        const int alphabet = 2 + round % 3;
        const QString text = RandomUnits(rng, round % 70, alphabet);
        const QString term = RandomUnits(rng, 1 + round % 9, alphabet);
        for (qsizetype from = 0; from <= text.size() + 1; ++from) {
            ASSERT_EQ(FindUnits(text, term, from), QStringView(text).indexOf(term, from))
                << "text " << text.toStdString() << " term " << term.toStdString() << " from " << from;
        }
    }
}

TEST(FindUnits, EdgesOfTextAndTerm)
{
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    const struct {
        const char16_t* Term;
        qsizetype From;
        qsizetype Expected;
    } cases[] = {
        { u"", 0, 0 },
        { u"", 36, 36 },
        { u"", 37, -1 },
        { u"a", 0, 0 },
        { u"789", 0, 33 },
        { u"89", 34, 34 },
        { u"9", 35, 35 },
        { u"9", 36, -1 },
        { u"abc", -5, 0 },
        { u"abc", 1, -1 },
        { u"z0", 0, 25 },
        { u"xyz0123456789", 0, 23 },
        { u"abcdefghijklmnopqrstuvwxyz0123456789", 0, 0 },
        { u"abcdefghijklmnopqrstuvwxyz01234567890", 0, -1 },
        { u"ac", 0, -1 },
        { u"A", 0, -1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindUnits(text, QStringView(c.Term), c.From), c.Expected)
            << QString::fromUtf16(c.Term).toStdString() << " from " << c.From;
    }
}

// Ignoring case, the search must find what an exact search finds in the
// upper-cased text, for every start: on letters whose cases differ, units
// that upper-case to a plain letter (long s, dotless i, micro sign), a
// title-case letter with three forms, two lower-case sigmas, a letter
// without an upper case (sharp s), digits and a surrogate half.
TEST(FindUnits, IgnoringCaseFindsWhatTheUpperCasedTextHolds)
{
    const char16_t units[] = { u'a',   u'A',   u's',   u'S',   0x017F, u'i',   u'I',   0x0131, 0x00B5, 0x039C,
                               0x03BC, 0x01C4, 0x01C5, 0x01C6, 0x03C3, 0x03C2, 0x03A3, 0x00DF, u'1',   0xD83D };
    constexpr int kUnits = static_cast<int>(std::size(units));
    std::mt19937 rng(20261216);
    const auto randomText = [&](int length, int alphabet) {
        std::uniform_int_distribution<int> pick(0, alphabet - 1);
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar(units[pick(rng)]);
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const int alphabet = 3 + round % (kUnits - 2);
        const QString text = randomText(round % 60, alphabet);
        const QString upperTerm = UpCaseUnits(randomText(1 + round % 5, alphabet));
        const QString upperText = UpCaseUnits(text);
        const TFindUnitsIgnoringCase finder(upperTerm);
        for (qsizetype from = -1; from <= text.size() + 1; ++from) {
            ASSERT_EQ(finder.FindIn(text, from), FindUnits(upperText, upperTerm, from))
                << "text " << text.toStdString() << " term " << upperTerm.toStdString() << " from " << from;
        }
    }
    EXPECT_EQ(TFindUnitsIgnoringCase(u"").FindIn(u"abc", 2), 2);
    EXPECT_EQ(TFindUnitsIgnoringCase(u"FENSTER").FindIn(QStringLiteral("Ein fEnStEr und ein FENSTER"), 5), 20);
}

// Counting finds the hits that repeated searches from each hit's end find,
// stops at a start limit (a hit that begins before it and ends behind it
// counts) or after the most hits asked for, and says where a search goes on.
TEST(FindUnits, CountingIgnoringCaseTakesTheHitsRepeatedSearchesFind)
{
    std::mt19937 rng(1216);
    const char16_t units[] = { u'a', u'A', u'b', u's', 0x017F, u'S' };
    for (int round = 0; round < 3000; ++round) {
        std::uniform_int_distribution<int> pick(0, 2 + round % 4);
        QString text;
        for (int i = 0; i < round % 80; ++i)
            text += QChar(units[pick(rng)]);
        QString term;
        for (int i = 0; i < 1 + round % 3; ++i)
            term += QChar(units[pick(rng)]);
        const QString upperTerm = UpCaseUnits(term);
        const TFindUnitsIgnoringCase finder(upperTerm);
        const qsizetype from = round % 7;
        const qsizetype startLimit = text.size() - round % 5;
        const qsizetype maxHits = round % 3 == 0 ? 2 : 1000;

        std::vector<qsizetype> expected;
        qsizetype position = from;
        for (;;) {
            const qsizetype at = finder.FindIn(text, position);
            if (at < 0 || at >= startLimit || static_cast<qsizetype>(expected.size()) == maxHits)
                break;
            expected.push_back(at);
            position = at + upperTerm.size();
        }
        const qsizetype expectedPosition = static_cast<qsizetype>(expected.size()) == maxHits
                                               ? position
                                               : std::max(position, std::max(from, startLimit));
        std::vector<qsizetype> found;
        const TFindUnitsIgnoringCase::TCount count =
            finder.CountIn(text, from, startLimit, maxHits, [&](qsizetype at) { found.push_back(at); });
        ASSERT_EQ(found, expected) << "text " << text.toStdString() << " term " << term.toStdString();
        ASSERT_EQ(count.Hits, static_cast<qsizetype>(found.size()));
        ASSERT_EQ(count.Position, expectedPosition)
            << "text " << text.toStdString() << " term " << term.toStdString() << " from " << from;
    }
}

} // namespace
} // namespace pyrax
