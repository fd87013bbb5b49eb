#include "engine/sources/naturalkey.h"

#include "runtime/text/stringutils.h"
#include "runtime/text/utils.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The order of two texts by their keys, as a sort compares them: the natural
// keys when both hold a digit, else the texts in upper case.
int CompareByKeys(const QString& a, const QString& b, bool dropZeros)
{
    if (HasDigit(a) && HasDigit(b))
        return Sign(NaturalSortKey(a, dropZeros).compare(NaturalSortKey(b, dropZeros)));
    return Sign(UpCaseUnits(a).compare(UpCaseUnits(b)));
}

TEST(NaturalSortKey, OrdersAsNaturalCompareText)
{
    // Runs of digits, zeros, nines, and units just below and above "9"
    // (":" and "8"), in random texts: every pair orders as the comparison does.
    const QString units = u"aA0019998:.b~\u00e4\u00c4 5"_s;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> unit(0, static_cast<int>(units.size()) - 1);
    std::uniform_int_distribution<int> length(0, 9);
    std::vector<QString> texts = { u""_s, u"9"_s, u"10"_s, u"9a"_s, u"09"_s, u"0"_s, u"00"_s, u"a0b1"_s };
    for (int i = 0; i < 600; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += units[unit(random)];
        texts.push_back(text);
    }
    int checked = 0;
    for (const bool dropZeros : { false, true }) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i; j < texts.size(); j += 7) {
                const QString& a = texts[i];
                const QString& b = texts[j];
                ASSERT_EQ(CompareByKeys(a, b, dropZeros), Sign(NaturalCompareText(a, b, dropZeros)))
                    << a.toStdString() << " / " << b.toStdString() << " dropZeros " << dropZeros;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 50000);
}

TEST(NaturalSortKey, LongRunsOfDigits)
{
    // Runs whose "9"s pass 65,536 units still order by their length.
    const QString longer = u"a"_s + QString(300, u'1');
    const QString shorter = u"a"_s + QString(250, u'9') + u"b"_s;
    for (const bool dropZeros : { false, true }) {
        EXPECT_EQ(CompareByKeys(shorter, longer, dropZeros), Sign(NaturalCompareText(shorter, longer, dropZeros)));
        EXPECT_EQ(CompareByKeys(longer, shorter, dropZeros), Sign(NaturalCompareText(longer, shorter, dropZeros)));
    }
}

} // namespace
} // namespace pyrax
