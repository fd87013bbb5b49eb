#pragma once
// The folders a restore writes into, each opened one part at a time from "/"
// without following a link, and made where it is missing (as a real
// folder). A path that leads through a link, or through something that is no
// folder, is refused, so nothing is ever written through a link planted on
// the way. Folders opened once are kept for the files after them (also as the
// start of the walk to their subfolders), on any number of threads; at most
// `maxOpen` stay open, the oldest let go first (a user that still holds one
// keeps it open until done). Under a small limit of open files an opening
// waits for the handles other threads hold for a moment.

#include "runtime/files/stagedfile.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <deque>
#include <memory>
#include <shared_mutex>

namespace pyrax {

class TLinkFreeFolders {
public:
    explicit TLinkFreeFolders(int maxOpen = DefaultMaxOpenFolders());
    TLinkFreeFolders(const TLinkFreeFolders&) = delete;
    TLinkFreeFolders& operator=(const TLinkFreeFolders&) = delete;

    // The absolute folder `folder` (written one way only: no empty, "." or
    // ".." part), or null with the reason in `error`: ELOOP when a part of
    // it is a link, else the system's errno value. With `make` false, a
    // missing part is not made (ENOENT).
    std::shared_ptr<const TOpenFolder> Open(const QString& folder, int* error, bool make = true);

    // The folders Open() made so far (made by this object, not found), in
    // the order they were made.
    QStringList MadeFolders() const;

private:
    // Keeps `folder` (the lock held).
    void Keep(const std::shared_ptr<const TOpenFolder>& folder);

    const int FMaxOpen;
    mutable std::shared_mutex FLock;
    QHash<QString, std::shared_ptr<const TOpenFolder>> FOpen;
    std::deque<QString> FOrder;
    QStringList FMade;
};

} // namespace pyrax
