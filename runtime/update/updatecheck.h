#pragma once
// Learning whether a newer version of the program exists.
//
// THttpFileDownloader fetches a small text by HTTP(S) GET without blocking:
// Qt Network does the transfer, and the result is handed over on the thread
// that owns the downloader (the main thread) through a queued signal. A
// download ends with an empty text on any failure (no connection, an error
// status, a time-out, an answer that is too large). Destroying the downloader
// aborts its downloads, and no callback runs afterwards; a callback tied to a
// receiver runs only while that receiver exists.
//
// The update list is plain text, one line per product: name ";" version with
// four numbers "major.minor.release.build", for instance "Pyrax;1.2.4.0".

#include "runtime/system/appversion.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtCore/QUrl>

#include <cstdint>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace pyrax {

// The address of the update list that the options start with.
inline constexpr QStringView DefaultUpdateUrl = u"https://pyrax.example.org/updates.txt";
// Whether the options start with the update check at start-up on.
inline constexpr bool DefaultUpdateCheckEnabled = false;
// The name of the program's line in the update list.
inline constexpr QStringView UpdateApplicationName = u"Pyrax";
// How long a download may wait for data before it gives up, in milliseconds.
inline constexpr int DefaultDownloadTimeoutMs = 15000;
// The largest answer a download accepts, in bytes.
inline constexpr qint64 MaxDownloadSize = 1024 * 1024;

enum class TUpdateState { updNoInfo, updAvailable, updNotAvailable };

// The newest version that the update list gives for one program.
class TUpdateInfo {
public:
    // Reads the program's line from `content`: only lines that begin with
    // `applicationName` (ignoring case) count, exactly one must, and it must be
    // name ";" four 32-bit numbers joined by "."; otherwise the information
    // stays invalid. Returns whether it is valid.
    bool LoadFromCSVString(const QString& content, QStringView applicationName);
    // The newest version read (invalid 1.0.0 when nothing valid was read).
    const TVersionInfoRec& VersionInfo() const { return FVersionInfo; }
    // updAvailable when `ownVersion` is lower than a valid newest version,
    // otherwise updNotAvailable (never updNoInfo).
    TUpdateState GetUpdateState(const TVersionInfoRec& ownVersion) const;

private:
    TVersionInfoRec FVersionInfo;
};

// The address to ask: blanks trimmed, "https://" put before an address without
// a scheme; an invalid QUrl unless the scheme is http or https and a host is given.
QUrl UpdateUrlFromText(const QString& text);

// The answer of one update check.
struct TUpdateCheckResult {
    // updNoInfo when the server gave no text; otherwise as TUpdateInfo::GetUpdateState.
    TUpdateState State = TUpdateState::updNoInfo;
    // The newest version the server named (invalid when it named none).
    TVersionInfoRec NewestVersion;
};

// The update state for a downloaded text and the program's own version.
TUpdateCheckResult EvaluateUpdateText(const QString& content, const TVersionInfoRec& ownVersion);

// The information shown when the server gives no answer (registered with the
// translation manager on first use), translated.
QString ServerUnreachableText();

class THttpFileDownloader : public QObject {
    Q_OBJECT
public:
    // Called with the downloaded text, empty on any failure.
    using TFinishedEvent = std::function<void(const QString& content)>;

    explicit THttpFileDownloader(QObject* parent = nullptr);
    // Aborts every download still running; their callbacks never run.
    ~THttpFileDownloader() override;

    // The time a download may go without receiving data, and at most four times
    // that in all, before it ends empty (milliseconds, at least 1).
    void SetTimeout(int milliseconds);
    int Timeout() const { return FTimeoutMs; }

    // Starts fetching `url` (see UpdateUrlFromText) after `delayMs` milliseconds,
    // following redirects that do not fall back from https to http; when it
    // ends, Content() becomes its text and `onFinished` runs on this object's
    // thread, unless `receiver` was given and is gone by then. Several downloads
    // may run at once. An unusable address ends empty, also through the event loop.
    void DownloadFile(const QString& url, int delayMs, const QObject* receiver, TFinishedEvent onFinished);
    // The text of the download that ended last.
    const QString& Content() const { return FContent; }
    // The number of downloads not yet ended.
    int RunningCount() const { return FRunning; }

private:
    struct TDownload;
    void Start(const std::shared_ptr<TDownload>& download);
    void Finish(const std::shared_ptr<TDownload>& download, const QString& content);

    QNetworkAccessManager* FManager = nullptr;
    QString FContent;
    int FTimeoutMs = DefaultDownloadTimeoutMs;
    int FRunning = 0;
};

// Downloads the update list at `url` after `delayMs` and calls `onResult` with
// the state for `ownVersion` (see DownloadFile for receiver and thread).
void CheckForUpdate(THttpFileDownloader& downloader, const QString& url, int delayMs, const TVersionInfoRec& ownVersion,
                    const QObject* receiver, std::function<void(const TUpdateCheckResult& result)> onResult);

} // namespace pyrax
