/*
 * Wraps POSIX calls for durable file replacement and turns each errno into a TFileFailure whose
 * text is the system's message. EEXIST becomes flfExists, so callers of the renames can tell an
 * existing target apart; every other error becomes flfFailed.
 */
#include "runtime/files/durable.h"

#include <QtCore/QFile>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pyrax {

namespace {

TFailure<TFileFailure> SystemFailure(int error)
{
    return Fail(error == EEXIST ? TFileFailure::flfExists : TFileFailure::flfFailed, qt_error_string(error));
}

} // namespace

TResult<void, TFileFailure> SyncPath(const QByteArray& path, bool folder)
{
    const int fd = ::open(path.constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return SystemFailure(errno);
    const bool ok = ::fsync(fd) == 0;
    // errno is saved before close(), which may overwrite it.
    const int error = errno;
    ::close(fd);
    if (!ok)
        return SystemFailure(error);
    return Success();
}

TResult<void, TFileFailure> SyncFolder(const QString& folder)
{
    return SyncPath(QFile::encodeName(folder), true);
}

TResult<void, TFileFailure> RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    return RenameNoReplaceAt(AT_FDCWD, from.constData(), AT_FDCWD, to.constData());
}

TResult<void, TFileFailure> RenameNoReplaceAt(int fromFolderFd, const char* from, int toFolderFd, const char* to)
{
    if (::renameat2(fromFolderFd, from, toFolderFd, to, RENAME_NOREPLACE) == 0)
        return Success();
    // Only these errors mean the file system lacks RENAME_NOREPLACE. In the fallback, linkat also
    // fails with EEXIST when `to` exists, so the no-replace rule still holds.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return SystemFailure(errno);
    if (::linkat(fromFolderFd, from, toFolderFd, to, 0) != 0)
        return SystemFailure(errno);
    ::unlinkat(fromFolderFd, from, 0);
    return Success();
}

namespace {

// Makes the one folder `folder`: 0 when it exists afterwards, else the errno
// value (ENOTDIR for something else in its place).
int MakeFolder(const QByteArray& folder)
{
    if (::mkdir(folder.constData(), 0777) == 0)
        return 0;
    const int error = errno;
    struct stat st {};
    if (error == EEXIST)
        return ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    return error;
}

// 0, or the errno value of the step that failed.
int CreateFolderPath(const QByteArray& folder)
{
    const int error = MakeFolder(folder);
    if (error != ENOENT)
        return error;
    // A parent is missing: it is made first, and its failure is the one told.
    const qsizetype slash = folder.lastIndexOf('/');
    // There is no parent to make: the name is a single relative name or sits directly below "/".
    if (slash <= 0)
        return error;
    // Example: for a/b/c with only a missing, this recursion makes a, then a/b, and the call below
    // makes a/b/c.
    if (const int parent = CreateFolderPath(folder.left(slash)); parent != 0)
        return parent;
    return MakeFolder(folder);
}

} // namespace

TResult<void, TFileFailure> CreateFolders(const QString& folder)
{
    QByteArray path = QFile::encodeName(folder);
    // Trailing slashes are removed, but a lone "/" stays.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    // An empty name reports ENOENT as flfFailed.
    if (path.isEmpty())
        return SystemFailure(ENOENT);
    if (const int error = CreateFolderPath(path); error != 0)
        return Fail(TFileFailure::flfFailed, qt_error_string(error));
    return Success();
}

} // namespace pyrax
