// Every code page of the table against converters that share no code with
// ours: a text of the page's whole repertoire is written and its bytes compared
// with Python's codecs, else with the iconv program, where the machine has
// them. Pages without an oracle here are named in the output and checked for
// themselves only (the text reads back, a character outside is refused).

#include "runtime/encodings/encodings.h"

#include "runtime/encodings/encodingtypes.h"
#include "runtime/encodings/groups.h"
#include "testing/tempdir.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <unicode/ucnv.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>

namespace pyrax {
namespace {

// Each page has one oracle: Python's codec where Python has one, else the
// iconv program's charset. Each oracle has its own differences from the
// Windows page (see Exclusion), so a missing oracle skips its pages rather
// than falling back to another.
struct TOracle {
    std::uint32_t CodePage;
    const char* Python; // codec name, or null
    const char* Iconv;  // charset of the iconv program, used when Python has no codec
};

// Pages missing here have no independent converter on a Debian machine, or
// only one that is known to follow another table: Mac Hebrew and Ukrainian,
// IBM-Thai, IBM 924, the ISCII pages; Python's ISO-2022-KR puts its header
// elsewhere; the C library's IBM290 has no half-width katakana.
constexpr TOracle kOracles[] = {
    { 37, "cp037", "IBM037" },
    { 437, "cp437", "IBM437" },
    { 500, "cp500", "IBM500" },
    { 708, "iso8859_6", "ISO-8859-6" },
    { 720, "cp720", nullptr },
    { 737, "cp737", "CP737" },
    { 775, "cp775", "CP775" },
    { 850, "cp850", "IBM850" },
    { 852, "cp852", "IBM852" },
    { 855, "cp855", "IBM855" },
    { 857, "cp857", "IBM857" },
    { 858, "cp858", "IBM858" },
    { 860, "cp860", "IBM860" },
    { 861, "cp861", "IBM861" },
    { 862, "cp862", "IBM862" },
    { 863, "cp863", "IBM863" },
    { 864, "cp864", "IBM864" },
    { 865, "cp865", "IBM865" },
    { 866, "cp866", "IBM866" },
    { 869, "cp869", "IBM869" },
    { 870, nullptr, "IBM870" },
    { 874, "cp874", nullptr },
    { 875, "cp875", "IBM875" },
    { 932, "cp932", "CP932" },
    { 936, "gbk", "GBK" },
    { 949, "cp949", "CP949" },
    { 950, "cp950", nullptr },
    { 1026, "cp1026", "IBM1026" },
    { 1047, nullptr, "IBM1047" },
    { 1140, "cp1140", "IBM1140" },
    { 1141, nullptr, "IBM1141" },
    { 1142, nullptr, "IBM1142" },
    { 1143, nullptr, "IBM1143" },
    { 1144, nullptr, "IBM1144" },
    { 1145, nullptr, "IBM1145" },
    { 1146, nullptr, "IBM1146" },
    { 1147, nullptr, "IBM1147" },
    { 1148, nullptr, "IBM1148" },
    { 1149, nullptr, "IBM1149" },
    { 1200, "utf_16_le", "UTF-16LE" },
    { 1201, "utf_16_be", "UTF-16BE" },
    { 1250, "cp1250", "CP1250" },
    { 1251, "cp1251", "CP1251" },
    { 1252, "cp1252", "CP1252" },
    { 1253, "cp1253", "CP1253" },
    { 1254, "cp1254", "CP1254" },
    { 1255, "cp1255", "CP1255" },
    { 1256, "cp1256", "CP1256" },
    { 1257, "cp1257", "CP1257" },
    { 1258, "cp1258", "CP1258" },
    { 1361, "johab", nullptr },
    { 10000, "mac_roman", "MACINTOSH" },
    { 10004, "mac_arabic", nullptr },
    { 10006, "mac_greek", nullptr },
    { 10007, "mac_cyrillic", "MAC-CYRILLIC" },
    { 10010, "mac_romanian", nullptr },
    { 10029, "mac_latin2", "MAC-CENTRALEUROPE" },
    { 10079, "mac_iceland", "MAC-IS" },
    { 10081, "mac_turkish", nullptr },
    { 10082, "mac_croatian", nullptr },
    { 12000, "utf_32_le", "UTF-32LE" },
    { 12001, "utf_32_be", "UTF-32BE" },
    { 20106, nullptr, "ISO646-DE" },
    { 20107, nullptr, "ISO646-SE" },
    { 20108, nullptr, "ISO646-NO" },
    { 20127, "ascii", "ASCII" },
    { 20261, nullptr, "T.61-8BIT" },
    { 20269, nullptr, "ISO_6937" },
    { 20273, "cp273", "IBM273" },
    { 20277, nullptr, "IBM277" },
    { 20278, nullptr, "IBM278" },
    { 20280, nullptr, "IBM280" },
    { 20284, nullptr, "IBM284" },
    { 20285, nullptr, "IBM285" },
    { 20297, nullptr, "IBM297" },
    { 20420, nullptr, "IBM420" },
    { 20423, nullptr, "IBM423" },
    { 20424, "cp424", "IBM424" },
    { 20833, nullptr, "IBM933" },
    { 20866, "koi8_r", "KOI8-R" },
    { 20871, nullptr, "IBM871" },
    { 20880, nullptr, "IBM880" },
    { 20905, nullptr, "IBM905" },
    { 20932, "euc_jp", "EUC-JP" },
    { 20936, "gb2312", "EUC-CN" },
    { 20949, "euc_kr", "EUC-KR" },
    { 21025, nullptr, "IBM1025" },
    { 21866, "koi8_u", "KOI8-U" },
    { 28591, "latin_1", "ISO-8859-1" },
    { 28592, "iso8859_2", "ISO-8859-2" },
    { 28593, "iso8859_3", "ISO-8859-3" },
    { 28594, "iso8859_4", "ISO-8859-4" },
    { 28595, "iso8859_5", "ISO-8859-5" },
    { 28596, "iso8859_6", "ISO-8859-6" },
    { 28597, "iso8859_7", "ISO-8859-7" },
    { 28598, "iso8859_8", "ISO-8859-8" },
    { 28599, "iso8859_9", "ISO-8859-9" },
    { 28603, "iso8859_13", "ISO-8859-13" },
    { 28605, "iso8859_15", "ISO-8859-15" },
    { 38598, "iso8859_8", "ISO-8859-8" },
    { 50220, "iso2022_jp", "ISO-2022-JP" },
    { 50221, "iso2022_jp_ext", nullptr },
    { 50225, nullptr, "ISO-2022-KR" },
    { 50227, nullptr, "ISO-2022-CN" },
    { 51932, "euc_jp", "EUC-JP" },
    { 51936, "gbk", "GBK" },
    { 51949, "euc_kr", "EUC-KR" },
    { 52936, "hz", nullptr },
    { 54936, "gb18030", "GB18030" },
    { 65000, "utf_7", "UTF-7" },
    { 65001, "utf_8", "UTF-8" },
};

const TOracle* FindOracle(std::uint32_t codePage)
{
    for (const TOracle& oracle : kOracles) {
        if (oracle.CodePage == codePage)
            return &oracle;
    }
    return nullptr;
}

// Pages that no oracle here writes: their bytes must at least read back
// through ICU's reader of the standard form.
const char* IcuReaderOf(std::uint32_t codePage)
{
    switch (codePage) {
    case 50221:
    case 50222:
        return "ISO_2022,locale=ja,version=3"; // reads both kana forms
    default:
        return nullptr;
    }
}

bool In(char32_t c, std::initializer_list<char32_t> set)
{
    return std::find(set.begin(), set.end(), c) != set.end();
}

// Why the oracle is not asked about character `c` of the page, which we write
// as `ours`: empty when it is. These are the known differences between the
// oracle's table and the Windows page (ours), each with its reason.
const char* Exclusion(std::uint32_t codePage, char32_t c, const QByteArray& ours)
{
    const auto byte = [&](int i) { return i < ours.size() ? static_cast<unsigned char>(ours[i]) : 0; };
    if (codePage == 54936) {
        // GB18030-2005 moved U+1E3F out of the private use area; Python follows 2000.
        return In(c, { 0x1E3F, 0xE7C7 }) ? "GB18030-2005 mapping" : nullptr;
    }
    // Windows reads the bytes 80..9F that these pages leave undefined as the
    // C1 controls of the same value; the oracle has no character for them.
    const bool windowsC1 =
        In(codePage, { 874, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1257, 1258, 20932, 20949, 51932, 51949 });
    if (windowsC1 && c >= 0x80 && c <= 0x9F && ours.size() == 1 && char32_t(byte(0)) == c)
        return "C1 control on its own byte, as Windows reads undefined bytes";
    if (c >= 0xE000 && c <= 0xF8FF)
        return "private use area: user-defined or vendor codes";
    switch (codePage) {
    case 932:
        if (ours.size() == 2 && byte(0) >= 0xFA && byte(0) <= 0xFC)
            return "IBM extension: Windows writes it, the oracle NEC's copy";
        break;
    case 50220:
    case 50221:
    case 50222:
        if (ours.startsWith("\x1B$B") && (byte(3) == 0x2D || (byte(3) >= 0x79 && byte(3) <= 0x7C)))
            return "NEC or IBM row of Windows' JIS X 0208; the oracle has JIS X 0212";
        if (In(c, { 0x2225, 0xFF0D, 0xFF5E, 0xFFE0, 0xFFE1, 0xFFE2 }))
            return "Windows' mapping of six JIS X 0208 codes (the oracle's: U+2016, U+2212, U+301C, ¢, £, ¬)";
        break;
    case 20932:
    case 51932:
        if (ours.size() == 2 && (byte(0) == 0xAD || (byte(0) >= 0xF9 && byte(0) <= 0xFC)))
            return "NEC or IBM row of Windows' JIS X 0208; the oracle has JIS X 0212";
        if (In(c, { 0x2225, 0xFF0D, 0xFF5E, 0xFFE0, 0xFFE1, 0xFFE2 }))
            return "Windows' mapping of six JIS X 0208 codes (the oracle's: U+2016, U+2212, U+301C, ¢, £, ¬)";
        break;
    case 936:
    case 51936:
        if (c == 0x20AC)
            return "Windows' euro sign on byte 80";
        break;
    case 1253:
        if (c == 0x00AA)
            return "ICU's table reads AA, which Windows leaves undefined, as the feminine ordinal";
        break;
    case 950:
        if (In(c, { 0x2550, 0x255E, 0x2561, 0x256A }))
            return "ETEN box drawing: Windows writes F9xx, the oracle the A2xx copy";
        break;
    case 864:
        if (In(c, { 0x0025, 0x200B, 0xFE7C, 0xFEC3, 0xFEC7 }))
            return "ICU's IBM table differs from Microsoft's published one";
        break;
    case 875:
        if (c == 0x1A)
            return "the oracle reads 3F and FD as U+001A and writes FD";
        break;
    case 10004:
        if (c < 0x80 || c == 0x066D)
            return "Apple's table: ASCII punctuation again in the high half, U+274A at C0";
        break;
    case 10079:
    case 10082:
        if (In(c, { 0x00A4, 0x2126 }))
            return "Apple's newer table: euro sign and omega at DB and BD";
        break;
    case 20273:
        if (c == 0x00AF)
            return "Python's IBM table has the overline at BC";
        break;
    case 20424:
        if (In(c, { 0x2022, 0x203E }))
            return "Python's table has the middle dot and the macron there";
        break;
    case 870:
        if (c == 0x02D9)
            return "not in the C library's older table";
        break;
    case 20285:
        if (c == 0x00AF)
            return "not in the C library's older table";
        break;
    case 20420:
        if (c == 0x200B)
            return "not in the C library's older table";
        break;
    case 20278:
        if (In(c, { 0x005C, 0x00C9 }))
            return "the C library's IBM278 swaps them (its IBM1143 agrees with ours)";
        break;
    case 20871:
        if (In(c, { 0x00DE, 0x00FE }))
            return "the C library's IBM871 swaps them (its IBM1149 agrees with ours)";
        break;
    case 20833:
        if (In(c, { 0x0E, 0x0F }))
            return "the C library's IBM933 reads them as its shifts";
        break;
    default:
        break;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------

bool IsScalar(char32_t c)
{
    return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF);
}

// One character as text (QString::fromUcs4 would drop a leading U+FEFF as a mark).
QString CharText(char32_t c)
{
    if (c < 0x10000)
        return QString(QChar(char16_t(c)));
    const QChar pair[2] = { QChar::highSurrogate(c), QChar::lowSurrogate(c) };
    return QString(pair, 2);
}

struct TChar {
    char32_t Char;
    QByteArray Bytes; // ours, written alone (not kept for the Unicode pages)
};

// Pages that hold every character: the Unicode forms and GB18030.
bool HoldsEverything(std::uint32_t codePage)
{
    return GetCodePageConversion(codePage) == TCodePageConversion::cpcUnicode || codePage == 54936;
}

void AppendChar(QString& text, char32_t c)
{
    if (c < 0x10000) {
        text += QChar(char16_t(c));
    } else {
        text += QChar::highSurrogate(c);
        text += QChar::lowSurrogate(c);
    }
}

// The characters a page that holds everything holds, in code-point order,
// without those `leaveOut` answers a reason for.
QString EveryCharacter(const std::function<const char*(char32_t)>& leaveOut, std::map<QString, int>& leftOut)
{
    QString text;
    text.reserve(0x110000 * 2);
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (!IsScalar(c))
            continue;
        if (const char* reason = leaveOut(c))
            ++leftOut[QString::fromUtf8(reason)];
        else
            AppendChar(text, c);
    }
    return text;
}

QString TextOf(const std::vector<TChar>& chars, QChar separator = QChar())
{
    QString text;
    text.reserve(qsizetype(chars.size()) * 2);
    for (const TChar& c : chars) {
        AppendChar(text, c.Char);
        if (!separator.isNull())
            text += separator;
    }
    return text;
}

// The characters the page holds, in code-point order (a page that holds
// everything: see EveryCharacter).
std::vector<TChar> Repertoire(std::uint32_t codePage)
{
    std::vector<TChar> chars;
    const TCodePageConversion conversion = GetCodePageConversion(codePage);
    if (conversion == TCodePageConversion::cpcSingleByte) {
        std::map<char32_t, QByteArray> found;
        for (int b = 0; b < 256; ++b) {
            const TResult<QString, TCodePageError> text = DecodeText(QByteArray(1, char(b)), codePage);
            if (text && text.Value().size() == 1)
                found.emplace(text.Value()[0].unicode(), QByteArray(1, char(b)));
        }
        for (const auto& [c, bytes] : found)
            chars.push_back({ c, bytes });
        return chars;
    }
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (!IsScalar(c))
            continue;
        if (TResult<QByteArray, TCodePageError> bytes = EncodeText(CharText(c), codePage, TBomType::bomUnknown))
            chars.push_back({ c, std::move(bytes).Value() });
    }
    return chars;
}

QString Hex(char32_t c)
{
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// A character the page does not hold (a lone surrogate for the Unicode pages).
QString OutsideCharacter(std::uint32_t codePage)
{
    for (char32_t c : { U'\u0101', U'\u20AC', U'\u0E01', U'\u4E00', U'\U0001F600' }) {
        if (!EncodeText(CharText(c), codePage, TBomType::bomUnknown))
            return CharText(c);
    }
    return QString(QChar(0xD800));
}

// ---------------------------------------------------------------------------
// The oracles run as one Python process and one iconv process per page.

// Reads jobs "codec<TAB>input<TAB>output" from argv[1]. Each output gets the
// input text (UTF-8) encoded with the codec; characters the codec cannot
// encode are left out and listed, one code point in hex a line, in output.lacks.
constexpr const char* kPythonOracle = R"(
import codecs, sys
for line in open(sys.argv[1], encoding='utf-8'):
    codec, source, target = line.rstrip('\n').split('\t')
    text = open(source, encoding='utf-8', newline='').read()
    try:
        data = text.encode(codec)
        lacks = []
    except UnicodeError:
        lacks = []
        for ch in sorted(set(text)):
            try:
                ch.encode(codec)
            except UnicodeError:
                lacks.append(ch)
        missing = set(lacks)
        data = ''.join(ch for ch in text if ch not in missing).encode(codec)
    open(target, 'wb').write(data)
    open(target + '.lacks', 'w').write(''.join('%x\n' % ord(ch) for ch in lacks))
)";

struct TOracleAnswer {
    bool Ran = false;
    QString Name;             // "python cp437", "iconv IBM880"
    QByteArray Bytes;         // the oracle's bytes of the text without `Lacks`
    std::set<char32_t> Lacks; // characters the oracle cannot write
    QString Failure;          // why the oracle gave no answer
};

QString FindProgram(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

bool RunProgram(const QString& program, const QStringList& arguments, QString& failure)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        failure = QString::fromLocal8Bit(process.readAllStandardError()).left(300);
        if (failure.isEmpty())
            failure = process.errorString();
        return false;
    }
    return true;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---------------------------------------------------------------------------

QString ConversionName(std::uint32_t codePage)
{
    switch (GetCodePageConversion(codePage)) {
    case TCodePageConversion::cpcUnicode:
        return QStringLiteral("Unicode");
    case TCodePageConversion::cpcSingleByte:
        return QStringLiteral("single-byte");
    case TCodePageConversion::cpcMultiByte:
        return QStringLiteral("multi-byte");
    case TCodePageConversion::cpcBytes:
        return QStringLiteral("refused");
    }
    return {};
}

qsizetype FirstDifference(const QByteArray& a, const QByteArray& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

TEST(CodePageOracle, EveryPageWritesItsRepertoireAsIndependentConvertersDo)
{
    testing::TTempDir dir;
    const QString python = FindProgram("python3");
    const QString iconv = FindProgram("iconv");

    struct TPage {
        std::uint32_t CodePage;
        std::vector<TChar> Chars;       // empty for a page that holds everything
        qsizetype Count;                // characters in the repertoire
        QString Text;                   // the whole repertoire
        QByteArray Bytes;               // ours of Text
        QString OracleText;             // without the known differences
        std::map<QString, int> LeftOut; // reason -> characters
    };
    std::vector<TPage> pages;
    for (std::uint32_t codePage : TEncodingInfoHelper::Instance().CodePages()) {
        if (!CanConvertToCodePage(codePage))
            continue;
        const bool everything = HoldsEverything(codePage);
        TPage page{ codePage, everything ? std::vector<TChar>{} : Repertoire(codePage), 0, {}, {}, {}, {} };
        // In ISCII a character next to another can mean a third one (two
        // dandas are a double danda): such a pair has no bytes. Spaces keep
        // the characters apart there.
        QChar separator;
        std::map<QString, int> none;
        page.Text = everything ? EveryCharacter([](char32_t) { return nullptr; }, none) : TextOf(page.Chars);
        page.Count = everything ? qsizetype(0x110000 - 0x800) : qsizetype(page.Chars.size());
        TResult<QByteArray, TCodePageError> bytes = EncodeText(page.Text, codePage, TBomType::bomUnknown);
        if (!bytes) {
            separator = QLatin1Char(' ');
            page.Text = TextOf(page.Chars, separator);
            bytes = EncodeText(page.Text, codePage, TBomType::bomUnknown);
        }
        ASSERT_TRUE(bytes) << codePage << ": " << bytes.ErrorText().toStdString();
        page.Bytes = std::move(bytes).Value();
        const TResult<QString, TCodePageError> back = DecodeText(page.Bytes, codePage);
        ASSERT_TRUE(back) << codePage;
        EXPECT_TRUE(back.Value() == page.Text) << codePage << ": the repertoire does not read back";
        if (!IcuReaderOf(codePage))
            page.Bytes.clear(); // not needed any more; the big pages hold megabytes
        if (GetCodePageConversion(codePage) == TCodePageConversion::cpcUnicode) {
            page.OracleText = page.Text; // every character, no table to differ
        } else if (everything) {
            page.OracleText =
                EveryCharacter([codePage](char32_t c) { return Exclusion(codePage, c, QByteArray()); }, page.LeftOut);
        } else {
            std::vector<TChar> kept;
            kept.reserve(page.Chars.size());
            for (const TChar& c : page.Chars) {
                if (const char* reason = Exclusion(codePage, c.Char, c.Bytes))
                    ++page.LeftOut[QString::fromUtf8(reason)];
                else
                    kept.push_back(c);
            }
            page.OracleText = TextOf(kept, separator);
        }
        pages.push_back(std::move(page));
    }

    // Python for every page it has a codec for, in one run; the iconv program
    // for the others.
    std::map<std::uint32_t, TOracleAnswer> answers;
    if (!python.isEmpty()) {
        QByteArray jobs;
        for (const TPage& page : pages) {
            const TOracle* oracle = FindOracle(page.CodePage);
            if (!oracle || !oracle->Python)
                continue;
            const QString source =
                dir.writeFile(QStringLiteral("in%1.txt").arg(page.CodePage), page.OracleText.toUtf8());
            const QString target = dir.filePath(QStringLiteral("py%1.bin").arg(page.CodePage));
            jobs += QByteArray(oracle->Python) + '\t' + source.toUtf8() + '\t' + target.toUtf8() + '\n';
            answers[page.CodePage].Name = QStringLiteral("python ") + QString::fromLatin1(oracle->Python);
        }
        const QString jobFile = dir.writeFile(QStringLiteral("jobs.txt"), jobs);
        const QString script = dir.writeFile(QStringLiteral("oracle.py"), kPythonOracle);
        QString failure;
        const bool ran = RunProgram(python, { script, jobFile }, failure);
        for (auto& [codePage, answer] : answers) {
            const QString target = dir.filePath(QStringLiteral("py%1.bin").arg(codePage));
            answer.Ran = ran && QFile::exists(target + QStringLiteral(".lacks"));
            answer.Failure = failure;
            answer.Bytes = ReadAll(target);
            for (const QByteArray& line : ReadAll(target + QStringLiteral(".lacks")).split('\n')) {
                if (!line.isEmpty())
                    answer.Lacks.insert(char32_t(line.toUInt(nullptr, 16)));
            }
        }
        EXPECT_TRUE(ran) << "python3 failed: " << failure.toStdString();
    }
    if (!iconv.isEmpty()) {
        for (const TPage& page : pages) {
            const TOracle* oracle = FindOracle(page.CodePage);
            if (!oracle || oracle->Python || !oracle->Iconv)
                continue;
            TOracleAnswer& answer = answers[page.CodePage];
            answer.Name = QStringLiteral("iconv ") + QString::fromLatin1(oracle->Iconv);
            const QString source =
                dir.writeFile(QStringLiteral("in%1.txt").arg(page.CodePage), page.OracleText.toUtf8());
            const QString target = dir.filePath(QStringLiteral("iconv%1.bin").arg(page.CodePage));
            answer.Ran = RunProgram(iconv,
                                    { QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                      QString::fromLatin1(oracle->Iconv), QStringLiteral("-o"), target, source },
                                    answer.Failure);
            answer.Bytes = ReadAll(target);
        }
    }

    for (const TPage& page : pages) {
        QStringList outcome;
        const auto it = answers.find(page.CodePage);
        if (it == answers.end()) {
            if (!IcuReaderOf(page.CodePage)) {
                outcome << QStringLiteral("skipped: no oracle for this page on this machine");
                std::printf("[ oracle   ] skipped %u: no oracle for this page on this machine\n", page.CodePage);
            }
        } else if (!it->second.Ran) {
            ADD_FAILURE() << page.CodePage << ": " << it->second.Name.toStdString()
                          << " failed: " << it->second.Failure.toStdString();
            outcome << it->second.Name + QStringLiteral(" failed");
        } else {
            const TOracleAnswer& answer = it->second;
            const TResult<QByteArray, TCodePageError> encoded =
                EncodeText(page.OracleText, page.CodePage, TBomType::bomUnknown);
            EXPECT_TRUE(encoded) << page.CodePage;
            const QByteArray ours = encoded.ValueOr(QByteArray());
            const bool same = answer.Lacks.empty() && ours == answer.Bytes;
            outcome << answer.Name + (same ? QStringLiteral(": identical") : QStringLiteral(": DIFFERENT"));
            EXPECT_TRUE(answer.Lacks.empty())
                << page.CodePage << ": written, but not in " << answer.Name.toStdString() << ": " <<
                [&] {
                    QStringList names;
                    for (char32_t c : answer.Lacks)
                        names << Hex(c);
                    return names.mid(0, 40).join(QLatin1Char(' ')).toStdString();
                }()
                << " (" << answer.Lacks.size() << " in all)";
            EXPECT_TRUE(answer.Lacks.size() > 0 || ours == answer.Bytes)
                << page.CodePage << ": bytes differ from " << answer.Name.toStdString() << " at byte "
                << FirstDifference(ours, answer.Bytes);
        }
        if (const char* reader = IcuReaderOf(page.CodePage)) {
            UErrorCode status = U_ZERO_ERROR;
            UConverter* converter = ucnv_open(reader, &status);
            ASSERT_TRUE(U_SUCCESS(status));
            std::vector<UChar> out(size_t(page.Bytes.size()) + 16);
            status = U_ZERO_ERROR;
            const int32_t n = ucnv_toUChars(converter, out.data(), int32_t(out.size()), page.Bytes.constData(),
                                            int32_t(page.Bytes.size()), &status);
            ucnv_close(converter);
            const bool same =
                U_SUCCESS(status) && QStringView(reinterpret_cast<const char16_t*>(out.data()), n) == page.Text;
            outcome << QStringLiteral("ICU's %1 reads it back").arg(QString::fromLatin1(reader))
                           + (same ? QString() : QStringLiteral(": DIFFERENT"));
            EXPECT_TRUE(same) << page.CodePage << ": ICU's reader " << reader << " reads another text";
        }
        QString line = outcome.join(QStringLiteral("; "));
        for (const auto& [reason, count] : page.LeftOut)
            line += QStringLiteral("; %1 left out (%2)").arg(count).arg(reason);
        std::printf("[ oracle   ] %5u %-11s %7lld chars  %s\n", page.CodePage,
                    qPrintable(ConversionName(page.CodePage)), static_cast<long long>(page.Count), qPrintable(line));
    }
}

TEST(CodePageOracle, EveryPageRefusesACharacterOutsideItAndKeepsTheFile)
{
    testing::TTempDir dir;
    const QByteArray original("original \xC3\xA4\r\n");
    for (std::uint32_t codePage : TEncodingInfoHelper::Instance().CodePages()) {
        if (codePage == 65000)
            continue; // UTF-7 carries every UTF-16 unit, even a lone surrogate
        const QString path = dir.writeFile(QStringLiteral("keep.txt"), original);
        const QString outside = OutsideCharacter(codePage);
        const TResult<void, TCodePageError> saved =
            SaveTextToFile(path, codePage, TBomType::bomUnknown, QStringLiteral("abc") + outside);
        ASSERT_FALSE(saved) << codePage;
        const TCodePageError& error = saved.Failure();
        EXPECT_EQ(dir.readFile(QStringLiteral("keep.txt")), original) << codePage;
        if (CanConvertToCodePage(codePage)) {
            EXPECT_EQ(error.Reason, TCodePageFailure::cpfUnencodable) << codePage;
            EXPECT_EQ(error.Position, 4) << codePage;
            const char32_t expected =
                outside.size() == 2 ? QChar::surrogateToUcs4(outside[0], outside[1]) : outside[0].unicode();
            EXPECT_EQ(error.Character, expected) << codePage;
        } else {
            EXPECT_EQ(error.Reason, TCodePageFailure::cpfNoConversion) << codePage;
        }
    }
}

} // namespace
} // namespace pyrax
