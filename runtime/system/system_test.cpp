/*
 * Checks the clock, the pattern conversion, the standard folders and the running of programs.
 * RunAndWaitTest writes small shell scripts into a temporary folder, passes that folder as their
 * first argument, and the scripts write their pid, their child's pid or a received argument into
 * files there. The tests read those files back and use ProcessAlive, which looks at /proc, to
 * check which processes are gone after a run was ended. A missing /proc entry and a zombie both
 * count as ended.
 */
#include "runtime/system/system.h"
#include "runtime/system/systempaths.h"

#include "testing/tempdir.h"

#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>

#include <thread>

#include <signal.h>

namespace pyrax {
namespace {

TEST(PreciseClock, NeverGoesBackwardsAndFollowsTheDate)
{
    // Ten thousand calls in a row must never decrease.
    std::int64_t last = GetNowMSecs();
    for (int i = 0; i < 10000; ++i) {
        const std::int64_t now = GetNowMSecs();
        ASSERT_GE(now, last);
        last = now;
    }
    // (days since 1 January of the year 1, plus one) x 86400000 + ms of the day.
    const QDateTime wall = QDateTime::currentDateTime();
    // Recomputes the same formula from the system clock; the 60 s tolerance allows for drift
    // between wall and steady clock since the base was taken.
    const std::int64_t expected =
        (wall.date().toJulianDay() - 1721426 + 1) * 86400000LL + wall.time().msecsSinceStartOfDay();
    EXPECT_LT(std::llabs(GetNowMSecs() - expected), 60000);
    EXPECT_LT(std::llabs(GetPreciseNow().msecsTo(wall)), 60000);
}

TEST(SystemFormats, QtPatternsBecomeTheProgramsPatternLetters)
{
    // Each pair is a Qt pattern and the expected program pattern: year widening, minutes as n,
    // am/pm markers, the dropped time zone with its trailing blank trimmed, month names, quoted
    // literals, an escaped quote and the empty pattern.
    const struct {
        const char* qt;
        const char* expected;
    } cases[] = {
        { "dd.MM.yyyy", "dd.mm.yyyy" },     { "dd.MM.yy", "dd.mm.yyyy" },
        { "M/d/yy", "m/d/yyyy" },           { "HH:mm", "hh:nn" },
        { "h:mm AP", "h:nn AM/PM" },        { "h:mm ap", "h:nn am/pm" },
        { "HH:mm:ss.zzz", "hh:nn:ss.zzz" }, { "HH:mm t", "hh:nn" },
        { "d. MMMM yyyy", "d. mmmm yyyy" }, { "HH 'Uhr' mm", "hh \"Uhr\" nn" },
        { "dd'' MM", "dd\"'\" mm" },        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertQtDateTimeFormat(QString::fromUtf8(c.qt)), QString::fromUtf8(c.expected)) << c.qt;
    // Date and time are joined by a blank whatever the locale.
    EXPECT_TRUE(GetSystemDateTimeFormat().contains(QLatin1Char(' ')));
}

TEST(SystemPaths, StandardFoldersEndWithADelimiterAndLieInTheTestHome)
{
    TSystemPaths paths;
    GetSystemPaths(paths);
    const QString home = qEnvironmentVariable("HOME");
    // Each of these three folders must be non-empty, end with "/" and start with the HOME value.
    for (const QString* p : { &paths.AppData, &paths.LocalAppData, &paths.Startup }) {
        ASSERT_FALSE(p->isEmpty());
        EXPECT_TRUE(p->endsWith(QLatin1Char('/'))) << p->toStdString();
        EXPECT_TRUE(p->startsWith(home)) << p->toStdString();
    }
    EXPECT_TRUE(paths.TempPath.endsWith(QLatin1Char('/')));
    // Folders without a counterpart on this platform are left empty.
    EXPECT_TRUE(paths.SendTo.isEmpty());
    EXPECT_TRUE(paths.WindowsDirectory.isEmpty());
}

// A running process answers signal 0; a reaped one does not exist any more.
bool ProcessAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter follows the last ")", since the command name in parentheses may itself
    // contain ")"; it sits two characters on, after a blank.
    const qsizetype close = line.lastIndexOf(')');
    // A zombie of a process we did not start is not ours to reap.
    return close >= 0 && close + 2 < line.size() && line.at(close + 2) != 'Z';
}

class RunAndWaitTest : public ::testing::Test {
protected:
    // A script that notes its own and its child's process id, then waits for the child.
    QString Sleeper()
    {
        // The script records $$ and the background sleep's $!, then waits, so it keeps running for
        // about 30 s unless it is ended.
        return Script(QStringLiteral("sleeper.sh"), "echo $$ > \"$1/pid\"\nsleep 30 &\necho $! > \"$1/child\"\nwait\n");
    }
    QString Script(const QString& name, const QByteArray& body)
    {
        // The shebang lets the system run the file through /bin/sh; the owner execute bit added
        // next is what ResolveProgram checks.
        const QString path = dir.writeFile(name, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }
    // The file's text, trimmed of echo's newline, as a number; 0 when it is not one.
    qint64 ReadPid(const QString& name) { return dir.readFile(name).trimmed().toLongLong(); }
    void ExpectScriptAndChildEnded()
    {
        // Checks the helper itself: the test's own process must count as alive, or the negative
        // checks below would prove nothing.
        ASSERT_TRUE(ProcessAlive(QCoreApplication::applicationPid()));
        const qint64 pid = ReadPid(QStringLiteral("pid"));
        ASSERT_GT(pid, 0);
        EXPECT_FALSE(ProcessAlive(pid)) << "script still there (not reaped)";
        const qint64 child = ReadPid(QStringLiteral("child"));
        ASSERT_GT(child, 0);
        // The child may linger briefly after the group's signal; up to 100 x 20 ms = 2 s pass
        // before it must be gone.
        for (int i = 0; i < 100 && ProcessAlive(child); ++i)
            QThread::msleep(20);
        EXPECT_FALSE(ProcessAlive(child)) << "the script's child outlived it";
    }
    testing::TTempDir dir;
};

TEST_F(RunAndWaitTest, MissingOrUnusableFilesStartNothing)
{
    // A missing file, a folder and an empty name all give rsNotFound.
    EXPECT_EQ(RunAndWait(dir.filePath(QStringLiteral("missing.sh"))).Status, TRunStatus::rsNotFound);
    EXPECT_EQ(RunAndWait(dir.path()).Status, TRunStatus::rsNotFound);
    EXPECT_EQ(RunAndWait(QString()).Status, TRunStatus::rsNotFound);
    // Written without the execute bit, unlike Script's files, so it exists but cannot be started.
    const QString plain = dir.writeFile(QStringLiteral("plain.sh"), "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(RunAndWait(plain).Status, TRunStatus::rsNotStarted);
}

TEST_F(RunAndWaitTest, ReportsTheExitCodeAndPassesArgumentsUntouched)
{
    const QString path = Script(QStringLiteral("args.sh"), "printf '%s\\n' \"$2\" > \"$1/arg\"\nexit 3\n");
    // Shell syntax that would run touch x or expand wildcards if a shell saw it; the script must
    // get it back unchanged and no file x may appear.
    const QString tricky = QStringLiteral("a b;$(touch x) `y` *");
    const TRunResult result = RunAndWait(path, { dir.path(), tricky });
    EXPECT_EQ(result.Status, TRunStatus::rsFinished);
    // Exit code 3 is still rsFinished, but Succeeded needs exit code 0.
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(QString::fromUtf8(dir.readFile(QStringLiteral("arg")).trimmed()), tricky);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));

    const QString ok = Script(QStringLiteral("ok.sh"), "exit 0\n");
    EXPECT_TRUE(RunAndWait(ok).Succeeded());
}

TEST_F(RunAndWaitTest, TimeLimitEndsTheProgramAndItsChildren)
{
    TRunOptions options;
    // 300 ms against a 30 s sleep; ending well within 10 s shows the limit ended the group.
    options.TimeoutMs = 300;
    QElapsedTimer clock;
    clock.start();
    const TRunResult result = RunAndWait(Sleeper(), { dir.path() }, options);
    EXPECT_EQ(result.Status, TRunStatus::rsTimedOut);
    EXPECT_LT(clock.elapsed(), 10000);
    ExpectScriptAndChildEnded();
}

TEST_F(RunAndWaitTest, CancelFlagAndCancelCheckEndTheProgram)
{
    std::atomic<bool> cancel{ false };
    TRunOptions byFlag;
    byFlag.CancelFlag = &cancel;
    // Sets the flag from another thread after 200 ms while RunAndWait polls it.
    std::thread canceler([&] {
        QThread::msleep(200);
        cancel = true;
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(RunAndWait(Sleeper(), { dir.path() }, byFlag).Status, TRunStatus::rsCanceled);
    canceler.join();
    EXPECT_LT(clock.elapsed(), 10000);
    ExpectScriptAndChildEnded();

    int polls = 0;
    TRunOptions byCheck;
    // The check answers false three times and true on the fourth call; polls must be exactly 4, so
    // each round polls once and the loop stops at the first true.
    byCheck.CancelCheck = [&] { return ++polls > 3; };
    EXPECT_EQ(RunAndWait(Sleeper(), { dir.path() }, byCheck).Status, TRunStatus::rsCanceled);
    EXPECT_EQ(polls, 4);
    ExpectScriptAndChildEnded();
}

TEST_F(RunAndWaitTest, WorksFromAWorkerThread)
{
    // Actions run on preview and writing threads, which have no event loop.
    const QString path = Script(QStringLiteral("seven.sh"), "exit 7\n");
    TRunOptions options;
    options.TimeoutMs = 300;
    TRunResult finished;
    TRunResult timedOut;
    // Both runs happen on a plain std::thread with no event loop.
    std::thread worker([&] {
        finished = RunAndWait(path);
        timedOut = RunAndWait(Sleeper(), { dir.path() }, options);
    });
    worker.join();
    EXPECT_EQ(finished.Status, TRunStatus::rsFinished);
    EXPECT_EQ(finished.ExitCode, 7);
    EXPECT_EQ(timedOut.Status, TRunStatus::rsTimedOut);
    ExpectScriptAndChildEnded();
}

TEST_F(RunAndWaitTest, ProgramKilledBySignalIsReportedAsCrashed)
{
    // The shell sends itself SIGKILL, which it cannot handle, so Qt reports a crash exit.
    const QString path = Script(QStringLiteral("crash.sh"), "kill -KILL $$\n");
    EXPECT_EQ(RunAndWait(path).Status, TRunStatus::rsCrashed);
}

TEST_F(RunAndWaitTest, StartDetachedLeavesTheProgramRunningWithItsArgumentsUntouched)
{
    // Missing files and folders give rsNotFound, and a file without execute bit rsNotStarted, as
    // for RunAndWait.
    EXPECT_EQ(StartDetached(dir.filePath(QStringLiteral("missing.sh"))), TRunStatus::rsNotFound);
    EXPECT_EQ(StartDetached(dir.path()), TRunStatus::rsNotFound);
    const QString plain = dir.writeFile(QStringLiteral("plain.sh"), "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(StartDetached(plain), TRunStatus::rsNotStarted);

    // The script notes its argument only once the test lets it go: a call
    // that waited for the program would see it give up and note nothing.
    const QString path = Script(QStringLiteral("editor.sh"),
                                "i=0\nwhile [ ! -e \"$1/go\" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\n"
                                "[ -e \"$1/go\" ] && printf '%s\\n' \"$2\" > \"$1/arg\"\n");
    // Shell syntax that must reach the script unexpanded, as for RunAndWait.
    const QString tricky = QStringLiteral("/tmp/a b;$(touch x) `y` *.txt");
    // rsFinished here means started; the script is still waiting for the go file at this point.
    EXPECT_EQ(StartDetached(path, { dir.path(), tricky }), TRunStatus::rsFinished);
    dir.writeFile(QStringLiteral("go"), "");
    // Up to 250 x 20 ms = 5 s for the detached script to write its argument after it sees the go
    // file.
    for (int i = 0; i < 250 && dir.readFile(QStringLiteral("arg")).isEmpty(); ++i)
        QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(dir.readFile(QStringLiteral("arg")).trimmed()), tricky);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
}

TEST(SplitParameters, HonoursQuotesWithoutShellExpansion)
{
    // Quotes group "b c" into one argument, and $HOME stays as written.
    EXPECT_EQ(SplitParameters(QStringLiteral("-a \"b c\" $HOME")),
              (QStringList{ QStringLiteral("-a"), QStringLiteral("b c"), QStringLiteral("$HOME") }));
    // An empty text gives no arguments.
    EXPECT_TRUE(SplitParameters(QString()).isEmpty());
}

} // namespace
} // namespace pyrax
