/*
 * Reads every entry of a zip archive through libzip into TArchiveEntry values and answers
 * questions about them. ReadArchive opens the file read-only with the consistency check and hands
 * each index in turn to ReadEntry. ReadEntry copies the directory's name, comment, method, sizes,
 * time, CRC and external attributes first, and only then opens and reads the bytes. ReadArchive
 * then closes the archive without writing to it. IsStored, UnixMode and CommentPath look only at
 * fields that ReadEntry filled.
 */
#include "testing/ziparchive.h"

#include "runtime/storage/base64.h"

#include <QtCore/QFile>

#include <algorithm>

#include <zip.h>

namespace pyrax::testing {

// The header states these values without including zip.h; the assertions stop the build if they
// ever differ from libzip's own.
static_assert(kZipStored == ZIP_CM_STORE);
static_assert(kZipUnixSystem == ZIP_OPSYS_UNIX);

namespace {

// Reads the entry at `index` of `archive`; the directory's data even when its
// bytes cannot be read.
TArchiveEntry ReadEntry(zip_t* archive, zip_uint64_t index)
{
    TArchiveEntry entry;
    zip_stat_t st;
    zip_stat_init(&st);
    // ZIP_FL_ENC_RAW keeps the name's bytes as stored. zip_stat_init clears st.valid first, so a
    // failed stat leaves Name empty.
    zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &st);
    if (st.valid & ZIP_STAT_NAME)
        entry.Name = st.name;
    zip_uint32_t length = 0;
    if (const char* comment = zip_file_get_comment(archive, index, &length, ZIP_FL_ENC_RAW))
        entry.Comment = QByteArray(comment, static_cast<qsizetype>(length));
    entry.Method = st.comp_method;
    entry.Size = st.size;
    entry.CompressedSize = st.comp_size;
    entry.Modified = st.mtime;
    entry.Crc = st.crc;
    zip_file_get_external_attributes(archive, index, 0, &entry.System, &entry.Attributes);

    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        return entry;
    // The buffer is sized from the directory's size and then cut to what was read. A read error
    // (-1) leaves Bytes empty, and a short read keeps the bytes that came.
    entry.Bytes.resize(static_cast<qsizetype>(st.size));
    const zip_int64_t read = zip_fread(file, entry.Bytes.data(), st.size);
    entry.Bytes.resize(static_cast<qsizetype>(std::max<zip_int64_t>(read, 0)));
    // libzip checks the CRC when the end is reached: one more read must give
    // nothing rather than an error.
    char more = 0;
    // Size 10, 10 bytes read and the extra read returning 0 give true; 10 read and -1 on the extra
    // read give false.
    entry.Complete = read == static_cast<zip_int64_t>(st.size) && zip_fread(file, &more, 1) == 0;
    zip_fclose(file);
    return entry;
}

} // namespace

std::vector<TArchiveEntry> ReadArchive(const QString& path, int* error)
{
    std::vector<TArchiveEntry> entries;
    int openError = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError);
    if (error)
        *error = archive ? 0 : openError;
    if (!archive)
        return entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        entries.push_back(ReadEntry(archive, static_cast<zip_uint64_t>(i)));
    // zip_discard frees the archive without committing anything, which a read-only archive never
    // needs.
    zip_discard(archive);
    return entries;
}

bool IsStored(const TArchiveEntry& entry)
{
    // Method stored with Size 100 and CompressedSize 112 gives false.
    return entry.Method == kZipStored && entry.CompressedSize == entry.Size;
}

std::uint32_t UnixMode(const TArchiveEntry& entry)
{
    // Attributes 0x81A40000 from a Unix system give 0x81A4; any other System gives 0, whatever the
    // attributes hold.
    return entry.System == kZipUnixSystem ? entry.Attributes >> 16 : 0;
}

QString CommentPath(const TArchiveEntry& entry)
{
    // Latin-1 turns each comment byte into one character, so Base64 text reaches the decoder
    // unchanged.
    return DecodeBase64(QString::fromLatin1(entry.Comment));
}

} // namespace pyrax::testing
