#pragma once
// Reading zip archives in tests with libzip, a reader independent of the
// program's writer: what it accepts, other zip programs accept too.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <ctime>
#include <vector>

namespace pyrax::testing {

// One entry of an archive as its central directory describes it, with the
// bytes read from it.
struct TArchiveEntry {
    QByteArray Name;          // as stored, not decoded
    QByteArray Comment;       // as stored, not decoded
    QByteArray Bytes;         // the uncompressed bytes, as far as they could be read
    bool Complete = false;    // read to its end with no error: size and CRC checked
    std::uint16_t Method = 0; // compression method; kZipStored for none
    std::uint64_t Size = 0;   // uncompressed size the directory gives
    std::uint64_t CompressedSize = 0;
    std::uint8_t System = 0;      // system that made the entry; kZipUnixSystem for Unix
    std::uint32_t Attributes = 0; // external attributes; Unix ones hold the mode in the upper half
    std::time_t Modified = 0;
    std::uint32_t Crc = 0; // CRC-32 the directory gives
};

// The compression method of entries kept as they are.
inline constexpr std::uint16_t kZipStored = 0;
// The system of entries whose external attributes carry a Unix mode.
inline constexpr std::uint8_t kZipUnixSystem = 3;

// Every entry of the archive at `path`, in the order of its central directory.
// The archive is opened with libzip's consistency check (local and central
// headers must agree) and each entry is read to its end, so that libzip
// checks its size and CRC (see TArchiveEntry::Complete). When the archive
// cannot be opened the result is empty and *error (when given) holds libzip's
// error code; otherwise *error is 0.
std::vector<TArchiveEntry> ReadArchive(const QString& path, int* error = nullptr);

// True when `entry` is kept without compression: method "stored" and as many
// bytes in the archive as in the file.
bool IsStored(const TArchiveEntry& entry);

// The Unix mode (type and permission bits) of `entry`; 0 when its attributes
// are not Unix ones.
std::uint32_t UnixMode(const TArchiveEntry& entry);

// The path that the comment of a backup's entry names: the comment is the
// path in Base64 (runtime/storage/base64.h).
QString CommentPath(const TArchiveEntry& entry);

} // namespace pyrax::testing
