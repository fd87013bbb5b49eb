#pragma once
// The file check that follows every adding and writing run: each stored file
// is read again and rejected when it is not text, larger than 40 MB, or larger
// than 1 MB with more than two million lines. Rejected files are booked for
// removal and collected in TInvalidFiles, which shows them to the user once
// the check has ended.
//
// Every stored file is checked, also those that a filter hides at the moment,
// so that a later change of a filter never shows a file that was not checked.
// A file counts as text when its bytes survive decoding and encoding in its
// detected code page unchanged and hold no NUL character; the comparison is
// made in memory, so no temporary copy is ever written.
//
// The check knows the file list only through what it is given: the stored
// items (TStoredItems), the list of paths to remove, and the selected file
// (ISelectedFile), so it lies below the file list model (sources.h).

#include "engine/sources/fileinfo.h"
#include "engine/sources/sourceinfo.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <cstdint>
#include <functional>
#include <memory>

namespace pyrax {

class TActionStates;
class TMessenger;

// A string list with its own lock.
struct TLockedStringList {
    mutable QMutex Lock;
    QStringList List;

    // Appends `text` under the lock.
    void Append(const QString& text);
    // A copy, taken under the lock.
    QStringList Snapshot() const;
};

// The file list's selected file, as the end of a check needs it (the file
// list, TSources): a selected file that the check rejected is selected no
// more.
class ISelectedFile {
public:
    virtual ~ISelectedFile() = default;
    // The full path of the selected file; empty when none.
    virtual const QString& SelPath() const = 0;
    virtual void SetSelPath(const QString& path) = 0;
};

// Every stored item of the file list, also those a filter hides; asked on
// the checking thread when the check starts.
using TStoredItems = std::function<TSourceInfoList()>;

// The result of checking one file.
#define PYRAX_FILE_CHECK_RESULT_MEMBERS(X)                                                                             \
    X(fcrValid) X(fcrUnreadable) X(fcrTooLarge) X(fcrMediaType) X(fcrNotText) X(fcrTooManyLines)
PYRAX_ENUM(TFileCheckResult, PYRAX_FILE_CHECK_RESULT_MEMBERS)

// Files above this size are counted for lines.
inline constexpr qint64 kLineCountThresholdBytes = qint64{ 1024 } * 1024;
// A file above the threshold with more lines is rejected.
inline constexpr qsizetype kMaxLinesCount = 2'000'000;

// Collects the rejected paths of the current check and shows them once it ended.
class TInvalidFiles {
public:
    // Registers for the posted MSG_FILE_CHECK_FINISHED with `messenger`;
    // `selection` and `messenger` must outlive it.
    TInvalidFiles(ISelectedFile& selection, TMessenger& messenger);
    ~TInvalidFiles();
    TInvalidFiles(const TInvalidFiles&) = delete;
    TInvalidFiles& operator=(const TInvalidFiles&) = delete;

    // The program-wide list; null before CreateFileListModel and after FreeFileListModel.
    static TInvalidFiles* Instance();

    // Adds `path` (sorted, duplicates ignored). Thread-safe.
    void Add(const QString& path);
    // A copy of the rejected paths, sorted.
    QStringList List() const;
    // Whether the list holds `path` (exact comparison).
    bool ContainsPath(const QString& path) const;
    // The translated explanation, an empty line and every path, each line
    // ended by CR LF.
    QString GetMsgText() const;

    // What the posted MSG_FILE_CHECK_FINISHED runs on the main thread: clears
    // the selected file (SelPath) when it was rejected; outside a command-line run
    // sends MSG_SHOW_INVALID_FILES when the list is not empty; then empties it.
    void HandleFileCheckFinished();

private:
    ISelectedFile& FSelection;
    TMessenger& FMessenger;
    std::unique_ptr<QObject> FHandle; // the posted message's receiver
    mutable QMutex FLock;
    QStringList FList;
};

class TFileParameterChecker : public QThread {
public:
    // Does not start the thread (TPlanner starts it); the references must
    // outlive it. Checks the files `items` gives; rejected paths go to
    // `itemsToDel` and `invalidFiles`.
    TFileParameterChecker(TStoredItems items, TLockedStringList& itemsToDel, TInvalidFiles& invalidFiles,
                          TActionStates& states, TMessenger& messenger, std::uint32_t defaultCodePage);

    // Reads the file information of `info`'s path again into `info` with
    // `reader` and checks the file: fcrUnreadable when the information or the
    // bytes cannot be read, fcrTooLarge above 40 MB (before anything is read
    // whole), fcrMediaType or fcrNotText when IsValidFile says no,
    // fcrTooManyLines above 1 MB with more than two million lines.
    static TFileCheckResult CheckFile(TFileInfo& info, TFileInfoReader& reader, std::uint32_t defaultCodePage);
    // Whether the file is text: its name is not only of image, audio or video
    // types, and `bytes` (the whole file) decode in its code page to a text
    // without NUL characters that encodes again, with its mark, to the same
    // bytes. `text` receives the decoded text.
    static TFileCheckResult IsValidFile(const TFileInfo& info, const QByteArray& bytes, QString& text);
    // Whether every MIME type that the file name's extension gives is an
    // image, audio or video type (false when it gives none).
    static bool IsMediaFileName(const QString& fileName);

    // The shared cancel flag of the action states.
    bool IsCanceled() const;

protected:
    void run() override;

private:
    void RejectFile(const QString& path);

    TStoredItems FItems;
    TLockedStringList& FItemsToDel;
    TInvalidFiles& FInvalidFiles;
    TActionStates& FStates;
    TMessenger& FMessenger;
    std::uint32_t FDefaultCodePage;
};

// Registers the notice about files removed from the list (once).
void RegisterInvalidFilesTexts();

} // namespace pyrax
