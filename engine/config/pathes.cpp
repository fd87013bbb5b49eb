/*
 * Builds every path the program reads or writes from two roots: a per-user data folder under the
 * system's application-data location, and a language folder under the program's own folder.
 * GetPathes joins fixed file and folder names onto these roots. The language folder follows the
 * program-wide options when they exist, and otherwise reads the options file straight from the
 * data folder. SaveDataXmlFile creates the target folder before writing. The two save-error
 * messages register their texts once and show nothing in command-line mode.
 */
#include "engine/config/pathes.h"

#include "engine/config/options.h"
#include "engine/config/parammanager.h"
#include "runtime/storage/xml.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/systempaths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <mutex>

namespace pyrax {

namespace {

// Passed both to RegisterTexts and, through ShowError, to Tr, so the registered text and the shown
// text are always the same literal.
constexpr const char16_t* kSaveError =
    u"Beim Speichern ist ein Fehler aufgetreten! Bitte stellen Sie sicher, dass das Programm "
    u"für den in den Optionen ausgewählten Speicherordner Schreibrechte hat!";
constexpr const char16_t* kOptionsSaveError =
    u"Beim Speichern ist ein Fehler aufgetreten! Bitte stellen Sie sicher, dass das Programm "
    u"für den ausgewählten Speicherordner Schreibrechte hat oder wählen Sie einen anderen Ordner!";

// Appends '/' only when it is missing, so joins such as base + "Profiles/" never double or drop
// the separator: "/a" gives "/a/", "/a/" stays as it is, and an empty string gives "/".
QString WithDelimiter(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

void ShowError(const char16_t* text)
{
    // Registering here makes the texts known even when no caller registered them earlier; the
    // call_once inside keeps repeated messages from registering them again.
    RegisterSaveErrorTexts();
    // In command-line mode this returns without showing or logging anything.
    if (TParamManager::Instance().CmdMode())
        return;
    MessageDlgResult(Tr(QString::fromUtf16(text)), TMsgDlgType::mtError, TMsgButtonKind::mbkOk);
}

} // namespace

TPathes GetPathes()
{
    const QString data = GetDataFolder();
    TPathes p;
    p.OfFile.DefaultValues = data + QStringLiteral("DefaultValues.xml");
    p.OfFile.Options = data + QStringLiteral("Options.xml");
    p.OfFile.Settings = data + QStringLiteral("Settings.xml");
    p.OfFile.RecentlyUsedProfiles = data + QStringLiteral("RecentlyUsedProfiles.xml");
    p.OfFile.RecentlyUsedSearchFolders = data + QStringLiteral("RecentlyUsedSearchFolders.dat");
    p.OfFile.RecentlyUsedSearchFilters = data + QStringLiteral("RecentlyUsedSearchFilters.dat");
    p.OfFolder.Profiles = data + QStringLiteral("Profiles/");
    // Unlike the other paths, this one depends on the language, so it may cause GetLanguageFolder
    // to read the options file from disk.
    p.OfFolder.ProfileSamples = GetLanguageFolder() + QStringLiteral("Profiles/");
    p.OfFolder.Backups = data + QStringLiteral("Backups/");
    return p;
}

QString GetAppDataFolder()
{
    TSystemPaths paths;
    GetSystemPaths(paths);
    // AppData is joined directly with "Pyrax/", so it has to end with '/'; the fallback below gets
    // its '/' from WithDelimiter.
    QString base = paths.AppData;
    // Without a home folder there is no data location; stay beside the
    // current folder rather than write to the file-system root.
    if (base.isEmpty())
        base = WithDelimiter(QDir::currentPath());
    return base + QStringLiteral("Pyrax/");
}

QString GetDataFolder()
{
    return GetAppDataFolder() + QStringLiteral("1.0.0/");
}

QString GetProgramFolder()
{
    return WithDelimiter(QCoreApplication::applicationDirPath());
}

QString GetProgramCommand()
{
    const QString launcher = GetProgramFolder() + QStringLiteral("pyrax");
    const QFileInfo info(launcher);
    // The launcher counts only when it is a regular file with execute permission; a folder or a
    // plain file named "pyrax" falls back to the running executable's path.
    return info.isFile() && info.isExecutable() ? launcher : QCoreApplication::applicationFilePath();
}

QString GetLanguageFolder(TLanguageType language)
{
    return GetProgramFolder() + QStringLiteral("Languages/") + TLanguageManager::GetLanguageTypeName(language)
           + QLatin1Char('/');
}

QString GetLanguageFolder()
{
    if (const TOptions* options = TOptions::Instance())
        return GetLanguageFolder(options->FLanguageType);
    TOptions stored;
    // The name is joined by hand instead of taken from GetPathes, because GetPathes calls
    // GetLanguageFolder and would recurse. The load result is ignored; only FLanguageChosen
    // decides whether the file's language counts.
    stored.LoadFromFile(GetDataFolder() + QStringLiteral("Options.xml"));
    return GetLanguageFolder(stored.FLanguageChosen ? stored.FLanguageType : TLanguageManager::GetSystemLanguageType());
}

TResult<void, TFileFailure> SaveDataXmlFile(const pugi::xml_document& doc, const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // stops the save.
    if (!QDir().mkpath(folder))
        return Fail(TFileFailure::flfFailed, QStringLiteral("The folder %1 cannot be created.").arg(folder));
    return SaveXmlFile(doc, path);
}

void RegisterSaveErrorTexts()
{
    // A function-local once_flag lets the first caller, whether this function or ShowError,
    // register the texts exactly once, even from several threads.
    static std::once_flag once;
    std::call_once(once, [] { RegisterTexts({ kSaveError, kOptionsSaveError }); });
}

void ShowSaveError()
{
    ShowError(kSaveError);
}

void ShowOptionsSaveError()
{
    ShowError(kOptionsSaveError);
}

} // namespace pyrax
