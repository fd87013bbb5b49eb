#include "runtime/system/filehandles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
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

// Runs `check` in a child of its own with a soft limit of `soft` open files
// (the hard one as it is); true when it answered true.
bool InChildWithLimit(rlim_t soft, bool (*check)())
{
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = soft;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::_exit(2);
        RaiseOpenFileLimit(static_cast<long>(soft)); // learns the shares of this limit
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Under a small limit a run keeps no file open between reading and
// replacing, and still one folder; under a larger one it keeps files, as
// many as its share and no more.
TEST(FileHandles, WhatARunKeepsOpenIsAShareOfTheLimit)
{
    EXPECT_TRUE(InChildWithLimit(
        64, [] { return KeptFolderHandleShare() == 1 && KeptFileHandleShare() == 0 && !TakeKeptFileHandle(); }));
    EXPECT_TRUE(InChildWithLimit(4096, [] {
        const int share = KeptFileHandleShare();
        if (share <= 0 || KeptFolderHandleShare() < 256 || share + KeptFolderHandleShare() >= 4096)
            return false;
        for (int i = 0; i < share; ++i)
            if (!TakeKeptFileHandle())
                return false;
        if (TakeKeptFileHandle())
            return false;
        GiveBackKeptFileHandle();
        return TakeKeptFileHandle();
    }));
}

// An open that finds every handle taken waits until another thread lets
// one go, instead of failing.
TEST(FileHandles, AnOpenWaitsForAHandleToComeFree)
{
    EXPECT_TRUE(InChildWithLimit(64, [] {
        std::vector<int> taken;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            taken.push_back(fd);
        if (errno != EMFILE || taken.empty())
            return false;
        std::thread freeing([&taken] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ::close(taken.back());
        });
        int opened = -1;
        // (Not on the main thread, where a window run never waits.)
        std::thread opening(
            [&opened] { opened = OpenWaitingForHandles([] { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }); });
        opening.join();
        freeing.join();
        return opened >= 0;
    }));
}

} // namespace
} // namespace pyrax
