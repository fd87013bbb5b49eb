/*
 * Builds a program-wide lookup of code-page metadata from a constant table of rows: number, name,
 * and English and German display names. The TEncodingInfoHelper constructor turns each row into a
 * heap-owned TEncodingInfo in a hash map keyed by code page. It also records the row numbers in a
 * separate list, because the map itself has no order. Instance() builds the helper once, on the
 * first call. GetEncodingInfo and the free FindEncodingInfo then look entries up by number and
 * hand out non-owning pointers into that single instance.
 */
#include "runtime/encodings/encodingtypes.h"

#include "runtime/encodings/encodings.h"

namespace pyrax {

// The parameters take the German name before the English one, while each table row lists English
// before German. Callers must therefore pass the two row fields swapped, as the helper constructor
// does.
TEncodingInfo::TEncodingInfo(std::uint32_t codePage, const QString& germanName, const QString& englishName,
                             const QString& name)
    : FCodePage(codePage)
    , FName(name)
{
    // TDisplayNames is a std::array of two, so lngDe and lngEn must each convert to 0 or 1. Any
    // other enumerator value would index outside the array.
    FDisplayNames[static_cast<int>(TLanguageType::lngDe)] = germanName;
    FDisplayNames[static_cast<int>(TLanguageType::lngEn)] = englishName;
}

// Only lngEn selects the English slot. Every other TLanguageType value, not just lngDe, falls back
// to the German name.
QString TEncodingInfo::GetDisplayName(TLanguageType language) const
{
    return language == TLanguageType::lngEn ? FDisplayNames[static_cast<int>(TLanguageType::lngEn)]
                                            : FDisplayNames[static_cast<int>(TLanguageType::lngDe)];
}

namespace {

// One row of the constant table. The texts are pointers to UTF-16 literals, so the whole array can
// be constexpr and needs no QString until the helper converts each field.
struct TEncodingRow {
    // This is the only lookup key. The test expects each number to appear once, since the
    // constructor keys the map by it.
    std::uint32_t CodePage;
    // Names need not be unique: 50220 and 50222 both carry "iso-2022-jp". Nothing here looks an
    // entry up by name.
    const char16_t* Name;
    // Display text for lngEn.
    const char16_t* English;
    // Display text for lngDe and every other language.
    const char16_t* German;
};

// The names are stored exactly as Windows reports them, odd blanks included
// ("Windows -1252", "x mac-arabic", "x-iscii as").
constexpr TEncodingRow kEncodingRows[] = {
    { 37, u"IBM037", u"IBM EBCDIC (US-Canada)", u"IBM EBCDIC (USA-Kanada)" },
    { 437, u"IBM437", u"OEM United States", u"OEM USA" },
    { 500, u"IBM500", u"IBM EBCDIC (International)", u"IBM EBCDIC (International)" },
    { 708, u"ASMO-708", u"Arabic (ASMO 708)", u"Arabisch (ASMO 708)" },
    { 720, u"DOS-720", u"Arabic (DOS)", u"Arabisch (DOS)" },
    { 737, u"ibm737", u"Greek (DOS)", u"Griechisch (DOS)" },
    { 775, u"ibm775", u"Baltic (DOS)", u"Baltisch (DOS)" },
    { 850, u"ibm850", u"Western European (DOS)", u"Westeuropäisch (DOS)" },
    { 852, u"ibm852", u"Central European (DOS)", u"Mitteleuropäisch (DOS)" },
    { 855, u"IBM855", u"OEM Cyrillic", u"OEM Kyrillisch" },
    { 857, u"ibm857", u"Turkish (DOS)", u"Türkisch (DOS)" },
    { 858, u"IBM00858", u"OEM Multilingual Latin I", u"OEM Multilingual Lateinisch I" },
    { 860, u"IBM860", u"Portuguese (DOS)", u"Portugiesisch (DOS)" },
    { 861, u"ibm861", u"Icelandic (DOS)", u"Isländisch (DOS)" },
    { 862, u"DOS-862", u"Hebrew (DOS)", u"Hebräisch (DOS)" },
    { 863, u"IBM863", u"French Canadian (DOS)", u"Französisch, Kanada (DOS)" },
    { 864, u"IBM864", u"Arabic (864)", u"Arabisch (864)" },
    { 865, u"IBM865", u"Nordic (DOS)", u"Nordisch (DOS)" },
    { 866, u"cp866", u"Cyrillic (DOS)", u"Kyrillisch (DOS)" },
    { 869, u"ibm869", u"Greek, Modern (DOS)", u"Griechisch, modern (DOS)" },
    { 870, u"IBM870", u"IBM EBCDIC (Multilingual Latin-2)", u"IBM EBCDIC (Multilingual Lateinisch-2)" },
    { 874, u"windows-874", u"Thai (Windows)", u"Thailändisch (Windows)" },
    { 875, u"cp875", u"IBM EBCDIC (Greek Modern)", u"IBM EBCDIC (Griechisch, modern)" },
    { 932, u"shift_jis", u"Japanese (Shift-JIS)", u"Japanisch (Shift-JIS)" },
    { 936, u"gb2312", u"Chinese Simplified (GB2312)", u"GB2312 Chinesisch vereinfacht" },
    { 949, u"ks_c_5601-1987", u"Korean", u"Koreanisch" },
    { 950, u"big5", u"Chinese Traditional (Big5)", u"Chinesisch (Traditionell) (Big5)" },
    { 1026, u"IBM1026", u"IBM EBCDIC (Turkish Latin-5)", u"IBM EBCDIC (Türkisch, Latin-5)" },
    { 1047, u"IBM01047", u"IBM Latin-1", u"IBM Lateinisch-1" },
    { 1140, u"IBM01140", u"IBM EBCDIC (US-Canada-Euro)", u"IBM EBCDIC (USA-Kanada-Europäisch)" },
    { 1141, u"IBM01141", u"IBM EBCDIC (Germany-Euro)", u"IBM EBCDIC (Deutschland-Europäisch)" },
    { 1142, u"IBM01142", u"IBM EBCDIC (Denmark-Norway-Euro)", u"IBM EBCDIC (Dänemark-Norwegen-Europäisch)" },
    { 1143, u"IBM01143", u"IBM EBCDIC (Finland-Sweden-Euro)", u"IBM EBCDIC (Finnland-Schweden-Europäisch)" },
    { 1144, u"IBM01144", u"IBM EBCDIC (Italy-Euro)", u"IBM EBCDIC (Italien-Europäisch)" },
    { 1145, u"IBM01145", u"IBM EBCDIC (Spain-Euro)", u"IBM EBCDIC (Spanien-Europäisch)" },
    { 1146, u"IBM01146", u"IBM EBCDIC (UK-Euro)", u"IBM EBCDIC (Großbritannien-Europäisch)" },
    { 1147, u"IBM01147", u"IBM EBCDIC (France-Euro)", u"IBM EBCDIC (Frankreich-Europäisch)" },
    { 1148, u"IBM01148", u"IBM EBCDIC (International-Euro)", u"IBM EBCDIC (International-Europäisch)" },
    { 1149, u"IBM01149", u"IBM EBCDIC (Icelandic-Euro)", u"IBM EBCDIC (Isländisch-Europäisch)" },
    { 1200, u"utf-16", u"Unicode", u"Unicode" },
    { 1201, u"unicodeFFFE", u"Unicode (Big endian)", u"Unicode (Big Endian)" },
    { 1250, u"windows-1250", u"Central European (Windows)", u"Mitteleuropäisch (Windows)" },
    { 1251, u"windows-1251", u"Cyrillic (Windows)", u"Kyrillisch (Windows)" },
    { 1252, u"Windows -1252", u"Western European (Windows)", u"Westeuropäisch (Windows)" },
    { 1253, u"windows-1253", u"Greek (Windows)", u"Griechisch (Windows)" },
    { 1254, u"windows-1254", u"Turkish (Windows)", u"Türkisch (Windows)" },
    { 1255, u"windows-1255", u"Hebrew (Windows)", u"Hebräisch (Windows)" },
    { 1256, u"windows-1256", u"Arabic (Windows)", u"Arabisch (Windows)" },
    { 1257, u"windows-1257", u"Baltic (Windows)", u"Baltisch (Windows)" },
    { 1258, u"windows-1258", u"Vietnamese (Windows)", u"Vietnamesisch (Windows)" },
    { 1361, u"Johab", u"Korean (Johab)", u"Koreanisch (Johab)" },
    { 10000, u"macintosh", u"Western European (Mac)", u"Westeuropäisch (Mac)" },
    { 10001, u"x-mac-japanese", u"Japanese (Mac)", u"Japanisch (Mac)" },
    { 10002, u"x-mac-chinesetrad", u"Chinese Traditional (Mac)", u"Chinesisch traditionell (Mac)" },
    { 10003, u"x-mac-korean", u"Korean (Mac)", u"Koreanisch (Mac)" },
    { 10004, u"x mac-arabic", u"Arabic (Mac)", u"Arabisch (Mac)" },
    { 10005, u"x-mac-hebrew", u"Hebrew (Mac)", u"Hebräisch (Mac)" },
    { 10006, u"x-mac-greek", u"Greek (Mac)", u"Griechisch (Mac)" },
    { 10007, u"x-mac-cyrillic", u"Cyrillic (Mac)", u"Kyrillisch (Mac)" },
    { 10008, u"x-mac-chinesesimp", u"Chinese Simplified (Mac)", u"Chinesisch vereinfacht (Mac)" },
    { 10010, u"x-mac-romanian", u"Romanian (Mac)", u"Rumänisch (Mac)" },
    { 10017, u"x-mac-ukrainian", u"Ukrainian (Mac)", u"Ukrainisch (Mac)" },
    { 10021, u"x-mac-thai", u"Thai (Mac)", u"Thailändisch (Mac)" },
    { 10029, u"x-mac-ce", u"Central European (Mac)", u"Mitteleuropäisch (Mac)" },
    { 10079, u"x-mac-icelandic", u"Icelandic (Mac)", u"Isländisch (Mac)" },
    { 10081, u"x-mac-turkish", u"Turkish (Mac)", u"Türkisch (Mac)" },
    { 10082, u"x-mac-croatian", u"Croatian (Mac)", u"Kroatisch (Mac)" },
    { 12000, u"utf-32", u"Unicode (UTF-32)", u"Unicode (UTF-32)" },
    { 12001, u"utf-32BE", u"Unicode (UTF-32 Big endian)", u"Unicode (UTF-32-Big Endian)" },
    { 20000, u"x-Chinese-CNS", u"Chinese Traditional (CNS)", u"Chinesisch traditionell (CNS)" },
    { 20001, u"x-cp20001", u"TCA Taiwan", u"TCA Taiwan" },
    { 20002, u"x-Chinese-Eten", u"Chinese Traditional (Eten)", u"Chinesisch traditionell (Eten)" },
    { 20003, u"x-cp20003", u"IBM5550 Taiwan", u"IBM5550 Taiwan" },
    { 20004, u"x-cp20004", u"TeleText Taiwan", u"TeleText Taiwan" },
    { 20005, u"x-cp20005", u"Wang Taiwan", u"Wang Taiwan" },
    { 20105, u"x-IA5", u"Western European (IA5)", u"Westeuropäisch (IA5)" },
    { 20106, u"x-IA5-German", u"German (IA5)", u"Deutsch (IA5)" },
    { 20107, u"x-IA5-Swedish", u"Swedish (IA5)", u"Schwedisch (IA5)" },
    { 20108, u"x-IA5-Norwegian", u"Norwegian (IA5)", u"Norwegisch (IA5)" },
    { 20127, u"us-ascii", u"US-ASCII", u"US-ASCII" },
    { 20261, u"x-cp20261", u"T.61", u"T.61" },
    { 20269, u"x-cp20269", u"ISO-6937", u"ISO-6937" },
    { 20273, u"IBM273", u"IBM EBCDIC (Germany)", u"IBM EBCDIC (Deutschland)" },
    { 20277, u"IBM277", u"IBM EBCDIC (Denmark-Norway)", u"IBM EBCDIC (Dänemark-Norwegen)" },
    { 20278, u"IBM278", u"IBM EBCDIC (Finland-Sweden)", u"IBM EBCDIC (Finnland-Schweden)" },
    { 20280, u"IBM280", u"IBM EBCDIC (Italy)", u"IBM EBCDIC (Italien)" },
    { 20284, u"IBM284", u"IBM EBCDIC (Spain)", u"IBM EBCDIC (Spanien)" },
    { 20285, u"IBM285", u"IBM EBCDIC (UK)", u"IBM EBCDIC (Großbritannien)" },
    { 20290, u"IBM290", u"IBM EBCDIC (Japanese katakana)", u"IBM EBCDIC (Japanisch Katakana)" },
    { 20297, u"IBM297", u"IBM EBCDIC (France)", u"IBM EBCDIC (Frankreich)" },
    { 20420, u"IBM420", u"IBM EBCDIC (Arabic)", u"IBM EBCDIC (Arabisch)" },
    { 20423, u"IBM423", u"IBM EBCDIC (Greek)", u"IBM EBCDIC (Griechisch)" },
    { 20424, u"IBM424", u"IBM EBCDIC (Hebrew)", u"IBM EBCDIC (Hebräisch)" },
    { 20833, u"x-EBCDIC-KoreanExtended", u"IBM EBCDIC (Korean Extended)", u"IBM EBCDIC (Koreanisch, erweitert)" },
    { 20838, u"IBM-Thai", u"IBM EBCDIC (Thai)", u"IBM EBCDIC (Thailändisch)" },
    { 20866, u"koi8-r", u"Cyrillic (KOI8-R)", u"Kyrillisch (KOI8-R)" },
    { 20871, u"IBM871", u"IBM EBCDIC (Icelandic)", u"IBM EBCDIC (Isländisch)" },
    { 20880, u"IBM880", u"IBM EBCDIC (Cyrillic Russian)", u"IBM EBCDIC (Kyrillisch, Russisch)" },
    { 20905, u"IBM905", u"IBM EBCDIC (Turkish)", u"IBM EBCDIC (Türkisch)" },
    { 20924, u"IBM00924", u"IBM Latin-1", u"IBM Lateinisch-1" },
    { 20932, u"EUC-JP", u"Japanese (JIS 0208-1990 and 0212-1990)", u"Japanisch (JIS 0208-1990 und 0212-1990)" },
    { 20936, u"x-cp20936", u"Chinese Simplified (GB2312-80)", u"GB2312-80 Chinesisch (vereinfacht)" },
    { 20949, u"x-cp20949", u"Korean Wansung", u"Koreanisch Wansung" },
    { 21025, u"cp1025", u"IBM EBCDIC (Cyrillic Serbian-Bulgarian)", u"IBM EBCDIC (Kyrillisch, Serbisch-Bulgarisch)" },
    { 21866, u"koi8-u", u"Cyrillic (KOI8-U)", u"Kyrillisch (KOI8-U)" },
    { 28591, u"iso-8859-1", u"Western European (ISO)", u"Westeuropäisch (ISO)" },
    { 28592, u"iso-8859-2", u"Central European (ISO)", u"Mitteleuropäisch (ISO)" },
    { 28593, u"iso-8859-3", u"Latin 3 (ISO)", u"Lateinisch 3 (ISO)" },
    { 28594, u"iso-8859-4", u"Baltic (ISO)", u"Baltisch (ISO)" },
    { 28595, u"iso-8859-5", u"Cyrillic (ISO)", u"Kyrillisch (ISO)" },
    { 28596, u"iso-8859-6", u"Arabic (ISO)", u"Arabisch (ISO)" },
    { 28597, u"iso-8859-7", u"Greek (ISO)", u"Griechisch (ISO)" },
    { 28598, u"iso-8859-8", u"Hebrew (ISO-Visual)", u"Hebräisch (ISO-Visual)" },
    { 28599, u"iso-8859-9", u"Turkish (ISO)", u"Türkisch (ISO)" },
    { 28603, u"iso-8859-13", u"Estonian (ISO)", u"Estnisch (ISO)" },
    { 28605, u"iso-8859-15", u"Latin 9 (ISO)", u"Lateinisch 9 (ISO)" },
    { 29001, u"x-Europa", u"Europa", u"Europa" },
    { 38598, u"iso-8859-8-i", u"Hebrew (ISO-Logical)", u"Hebräisch (ISO-Logical)" },
    { 50220, u"iso-2022-jp", u"Japanese (JIS)", u"Japanisch (JIS)" },
    { 50221, u"csISO2022JP", u"Japanese (JIS-Allow 1 byte Kana)", u"Japanisch (JIS, 1 Byte Kana erlaubt)" },
    { 50222, u"iso-2022-jp", u"Japanese (JIS-Allow 1 byte Kana - SO/SI)",
      u"Japanisch (JIS, 1 Byte Kana erlaubt - SO/SI)" },
    { 50225, u"iso-2022-kr", u"Korean (ISO)", u"Koreanisch (ISO)" },
    { 50227, u"x-cp50227", u"Chinese Simplified (ISO-2022)", u"ISO-2022 Chinesisch (vereinfacht)" },
    { 51932, u"euc-jp", u"Japanese (EUC)", u"Japanisch (EUC)" },
    { 51936, u"EUC-CN", u"Chinese Simplified (EUC)", u"EUC Chinesisch vereinfacht" },
    { 51949, u"euc-kr", u"Korean (EUC)", u"Koreanisch (EUC)" },
    { 52936, u"hz-gb-2312", u"Chinese Simplified (HZ)", u"Chinesisch vereinfacht (HZ)" },
    { 54936, u"GB18030", u"Chinese Simplified (GB18030)", u"GB18030 Chinesisch vereinfacht" },
    { 57002, u"x-iscii-de", u"ISCII Devanagari", u"ISCII Devanagari" },
    { 57003, u"x-iscii-be", u"ISCII Bengali", u"ISCII Bengali" },
    { 57004, u"x-iscii-ta", u"ISCII Tamil", u"ISCII Tamil" },
    { 57005, u"x-iscii-te", u"ISCII Telugu", u"ISCII Telugu" },
    { 57006, u"x-iscii as", u"ISCII Assamese", u"ISCII Assamese" },
    { 57007, u"x-iscii-or", u"ISCII Oriya", u"ISCII Oriya" },
    { 57008, u"x-iscii-ka", u"ISCII Kannada", u"ISCII Kannada" },
    { 57009, u"x-iscii-ma", u"ISCII Malayalam", u"ISCII Malayalam" },
    { 57010, u"x-iscii-gu", u"ISCII Gujarati", u"ISCII Gujarati" },
    { 57011, u"x-iscii-pa", u"ISCII Punjabi", u"ISCII Punjabi" },
    { 65000, u"utf-7", u"Unicode (UTF-7)", u"Unicode (UTF-7)" },
    { 65001, u"utf-8", u"Unicode (UTF-8)", u"Unicode (UTF-8)" },
};

} // namespace

// Fills the map and the order list in a single pass over the rows. If a code page appeared twice,
// emplace would keep the first row's entry and discard the new one, but FOrder would still list
// that number twice.
TEncodingInfoHelper::TEncodingInfoHelper()
{
    // The capacity is the row count, so the appends below never reallocate.
    FOrder.reserve(std::size(kEncodingRows));
    for (const TEncodingRow& row : kEncodingRows) {
        // Each field is a null-terminated char16_t literal, converted by QString::fromUtf16.
        // Umlauts and "ß" in the German names arrive unchanged. German goes in before English to
        // match the constructor's parameter order.
        FDict.emplace(row.CodePage,
                      std::make_unique<TEncodingInfo>(row.CodePage, QString::fromUtf16(row.German),
                                                      QString::fromUtf16(row.English), QString::fromUtf16(row.Name)));
        // FOrder keeps the row order for CodePages(). Iterating the unordered_map would give an
        // unspecified order.
        FOrder.append(row.CodePage);
    }
}

// This is a function-local static, so it is constructed on the first call and the language
// guarantees that initialisation happens exactly once, even under concurrent first calls. It lives
// until program exit, so pointers returned by GetEncodingInfo stay valid until then.
const TEncodingInfoHelper& TEncodingInfoHelper::Instance()
{
    static const TEncodingInfoHelper instance;
    return instance;
}

// Looks up by number only, in constant average time. For example, 1258 finds its entry, while
// 1259, which falls between table rows 1258 and 1361, gives nullptr. The map keeps ownership;
// callers must not delete the result.
const TEncodingInfo* TEncodingInfoHelper::GetEncodingInfo(std::uint32_t codePage) const
{
    const auto it = FDict.find(codePage);
    return it == FDict.end() ? nullptr : it->second.get();
}

// Shorthand for the singleton lookup. The first call anywhere builds the table.
const TEncodingInfo* FindEncodingInfo(std::uint32_t codePage)
{
    return TEncodingInfoHelper::Instance().GetEncodingInfo(codePage);
}

} // namespace pyrax
