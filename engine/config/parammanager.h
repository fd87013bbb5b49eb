#pragma once
// The command line. A run whose command line holds at least one switch and
// passes the check runs without a window: it loads the named profile, adds the
// named files and folders, writes the edited files and ends. Every part of the
// program that could ask the user something asks CmdMode() first.
//
// Switches begin with "-" or "--"; an argument that begins with "/" is a switch
// only when the rest is exactly a switch name, otherwise it is a path. Switch
// names are compared exactly (letter case counts). A value is taken whole, as
// the next argument or after "=" in "-name=value".

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace pyrax {

// Which of the named sources are added: both, files only or folders only.
enum class TAddType : std::uint8_t { addBoth, addFilesOnly, addFoldersOnly };

// What a file that cannot be written does to the run.
enum class TErrorHandling : std::uint8_t { ehAsk, ehSkip, ehAbort };

// The result of the check (and of one switch).
enum class TErrorCode : std::uint8_t {
    ecOk,
    ecInvalidParams,
    ecInvalidProfile,
    ecConflicts,
    ecFileOpError,
    ecHelp,
};

// How the program starts for a command line.
enum class TStartKind : std::uint8_t {
    skWindow,      // the window opens; the arguments are offered as sources
    skOpenProfile, // the window opens and loads the one profile file named
    skCommandLine, // a run without a window
};

class TParamManager {
public:
    // The program-wide instance.
    static TParamManager& Instance();

    TParamManager() = default;

    // Decides how the program starts for `arguments` (without the program name):
    // a single argument ending in ".PyxProfile" (any letter case) opens that
    // profile; else a command line that passes CheckParams() is a command-line
    // run. Sets CmdMode() accordingly.
    TStartKind DetermineStart(const QStringList& arguments);

    // The bytes of the arguments as the system gave them (without the program
    // name), for names that are not valid UTF-8: CheckParams uses them when
    // they are the bytes of the arguments it checks.
    void SetArgumentBytes(const QList<QByteArray>& bytes);

    // Reads `arguments` (without the program name) into the fields, from their
    // values at creation. True when at least one switch was handled, no argument
    // failed, a profile and at least one source are named; ErrorCode() then is ecOk. The first failing
    // argument ends the check and its code stays in ErrorCode(); ErrorText()
    // says why.
    bool CheckParams(const QStringList& arguments);

    // Whether `name` is one of the thirteen switch names; of the four that take
    // a value; of the nine that take none.
    static bool IsSwitch(const QString& name);
    static bool IsValuedSwitch(const QString& name);
    static bool IsFlagSwitch(const QString& name);

    // Records a switch without value; ecHelp for "help" and "?", ecInvalidParams
    // for a name that is no such switch.
    TErrorCode SetFlag(const QString& name);
    // Records a switch with its value (taken whole); ecInvalidParams for a file
    // that does not exist or a name that is no such switch, ecInvalidProfile for
    // a "profile" value that is not "category|name".
    TErrorCode SetValuedOption(const QString& name, const QString& value);

    // "category|name": the category before the first "|", the name after it;
    // ecInvalidProfile without "|" or with an empty category or name.
    TErrorCode SetProfileFromParam(const QString& value);
    // Adds the entries of a folder selection list (one a line); the "*" that
    // marks a folder with all its content is removed, with the "/" before it.
    TErrorCode LoadFolderSelectionList(const QString& fileName);
    // Adds the entries of a text file (one a line) and clears IncludeSubfolders.
    TErrorCode LoadTextFileList(const QString& fileName);
    // ecOk when `fileName` can be read as a regular file now; otherwise fails
    // with why (missing, a folder, a pipe or device, unreadable).
    TErrorCode CheckParamFile(const QString& fileName);
    // Adds the paths of an argument: an argument that names an existing path
    // as a whole is that path, even with "|" in it; otherwise "|" separates
    // several. ecOk when it is one path, contains "/" or when each of its
    // entries names an existing file or folder, otherwise ecInvalidParams
    // and nothing is added. Relative entries are made absolute against the
    // current folder; empty entries and entries already in the list are skipped.
    TErrorCode SetFileListFromParam(const QString& argument);
    // The same for an argument that is not valid UTF-8, on its bytes: the
    // entries that are not valid UTF-8 go to NotUtf8Entries(), the others to
    // FileList().
    TErrorCode SetFileListFromBytes(const QByteArray& argument);

    // Whether an argument is a switch: it begins with "-", or it is "/" and a
    // switch name. Such a command line asks for a run without a window.
    static bool HoldsSwitch(const QStringList& arguments);

    // The path of the profile when `arguments` is a single argument that ends in
    // ".PyxProfile" (any letter case), made absolute; nothing otherwise.
    static std::optional<QString> SingleProfileArgument(const QStringList& arguments);

    // Why the last check failed, translated; empty after a successful check and
    // after "help".
    QString ErrorText() const;
    // A short description of the command line, translated.
    static QString UsageText();

    const QStringList& FileList() const { return FFileList; }
    // Sources named by bytes that are not valid UTF-8, absolute: the program
    // cannot process them (it could not name them again), but says so.
    const QList<QByteArray>& NotUtf8Entries() const { return FNotUtf8Entries; }
    TAddType AddType() const { return FAddType; }
    const QString& ProfilePath() const { return FProfilePath; }
    bool IncludeSubfolders() const { return FIncludeSubfolders; }
    bool UseProfileSettings() const { return FUseProfileSettings; }
    const QString& ProfileCategory() const { return FProfileCategory; }
    const QString& ProfileName() const { return FProfileName; }
    TErrorHandling ErrorHandling() const { return FErrorHandling; }
    // Whether the originals are backed up before they are replaced; cleared by "nobackup".
    bool Backup() const { return FBackup; }
    TErrorCode ErrorCode() const { return FErrorCode; }
    bool CmdMode() const { return FCmdMode; }
    void SetCmdMode(bool on) { FCmdMode = on; }

private:
    void Reset();
    void Fail(TErrorCode code, const char16_t* reason, const QString& param = QString());
    TErrorCode AddListFile(const QString& fileName, bool folderSelection);
    void AddEntry(const QString& entry);

    QStringList FFileList;
    QSet<QString> FFileSet; // the entries of FFileList, for skipping repeats
    QList<QByteArray> FNotUtf8Entries;
    QList<QByteArray> FArgumentBytes;
    TAddType FAddType = TAddType::addBoth;
    QString FProfilePath;
    bool FIncludeSubfolders = true;
    bool FUseProfileSettings = true;
    QString FProfileCategory;
    QString FProfileName;
    TErrorHandling FErrorHandling = TErrorHandling::ehAsk;
    bool FBackup = true;
    TErrorCode FErrorCode = TErrorCode::ecOk;
    bool FCmdMode = false;

    // Why the check failed: a German text with "%s1", and its parameter.
    QString FErrorReason;
    QString FErrorParam;
    QString FErrorParam2;
    // The switches given so far (to refuse contradictory ones).
    QSet<QString> FFlagsSet;
};

// Registers the command line's German texts with the translation manager (once).
void RegisterParamManagerTexts();

} // namespace pyrax
