#include "runtime/files/durable.h"

#include <QtCore/QFile>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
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
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return SystemFailure(errno);
    if (::linkat(fromFolderFd, from, toFolderFd, to, 0) != 0)
        return SystemFailure(errno);
    ::unlinkat(fromFolderFd, from, 0);
    return Success();
}

} // namespace pyrax
