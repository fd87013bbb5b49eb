/*
 * Restarts the process so that glibc's malloc uses huge pages when the system grants transparent
 * huge pages only to memory that asks for them. StartWithLargeHeapPages adds the hugetlb tunable
 * to the tunables variable, records that variable's earlier value in a second variable, and
 * re-executes its own binary. On the next start the record is found, the tunables variable is put
 * back and the record is removed, so programs the run starts later inherit the environment as it
 * was.
 */
#include "runtime/system/largeheappages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace pyrax {

namespace {

constexpr char kLargeHeapPages[] = "glibc.malloc.hugetlb=1";
constexpr char kHeapPagesName[] = "glibc.malloc.hugetlb";

// The system's setting for transparent huge pages; empty when it has none.
std::string SystemHugePageSetting()
{
    std::string text;
    // The "e" flag opens the file close-on-exec, so the handle is not carried across the later
    // execv.
    if (std::FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re")) {
        char buffer[128];
        const size_t n = std::fread(buffer, 1, sizeof buffer, file);
        text.assign(buffer, n);
        std::fclose(file);
    }
    return text;
}

void SetOrUnset(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

} // namespace

bool HugePagesOnlyWhenAsked(const std::string& systemSetting)
{
    // The kernel brackets the active choice, as in "always [madvise] never"; only the madvise
    // selection counts here.
    return systemSetting.find("[madvise]") != std::string::npos;
}

std::optional<std::string> TunablesWithLargeHeapPages(const char* current)
{
    if (!current || !*current)
        return std::string(kLargeHeapPages);
    // When the tunables already name the hugetlb setting, whatever its value, nothing is added and
    // that setting stands.
    if (std::strstr(current, kHeapPagesName))
        return std::nullopt;
    // For example, "glibc.malloc.arena_max=2" becomes
    // "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1".
    return std::string(current) + ':' + kLargeHeapPages;
}

// "-" for none, "=" and the value otherwise.
std::string EncodeTunablesBefore(const char* current)
{
    return current ? std::string("=") + current : std::string("-");
}

std::optional<std::string> DecodeTunablesBefore(const std::string& encoded)
{
    // "=" alone decodes to an empty string, which is set again as empty; "-" or anything else
    // decodes to unset.
    if (!encoded.empty() && encoded.front() == '=')
        return encoded.substr(1);
    return std::nullopt;
}

bool RestoreEnvironmentAfterLargeHeapStart()
{
    const char* before = std::getenv(kTunablesBeforeVariable);
    if (!before)
        return false;
    SetOrUnset(kTunablesVariable, DecodeTunablesBefore(before));
    ::unsetenv(kTunablesBeforeVariable);
    return true;
}

bool AskForLargeHeapPages()
{
    const char* current = std::getenv(kTunablesVariable);
    const std::optional<std::string> tunables = TunablesWithLargeHeapPages(current);
    if (!tunables || !HugePagesOnlyWhenAsked(SystemHugePageSetting()))
        return false;
    ::setenv(kTunablesBeforeVariable, EncodeTunablesBefore(current).c_str(), 1);
    ::setenv(kTunablesVariable, tunables->c_str(), 1);
    return true;
}

void StartWithLargeHeapPages(char** argv)
{
    // Started with them already (by the launcher, or by this function).
    if (RestoreEnvironmentAfterLargeHeapStart())
        return;
    const char* current = std::getenv(kTunablesVariable);
    // The value is copied before AskForLargeHeapPages calls setenv, because the pointer from
    // getenv may not stay valid after that call.
    const std::optional<std::string> previous = current ? std::optional<std::string>(current) : std::nullopt;
    if (!AskForLargeHeapPages())
        return;
    ::execv("/proc/self/exe", argv);
    // Not started again: go on as before.
    SetOrUnset(kTunablesVariable, previous);
    ::unsetenv(kTunablesBeforeVariable);
}

} // namespace pyrax
