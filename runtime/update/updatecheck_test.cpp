/*
 * Tests the version parsing, the update list reader, the address rules and the asynchronous
 * downloader against a small HTTP server on the loopback interface. TTestHttpServer answers each
 * request path with fixed raw bytes, or leaves it silent. The UpdateCheckTest fixture pairs that
 * server with a downloader that has a short time-out. Its Check helper drives one CheckForUpdate
 * through the event loop until the result arrives. Tests that need no network are plain TEST
 * cases.
 */
#include "runtime/update/updatecheck.h"

#include "runtime/system/translation.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace pyrax {
namespace {

// Runs the event loop until `done` holds; false when it does not within the bound.
bool ProcessUntil(const std::function<bool()>& done, int boundMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    // Polls instead of running a nested loop, so the bound is checked at least every 20 ms of
    // event processing.
    while (!done()) {
        if (timer.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A tiny HTTP server on 127.0.0.1: each path answers with the raw bytes given
// for it; a path without an answer is never answered (the connection stays
// open and silent).
class TTestHttpServer : public QTcpServer {
public:
    TTestHttpServer()
    {
        // Port 0 lets the system pick a free port; Url reads it back through serverPort.
        EXPECT_TRUE(listen(QHostAddress::LocalHost, 0));
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                // Parented to the server, so the sockets are deleted with it; a request may arrive
                // in several reads, so each read goes to Serve.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            }
        });
    }

    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }

    void SetAnswer(const QByteArray& path, const QByteArray& raw) { FAnswers.insert(path, raw); }
    // A complete "200 OK" answer with `body`.
    void SetBody(const QByteArray& path, const QByteArray& body)
    {
        // The explicit Content-Length tells the client where the body ends, and Connection: close
        // matches the server closing the socket after the answer.
        SetAnswer(path, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }
    int Requests() const { return FRequests; }

private:
    void Serve(QTcpSocket* socket)
    {
        QByteArray& buffer = FBuffers[socket];
        buffer += socket->readAll();
        // Waits until the blank line that ends the request headers has arrived; the requests here
        // are GETs without a body.
        if (!buffer.contains("\r\n\r\n"))
            return;
        ++FRequests;
        // The path is the second space-separated token of the request line: "GET /newer HTTP/1.1"
        // gives "/newer".
        const QByteArray path = buffer.split(' ').value(1);
        buffer.clear();
        const auto answer = FAnswers.constFind(path);
        // An unknown path is counted but never answered, and the socket stays open; this is how
        // the time-out tests get silence.
        if (answer == FAnswers.cend())
            return;
        socket->write(*answer);
        socket->disconnectFromHost();
    }

    QHash<QByteArray, QByteArray> FAnswers;
    QHash<QTcpSocket*, QByteArray> FBuffers;
    int FRequests = 0;
};

// The program's own version in these checks: valid, 1.2.3, which is 1002003 as a number.
const TVersionInfoRec kOwn{ true, 1, 2, 3 };

class UpdateCheckTest : public ::testing::Test {
protected:
    TTestHttpServer FServer;
    THttpFileDownloader FDownloader;

    // At 300 ms, a silent server ends a download after 300 ms without data, and no download can
    // run beyond 1200 ms in all.
    UpdateCheckTest() { FDownloader.SetTimeout(300); }

    // The result of a check against `url`; nullopt when none came.
    std::optional<TUpdateCheckResult> Check(const QString& url)
    {
        std::optional<TUpdateCheckResult> result;
        // There is no delay and no receiver, so the callback runs whenever the download ends.
        CheckForUpdate(FDownloader, url, 0, kOwn, nullptr, [&result](const TUpdateCheckResult& r) { result = r; });
        // Checked right after the call: a result that is already here would mean the callback ran
        // synchronously.
        EXPECT_FALSE(result) << "the result must come through the event loop";
        // If the bound passes, the result stays empty and the caller's ASSERT_TRUE fails.
        ProcessUntil([&result] { return result.has_value(); });
        return result;
    }
};

TEST(VersionTest, TextsAndNumbers)
{
    struct Case {
        QString Text;
        bool Valid;
        int Major, Minor, Release;
    };
    // "x.y.z" is expected to be valid with the default 1.0.0, while a wrong number of parts and an
    // empty text are invalid.
    const Case cases[] = {
        { QStringLiteral("1.2.3"), true, 1, 2, 3 },    { QStringLiteral("10.0.77"), true, 10, 0, 77 },
        { QStringLiteral("x.y.z"), true, 1, 0, 0 },    { QStringLiteral("1.2"), false, 1, 0, 0 },
        { QStringLiteral("1.2.3.4"), false, 1, 0, 0 }, { QString(), false, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const TVersionInfoRec v = StrToVersion(c.Text);
        EXPECT_EQ(v.Valid, c.Valid);
        EXPECT_EQ(v.MajorVersion, c.Major);
        EXPECT_EQ(v.MinorVersion, c.Minor);
        EXPECT_EQ(v.ReleaseVersion, c.Release);
    }
    EXPECT_EQ(VersionToStr(kOwn), QStringLiteral("1.2.3"));
    EXPECT_EQ(VersionToNumber(kOwn), 1002003);
    // 1 * 1000000 + 1000 * 1000 equals 2 * 1000000, so a minor of 1000 reaches the next major; the
    // test pins this folding down.
    EXPECT_EQ(VersionToNumber(StrToVersion(u"1.1000.0")), VersionToNumber(StrToVersion(u"2.0.0")));
    // 5000 * 1000000 is beyond 32 bits, so the number must be computed in 64 bits.
    EXPECT_EQ(VersionToNumber({ true, 5000, 0, 0 }), std::int64_t{ 5000 } * 1000000);

    const TVersionInfoRec own = GetAppVersion();
    EXPECT_TRUE(own.Valid);
    EXPECT_EQ(GetAppVersionStr(), VersionToStr(own));
    // The version text and the version record must give the same number.
    EXPECT_EQ(VersionToNumber(StrToVersion(GetAppVersionStr())), VersionToNumber(own));
}

TEST(UpdateInfoTest, ReadsTheProgramsLine)
{
    struct Case {
        QString Content;
        bool Valid;
        int Major, Minor, Release;
    };
    // The third case ends lines with CR alone, and the fourth has blank lines and trailing blanks.
    // Each case after the comment breaks one rule: a name with the same start, three or five
    // numbers, a non-number, a number beyond 32 bits, a third field, another name, no separator,
    // and an empty text.
    const Case cases[] = {
        { QStringLiteral("Other;9.9.9.9\r\nPyrax;1.2.4.0\r\n"), true, 1, 2, 4 },
        { QStringLiteral("pyRAX;3.0.1.77"), true, 3, 0, 1 },
        { QStringLiteral("Other;1.0.0.0\rPyrax;2.1.0.5\r"), true, 2, 1, 0 },
        { QStringLiteral(" \nPyrax;2.0.0.0 \n\n"), true, 2, 0, 0 },
        // Another product whose name begins with the program's: two lines count.
        { QStringLiteral("Pyrax;1.2.4.0\nPyraxPro;5.0.0.0\n"), false, 1, 0, 0 },
        { QStringLiteral("Pyrax;1.2.4"), false, 1, 0, 0 },
        { QStringLiteral("Pyrax;1.2.4.0.1"), false, 1, 0, 0 },
        { QStringLiteral("Pyrax;1.2.x.0"), false, 1, 0, 0 },
        { QStringLiteral("Pyrax;1.2.4.99999999999"), false, 1, 0, 0 },
        { QStringLiteral("Pyrax;1.2.4.0;beta"), false, 1, 0, 0 },
        { QStringLiteral("Other;1.2.4.0"), false, 1, 0, 0 },
        { QStringLiteral("<html>Pyrax</html>"), false, 1, 0, 0 },
        { QString(), false, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Content.toStdString());
        TUpdateInfo info;
        EXPECT_EQ(info.LoadFromCSVString(c.Content, UpdateApplicationName), c.Valid);
        EXPECT_EQ(info.VersionInfo().Valid, c.Valid);
        EXPECT_EQ(info.VersionInfo().MajorVersion, c.Major);
        EXPECT_EQ(info.VersionInfo().MinorVersion, c.Minor);
        EXPECT_EQ(info.VersionInfo().ReleaseVersion, c.Release);
    }
}

TEST(UpdateInfoTest, StateComparesWithoutTheBuild)
{
    TUpdateInfo info;
    // An info that never read anything reports no update, even against a very low own version.
    EXPECT_EQ(info.GetUpdateState({ true, 0, 0, 1 }), TUpdateState::updNotAvailable);
    info.LoadFromCSVString(QStringLiteral("Pyrax;1.2.4.0"), UpdateApplicationName);
    EXPECT_EQ(info.GetUpdateState(kOwn), TUpdateState::updAvailable);
    // Major, minor and release equal kOwn and only the build is higher, so there is no update.
    info.LoadFromCSVString(QStringLiteral("Pyrax;1.2.3.9"), UpdateApplicationName);
    EXPECT_EQ(info.GetUpdateState(kOwn), TUpdateState::updNotAvailable);
    info.LoadFromCSVString(QStringLiteral("Pyrax;1.2.2.0"), UpdateApplicationName);
    EXPECT_EQ(info.GetUpdateState(kOwn), TUpdateState::updNotAvailable);
    // A failed read forgets the earlier version.
    info.LoadFromCSVString(QStringLiteral("Pyrax;9.9"), UpdateApplicationName);
    EXPECT_EQ(info.GetUpdateState(kOwn), TUpdateState::updNotAvailable);
}

TEST(UpdateUrlTest, AddressesThatAreAsked)
{
    struct Case {
        QString Text;
        QString Url;
    };
    const Case cases[] = {
        { DefaultUpdateUrl.toString(), DefaultUpdateUrl.toString() },
        { QStringLiteral("  example.org/u.txt "), QStringLiteral("https://example.org/u.txt") },
        { QStringLiteral("http://127.0.0.1:8080/u"), QStringLiteral("http://127.0.0.1:8080/u") },
        { QStringLiteral("HTTPS://Example.org/u"), QStringLiteral("https://example.org/u") },
        { QStringLiteral("ftp://example.org/u"), QString() },
        { QStringLiteral("file:///etc/passwd"), QString() },
        { QStringLiteral("https://"), QString() },
        { QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(UpdateUrlFromText(c.Text).toString(), c.Url);
    }
    EXPECT_FALSE(DefaultUpdateCheckEnabled);
}

TEST(UpdateTextsTest, UnreachableTextIsRegistered)
{
    const QString text = ServerUnreachableText();
    EXPECT_TRUE(text.startsWith(u"Der Server ist im Moment nicht zu erreichen."));
    EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(text));
}

TEST_F(UpdateCheckTest, AnswersOfTheServer)
{
    // Each path stands for one kind of server answer; the expected newest version is the invalid
    // default 1.0.0 whenever no valid line was read.
    FServer.SetBody("/newer", "Other;9.0.0.0\r\nPyrax;1.2.4.0\r\n");
    FServer.SetBody("/same", "Pyrax;1.2.3.9\r\n");
    // UTF-8 with a leading byte order mark; the expected updAvailable shows that the mark does not
    // block the name match.
    FServer.SetBody("/bom", "\xEF\xBB\xBFPyrax;2.0.0.0\n");
    FServer.SetBody("/malformed", "<html><body>Pyrax moved</body></html>");
    // A valid line inside an error answer: the 404 status makes the download end empty, so the
    // result is updNoInfo. 14 is the length of that line with its newline.
    FServer.SetAnswer("/notfound", "HTTP/1.1 404 Not Found\r\nContent-Length: 14\r\nConnection: close\r\n\r\n"
                                   "Pyrax;9.0.0.0\n");
    // There is no status line at all, so the network layer reports an error.
    FServer.SetAnswer("/garbage", "this is no HTTP at all\r\n\r\n");
    // A relative redirect to /newer, which the downloader follows, gives that path's result.
    FServer.SetAnswer("/moved", "HTTP/1.1 302 Found\r\nLocation: /newer\r\nContent-Length: 0\r\n"
                                "Connection: close\r\n\r\n");
    struct Case {
        QString Path;
        TUpdateState State;
        int NewestMajor, NewestMinor, NewestRelease;
    };
    const Case cases[] = {
        { QStringLiteral("/newer"), TUpdateState::updAvailable, 1, 2, 4 },
        { QStringLiteral("/same"), TUpdateState::updNotAvailable, 1, 2, 3 },
        { QStringLiteral("/bom"), TUpdateState::updAvailable, 2, 0, 0 },
        { QStringLiteral("/malformed"), TUpdateState::updNotAvailable, 1, 0, 0 },
        { QStringLiteral("/notfound"), TUpdateState::updNoInfo, 1, 0, 0 },
        { QStringLiteral("/garbage"), TUpdateState::updNoInfo, 1, 0, 0 },
        { QStringLiteral("/moved"), TUpdateState::updAvailable, 1, 2, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        const auto result = Check(FServer.Url(c.Path));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->State, c.State);
        EXPECT_EQ(result->NewestVersion.MajorVersion, c.NewestMajor);
        EXPECT_EQ(result->NewestVersion.MinorVersion, c.NewestMinor);
        EXPECT_EQ(result->NewestVersion.ReleaseVersion, c.NewestRelease);
    }
    // Every download has ended, so the running count is back to zero.
    EXPECT_EQ(FDownloader.RunningCount(), 0);
}

TEST_F(UpdateCheckTest, NoAnswerEndsAfterTheTimeout)
{
    // The server never answers /silent, so only the 300 ms transfer time-out can end this
    // download.
    const auto result = Check(FServer.Url(QStringLiteral("/silent")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State, TUpdateState::updNoInfo);
    // The server saw exactly one request for the whole check.
    EXPECT_EQ(FServer.Requests(), 1);
}

TEST_F(UpdateCheckTest, RefusedConnectionAndUnusableAddressGiveNoInfo)
{
    // Listening and then closing yields a local port that most likely has no listener, so the
    // connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    for (const QString& url :
         { QStringLiteral("http://127.0.0.1:%1/u").arg(port), QStringLiteral("ftp://127.0.0.1/u"), QString() }) {
        SCOPED_TRACE(url.toStdString());
        const auto result = Check(url);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->State, TUpdateState::updNoInfo);
    }
}

TEST_F(UpdateCheckTest, TooLargeAnswerGivesNoText)
{
    // The body is the 14-byte line plus 1 MiB of blanks, so its Content-Length exceeds
    // MaxDownloadSize even though the line itself is valid.
    FServer.SetBody("/huge", "Pyrax;2.0.0.0\n" + QByteArray(MaxDownloadSize, ' '));
    const auto result = Check(FServer.Url(QStringLiteral("/huge")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State, TUpdateState::updNoInfo);
}

TEST_F(UpdateCheckTest, SeveralDownloadsEachHandTheirTextOver)
{
    FServer.SetBody("/a", "A");
    FServer.SetBody("/b", "B");
    QStringList got;
    for (const char* path : { "/a", "/b" }) {
        FDownloader.DownloadFile(FServer.Url(QString::fromLatin1(path)), 0, nullptr,
                                 [&got](const QString& text) { got << text; });
    }
    // Both count as running right after DownloadFile, before the event loop has started either of
    // them.
    EXPECT_EQ(FDownloader.RunningCount(), 2);
    ASSERT_TRUE(ProcessUntil([&got] { return got.size() == 2; }));
    // The two downloads may end in either order, so the texts are sorted, and Content may hold
    // either one.
    got.sort();
    EXPECT_EQ(got, QStringList({ QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_TRUE(FDownloader.Content() == u"A" || FDownloader.Content() == u"B");
}

TEST_F(UpdateCheckTest, GoneReceiverGetsNoCallback)
{
    FServer.SetBody("/u", "Pyrax;2.0.0.0");
    bool called = false;
    auto receiver = std::make_unique<QObject>();
    FDownloader.DownloadFile(FServer.Url(QStringLiteral("/u")), 0, receiver.get(),
                             [&called](const QString&) { called = true; });
    // Destroyed before the event loop runs, so the download has not even started yet.
    receiver.reset();
    ASSERT_TRUE(ProcessUntil([this] { return FDownloader.RunningCount() == 0; }));
    EXPECT_FALSE(called);
    // Content is still updated for a download whose callback was skipped.
    EXPECT_EQ(FDownloader.Content(), QStringLiteral("Pyrax;2.0.0.0"));
}

TEST_F(UpdateCheckTest, DestroyedDownloaderCallsNothing)
{
    bool called = false;
    {
        THttpFileDownloader downloader;
        // One request is on the wire, one still waits for its delay.
        downloader.DownloadFile(FServer.Url(QStringLiteral("/silent")), 0, nullptr,
                                [&called](const QString&) { called = true; });
        // A 60-second delay keeps this download in its start timer when the downloader is
        // destroyed.
        downloader.DownloadFile(FServer.Url(QStringLiteral("/silent")), 60000, nullptr,
                                [&called](const QString&) { called = true; });
        // Waits until the first request is on the wire, so destruction has to abort a live reply.
        ASSERT_TRUE(ProcessUntil([this] { return FServer.Requests() == 1; }));
    }
    // Runs the remaining events and deferred deletions after destruction; any callback that still
    // fired would set called.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace pyrax
