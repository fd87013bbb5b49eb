#pragma once
// A folder in which nothing can be made while a TLockedFolder holds it, for
// root too: without write permission for other users, immutable for root
// (whom permission bits do not stop). Header only.

#include <QtCore/QFile>
#include <QtCore/QString>

#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pyrax::testing {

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

} // namespace pyrax::testing
