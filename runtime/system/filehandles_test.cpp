#include "runtime/system/filehandles.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pyrax {
namespace {

// The limits belong to the process: each case runs in a child of its own.
// The child answers 0 when the limit came out as expected.
int InChild(rlim_t soft, rlim_t hard, long ceiling, rlim_t expected)
{
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit limit{ soft, hard };
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::_exit(2);
        RaiseOpenFileLimit(ceiling);
        ::_exit(OpenFileLimit() == static_cast<long>(expected) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileHandles, TheSoftLimitRisesToTheHardOneButNotPastTheCeiling)
{
    rlimit now{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &now), 0);
    const rlim_t hard = now.rlim_max == RLIM_INFINITY ? 4096 : now.rlim_max;
    if (hard < 512)
        GTEST_SKIP() << "the hard limit leaves no room to raise the soft one";
    const struct {
        const char* name;
        rlim_t soft;
        long ceiling;
        rlim_t expected;
    } cases[] = {
        { "up to the hard limit", 256, static_cast<long>(hard) + 100, hard },
        { "up to the ceiling", 256, 400, 400 },
        { "never lowered", 500, 300, 500 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InChild(c.soft, hard, c.ceiling, c.expected), 0);
    }
}

} // namespace
} // namespace pyrax
