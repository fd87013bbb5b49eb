#include "runtime/files/fileattributes.h"

#include <QtCore/QString>

#include <cerrno>
#include <cstring>

#include <sys/xattr.h>

namespace pyrax {

namespace {

// Most files have no attribute or a few short ones: one call with room on
// the stack answers them.
constexpr size_t kSmallList = 1024;
constexpr size_t kSmallValue = 4096;

TFailure<TFileFailure> AttributeFailure(const QByteArray& name, int error)
{
    return Fail(TFileFailure::flfFailed, QString::fromUtf8(name) + QStringLiteral(": ") + qt_error_string(error));
}

// The names of the attributes of `fd`, each ended by a zero byte; empty where
// the file system keeps none. False (errno set) when the system refused.
bool ListNames(int fd, QByteArray& names)
{
    char small[kSmallList];
    ssize_t length = ::flistxattr(fd, small, sizeof small);
    if (length >= 0) {
        names = QByteArray(small, length);
        return true;
    }
    for (;;) {
        if (errno == ENOTSUP) {
            names.clear();
            return true;
        }
        if (errno != ERANGE)
            return false;
        // Longer than the room on the stack: asked for its length first (it
        // may grow in between: then again).
        length = ::flistxattr(fd, nullptr, 0);
        if (length < 0)
            continue;
        names.resize(length);
        length = ::flistxattr(fd, names.data(), static_cast<size_t>(names.size()));
        if (length >= 0) {
            names.truncate(length);
            return true;
        }
    }
}

// The value of the attribute `name` of `fd`. False (errno set) when the
// system refused or the attribute is gone (ENODATA).
bool ReadValue(int fd, const char* name, QByteArray& value)
{
    char small[kSmallValue];
    ssize_t length = ::fgetxattr(fd, name, small, sizeof small);
    if (length >= 0) {
        value = QByteArray(small, length);
        return true;
    }
    while (errno == ERANGE) {
        length = ::fgetxattr(fd, name, nullptr, 0);
        if (length < 0)
            return false;
        value.resize(length);
        length = ::fgetxattr(fd, name, value.data(), static_cast<size_t>(value.size()));
        if (length >= 0) {
            value.truncate(length);
            return true;
        }
    }
    return false;
}

} // namespace

TResult<TFileAttributes, TFileFailure> TFileAttributes::Read(int fd)
{
    TFileAttributes attributes;
    QByteArray names;
    if (!ListNames(fd, names))
        return Fail(TFileFailure::flfFailed, qt_error_string(errno));
    for (qsizetype at = 0; at < names.size();) {
        const char* name = names.constData() + at;
        const auto length = static_cast<qsizetype>(std::strlen(name));
        at += length + 1;
        if (length == 0)
            continue;
        TFileAttribute attribute;
        attribute.Name = QByteArray(name, length);
        if (!ReadValue(fd, name, attribute.Value)) {
            if (errno == ENODATA)
                continue; // removed since it was listed: nothing to keep
            return AttributeFailure(attribute.Name, errno);
        }
        attributes.FItems.push_back(std::move(attribute));
    }
    return attributes;
}

bool TFileAttributes::HasAccessList() const
{
    for (const TFileAttribute& attribute : FItems)
        if (attribute.Name == kAccessListAttribute)
            return true;
    return false;
}

TResult<void, TFileFailure> TFileAttributes::ApplyTo(int fd) const
{
    for (const TFileAttribute& attribute : FItems) {
        if (::fsetxattr(fd, attribute.Name.constData(), attribute.Value.constData(),
                        static_cast<size_t>(attribute.Value.size()), 0)
            == 0)
            continue;
        const int error = errno;
        QByteArray present;
        if (ReadValue(fd, attribute.Name.constData(), present) && present == attribute.Value)
            continue;
        return AttributeFailure(attribute.Name, error);
    }
    return Success();
}

} // namespace pyrax
