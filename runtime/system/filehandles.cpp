#include "runtime/system/filehandles.h"

#include "runtime/system/messagedialog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace pyrax {

namespace {

// What a run opens for a moment besides what it keeps: a few handles a
// thread (a file read, one written, a folder listed, synced or followed)
// and the process's own (standard streams, pipes, the archive, one handle
// per file system to sync).
long MomentaryHandles()
{
    const long threads = std::max(1U, std::thread::hardware_concurrency());
    return 32 + 4 * threads;
}

long KeptHandles()
{
    return std::max(0L, OpenFileLimit() - MomentaryHandles());
}

std::atomic<int> gKeptFiles{ 0 };
// KeptFileHandleShare(), learned on first use (-1: not yet) and again after
// RaiseOpenFileLimit().
std::atomic<int> gKeptFileShare{ -1 };

} // namespace

void TFileHandle::Reset(int fd)
{
    if (FFd >= 0 && FFd != fd)
        ::close(FFd);
    FFd = fd;
}

void RaiseOpenFileLimit(long ceiling)
{
    // The shares are learned again from the limit as it ends up.
    gKeptFileShare.store(-1);
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    rlim_t wanted = static_cast<rlim_t>(std::max(ceiling, 0L));
    if (limit.rlim_max != RLIM_INFINITY)
        wanted = std::min(wanted, limit.rlim_max);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        (void)::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

long OpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    if (limit.rlim_cur == RLIM_INFINITY)
        return 1L << 20;
    return static_cast<long>(limit.rlim_cur);
}

void ReserveHandleTable()
{
    const long wanted = std::min(OpenFileLimit(), 65536L);
    const int any = ::open("/", O_PATH | O_CLOEXEC);
    if (any < 0)
        return;
    // The lowest free handle at or above the last one wanted: the table
    // grows to hold it, and stays so when it is closed again.
    const int last = ::fcntl(any, F_DUPFD_CLOEXEC, static_cast<int>(std::max(wanted - 1, 0L)));
    if (last >= 0)
        ::close(last);
    ::close(any);
}

int KeptFolderHandleShare()
{
    return static_cast<int>(std::clamp(KeptHandles() / 8, 1L, 8192L));
}

int KeptFileHandleShare()
{
    const long kept = KeptHandles();
    return static_cast<int>(std::clamp(kept - kept / 8 - KeptFolderHandleShare(), 0L, 1L << 24));
}

bool TakeKeptFileHandle()
{
    int share = gKeptFileShare.load(std::memory_order_relaxed);
    if (share < 0) {
        share = KeptFileHandleShare();
        gKeptFileShare.store(share, std::memory_order_relaxed);
    }
    int kept = gKeptFiles.load(std::memory_order_relaxed);
    while (kept < share) {
        if (gKeptFiles.compare_exchange_weak(kept, kept + 1, std::memory_order_relaxed))
            return true;
    }
    return false;
}

void GiveBackKeptFileHandle()
{
    gKeptFiles.fetch_sub(1, std::memory_order_relaxed);
}

bool WaitForFreeHandles(int attempt)
{
    if (errno != EMFILE && errno != ENFILE)
        return false;
    // About ten seconds in all: 1 ms at first, then up to 50 ms a wait.
    constexpr int kAttempts = 220;
    if (attempt >= kAttempts)
        return false;
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread() && !IsMessageCommandLineMode())
        return false;
    const int saved = errno;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(1 + attempt, 50)));
    errno = saved;
    return true;
}

} // namespace pyrax
