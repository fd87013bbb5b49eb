/*
 * Converts between file bytes and QString for Windows code-page numbers and reports failures as
 * TCodePageError. SpecOf turns a resolved page number into a recipe; Decode and Encode then use a
 * fast UTF-8/UTF-16 path, a cached 256-entry table, an own or iconv codec, or a per-thread ICU
 * converter that stops at the first bad sequence. Error positions are 1-based and Message renders
 * them through the registered German texts. Around this sit byte-order-mark and UTF-8 detection
 * and wrappers that read a file into bytes or text and write encoded text back through
 * SaveBytesToFile.
 */
#include "runtime/encodings/encodings.h"

#include "runtime/encodings/ansi.h"
#include "runtime/encodings/codecs.h"
#include "runtime/encodings/iconvcodec.h"
#include "runtime/encodings/owncodepages.h"
#include "runtime/encodings/unicodefast.h"
#include "runtime/encodings/windowscorrections.h"
#include "runtime/files/readfile.h"
#include "runtime/files/safesave.h"
#include "runtime/system/translation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace pyrax {

namespace {

// ---------------------------------------------------------------------------
// User texts

constexpr const char16_t* kMsgFileNotFound = u"Die Datei wurde nicht gefunden.";
constexpr const char16_t* kMsgIsFolder = u"Der Pfad ist ein Ordner und keine Datei.";
// %s1 receives the limit in MiB, Position divided by 1024 * 1024 with four significant digits; the
// other texts take their %sN in the order Message passes the values.
constexpr const char16_t* kMsgTooLarge = u"Die Datei ist größer als %s1 MB.";
constexpr const char16_t* kMsgReadFailed = u"Die Datei konnte nicht gelesen werden: %s1";
constexpr const char16_t* kMsgInvalidBytes =
    u"Die Bytes %s1 an Byte-Position %s2 sind in der Codepage %s3 nicht gültig.";
constexpr const char16_t* kMsgUnencodable =
    u"Das Zeichen %s1 an Position %s2 kann in der Codepage %s3 nicht dargestellt werden.";
constexpr const char16_t* kMsgWriteFailed = u"Die Datei konnte nicht geschrieben werden: %s1";
constexpr const char16_t* kMsgNoConversion = u"Das Programm kann die Codepage %s1 nicht schreiben.";

} // namespace

// Registers the German texts once per process through a function-local static, so Message can call
// this every time at no further cost.
void RegisterEncodingTexts()
{
    static const bool registered = [] {
        RegisterTexts({ kMsgFileNotFound, kMsgIsFolder, kMsgTooLarge, kMsgReadFailed, kMsgInvalidBytes, kMsgUnencodable,
                        kMsgWriteFailed, kMsgNoConversion });
        return true;
    }();
    (void)registered;
}

namespace {

// The byte-order marks, the longer first: FF FE 00 00 is the mark of UTF-32,
// not that of UTF-16 followed by a character 0.
struct TBomBytes {
    TBomType Bom;
    QByteArrayView Bytes;
};
constexpr TBomBytes kBomBytes[] = {
    { TBomType::bomUTF32LE, QByteArrayView("\xFF\xFE\x00\x00", 4) },
    { TBomType::bomUTF32BE, QByteArrayView("\x00\x00\xFE\xFF", 4) },
    { TBomType::bomUTF8, QByteArrayView("\xEF\xBB\xBF", 3) },
    { TBomType::bomUTF16LE, QByteArrayView("\xFF\xFE", 2) },
    { TBomType::bomUTF16BE, QByteArrayView("\xFE\xFF", 2) },
};

// The bytes of `bom`; empty for bomUnknown.
QByteArrayView BomView(TBomType bom)
{
    // A linear search; bomUnknown matches no entry and so yields an empty view, which GetBomBytes
    // turns into an empty mark.
    for (const TBomBytes& mark : kBomBytes) {
        if (mark.Bom == bom)
            return mark.Bytes;
    }
    return {};
}

QString Text(const char16_t* german)
{
    return QString::fromUtf16(german);
}

// ---------------------------------------------------------------------------
// Code pages and how they are converted

// High halves (80..FF) of the Mac pages that ICU has no converter for; the low
// half is ASCII. FFFF marks a byte the page does not define.
constexpr char16_t kMacArabicHigh[128] = {
    0x00C4, 0x00A0, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x06BA, 0x00AB,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x2026, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00BB, 0x00F4,
    0x00F6, 0x00F7, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x066A, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x060C, 0xFFFF, 0xFFFF, 0xFFFF, 0x0660, 0x0661, 0x0662, 0x0663,
    0x0664, 0x0665, 0x0666, 0x0667, 0x0668, 0x0669, 0xFFFF, 0x061B, 0xFFFF, 0xFFFF, 0xFFFF, 0x061F, 0x066D,
    0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D,
    0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x0637, 0x0638, 0x0639, 0x063A,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0640, 0x0641, 0x0642, 0x0643, 0x0644, 0x0645, 0x0646, 0x0647,
    0x0648, 0x0649, 0x064A, 0x064B, 0x064C, 0x064D, 0x064E, 0x064F, 0x0650, 0x0651, 0x0652, 0x067E, 0x0679,
    0x0686, 0x06D5, 0x06A4, 0x06AF, 0x0688, 0x0691, 0xFFFF, 0xFFFF, 0xFFFF, 0x0698, 0x06D2,
};

constexpr char16_t kMacHebrewHigh[128] = {
    0x00C4, 0xFB1F, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x20AA,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0x201E, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x05BC, 0xFB4B, 0xFB35, 0x2026, 0x00A0, 0x05B8, 0x05B7, 0x05B5,
    0x05B6, 0x05B4, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0xFB2A, 0xFB2B, 0x05BF, 0x05B0, 0x05B2,
    0x05B1, 0x05BB, 0x05B9, 0xFFFF, 0x05B3, 0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7,
    0x05D8, 0x05D9, 0x05DA, 0x05DB, 0x05DC, 0x05DD, 0x05DE, 0x05DF, 0x05E0, 0x05E1, 0x05E2, 0x05E3, 0x05E4,
    0x05E5, 0x05E6, 0x05E7, 0x05E8, 0x05E9, 0x05EA, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
};

constexpr char16_t kMacIcelandicHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x00DD, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x2126, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x00A4, 0x00D0, 0x00F0, 0x00DE, 0x00FE, 0x00FD, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

constexpr char16_t kMacCroatianHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x0160, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x017D, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x2206, 0x00B5, 0x2202, 0x2211, 0x220F, 0x0161, 0x222B, 0x00AA, 0x00BA, 0x2126, 0x017E, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x0106, 0x00AB, 0x010C, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x0110, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0xF8FF, 0x00A9, 0x2044,
    0x00A4, 0x2039, 0x203A, 0x00C6, 0x00BB, 0x2013, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x0107, 0x00C1,
    0x010D, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0x0111, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x03C0, 0x00CB, 0x02DA, 0x00B8, 0x00CA, 0x00E6, 0x02C7,
};

// Marks a byte with no character in the read tables and in the own high halves, so U+FFFF itself
// can never be a character of a page.
constexpr char16_t kUndefined = 0xFFFF;

// An aggregate that the helpers below fill by position: Dos sets the fourth field and Windows the
// fifth through brace order, so reordering the fields silently changes what they build. A default
// recipe is cpcBytes with no source, read and written byte for byte.
struct TPageRecipe {
    TCodePageConversion Conversion = TCodePageConversion::cpcBytes;
    const char* IcuName = nullptr;                        // ICU converter (cpcUnicode, cpcMultiByte, cpcSingleByte)
    const char16_t* HighHalf = nullptr;                   // own table (cpcSingleByte without IcuName)
    bool DosControls = false;                             // 1A, 1C, 7F read as themselves
    bool WindowsC1 = false;                               // undefined 80..9F read as U+0080..U+009F
    const char* IconvName = nullptr;                      // iconv charset of a cpcSingleByte page
    const std::array<char16_t, 256>* FullTable = nullptr; // own 256-byte table
    const TCodec* Codec = nullptr;                        // own or iconv conversion of a cpcMultiByte page
};

TPageRecipe Unicode(const char* name)
{
    return { TCodePageConversion::cpcUnicode, name };
}
TPageRecipe Single(const char* name)
{
    return { TCodePageConversion::cpcSingleByte, name };
}
TPageRecipe Dos(const char* name)
{
    return { TCodePageConversion::cpcSingleByte, name, nullptr, true };
}
TPageRecipe Windows(const char* name)
{
    return { TCodePageConversion::cpcSingleByte, name, nullptr, false, true };
}
TPageRecipe Own(const char16_t* highHalf)
{
    return { TCodePageConversion::cpcSingleByte, nullptr, highHalf };
}
TPageRecipe Multi(const char* name)
{
    return { TCodePageConversion::cpcMultiByte, name };
}
TPageRecipe MultiDos(const char* name)
{
    return { TCodePageConversion::cpcMultiByte, name, nullptr, true };
}
// The pages below fall back to byte for byte when this machine lacks their iconv module.
TPageRecipe IconvSingle(const char* charset)
{
    TPageRecipe recipe;
    if (IconvHasCharset(charset)) {
        recipe.Conversion = TCodePageConversion::cpcSingleByte;
        recipe.IconvName = charset;
    }
    return recipe;
}
TPageRecipe OwnFull(std::uint32_t codePage)
{
    TPageRecipe recipe;
    recipe.Conversion = TCodePageConversion::cpcSingleByte;
    recipe.FullTable = OwnCodePageTable(codePage);
    return recipe;
}
TPageRecipe ByCodec(std::uint32_t codePage)
{
    TPageRecipe recipe;
    const TCodec* codec = FindCodec(codePage);
    // A codec that is missing or reports itself unavailable leaves the page byte for byte, so
    // GetCodePageConversion reports cpcBytes and CanConvertToCodePage false for it.
    if (codec && codec->Available()) {
        recipe.Conversion = TCodePageConversion::cpcMultiByte;
        recipe.Codec = codec;
    }
    return recipe;
}

// The conversion of a resolved code page: ICU where it has the page as Windows
// defines it, else the C library's iconv, else a table or a form of our own.
// Pages that none of them converts are read and written back byte for byte as
// ISO-8859-1, and no text is converted into them: Mac Japanese, Chinese,
// Korean and Thai (10001-10003, 10008, 10021), the Taiwanese pages 20000-20005,
// IA5 IRV (20105) and Europa (29001).
TPageRecipe SpecOf(std::uint32_t codePage)
{
    // Callers pass the number already through ResolveCodePage. Several numbers share one
    // converter, such as 708 and 28596 or 20932 and 51932, and any number not listed becomes byte
    // for byte.
    switch (codePage) {
    // Unicode forms; the explicit-endian converters write no mark of their own.
    case 1200:
        return Unicode("UTF-16LE");
    case 1201:
        return Unicode("UTF-16BE");
    case 12000:
        return Unicode("UTF-32LE");
    case 12001:
        return Unicode("UTF-32BE");
    case 65000:
        return Unicode("UTF-7");
    case 65001:
        return Unicode("UTF-8");
    // DOS pages
    case 437:
        return Dos("ibm-437_P100-1995");
    case 720:
        return Dos("ibm-720_P100-1997");
    case 737:
        return Dos("ibm-737_P100-1997");
    case 775:
        return Dos("ibm-775_P100-1996");
    case 850:
        return Dos("ibm-850_P100-1995");
    case 852:
        return Dos("ibm-852_P100-1995");
    case 855:
        return Dos("ibm-855_P100-1995");
    case 857:
        return Dos("ibm-857_P100-1995");
    case 858:
        return Dos("ibm-858_P100-1997");
    case 860:
        return Dos("ibm-860_P100-1995");
    case 861:
        return Dos("ibm-861_P100-1995");
    case 862:
        return Dos("ibm-862_P100-1995");
    case 863:
        return Dos("ibm-863_P100-1995");
    case 864:
        return Dos("ibm-864_X110-1999");
    case 865:
        return Dos("ibm-865_P100-1995");
    case 866:
        return Dos("ibm-866_P100-1995");
    case 869:
        return Dos("ibm-869_P100-1995");
    // Windows pages
    case 874:
        return Windows("windows-874-2000");
    case 1250:
        return Windows("ibm-5346_P100-1998");
    case 1251:
        return Windows("ibm-5347_P100-1998");
    case 1252:
        return Windows("ibm-5348_P100-1997");
    case 1253:
        return Windows("ibm-5349_P100-1998");
    case 1254:
        return Windows("ibm-5350_P100-1998");
    case 1255:
        return Windows("ibm-9447_P100-2002");
    case 1256:
        return Windows("ibm-9448_X100-2005");
    case 1257:
        return Windows("ibm-9449_P100-2002");
    case 1258:
        return Windows("ibm-5354_P100-1998");
    // EBCDIC pages
    case 37:
        return Single("ibm-37_P100-1995");
    case 500:
        return Single("ibm-500_P100-1995");
    case 870:
        return Single("ibm-870_P100-1995");
    case 875:
        return Single("ibm-875_P100-1995");
    case 1026:
        return Single("ibm-1026_P100-1995");
    case 1047:
        return Single("ibm-1047_P100-1995");
    case 1140:
        return Single("ibm-1140_P100-1997");
    case 1141:
        return Single("ibm-1141_P100-1997");
    case 1142:
        return Single("ibm-1142_P100-1997");
    case 1143:
        return Single("ibm-1143_P100-1997");
    case 1144:
        return Single("ibm-1144_P100-1997");
    case 1145:
        return Single("ibm-1145_P100-1997");
    case 1146:
        return Single("ibm-1146_P100-1997");
    case 1147:
        return Single("ibm-1147_P100-1997");
    case 1148:
        return Single("ibm-1148_P100-1997");
    case 1149:
        return Single("ibm-1149_P100-1997");
    case 20273:
        return Single("ibm-273_P100-1995");
    case 20277:
        return Single("ibm-277_P100-1995");
    case 20278:
        return Single("ibm-278_P100-1995");
    case 20280:
        return Single("ibm-280_P100-1995");
    case 20284:
        return Single("ibm-284_P100-1995");
    case 20285:
        return Single("ibm-285_P100-1995");
    case 20290:
        return Single("ibm-290_P100-1995");
    case 20297:
        return Single("ibm-297_P100-1995");
    case 20420:
        return Single("ibm-420_X120-1999");
    case 20424:
        return Single("ibm-424_P100-1995");
    case 20838:
        return Single("ibm-838_P100-1995");
    case 20871:
        return Single("ibm-871_P100-1995");
    case 21025:
        return Single("ibm-1025_P100-1995");
    case 20423:
        return IconvSingle("IBM423");
    case 20833:
        return OwnFull(codePage);
    case 20880:
        return IconvSingle("IBM880");
    case 20905:
        return IconvSingle("IBM905");
    case 20924:
        return OwnFull(codePage);
    // Mac pages (Ukrainian is read with the Cyrillic table)
    case 10000:
        return Single("macos-0_2-10.2");
    case 10004:
        return Own(kMacArabicHigh);
    case 10005:
        return Own(kMacHebrewHigh);
    case 10006:
        return Single("macos-6_2-10.4");
    case 10007:
        return Single("macos-7_3-10.2");
    case 10017:
        return Single("macos-7_3-10.2");
    case 10029:
        return Single("macos-29-10.2");
    case 10079:
        return Own(kMacIcelandicHigh);
    case 10081:
        return Single("macos-35-10.2");
    case 10082:
        return Own(kMacCroatianHigh);
    case 10010:
        return OwnFull(codePage);
    // ISO 8859, KOI8, ASCII
    case 708:
        return Single("ibm-1089_P100-1995");
    case 20127:
        return Single("US-ASCII");
    case 20866:
        return Single("ibm-878_P100-1996");
    case 21866:
        return Single("ibm-1168_P100-2002");
    case 28591:
        return Single("ISO-8859-1");
    case 28592:
        return Single("ibm-912_P100-1995");
    case 28593:
        return Single("ibm-913_P100-2000");
    case 28594:
        return Single("ibm-914_P100-1995");
    case 28595:
        return Single("ibm-915_P100-1995");
    case 28596:
        return Single("ibm-1089_P100-1995");
    case 28597:
        return Single("ibm-9005_X110-2007");
    case 28598:
        return Single("ibm-5012_P100-1999");
    case 28599:
        return Single("ibm-920_P100-1995");
    case 28603:
        return Single("ibm-921_P100-1995");
    case 28605:
        return Single("ibm-923_P100-1998");
    case 38598:
        return Single("ibm-5012_P100-1999");
    // ISO 646 national variants (IA5)
    case 20106:
        return IconvSingle("ISO646-DE");
    case 20107:
        return IconvSingle("ISO646-SE");
    case 20108:
        return IconvSingle("ISO646-NO");
    // East Asian and other multi-byte or stateful pages
    case 932:
        return MultiDos("ibm-943_P15A-2003");
    case 936:
        return Multi("windows-936-2000");
    case 949:
        return Multi("windows-949-2000");
    case 950:
        return Multi("windows-950-2000");
    case 20932:
        return Multi("euc-jp-2007");
    case 20949:
        return Multi("ibm-970_P110_P110-2006_U2");
    case 50220:
        return Multi("ISO_2022,locale=ja,version=0");
    case 51932:
        return Multi("euc-jp-2007");
    case 51936:
        return Multi("windows-936-2000");
    case 51949:
        return Multi("ibm-970_P110_P110-2006_U2");
    case 54936:
        return Multi("gb18030");
    case 57002:
        return Multi("ISCII,version=0");
    case 57003:
        return Multi("ISCII,version=1");
    case 57004:
        return Multi("ISCII,version=5");
    case 57005:
        return Multi("ISCII,version=6");
    case 57006:
        return Multi("ISCII,version=1");
    case 57007:
        return Multi("ISCII,version=4");
    case 57008:
        return Multi("ISCII,version=7");
    case 57009:
        return Multi("ISCII,version=8");
    case 57010:
        return Multi("ISCII,version=3");
    case 57011:
        return Multi("ISCII,version=2");
    // Our own forms, and pages that iconv converts with more than one byte
    case 1361:  // Johab
    case 20261: // T.61
    case 20269: // ISO 6937
    case 20936: // GB 2312 (ICU's tables write codes outside it)
    case 50221: // ISO-2022-JP, kana by ESC ( I (ICU's form writes other sets too)
    case 50222: // ISO-2022-JP, kana by SO/SI
    case 50225: // ISO-2022-KR (ICU's forms map KS X 1001 as IBM does, one reads 5C as the won sign)
    case 50227: // ISO-2022-CN, GB 2312 only (ICU's form writes CNS 11643 too)
    case 52936: // HZ (ICU's form is not canonical)
        return ByCodec(codePage);
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------
// ICU converters: one per thread and converter name, since a converter keeps
// state and must not be shared between threads; opening one per file is slow.

struct TConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using TConverterPtr = std::unique_ptr<UConverter, TConverterCloser>;

// A reset converter that stops at the first invalid or unmappable sequence,
// or null when ICU cannot open it.
UConverter* ThreadConverter(const char* icuName)
{
    // Keyed by the address of the name rather than its text, one map per thread; a name ICU cannot
    // open is stored as null, so the failure is not retried on this thread. The converters are
    // closed when the thread ends.
    thread_local std::unordered_map<const char*, TConverterPtr> cache;
    auto it = cache.find(icuName);
    if (it == cache.end()) {
        UErrorCode status = U_ZERO_ERROR;
        TConverterPtr converter(ucnv_open(icuName, &status));
        if (U_FAILURE(status))
            converter.reset();
        if (converter) {
            // Fallbacks are switched off as well, so a character with only a one-way mapping fails
            // instead of being written as a near byte sequence.
            ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
            ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
            ucnv_setFallback(converter.get(), false);
            if (U_FAILURE(status))
                converter.reset();
        }
        if (converter) {
            // "?" where a page has a one-byte substitute; conversions here stop
            // instead of substituting, so this only fixes what ICU would use.
            UErrorCode ignored = U_ZERO_ERROR;
            ucnv_setSubstChars(converter.get(), "?", 1, &ignored);
        }
        it = cache.emplace(icuName, std::move(converter)).first;
    }
    // Reset on every hand-out so state left by an earlier conversion, such as the shift mode of a
    // stateful page, cannot carry into the next one.
    if (it->second)
        ucnv_reset(it->second.get());
    return it->second.get();
}

// ---------------------------------------------------------------------------
// Single-byte tables: 256 characters to read, and a two-level map to write.
// Built once per code page (from ICU or from our own high half) and shared
// read-only between threads.

struct TSingleByteTable {
    std::array<char16_t, 256> Decode{};
    // Encode[high byte of the character] -> 256 entries: byte + 1, 0 = none.
    std::array<std::unique_ptr<std::array<std::uint16_t, 256>>, 256> Encode;

    // The first byte added for a character is kept, and BuildSingleByteTable adds bytes in
    // ascending order, so when two bytes read as one character the lower byte is written. A block
    // is allocated only for the high bytes of characters that occur.
    void AddEncoding(char16_t ch, int byte)
    {
        auto& block = Encode[ch >> 8];
        if (!block)
            block = std::make_unique<std::array<std::uint16_t, 256>>();
        auto& slot = (*block)[ch & 0xFF];
        if (slot == 0)
            slot = static_cast<std::uint16_t>(byte + 1);
    }
    // The byte for `ch`, or -1.
    int EncodeChar(char16_t ch) const
    {
        const auto& block = Encode[ch >> 8];
        // A missing block and a zero slot both give -1; storing byte + 1 turns byte 00 into 1, so
        // it is not mistaken for an empty slot.
        return block ? int((*block)[ch & 0xFF]) - 1 : -1;
    }
};

// Builds the read table from one source, adjusts single bytes, then derives the write table from
// it; null when ICU or iconv cannot supply the page.
std::unique_ptr<TSingleByteTable> BuildSingleByteTable(std::uint32_t codePage, const TPageRecipe& pageSpec)
{
    auto table = std::make_unique<TSingleByteTable>();
    // Every byte starts undefined; the branch below fills what its source defines, and the later
    // steps overwrite single entries.
    table->Decode.fill(kUndefined);
    // Byte-for-byte pages are ISO-8859-1: each byte reads as the character of the same value.
    if (pageSpec.Conversion == TCodePageConversion::cpcBytes) {
        for (int b = 0; b < 256; ++b)
            table->Decode[b] = char16_t(b);
    } else if (pageSpec.HighHalf) {
        for (int b = 0; b < 128; ++b)
            table->Decode[b] = char16_t(b);
        for (int b = 128; b < 256; ++b)
            table->Decode[b] = pageSpec.HighHalf[b - 128];
    } else if (pageSpec.FullTable) {
        table->Decode = *pageSpec.FullTable;
    } else if (pageSpec.IconvName) {
        // A charset iconv cannot build a table for gives null, which SingleByteTable then keeps.
        if (!IconvByteTable(pageSpec.IconvName, table->Decode))
            return nullptr;
    } else {
        UConverter* converter = ThreadConverter(pageSpec.IcuName);
        if (!converter)
            return nullptr;
        // Each byte is converted on its own from a reset state; a byte that fails or gives more
        // than one unit stays undefined.
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            UChar out[4];
            UErrorCode status = U_ZERO_ERROR;
            ucnv_reset(converter);
            const int32_t n = ucnv_toUChars(converter, out, 4, &byte, 1, &status);
            if (U_SUCCESS(status) && n == 1)
                table->Decode[b] = out[0];
        }
        // A byte that reads as a character which writes as another byte (a
        // one-way mapping) would change when written back: it is not defined.
        for (int b = 0; b < 256; ++b) {
            if (table->Decode[b] == kUndefined)
                continue;
            const UChar ch = table->Decode[b];
            char back[4];
            UErrorCode status = U_ZERO_ERROR;
            ucnv_reset(converter);
            const int32_t n = ucnv_fromUChars(converter, back, 4, &ch, 1, &status);
            // If byte 0x80 read as a character that ICU writes as 0x81, byte 0x80 is dropped here,
            // since reading and saving would turn 0x80 into 0x81.
            if (U_FAILURE(status) || n != 1 || static_cast<unsigned char>(back[0]) != b)
                table->Decode[b] = kUndefined;
        }
        ucnv_reset(converter);
    }
    // This runs after the round-trip test, so these three bytes are defined even if ICU's reading
    // of them failed it.
    if (pageSpec.DosControls) {
        // ICU's IBM tables rotate these three controls; DOS text uses them as they are.
        for (int b : { 0x1A, 0x1C, 0x7F })
            table->Decode[b] = char16_t(b);
    }
    // Corrections are applied only to ICU-built pages and after the round-trip test, so they hold
    // even where ICU would not write them back.
    if (pageSpec.IcuName) {
        for (const TByteCorrection& correction : WindowsCorrections(codePage))
            table->Decode[correction.Byte] = correction.Char;
    }
    if (pageSpec.WindowsC1) {
        // Windows reads the bytes a Windows page leaves undefined in 80..9F as
        // the C1 controls of the same value, so every such file reads and
        // writes back unchanged.
        QSet<char16_t> used;
        // used holds every character some byte already reads as; a C1 value already taken is
        // skipped, so each character keeps a single byte and the page still writes back unchanged.
        // For example, if 0x81 is undefined and no byte reads as U+0081, 0x81 becomes U+0081.
        for (char16_t ch : table->Decode)
            used.insert(ch);
        for (int b = 0x80; b < 0xA0; ++b) {
            if (table->Decode[b] == kUndefined && !used.contains(char16_t(b)))
                table->Decode[b] = char16_t(b);
        }
    }
    // The write map is built last so it reflects the DOS, correction and C1 steps.
    for (int b = 0; b < 256; ++b) {
        if (table->Decode[b] != kUndefined)
            table->AddEncoding(table->Decode[b], b);
    }
    return table;
}

// The shared table of a single-byte (or byte-for-byte) page, or null.
const TSingleByteTable* SingleByteTable(std::uint32_t codePage, const TPageRecipe& pageSpec)
{
    static std::mutex mutex;
    static std::unordered_map<std::uint32_t, std::unique_ptr<TSingleByteTable>> tables;
    // Every byte-for-byte page shares one table.
    const std::uint32_t key = pageSpec.Conversion == TCodePageConversion::cpcBytes ? 0 : codePage;
    std::lock_guard lock(mutex);
    auto it = tables.find(key);
    // A failed build is stored as null like a successful one, so the page is not built again; the
    // build runs while the mutex is held, so a second thread asking for any page waits. Entries
    // are never removed, so the returned pointer stays valid for the rest of the program.
    if (it == tables.end())
        it = tables.emplace(key, BuildSingleByteTable(codePage, pageSpec)).first;
    return it->second.get();
}

// ---------------------------------------------------------------------------
// Errors

void SetError(TCodePageError* error, TCodePageFailure kind, std::uint32_t codePage = 0)
{
    if (!error)
        return;
    *error = TCodePageError{};
    error->Reason = kind;
    error->CodePage = codePage;
}

void SetInvalidBytes(TCodePageError* error, std::uint32_t codePage, qint64 offset, QByteArrayView bytes)
{
    SetError(error, TCodePageFailure::cpfInvalidBytes, codePage);
    if (error) {
        // Position is 1-based and counts the bytes of the mark: offset 0 gives Position 1.
        error->Position = offset + 1;
        error->Bytes = bytes.toByteArray();
    }
}

// Reports the character that starts at `index` of `text`.
void SetUnencodable(TCodePageError* error, std::uint32_t codePage, const QString& text, qsizetype index)
{
    SetError(error, TCodePageFailure::cpfUnencodable, codePage);
    if (!error)
        return;
    // A low surrogate preceded by its high surrogate is moved back to the start of the pair, so
    // the message names the whole character. Example: "a" followed by U+1F600 as D83D DE00, with
    // index 2, gives index 1, Character 0x1F600 and Position 2.
    if (index > 0 && index < text.size() && QChar::isLowSurrogate(text[index].unicode())
        && QChar::isHighSurrogate(text[index - 1].unicode()))
        --index;
    // An index past the end reports character 0.
    char32_t ch = index < text.size() ? text[index].unicode() : 0;
    if (index + 1 < text.size() && QChar::isHighSurrogate(text[index].unicode())
        && QChar::isLowSurrogate(text[index + 1].unicode()))
        ch = QChar::surrogateToUcs4(text[index], text[index + 1]);
    error->Position = index + 1;
    error->Character = ch;
}

// ---------------------------------------------------------------------------
// Conversions

// The length of the mark that `bytes` begin with (0 for none).
qsizetype MarkLength(QByteArrayView bytes)
{
    return BomView(BomTypeOfBytes(bytes)).size();
}

bool DecodeSingleByte(const TSingleByteTable& table, QByteArrayView bytes, qsizetype markLength, std::uint32_t codePage,
                      QString& text, TCodePageError* error)
{
    // The mark is skipped here but added back to the reported offset, so positions refer to the
    // whole input.
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data()) + markLength;
    const qsizetype n = bytes.size() - markLength;
    // One unit per byte, so the output is sized exactly and written through a raw pointer; text is
    // assigned only when every byte is defined.
    QString out(n, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const char16_t* decode = table.Decode.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = decode[in[i]];
        if (ch == kUndefined) [[unlikely]] {
            SetInvalidBytes(error, codePage, markLength + i, QByteArrayView(reinterpret_cast<const char*>(in + i), 1));
            return false;
        }
        dst[i] = ch;
    }
    text = std::move(out);
    return true;
}

bool EncodeSingleByte(const TSingleByteTable& table, const QString& text, std::uint32_t codePage, QByteArray& bytes,
                      TCodePageError* error)
{
    // Appends after whatever bytes already holds, the mark in Encode, one byte per UTF-16 unit; on
    // failure the bytes stay resized and Encode clears them.
    const qsizetype start = bytes.size();
    const qsizetype n = text.size();
    bytes.resize(start + n);
    auto* dst = reinterpret_cast<unsigned char*>(bytes.data()) + start;
    const char16_t* src = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const int byte = table.EncodeChar(src[i]);
        if (byte < 0) [[unlikely]] {
            SetUnencodable(error, codePage, text, i);
            return false;
        }
        dst[i] = static_cast<unsigned char>(byte);
    }
    return true;
}

// Converts the body after the mark in a single ucnv_toUnicode call and expects a reset converter,
// as ThreadConverter hands it out; text is assigned only on success.
bool DecodeIcu(UConverter* converter, QByteArrayView bytes, qsizetype markLength, std::uint32_t codePage, QString& text,
               TCodePageError* error)
{
    const char* begin = bytes.data() + markLength;
    const char* source = begin;
    const char* sourceEnd = bytes.data() + bytes.size();
    // Starts with one unit per byte plus 16 and doubles on U_BUFFER_OVERFLOW_ERROR; ucnv_toUnicode
    // advances source and target, so each retry resumes where the last one stopped and written
    // records how far it got.
    QString out((sourceEnd - begin) + 16, Qt::Uninitialized);
    qsizetype written = 0;
    for (;;) {
        UChar* base = reinterpret_cast<UChar*>(out.data());
        UChar* target = base + written;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &target, base + out.size(), &source, sourceEnd, nullptr, true, &status);
        written = target - base;
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        if (U_FAILURE(status)) {
            char invalid[32];
            int8_t length = sizeof(invalid);
            UErrorCode ignored = U_ZERO_ERROR;
            // The invalid sequence has already been consumed, so its start is source minus its
            // length, measured from bytes.data() and so counting the mark. Example: mark 3 and a
            // bad byte at body index 7 leave source at 11 with length 1, giving offset 10 and
            // Position 11.
            ucnv_getInvalidChars(converter, invalid, &length, &ignored);
            if (U_FAILURE(ignored))
                length = 0;
            const qint64 offset = (source - bytes.data()) - length;
            SetInvalidBytes(error, codePage, offset, QByteArrayView(invalid, length));
            return false;
        }
        break;
    }
    out.truncate(written);
    text = std::move(out);
    return true;
}

// Appends the encoding of text after the bytes already present; with verify, the new bytes are
// read back through the same converter to catch silent substitutions. On any failure bytes go back
// to their earlier length.
bool EncodeIcu(UConverter* converter, const QString& text, bool verify, std::uint32_t codePage, QByteArray& bytes,
               TCodePageError* error)
{
    const qsizetype start = bytes.size();
    const UChar* begin = reinterpret_cast<const UChar*>(text.constData());
    const UChar* source = begin;
    const UChar* sourceEnd = begin + text.size();
    const int maxChar = ucnv_getMaxCharSize(converter);
    // Reserves at most three bytes per unit plus 16 and doubles on overflow; for example, 10 units
    // on a converter whose maximum is 4 start with 46 bytes. written counts from the buffer's
    // start, so earlier bytes stay in front.
    bytes.resize(start + text.size() * std::min(maxChar, 3) + 16);
    qsizetype written = start;
    for (;;) {
        char* base = bytes.data();
        char* target = base + written;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(converter, &target, base + bytes.size(), &source, sourceEnd, nullptr, true, &status);
        written = target - base;
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            bytes.resize(bytes.size() * 2);
            continue;
        }
        if (U_FAILURE(status)) {
            UChar invalid[8];
            int8_t length = 8;
            UErrorCode ignored = U_ZERO_ERROR;
            // source already stands past the unmappable units, so subtracting their count gives
            // the index of the character to report; the partly written bytes are dropped.
            ucnv_getInvalidUChars(converter, invalid, &length, &ignored);
            if (U_FAILURE(ignored))
                length = 0;
            bytes.truncate(start);
            SetUnencodable(error, codePage, text, (source - begin) - length);
            return false;
        }
        break;
    }
    bytes.truncate(written);
    if (!verify)
        return true;
    // Some multi-byte converters map a character to a near one without
    // reporting it (half-width to full-width kana, for instance): read the
    // bytes back and name the first character that did not survive.
    QString back;
    // Reset because the same converter has just encoded; only the new bytes are read back, without
    // the mark, and no error is passed so the read-back cannot overwrite one.
    ucnv_reset(converter);
    const bool decoded = DecodeIcu(converter, QByteArrayView(bytes).sliced(start), 0, codePage, back, nullptr);
    if (decoded && back == text)
        return true;
    // If the read-back itself fails, index 0 is reported; otherwise the first unit that differs.
    qsizetype index = 0;
    if (decoded) {
        const qsizetype common = std::min(back.size(), text.size());
        while (index < common && back[index] == text[index])
            ++index;
    }
    bytes.truncate(start);
    SetUnencodable(error, codePage, text, index);
    return false;
}

// ICU's IBM multi-byte tables move the controls 1A, 1C and 7F as their
// single-byte tables do. None of these bytes is ever part of a double-byte
// code, so they are put back byte by byte; `toIcu` goes from the file's bytes.
void RotateDosControls(char* p, qsizetype n, bool toIcu)
{
    for (qsizetype i = 0; i < n; ++i) {
        switch (static_cast<unsigned char>(p[i])) {
        case 0x1A:
            p[i] = toIcu ? '\x7F' : '\x1C';
            break;
        case 0x1C:
            p[i] = toIcu ? '\x1A' : '\x7F';
            break;
        case 0x7F:
            p[i] = toIcu ? '\x1C' : '\x1A';
            break;
        default:
            break;
        }
    }
}

bool DecodeWithCodec(const TCodec& codec, QByteArrayView bytes, qsizetype markLength, std::uint32_t codePage,
                     QString& text, TCodePageError* error)
{
    QString out;
    TCodecStop stop;
    // stop.Offset and stop.Length are relative to the body, so the mark length is added for the
    // position while the bytes are taken from the body.
    const QByteArrayView body = bytes.sliced(markLength);
    out.reserve(body.size());
    if (!codec.Decode(body, out, stop)) {
        SetInvalidBytes(error, codePage, markLength + stop.Offset, body.sliced(stop.Offset, stop.Length));
        return false;
    }
    text = std::move(out);
    return true;
}

bool EncodeWithCodec(const TCodec& codec, const QString& text, std::uint32_t codePage, QByteArray& bytes,
                     TCodePageError* error)
{
    TCodecStop stop;
    if (codec.Encode(text, bytes, stop))
        return true;
    // stop.Offset is passed to SetUnencodable as an index into text.
    SetUnencodable(error, codePage, text, stop.Offset);
    return false;
}
} // namespace

// ---------------------------------------------------------------------------

QString TCodePageError::Message() const
{
    // Registers the texts first, so Message works even if nothing else has called
    // RegisterEncodingTexts.
    RegisterEncodingTexts();
    auto& tr = TLanguageManager::Instance();
    switch (Reason) {
    case TCodePageFailure::cpfNone:
        return {};
    case TCodePageFailure::cpfFileNotFound:
        return tr.Get(Text(kMsgFileNotFound));
    case TCodePageFailure::cpfIsFolder:
        return tr.Get(Text(kMsgIsFolder));
    case TCodePageFailure::cpfTooLarge:
        // For cpfTooLarge, Position holds the limit in bytes, set by AsCodePageError; 10485760
        // shows as 10.
        return tr.GetWithParam(Text(kMsgTooLarge), QString::number(double(Position) / (1024 * 1024), 'g', 4));
    case TCodePageFailure::cpfReadFailed:
        return tr.GetWithParam(Text(kMsgReadFailed), Detail);
    case TCodePageFailure::cpfInvalidBytes:
        // The bytes are shown as spaced upper-case hex, so bytes 0x81 0x20 show as "81 20".
        return tr.GetWithParam(Text(kMsgInvalidBytes), QString::fromLatin1(Bytes.toHex(' ').toUpper()),
                               QString::number(Position), QString::number(CodePage));
    case TCodePageFailure::cpfUnencodable: {
        // The name is U+ with at least four upper-case hex digits; it is upper-cased before the
        // quoted character is added, so that character keeps its own case, e.g. U+00E9 "é".
        QString name = QStringLiteral("U+%1").arg(uint(Character), 4, 16, QLatin1Char('0')).toUpper();
        const QString shown = QString::fromUcs4(&Character, 1);
        // QChar::isPrint is given the full code point, so characters above U+FFFF can be shown as
        // well.
        if (Character >= 0x20 && QChar::isPrint(Character))
            name += QStringLiteral(" \"") + shown + QLatin1Char('"');
        return tr.GetWithParam(Text(kMsgUnencodable), name, QString::number(Position), QString::number(CodePage));
    }
    case TCodePageFailure::cpfWriteFailed:
        return tr.GetWithParam(Text(kMsgWriteFailed), Detail);
    case TCodePageFailure::cpfNoConversion:
        return tr.GetWithParam(Text(kMsgNoConversion), QString::number(CodePage));
    }
    return {};
}

// Only the five Unicode forms have a mark; BomTypeToCodePage is the inverse for them.
TBomType CodePageToBomType(std::uint32_t codePage)
{
    switch (codePage) {
    case 65001:
        return TBomType::bomUTF8;
    case 1200:
        return TBomType::bomUTF16LE;
    case 1201:
        return TBomType::bomUTF16BE;
    case 12000:
        return TBomType::bomUTF32LE;
    case 12001:
        return TBomType::bomUTF32BE;
    default:
        return TBomType::bomUnknown;
    }
}

std::uint32_t BomTypeToCodePage(TBomType bom)
{
    switch (bom) {
    case TBomType::bomUTF8:
        return 65001;
    case TBomType::bomUTF16LE:
        return 1200;
    case TBomType::bomUTF16BE:
        return 1201;
    case TBomType::bomUTF32LE:
        return 12000;
    case TBomType::bomUTF32BE:
        return 12001;
    case TBomType::bomUnknown:
        break;
    }
    // Without a mark the result is the system ANSI page.
    return SystemAnsiCodePage();
}

QByteArray GetBomBytes(TBomType bom)
{
    return BomView(bom).toByteArray();
}

namespace {

// The UTF-8 test as a state machine over chunks, so a file never has to be
// held in memory whole to be judged.
class TUtf8Scanner {
public:
    // Feeds the next bytes; false once the answer is settled (invalid byte or a 00 byte).
    bool Feed(const unsigned char* p, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i) {
            if (FPending == 0) {
                // When no sequence is open, the run reported by AsciiPrefixLength is skipped at
                // once; if it reaches the end of the chunk, the chunk is done.
                i += AsciiPrefixLength(p + i, n - i);
                if (i == n)
                    break;
            }
            const unsigned char b = p[i];
            // A 00 byte ends the scan without marking the text invalid; an open sequence stays
            // open, so IsUtf8 is false, and otherwise the verdict rests on the bytes before it.
            if (b == 0)
                return false;
            if (FPending > 0) {
                // FLow and FHigh narrow only the first continuation byte; after it they go back to
                // 80..BF.
                if ((b & 0xC0) != 0x80 || b < FLow || b > FHigh) {
                    FInvalid = true;
                    return false;
                }
                FLow = 0x80;
                FHigh = 0xBF;
                --FPending;
                continue;
            }
            if (b < 0x80)
                continue;
            FAscii = false;
            // Lead bytes with the ranges of their first continuation byte, so
            // that overlong forms, surrogates and values above 10FFFF count as
            // invalid, exactly like the decoder that will read the file.
            if (b >= 0xC2 && b <= 0xDF) {
                FPending = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                FPending = 2;
                // For example, E0 80 80 fails because E0 needs A0..BF next, ED A0 80 fails because
                // ED needs 80..9F, and F4 90 80 80 fails because F4 needs 80..8F.
                FLow = b == 0xE0 ? 0xA0 : 0x80;
                FHigh = b == 0xED ? 0x9F : 0xBF;
            } else if (b >= 0xF0 && b <= 0xF4) {
                FPending = 3;
                FLow = b == 0xF0 ? 0x90 : 0x80;
                FHigh = b == 0xF4 ? 0x8F : 0xBF;
            } else {
                // C0, C1, F5..FF and a continuation byte with no lead byte all end up here.
                FInvalid = true;
                return false;
            }
        }
        return true;
    }
    // Only the bytes before the first 00 count; no bytes at all are not ASCII.
    bool IsAscii() const { return FAscii; }
    // Needs at least one non-ASCII byte and no sequence left open, so pure ASCII and a cut-off
    // last character both give false.
    bool IsUtf8() const { return !FInvalid && FPending == 0 && !FAscii; }

private:
    // The continuation bytes still owed; it carries over between Feed calls, so a sequence split
    // across chunks is checked as a whole.
    int FPending = 0;
    unsigned char FLow = 0x80;
    unsigned char FHigh = 0xBF;
    bool FAscii = true;
    bool FInvalid = false;
};

} // namespace

bool IsUtf8Text(const char* bytes, qsizetype count, bool& isAscii)
{
    TUtf8Scanner scanner;
    // With no bytes, both answers are false: an empty text counts as neither ASCII nor UTF-8 here.
    if (count > 0)
        scanner.Feed(reinterpret_cast<const unsigned char*>(bytes), count);
    isAscii = count > 0 && scanner.IsAscii();
    return count > 0 && scanner.IsUtf8();
}

TBomType GetFileBomType(const QString& fileName)
{
    QByteArray head;
    // Reads in 4-byte chunks and returns false after the first, which is enough for the longest
    // mark.
    ReadRegularFileChunks(fileName, 4, [&head](QByteArrayView chunk) {
        head = chunk.toByteArray();
        return false;
    }).Ignore(); // an unreadable file has no mark
    return BomTypeOfBytes(head);
}

TBomType BomTypeOfBytes(QByteArrayView bytes)
{
    // A file that holds only a mark has it too: it is an empty text, and
    // writing it back must keep the mark.
    for (const TBomBytes& mark : kBomBytes) {
        // Tried in kBomBytes order, so FF FE 00 00 gives UTF-32LE while FF FE 41 00 gives
        // bomUTF16LE.
        if (bytes.startsWith(mark.Bytes))
            return mark.Bom;
    }
    return TBomType::bomUnknown;
}

// A mark decides on its own; only without one is the content scanned.
std::uint32_t DetectFileCodePage(const QString& fileName, std::uint32_t defaultCodePage)
{
    const TBomType bom = GetFileBomType(fileName);
    if (bom != TBomType::bomUnknown)
        return BomTypeToCodePage(bom);
    TUtf8Scanner scanner;
    bool any = false;
    // 1 MiB chunks; the callback stops the read as soon as Feed has settled the answer.
    const TResult<void, TReadFailure> read = ReadRegularFileChunks(fileName, 1 << 20, [&](QByteArrayView chunk) {
        any = true;
        return scanner.Feed(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size());
    });
    // An empty, missing or unreadable file gets the ANSI code page, not the default.
    if (!read || !any)
        return SystemAnsiCodePage();
    // Valid UTF-8 with a non-ASCII byte gives 65001, pure ASCII gives the resolved default, and
    // anything else gives the ANSI page.
    if (scanner.IsUtf8())
        return 65001;
    if (scanner.IsAscii())
        return ResolveCodePage(defaultCodePage);
    return SystemAnsiCodePage();
}

TCodePageConversion GetCodePageConversion(std::uint32_t codePage)
{
    // The number is resolved first, as Decode and Encode do.
    return SpecOf(ResolveCodePage(codePage)).Conversion;
}

namespace {

// The Unicode forms most files are in, converted without ICU.
bool HasFastConversion(std::uint32_t codePage)
{
    // These three pages also have ICU recipes in SpecOf, which take over when the fast path
    // declines.
    return codePage == 65001 || codePage == 1200 || codePage == 1201;
}

bool DecodeFast(QByteArrayView body, std::uint32_t codePage, QString& text)
{
    // 1201 selects big-endian UTF-16 and 1200 little-endian.
    return codePage == 65001 ? DecodeUtf8Fast(body, text) : DecodeUtf16Fast(body, codePage == 1201, text);
}

bool EncodeFast(const QString& text, std::uint32_t codePage, QByteArray& bytes)
{
    return codePage == 65001 ? EncodeUtf8Fast(text, bytes) : EncodeUtf16Fast(text, codePage == 1201, bytes);
}

// Tries the fast UTF-8/UTF-16 decoders first, then the page's table, own codec or ICU converter;
// every path skips the mark the bytes begin with.
bool Decode(QByteArrayView bytes, std::uint32_t codePage, QString& text, TCodePageError* error)
{
    text.clear();
    codePage = ResolveCodePage(codePage);
    const TPageRecipe pageSpec = SpecOf(codePage);
    // The mark is detected from the bytes whatever the page, so bytes starting EF BB BF read as
    // page 1252 also lose those three bytes.
    const qsizetype mark = MarkLength(bytes);
    // Invalid bytes fall through to ICU, which names them.
    if (HasFastConversion(codePage) && DecodeFast(bytes.sliced(mark), codePage, text))
        return true;
    if (pageSpec.Conversion == TCodePageConversion::cpcSingleByte
        || pageSpec.Conversion == TCodePageConversion::cpcBytes) {
        // Byte-for-byte pages use a table as well: the shared identity one.
        const TSingleByteTable* table = SingleByteTable(codePage, pageSpec);
        if (table)
            return DecodeSingleByte(*table, bytes, mark, codePage, text, error);
    } else if (pageSpec.Codec) {
        return DecodeWithCodec(*pageSpec.Codec, bytes, mark, codePage, text, error);
    } else if (UConverter* converter = ThreadConverter(pageSpec.IcuName)) {
        if (!pageSpec.DosControls)
            return DecodeIcu(converter, bytes, mark, codePage, text, error);
        // The IBM converters expect the rotated controls, so a copy is rotated before decoding and
        // the original input is left as it is.
        QByteArray icuBytes = bytes.toByteArray();
        RotateDosControls(icuBytes.data() + mark, icuBytes.size() - mark, true);
        const bool ok = DecodeIcu(converter, icuBytes, mark, codePage, text, error);
        if (!ok && error && error->Position > 0)
            error->Bytes = bytes.sliced(error->Position - 1, error->Bytes.size()).toByteArray();
        return ok;
    }
    // Reached when no table, codec or converter is available for the page.
    SetError(error, TCodePageFailure::cpfReadFailed, codePage);
    return false;
}

// readCodePage is the page the text was read in; it matters only for letting a byte-for-byte page
// be written.
bool Encode(const QString& text, std::uint32_t readCodePage, std::uint32_t codePage, TBomType bom, QByteArray& bytes,
            TCodePageError* error)
{
    codePage = ResolveCodePage(codePage);
    const TPageRecipe pageSpec = SpecOf(codePage);
    // The mark goes in first; EncodeSingleByte and EncodeIcu append after it.
    bytes = GetBomBytes(bom);
    bool ok = false;
    if (pageSpec.Conversion == TCodePageConversion::cpcBytes
        && (readCodePage == kNoReadCodePage || ResolveCodePage(readCodePage) != codePage)) {
        // Its characters would be ISO-8859-1 bytes in disguise: only a text
        // read in the page goes back into it, as the bytes it was read from.
        SetError(error, TCodePageFailure::cpfNoConversion, codePage);
    } else if (pageSpec.Conversion == TCodePageConversion::cpcSingleByte
               || pageSpec.Conversion == TCodePageConversion::cpcBytes) {
        // A page whose table could not be built fails as cpfWriteFailed.
        if (const TSingleByteTable* table = SingleByteTable(codePage, pageSpec))
            ok = EncodeSingleByte(*table, text, codePage, bytes, error);
        else
            SetError(error, TCodePageFailure::cpfWriteFailed, codePage);
    } else if (pageSpec.Codec) {
        ok = EncodeWithCodec(*pageSpec.Codec, text, codePage, bytes, error);
    } else if (HasFastConversion(codePage) && EncodeFast(text, codePage, bytes)) {
        // A lone surrogate falls through to ICU, which names it.
        ok = true;
    } else if (UConverter* converter = ThreadConverter(pageSpec.IcuName)) {
        const qsizetype mark = bytes.size();
        // Only multi-byte pages are verified by reading back; Unicode forms come here unverified.
        ok = EncodeIcu(converter, text, pageSpec.Conversion == TCodePageConversion::cpcMultiByte, codePage, bytes,
                       error);
        if (ok && pageSpec.DosControls)
            RotateDosControls(bytes.data() + mark, bytes.size() - mark, false);
    } else {
        // Reached when the page's ICU converter could not be opened.
        SetError(error, TCodePageFailure::cpfWriteFailed, codePage);
    }
    if (!ok)
        bytes.clear();
    return ok;
}

} // namespace

bool DecodingRoundTrips(QByteArrayView bytes, std::uint32_t codePage, TBomType bom)
{
    // Only the fast forms qualify, and only when the mark at the start of the bytes is exactly the
    // one bom asks for; UTF-8 bytes with a mark checked against bomUnknown give false, since 3 is
    // not 0.
    if (!HasFastConversion(ResolveCodePage(codePage)))
        return false;
    const QByteArray mark = GetBomBytes(bom);
    return MarkLength(bytes) == mark.size() && bytes.startsWith(mark);
}

// On success the text is the decoded body without its mark; otherwise Decode's error is returned.
TResult<QString, TCodePageError> DecodeText(QByteArrayView bytes, std::uint32_t codePage)
{
    QString text;
    TCodePageError error;
    if (!Decode(bytes, codePage, text, &error))
        return error;
    return text;
}

bool CanConvertToCodePage(std::uint32_t codePage)
{
    // False for pages SpecOf does not list and for pages whose iconv charset or codec is missing.
    return GetCodePageConversion(codePage) != TCodePageConversion::cpcBytes;
}

TResult<QByteArray, TCodePageError> EncodeText(const QString& text, std::uint32_t codePage, TBomType bom)
{
    // kNoReadCodePage means no source page, so a byte-for-byte page is refused.
    return EncodeTextReadIn(text, kNoReadCodePage, codePage, bom);
}

TResult<QByteArray, TCodePageError> EncodeTextReadIn(const QString& text, std::uint32_t readCodePage,
                                                     std::uint32_t codePage, TBomType bom)
{
    QByteArray bytes;
    TCodePageError error;
    if (!Encode(text, readCodePage, codePage, bom, bytes, &error))
        return error;
    return bytes;
}

namespace {

// A read's failure in the words of the code-page functions (`maxBytes`:
// the limit the read had).
TCodePageError AsCodePageError(const TFailure<TReadFailure>& failure, qint64 maxBytes)
{
    TCodePageError error;
    switch (failure.Reason) {
    case TReadFailure::rdfNotFound:
        error.Reason = TCodePageFailure::cpfFileNotFound;
        break;
    case TReadFailure::rdfIsFolder:
        error.Reason = TCodePageFailure::cpfIsFolder;
        break;
    case TReadFailure::rdfTooLarge:
        error.Reason = TCodePageFailure::cpfTooLarge;
        // Position carries the limit in bytes, and Message shows it in MiB.
        error.Position = maxBytes;
        break;
    case TReadFailure::rdfNone:
    case TReadFailure::rdfNotRegular:
    case TReadFailure::rdfFailed:
    // Every other read failure keeps the reader's own text in Detail.
    case TReadFailure::rdfReplaced:
        error.Reason = TCodePageFailure::cpfReadFailed;
        error.Detail = failure.Text;
        break;
    }
    return error;
}

// A whole-file read's outcome in the words of the code-page functions.
TResult<QByteArray, TCodePageError> AsLoadedBytes(TResult<QByteArray, TReadFailure> read, qint64 maxBytes)
{
    if (read)
        return std::move(read).Value();
    return AsCodePageError(read.Failure(), maxBytes);
}

} // namespace

// The three overloads differ only in what ReadRegularFile checks and records; all of them
// translate failures through AsCodePageError.
TResult<QByteArray, TCodePageError> LoadBytesFromFile(const QString& fileName, qint64 maxBytes)
{
    return AsLoadedBytes(ReadRegularFile(fileName, maxBytes), maxBytes);
}

TResult<QByteArray, TCodePageError> LoadBytesFromFile(const QString& fileName, qint64 maxBytes,
                                                      TFileSnapshot& openedState)
{
    return AsLoadedBytes(ReadRegularFile(fileName, maxBytes, openedState), maxBytes);
}

TResult<QByteArray, TCodePageError> LoadBytesFromFile(const QString& fileName, qint64 maxBytes,
                                                      TFileSnapshot& openedState, const TFileIdentity& expected)
{
    return AsLoadedBytes(ReadRegularFile(fileName, maxBytes, openedState, expected), maxBytes);
}

// headBytes and readOn go straight to ReadRegularFileInto; only a failure is translated, with
// maxBytes kept for the too-large message.
TResult<bool, TCodePageError> LoadBytesFromFileInto(const QString& fileName, qint64 maxBytes, TReadBuffer& buffer,
                                                    qsizetype headBytes,
                                                    const std::function<bool(QByteArrayView head)>& readOn)
{
    const TResult<bool, TReadFailure> read = ReadRegularFileInto(fileName, maxBytes, buffer, headBytes, readOn);
    if (read)
        return read.Value();
    return AsCodePageError(read.Failure(), maxBytes);
}

TResult<QString, TCodePageError> LoadTextFromFile(const QString& fileName, std::uint32_t codePage, qint64 maxBytes)
{
    const TResult<QByteArray, TCodePageError> bytes = LoadBytesFromFile(fileName, maxBytes);
    if (!bytes) {
        TCodePageError error = bytes.Failure();
        // A read failure is tagged with the requested code page as given, not resolved.
        error.CodePage = codePage;
        return error;
    }
    return DecodeText(bytes.Value(), codePage);
}

TResult<void, TCodePageError> SaveTextToFile(const QString& fileName, std::uint32_t codePage, TBomType bom,
                                             const QString& text)
{
    // Encoding comes first, so text that cannot be written in the page never touches the file.
    TResult<QByteArray, TCodePageError> bytes = EncodeText(text, codePage, bom);
    if (!bytes)
        return bytes.Failure();
    // A symbolic link stays a link: the file it points to (through any chain
    // of links) is replaced; a dangling link creates the file it names.
    QString target = fileName;
    const QFileInfo info(fileName);
    // canonicalFilePath is empty when the chain ends at a missing file; then the link's own target
    // is used, and the plain name if even that is empty.
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        target = resolved.isEmpty() ? info.symLinkTarget() : resolved;
        if (target.isEmpty())
            target = fileName;
    }
    TCodePageError error;
    error.Reason = TCodePageFailure::cpfWriteFailed;
    error.CodePage = ResolveCodePage(codePage);
    // An empty name fails as cpfWriteFailed with no Detail.
    if (fileName.isEmpty())
        return error;
    const TResult<void, TFileFailure> saved = SaveBytesToFile(target, bytes.Value());
    if (!saved) {
        error.Detail = saved.ErrorText();
        return error;
    }
    return Success();
}

void AppendUtf8(QStringView text, QByteArray& bytes)
{
    // When the fast encoder declines, Qt's own UTF-8 encoding is appended instead.
    if (!EncodeUtf8Fast(text, bytes))
        bytes += text.toUtf8();
}

} // namespace pyrax
