#include "engine/actions/profileio.h"

#include "engine/actions/serprofile.h"

#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "engine/config/settings.h"
#include "runtime/files/paths.h"
#include "runtime/files/safesave.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>

namespace pyrax {

namespace {

constexpr const char16_t* kDefaultCategory = u"Allgemein";
constexpr const char16_t* kOverwriteQuestion =
    u"Das Profil %s1 existiert bereits! Möchten Sie dieses Profil überschreiben?";
constexpr const char16_t* kImported = u"%s1 Profile erfolgreich importiert";
constexpr const char16_t* kExported = u"%s1 Profile erfolgreich exportiert";
constexpr const char16_t* kImportTitle = u"Zu importierende Profile wählen";
constexpr const char16_t* kImportFilter = u"PyxProfile-Dateien|*.PyxProfile";


QString withDelimiter(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString withoutDelimiter(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

void sortByName(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

QString profilePattern()
{
    return QStringLiteral("*") + ProfileExtension();
}

// Brings an imported profile to the current version.
void convertProfile(const QString& fileName)
{
    ConvertProfile(fileName);
}

void report(const char16_t* text, int count)
{
    if (count <= 0)
        return;
    MessageDlgResult(TLanguageManager::Instance().GetWithParam(QString::fromUtf16(text),
                                                               QString::number(count)),
                     TMsgDlgType::mtInformation, TMsgButtonKind::mbkOk);
}

QString overwriteText(const QString& fileName)
{
    const QString name = QFileInfo(RemoveExtension(fileName)).fileName();
    const QString crlf = QStringLiteral("\r\n");
    return TLanguageManager::Instance().GetWithParam(
        QString::fromUtf16(kOverwriteQuestion), crlf + QLatin1Char('"') + name + QLatin1Char('"') + crlf);
}

// True when both paths name the same existing file.
bool sameFile(const QString& a, const QString& b)
{
    if (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath())
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Copies `source` over `target` through a temporary file, so that a failing
// copy leaves the old target whole.
bool copyReplacing(const QString& source, const QString& target)
{
    if (QFileInfo(target).isDir() || !QFileInfo(source).isFile()
        || !QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    return CopyFileReplacing(source, target).Ok();
}

// The overwrite decision of the file-list import and export: the standing
// answer `standing` decides, or the question is asked and its answer stands.
bool decideCopy(const QString& target, TExistsAction& standing)
{
    if (!QFileInfo::exists(target) || standing == TExistsAction::eacOverwriteAll)
        return true;
    if (standing == TExistsAction::eacAsk || standing == TExistsAction::eacOverwrite
        || standing == TExistsAction::eacSkip) {
        standing = AskOverwriteProfileForAll(target);
        return standing == TExistsAction::eacOverwrite || standing == TExistsAction::eacOverwriteAll;
    }
    return false;
}

// Copies `files` into `targetFolder`; `newExtension` (when set) replaces a
// differing extension. Calls `afterCopy` with each target copied.
int copyFileList(const QStringList& files, const QString& targetFolder, const QString& newExtension,
                 void (*afterCopy)(const QString&))
{
    const QString folder = withDelimiter(targetFolder);
    TExistsAction standing = TExistsAction::eacAsk;
    int count = 0;
    for (const QString& file : files) {
        if (standing == TExistsAction::eacCancel)
            break;
        QString target = folder + QFileInfo(file).fileName();
        if (!newExtension.isEmpty() && GetFileExtension(target) != newExtension)
            target = RemoveExtension(target) + newExtension;
        if (sameFile(file, target))
            continue;
        if (!decideCopy(target, standing))
            continue;
        if (copyReplacing(file, target)) {
            ++count;
            if (afterCopy)
                afterCopy(target);
        }
    }
    return count;
}

TFolderCopier makeProfileCopier()
{
    TFolderCopier copier;
    copier.FSearchPattern = profilePattern();
    copier.FOnFileExists = [](const QString& target, TExistsAction& action) {
        action = AskOverwriteProfileForAll(target);
    };
    return copier;
}

// Renames `source` over `target`; across file systems, copies and removes the source.
bool moveReplacing(const QString& source, const QString& target)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (std::rename(from.constData(), to.constData()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!copyReplacing(source, target))
        return false;
    QFile::remove(source);
    return true;
}

} // namespace

QString ProfileExtension()
{
    return QStringLiteral(".PyxProfile");
}

void RegisterProfileIOTexts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterTexts({ kDefaultCategory, kOverwriteQuestion, kImported, kExported, kImportTitle,
                        kImportFilter });
    });
}

QString GetDefaultCategoryName()
{
    RegisterProfileIOTexts();
    return Tr(QString::fromUtf16(kDefaultCategory));
}

bool IsValidProfileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && IsValidPath(name);
}

QString GetProfilesFolder()
{
    return GetPathes().OfFolder.Profiles;
}

QString GetCategoryFolder(const QString& category)
{
    if (!IsValidProfileName(category))
        return QString();
    return GetProfilesFolder() + category + QLatin1Char('/');
}

QString GetDefaultCategoryFolder()
{
    return GetCategoryFolder(GetDefaultCategoryName());
}

QString GetProfileFileName(const QString& category, const QString& name)
{
    const QString folder = GetCategoryFolder(category);
    if (folder.isEmpty() || !IsValidProfileName(name))
        return QString();
    return folder + name + ProfileExtension();
}

QString GetSecondaryProfileFileName(const QString& name)
{
    const TOptions* options = TOptions::Instance();
    if (!options || options->FSecondaryProfilePath.isEmpty() || !IsValidProfileName(name))
        return QString();
    return withDelimiter(options->FSecondaryProfilePath) + name + ProfileExtension();
}

QString GetSampleProfileFolder()
{
    return GetPathes().OfFolder.ProfileSamples;
}

QString GetSampleProfileFileName(const QString& name)
{
    if (!IsValidProfileName(name))
        return QString();
    return GetSampleProfileFolder() + name + ProfileExtension();
}

QStringList GetCategories()
{
    const QString folder = GetProfilesFolder();
    if (!QDir().mkpath(folder))
        return {};
    const auto list = [&folder] {
        QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        names.removeIf([](const QString& n) { return !IsValidProfileName(n); });
        sortByName(names);
        return names;
    };
    QStringList names = list();
    if (names.isEmpty() && QDir().mkpath(GetDefaultCategoryFolder()))
        names = list();
    return names;
}

QStringList GetProfileNames(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    const QFileInfoList files =
        QDir(folder).entryInfoList({ profilePattern() }, QDir::Files | QDir::CaseSensitive);
    QStringList names;
    names.reserve(files.size());
    for (const QFileInfo& file : files)
        names.append(RemoveExtension(file.fileName()));
    names.removeIf([](const QString& n) { return !IsValidProfileName(n); });
    sortByName(names);
    return names;
}

QStringList GetCategoryProfiles(const QString& category)
{
    return GetProfileNames(GetCategoryFolder(category));
}

QStringList GetSampleProfiles()
{
    return GetProfileNames(GetSampleProfileFolder());
}

QStringList GetSecondaryProfiles()
{
    const TOptions* options = TOptions::Instance();
    if (!options || options->FSecondaryProfilePath.isEmpty())
        return {};
    return GetProfileNames(options->FSecondaryProfilePath);
}

TExistsAction AskOverwriteProfileForAll(const QString& fileName)
{
    RegisterProfileIOTexts();
    const TMsgDlgButtons buttons { TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel };
    switch (MessageDlgApplyToAll(overwriteText(fileName), TMsgDlgType::mtConfirmation, buttons)) {
    case mrYes:
        return TExistsAction::eacOverwrite;
    case mrNo:
        return TExistsAction::eacSkip;
    case mrYesToAll:
        return TExistsAction::eacOverwriteAll;
    case mrNoToAll:
        return TExistsAction::eacSkipAll;
    default:
        return TExistsAction::eacCancel;
    }
}

TExistsAction AskOverwriteProfile(const QString& fileName)
{
    RegisterProfileIOTexts();
    switch (MessageDlgResult(overwriteText(fileName), TMsgDlgType::mtConfirmation,
                             TMsgButtonKind::mbkYesNo)) {
    case kIdYes:
        return TExistsAction::eacOverwrite;
    case kIdNo:
        return TExistsAction::eacSkip;
    default:
        return TExistsAction::eacCancel;
    }
}

int ImportProfileFolder(const QString& folder)
{
    RegisterProfileIOTexts();
    const QString source = withoutDelimiter(folder);
    if (!IsValidProfileName(GetFolderName(source)) || !QDir().mkpath(GetProfilesFolder()))
        return 0;
    TFolderCopier copier = makeProfileCopier();
    copier.FNewExtension = ProfileExtension();
    copier.FOnAfterFileCopied = convertProfile;
    copier.CopyRecursively(source, withoutDelimiter(GetProfilesFolder()), TExistsAction::eacAsk);
    report(kImported, copier.FCopiedCount);
    return copier.FCopiedCount;
}

int ImportProfiles(const QStringList& files, const QString& targetFolder)
{
    RegisterProfileIOTexts();
    if (files.isEmpty() || targetFolder.isEmpty())
        return 0;
    if (TSettings* settings = TSettings::Instance())
        settings->FLastProfileImportPath = QFileInfo(files.first()).absolutePath();
    const int count = copyFileList(files, targetFolder, ProfileExtension(), convertProfile);
    report(kImported, count);
    return count;
}

bool MoveProfile(const QString& source, const QString& target)
{
    RegisterProfileIOTexts();
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile())
        return false;
    if (sameFile(source, target))
        return false;
    if (QFileInfo::exists(target)) {
        if (QFileInfo(target).isDir() || AskOverwriteProfile(target) != TExistsAction::eacOverwrite)
            return false;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    return moveReplacing(source, target);
}

int ExportCategory(const QString& category, const QString& targetFolder)
{
    RegisterProfileIOTexts();
    const QString folder = GetCategoryFolder(category);
    if (folder.isEmpty() || targetFolder.isEmpty())
        return 0;
    TFolderCopier copier = makeProfileCopier();
    copier.CopyRecursively(withoutDelimiter(folder), withoutDelimiter(targetFolder), TExistsAction::eacAsk);
    report(kExported, copier.FCopiedCount);
    return copier.FCopiedCount;
}

int ExportProfile(const QString& fileName, const QString& targetFolder)
{
    RegisterProfileIOTexts();
    if (fileName.isEmpty() || targetFolder.isEmpty())
        return 0;
    const QString target = withDelimiter(targetFolder) + QFileInfo(fileName).fileName();
    if (sameFile(fileName, target))
        return 0;
    if (QFileInfo::exists(target) && AskOverwriteProfile(target) != TExistsAction::eacOverwrite)
        return 0;
    const int count = copyReplacing(fileName, target) ? 1 : 0;
    report(kExported, count);
    return count;
}

int ExportAllProfiles(const QString& targetFolder)
{
    RegisterProfileIOTexts();
    if (targetFolder.isEmpty())
        return 0;
    TFolderCopier copier = makeProfileCopier();
    for (const QString& category : GetCategories()) {
        copier.CopyRecursively(withoutDelimiter(GetCategoryFolder(category)),
                               withoutDelimiter(targetFolder), copier.FExistsAction);
        if (copier.FExistsAction == TExistsAction::eacCancel)
            break;
    }
    report(kExported, copier.FCopiedCount);
    return copier.FCopiedCount;
}

int ExportProfiles(const QStringList& files, const QString& targetFolder)
{
    RegisterProfileIOTexts();
    if (files.isEmpty() || targetFolder.isEmpty())
        return 0;
    const int count = copyFileList(files, targetFolder, QString(), nullptr);
    report(kExported, count);
    return count;
}

} // namespace pyrax
