/*
 * Tests the code-page conversion layer from end to end. It covers decoding bytes into a QString
 * and encoding back with DecodeText, EncodeText and EncodeTextReadIn, and loading and saving files
 * with byte-order marks. It also covers mark and code-page detection, failures reported with a
 * reason and position, the UTF-8 check and use from several threads. Most tests walk
 * TEncodingInfoHelper's table of code pages and require that bytes survive a decode followed by an
 * encode in the same page. The helpers Bytes, IsSingleByte and SampleText build the inputs, and
 * the file tests write fixtures through testing::TTempDir and compare the raw bytes after saving.
 */
#include "runtime/encodings/encodings.h"

#include "runtime/encodings/ansi.h"
#include "runtime/encodings/encodingtypes.h"
#include "testing/tempdir.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace pyrax {
namespace {

// Builds a byte array from integer literals, so high bytes and embedded zeros can be written
// without string escapes. Each value is cast to char, so 0xFF becomes the single byte FF and 0
// becomes a real 00 byte, not a terminator.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// True for pages converted one byte at a time, including cpcBytes pages that are read byte for
// byte. For these pages the round-trip tests can list every input as the 256 one-byte arrays.
bool IsSingleByte(std::uint32_t codePage)
{
    const TCodePageConversion c = GetCodePageConversion(codePage);
    return c == TCodePageConversion::cpcSingleByte || c == TCodePageConversion::cpcBytes;
}

// A text of characters that a multi-byte or Unicode page holds.
QString SampleText(std::uint32_t codePage)
{
    // Shared prefix of every sample, with CR LF so line endings go through each conversion too.
    // Pages without a case in the switch get only this prefix.
    const QString ascii = QStringLiteral("Text 123, (A-Z) ~ \r\n");
    // For the block starting at 0x0900 the offsets give U+0915, U+0928 and U+0905, with a space
    // between the second and third. Each case below passes its own block start.
    auto indic = [&](char16_t scriptBase) {
        // KA, NA and A of the script whose block starts at `scriptBase`.
        const char16_t units[] = { char16_t(scriptBase + 0x15), char16_t(scriptBase + 0x28), u' ',
                                   char16_t(scriptBase + 0x05) };
        return ascii + QString::fromUtf16(units, 4);
    };
    // Pages listed under one case share a sample. The last group (1200 to 65001) gets letters of
    // several scripts, a character outside the BMP that needs a surrogate pair, and U+FEFF in the
    // middle of the text, so a mark-like character inside the text must come back unchanged.
    switch (codePage) {
    case 932:
    case 20932:
    case 50220:
    case 50221:
    case 50222:
    case 51932:
        return ascii + QStringLiteral(u"日本語のテキスト、カタカナ。");
    case 936:
    case 20936:
    case 50227:
    case 51936:
    case 52936:
        return ascii + QStringLiteral(u"简体中文文本。");
    case 54936:
        // Beyond the Chinese text, 54936 must also hold ä, € and a character outside the BMP.
        return ascii + QStringLiteral(u"简体中文 ä € 😀");
    case 949:
    case 20949:
    case 50225:
    case 51949:
        return ascii + QStringLiteral(u"한국어 텍스트");
    case 950:
        return ascii + QStringLiteral(u"繁體中文文字");
    case 1361:
        return ascii + QStringLiteral(u"한국어 텍스트 \\");
    case 20261:
    case 20269:
        // These two pages get their own line without the shared prefix, with accented Latin
        // letters added.
        return QStringLiteral(u"Text 123, (A-Z) äéñ ß Ø\r\n");
    case 57002:
        return indic(0x0900);
    case 57003:
    case 57006:
        return indic(0x0980);
    case 57004:
        return indic(0x0B80);
    case 57005:
        return indic(0x0C00);
    case 57007:
        return indic(0x0B00);
    case 57008:
        return indic(0x0C80);
    case 57009:
        return indic(0x0D00);
    case 57010:
        return indic(0x0A80);
    case 57011:
        return indic(0x0A00);
    case 1200:
    case 1201:
    case 12000:
    case 12001:
    case 65000:
    case 65001:
        return ascii + QStringLiteral(u"äöü ß € Ωλ 日本 😀 \uFEFF end");
    default:
        return ascii;
    }
}

// ---------------------------------------------------------------------------
// Round trips over every code page of the table

TEST(CodePageRoundTrip, EverySingleByteThatAPageDefinesWritesBackToItself)
{
    // Counts the visited pages so the final check can show that the table was walked and the
    // filter matched.
    int singleBytePages = 0;
    for (std::uint32_t codePage : TEncodingInfoHelper::Instance().CodePages()) {
        if (!IsSingleByte(codePage))
            continue;
        ++singleBytePages;
        QByteArray defined;
        // Tries all 256 single-byte inputs. Bytes the page leaves undefined fail to decode and are
        // skipped. Each defined byte must give exactly one UTF-16 unit and encode back to itself.
        for (int b = 0; b < 256; ++b) {
            const QByteArray one(1, char(b));
            const TResult<QString, TCodePageError> text = DecodeText(one, codePage);
            if (!text)
                continue;
            defined.append(char(b));
            ASSERT_EQ(text.Value().size(), 1) << codePage << " byte " << b;
            // The text is marked as read in this same page, so even cpcBytes pages, which refuse
            // conversions, write it back.
            const TResult<QByteArray, TCodePageError> back =
                EncodeTextReadIn(text.Value(), codePage, codePage, TBomType::bomUnknown);
            ASSERT_TRUE(back) << codePage << " byte " << b << ": " << back.ErrorText().toStdString();
            EXPECT_EQ(back.Value(), one) << codePage << " byte " << b;
        }
        // Every page defines at least the 7-bit range's worth of bytes.
        EXPECT_GE(defined.size(), 128) << codePage;
        // The run of all defined bytes round-trips as one text (it starts
        // with its lowest byte, so it never begins with a mark).
        const TResult<QString, TCodePageError> text = DecodeText(defined, codePage);
        ASSERT_TRUE(text) << codePage;
        const TResult<QByteArray, TCodePageError> back =
            EncodeTextReadIn(text.Value(), codePage, codePage, TBomType::bomUnknown);
        ASSERT_TRUE(back) << codePage;
        EXPECT_EQ(back.Value(), defined) << codePage;
    }
    // Above 90 single-byte pages are expected, so an empty table or a filter that matches nothing
    // fails here.
    EXPECT_GT(singleBytePages, 90);
}

TEST(CodePageRoundTrip, SampleTextOfEveryPageReadsBackIdentically)
{
    for (std::uint32_t codePage : TEncodingInfoHelper::Instance().CodePages()) {
        QString sample = SampleText(codePage);
        // Single-byte pages start from the shared prefix and add every character their bytes 128
        // to 255 decode to.
        if (IsSingleByte(codePage)) {
            // The page's own characters: everything its high half defines.
            for (int b = 128; b < 256; ++b) {
                if (const TResult<QString, TCodePageError> ch = DecodeText(QByteArray(1, char(b)), codePage))
                    sample += ch.Value();
            }
            // EBCDIC and other pages without ASCII letters: keep what the page holds.
            if (!EncodeTextReadIn(sample, codePage, codePage, TBomType::bomUnknown)) {
                QString kept;
                for (QChar c : sample) {
                    if (EncodeTextReadIn(QString(c), codePage, codePage, TBomType::bomUnknown))
                        kept += c;
                }
                sample = kept;
            }
        }
        // Every sample is encoded twice, without a mark and with the page's own mark. For pages
        // without a mark both runs use bomUnknown, whose bytes are empty, so the startsWith check
        // passes trivially.
        const TBomType ownMark = CodePageToBomType(codePage);
        for (TBomType bom : { TBomType::bomUnknown, ownMark }) {
            const TResult<QByteArray, TCodePageError> bytes = EncodeTextReadIn(sample, codePage, codePage, bom);
            ASSERT_TRUE(bytes) << codePage << ": " << bytes.ErrorText().toStdString();
            EXPECT_TRUE(bytes.Value().startsWith(GetBomBytes(bom))) << codePage;
            // DecodeText must recognise and drop the leading mark, because the result is compared
            // with the sample that has no mark.
            const TResult<QString, TCodePageError> back = DecodeText(bytes.Value(), codePage);
            ASSERT_TRUE(back) << codePage << ": " << back.ErrorText().toStdString();
            EXPECT_EQ(back.Value(), sample) << codePage;
        }
    }
}

TEST(CodePageRoundTrip, FilesKeepEveryByteThroughLoadAndSave)
{
    testing::TTempDir dir;
    // The raw file content, the page it is loaded in, and the mark GetFileBomType must report,
    // which is also passed back when saving.
    struct Case {
        std::uint32_t CodePage;
        TBomType Bom;
        QByteArray Bytes;
    };
    const Case cases[] = {
        { 65001, TBomType::bomUTF8, QByteArray("\xEF\xBB\xBF\xC3\xA4 a\r\nb") },
        { 65001, TBomType::bomUnknown, QByteArray("\xE6\x97\xA5 text") },
        { 1200, TBomType::bomUTF16LE, Bytes({ 0xFF, 0xFE, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE }) },
        { 1201, TBomType::bomUTF16BE, Bytes({ 0xFE, 0xFF, 0, 'a', 0x20, 0xAC }) },
        { 12000, TBomType::bomUTF32LE, Bytes({ 0xFF, 0xFE, 0, 0, 0x00, 0xF6, 0x01, 0x00 }) },
        { 12001, TBomType::bomUTF32BE, Bytes({ 0, 0, 0xFE, 0xFF, 0, 0, 0, 'z' }) },
        { 1252, TBomType::bomUnknown, Bytes({ 'a', 0x80, 0x81, 0x8D, 0x00, 0xFF, 0x1A }) },
        { 437, TBomType::bomUnknown, Bytes({ 0x1A, 0x1C, 0x7F, 0x84, 0xDB }) },
        { 932, TBomType::bomUnknown, QByteArray("\x93\xFA\x96\x7B\x8C\xEA abc") },
        { 20880, TBomType::bomUnknown, Bytes({ 0xC1, 0xEC, 0x25, 0x00 }) },
        // A file that is only a mark is an empty text and keeps its mark.
        { 65001, TBomType::bomUTF8, Bytes({ 0xEF, 0xBB, 0xBF }) },
        { 1200, TBomType::bomUTF16LE, Bytes({ 0xFF, 0xFE }) },
    };
    for (const Case& c : cases) {
        const QString path = dir.writeFile(QStringLiteral("f.txt"), c.Bytes);
        // Detection is only checked for pages that have a mark. For the rest it depends on the
        // content and on the default passed in, 1252 here.
        if (CodePageToBomType(c.CodePage) != TBomType::bomUnknown) {
            EXPECT_EQ(DetectFileCodePage(path, 1252), c.CodePage) << c.Bytes.toHex().toStdString();
        }
        EXPECT_EQ(GetFileBomType(path), c.Bom) << c.Bytes.toHex().toStdString();
        const TResult<QString, TCodePageError> text = LoadTextFromFile(path, c.CodePage);
        ASSERT_TRUE(text) << c.Bytes.toHex().toStdString();
        // Saving with the same page and mark must reproduce the file exactly, including 00, 1A and
        // bytes such as 81 and 8D in 1252.
        ASSERT_TRUE(SaveTextToFile(path, c.CodePage, c.Bom, text.Value()));
        EXPECT_EQ(dir.readFile(QStringLiteral("f.txt")), c.Bytes) << c.Bytes.toHex().toStdString();
    }
}

// ---------------------------------------------------------------------------
// Conversions of particular pages

TEST(CodePageConversion, DosPagesReadTheirControlBytesAsThemselves)
{
    // In each of these pages the bytes 1A, 1C and 7F decode to the same code points, not to
    // graphic characters.
    for (std::uint32_t codePage : { 437u, 850u, 852u, 866u }) {
        const TResult<QString, TCodePageError> text = DecodeText(Bytes({ 0x1A, 0x1C, 0x7F }), codePage);
        ASSERT_TRUE(text);
        EXPECT_EQ(text.Value(), QStringLiteral(u"\u001A\u001C\u007F")) << codePage;
    }
}

TEST(CodePageConversion, KnownCharactersOfSeveralPages)
{
    struct Case {
        std::uint32_t CodePage;
        QByteArray Bytes;
        QString Text;
    };
    // Each case is checked both ways: the bytes decode to the text, and the text encodes to the
    // same bytes. Page 0 decodes 80 and E4 to € and ä and keeps 81 as U+0081, so every byte of it
    // round-trips.
    const Case cases[] = {
        { 0, Bytes({ 0x80, 0xE4, 0x81 }), QStringLiteral(u"€ä\u0081") },
        { 1252, Bytes({ 0x9F }), QStringLiteral(u"Ÿ") },
        { 437, Bytes({ 0x81, 0xE1 }), QStringLiteral(u"üß") },
        { 866, Bytes({ 0x80 }), QStringLiteral(u"А") },
        { 1251, Bytes({ 0xC0 }), QStringLiteral(u"А") },
        { 20866, Bytes({ 0xE1 }), QStringLiteral(u"А") },
        { 28605, Bytes({ 0xA4 }), QStringLiteral(u"€") },
        { 37, Bytes({ 0xC1, 0x40 }), QStringLiteral(u"A ") },
        { 20273, Bytes({ 0xC0 }), QStringLiteral(u"ä") },
        { 10000, Bytes({ 0x8A }), QStringLiteral(u"ä") },
        { 10004, Bytes({ 0xC7 }), QStringLiteral(u"ا") },
        { 10005, Bytes({ 0xE0 }), QStringLiteral(u"א") },
        { 10079, Bytes({ 0xA0 }), QStringLiteral(u"Ý") },
        { 10082, Bytes({ 0xA9 }), QStringLiteral(u"Š") },
        { 932, Bytes({ 0x82, 0xA0 }), QStringLiteral(u"あ") },
        { 54936, Bytes({ 0x81, 0x30, 0x81, 0x30 }), QStringLiteral(u"\u0080") },
        { 65000, QByteArray("+AOQ-"), QStringLiteral(u"ä") },
        { 20106, Bytes({ 0x5B }), QStringLiteral(u"Ä") },
        // Shift_JIS keeps the three controls that ICU's IBM table moves.
        { 932, Bytes({ 0x1A, 0x1C, 0x7F, 0x82, 0xA0 }), QStringLiteral(u"\u001A\u001C\u007Fあ") },
        // Microsoft's characters where IBM's tables differ.
        { 437, Bytes({ 0xE6 }), QStringLiteral(u"µ") },
        { 850, Bytes({ 0xE6 }), QStringLiteral(u"µ") },
        { 869, Bytes({ 0x88, 0xEF }), QStringLiteral(u"·΄") },
        { 1026, Bytes({ 0x9A }), QStringLiteral(u"ª") },
    };
    for (const Case& c : cases) {
        const TResult<QString, TCodePageError> text = DecodeText(c.Bytes, c.CodePage);
        ASSERT_TRUE(text) << c.CodePage;
        EXPECT_EQ(text.Value(), c.Text) << c.CodePage;
        const TResult<QByteArray, TCodePageError> back = EncodeText(c.Text, c.CodePage, TBomType::bomUnknown);
        ASSERT_TRUE(back) << c.CodePage;
        EXPECT_EQ(back.Value(), c.Bytes) << c.CodePage;
    }
    // Ukrainian (Mac) reads with the Cyrillic (Mac) table.
    for (int b = 128; b < 256; ++b) {
        const TResult<QString, TCodePageError> a = DecodeText(QByteArray(1, char(b)), 10007);
        const TResult<QString, TCodePageError> u = DecodeText(QByteArray(1, char(b)), 10017);
        EXPECT_EQ(u.Ok(), a.Ok());
        EXPECT_EQ(a.ValueOr(QString()), u.ValueOr(QString())) << b;
    }
}

TEST(CodePageConversion, PagesWithoutConversionAreReadByteForByte)
{
    // The loop requires that exactly these pages from the table are cpcBytes, and that these are
    // the only ones CanConvertToCodePage refuses.
    const std::uint32_t bytePages[] = { 10001, 10002, 10003, 10008, 10021, 20000, 20001,
                                        20002, 20003, 20004, 20005, 20105, 29001 };
    for (std::uint32_t codePage : TEncodingInfoHelper::Instance().CodePages()) {
        const bool expected = std::find(std::begin(bytePages), std::end(bytePages), codePage) != std::end(bytePages);
        EXPECT_EQ(GetCodePageConversion(codePage) == TCodePageConversion::cpcBytes, expected) << codePage;
        EXPECT_EQ(CanConvertToCodePage(codePage), !expected) << codePage;
    }
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    for (std::uint32_t codePage : bytePages) {
        const TResult<QString, TCodePageError> text = DecodeText(all, codePage);
        ASSERT_TRUE(text);
        // A cpcBytes page maps each byte to the code point of the same value, so all 256 bytes
        // read like Latin-1.
        EXPECT_EQ(text.Value(), QString::fromLatin1(all));
        // Written back in its own page it keeps every byte ...
        const TResult<QByteArray, TCodePageError> bytes =
            EncodeTextReadIn(text.Value(), codePage, codePage, TBomType::bomUnknown);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes.Value(), all);
        // ... but no text is converted into it: its characters would be Latin-1 in disguise.
        const TResult<QByteArray, TCodePageError> converted =
            EncodeText(QStringLiteral("ABC 0123"), codePage, TBomType::bomUnknown);
        ASSERT_FALSE(converted);
        EXPECT_EQ(converted.Reason(), TCodePageFailure::cpfNoConversion) << codePage;
        // Text read in 65001 cannot be written into a cpcBytes page, and the error text names the
        // target page.
        const TResult<QByteArray, TCodePageError> fromUtf8 =
            EncodeTextReadIn(text.Value(), 65001, codePage, TBomType::bomUnknown);
        ASSERT_FALSE(fromUtf8);
        EXPECT_EQ(fromUtf8.Reason(), TCodePageFailure::cpfNoConversion) << codePage;
        EXPECT_TRUE(fromUtf8.ErrorText().contains(QString::number(codePage)));
    }
    // A character beyond ISO-8859-1 has no byte there and is reported.
    const TResult<QByteArray, TCodePageError> bytes =
        EncodeTextReadIn(QStringLiteral(u"a€"), 29001, 29001, TBomType::bomUnknown);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.Reason(), TCodePageFailure::cpfUnencodable);
}

TEST(CodePageConversion, FileInARefusedPageWritesBackByteExact)
{
    testing::TTempDir dir;
    const QByteArray original = Bytes({ 0x41, 0xA4, 0xFF, 0x0D, 0x0A, 0x83 });
    const QString path = dir.writeFile(QStringLiteral("mac.txt"), original);
    // Loading a cpcBytes page and encoding with it as the read-in page returns the bytes
    // unchanged.
    const TResult<QString, TCodePageError> text = LoadTextFromFile(path, 10001);
    ASSERT_TRUE(text);
    const TResult<QByteArray, TCodePageError> bytes =
        EncodeTextReadIn(text.Value(), 10001, 10001, TBomType::bomUnknown);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes.Value(), original);
    // Saving it in the page as a conversion is refused, and the file stays.
    const TResult<void, TCodePageError> saved = SaveTextToFile(path, 10001, TBomType::bomUnknown, text.Value());
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.Reason(), TCodePageFailure::cpfNoConversion);
    EXPECT_EQ(dir.readFile(QStringLiteral("mac.txt")), original);
}

TEST(CodePageConversion, UnknownCodePagesAreReadByteForByte)
{
    // An unknown page falls back to byte-for-byte reading, while 0 gets a real single-byte table.
    // Decoding E4 in 1259 therefore gives U+00E4.
    EXPECT_EQ(GetCodePageConversion(1259), TCodePageConversion::cpcBytes);
    EXPECT_EQ(GetCodePageConversion(0), TCodePageConversion::cpcSingleByte);
    const TResult<QString, TCodePageError> text = DecodeText(Bytes({ 0xE4 }), 1259);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.Value(), QStringLiteral(u"ä"));
}

// ---------------------------------------------------------------------------
// Failures are reported, never papered over

TEST(CodePageErrors, CharacterWithoutBytesIsReportedWithItsPosition)
{
    struct Case {
        std::uint32_t CodePage;
        QString Text;
        qint64 Position;
        char32_t Character;
    };
    // Position counts UTF-16 units from 1 up to the offending character: in "ab€c" the € is third,
    // so 3. Character holds the whole code point even when it spans a surrogate pair, as 😀 does
    // after x. A lone surrogate is reported as itself.
    const Case cases[] = {
        { 28591, QStringLiteral(u"ab€c"), 3, U'€' },
        { 1252, QStringLiteral(u"x😀"), 2, U'😀' },
        { 20127, QStringLiteral(u"ä"), 1, U'ä' },
        { 932, QStringLiteral(u"あ한"), 2, U'한' },
        { 65001, QString(QChar(0xD800)) + QStringLiteral("a"), 1, 0xD800 },
        { 1200, QStringLiteral("ab") + QChar(0xDC00), 3, 0xDC00 },
        // ISO-2022-JP has no half-width kana: ICU would turn them into
        // full-width ones silently.
        { 50220, QStringLiteral(u"aｱ"), 2, U'ｱ' },
    };
    for (const Case& c : cases) {
        const TResult<QByteArray, TCodePageError> bytes = EncodeText(c.Text, c.CodePage, TBomType::bomUnknown);
        ASSERT_FALSE(bytes) << c.CodePage;
        // The error also carries the code page it was raised for, checked below against the case.
        const TCodePageError& error = bytes.Failure();
        EXPECT_EQ(error.Reason, TCodePageFailure::cpfUnencodable) << c.CodePage;
        EXPECT_EQ(error.Position, c.Position) << c.CodePage;
        EXPECT_EQ(error.Character, c.Character) << c.CodePage;
        EXPECT_EQ(error.CodePage, c.CodePage);
    }
}

TEST(CodePageErrors, SavingAnUnencodableTextLeavesTheFileUntouched)
{
    testing::TTempDir dir;
    const QString path = dir.writeFile(QStringLiteral("keep.txt"), "original");
    const TResult<void, TCodePageError> saved = SaveTextToFile(path, 1252, TBomType::bomUnknown, QStringLiteral(u"Ω"));
    EXPECT_FALSE(saved);
    EXPECT_EQ(dir.readFile(QStringLiteral("keep.txt")), QByteArray("original"));
    const QString message = saved.ErrorText();
    EXPECT_TRUE(message.contains(QStringLiteral("U+03A9"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("1252"))) << message.toStdString();
}

TEST(CodePageErrors, BytesThatAreInvalidInThePageAreReported)
{
    struct Case {
        std::uint32_t CodePage;
        QByteArray Bytes;
        qint64 Position;
    };
    // Position counts bytes from 1, mark included. In EF BB BF a b E4 x the bad E4 is byte 6, and
    // in "ab" C3 the cut-off sequence starts at byte 3. An odd fifth byte in UTF-16 is reported at
    // 5, and the UTF-32 value 0x110000 at 1. A byte that decodes but would not encode back to
    // itself, like 51 in 20838, also counts as invalid.
    const Case cases[] = {
        { 65001,
          QByteArray("\xEF\xBB\xBF"
                     "ab\xE4"
                     "x"),
          6 },
        { 65001, QByteArray("ab\xC3"), 3 },
        { 1253, Bytes({ 'a', 0xD2 }), 2 },
        // Both 51 and ED read as one character, which writes as ED.
        { 20838, Bytes({ 0x51 }), 1 },
        { 1200, Bytes({ 0xFF, 0xFE, 'a', 0, 'b' }), 5 },
        { 12000, Bytes({ 0x00, 0x00, 0x11, 0x00 }), 1 },
        { 932, Bytes({ 'a', 0x82 }), 2 },
        { 10005, Bytes({ 0xA0 }), 1 },
    };
    for (const Case& c : cases) {
        const TResult<QString, TCodePageError> text = DecodeText(c.Bytes, c.CodePage);
        ASSERT_FALSE(text) << c.CodePage;
        const TCodePageError& error = text.Failure();
        EXPECT_EQ(error.Reason, TCodePageFailure::cpfInvalidBytes) << c.CodePage;
        EXPECT_EQ(error.Position, c.Position) << c.CodePage;
        // Every decode failure must produce a non-empty message.
        EXPECT_FALSE(error.Message().isEmpty());
    }
}

TEST(CodePageErrors, FilesThatCannotBeReadOrWritten)
{
    testing::TTempDir dir;
    // A missing path and a folder are told apart by their own reasons.
    EXPECT_EQ(LoadTextFromFile(dir.filePath(QStringLiteral("missing.txt")), 1252).Reason(),
              TCodePageFailure::cpfFileNotFound);
    EXPECT_EQ(LoadTextFromFile(dir.path(), 1252).Reason(), TCodePageFailure::cpfIsFolder);

    // The third argument limits the file size. With 101 bytes, a limit of 100 fails and reports
    // 100 as the position, while a limit of 101 loads, so a file exactly at the limit is accepted.
    const QString big = dir.writeFile(QStringLiteral("big.txt"), QByteArray(101, 'a'));
    const TResult<QString, TCodePageError> tooLarge = LoadTextFromFile(big, 1252, 100);
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.Reason(), TCodePageFailure::cpfTooLarge);
    EXPECT_EQ(tooLarge.Failure().Position, 100);
    EXPECT_TRUE(LoadTextFromFile(big, 1252, 101));

    // A target whose folder does not exist gives cpfWriteFailed. An empty path must also fail,
    // though its reason is not checked.
    EXPECT_EQ(SaveTextToFile(dir.filePath(QStringLiteral("no/such/folder/f.txt")), 65001, TBomType::bomUnknown,
                             QStringLiteral("x"))
                  .Reason(),
              TCodePageFailure::cpfWriteFailed);
    EXPECT_FALSE(SaveTextToFile(QString(), 65001, TBomType::bomUnknown, QStringLiteral("x")));

    // Devices are not read as text (nor waited on).
    EXPECT_EQ(LoadTextFromFile(QStringLiteral("/dev/zero"), 1252).Reason(), TCodePageFailure::cpfReadFailed);
    EXPECT_EQ(DetectFileCodePage(QStringLiteral("/dev/zero"), 65001), 1252u);
    EXPECT_EQ(GetFileBomType(QStringLiteral("/dev/zero")), TBomType::bomUnknown);
}

// ---------------------------------------------------------------------------
// Marks and detection

TEST(CodePageMarks, MarksAndCodePagesCorrespond)
{
    // The five pages with marks, each paired both ways with its mark.
    const std::pair<TBomType, std::uint32_t> pairs[] = {
        { TBomType::bomUTF8, 65001 },    { TBomType::bomUTF16LE, 1200 },  { TBomType::bomUTF16BE, 1201 },
        { TBomType::bomUTF32LE, 12000 }, { TBomType::bomUTF32BE, 12001 },
    };
    for (const auto& [bom, codePage] : pairs) {
        EXPECT_EQ(CodePageToBomType(codePage), bom);
        EXPECT_EQ(BomTypeToCodePage(bom), codePage);
    }
    EXPECT_EQ(CodePageToBomType(1252), TBomType::bomUnknown);
    EXPECT_EQ(CodePageToBomType(0), TBomType::bomUnknown);
    // bomUnknown maps to the system ANSI page, not to a fixed number.
    EXPECT_EQ(BomTypeToCodePage(TBomType::bomUnknown), SystemAnsiCodePage());
    EXPECT_EQ(GetBomBytes(TBomType::bomUTF8), Bytes({ 0xEF, 0xBB, 0xBF }));
    EXPECT_EQ(GetBomBytes(TBomType::bomUTF16LE), Bytes({ 0xFF, 0xFE }));
    EXPECT_EQ(GetBomBytes(TBomType::bomUTF16BE), Bytes({ 0xFE, 0xFF }));
    EXPECT_EQ(GetBomBytes(TBomType::bomUTF32LE), Bytes({ 0xFF, 0xFE, 0, 0 }));
    EXPECT_EQ(GetBomBytes(TBomType::bomUTF32BE), Bytes({ 0, 0, 0xFE, 0xFF }));
    EXPECT_TRUE(GetBomBytes(TBomType::bomUnknown).isEmpty());
}

TEST(CodePageMarks, MarkAndCodePageAreIndependentWhenSaving)
{
    testing::TTempDir dir;
    const QString path = dir.filePath(QStringLiteral("new.txt"));
    // Mark and page are chosen separately. A UTF-8 mark followed by 'a' in 1200 gives EF BB BF 61
    // 00, with no UTF-16 mark.
    ASSERT_TRUE(SaveTextToFile(path, 65001, TBomType::bomUnknown, QStringLiteral(u"ä")));
    EXPECT_EQ(dir.readFile(QStringLiteral("new.txt")), QByteArray("\xC3\xA4"));
    ASSERT_TRUE(SaveTextToFile(path, 1200, TBomType::bomUTF8, QStringLiteral("a")));
    EXPECT_EQ(dir.readFile(QStringLiteral("new.txt")), Bytes({ 0xEF, 0xBB, 0xBF, 'a', 0 }));
    // A UTF-8 file with its mark read in 1252: the mark is skipped.
    dir.writeFile(QStringLiteral("m.txt"), QByteArray("\xEF\xBB\xBF\xC3\xA4"));
    // Loading still finds and skips the UTF-8 mark although the page is 1252. The remaining C3 A4
    // then read as the two 1252 characters Ã and ¤.
    const TResult<QString, TCodePageError> text = LoadTextFromFile(dir.filePath(QStringLiteral("m.txt")), 1252);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.Value(), QStringLiteral(u"Ã¤"));
}

TEST(CodePageMarks, SavingKeepsPermissionsAndLinks)
{
    // Saving through a chain of two links must write into the file at the end of the chain, leave
    // both links as links, and keep the owner-execute bit set above.
    testing::TTempDir dir;
    const QString path = dir.writeFile(QStringLiteral("real.txt"), "old");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    const QString linkToLink = dir.filePath(QStringLiteral("link2.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(QFile::link(link, linkToLink));
    ASSERT_TRUE(SaveTextToFile(linkToLink, 65001, TBomType::bomUnknown, QStringLiteral("new")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(linkToLink).isSymLink());
    EXPECT_EQ(dir.readFile(QStringLiteral("real.txt")), QByteArray("new"));
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ExeOwner);
}

TEST(CodePageDetection, FixturesGetTheirMarkAndCodePage)
{
    testing::TTempDir dir;
    struct Case {
        const char* Name;
        QByteArray Bytes;
        TBomType Bom;
        std::uint32_t CodePage; // detected with the default code page 28605
    };
    // The default 28605 comes back only when the text counts as plain ASCII. "utf16 without mark"
    // gets it too, because only the bytes before the first 00 are checked, and here that is just
    // 'a'. Invalid or cut-off UTF-8, binary data and the empty file all give 1252, whatever the
    // default.
    const Case cases[] = {
        { "utf8 mark",
          QByteArray("\xEF\xBB\xBF"
                     "abc"),
          TBomType::bomUTF8, 65001 },
        { "utf16le mark", Bytes({ 0xFF, 0xFE, 'a', 0 }), TBomType::bomUTF16LE, 1200 },
        { "utf16be mark", Bytes({ 0xFE, 0xFF, 0, 'a' }), TBomType::bomUTF16BE, 1201 },
        { "utf32le mark", Bytes({ 0xFF, 0xFE, 0, 0, 'a', 0, 0, 0 }), TBomType::bomUTF32LE, 12000 },
        { "utf32be mark", Bytes({ 0, 0, 0xFE, 0xFF, 0, 0, 0, 'a' }), TBomType::bomUTF32BE, 12001 },
        { "utf32le mark only", Bytes({ 0xFF, 0xFE, 0, 0 }), TBomType::bomUTF32LE, 12000 },
        { "utf8 mark only", Bytes({ 0xEF, 0xBB, 0xBF }), TBomType::bomUTF8, 65001 },
        { "utf16be mark only", Bytes({ 0xFE, 0xFF }), TBomType::bomUTF16BE, 1201 },
        { "utf8 without mark", QByteArray("gr\xC3\xBC\xC3\x9F"), TBomType::bomUnknown, 65001 },
        { "ascii", QByteArray("plain text\r\n"), TBomType::bomUnknown, 28605 },
        { "invalid utf8", QByteArray("gr\xFC\xDF"), TBomType::bomUnknown, 1252 },
        { "windows-1252", QByteArray("\x80 5, caf\xE9"), TBomType::bomUnknown, 1252 },
        { "utf8 cut off", QByteArray("ab\xE2\x82"), TBomType::bomUnknown, 1252 },
        { "overlong utf8", QByteArray("a\xC0\xAF"), TBomType::bomUnknown, 1252 },
        { "utf8 surrogate", QByteArray("a\xED\xA0\x80"), TBomType::bomUnknown, 1252 },
        { "utf16 without mark", Bytes({ 'a', 0, 0xE4, 0 }), TBomType::bomUnknown, 28605 },
        { "binary", Bytes({ 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D }), TBomType::bomUnknown, 1252 },
        { "empty", QByteArray(), TBomType::bomUnknown, 1252 },
    };
    for (const Case& c : cases) {
        const QString path = dir.writeFile(QString::fromLatin1(c.Name), c.Bytes);
        EXPECT_EQ(GetFileBomType(path), c.Bom) << c.Name;
        EXPECT_EQ(DetectFileCodePage(path, 28605), c.CodePage) << c.Name;
        // Whatever was detected reads, and writes back byte for byte.
        const TResult<QString, TCodePageError> text = LoadTextFromFile(path, c.CodePage);
        ASSERT_TRUE(text) << c.Name;
        const TResult<QByteArray, TCodePageError> back = EncodeText(text.Value(), c.CodePage, c.Bom);
        ASSERT_TRUE(back) << c.Name;
        EXPECT_EQ(back.Value(), c.Bytes) << c.Name;
    }
    // A missing file, a folder and an empty path all fall back to 1252 rather than the default
    // passed in.
    EXPECT_EQ(DetectFileCodePage(dir.filePath(QStringLiteral("missing")), 65001), 1252u);
    EXPECT_EQ(DetectFileCodePage(dir.path(), 65001), 1252u);
    EXPECT_EQ(DetectFileCodePage(QString(), 65001), 1252u);
    EXPECT_EQ(GetFileBomType(dir.filePath(QStringLiteral("missing"))), TBomType::bomUnknown);
}

TEST(CodePageDetection, Utf8Test)
{
    struct Case {
        QByteArray Bytes;
        bool Utf8;
        bool Ascii;
    };
    const Case cases[] = {
        { QByteArray(), false, false },
        { QByteArray("abc"), false, true },
        { QByteArray("\xC3\xA4"), true, false },
        { QByteArray("\xF0\x9F\x98\x80"), true, false },
        { QByteArray("\x80"), false, false },
        { QByteArray("\xC3"), false, false },
        { QByteArray("\xF8\x88\x80\x80\x80"), false, false },
        { QByteArray("\xF4\x90\x80\x80"), false, false },
        // Only the bytes before the first 00 count.
        { Bytes({ 'a', 0, 0xFF }), false, true },
        { Bytes({ 0xC3, 0xA4, 0, 0xFF }), true, false },
        { Bytes({ 0, 0xFF }), false, true },
    };
    for (const Case& c : cases) {
        // The flag starts as the opposite of the expected value, so each case proves that
        // IsUtf8Text writes it. Empty input is neither UTF-8 nor ASCII, while input starting with
        // 00 counts as ASCII because the check stops at that byte.
        bool ascii = !c.Ascii;
        EXPECT_EQ(IsUtf8Text(c.Bytes.constData(), c.Bytes.size(), ascii), c.Utf8) << c.Bytes.toHex().toStdString();
        EXPECT_EQ(ascii, c.Ascii) << c.Bytes.toHex().toStdString();
    }
}

TEST(CodePageThreads, ConvertersWorkSideBySide)
{
    std::vector<std::thread> threads;
    // One counter per thread. Each thread writes only its own element, and the counters are read
    // only after every join.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            const std::uint32_t pages[] = { 932, 65001, 1252, 50220, 10004 };
            for (int i = 0; i < 200; ++i) {
                // (i + t) % 5 rotates the pages, so at any moment the threads use different
                // converters and the same converter from several threads. Page 10004 gets an ASCII
                // text with one Arabic letter in place of the plain prefix SampleText would give
                // it.
                const std::uint32_t codePage = pages[(i + t) % 5];
                const QString sample = codePage == 10004 ? QStringLiteral(u"abc ا") : SampleText(codePage);
                const TResult<QByteArray, TCodePageError> bytes = EncodeText(sample, codePage, TBomType::bomUnknown);
                // A thread counts a failure when encoding fails or the decoded text differs from
                // its sample. A failed decode becomes an empty string through ValueOr, which never
                // matches these non-empty samples.
                if (!bytes || DecodeText(bytes.Value(), codePage).ValueOr(QString()) != sample)
                    ++failures[t];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}

TEST(CodePageUtils, AppendUtf8GivesWhatQtGives)
{
    // The texts include the empty string, lone high and low surrogates, and a 300000-unit text
    // ending in ä.
    const QString texts[] = {
        QString(),
        QStringLiteral("abc\r\n"),
        QString::fromUtf16(u"Grüße \u20AC \U0001F600 \u4E2D"),
        QString(QChar(0xD800)) + QStringLiteral("lone high"),
        QStringLiteral("lone low ") + QChar(0xDC00),
        QString(300000, QChar(u'x')) + QString::fromUtf16(u"ä"),
    };
    for (const QString& text : texts) {
        // AppendUtf8 must keep the bytes already in the array and add exactly what Qt's toUtf8
        // gives, lone surrogates included.
        QByteArray bytes("vorher");
        AppendUtf8(text, bytes);
        EXPECT_EQ(bytes, QByteArray("vorher") + text.toUtf8()) << text.left(20).toStdString();
    }
}

} // namespace
} // namespace pyrax
