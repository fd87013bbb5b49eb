#pragma once
// Extended attributes and access lists of files in tests, read and set
// straight through the system calls. Header only.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <cstdint>
#include <initializer_list>

#include <sys/xattr.h>

namespace pyrax::testing {

// The value of the attribute `name` of `path`; empty when it has none.
inline QByteArray AttributeOf(const QString& path, const char* name)
{
    const QByteArray file = QFile::encodeName(path);
    const ssize_t size = ::getxattr(file.constData(), name, nullptr, 0);
    if (size <= 0)
        return {};
    QByteArray value(size, Qt::Uninitialized);
    const ssize_t length = ::getxattr(file.constData(), name, value.data(), static_cast<size_t>(value.size()));
    return length < 0 ? QByteArray() : value.left(length);
}

// False where the file system does not take the attribute (errno says why).
inline bool SetAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), static_cast<size_t>(value.size()),
                      0)
           == 0;
}

// An access list in the form the system stores it as the attribute
// "system.posix_acl_access" or "system.posix_acl_default": entries of tag,
// permissions and id.
struct TAclEntry {
    std::uint16_t Tag;
    std::uint16_t Perm;
    std::uint32_t Id = ~0u;
};
namespace acl {
// The tags of the entries.
inline constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
} // namespace acl
inline QByteArray AccessList(std::initializer_list<TAclEntry> entries)
{
    QByteArray bytes;
    const std::uint32_t version = 2;
    bytes.append(reinterpret_cast<const char*>(&version), sizeof version);
    for (const TAclEntry& entry : entries)
        bytes.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    return bytes;
}

} // namespace pyrax::testing
