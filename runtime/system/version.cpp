/*
 * Reports no Windows version: unknown, and never older than Vista.
 */
#include "runtime/system/version.h"

namespace pyrax {

TWinVersionReader::TWindowsVersion TWinVersionReader::GetVersion()
{
    return TWindowsVersion::wvUnknown;
}

bool TWinVersionReader::IsOlderThanVista()
{
    return false;
}

} // namespace pyrax
