/*
 * Checks the byte routines against byte-at-a-time reference versions on random texts, then against
 * hand-picked cases. The random texts reach past several sixteen-byte blocks, so the block paths,
 * their edges and the tail loops all run. Fixed seeds make every run repeat the same texts.
 */
#include "engine/sources/searchbytes.h"

#include <gtest/gtest.h>

#include <random>

namespace pyrax {
namespace {

// The routines one byte at a time, as the reference for the block-wise ones.
qsizetype NaiveFind(QByteArrayView bytes, QByteArrayView term, bool ignoreCase, qsizetype from)
{
    // Folds only ASCII letters, matching the per-letter mask of TByteTerm.
    const auto fold = [ignoreCase](char c) {
        return ignoreCase && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? char(c | 0x20) : c;
    };
    for (qsizetype i = from; i + term.size() <= bytes.size(); ++i) {
        qsizetype k = 0;
        while (k < term.size() && fold(bytes[i + k]) == fold(term[k]))
            ++k;
        if (k == term.size())
            return i;
    }
    return -1;
}

qsizetype NaiveBreaks(QByteArrayView bytes, qsizetype from, qsizetype to)
{
    qsizetype count = 0;
    for (qsizetype i = from; i < to; ++i) {
        // Whether an LF follows a CR is looked up in the whole text, not only below to, as in
        // CountLineBreakBytes.
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++count;
    }
    return count;
}

// Texts of a few kinds of bytes, long enough for several blocks of sixteen.
QByteArray RandomText(std::mt19937& random, qsizetype size)
{
    // '@' and '`', and also '[' and '{', differ only in bit 20 hex, so folding a non-letter by
    // mistake would show up. '\xc5' adds a byte above 7F hex.
    static const char kBytes[] = { 'a', 'A', 'b', 'B', '@', '`', '\r', '\n', 'x', '\xc5', '[', '{' };
    std::uniform_int_distribution<int> pick(0, int(sizeof(kBytes)) - 1);
    QByteArray text(size, '\0');
    for (char& c : text)
        c = kBytes[pick(random)];
    return text;
}

TEST(SearchBytes, FindsTheTermAsOneByteAtATimeWould)
{
    std::mt19937 random(11);
    // The twenty-byte term is longer than a block, and "a\rb" puts a line end inside a term.
    const QByteArray terms[] = { "a", "ab", "aB@", "`b", "a\rb", "bab", "abaBab", "xxxxxxxxxxxxxxxxxxxx" };
    for (int round = 0; round < 300; ++round) {
        // Text sizes run from 0 to 69 bytes, covering texts shorter than one block as well as
        // texts with several blocks and a tail.
        const QByteArray text = RandomText(random, round % 70);
        for (const QByteArray& term : terms) {
            for (const bool ignoreCase : { false, true }) {
                const TByteTerm finder(term, ignoreCase);
                // from reaches the text size itself, where FindIn must answer -1.
                for (qsizetype from = 0; from <= text.size(); from += 7) {
                    ASSERT_EQ(finder.FindIn(text, from), NaiveFind(text, term, ignoreCase, from))
                        << text.toHex().toStdString() << " " << term.toStdString() << " " << ignoreCase << " " << from;
                }
            }
        }
    }
    // Only letters fold: "@" (40 hex) is no "`" (60 hex).
    EXPECT_EQ(TByteTerm("@", true).FindIn("``@", 0), 2);
    EXPECT_EQ(TByteTerm("STRUCT", true).FindIn("typedef struct x", 0), 8);
    EXPECT_EQ(TByteTerm("STRUCT", false).FindIn("typedef struct x", 0), -1);
}

TEST(SearchBytes, CountsLineEndsAsTLinesCutsThem)
{
    std::mt19937 random(5);
    for (int round = 0; round < 400; ++round) {
        const QByteArray text = RandomText(random, round % 90);
        for (qsizetype from = 0; from <= text.size(); from += 5) {
            // to starts at from, so empty ranges are checked too and must count zero.
            for (qsizetype to = from; to <= text.size(); to += 3)
                ASSERT_EQ(CountLineBreakBytes(text, from, to), NaiveBreaks(text, from, to))
                    << text.toHex().toStdString();
            const qsizetype end = FindLineBreakByte(text, from);
            qsizetype naive = from;
            while (naive < text.size() && text[naive] != '\r' && text[naive] != '\n')
                ++naive;
            ASSERT_EQ(end, naive);
        }
    }
    struct Case {
        QByteArray text;
        qsizetype lines;
    };
    // The cases include a trailing CR LF, which adds no line, and a CR before a CR LF, which ends
    // a line of its own.
    const Case cases[] = { { "", 0 },       { "a", 1 },       { "a\r\n", 1 },  { "a\r\n\r\n", 2 }, { "\r", 1 },
                           { "\r\r\n", 2 }, { "a\rb\nc", 3 }, { "\n\n\n", 3 }, { "a\r\nb", 2 } };
    for (const Case& c : cases)
        EXPECT_EQ(CountLinesOfBytes(c.text), c.lines) << c.text.toHex().toStdString();
    // A CR LF is one line end, also when the LF lies beyond the counted part.
    EXPECT_EQ(CountLineBreakBytes("a\r\nb", 0, 2), 0);
    EXPECT_EQ(CountLineBreakBytes("a\r\nb", 0, 3), 1);
    EXPECT_EQ(SkipLineBreakByte("a\r\nb", 1), 3);
    EXPECT_EQ(SkipLineBreakByte("a\rb", 1), 2);
    EXPECT_EQ(FindLineStartByte("ab\ncd\r\nef", 8, 0), 7);
    // When floor equals at, no byte is examined and at comes back unchanged.
    EXPECT_EQ(FindLineStartByte("ab\ncd\r\nef", 8, 8), 8);
}

TEST(SearchBytes, FindsTheFirstZeroOrHighByte)
{
    const QByteArray text(200, 'a');
    EXPECT_EQ(FindZeroOrHighByte(text, 0), 200);
    EXPECT_EQ(FindZeroOrHighByte(QByteArray(), 0), 0);
    // The positions sit at block edges (15, 31, 32, 63), inside the third block (130) and in the
    // byte-wise tail after 192 (199).
    for (const qsizetype at : { 0, 15, 31, 32, 63, 130, 199 }) {
        for (const char byte : { '\0', '\x80', '\xff' }) {
            QByteArray marked = text;
            marked[at] = byte;
            EXPECT_EQ(FindZeroOrHighByte(marked, 0), at) << at;
            EXPECT_EQ(FindZeroOrHighByte(marked, at + 1), 200) << at;
        }
    }
}

} // namespace
} // namespace pyrax
