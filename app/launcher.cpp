// The command users start, "pyrax": a small program without Qt that starts
// the program beside it ("pyrax-main", app/main.cpp) in its own place (the
// same process, arguments and environment). It asks the C library for heaps
// on large pages first, which the library reads only when a program starts;
// the program would otherwise start itself once more for them, and load Qt
// and its libraries twice.

#include "runtime/system/largeheappages.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

constexpr char kProgramName[] = "pyrax-main";
// As the program's exit code for a start that cannot be made.
constexpr int kExitInvalid = 2;

// The program's path: beside this executable (as the system names it), or
// beside the path it was started by when the system cannot tell.
std::string ProgramPath(const char* startedAs)
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder =
        length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string(startedAs ? startedAs : "");
    const std::size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    return folder + '/' + kProgramName;
}

} // namespace

int main(int argc, char** argv)
{
    pyrax::AskForLargeHeapPages();
    const std::string program = ProgramPath(argc > 0 ? argv[0] : nullptr);
    ::execv(program.c_str(), argv);
    const int error = errno;
    std::fprintf(stderr, "pyrax: %s: %s\n", program.c_str(), std::strerror(error));
    return kExitInvalid;
}
