/*
 * Handles profile files on disk: it builds the paths of user, sample and shared profiles, lists
 * categories and profile names, and imports, exports and moves profile files, asking before any
 * overwrite. A user profile lives at the profiles folder, then the category folder, then the name
 * plus ".PyxProfile"; each name part must pass IsValidProfileName, and a path builder returns an
 * empty string when a part fails. Copies run through CopyReplacing or a TFolderCopier, and an
 * "all" answer to the overwrite question stands for the rest of a batch. Each public operation
 * first registers its texts once, and counts are reported in a message only when above zero.
 */
#include "engine/actions/profileio.h"

#include "engine/actions/serprofile.h"

#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "engine/config/settings.h"
#include "runtime/files/paths.h"
#include "runtime/files/safesave.h"
#include "runtime/system/countedtext.h"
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
constexpr TCountedText kImported{ u"%s1 Profil erfolgreich importiert", u"%s1 Profile erfolgreich importiert" };
constexpr TCountedText kExported{ u"%s1 Profil erfolgreich exportiert", u"%s1 Profile erfolgreich exportiert" };
constexpr const char16_t* kImportTitle = u"Zu importierende Profile wählen";
constexpr const char16_t* kImportFilter = u"PyxProfile-Dateien|*.PyxProfile";

QString WithDelimiter(QString path)
{
    // Folder paths here use '/' only; appending one when it is missing lets a file name be joined
    // directly, so "/tmp/x" becomes "/tmp/x/".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString WithoutDelimiter(QString path)
{
    // The size check keeps a lone "/" intact, while "/a//" becomes "/a".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

void SortByName(QStringList& names)
{
    // The order is case-insensitive first, with an exact comparison only to break ties, so "ABC"
    // and "abc" keep a fixed order: "ABC" comes first by code units, and both come before "b".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

QString ProfilePattern()
{
    return QStringLiteral("*") + ProfileExtension();
}

void Report(const TCountedText& text, int count)
{
    // Nothing is shown for zero, so a cancelled or empty batch stays silent.
    if (count <= 0)
        return;
    MessageDlgResult(TrCounted(text, count), TMsgDlgType::mtInformation, TMsgButtonKind::mbkOk);
}

QString OverwriteText(const QString& fileName)
{
    // The question shows the bare profile name, taken from the file name without its extension and
    // placed in quotes on its own line.
    const QString name = QFileInfo(RemoveExtension(fileName)).fileName();
    const QString crlf = QStringLiteral("\r\n");
    return TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kOverwriteQuestion),
                                                     crlf + QLatin1Char('"') + name + QLatin1Char('"') + crlf);
}

// True when both paths name the same existing file.
bool SameFile(const QString& a, const QString& b)
{
    // The absolute-path check catches two spellings of one path even before the file exists.
    // Canonical paths also resolve links but are empty for missing files, and the empty check
    // keeps two missing files from matching.
    if (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath())
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Copies `source` over `target` through a temporary file, so that a failing
// copy leaves the old target whole.
bool CopyReplacing(const QString& source, const QString& target)
{
    // Refuses a folder as the target, a source that is not a file, and a target folder that cannot
    // be created.
    if (QFileInfo(target).isDir() || !QFileInfo(source).isFile() || !QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    return CopyFileReplacing(source, target).Ok();
}

// The overwrite decision of the file-list import and export: the standing
// answer `standing` decides, or the question is asked and its answer stands.
bool DecideCopy(const QString& target, TExistsAction& standing)
{
    // The standing answer is consulted only when the target exists. Overwrite, Skip and Ask cover
    // a single file, so the question is asked again; SkipAll returns false without asking.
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
// differing extension. Returns the number of files copied.
int CopyFileList(const QStringList& files, const QString& targetFolder, const QString& newExtension)
{
    const QString folder = WithDelimiter(targetFolder);
    TExistsAction standing = TExistsAction::eacAsk;
    int count = 0;
    for (const QString& file : files) {
        // A cancel answer stops the rest of the batch, and files copied so far stay in place.
        if (standing == TExistsAction::eacCancel)
            break;
        QString target = folder + QFileInfo(file).fileName();
        // With ".PyxProfile" as the new extension, "a.xml" becomes "a.PyxProfile"; exports pass
        // none and keep the names.
        if (!newExtension.isEmpty() && GetFileExtension(target) != newExtension)
            target = RemoveExtension(target) + newExtension;
        // Copying a file onto itself is skipped: it is neither asked about nor counted.
        if (SameFile(file, target))
            continue;
        if (!DecideCopy(target, standing))
            continue;
        if (CopyReplacing(file, target))
            ++count;
    }
    return count;
}

TFolderCopier MakeProfileCopier()
{
    TFolderCopier copier;
    copier.FSearchPattern = ProfilePattern();
    // Each existing target the copier meets is answered through the same dialog, with its "to all"
    // answers, as the file-list operations.
    copier.FOnFileExists = [](const QString& target, TExistsAction& action) {
        action = AskOverwriteProfileForAll(target);
    };
    return copier;
}

// Renames `source` over `target`; across file systems, copies and removes the source.
bool MoveReplacing(const QString& source, const QString& target)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    // rename moves the file in one step where it succeeds. Only EXDEV (source and target on
    // different file systems) falls back to copying; every other error fails.
    if (std::rename(from.constData(), to.constData()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!CopyReplacing(source, target))
        return false;
    // The source is removed only after a complete copy, and a failed removal still counts as
    // moved.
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
        RegisterTexts({ kDefaultCategory, kOverwriteQuestion, kImportTitle, kImportFilter });
        RegisterTexts({ kImported, kExported });
    });
}

QString GetDefaultCategoryName()
{
    RegisterProfileIOTexts();
    return Tr(QString::fromUtf16(kDefaultCategory));
}

bool IsValidProfileName(const QString& name)
{
    // "." and ".." are refused because, once joined as a category, they would name the profiles
    // folder itself or its parent.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && IsValidPath(name);
}

QString GetProfilesFolder()
{
    return GetPathes().OfFolder.Profiles;
}

QString GetCategoryFolder(const QString& category)
{
    if (!IsValidProfileName(category))
        return QString();
    // An invalid category gives an empty folder, which callers check before joining a name.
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
    // With no options or no shared path there is no shared file. The configured path may lack the
    // trailing '/', so it is added.
    if (!options || options->FSecondaryProfilePath.isEmpty() || !IsValidProfileName(name))
        return QString();
    return WithDelimiter(options->FSecondaryProfilePath) + name + ProfileExtension();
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
    // The profiles folder is created on the first listing; if that fails there are no categories.
    if (!QDir().mkpath(folder))
        return {};
    const auto list = [&folder] {
        QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        names.removeIf([](const QString& n) { return !IsValidProfileName(n); });
        SortByName(names);
        return names;
    };
    QStringList names = list();
    // With no category at all, the default category folder is created and the listing repeated, so
    // an empty profiles folder still lists the default category whenever creation succeeds.
    if (names.isEmpty() && QDir().mkpath(GetDefaultCategoryFolder()))
        names = list();
    return names;
}

QStringList GetProfileNames(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    // CaseSensitive lets the pattern match only the exact ".PyxProfile" spelling; the names are
    // then stripped of the extension and filtered like categories.
    const QFileInfoList files = QDir(folder).entryInfoList({ ProfilePattern() }, QDir::Files | QDir::CaseSensitive);
    QStringList names;
    names.reserve(files.size());
    for (const QFileInfo& file : files)
        names.append(RemoveExtension(file.fileName()));
    names.removeIf([](const QString& n) { return !IsValidProfileName(n); });
    SortByName(names);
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
    const TMsgDlgButtons buttons{ TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel };
    switch (MessageDlgApplyToAll(OverwriteText(fileName), TMsgDlgType::mtConfirmation, buttons)) {
    // Yes and No concern this file only, while the "to all" answers stand for the batch; any other
    // result, such as a closed dialog, cancels.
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
    // Only Yes and No are offered, and any other result counts as cancel.
    switch (MessageDlgResult(OverwriteText(fileName), TMsgDlgType::mtConfirmation, TMsgButtonKind::mbkYesNo)) {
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
    // The trailing '/' is removed so that GetFolderName yields the last folder, whose name must be
    // a valid profile name; copied files receive the profile extension.
    const QString source = WithoutDelimiter(folder);
    if (!IsValidProfileName(GetFolderName(source)) || !QDir().mkpath(GetProfilesFolder()))
        return 0;
    TFolderCopier copier = MakeProfileCopier();
    copier.FNewExtension = ProfileExtension();
    copier.CopyRecursively(source, WithoutDelimiter(GetProfilesFolder()), TExistsAction::eacAsk);
    Report(kImported, copier.FCopiedCount);
    return copier.FCopiedCount;
}

int ImportProfiles(const QStringList& files, const QString& targetFolder)
{
    RegisterProfileIOTexts();
    if (files.isEmpty() || targetFolder.isEmpty())
        return 0;
    // The folder of the first file is stored as the last import path, even when nothing is copied
    // afterwards.
    if (TSettings* settings = TSettings::Instance())
        settings->FLastProfileImportPath = QFileInfo(files.first()).absolutePath();
    const int count = CopyFileList(files, targetFolder, ProfileExtension());
    Report(kImported, count);
    return count;
}

bool MoveProfile(const QString& source, const QString& target)
{
    RegisterProfileIOTexts();
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile())
        return false;
    // Moving a file onto itself does nothing and reports false.
    if (SameFile(source, target))
        return false;
    if (QFileInfo::exists(target)) {
        // A folder of that name is never replaced; otherwise only an explicit Yes allows the
        // overwrite.
        if (QFileInfo(target).isDir() || AskOverwriteProfile(target) != TExistsAction::eacOverwrite)
            return false;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    return MoveReplacing(source, target);
}

int ExportCategory(const QString& category, const QString& targetFolder)
{
    RegisterProfileIOTexts();
    const QString folder = GetCategoryFolder(category);
    if (folder.isEmpty() || targetFolder.isEmpty())
        return 0;
    TFolderCopier copier = MakeProfileCopier();
    copier.CopyRecursively(WithoutDelimiter(folder), WithoutDelimiter(targetFolder), TExistsAction::eacAsk);
    Report(kExported, copier.FCopiedCount);
    return copier.FCopiedCount;
}

int ExportProfile(const QString& fileName, const QString& targetFolder)
{
    RegisterProfileIOTexts();
    if (fileName.isEmpty() || targetFolder.isEmpty())
        return 0;
    // Only the file name is kept and placed directly in the target folder, without its category.
    const QString target = WithDelimiter(targetFolder) + QFileInfo(fileName).fileName();
    if (SameFile(fileName, target))
        return 0;
    if (QFileInfo::exists(target) && AskOverwriteProfile(target) != TExistsAction::eacOverwrite)
        return 0;
    const int count = CopyReplacing(fileName, target) ? 1 : 0;
    Report(kExported, count);
    return count;
}

int ExportAllProfiles(const QString& targetFolder)
{
    RegisterProfileIOTexts();
    if (targetFolder.isEmpty())
        return 0;
    TFolderCopier copier = MakeProfileCopier();
    // One copier serves every category. Its current FExistsAction is passed into each call, so an
    // "all" answer given in one category holds for the next, Cancel stops the loop, and the final
    // FCopiedCount is reported once. All categories copy into the same target folder.
    for (const QString& category : GetCategories()) {
        copier.CopyRecursively(WithoutDelimiter(GetCategoryFolder(category)), WithoutDelimiter(targetFolder),
                               copier.FExistsAction);
        if (copier.FExistsAction == TExistsAction::eacCancel)
            break;
    }
    Report(kExported, copier.FCopiedCount);
    return copier.FCopiedCount;
}

int ExportProfiles(const QStringList& files, const QString& targetFolder)
{
    RegisterProfileIOTexts();
    if (files.isEmpty() || targetFolder.isEmpty())
        return 0;
    // An empty extension keeps each file name as it is.
    const int count = CopyFileList(files, targetFolder, QString());
    Report(kExported, count);
    return count;
}

} // namespace pyrax
