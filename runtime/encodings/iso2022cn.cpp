#include "runtime/encodings/iso2022cn.h"

#include "runtime/encodings/doublebytetable.h"

namespace pyrax {

const TIso2022Page& Iso2022CnPage()
{
    static const TIso2022Page page = [] {
        const TIso2022Set gb{ TIso2022Set::TKind::iskDoubleByte, &TDoubleByteTable::Gb2312 };
        TIso2022Page made;
        // Only GB 2312 is in the page; other sets (CNS 11643) are not.
        made.Designations = { { QByteArrayView("\x1B$)A"), TIso2022Register::irG1, gb } };
        made.WriteSets = { { gb, TIso2022Register::irG1 } };
        made.Announcement = TIso2022Announcement::iaOncePerLine;
        return made;
    }();
    return page;
}

} // namespace pyrax
