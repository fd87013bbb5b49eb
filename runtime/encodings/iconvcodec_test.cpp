/*
 * Tests the iconv codecs and the page codecs through the public EncodeText, DecodeText and
 * CanConvertToCodePage calls, plus IconvByteTable and IconvHasCharset directly. The first two
 * tests are table-driven: round trips to exact bytes, and refusals at expected positions. One test
 * covers Johab's backslash and its decode errors, another the byte-table rules, and the last runs
 * conversions on eight threads at once.
 */
#include "runtime/encodings/encodings.h"

#include "runtime/encodings/iconvcodec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace pyrax {
namespace {

// Builds a byte array from ints so cases can list bytes at or above 80 hex without char sign
// problems.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Pages that used to be written as ISO-8859-1 bytes, now through iconv or our tables.
TEST(IconvAndOwnPages, WriteTheirOwnBytes)
{
    struct Case {
        std::uint32_t CodePage;
        QString Text;
        QByteArray Bytes;
    };
    // The same text gives the same bytes in five pages, so the byte array is shared by their
    // cases.
    const QByteArray ebcdic = Bytes({ 0xC1, 0xC2, 0xC3, 0x40, 0xF0, 0xF1, 0xF2, 0xF3 });
    const Case cases[] = {
        { 20423, QStringLiteral("ABC 0123"), ebcdic },
        { 20833, QStringLiteral("ABC 0123"), ebcdic },
        { 20880, QStringLiteral("ABC 0123"), ebcdic },
        { 20905, QStringLiteral("ABC 0123"), ebcdic },
        { 20924, QStringLiteral("ABC 0123"), ebcdic },
        { 20423, QStringLiteral(u"Ωλ"), Bytes({ 0x67, 0x9E }) },
        { 20880, QStringLiteral(u"Жж"), Bytes({ 0xEC, 0xAE }) },
        { 20905, QStringLiteral(u"ğŞ"), Bytes({ 0xD0, 0x7C }) },
        { 20924, QStringLiteral(u"€Š"), Bytes({ 0x9F, 0x6A }) },
        { 20833, QStringLiteral(u"ﾡ₩"), Bytes({ 0x43, 0xE0 }) },
        { 1361, QStringLiteral(u"a\\한"), Bytes({ 0x61, 0x5C, 0xD0, 0x65 }) },
        { 10010, QStringLiteral(u"ÄȘ"), Bytes({ 0x80, 0xAF }) },
        { 20106, QStringLiteral(u"Ä§ß"), Bytes({ 0x5B, 0x40, 0x7E }) },
        { 20107, QStringLiteral(u"Åä¤"), Bytes({ 0x5D, 0x7B, 0x24 }) },
        { 20108, QStringLiteral(u"Øå"), Bytes({ 0x5C, 0x7D }) },
        { 20261, QStringLiteral(u"é"), Bytes({ 0xC2, 0x65 }) },
        { 20269, QStringLiteral(u"é"), Bytes({ 0xC2, 0x65 }) },
    };
    // Each case must be convertible, encode without a byte-order mark to exactly the listed bytes,
    // and decode back to the original text.
    for (const Case& c : cases) {
        ASSERT_TRUE(CanConvertToCodePage(c.CodePage)) << c.CodePage;
        const TResult<QByteArray, TCodePageError> bytes = EncodeText(c.Text, c.CodePage, TBomType::bomUnknown);
        ASSERT_TRUE(bytes) << c.CodePage << ": " << bytes.ErrorText().toStdString();
        EXPECT_EQ(bytes.Value(), c.Bytes) << c.CodePage;
        const TResult<QString, TCodePageError> text = DecodeText(bytes.Value(), c.CodePage);
        ASSERT_TRUE(text) << c.CodePage;
        EXPECT_EQ(text.Value(), c.Text) << c.CodePage;
    }
}

TEST(IconvAndOwnPages, RefuseWhatThePageCannotHold)
{
    struct Case {
        std::uint32_t CodePage;
        QString Text;
        qint64 Position;
    };
    // In every case Position is one past the zero-based index of the refused character: in "a₩"
    // the won sign is at index 1 and is reported at 2.
    const Case cases[] = {
        { 1361, QStringLiteral(u"a₩"), 2 },       // iconv's reading of 5C, not Windows'
        { 1361, QStringLiteral(u"ab\u327E"), 3 }, // newer than the page
        { 1361, QStringLiteral(u"aé"), 2 },
        { 20880, QStringLiteral(u"Aé"), 2 },
        { 20106, QStringLiteral(u"a[b"), 2 }, // its byte is Ä here
        { 20261, QStringLiteral(u"a€"), 2 },
        { 20269, QStringLiteral(u"e\u0301"), 2 }, // no byte for a lone combining accent
        { 10010, QStringLiteral(u"ĂŞ"), 2 },      // Mac Romanian has the comma below
        { 20924, QStringLiteral(u"¤"), 1 },       // Latin-9 replaced it with the euro
    };
    for (const Case& c : cases) {
        const TResult<QByteArray, TCodePageError> bytes = EncodeText(c.Text, c.CodePage, TBomType::bomUnknown);
        ASSERT_FALSE(bytes) << c.CodePage << " " << c.Text.toStdString();
        EXPECT_EQ(bytes.Reason(), TCodePageFailure::cpfUnencodable) << c.CodePage;
        EXPECT_EQ(bytes.Failure().Position, c.Position) << c.CodePage << " " << c.Text.toStdString();
    }
}

TEST(IconvAndOwnPages, JohabReadsItsBackslashAndReportsCodesOutsideThePage)
{
    // Byte 5C must read as a backslash, not as iconv's won sign.
    const TResult<QString, TCodePageError> text = DecodeText(Bytes({ 0x5C, 0xD0, 0x65 }), 1361);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.Value(), QStringLiteral(u"\\한"));
    // The first three bytes decode; the stop falls on the character Decode refuses after iconv
    // succeeds, reported as invalid bytes at position 4.
    const TResult<QString, TCodePageError> outside = DecodeText(Bytes({ 0x61, 0xD0, 0x65, 0xD9, 0xE8 }), 1361);
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.Reason(), TCodePageFailure::cpfInvalidBytes);
    EXPECT_EQ(outside.Failure().Position, 4);
    // A lead byte with no second byte ends the input mid-character, which iconv reports as EINVAL.
    const TResult<QString, TCodePageError> cut = DecodeText(Bytes({ 0x61, 0xD0 }), 1361);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.Failure().Position, 2);
}

TEST(IconvAndOwnPages, ByteTablesHoldOnlyBytesThatWriteBackAsThemselves)
{
    // IconvByteTable fills the whole table itself, so the initial value does not matter.
    std::array<char16_t, 256> table{};
    ASSERT_TRUE(IconvByteTable("ISO646-DE", table));
    EXPECT_EQ(table[0x5B], u'Ä');
    EXPECT_EQ(table[0x41], u'A');
    EXPECT_EQ(table[0xC4], 0xFFFF); // a 7-bit page
    // An unknown charset leaves the table all FFFF and returns false; the second call exercises
    // the cached result.
    EXPECT_FALSE(IconvByteTable("NO-SUCH-CHARSET", table));
    EXPECT_FALSE(IconvHasCharset("NO-SUCH-CHARSET"));
}

TEST(IconvAndOwnPages, ManyThreadsConvertAtOnce)
{
    // The expected results are computed once on the main thread and compared in every worker.
    const QString text = QStringLiteral(u"Ωλ ABC 0123 ").repeated(1000);
    const TResult<QByteArray, TCodePageError> expected = EncodeText(text, 20423, TBomType::bomUnknown);
    ASSERT_TRUE(expected);
    const QString korean = QStringLiteral(u"한국어 a\\b ").repeated(1000);
    const TResult<QByteArray, TCodePageError> expectedKorean = EncodeText(korean, 1361, TBomType::bomUnknown);
    ASSERT_TRUE(expectedKorean);
    std::vector<std::thread> threads;
    // Workers increment concurrently, so the counter is atomic.
    std::atomic<int> failures{ 0 };
    for (int t = 0; t < 8; ++t) {
        // Each thread gets its own thread_local descriptors, so the test checks that per-thread
        // state and the shared charset cache produce the same bytes as the main thread.
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const TResult<QByteArray, TCodePageError> bytes = EncodeText(korean, 1361, TBomType::bomUnknown);
                if (!bytes || bytes.Value() != expectedKorean.Value()
                    || DecodeText(bytes.Value(), 1361).ValueOr(QString()) != korean)
                    ++failures;
                if (EncodeText(text, 20423, TBomType::bomUnknown).ValueOr(QByteArray()) != expected.Value())
                    ++failures;
            }
        });
    }
    // All threads are joined before the counter is read.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
} // namespace pyrax
