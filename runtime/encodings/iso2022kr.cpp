/*
 * Builds the ISO-2022-KR page once, on the first call: KS X 1001 as a double-byte set in G1,
 * designated by ESC $ ) C, announced once at the start.
 */
#include "runtime/encodings/iso2022kr.h"

#include "runtime/encodings/doublebytetable.h"

namespace pyrax {

const TIso2022Page& Iso2022KrPage()
{
    static const TIso2022Page page = [] {
        const TIso2022Set ksc{ TIso2022Set::TKind::iskDoubleByte, &TDoubleByteTable::Ksc5601 };
        TIso2022Page made;
        // The same set is both the one this escape designates when reading and the one written
        // through G1.
        made.Designations = { { QByteArrayView("\x1B$)C"), TIso2022Register::irG1, ksc } };
        made.WriteSets = { { ksc, TIso2022Register::irG1 } };
        made.Announcement = TIso2022Announcement::iaOnceAtStart;
        return made;
    }();
    return page;
}

} // namespace pyrax
