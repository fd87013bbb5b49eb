/*
 * The first test checks only the refusals of both functions, which need no desktop. The D-Bus test
 * starts a private dbus-daemon and points the session bus at it. It then serves a fake
 * FileManager1 on its own thread and checks that ShowFileInExplorer sends exactly the file's
 * encoded URI.
 */
#include "runtime/gui/shell.h"

#include "testing/tempdir.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(Shell, NothingIsOpenedForMissingPathsOrMeaninglessText)
{
    testing::TTempDir dir;
    EXPECT_FALSE(ShowFileInExplorer(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(ShowFileInExplorer(QString()));
    EXPECT_FALSE(OpenWithShell(QString()));
    EXPECT_FALSE(OpenWithShell(QStringLiteral("not an address")));
    EXPECT_FALSE(OpenWithShell(QStringLiteral("C:\\x.txt")));
    EXPECT_FALSE(OpenWithShell(QStringLiteral("file:///nowhere/missing.txt")));
}

} // namespace
} // namespace pyrax

#ifdef PYRAX_HAVE_DBUS
#include <QtCore/QMutex>
#include <QtCore/QProcess>
#include <QtCore/QSemaphore>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>

namespace pyrax {
namespace {

// Stands in for the desktop's file manager and notes what it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // FLock guards FShown, which the service thread writes and the test reads on the main thread.
    QMutex FLock;
    QStringList FShown;
public Q_SLOTS:
    // ExportAllSlots makes this slot a D-Bus method. Returning from it sends the reply that the
    // blocking call waits for.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        QMutexLocker lock(&FLock);
        FShown += uris;
    }
};

// Serves the fake on its own thread, so that the blocking call of the code
// under test can be answered.
class FileManagerService : public QThread {
public:
    explicit FileManagerService(QString address) : FAddress(std::move(address)) {}
    FakeFileManager FFake;
    // run() sets FReady before it releases FStarted, so the test may read FReady only after
    // acquiring the semaphore.
    bool FReady = false;
    QSemaphore FStarted;

protected:
    void run() override
    {
        const QString name = QStringLiteral("pyrax-fake-file-manager");
        {
            // A named, private connection to the test daemon, kept apart from the default session
            // connection that the code under test uses.
            QDBusConnection bus = QDBusConnection::connectToBus(FAddress, name);
            FReady = bus.isConnected() && bus.registerService(QStringLiteral("org.freedesktop.FileManager1"))
                     && bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &FFake,
                                           QDBusConnection::ExportAllSlots);
            FStarted.release();
            // exec() runs this thread's event loop, which dispatches incoming calls until quit().
            // When setup failed, the thread ends at once.
            if (FReady)
                exec();
            // The inner scope destroys the connection object before the named connection is
            // dropped.
            bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        }
        QDBusConnection::disconnectFromBus(name);
    }

private:
    QString FAddress;
};

TEST(ShellDBus, ShowFileAsksTheFileManagerForTheFilesAddress)
{
    const QString daemonPath = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemonPath.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    // Redirecting through the environment works only while the default session connection has not
    // been made, so an existing one forces a skip.
    if (QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "a session bus is already in use";
    QProcess daemon;
    // --print-address=1 writes the bus address to standard output, which is read back as one line.
    daemon.start(daemonPath,
                 { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
    ASSERT_TRUE(daemon.waitForStarted());
    ASSERT_TRUE(daemon.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(daemon.readLine().trimmed());
    ASSERT_FALSE(address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    // The session bus connection was not made yet: it now goes to our daemon.
    QDBusConnection::disconnectFromBus(QStringLiteral("qt_default_session_bus"));

    FileManagerService service(address);
    // The fake answers on the service's thread: the call under test blocks the
    // main thread until the answer comes.
    service.FFake.moveToThread(&service);
    service.start();
    service.FStarted.acquire();
    ASSERT_TRUE(service.FReady);

    testing::TTempDir dir;
    // The space in the name checks that the path reaches the file manager percent-encoded.
    const QString file = dir.writeFile(QStringLiteral("a b.txt"), "x");
    EXPECT_TRUE(ShowFileInExplorer(file));
    {
        QMutexLocker lock(&service.FFake.FLock);
        EXPECT_EQ(service.FFake.FShown, QStringList{ QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded()) });
        EXPECT_TRUE(service.FFake.FShown.value(0).endsWith(QStringLiteral("/a%20b.txt")));
    }
    // quit() ends exec(), so run() unregisters and disconnects before wait() returns.
    service.quit();
    service.wait();
    daemon.kill();
    daemon.waitForFinished();
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
} // namespace pyrax

#include "shell_test.moc"
#endif
