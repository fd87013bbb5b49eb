#include "runtime/text/lineranges.h"

#include "runtime/text/lines.h"

#include <gtest/gtest.h>

#include <random>

namespace pyrax {
namespace {

// Checks that the ranges cut `text` exactly as TLines does: same number of
// lines, same texts, same breaks.
void ExpectSameCutAsLines(const QString& text, const std::string& name)
{
    const TLines lines(text);
    const TLineRanges ranges(text);
    ASSERT_EQ(ranges.Count(), lines.GetCount()) << name;
    for (qsizetype i = 0; i < ranges.Count(); ++i) {
        ASSERT_EQ(ranges.LineText(i), lines.GetLine(i)->Text()) << name << ", line " << i;
        ASSERT_EQ(ranges[i].Break, lines.GetLine(i)->LineBreak()) << name << ", line " << i;
    }
}

TEST(LineRanges, CutLikeLines)
{
    const QString nul(QChar(0));
    const struct {
        const char* Name;
        QString Text;
    } cases[] = {
        { "empty", QString() },
        { "one line without break", QStringLiteral("abc") },
        { "LF", QStringLiteral("a\nb\n") },
        { "CR LF", QStringLiteral("a\r\nb\r\n") },
        { "CR", QStringLiteral("a\rb") },
        { "CR CR LF", QStringLiteral("a\r\r\nb") },
        { "LF CR", QStringLiteral("a\n\rb") },
        { "empty lines", QStringLiteral("\n\n\r\n\r") },
        { "NUL ends a line and is dropped", QStringLiteral("a") + nul + QStringLiteral("b") + nul },
        { "NUL then LF", QStringLiteral("a") + nul + QStringLiteral("\nb") },
        { "control units that break nothing", QStringLiteral("a\tb\x0b\x0c"
                                                             "c\n") },
        { "text ending in CR", QStringLiteral("a\nb\r") },
        { "non-ASCII", QString::fromUtf16(u"äöü\n\u2028x\r\n😀") },
    };
    for (const auto& c : cases)
        ExpectSameCutAsLines(c.Text, c.Name);
}

// Large texts are cut in pieces on several threads; breaks that straddle or
// touch a piece border must come out as on one thread.
TEST(LineRanges, LargeTextsCutInPiecesLikeLines)
{
    constexpr qsizetype kPiece = qsizetype{ 1 } << 20;
    const QString breaks[] = { QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n"), QString(QChar(0)) };
    for (int shift = -2; shift <= 1; ++shift) {
        for (const QString& lineBreak : breaks) {
            QString text(3 * kPiece + 100, QLatin1Char('x'));
            // A break right at (or around) each border, and a few short lines.
            for (qsizetype border = kPiece; border < text.size(); border += kPiece)
                text.replace(border + shift, lineBreak.size(), lineBreak);
            for (qsizetype at = 17; at < text.size(); at += 300'001)
                text[at] = QLatin1Char('\n');
            ExpectSameCutAsLines(text, "shift " + std::to_string(shift) + ", break "
                                           + std::to_string(lineBreak.isEmpty() ? 0 : lineBreak.front().unicode()));
        }
    }
    // One line longer than a piece, and random breaks everywhere.
    ExpectSameCutAsLines(QString(2 * kPiece + 3, QLatin1Char('y')), "one long line");
    std::mt19937 rng(7);
    const char16_t units[] = { u'a', u'b', u'\r', u'\n', u'a', u'b', u'c', 0 };
    QString text;
    text.resize(3 * kPiece);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(units[rng() % 8]);
    ExpectSameCutAsLines(text, "random");
}

// Numbering the runs of empty lines changes a comparison only when an empty
// line has a line with text behind it: the answer is the one the cut gives.
TEST(LineRanges, AnEmptyLineBeforeALineWithText)
{
    const QString nul(QChar(0));
    const struct {
        QString Text;
        bool Expected;
    } cases[] = {
        { QString(), false },
        { QStringLiteral("a\r\nb\r\n"), false },
        { QStringLiteral("a\r\n\r\n"), false }, // the empty line is the last
        { QStringLiteral("a\r\n\r\nb"), true },
        { QStringLiteral("\nb"), true },      // an empty first line
        { QStringLiteral("a\r\r\nb"), true }, // CR, then CR LF on a line of its own
        { QStringLiteral("a\r\nb\r"), false },
        { QStringLiteral("a") + nul + nul + QStringLiteral("b"), true }, // NUL ends a line
        { QStringLiteral("a\n\n\n"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasEmptyLineBeforeText(c.Text), c.Expected) << c.Text.toStdString();

    // Against the cut itself, on random texts.
    std::mt19937 rng(11);
    const char16_t units[] = { u'a', u'\r', u'\n', 0, u'b', u'\n' };
    for (int round = 0; round < 2000; ++round) {
        QString text;
        for (int i = static_cast<int>(rng() % 12); i > 0; --i)
            text += QChar(units[rng() % 6]);
        const TLineRanges ranges(text);
        bool expected = false;
        for (qsizetype i = 0; i < ranges.Count() && !expected; ++i)
            for (qsizetype j = i + 1; j < ranges.Count() && !expected; ++j)
                expected = ranges[i].Length == 0 && ranges[j].Length > 0;
        ASSERT_EQ(HasEmptyLineBeforeText(text), expected) << round;
    }
}

} // namespace
} // namespace pyrax
