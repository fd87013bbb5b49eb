#pragma once
// How many files the process may hold open, and how a run shares them out.
//
// Systems start a process with a soft limit of 1024 open files (a hard limit
// far above it), for the sake of programs that wait on handles with select(),
// which cannot go past 1024. A run that keeps a handle of every folder it
// writes in, and of every file it is about to replace, needs more, and waits
// on no handle with select(): both runs raise their own soft limit at start.
//
// What a run keeps open for a while (folders, files between their reading
// and their replacement) is bounded by shares of the limit, so that what it
// opens for a moment (on every thread a file read, one written, a folder
// listed or synced; the process's own pipes and archive) always finds room:
// a small limit (`ulimit -n 64`) makes a run slower, never fail a file.

#include <utility>

namespace pyrax {

// An open handle of the system's, closed when it goes; moved, never copied.
class TFileHandle {
public:
    TFileHandle() = default;
    explicit TFileHandle(int fd) : FFd(fd) {}
    ~TFileHandle() { Reset(); }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    TFileHandle(TFileHandle&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.FFd, -1));
        return *this;
    }

    bool IsOpen() const { return FFd >= 0; }
    int Fd() const { return FFd; }
    // Hands the handle over without closing it.
    int Release() { return std::exchange(FFd, -1); }
    // Closes the handle held, if any, and holds `fd` instead.
    void Reset(int fd = -1);

private:
    int FFd = -1;
};

// Far above what any run keeps open; a hard limit without bound is not taken
// whole (programs started by the run inherit the soft limit).
inline constexpr long kOpenFileCeiling = 1L << 20;

// Raises the soft limit of open files to the hard limit, but not above
// `ceiling`; never lowers it. Failures leave the limit as it is. The shares
// below are learned anew from the limit it leaves.
void RaiseOpenFileLimit(long ceiling = kOpenFileCeiling);

// The soft limit of open files now (1024 when the system does not tell).
long OpenFileLimit();

// Grows the process's table of handles at once to what the limit allows (at
// most 65,536 handles), best before any thread starts: a table that grows
// while threads share it waits for all of them each time it doubles, which
// for a run that keeps thousands of files open costs more than the run.
void ReserveHandleTable();

// Handles a run may keep for folders it stages files in: an eighth of what
// the limit leaves beside the moment's handles, at least 1, at most 8192.
int KeptFolderHandleShare();

// Handles a run may keep for files between their reading and their
// replacement, all runs of the process together: what the limit leaves
// beside the moment's handles and the folders' share, less an eighth.
// 0 under a small limit.
int KeptFileHandleShare();

// The process's count of kept file handles against KeptFileHandleShare().
// TakeKeptFileHandle() answers false when the share is used up (the caller
// then closes its handle and opens the file again when it needs it).
bool TakeKeptFileHandle();
void GiveBackKeptFileHandle();

// While `open` (an open that answers a handle, or -1 with errno set) fails
// for want of handles (EMFILE, ENFILE), tries again after a short wait, for
// up to about ten seconds: the handles other threads of the run hold for a
// moment come free. Never waits on the thread of the windows (the main
// thread outside a command-line run): there it tries once.
template <class TOpen>
int OpenWaitingForHandles(TOpen&& open);

// One wait of OpenWaitingForHandles() after its `attempt`-th failure (from
// 0); false when it should wait no longer.
bool WaitForFreeHandles(int attempt);

template <class TOpen>
int OpenWaitingForHandles(TOpen&& open)
{
    for (int attempt = 0;; ++attempt) {
        const int fd = open();
        if (fd >= 0 || !WaitForFreeHandles(attempt))
            return fd;
    }
}

} // namespace pyrax
