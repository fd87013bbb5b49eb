#pragma once
// Folders that refuse changes for the time of a test: one in which nothing
// can be made (TLockedFolder), one from which nothing can be removed
// (TAppendOnlyFolder). Header only.

#include <QtCore/QFile>
#include <QtCore/QString>

#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pyrax::testing {

// A folder in which nothing can be made while a TLockedFolder holds it, for
// root too: without write permission for other users, immutable for root
// (whom permission bits do not stop).
class TLockedFolder {
public:
    explicit TLockedFolder(const QString& folder) : FPath(QFile::encodeName(folder)) { FLocked = Lock(true); }
    ~TLockedFolder()
    {
        if (FLocked)
            Lock(false);
    }
    TLockedFolder(const TLockedFolder&) = delete;
    TLockedFolder& operator=(const TLockedFolder&) = delete;

    // False where the file system cannot mark the folder so (the test then has nothing to show).
    bool Locked() const { return FLocked; }
    // What making something in the folder fails with.
    static int Refusal() { return ::geteuid() == 0 ? EPERM : EACCES; }

private:
    bool Lock(bool locked) const
    {
        if (::geteuid() != 0)
            return ::chmod(FPath.constData(), locked ? 0555 : 0755) == 0;
        const int fd = ::open(FPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = locked ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray FPath;
    bool FLocked = false;
};

// Sets a folder's append-only flag for the time of a test: its files can be
// neither removed nor renamed. Cleared again when it goes (else the folder
// could not be removed).
class TAppendOnlyFolder {
public:
    explicit TAppendOnlyFolder(const QString& folder)
        : FFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        int flags = 0;
        if (FFd >= 0 && ::ioctl(FFd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_APPEND_FL;
            FSet = ::ioctl(FFd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~TAppendOnlyFolder()
    {
        (void)Clear();
        if (FFd >= 0)
            ::close(FFd);
    }
    TAppendOnlyFolder(const TAppendOnlyFolder&) = delete;
    TAppendOnlyFolder& operator=(const TAppendOnlyFolder&) = delete;

    // False where the file system (or the user's rights) does not allow the
    // flag; errno says why.
    bool IsSet() const { return FSet; }
    // Clears the flag before the folder goes; false when that failed.
    bool Clear()
    {
        if (!FSet)
            return true;
        int flags = 0;
        if (::ioctl(FFd, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags &= ~FS_APPEND_FL;
        if (::ioctl(FFd, FS_IOC_SETFLAGS, &flags) != 0)
            return false;
        FSet = false;
        return true;
    }

private:
    int FFd = -1;
    bool FSet = false;
};

} // namespace pyrax::testing
