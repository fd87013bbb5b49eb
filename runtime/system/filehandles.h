#pragma once
// How many files the process may hold open.
//
// Systems start a process with a soft limit of 1024 open files (a hard limit
// far above it), for the sake of programs that wait on handles with select(),
// which cannot go past 1024. A run that keeps a handle of every folder it
// writes in needs more, and waits on no handle with select(): it raises its
// own soft limit.

namespace pyrax {

// Raises the soft limit of open files to the hard limit, but not above
// `ceiling`; never lowers it. Failures leave the limit as it is.
void RaiseOpenFileLimit(long ceiling = 65536);

// The soft limit of open files now (1024 when the system does not tell).
long OpenFileLimit();

} // namespace pyrax
