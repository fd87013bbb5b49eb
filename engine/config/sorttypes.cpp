/*
 * Builds the stored property table of TSortingSettings, linking the element names Direction,
 * IgnoreLeadingZeros, Kind and NumbersByValue to the four members. The table is a function-local
 * static, so it is built on the first call and shared by every object's StoredProperties().
 */
#include "engine/config/sorttypes.h"

namespace pyrax {

const TPropertyTable& TSortingSettings::PropertyTable()
{
    using C = TSortingSettings;
    static const TPropertyTable table(u"TSortingSettings", {
                                                               Property("Direction", &C::FDirection),
                                                               Property("IgnoreLeadingZeros", &C::FIgnoreLeadingZeros),
                                                               Property("Kind", &C::FKind),
                                                               Property("NumbersByValue", &C::FNumbersByValue),
                                                           });
    return table;
}

} // namespace pyrax
