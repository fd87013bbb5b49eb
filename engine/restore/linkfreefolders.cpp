/*
 * Opens absolute folders by walking from "/", or from the nearest folder already open, one part at
 * a time with openat and O_NOFOLLOW, so that a link is refused at every step. Missing parts can be
 * created along the way. Open first looks for the exact path under a shared lock, then takes the
 * exclusive lock for the walk. Keep caches each new handle and lets the oldest names go once more
 * than FMaxOpen are held. Folders created by the walk are recorded in FMade in the order they were
 * made.
 */
#include "engine/restore/linkfreefolders.h"

#include "runtime/system/filehandles.h"

#include <QtCore/QFile>

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

// The folder part of `path` below "/" ("" for "/" itself).
QString ParentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // For example, "/a/b" gives "/a", while "/a" and "/" both give "/", since the slash is at
    // index 0.
    return slash <= 0 ? u"/"_s : path.left(slash);
}

// Opens the folder `name` in the open folder `parentFd` without following a
// link, made when it is missing and `make` is set (`made` tells): the
// handle, or -1 with the reason in `error`.
int OpenPart(int parentFd, const QByteArray& name, bool make, bool* made, int* error)
{
    // O_PATH gives a handle that serves only as the starting point for later *at calls, and
    // O_NOFOLLOW refuses the name if it is a link.
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    const auto open = [&] {
        return OpenWaitingForHandles([&] { return ::openat(parentFd, name.constData(), kFlags); });
    };
    *made = false;
    int fd = open();
    if (fd < 0 && errno == ENOENT && make) {
        *made = ::mkdirat(parentFd, name.constData(), 0777) == 0;
        // If the name exists by the time mkdirat runs (EEXIST), opening it is still tried again.
        if (*made || errno == EEXIST)
            fd = open();
    }
    if (fd >= 0)
        return fd;
    *error = errno;
    struct stat st {};
    // If the name turns out to be a link, the error is replaced with ELOOP, whatever openat
    // reported, so a caller sees one code for links.
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        *error = ELOOP;
    return -1;
}

} // namespace

// The limit is never below 16.
TLinkFreeFolders::TLinkFreeFolders(int maxOpen) : FMaxOpen(std::max(maxOpen, 16))
{
}

std::shared_ptr<const TOpenFolder> TLinkFreeFolders::Open(const QString& folder, int* error, bool make)
{
    *error = 0;
    if (!folder.startsWith(u'/')) {
        *error = EINVAL;
        return nullptr;
    }
    {
        // Fast path: a folder that is already open is returned under the shared lock only.
        const std::shared_lock lock(FLock);
        if (const auto known = FOpen.constFind(folder); known != FOpen.cend())
            return *known;
    }
    const std::unique_lock lock(FLock);
    // The nearest folder on the way that is open already, else "/".
    std::shared_ptr<const TOpenFolder> start;
    QString at = folder;
    for (;;) {
        // The search starts at the full path, so a folder another thread opened between the two
        // locks is still found here.
        if (const auto known = FOpen.constFind(at); known != FOpen.cend()) {
            start = *known;
            break;
        }
        if (at == u"/"_s)
            break;
        at = ParentOf(at);
    }
    if (!start) {
        const int fd = OpenWaitingForHandles([] { return ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC); });
        if (fd < 0) {
            *error = errno;
            return nullptr;
        }
        start = std::make_shared<const TOpenFolder>(u"/"_s, fd);
        Keep(start);
        at = u"/"_s;
    }
    std::shared_ptr<const TOpenFolder> current = start;
    // This is the part still to walk. For example, "/a/b/c" with "/a" open gives "b/c", and with
    // only "/" open it gives "a/b/c".
    const QStringView rest = QStringView(folder).mid(at == u"/"_s ? 1 : at.size() + 1);
    for (const QStringView part : rest.split(u'/', Qt::SkipEmptyParts)) {
        bool made = false;
        const int fd = OpenPart(current->Fd(), QFile::encodeName(part.toString()), make, &made, error);
        if (fd < 0)
            return nullptr;
        // The path is built without a double slash when the parent is "/".
        const QString path = (current->Path() == u"/"_s ? QString() : current->Path()) + u'/' + part.toString();
        if (made)
            FMade.append(path);
        current = std::make_shared<const TOpenFolder>(path, fd);
        if (!current->IsOpen()) {
            *error = current->Error();
            return nullptr;
        }
        Keep(current);
    }
    return current;
}

QStringList TLinkFreeFolders::MadeFolders() const
{
    const std::shared_lock lock(FLock);
    return FMade;
}

void TLinkFreeFolders::Keep(const std::shared_ptr<const TOpenFolder>& folder)
{
    FOpen.insert(folder->Path(), folder);
    FOrder.push_back(folder->Path());
    // Only the cache lets go of the oldest path. A caller that still holds its shared_ptr keeps
    // that handle alive.
    while (static_cast<int>(FOrder.size()) > FMaxOpen) {
        FOpen.remove(FOrder.front());
        FOrder.pop_front();
    }
}

} // namespace pyrax
