/*
 * Decides whether the update list on a server names a newer version of the program, and fetches
 * that list without blocking. DownloadFile stores each request in a shared TDownload and starts it
 * from a timer. Start turns the text into a QUrl through UpdateUrlFromText, issues a GET through
 * the owned network manager and, when the reply finishes, passes the decoded body to Finish.
 * Finish updates the running count and the last content, then calls the callback. CheckForUpdate
 * chains a download with EvaluateUpdateText, which reads the program's line with TUpdateInfo and
 * compares it with the caller's version.
 */
#include "runtime/update/updatecheck.h"

#include "runtime/system/translation.h"
#include "runtime/text/stringutils.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <algorithm>
#include <limits>
#include <mutex>

namespace pyrax {

namespace {

constexpr char16_t kServerUnreachable[] =
    u"Der Server ist im Moment nicht zu erreichen. Bitte versuchen Sie es zu einem späteren "
    u"Zeitpunkt noch einmal.";

// A whole download may take this many times the time-out without data.
constexpr int kTotalTimeoutFactor = 4;
// Passed to setMaximumRedirectsAllowed; a longer redirect chain makes the reply fail, so the
// download ends empty.
constexpr int kMaxRedirects = 5;

bool StartsWithIgnoringCase(QStringView text, QStringView prefix)
{
    return text.size() >= prefix.size() && UpCaseUnits(text.left(prefix.size())) == UpCaseUnits(prefix);
}

QString DecodeAnswer(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // Bytes that are not valid UTF-8 are read as Latin-1 instead, so a list stored in a
    // single-byte encoding still yields text.
    if (decoder.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

} // namespace

bool TUpdateInfo::LoadFromCSVString(const QString& content, QStringView applicationName)
{
    // Reset first, so a failed read leaves the invalid default 1.0.0 rather than a version from an
    // earlier call.
    FVersionInfo = {};
    QStringView found;
    int count = 0;
    for (QStringView line : QStringView(content).tokenize(u'\n')) {
        line = line.trimmed();
        // A CR alone also ends a line.
        for (QStringView part : line.tokenize(u'\r')) {
            // Every matching part counts, including a longer product name with the same start; two
            // matches make the read fail.
            if (StartsWithIgnoringCase(part, applicationName)) {
                found = part.trimmed();
                ++count;
            }
        }
    }
    if (count != 1)
        return false;
    const QList<QStringView> fields = found.split(u';');
    if (fields.size() != 2)
        return false;
    const QList<QStringView> numbers = fields[1].split(u'.');
    if (numbers.size() != 4)
        return false;
    std::int32_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // toInt fails on non-digits and on values beyond 32 bits, such as 99999999999, which makes
        // the whole read fail.
        values[i] = numbers[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    // The fourth number (the build) is checked but not stored, so versions that differ only in the
    // build compare equal.
    FVersionInfo.Valid = true;
    FVersionInfo.MajorVersion = values[0];
    FVersionInfo.MinorVersion = values[1];
    FVersionInfo.ReleaseVersion = values[2];
    return true;
}

TUpdateState TUpdateInfo::GetUpdateState(const TVersionInfoRec& ownVersion) const
{
    if (FVersionInfo.Valid && VersionToNumber(ownVersion) < VersionToNumber(FVersionInfo))
        return TUpdateState::updAvailable;
    return TUpdateState::updNotAvailable;
}

QUrl UpdateUrlFromText(const QString& text)
{
    QString address = text.trimmed();
    if (address.isEmpty())
        return {};
    if (!address.contains(u"://"))
        address.prepend(u"https://");
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    return url;
}

TUpdateCheckResult EvaluateUpdateText(const QString& content, const TVersionInfoRec& ownVersion)
{
    TUpdateCheckResult result;
    // Every download failure arrives as an empty text and maps to updNoInfo; a non-empty text
    // without a usable line gives updNotAvailable instead.
    if (content.isEmpty())
        return result;
    TUpdateInfo info;
    // The return value is not needed: GetUpdateState checks validity itself, and after a failed
    // read VersionInfo is the invalid default.
    info.LoadFromCSVString(content, UpdateApplicationName);
    result.State = info.GetUpdateState(ownVersion);
    result.NewestVersion = info.VersionInfo();
    return result;
}

QString ServerUnreachableText()
{
    static std::once_flag once;
    // call_once registers the text with the translation manager exactly once, even under calls
    // from several threads, before Tr looks it up.
    std::call_once(once, [] { RegisterTexts({ kServerUnreachable }); });
    return Tr(QString::fromUtf16(kServerUnreachable));
}

// --- THttpFileDownloader -----------------------------------------------------

struct THttpFileDownloader::TDownload {
    QString Url;
    // Kept apart from Receiver because a QPointer that was given nullptr and one whose object was
    // destroyed both read as null; only this flag tells them apart.
    bool HasReceiver = false;
    QPointer<const QObject> Receiver;
    TFinishedEvent OnFinished;
    // Set by Finish, so a second finish of the same download changes nothing.
    bool Done = false;
};

THttpFileDownloader::THttpFileDownloader(QObject* parent) : QObject(parent), FManager(new QNetworkAccessManager(this))
{
    // A server that asks for HTTPS by its Strict-Transport-Security header is
    // then only asked by HTTPS.
    FManager->setStrictTransportSecurityEnabled(true);
}

// A download still waiting in its single-shot timer never starts, because Qt drops a timer functor
// whose context object is destroyed.
THttpFileDownloader::~THttpFileDownloader()
{
    // Cut the replies loose first, so that aborting them reaches no callback.
    const auto replies = FManager->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        reply->disconnect(this);
        reply->abort();
    }
    delete FManager;
    FManager = nullptr;
}

void THttpFileDownloader::SetTimeout(int milliseconds)
{
    // Clamped to at least 1 ms: a transfer time-out of 0 would switch Qt's silence watchdog off,
    // and the total timer would fire at once.
    FTimeoutMs = std::max(1, milliseconds);
}

void THttpFileDownloader::DownloadFile(const QString& url, int delayMs, const QObject* receiver,
                                       TFinishedEvent onFinished)
{
    // Shared between the start timer and the reply's finished handler, both of which outlive this
    // call.
    auto download = std::make_shared<TDownload>();
    download->Url = url;
    download->HasReceiver = receiver != nullptr;
    download->Receiver = receiver;
    download->OnFinished = std::move(onFinished);
    // Counted at once, before the delay runs out, so RunningCount includes downloads that are
    // still waiting; only Finish lowers it.
    ++FRunning;
    // Even without a delay the download starts from the event loop, so the
    // callback never runs inside this call.
    QTimer::singleShot(std::max(0, delayMs), this, [this, download] { Start(download); });
}

void THttpFileDownloader::Start(const std::shared_ptr<TDownload>& download)
{
    const QUrl url = UpdateUrlFromText(download->Url);
    if (url.isEmpty()) {
        // Start always runs from the timer, so even this failure reaches the callback through the
        // event loop.
        Finish(download, QString());
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(FTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Pyrax/%1").arg(GetAppVersionStr()));

    QNetworkReply* reply = FManager->get(request);
    // Shared with both handlers because the size abort also makes the reply finish; the flag drops
    // the text even if some data came in.
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, tooLarge](qint64 received, qint64 total) {
        // Both the bytes received so far and the announced total are checked, so an answer whose
        // Content-Length exceeds 1 MiB is cut off before its body arrives; total is -1 when
        // unknown and never trips this.
        if (received > MaxDownloadSize || total > MaxDownloadSize) {
            *tooLarge = true;
            reply->abort();
        }
    });
    // The transfer time-out only watches for silence; this bounds a server
    // that keeps trickling data.
    auto* totalTimer = new QTimer(reply);
    totalTimer->setSingleShot(true);
    connect(totalTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
    // With the default 15000 ms, the whole download may take 60000 ms; the product is formed in 64
    // bits and capped at the int range, so a huge time-out cannot overflow.
    totalTimer->start(static_cast<int>(
        std::min<qint64>(qint64{ FTimeoutMs } * kTotalTimeoutFactor, std::numeric_limits<int>::max())));

    connect(reply, &QNetworkReply::finished, this, [this, reply, download, tooLarge] {
        QString content;
        // An error status such as 404 discards the body, so an error page that happens to contain
        // a valid line does not count.
        if (reply->error() == QNetworkReply::NoError && !*tooLarge)
            content = DecodeAnswer(reply->readAll());
        reply->disconnect(this);
        // deleteLater because the reply is still emitting finished; disconnecting first keeps any
        // later signal of this reply away from the downloader.
        reply->deleteLater();
        Finish(download, content);
    });
}

void THttpFileDownloader::Finish(const std::shared_ptr<TDownload>& download, const QString& content)
{
    if (download->Done)
        return;
    download->Done = true;
    --FRunning;
    // Set even when the receiver is gone, so Content always holds the text of the download that
    // ended last.
    FContent = content;
    if (download->HasReceiver && download->Receiver.isNull())
        return;
    if (download->OnFinished)
        download->OnFinished(content);
}

void CheckForUpdate(THttpFileDownloader& downloader, const QString& url, int delayMs, const TVersionInfoRec& ownVersion,
                    const QObject* receiver, std::function<void(const TUpdateCheckResult& result)> onResult)
{
    downloader.DownloadFile(url, delayMs, receiver,
                            [ownVersion, onResult = std::move(onResult)](const QString& content) {
                                if (onResult)
                                    onResult(EvaluateUpdateText(content, ownVersion));
                            });
}

} // namespace pyrax
