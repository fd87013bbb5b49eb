/*
 * Tests the fast UTF-8 and UTF-16 conversions against ICU. Random inputs, biased toward the bytes
 * and units that decide validity, must be accepted or refused exactly as ICU does them, and give
 * identical output when accepted. Further tests check that conversion in pieces equals one pass
 * for many piece sizes, and that texts large enough to be cut round-trip. Others check that
 * DecodeText and EncodeText report the reason, the one-based position and the offending bytes or
 * character, and handle byte order marks.
 */
#include "runtime/encodings/unicodefast.h"

#include "runtime/encodings/encodings.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

#include <unicode/ucnv.h>

#include <iterator>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

// ICU's converter with the settings the program uses: it stops at the first
// invalid byte or character instead of substituting.
struct TIcu {
    // Both callbacks are set to STOP, so a conversion fails at the first invalid input instead of
    // substituting.
    explicit TIcu(const char* name)
    {
        UErrorCode status = U_ZERO_ERROR;
        Converter = ucnv_open(name, &status);
        ucnv_setToUCallBack(Converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(Converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }
    ~TIcu() { ucnv_close(Converter); }

    bool Decode(QByteArrayView bytes, QString& text) const
    {
        // Clears state left by the previous round, since one converter serves thousands of rounds.
        ucnv_reset(Converter);
        // One unit of room more than there are bytes. UTF-8 gives at most one unit per byte, and
        // UTF-16 one per two bytes.
        QString out(bytes.size() + 1, Qt::Uninitialized);
        UChar* target = reinterpret_cast<UChar*>(out.data());
        const char* source = bytes.data();
        UErrorCode status = U_ZERO_ERROR;
        // Flush true marks this as the whole input, so a sequence cut off at the end is an error.
        ucnv_toUnicode(Converter, &target, target + out.size(), &source, bytes.data() + bytes.size(), nullptr, true,
                       &status);
        if (U_FAILURE(status))
            return false;
        out.truncate(target - reinterpret_cast<UChar*>(out.data()));
        text = out;
        return true;
    }

    bool Encode(const QString& text, QByteArray& bytes) const
    {
        ucnv_reset(Converter);
        // Four bytes per unit plus four covers UTF-8's three bytes per unit (four per pair) and
        // UTF-16's two.
        QByteArray out(text.size() * 4 + 4, Qt::Uninitialized);
        char* target = out.data();
        const UChar* source = reinterpret_cast<const UChar*>(text.constData());
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(Converter, &target, target + out.size(), &source, source + text.size(), nullptr, true,
                         &status);
        if (U_FAILURE(status))
            return false;
        out.truncate(target - out.data());
        bytes = out;
        return true;
    }

    UConverter* Converter = nullptr;
};

// Random bytes drawn mostly from those that decide UTF-8 validity: lead
// bytes at the edges of their ranges, continuation bytes, ASCII and 00.
QByteArray RandomUtf8ish(QRandomGenerator& random)
{
    static const unsigned char kPicks[] = { 'a',  'b',  0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                            0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF };
    QByteArray bytes;
    // Long ASCII runs now and then, so that the block-wise path meets every
    // position of a non-ASCII byte in its block.
    if (random.bounded(2) == 0)
        bytes.fill('x', random.bounded(40));
    // Between the optional runs of up to 39 ASCII bytes, up to 11 picked bytes are added.
    const int more = random.bounded(12);
    for (int i = 0; i < more; ++i)
        bytes.append(char(kPicks[random.bounded(int(sizeof(kPicks)))]));
    if (random.bounded(2) == 0)
        bytes.append(QByteArray(random.bounded(40), 'y'));
    return bytes;
}

QString RandomUtf16ish(QRandomGenerator& random)
{
    // These are units at the edges of the one-, two- and three-byte UTF-8 ranges and of both
    // surrogate ranges, so lone and paired surrogates both turn up.
    static const char16_t kPicks[] = { u'a',   0x00,   0x7F,   0x80,   0x7FF,  0x800,  0xD7FF,
                                       0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFF };
    QString text;
    if (random.bounded(2) == 0)
        text.fill(u'x', random.bounded(40));
    const int more = random.bounded(10);
    for (int i = 0; i < more; ++i)
        text.append(QChar(kPicks[random.bounded(int(std::size(kPicks)))]));
    if (random.bounded(2) == 0)
        text.append(QString(random.bounded(40), u'y'));
    return text;
}

TEST(UnicodeFast, Utf8DecodingAcceptsExactlyWhatIcuAcceptsAndReadsTheSameText)
{
    const TIcu icu("UTF-8");
    // A fixed seed makes every round reproducible.
    QRandomGenerator random(31);
    for (int round = 0; round < 50000; ++round) {
        const QByteArray bytes = RandomUtf8ish(random);
        QString fast;
        QString reference;
        const bool fastOk = DecodeUtf8Fast(bytes, fast);
        // Acceptance is compared first, and text only when both accept.
        ASSERT_EQ(fastOk, icu.Decode(bytes, reference)) << bytes.toHex(' ').toStdString();
        if (fastOk) {
            ASSERT_EQ(fast, reference) << bytes.toHex(' ').toStdString();
        }
    }
}

TEST(UnicodeFast, EncodingAcceptsExactlyWhatIcuAcceptsAndWritesTheSameBytes)
{
    for (const char* name : { "UTF-8", "UTF-16LE", "UTF-16BE" }) {
        const TIcu icu(name);
        const bool utf8 = qstrcmp(name, "UTF-8") == 0;
        const bool bigEndian = qstrcmp(name, "UTF-16BE") == 0;
        QRandomGenerator random(17);
        for (int round = 0; round < 20000; ++round) {
            const QString text = RandomUtf16ish(random);
            // The encoders append, so the prefix shows that success appends exactly ICU's bytes
            // and failure leaves the prefix alone.
            QByteArray fast("mark");
            QByteArray reference;
            const bool fastOk = utf8 ? EncodeUtf8Fast(text, fast) : EncodeUtf16Fast(text, bigEndian, fast);
            ASSERT_EQ(fastOk, icu.Encode(text, reference)) << name << ' ' << text.toUtf8().toHex().toStdString();
            ASSERT_EQ(fast, fastOk ? "mark" + reference : QByteArray("mark")) << name;
            if (!fastOk)
                continue;
            QString back;
            // Decoding ICU's bytes back must restore the text, which checks the decoders on these
            // units too.
            ASSERT_TRUE(utf8 ? DecodeUtf8Fast(reference, back) : DecodeUtf16Fast(reference, bigEndian, back));
            ASSERT_EQ(back, text);
        }
    }
}

TEST(UnicodeFast, PiecesOnSeveralThreadsGiveExactlyTheResultOfOnePass)
{
    // Several random stretches in a row, so every kind of character and
    // every invalid byte falls on a border for some piece size.
    QRandomGenerator random(7);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        QString text;
        for (int part = 0; part < 4; ++part) {
            bytes += RandomUtf8ish(random);
            text += RandomUtf16ish(random);
        }
        // Even rounds use valid text repeated 1 to 5 times, followed by 0 to 2 random bytes that
        // may cut a character or break validity.
        if (round % 2 == 0) {
            // Mostly valid text too: valid UTF-8 from valid characters.
            bytes = u"äöü€ab😀x\u0800"_s.repeated(1 + round % 5).toUtf8() + bytes.left(round % 3);
            text = QString::fromUtf8(bytes);
        }
        QString whole;
        // A piece size equal to the whole size takes the one-pass branch, and its result is the
        // reference.
        const bool decoded = DecodeUtf8InPieces(bytes, whole, bytes.size());
        QByteArray wholeBytes("mark");
        const bool encoded = EncodeUtf8InPieces(text, wholeBytes, text.size());
        // Small piece sizes put borders inside multi-byte characters and surrogate pairs.
        for (const qsizetype piece : { 1, 2, 3, 4, 5, 7, 16, 17 }) {
            QString inPieces;
            ASSERT_EQ(DecodeUtf8InPieces(bytes, inPieces, piece), decoded)
                << piece << ' ' << bytes.toHex(' ').toStdString();
            if (decoded) {
                ASSERT_EQ(inPieces, whole) << piece << ' ' << bytes.toHex(' ').toStdString();
            }
            QByteArray bytesInPieces("mark");
            ASSERT_EQ(EncodeUtf8InPieces(text, bytesInPieces, piece), encoded)
                << piece << ' ' << text.toUtf8().toHex(' ').toStdString();
            // Compared even on failure, since both must then leave "mark" alone.
            ASSERT_EQ(bytesInPieces, wholeBytes) << piece;
        }
    }
}

TEST(UnicodeFast, LargeTextsTakeTheSameWayBack)
{
    // Large enough for the conversions to work in pieces on their own.
    const QString text = u"Grüße, 😀 and plain ASCII words_of_text\n"_s.repeated(150000);
    // Forty units a line (44 UTF-8 bytes) times 150000 gives 6,000,000 units and 6,600,000 bytes,
    // both above the 4 MiB from which the conversions cut themselves into pieces.
    QByteArray bytes;
    ASSERT_TRUE(EncodeUtf8Fast(text, bytes));
    EXPECT_EQ(bytes, text.toUtf8());
    QString back;
    ASSERT_TRUE(DecodeUtf8Fast(bytes, back));
    EXPECT_EQ(back, text);
    // An FF byte is never valid UTF-8, so the decode must fail in whichever piece it lands.
    bytes[bytes.size() / 2 + 1] = char(0xFF);
    EXPECT_FALSE(DecodeUtf8Fast(bytes, back));
    QString lone = text;
    // A lone high surrogate three units from the end falls in the last piece. The encode must
    // still fail and leave the prefix unchanged.
    lone[lone.size() - 3] = QChar(0xD800);
    QByteArray refused("mark");
    EXPECT_FALSE(EncodeUtf8Fast(lone, refused));
    EXPECT_EQ(refused, "mark");
}

TEST(UnicodeFast, Utf16DecodingRefusesOddCountsAndLoneSurrogates)
{
    const TIcu icu("UTF-16LE");
    const struct {
        QByteArray Bytes;
        bool Valid;
    } cases[] = {
        { QByteArray(), true },
        { QByteArray("a\0", 2), true },
        { QByteArray("a\0b", 3), false },
        { QByteArray("\x3D\xD8\x00\xDE", 4), true }, // U+1F600 as a pair
        { QByteArray("\x3D\xD8"
                     "a\0",
                     4),
          false },                                                  // high surrogate, then no low one
        { QByteArray("a\0\x00\xDE", 4), false },                    // low surrogate alone
        { QByteArray(32, 'a') + QByteArray("\x3D\xD8", 2), false }, // high surrogate at the end
    };
    // Each case is checked against both the expected answer and ICU, so the two also agree with
    // each other.
    for (const auto& c : cases) {
        QString fast;
        QString reference;
        EXPECT_EQ(DecodeUtf16Fast(c.Bytes, false, fast), c.Valid) << c.Bytes.toHex(' ').toStdString();
        EXPECT_EQ(icu.Decode(c.Bytes, reference), c.Valid) << c.Bytes.toHex(' ').toStdString();
        if (c.Valid) {
            EXPECT_EQ(fast, reference);
        }
    }
}

TEST(UnicodeFast, AsciiPrefixStopsAtTheFirstHighOrZeroByteInAnyPosition)
{
    // Lengths 0 to 47 place the stop at every position of up to three 16-byte blocks, which
    // exercises both the block path and the tail.
    for (int length = 0; length < 48; ++length) {
        for (const char stop : { '\x80', '\0', '\xFF' }) {
            QByteArray bytes(length, 'a');
            bytes.append(stop).append("bbbbbbbbbbbbbbbbbbbb");
            EXPECT_EQ(AsciiPrefixLength(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()),
                      length);
        }
        const QByteArray plain(length, 'a');
        EXPECT_EQ(AsciiPrefixLength(reinterpret_cast<const unsigned char*>(plain.constData()), plain.size()), length);
    }
}

// Through the public routines: what a file's reader and writer see.

TEST(UnicodeFastThroughEncodings, InvalidUtf8IsReportedWithItsPositionAndBytesAfterLongAsciiRuns)
{
    const struct {
        QByteArray Bytes;
        qint64 Position;
        QByteArray Offending;
    } cases[] = {
        { QByteArray(20, 'a') + "\xC3(", 21, "\xC3" },
        { QByteArray(33, 'a') + "\xE2\x82", 34, "\xE2\x82" },                  // cut off at the end
        { "\xEF\xBB\xBF" + QByteArray(16, 'a') + "\xED\xA0\x80", 20, "\xED" }, // a surrogate, after a mark
        { QByteArray(15, 'a') + "\xC0\x80", 16, "\xC0" },                      // overlong
        { QByteArray(16, 'a') + "\xF4\x90\x80\x80", 17, "\xF4" },              // above 10FFFF
    };
    // Positions count bytes from one. C3 after 20 'a' bytes is 21, and with the mark, the
    // surrogate's ED is 3 + 16 + 1 = 20. Only the lead byte is reported for invalid continuations,
    // while a cut-off sequence reports all its bytes.
    for (const auto& c : cases) {
        const TResult<QString, TCodePageError> text = DecodeText(c.Bytes, 65001);
        ASSERT_FALSE(text) << c.Bytes.toHex(' ').toStdString();
        EXPECT_EQ(text.Failure().Reason, TCodePageFailure::cpfInvalidBytes);
        EXPECT_EQ(text.Failure().Position, c.Position) << c.Bytes.toHex(' ').toStdString();
        EXPECT_EQ(text.Failure().Bytes, c.Offending) << c.Bytes.toHex(' ').toStdString();
    }
}

TEST(UnicodeFastThroughEncodings, MarksAreSkippedOnReadingAndWrittenAsAsked)
{
    const QString text = u"Grüße, 😀 und mehr Text als ein Block fasst"_s;
    const struct {
        std::uint32_t CodePage;
        TBomType Bom;
    } cases[] = {
        { 65001, TBomType::bomUTF8 },   { 65001, TBomType::bomUnknown }, { 1200, TBomType::bomUTF16LE },
        { 1200, TBomType::bomUnknown }, { 1201, TBomType::bomUTF16BE },
    };
    for (const auto& c : cases) {
        const TResult<QByteArray, TCodePageError> bytes = EncodeText(text, c.CodePage, c.Bom);
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(bytes.Value().startsWith(GetBomBytes(c.Bom)));
        const TResult<QString, TCodePageError> back = DecodeText(bytes.Value(), c.CodePage);
        ASSERT_TRUE(back);
        EXPECT_EQ(back.Value(), text) << c.CodePage;
        // Bytes just written with the same mark must count as round-tripping.
        EXPECT_TRUE(DecodingRoundTrips(bytes.Value(), c.CodePage, c.Bom));
    }
}

TEST(UnicodeFastThroughEncodings, RoundTripIsOnlyPromisedWhereTheMarkIsExactlyTheListedOne)
{
    const struct {
        QByteArray Bytes;
        std::uint32_t CodePage;
        TBomType Bom;
        bool RoundTrips;
    } cases[] = {
        { "abc", 65001, TBomType::bomUnknown, true },
        { "\xEF\xBB\xBF"
          "abc",
          65001, TBomType::bomUTF8, true },
        { "\xEF\xBB\xBF"
          "abc",
          65001, TBomType::bomUnknown, false },     // a mark came since the listing
        { "abc", 65001, TBomType::bomUTF8, false }, // the mark went
        { QByteArray("\xFF\xFE"
                     "a\0",
                     4),
          1200, TBomType::bomUTF16LE, true },
        // Read as UTF-32's mark, which reading skips and writing would not put back.
        { QByteArray("\xFF\xFE\0\0"
                     "a\0",
                     6),
          1200, TBomType::bomUTF16LE, false },
        { "abc", 1252, TBomType::bomUnknown, false }, // other pages: verified by encoding
        { "abc", 12000, TBomType::bomUnknown, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodingRoundTrips(c.Bytes, c.CodePage, c.Bom), c.RoundTrips)
            << c.Bytes.toHex(' ').toStdString() << ' ' << c.CodePage;
}

TEST(UnicodeFastThroughEncodings, LoneSurrogateIsStillACharacterTheFileCannotHold)
{
    const QString before(20, u'a');
    const struct {
        QString Text;
        qint64 Position;
        char32_t Character;
    } cases[] = {
        { before + QChar(0xD800) + u"b"_s, 21, 0xD800 },
        { before + QChar(0xDC00), 21, 0xDC00 },
        { u"x"_s + QChar(0xDBFF), 2, 0xDBFF },
        { u"😀"_s + QChar(0xDE00) + before, 3, 0xDE00 },
    };
    // Positions count UTF-16 units from one, the same in all three forms. In the last case, the
    // lone low surrogate follows a 2-unit pair, at 3.
    for (const std::uint32_t codePage : { 65001u, 1200u, 1201u }) {
        for (const auto& c : cases) {
            const TResult<QByteArray, TCodePageError> bytes = EncodeText(c.Text, codePage, TBomType::bomUnknown);
            ASSERT_FALSE(bytes) << codePage;
            EXPECT_EQ(bytes.Failure().Reason, TCodePageFailure::cpfUnencodable);
            EXPECT_EQ(bytes.Failure().Position, c.Position) << codePage;
            EXPECT_EQ(bytes.Failure().Character, c.Character) << codePage;
        }
    }
}

} // namespace
} // namespace pyrax
