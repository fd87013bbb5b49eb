#pragma once
// A read lease on an open file (fcntl F_SETLEASE with F_RDLCK): the system
// grants it only while no process holds the file open for writing, and marks
// it broken as soon as one begins to open the file for writing (that opener
// then waits until the lease goes). The writer holds one across the exchange
// that replaces a file: a program that keeps a file open and writes to it (a
// daemon's log) would go on writing into the file that is replaced, and what
// it writes would be lost.
//
// While a lease is held, a process that opens the file for writing makes
// the system send the holder SIGIO, whose default action ends a process:
// taking a lease makes sure first that the process ignores it.

#include <cstdint>

namespace pyrax {

enum class TReadLease : std::uint8_t {
    rlHeld,        // held until the handle is closed (or ReleaseReadLease)
    rlInUse,       // another process holds the file open for writing
    rlUnavailable, // the system gives no lease here (see TakeReadLease)
};

// Takes a read lease on `fd` (opened read-only), a file owned by `owner`.
// rlUnavailable where the system refuses leases for other reasons than a
// writer: a file of another user without the privilege to lease it, or a
// file system without leases (then `fileSystemRefuses` is set, when given,
// so the caller can stop asking there). A process found without the
// privilege does not ask again for other users' files.
TReadLease TakeReadLease(int fd, std::uint32_t owner, bool* fileSystemRefuses = nullptr);

// Whether the lease taken on `fd` is still held and unbroken: false once
// another process began to open the file for writing.
bool ReadLeaseIntact(int fd);

// Gives up the lease on `fd` (closing the handle does so too).
void ReleaseReadLease(int fd);

// Makes sure that SIGIO, which the system sends to a lease holder whose
// lease is broken, cannot end the process: it is ignored unless the process
// handles it itself. Done once; TakeReadLease() does it before the first lease.
void GuardAgainstLeaseBreakSignal();

} // namespace pyrax
