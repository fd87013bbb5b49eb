/*
 * Formats byte counts with a unit from bytes to petabytes, and converts sizes given in a unit to
 * bytes; both rely on kUnitNames following TSizeUnit's order.
 */
#include "runtime/fileprops/size.h"

#include <QtCore/QLocale>

namespace pyrax {

namespace {

constexpr const char* kUnitNames[] = { "B", "KB", "MB", "GB", "TB", "PB" };
static_assert(std::size(kUnitNames) == static_cast<std::size_t>(EnumCount<TSizeUnit>()));

} // namespace

QString FormatByteSize(std::int64_t bytes)
{
    double value = bytes < 0 ? 0.0 : static_cast<double>(bytes);
    int unit = 0;
    const int lastUnit = EnumCount<TSizeUnit>() - 1;
    // The test is strictly above 1024, so 1024 stays "1024 B" while 1025 becomes 1.0009 KB, shown
    // as "1,0 KB"; petabytes are never divided further.
    while (value > 1024.0 && unit < lastUnit) {
        value /= 1024.0;
        ++unit;
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Uses the unit's index: 0 decimals for B, 1 for KB, otherwise 2.
    const int decimals = unit < 2 ? unit : 2;
    return locale.toString(value, 'f', decimals) + u' ' + QLatin1StringView(kUnitNames[unit]);
}

std::int64_t SizeUnitToBytes(TSizeUnit unit, std::int64_t value)
{
    const int steps = static_cast<int>(unit);
    // Unsigned arithmetic wraps instead of overflowing; callers pass sane sizes.
    auto result = static_cast<std::uint64_t>(value);
    // Example: suMegaByte is step 2, so a value of 2 becomes 2 × 1024 × 1024 = 2097152.
    for (int i = 0; i < steps && i < EnumCount<TSizeUnit>(); ++i)
        result *= 1024u;
    return static_cast<std::int64_t>(result);
}

QString GetSizeUnitName(TSizeUnit unit)
{
    const int ordinal = static_cast<int>(unit);
    if (!EnumOrdinalValid<TSizeUnit>(ordinal))
        return {};
    return QLatin1StringView(kUnitNames[ordinal]);
}

} // namespace pyrax
