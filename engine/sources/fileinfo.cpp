#include "engine/sources/fileinfo.h"

#include "runtime/encodings/ansi.h"
#include "runtime/files/paths.h"
#include "runtime/system/translation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>

#include <sys/stat.h>

namespace pyrax {

namespace {

constexpr const char16_t* kPathTooLong = u"Der angegebene Pfad ist zu lang";
constexpr const char16_t* kInvalidChars = u"Ungültige Zeichen im Pfad";
constexpr const char16_t* kUnsupportedFormat = u"Das Pfadformat wird nicht unterstützt";
constexpr const char16_t* kFolderNotFound = u"Der angegebene Pfad wurde nicht gefunden";
constexpr const char16_t* kFileNotFound = u"Die angegebene Datei wurde nicht gefunden";
constexpr const char16_t* kUnknownError = u"Unbekannter Fehler";

void RegisterFileInfoTexts()
{
    static const bool registered = [] {
        RegisterTexts({ kPathTooLong, kInvalidChars, kUnsupportedFormat, kFolderNotFound,
                        kFileNotFound, kUnknownError });
        return true;
    }();
    (void)registered;
}

std::atomic<TFileInfo::TImageIndexProvider> gImageIndexProvider{ nullptr };

// The creation time where the file system records one, else the last write time.
QDateTime CreationTime(const QFileInfo& info)
{
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth.toLocalTime() : info.lastModified().toLocalTime();
}

bool NameTooLong(const QString& path)
{
    if (QFile::encodeName(path).size() >= PATH_MAX)
        return true;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (QFile::encodeName(part).size() > NAME_MAX)
            return true;
    }
    return false;
}

} // namespace

void TFileInfo::SetImageIndexProvider(TImageIndexProvider provider)
{
    gImageIndexProvider.store(provider);
}

TFileInfo::TFileInfo()
    : FCodePage(SystemAnsiCodePage()), FNewCodePage(SystemAnsiCodePage())
{
}

QString TFileInfo::Path() const
{
    const qsizetype slash = FFullPath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : FFullPath.left(slash + 1);
}

QString TFileInfo::Name() const
{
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
    if (!FFullPath.isEmpty() && info.exists())
        FLastModified = info.lastModified().toLocalTime();
}

TExceptionInfo::TExceptionInfo(const QString& name, const QString& exceptionMsg)
    : FName(name), FExceptionMsg(exceptionMsg)
{
}

QString TExceptionInfo::GetExceptionMsg() const
{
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

bool TFileInfoReader::ReadBasicFileInfo(const QString& path, TFileInfo& info)
{
    if (path.trimmed().isEmpty() || path.contains(QStringLiteral("://"))) {
        AddFailure(path, kUnsupportedFormat);
        return false;
    }
    if (path.contains(QChar(0))) {
        AddFailure(path, kInvalidChars);
        return false;
    }
    const QString fullPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    info.SetFullPath(fullPath);
    if (NameTooLong(fullPath)) {
        AddFailure(fullPath, kPathTooLong);
        return false;
    }
    struct stat status {};
    if (::stat(QFile::encodeName(fullPath).constData(), &status) != 0) {
        const int error = errno;
        if (error == ENAMETOOLONG) {
            AddFailure(fullPath, kPathTooLong);
        } else if (error == ENOENT || error == ENOTDIR) {
            const QFileInfo folder(QFileInfo(fullPath).absolutePath());
            AddFailure(fullPath, folder.isDir() ? kFileNotFound : kFolderNotFound);
        } else {
            AddFailure(fullPath, kUnknownError);
        }
        return false;
    }
    const QFileInfo file(fullPath);
    info.SetLastModified(file.lastModified().toLocalTime());
    info.SetCreated(CreationTime(file));
    info.SetSize(file.isFile() ? file.size() : 0);
    // Asked once here so that the extension's icon is in the image list.
    (void)info.ImageIndex();
    return true;
}

bool TFileInfoReader::ReadFileInfo(const QString& path, TFileInfo& info,
                                   std::uint32_t defaultCodePage)
{
    if (!ReadBasicFileInfo(path, info))
        return false;
    info.SetCodePage(DetectFileCodePage(info.FullPath(), defaultCodePage));
    info.SetBom(GetFileBomType(info.FullPath()));
    info.SetNewCodePage(info.CodePage());
    info.SetNewBOM(info.Bom());
    return true;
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

} // namespace pyrax
