/*
 * Parses the program's command line into the settings of a run without a window, either on the
 * singleton or on a fresh object. CheckParams resets the fields and walks the arguments once.
 * Switches go to SetFlag or SetValuedOption, and list-file switches read their file through
 * AddListFile. Every other argument becomes sources through SetFileListFromParam, or through
 * SetFileListFromBytes when the argument's system bytes are not valid UTF-8. AddEntry makes each
 * source absolute and keeps only the first of any repeats. A failure stores a code, a German
 * reason and up to two parameters, which ErrorText translates later.
 */
#include "engine/config/parammanager.h"

#include "engine/config/startswitches.h"
#include "runtime/files/readfile.h"
#include "runtime/system/translation.h"
#include "runtime/text/csv.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include <sys/stat.h>

namespace pyrax {

namespace {

// Lists of paths are small; a larger file is no such list.
constexpr qint64 kMaxListFileSize = qint64(64) * 1024 * 1024;

// German reason texts with %s1 and %s2 placeholders; RegisterParamManagerTexts registers each of
// them, and Fail stores one as FErrorReason for ErrorText to translate.
constexpr const char16_t* kUnknownSwitch = u"Unbekannter Schalter: %s1";
constexpr const char16_t* kMissingValue = u"Dem Schalter %s1 fehlt sein Wert.";
constexpr const char16_t* kFileMissing = u"Die Datei %s1 existiert nicht.";
constexpr const char16_t* kFileUnreadable = u"Die Datei %s1 kann nicht gelesen werden.";
constexpr const char16_t* kFileIsFolder = u"%s1 ist ein Ordner, keine Datei.";
constexpr const char16_t* kFileNotRegular = u"%s1 ist keine gewöhnliche Datei.";
constexpr const char16_t* kFileUnreadableWhy = u"Die Datei %s1 kann nicht gelesen werden: %s2";
constexpr const char16_t* kContradictory = u"Die Schalter %s1 und %s2 schließen einander aus.";
constexpr const char16_t* kNoPath =
    u"%s1 ist weder ein Schalter noch eine vorhandene Datei oder ein vorhandener Ordner.";
constexpr const char16_t* kBadProfile = u"Das Profil %s1 ist ungültig: erwartet wird \"Kategorie|Name\".";
constexpr const char16_t* kNoProfile = u"Es wurde kein Profil angegeben (-profilefilename oder -profile).";
constexpr const char16_t* kNoSwitch = u"Es wurde kein Schalter angegeben.";
constexpr const char16_t* kNoSource = u"Es wurde keine Datei und kein Ordner angegeben.";
// The help text is one registered string, which UsageText translates whole.
constexpr const char16_t* kUsage =
    u"Aufruf: pyrax [Schalter] [Dateien und Ordner, durch \"|\" getrennt]\n"
    u"  -profilefilename <Datei>       das Profil in dieser Datei anwenden\n"
    u"  -profile <Kategorie|Name>      ein gespeichertes Profil anwenden\n"
    u"  -textfile <Datei>              Dateien und Ordner aus einer Liste (einer je Zeile), ohne Unterordner\n"
    u"  -folderselectionlist <Datei>   Ordner aus einer Ordnerauswahlliste\n"
    u"  -excludesubfolders             Unterordner nicht einlesen\n"
    u"  -addfilesonly                  nur Dateien hinzufügen\n"
    u"  -addfoldersonly                nur Ordner hinzufügen\n"
    u"  -dontuseprofilesettings        die Einstellungen des Profils nicht übernehmen\n"
    u"  -onerrorskip                   nicht schreibbare Dateien überspringen\n"
    u"  -onerrorabort                  den Lauf bei einer nicht schreibbaren Datei abbrechen\n"
    u"  -nobackup                      keine Sicherung als ZIP-Archiv anlegen\n"
    u"  -help, -?                      diese Hilfe";

// Compares exactly against each name read as Latin-1 text, so letter case counts and "Profile"
// matches no switch.
bool Contains(const auto& names, const QString& name)
{
    for (const std::string_view n : names)
        if (name == QLatin1StringView(n.data(), static_cast<qsizetype>(n.size())))
            return true;
    return false;
}

// Resolves a relative path against the current folder at the time of the call, so changing the
// current folder between checks changes the result; absolute paths come back as given.
QString Absolute(const QString& path)
{
    return QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
}

// The byte counterpart of Absolute: a path not starting with "/" gets the current folder, encoded
// as file names are, plus a "/" in front; nothing is decoded, so bytes that form no valid text
// survive.
QByteArray AbsoluteBytes(const QByteArray& path)
{
    return path.startsWith('/') ? path : QFile::encodeName(QDir::currentPath()) + '/' + path;
}

// Whether the name `path` exists (a link counts, wherever it leads).
bool NameExists(const QByteArray& path)
{
    struct stat status {};
    // lstat does not follow a final link, so a link whose target is gone still counts as an
    // existing name; an empty path is refused before the call.
    return !path.isEmpty() && ::lstat(path.constData(), &status) == 0;
}

bool NameExists(const QString& path)
{
    // Encodes the text with the file-name encoding and checks those bytes, so both overloads apply
    // one rule.
    return NameExists(QFile::encodeName(path));
}

} // namespace

void RegisterParamManagerTexts()
{
    // A function-local static runs the registration once, on the first call, however often the
    // check, ErrorText or UsageText call this.
    static const bool done = [] {
        RegisterTexts({ kUnknownSwitch, kMissingValue, kFileMissing, kFileUnreadable, kFileIsFolder, kFileNotRegular,
                        kFileUnreadableWhy, kContradictory, kNoPath, kBadProfile, kNoProfile, kNoSwitch, kNoSource,
                        kUsage });
        return true;
    }();
    (void)done;
}

TParamManager& TParamManager::Instance()
{
    static TParamManager instance;
    return instance;
}

// Restores every field a check fills to its value at creation; FArgumentBytes and FCmdMode are
// left alone, so bytes set before one check still apply to the next.
void TParamManager::Reset()
{
    FFileList.clear();
    FFileSet.clear();
    FNotUtf8Entries.clear();
    FAddType = TAddType::addBoth;
    FProfilePath.clear();
    FIncludeSubfolders = true;
    FUseProfileSettings = true;
    FProfileCategory.clear();
    FProfileName.clear();
    FErrorHandling = TErrorHandling::ehAsk;
    FBackup = true;
    FErrorCode = TErrorCode::ecOk;
    FErrorReason.clear();
    FErrorParam.clear();
    FErrorParam2.clear();
    FFlagsSet.clear();
}

void TParamManager::Fail(TErrorCode code, const char16_t* reason, const QString& param)
{
    FErrorCode = code;
    // A null reason leaves the reason empty, which is how "help" fails without ErrorText giving
    // any text.
    FErrorReason = reason ? QString::fromUtf16(reason) : QString();
    FErrorParam = param;
}

bool TParamManager::IsSwitch(const QString& name)
{
    return IsValuedSwitch(name) || IsFlagSwitch(name);
}

bool TParamManager::IsValuedSwitch(const QString& name)
{
    return Contains(kValuedSwitchNames, name);
}

bool TParamManager::IsFlagSwitch(const QString& name)
{
    return Contains(kFlagSwitchNames, name);
}

TStartKind TParamManager::DetermineStart(const QStringList& arguments)
{
    // Cleared first so that the profile-file start, which skips the check, leaves no command-line
    // mode from an earlier call.
    FCmdMode = false;
    // A single ".PyxProfile" argument wins before any parsing; otherwise a failed check, "-help"
    // included, means the window.
    if (SingleProfileArgument(arguments))
        return TStartKind::skOpenProfile;
    FCmdMode = CheckParams(arguments);
    return FCmdMode ? TStartKind::skCommandLine : TStartKind::skWindow;
}

void TParamManager::SetArgumentBytes(const QList<QByteArray>& bytes)
{
    FArgumentBytes = bytes;
}

bool TParamManager::CheckParams(const QStringList& arguments)
{
    // Registered before the first Fail so that any reason stored now can be looked up when
    // ErrorText translates it.
    RegisterParamManagerTexts();
    Reset();
    // The bytes are used only when they are the arguments' own.
    bool bytesFit = FArgumentBytes.size() == arguments.size();
    // Example: bytes {"-profile", "A|B", X} fit arguments decoded from them with fromLocal8Bit; a
    // different count or one differing element drops them all, and each argument is then treated
    // as text.
    for (qsizetype i = 0; bytesFit && i < arguments.size(); ++i)
        bytesFit = QString::fromLocal8Bit(FArgumentBytes.at(i)) == arguments.at(i);
    bool switchHandled = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Skipped when met here; directly after a valued switch an empty argument is taken as its
        // value instead.
        if (argument.isEmpty())
            continue;
        QString name;
        std::optional<QString> inlineValue;
        if (argument.startsWith(u'-')) {
            // Only one or two leading dashes are removed: "--help" gives "help", "-" gives an
            // empty name that matches no switch, and "---help" gives "-help", which is unknown.
            name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
            if (!IsSwitch(name)) {
                const qsizetype eq = name.indexOf(u'=');
                // eq > 0 refuses "-=x". Only valued switches take "=value", so
                // "--profilefilename=/a/b" splits into name and value, while "-nobackup=1" is an
                // unknown switch. The value keeps any later "=".
                if (eq > 0 && IsValuedSwitch(name.left(eq))) {
                    inlineValue = name.mid(eq + 1);
                    name.truncate(eq);
                } else {
                    Fail(TErrorCode::ecInvalidParams, kUnknownSwitch, argument);
                    return false;
                }
            }
        } else if (argument.startsWith(u'/') && IsSwitch(argument.mid(1))) {
            // A leading "/" makes a switch only before an exact name; "/home/a.txt" and
            // "/PROFILEFILENAME" fall through to the path branch.
            name = argument.mid(1);
        } else {
            // Without fitting bytes this is an empty array, which counts as valid UTF-8, so the
            // argument takes the text path; only a fitting argument whose bytes are not UTF-8
            // takes the byte path.
            const QByteArray& bytes = bytesFit ? FArgumentBytes.at(i) : QByteArray();
            const TErrorCode code = bytes.isValidUtf8() ? SetFileListFromParam(argument) : SetFileListFromBytes(bytes);
            if (code != TErrorCode::ecOk) {
                // The called method has already stored the reason with this code; only the code is
                // copied here.
                FErrorCode = code;
                return false;
            }
            continue;
        }

        TErrorCode code;
        if (IsValuedSwitch(name)) {
            // A missing value fails only at the end of the list. Any next argument is taken as the
            // value, even one that looks like a switch, so "-profile -x|y" sets the category "-x".
            if (!inlineValue && i + 1 >= arguments.size()) {
                Fail(TErrorCode::ecInvalidParams, kMissingValue, argument);
                return false;
            }
            // The increment consumes the value, so the loop does not read it again as a path or
            // switch.
            const QString value = inlineValue ? *inlineValue : arguments.at(++i);
            code = SetValuedOption(name, value);
        } else {
            code = SetFlag(name);
        }
        // Counts flags and valued switches alike; a command line of paths only fills the file list
        // but then fails with kNoSwitch.
        switchHandled = true;
        if (code != TErrorCode::ecOk) {
            FErrorCode = code;
            return false;
        }
    }
    // The closing checks run in this order, so a line with a switch but neither profile nor source
    // reports the missing profile (ecInvalidProfile).
    if (!switchHandled) {
        Fail(TErrorCode::ecInvalidParams, kNoSwitch);
        return false;
    }
    // Either a profile file or a category and name satisfies this; both may be given.
    if (FProfilePath.isEmpty() && FProfileName.isEmpty()) {
        Fail(TErrorCode::ecInvalidProfile, kNoProfile);
        return false;
    }
    // A run over nothing would end as a success that did nothing.
    if (FFileList.isEmpty() && FNotUtf8Entries.isEmpty()) {
        Fail(TErrorCode::ecInvalidParams, kNoSource);
        return false;
    }
    FErrorCode = TErrorCode::ecOk;
    return true;
}

TErrorCode TParamManager::SetFlag(const QString& name)
{
    // Switches that ask for opposite things: the run would do only one of
    // them, so neither is guessed.
    static const std::pair<QStringView, QStringView> kExclusive[] = {
        { u"onerrorskip", u"onerrorabort" },
        { u"addfilesonly", u"addfoldersonly" },
    };
    for (const auto& [a, b] : kExclusive) {
        // other is the partner of name in a pair, or empty when name belongs to neither pair.
        const QStringView other = name == a ? b : name == b ? a : QStringView();
        // Example: in "-onerrorskip -onerrorabort" the second flag finds "onerrorskip" already set
        // and fails with "-onerrorskip" and "-onerrorabort" as the two parameters; repeating the
        // same flag is no conflict.
        if (!other.isEmpty() && FFlagsSet.contains(other.toString())) {
            FErrorCode = TErrorCode::ecInvalidParams;
            FErrorReason = QString::fromUtf16(kContradictory);
            FErrorParam = QString(u'-') + other.toString();
            FErrorParam2 = QString(u'-') + name;
            return TErrorCode::ecInvalidParams;
        }
    }
    // Recorded before its effect, so a later partner sees it; a repeated flag just sets the same
    // value again.
    FFlagsSet.insert(name);
    if (name == u"addfilesonly")
        FAddType = TAddType::addFilesOnly;
    else if (name == u"addfoldersonly")
        FAddType = TAddType::addFoldersOnly;
    else if (name == u"excludesubfolders")
        FIncludeSubfolders = false;
    else if (name == u"dontuseprofilesettings")
        FUseProfileSettings = false;
    else if (name == u"onerrorskip")
        FErrorHandling = TErrorHandling::ehSkip;
    else if (name == u"onerrorabort")
        FErrorHandling = TErrorHandling::ehAbort;
    else if (name == u"nobackup")
        FBackup = false;
    else if (name == u"help" || name == u"?") {
        // Help is reported as a failure with its own code and no reason, so CheckParams stops here
        // and ErrorText stays empty.
        Fail(TErrorCode::ecHelp, nullptr);
        return TErrorCode::ecHelp;
    } else {
        // Reached when the method is called with a name outside the chain above.
        Fail(TErrorCode::ecInvalidParams, kUnknownSwitch, name);
        return TErrorCode::ecInvalidParams;
    }
    return TErrorCode::ecOk;
}

TErrorCode TParamManager::SetValuedOption(const QString& name, const QString& value)
{
    // A valued switch may be repeated: list files add up, while a later profile file or profile
    // name replaces an earlier one.
    if (name == u"folderselectionlist")
        return LoadFolderSelectionList(value);
    if (name == u"textfile")
        return LoadTextFileList(value);
    if (name == u"profilefilename") {
        // The profile file must be a readable regular file now; only its absolute path is kept,
        // and the file is not read here.
        if (const TErrorCode usable = CheckParamFile(value); usable != TErrorCode::ecOk)
            return usable;
        FProfilePath = Absolute(value);
        return TErrorCode::ecOk;
    }
    if (name == u"profile")
        return SetProfileFromParam(value);
    Fail(TErrorCode::ecInvalidParams, kUnknownSwitch, name);
    return TErrorCode::ecInvalidParams;
}

TErrorCode TParamManager::SetProfileFromParam(const QString& value)
{
    const qsizetype bar = value.indexOf(u'|');
    // bar <= 0 covers both a missing "|" (-1) and an empty category, and the last position means
    // an empty name. Example: "A|B|C" gives category "A" and name "B|C".
    if (bar <= 0 || bar == value.size() - 1) {
        Fail(TErrorCode::ecInvalidProfile, kBadProfile, value);
        return TErrorCode::ecInvalidProfile;
    }
    FProfileCategory = value.left(bar);
    FProfileName = value.mid(bar + 1);
    return TErrorCode::ecOk;
}

TErrorCode TParamManager::LoadFolderSelectionList(const QString& fileName)
{
    return AddListFile(fileName, true);
}

TErrorCode TParamManager::LoadTextFileList(const QString& fileName)
{
    const TErrorCode code = AddListFile(fileName, false);
    // Only a successful list clears subfolders, and no later switch sets them again, so -textfile
    // acts as -excludesubfolders for the whole run.
    if (code == TErrorCode::ecOk)
        FIncludeSubfolders = false;
    return code;
}

TErrorCode TParamManager::AddListFile(const QString& fileName, bool folderSelection)
{
    // The separate check gives the specific reason (missing, folder, not regular) before the
    // size-limited read, whose failure gets only the general text.
    if (const TErrorCode usable = CheckParamFile(fileName); usable != TErrorCode::ecOk)
        return usable;
    const TResult<QByteArray, TReadFailure> bytes = ReadRegularFile(fileName, kMaxListFileSize);
    if (!bytes) {
        Fail(TErrorCode::ecInvalidParams, kFileUnreadable, fileName);
        return TErrorCode::ecInvalidParams;
    }
    // List files are UTF-8, or Windows-1252 when they are not valid UTF-8.
    const QString text = DecodeCsvFileBytes(bytes.Value());
    // Splitting on "\n" keeps empty pieces. The "\r" of CRLF lines is dropped, and AddEntry
    // ignores empty entries, so blank lines vanish. A last line without a newline is still an
    // entry.
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        QString entry = line.toString();
        if (folderSelection && entry.endsWith(u'*')) {
            // "folder/*" selects the folder with all its content.
            entry.chop(1);
            if (entry.size() > 1 && entry.endsWith(u'/'))
                entry.chop(1);
        }
        // List entries are not checked for existence; relative ones resolve against the current
        // folder, not the folder of the list file.
        AddEntry(entry);
    }
    return TErrorCode::ecOk;
}

TErrorCode TParamManager::CheckParamFile(const QString& fileName)
{
    // No size limit here; this only decides whether the file can be read as a regular file.
    const TResult<void, TReadFailure> check = CheckRegularFile(fileName, std::numeric_limits<qint64>::max());
    if (check)
        return TErrorCode::ecOk;
    switch (check.Reason()) {
    case TReadFailure::rdfNotFound:
        Fail(TErrorCode::ecInvalidParams, kFileMissing, fileName);
        break;
    case TReadFailure::rdfIsFolder:
        Fail(TErrorCode::ecInvalidParams, kFileIsFolder, fileName);
        break;
    case TReadFailure::rdfNotRegular:
        Fail(TErrorCode::ecInvalidParams, kFileNotRegular, fileName);
        break;
    // Any other reason carries the system's error text as the second parameter.
    default:
        Fail(TErrorCode::ecInvalidParams, kFileUnreadableWhy, fileName);
        FErrorParam2 = check.ErrorText();
        break;
    }
    return TErrorCode::ecInvalidParams;
}

TErrorCode TParamManager::SetFileListFromParam(const QString& argument)
{
    // A path that exists as a whole is that path, "|" or not: a script that
    // names the file "p|q.txt" means that file, not "p" and "q.txt".
    if (NameExists(Absolute(argument))) {
        AddEntry(argument);
        return TErrorCode::ecOk;
    }
    // Empty pieces are dropped, so "a||b" gives two entries and "|" gives none, which fails below.
    QStringList entries;
    for (QStringView entry : QStringView(argument).tokenize(u'|', Qt::SkipEmptyParts))
        entries.append(entry.toString());
    bool isPath = !entries.isEmpty();
    // An argument containing "/" is taken as paths without checking them; otherwise each entry
    // must exist relative to the current folder. Example: "nothere" fails, while "src/a.txt|src"
    // passes unchecked.
    if (isPath && !argument.contains(u'/')) {
        for (const QString& entry : entries) {
            if (!QFileInfo::exists(entry)) {
                isPath = false;
                break;
            }
        }
    }
    if (!isPath) {
        Fail(TErrorCode::ecInvalidParams, kNoPath, argument);
        return TErrorCode::ecInvalidParams;
    }
    // Entries are added only after the whole argument is accepted, so a failure adds none of them.
    for (const QString& entry : entries)
        AddEntry(entry);
    return TErrorCode::ecOk;
}

TErrorCode TParamManager::SetFileListFromBytes(const QByteArray& argument)
{
    // The rules of SetFileListFromParam, on the bytes: a name that is not
    // valid UTF-8 has no text that could name it again.
    if (NameExists(AbsoluteBytes(argument))) {
        // The whole name is stored as absolute bytes, with no decoding.
        FNotUtf8Entries.append(AbsoluteBytes(argument));
        return TErrorCode::ecOk;
    }
    // Unlike the text path, split keeps empty pieces; each loop below skips them, and at least one
    // non-empty piece is required.
    const QList<QByteArray> entries = argument.split('|');
    bool isPath = false;
    for (const QByteArray& entry : entries)
        isPath = isPath || !entry.isEmpty();
    if (isPath && !argument.contains('/')) {
        for (const QByteArray& entry : entries) {
            // Each non-empty entry is checked, and one missing entry rejects the argument.
            if (!entry.isEmpty() && !NameExists(AbsoluteBytes(entry)))
                isPath = false;
        }
    }
    if (!isPath) {
        Fail(TErrorCode::ecInvalidParams, kNoPath, QString::fromLocal8Bit(argument));
        return TErrorCode::ecInvalidParams;
    }
    for (const QByteArray& entry : entries) {
        if (entry.isEmpty())
            continue;
        // Example: for "/t/M?ller.txt|/t/src/a.txt", where "?" is a single non-UTF-8 byte,
        // "/t/src/a.txt" goes to the file list and the other piece goes as absolute bytes to
        // NotUtf8Entries, which skips repeats.
        if (entry.isValidUtf8())
            AddEntry(QString::fromUtf8(entry));
        else if (!FNotUtf8Entries.contains(AbsoluteBytes(entry)))
            FNotUtf8Entries.append(AbsoluteBytes(entry));
    }
    return TErrorCode::ecOk;
}

void TParamManager::AddEntry(const QString& entry)
{
    // Empty entries are dropped. The set holds absolute paths, and the list keeps the order of
    // first appearance, so with the current folder "/c", "a.txt" and "/c/a.txt" stay one entry.
    if (entry.isEmpty())
        return;
    const QString path = Absolute(entry);
    if (!FFileSet.contains(path)) {
        FFileSet.insert(path);
        FFileList.append(path);
    }
}

bool TParamManager::HoldsSwitch(const QStringList& arguments)
{
    // Any argument starting with "-" counts, even an unknown switch or a lone "-"; a "/" counts
    // only before an exact switch name, so "/home/a.txt" does not.
    return std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
        return argument.startsWith(u'-') || (argument.startsWith(u'/') && IsSwitch(argument.mid(1)));
    });
}

std::optional<QString> TParamManager::SingleProfileArgument(const QStringList& arguments)
{
    // Only the ending of the name is tested; the file need not exist, and the argument must be the
    // only one.
    if (arguments.size() != 1 || !arguments.front().endsWith(u".PyxProfile", Qt::CaseInsensitive))
        return std::nullopt;
    return Absolute(arguments.front());
}

QString TParamManager::ErrorText() const
{
    // An empty reason means success or help, and then no text is produced.
    if (FErrorReason.isEmpty())
        return {};
    RegisterParamManagerTexts();
    // The stored German reason is the lookup key; both parameters are passed, and the second stays
    // empty unless it was set.
    return TLanguageManager::Instance().GetWithParam(FErrorReason, FErrorParam, FErrorParam2);
}

QString TParamManager::UsageText()
{
    RegisterParamManagerTexts();
    // Registers first, so the lookup finds the text even when no check has run.
    return Tr(QString::fromUtf16(kUsage));
}

} // namespace pyrax
