/*
 * Describes the two ISO-2022-JP kana pages for the shared ISO-2022 machine. Both pages read the
 * same designations and differ only in the register from which half-width katakana are written.
 * Each page is built once in a function-local static and returned by reference, so it outlives any
 * codec that holds it.
 */
#include "runtime/encodings/iso2022jp.h"

#include "runtime/encodings/doublebytetable.h"

namespace pyrax {

namespace {

TIso2022Page MakePage(TJisKanaForm form)
{
    using K = TIso2022Set::TKind;
    using R = TIso2022Register;
    const TIso2022Set ascii{ K::iskAscii };
    const TIso2022Set roman{ K::iskJisRoman };
    const TIso2022Set kana{ K::iskJisKana };
    const TIso2022Set jis{ K::iskDoubleByte, &TDoubleByteTable::Jis0208 };
    TIso2022Page page;
    // Both forms read every listed designation. When writing, the first G0 entry for a set
    // supplies its escape, so JIS X 0208 is written with ESC $ B, never ESC $ @.
    page.Designations = {
        { QByteArrayView("\x1B(B"), R::irG0, ascii },
        { QByteArrayView("\x1B(J"), R::irG0, roman },
        { QByteArrayView("\x1B(I"), R::irG0, kana },
        { QByteArrayView("\x1B$B"), R::irG0, jis },
        { QByteArrayView("\x1B$@"), R::irG0, jis },
        // G1 is always the katakana set; any other set is not in the page.
        { QByteArrayView("\x1B)I"), R::irG1, kana },
    };
    // The sets are tried in this order, so the yen sign and overline go in Roman first. Characters
    // below 80 hex never reach this list because the codec writes them in ASCII.
    page.WriteSets = {
        { roman, R::irG0 },
        { kana, form == TJisKanaForm::jkfEscape ? R::irG0 : R::irG1 },
        { jis, R::irG0 },
    };
    // G1 starts with the kana set from the first G1 designation, so the shift form writes SO and
    // SI with no escape.
    page.Announcement = TIso2022Announcement::iaNever;
    return page;
}

} // namespace

const TIso2022Page& Iso2022JpKanaPage(TJisKanaForm form)
{
    static const TIso2022Page escape = MakePage(TJisKanaForm::jkfEscape);
    static const TIso2022Page shift = MakePage(TJisKanaForm::jkfShift);
    return form == TJisKanaForm::jkfEscape ? escape : shift;
}

} // namespace pyrax
