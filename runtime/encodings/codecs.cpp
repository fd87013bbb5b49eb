/*
 * Maps each resolved code page number to the shared codec that converts it outside ICU's
 * converters and tables, and finds where two UTF-16 views start to differ.
 */
#include "runtime/encodings/codecs.h"

#include "runtime/encodings/gb2312.h"
#include "runtime/encodings/iconvcodec.h"
#include "runtime/encodings/iso2022cn.h"
#include "runtime/encodings/iso2022jp.h"
#include "runtime/encodings/iso2022kr.h"

namespace pyrax {

const TCodec* FindCodec(std::uint32_t codePage)
{
    // Function-local statics are created once, on the first call, whatever page that call asks
    // for, and are then shared by every later call.
    static const TJohabCodec johab;
    static const TIconvCodec t61("T.61-8BIT");
    static const TIconvCodec iso6937("ISO_6937");
    static const TGb2312Codec gb2312;
    static const THzCodec hz;
    static const TIso2022Codec iso2022cn(Iso2022CnPage());
    static const TIso2022Codec iso2022kr(Iso2022KrPage());
    static const TIso2022Codec jisEscapeKana(Iso2022JpKanaPage(TJisKanaForm::jkfEscape));
    static const TIso2022Codec jisShiftKana(Iso2022JpKanaPage(TJisKanaForm::jkfShift));
    switch (codePage) {
    case 1361:
        return &johab;
    case 20261:
        return &t61;
    case 20269:
        return &iso6937;
    case 20936:
        return &gb2312;
    case 50221:
        return &jisEscapeKana;
    case 50222:
        return &jisShiftKana;
    case 50225:
        return &iso2022kr;
    case 50227:
        return &iso2022cn;
    case 52936:
        return &hz;
    default:
        // Any other number gives null, including 0, which callers must resolve first.
        return nullptr;
    }
}

qsizetype FirstDifference(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    // For example, "abc" and "abd" give 2, and "ab" and "abc" also give 2.
    while (i < common && a[i] == b[i])
        ++i;
    return i;
}

} // namespace pyrax
