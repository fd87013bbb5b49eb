#pragma once
// Temporary files that name the run that made them, and the removal of those
// a dead run left behind.
//
// A run writes its files under temporary names first: staged files beside
// the files they replace (runtime/files/stagedfile.h; a restore stages its
// files the same way) and the unfinished backup archive in the backup
// folder. A run killed in the middle leaves them. Their names carry the
// run's owner where the system can tell it (a marker of this boot and
// process namespace, the process id and the process's start in clock ticks):
//
//   staged file:         .<name>.pyrax-<system>-<pid>-<start>-<8 of [a-z0-9]>.tmp
//   unfinished archive:  .<stamp>.pyrax-<system>-<pid>-<start>-<8 of [a-z0-9]>.zip.tmp
//
// or, where /proc cannot tell, the same without "<system>-<pid>-<start>-".
// A later run removes such a file only when it is a regular file of its own
// user whose run is provably dead (no process with that id, or one that
// started at another time); another machine's, another boot's, a running
// process's and an ownerless file stay.

#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cstdint>

namespace pyrax {

// The kinds of temporary files a run leaves while it writes.
enum class TRunFileKind : std::uint8_t {
    rfkStaged,  // a staged file beside the file it replaces (".tmp")
    rfkArchive, // an unfinished backup archive (".zip.tmp")
};

// A new temporary name of `kind` for `head` (a file name or an archive's
// stamp; long heads are cut), owned by this process; its random part is new
// on every call.
QString NewRunFileName(QStringView head, TRunFileKind kind);

// NewRunFileName() in the file system's encoding (UTF-8), for a head given
// so: what staging uses for each file, without a text in between.
QByteArray NewRunFileNameEncoded(QByteArrayView head, TRunFileKind kind);

// True when `name` (a name without folder) has the form of a temporary name
// of `kind`, with or without its owner.
bool IsRunFileName(QStringView name, TRunFileKind kind);

// True when `name` has the form of a staged file's name; folder walks leave
// such files out.
bool IsStagingFileName(QStringView name);

// Removes the file `name` in the open folder `folderFd` when it is a
// temporary file of `kind` that a run of this user on this system left when
// it died (see above); answers whether it was removed.
bool RemoveDeadRunFile(int folderFd, const char* name, TRunFileKind kind);

// RemoveDeadRunFile() for a staged file.
bool RemoveStagingLeftover(int folderFd, const char* name);

// The owner part of this process's temporary names
// ("<system>-<pid>-<start>"), empty when the system cannot tell who this
// process is.
QString StagingOwnerOfThisProcess();

// Removes the staged files that dead runs left in `folder`, the first time a
// run touches that folder (later calls for it, and calls for a folder noted
// with NoteLeftoversSwept(), do nothing); answers how many it removed. Safe
// on any number of threads.
int SweepStagedLeftoversOnce(QStringView folder);

// Notes that `folder` (its path in the file system's encoding) was cleared of
// dead runs' staged files in this process: a folder walk removes them as it
// lists the folder.
void NoteLeftoversSwept(QByteArrayView folder);

// Removes the unfinished archives that dead runs left in the backup folder
// `folder`, once per process and folder; answers how many it removed.
int SweepUnfinishedArchivesOnce(QStringView folder);

} // namespace pyrax
