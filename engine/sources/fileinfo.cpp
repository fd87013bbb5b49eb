/*
 * Reads a file's kind, identity, size and dates with one statx call and copies them into a
 * TFileInfo. TFileInfoReader first rejects paths it cannot handle (blank, URL form, NUL, too
 * long), then records each failure as a TExceptionInfo in a list guarded by its mutex. Image
 * indexes come through a provider hook that is stored atomically, and ApplyFileStatus asks for one
 * so the extension gets its icon. Small files get their code page from a BOM first, then a UTF-8
 * test.
 */
#include "engine/sources/fileinfo.h"

#include "runtime/encodings/ansi.h"
#include "runtime/files/paths.h"
#include "runtime/files/readfile.h"
#include "runtime/system/translation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace pyrax {

namespace {

constexpr const char16_t* kPathTooLong = u"Der angegebene Pfad ist zu lang";
constexpr const char16_t* kInvalidChars = u"Ungültige Zeichen im Pfad";
constexpr const char16_t* kUnsupportedFormat = u"Das Pfadformat wird nicht unterstützt";
constexpr const char16_t* kFolderNotFound = u"Der angegebene Pfad wurde nicht gefunden";
constexpr const char16_t* kFileNotFound = u"Die angegebene Datei wurde nicht gefunden";
constexpr const char16_t* kUnknownError = u"Unbekannter Fehler";

// The static initialiser runs exactly once, even with several threads; the reader's constructor
// calls this.
void RegisterFileInfoTexts()
{
    static const bool registered = [] {
        RegisterTexts(
            { kPathTooLong, kInvalidChars, kUnsupportedFormat, kFolderNotFound, kFileNotFound, kUnknownError });
        return true;
    }();
    (void)registered;
}

// Atomic because ImageIndex() may run on any thread; while it is null, ImageIndex() answers -1.
std::atomic<TFileInfo::TImageIndexProvider> gImageIndexProvider{ nullptr };

qint64 MSecsOf(const statx_timestamp& time)
{
    // Example: tv_sec 2 and tv_nsec 999999999 give 2000 + 999 = 2999 ms; the sub-millisecond rest
    // is dropped.
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
}

// Whether the encoded path `path`, or one of its names, is longer than the
// system allows.
bool NameTooLong(QByteArrayView path)
{
    // PATH_MAX counts the terminating NUL, so a path of exactly PATH_MAX bytes is already too
    // long.
    if (path.size() >= PATH_MAX)
        return true;
    qsizetype start = 0;
    // Checks each name between slashes: "/ab/c" yields "" (length 0), "ab" and "c".
    while (start < path.size()) {
        qsizetype end = path.indexOf('/', start);
        if (end < 0)
            end = path.size();
        if (end - start > NAME_MAX)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

namespace {

bool ReadStatx(int folderFd, const char* name, int flags, TFileStatus& status)
{
    // One call gives kind, identity, size and both dates (what QFileInfo
    // would ask in two).
    struct statx result {};
    // STATX_BTIME is only a request; the stx_mask test below tells whether the file system filled
    // it in.
    if (::statx(folderFd, name, flags, STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME, &result) != 0)
        return false;
    status.Regular = S_ISREG(result.stx_mode);
    status.Link = S_ISLNK(result.stx_mode);
    status.Folder = S_ISDIR(result.stx_mode);
    // Pipes, sockets and character and block devices; Link can only be true when links are not
    // followed.
    status.Special =
        S_ISFIFO(result.stx_mode) || S_ISSOCK(result.stx_mode) || S_ISCHR(result.stx_mode) || S_ISBLK(result.stx_mode);
    // The device as stat() gives it, so identities from both compare.
    status.Identity.Device = makedev(result.stx_dev_major, result.stx_dev_minor);
    status.Identity.Inode = result.stx_ino;
    status.Size = static_cast<qint64>(result.stx_size);
    // Milliseconds, as QFileInfo gives them.
    status.ModifiedMSecs = MSecsOf(result.stx_mtime);
    // Zero means no birth time is known, and ApplyFileStatus then falls back to the modification
    // time.
    status.BirthMSecs = (result.stx_mask & STATX_BTIME) != 0 ? MSecsOf(result.stx_btime) : 0;
    return true;
}

} // namespace

bool ReadFileStatus(int folderFd, const char* name, TFileStatus& status, bool followLinks)
{
    return ReadStatx(folderFd, name, followLinks ? 0 : AT_SYMLINK_NOFOLLOW, status);
}

bool ReadOpenFileStatus(int fd, TFileStatus& status)
{
    // With AT_EMPTY_PATH and an empty name, statx describes the open descriptor itself.
    return ReadStatx(fd, "", AT_EMPTY_PATH, status);
}

void ApplyFileStatus(const TFileStatus& status, TFileInfo& info)
{
    // Asked once here so that the extension's icon is in the image list.
    (void)info.ImageIndex();
    // A listed file keeps its dates and size as they are.
    if (status.Listed)
        return;
    info.SetLastModifiedMSecs(status.ModifiedMSecs);
    // The creation time where the file system records one, else the last write time.
    info.SetCreatedMSecs(status.BirthMSecs != 0 ? status.BirthMSecs : status.ModifiedMSecs);
    // A folder or other non-regular file shows size 0.
    info.SetSize(status.Regular ? status.Size : 0);
}

void TFileInfo::SetImageIndexProvider(TImageIndexProvider provider)
{
    gImageIndexProvider.store(provider);
}

TFileInfo::TFileInfo() : FCodePage(SystemAnsiCodePage()), FNewCodePage(SystemAnsiCodePage())
{
}

QDateTime TFileInfo::DateOf(qint64 msecs)
{
    // kUnknownTime and an invalid QDateTime map onto each other here and in MSecsOf below, so the
    // unknown value survives a round trip.
    return msecs == kUnknownTime ? QDateTime() : QDateTime::fromMSecsSinceEpoch(msecs).toLocalTime();
}

qint64 TFileInfo::MSecsOf(const QDateTime& value)
{
    return value.isValid() ? value.toMSecsSinceEpoch() : kUnknownTime;
}

QString TFileInfo::Path() const
{
    const qsizetype slash = FFullPath.lastIndexOf(QLatin1Char('/'));
    // Keeps the trailing slash: "/a/b.txt" gives "/a/"; a name without a slash gives an empty
    // path.
    return slash < 0 ? QString() : FFullPath.left(slash + 1);
}

QString TFileInfo::Name() const
{
    // Without a slash, lastIndexOf gives -1, so mid(0) returns the whole string.
    return FFullPath.mid(FFullPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString TFileInfo::Extension() const
{
    return GetFileExtension(FFullPath);
}

int TFileInfo::ImageIndex() const
{
    const TImageIndexProvider provider = gImageIndexProvider.load();
    return provider ? provider(FFullPath) : -1;
}

void TFileInfo::RereadLastModifiedDate()
{
    const QFileInfo info(FFullPath);
    // A file that no longer exists keeps its old date.
    if (!FFullPath.isEmpty() && info.exists())
        SetLastModified(info.lastModified());
}

TExceptionInfo::TExceptionInfo(const QString& name, const QString& exceptionMsg, const QString& param)
    : FName(name)
    , FExceptionMsg(exceptionMsg)
    , FParam(param)
{
}

QString TExceptionInfo::GetExceptionMsg() const
{
    // Texts with a "%s1" placeholder get FParam filled in; all others are only translated.
    if (FExceptionMsg.contains(u"%s1"))
        return TLanguageManager::Instance().GetWithParam(FExceptionMsg, FParam);
    return Tr(FExceptionMsg);
}

TFileInfoReader::TFileInfoReader()
{
    RegisterFileInfoTexts();
}

TFileInfoReader& TFileInfoReader::Instance()
{
    static TFileInfoReader instance;
    return instance;
}

void TFileInfoReader::AddFailure(const QString& path, const char16_t* reason)
{
    QMutexLocker lock(&FLock);
    FList.append(TExceptionInfo(path, QString::fromUtf16(reason)));
}

bool TFileInfoReader::ReadBasicFileInfo(const QString& path, TFileInfo& info, TFileStatus* read)
{
    // Blank paths and URL-style paths are refused before anything touches the file system.
    if (path.trimmed().isEmpty() || path.contains(QStringLiteral("://"))) {
        AddFailure(path, kUnsupportedFormat);
        return false;
    }
    // A NUL would cut the encoded path short when it is passed to the system as a C string.
    if (path.contains(QChar(0))) {
        AddFailure(path, kInvalidChars);
        return false;
    }
    // Relative paths are made absolute against the working folder, and cleanPath then drops "."
    // and ".." parts and doubled slashes.
    const QString fullPath =
        QDir::cleanPath(path.startsWith(QLatin1Char('/')) ? path : QFileInfo(path).absoluteFilePath());
    // Set before the checks, so on failure the info still carries the cleaned path.
    info.SetFullPath(fullPath);
    const QByteArray encoded = QFile::encodeName(fullPath);
    if (NameTooLong(encoded)) {
        AddFailure(fullPath, kPathTooLong);
        return false;
    }
    TFileStatus status;
    if (!ReadFileStatus(AT_FDCWD, encoded.constData(), status)) {
        // errno is saved at once, because the QFileInfo calls below may overwrite it.
        const int error = errno;
        if (error == ENAMETOOLONG) {
            AddFailure(fullPath, kPathTooLong);
        } else if (error == ENOENT || error == ENOTDIR) {
            const QFileInfo folder(QFileInfo(fullPath).absolutePath());
            // The message depends on whether the parent folder exists: a file missing from an
            // existing folder, or the folder itself missing.
            AddFailure(fullPath, folder.isDir() ? kFileNotFound : kFolderNotFound);
        } else {
            AddFailure(fullPath, kUnknownError);
        }
        return false;
    }
    ApplyFileStatus(status, info);
    if (read)
        *read = status;
    return true;
}

bool TFileInfoReader::ReadFileInfo(const QString& path, TFileInfo& info, std::uint32_t defaultCodePage)
{
    if (!ReadBasicFileInfo(path, info))
        return false;
    // The New* values start equal to the ones detected.
    info.SetCodePage(DetectFileCodePage(info.FullPath(), defaultCodePage));
    info.SetBom(GetFileBomType(info.FullPath()));
    info.SetNewCodePage(info.CodePage());
    info.SetNewBOM(info.Bom());
    return true;
}

void TFileInfoReader::AddLeftOut(const QString& path, const QString& reason, const QString& param)
{
    QMutexLocker lock(&FLock);
    FList.append(TExceptionInfo(path, reason, param));
}

QList<TExceptionInfo> TFileInfoReader::List() const
{
    QMutexLocker lock(&FLock);
    return FList;
}

void TFileInfoReader::ClearList()
{
    QMutexLocker lock(&FLock);
    FList.clear();
}

// --- the code page of small files -------------------------------------------

void DetectEncodingOfBytes(QByteArrayView bytes, std::uint32_t defaultCodePage, std::uint32_t& codePage, TBomType& bom)
{
    bom = BomTypeOfBytes(bytes);
    // A BOM decides on its own; the byte test below runs only when there is none.
    if (bom != TBomType::bomUnknown) {
        codePage = BomTypeToCodePage(bom);
        return;
    }
    bool ascii = false;
    // Text that passes the UTF-8 test gets the UTF-8 code page; otherwise the ascii flag chooses
    // between the resolved default and the system ANSI page.
    if (IsUtf8Text(bytes.constData(), bytes.size(), ascii))
        codePage = 65001;
    else if (ascii)
        codePage = ResolveCodePage(defaultCodePage);
    else
        codePage = SystemAnsiCodePage(); // also for an empty file
}

bool DetectSmallFileEncoding(const QString& path, std::uint32_t defaultCodePage, std::uint32_t& codePage, TBomType& bom)
{
    // Files above the limit are left to the streaming detection.
    const TResult<QByteArray, TReadFailure> read = ReadRegularFile(path, kSmallFileBytes);
    // An unreadable file, or one over kSmallFileBytes, answers false and leaves codePage and bom
    // unchanged.
    if (!read)
        return false;
    DetectEncodingOfBytes(read.Value(), defaultCodePage, codePage, bom);
    return true;
}

} // namespace pyrax
