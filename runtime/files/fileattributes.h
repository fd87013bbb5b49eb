#pragma once
// A file's extended attributes, read from one open file and given to
// another, so that a file replaced by a new one keeps them: the user's own
// (user.*), those of the system's security modules (security.*), the
// privileged ones (trusted.*) and the access lists, which the system keeps
// as the attributes system.posix_acl_access and system.posix_acl_default.
// The raw values are copied as they are: no access-list library is needed,
// and a list copied whole sets the new file's permission bits as the
// original has them.
//
// Only what the process can list is read (an unprivileged process does not
// see trusted.*); an attribute that it lists but can read or set no longer
// makes the copy fail, so that a file is never replaced without what it had.

#include "runtime/files/filefailure.h"
#include "runtime/system/result.h"

#include <QtCore/QByteArray>

#include <vector>

namespace pyrax {

struct TFileAttribute {
    QByteArray Name;
    QByteArray Value;
};

// The attribute that holds a file's access list.
inline constexpr const char* kAccessListAttribute = "system.posix_acl_access";

class TFileAttributes {
public:
    // Every attribute of the open file `fd` the process can list, with its
    // value. One system call when the file has none; none at all on a file
    // system without attributes. A failure's text names the attribute and
    // the system's reason.
    static TResult<TFileAttributes, TFileFailure> Read(int fd);

    bool IsEmpty() const { return FItems.empty(); }
    const std::vector<TFileAttribute>& Items() const { return FItems; }
    // Whether one of them is the file's access list.
    bool HasAccessList() const;

    // Gives every attribute to the open file `fd`, replacing what it has of
    // the same name. An attribute the system refuses to set counts as given
    // when `fd` has it with the same value already (a security label that a
    // new file got from its folder, for one). A failure's text names the
    // attribute and the system's reason.
    TResult<void, TFileFailure> ApplyTo(int fd) const;

private:
    std::vector<TFileAttribute> FItems;
};

} // namespace pyrax
