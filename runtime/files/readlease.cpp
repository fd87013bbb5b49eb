#include "runtime/files/readlease.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace pyrax {

namespace {

// Set once the system refused a lease on another user's file for want of
// the privilege (CAP_LEASE): it would refuse every other one too.
std::atomic<bool> gNoLeasePrivilege{ false };

} // namespace

void GuardAgainstLeaseBreakSignal()
{
    static std::once_flag guarded;
    std::call_once(guarded, [] {
        struct sigaction current {};
        if (::sigaction(SIGIO, nullptr, &current) != 0)
            return;
        // A handler of the process's own stays; so does an inherited SIG_IGN.
        if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL)
            ::signal(SIGIO, SIG_IGN);
    });
}

TReadLease TakeReadLease(int fd, std::uint32_t owner, bool* fileSystemRefuses)
{
    if (fileSystemRefuses)
        *fileSystemRefuses = false;
    static const uid_t user = ::geteuid();
    if (owner != user && gNoLeasePrivilege.load(std::memory_order_relaxed))
        return TReadLease::rlUnavailable;
    GuardAgainstLeaseBreakSignal();
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        return TReadLease::rlHeld;
    switch (errno) {
    case EAGAIN:
        return TReadLease::rlInUse;
    case EACCES:
        if (owner != user)
            gNoLeasePrivilege.store(true, std::memory_order_relaxed);
        return TReadLease::rlUnavailable;
    case EINVAL:
    case ENOSYS:
    case ENOTSUP:
        if (fileSystemRefuses)
            *fileSystemRefuses = true;
        return TReadLease::rlUnavailable;
    default:
        return TReadLease::rlUnavailable;
    }
}

bool ReadLeaseIntact(int fd)
{
    // A broken lease answers F_UNLCK here while the opener waits for it.
    return ::fcntl(fd, F_GETLEASE) == F_RDLCK;
}

void ReleaseReadLease(int fd)
{
    (void)::fcntl(fd, F_SETLEASE, F_UNLCK);
}

} // namespace pyrax
