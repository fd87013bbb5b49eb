#pragma once
// Heaps on large pages for every run of the program.
//
// A run gets much of its memory fresh from the system (a run without a
// window for each large file, the window's preview for each editor document
// of a large file, which the editor component allocates itself), and every
// 4 KiB page costs a fault when it is first touched; on some machines those
// faults take a large part of the run. The C library serves its heaps from
// transparent huge pages when its tunable "glibc.malloc.hugetlb" asks for it,
// but it reads its tunables only when a program starts. So the process starts
// its own program once more (the same process, arguments and environment),
// with that tunable added, and afterwards puts the environment back as it
// was, so that nothing it starts inherits the setting. The launcher adds the
// tunable before it starts the program, which then needs no second start.

#include <optional>
#include <string>

namespace pyrax {

// The variable that carries the tunables, and the one that carries its value
// from before the restart across it.
inline constexpr char kTunablesVariable[] = "GLIBC_TUNABLES";
inline constexpr char kTunablesBeforeVariable[] = "PYRAX_TUNABLES_BEFORE";

// The tunables to start again with, given those set now (null: none): the
// current ones with large heap pages added. None when the current ones say
// something about heap pages already (the user's choice stands).
std::optional<std::string> TunablesWithLargeHeapPages(const char* current);

// What kTunablesBeforeVariable holds for `current` (null: none), and back.
std::string EncodeTunablesBefore(const char* current);
std::optional<std::string> DecodeTunablesBefore(const std::string& encoded);

// Whether heaps get huge pages only when the C library asks for them, given
// the system's setting for transparent huge pages (the text of
// /sys/kernel/mm/transparent_hugepage/enabled, the chosen mode in brackets).
// With "always" they get them anyway, with "never" not at all: a restart
// would gain nothing.
bool HugePagesOnlyWhenAsked(const std::string& systemSetting);

// Adds the tunable for large heap pages to the environment, and notes the
// tunables from before in kTunablesBeforeVariable, for a program about to be
// started: true when it did. Nothing when the user set the tunable, or the
// system gives huge pages without being asked, or never
// (HugePagesOnlyWhenAsked). The launcher (app/launcher.cpp) asks so before it
// starts the program.
bool AskForLargeHeapPages();

// When the program was started with large heap pages asked for
// (kTunablesBeforeVariable is set), puts the environment back as the user
// gave it, so that nothing the program starts inherits the setting, and
// answers true.
bool RestoreEnvironmentAfterLargeHeapStart();

// Called first thing in main() of every start: starts the program again with
// heaps on large pages (AskForLargeHeapPages), unless it was started so (then
// it restores the environment, RestoreEnvironmentAfterLargeHeapStart).
// Returns only when no restart happened; a restart that fails leaves
// everything as it was.
void StartWithLargeHeapPages(char** argv);

} // namespace pyrax
