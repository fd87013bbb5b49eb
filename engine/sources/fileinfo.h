#pragma once
// What the program knows about one file of the file list (path, dates, size,
// byte-order mark and code page, and the code page and mark to write it in),
// and the reader that fills it from the file system and collects the files
// whose information could not be read.

#include "runtime/encodings/encodings.h"
#include "runtime/files/fileidentity.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <cstdint>
#include <limits>

namespace pyrax {

class TFileInfo {
public:
    // The icon index of a file in the extension image list. Set once by the
    // user interface at start; it is called from worker threads.
    using TImageIndexProvider = int (*)(const QString& fullPath);
    static void SetImageIndexProvider(TImageIndexProvider provider);

    // An empty entry: no path, size 0, no mark, the ANSI code page to read and write.
    TFileInfo();

    // The dates in local time (invalid when not known). They are kept as
    // instants and made into local times only when asked: turning a time into
    // a local one asks the system's time zone (a look at its file, under a
    // lock all threads share), too slow to do for each of a run's files.
    QDateTime LastModified() const { return DateOf(FLastModified); }
    void SetLastModified(const QDateTime& value) { FLastModified = MSecsOf(value); }
    QDateTime Created() const { return DateOf(FCreated); }
    void SetCreated(const QDateTime& value) { FCreated = MSecsOf(value); }
    // The dates as milliseconds since the epoch; kUnknownTime when not known.
    static constexpr qint64 kUnknownTime = std::numeric_limits<qint64>::min();
    qint64 LastModifiedMSecs() const { return FLastModified; }
    void SetLastModifiedMSecs(qint64 value) { FLastModified = value; }
    qint64 CreatedMSecs() const { return FCreated; }
    void SetCreatedMSecs(qint64 value) { FCreated = value; }
    QString FullPath() const { return FFullPath; }
    void SetFullPath(const QString& value) { FFullPath = value; }
    qint64 Size() const { return FSize; }
    void SetSize(qint64 value) { FSize = value; }
    // The mark the file has.
    TBomType Bom() const { return FBomType; }
    void SetBom(TBomType value) { FBomType = value; }
    // The code page the file is read in.
    std::uint32_t CodePage() const { return FCodePage; }
    void SetCodePage(std::uint32_t value) { FCodePage = value; }
    // The code page and mark the file is written in.
    std::uint32_t NewCodePage() const { return FNewCodePage; }
    void SetNewCodePage(std::uint32_t value) { FNewCodePage = value; }
    TBomType NewBOM() const { return FNewBOM; }
    void SetNewBOM(TBomType value) { FNewBOM = value; }

    // The folder part of the full path, with its trailing "/".
    QString Path() const;
    // The file-name part of the full path.
    QString Name() const;
    // The extension with its dot ("" when the name has none or only a
    // leading one: ".bashrc" is a hidden file without extension).
    QString Extension() const;
    // The file's icon index in the extension image list; -1 without a provider.
    int ImageIndex() const;

    // Reads the last write time again; on any error the old value stays.
    void RereadLastModifiedDate();

    // Which file the gathering checked (device and inode): a writing run
    // reads only that file under this name. Not Known() for an entry that
    // no gathering filled (it then reads whatever the name leads to).
    TFileIdentity Identity() const { return FIdentity; }
    void SetIdentity(const TFileIdentity& value) { FIdentity = value; }
    // The folder (its canonical path) whose walk met the file; empty for a
    // file named itself.
    QString WalkRoot() const { return FWalkRoot; }
    void SetWalkRoot(const QString& value) { FWalkRoot = value; }
    // For a link met in a walk: the canonical path of the file it led to
    // when it was gathered; empty otherwise.
    QString LinkTarget() const { return FLinkTarget; }
    void SetLinkTarget(const QString& value) { FLinkTarget = value; }

private:
    static QDateTime DateOf(qint64 msecs);
    static qint64 MSecsOf(const QDateTime& value);

    qint64 FLastModified = kUnknownTime;
    qint64 FCreated = kUnknownTime;
    QString FFullPath;
    qint64 FSize = 0;
    TBomType FBomType = TBomType::bomUnknown;
    std::uint32_t FCodePage;
    std::uint32_t FNewCodePage;
    TBomType FNewBOM = TBomType::bomUnknown;
    TFileIdentity FIdentity;
    QString FWalkRoot;
    QString FLinkTarget;
};

// What one status call tells of a file.
struct TFileStatus {
    bool Regular = false;
    // Asked without following a link: the name is a symbolic link.
    bool Link = false;
    // A pipe, socket or device.
    bool Special = false;
    bool Folder = false;
    TFileIdentity Identity;
    qint64 Size = 0;
    // Milliseconds since the epoch.
    qint64 ModifiedMSecs = 0;
    // 0 where the file system records no creation time.
    qint64 BirthMSecs = 0;
    // Told by a folder's listing alone (TWalkOptions::IdentityFromListing):
    // a regular file and its identity, no size and no dates.
    bool Listed = false;
};

// The status of `name` in the folder open as `folderFd` (AT_FDCWD: `name` is
// a path of its own), of the file a link leads to unless `followLinks` is
// off; false with errno set when it cannot be read.
bool ReadFileStatus(int folderFd, const char* name, TFileStatus& status, bool followLinks = true);
// The status of the open file `fd` (also one opened with O_PATH).
bool ReadOpenFileStatus(int fd, TFileStatus& status);

// Sets the dates and size of `info` from `status`, as
// TFileInfoReader::ReadBasicFileInfo does after reading it; a Listed status
// sets neither (the dates stay invalid, the size 0).
void ApplyFileStatus(const TFileStatus& status, TFileInfo& info);

// A file whose information could not be read, with the untranslated German
// reason (and what goes into its "%s1", when it has one).
class TExceptionInfo {
public:
    TExceptionInfo(const QString& name, const QString& exceptionMsg, const QString& param = {});

    QString Name() const { return FName; }
    QString ExceptionMsg() const { return FExceptionMsg; }
    QString Param() const { return FParam; }
    // The reason in the current language.
    QString GetExceptionMsg() const;

private:
    QString FName;
    QString FExceptionMsg;
    QString FParam;
};

class TFileInfoReader {
public:
    // Registers the reasons with the translation manager.
    TFileInfoReader();

    // The program-wide reader (used by the thread that adds files).
    static TFileInfoReader& Instance();

    // Stores the absolute, cleaned form of `path` as the full path, then reads
    // the last write time, the creation time and the size. On an error the
    // failure is appended to List() and false returned; what was read before
    // the error keeps its new value. `status` (when given) receives the
    // status the information was taken from.
    bool ReadBasicFileInfo(const QString& path, TFileInfo& info, TFileStatus* status = nullptr);

    // ReadBasicFileInfo, then the detected code page (with `defaultCodePage`,
    // the options' default, for ASCII files) and the file's mark, which also
    // become the code page and mark to write.
    bool ReadFileInfo(const QString& path, TFileInfo& info, std::uint32_t defaultCodePage);

    // Appends a file or folder that a gathering left out, with its German
    // reason (registered with the translation manager) and its parameter.
    void AddLeftOut(const QString& path, const QString& reason, const QString& param = {});

    // The failures so far, in the order they happened.
    QList<TExceptionInfo> List() const;
    void ClearList();

private:
    void AddFailure(const QString& path, const char16_t* reason);

    mutable QMutex FLock;
    QList<TExceptionInfo> FList;
};

// Files up to this size are read at once to detect their code page
// (DetectSmallFileEncoding); larger ones are left to the streaming detection.
inline constexpr qint64 kSmallFileBytes = qint64{ 1 } << 20;

// The code page and mark of a file whose bytes (all of them) are `bytes`, by
// the rules of DetectFileCodePage and GetFileBomType (the mark decides, else
// UTF-8, else `defaultCodePage` for ASCII, else the ANSI code page; a mark
// only with a Unicode page). Both detections give the same for every size:
// the streaming one reads the file only because it may not fit in memory.
void DetectEncodingOfBytes(QByteArrayView bytes, std::uint32_t defaultCodePage, std::uint32_t& codePage, TBomType& bom);

// The code page and mark of the regular file `path` of at most kSmallFileBytes, found
// with one read, by the rules of DetectFileCodePage and GetFileBomType. False
// (nothing set) for a larger file or one that cannot be read: ask those then.
bool DetectSmallFileEncoding(const QString& path, std::uint32_t defaultCodePage, std::uint32_t& codePage,
                             TBomType& bom);

} // namespace pyrax
