// The exact search must give QStringView::indexOf's answers for every start,
// on texts made of few letters (many near misses, overlapping candidates)
// and around the ends of the text, where the eight-unit blocks stop.
#include "runtime/text/findunits.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <random>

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

} // namespace
} // namespace pyrax
