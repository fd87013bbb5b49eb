// The executable loads the windows module from its own folder, only for the
// runs that show windows, and explains when it cannot.

#include "app/profilexml_test.h"
#include "testing/tempdir.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <gtest/gtest.h>

#include <utility>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

struct TStart {
    int ExitCode = -1;
    QString ErrorOutput;
};

// Runs `program` with `arguments` in `environment` and `folder` and waits for its end.
TStart Start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
             const QString& folder = {})
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start();
    EXPECT_TRUE(process.waitForStarted(10000));
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return { process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError()) };
}

// An environment with a display named that does not answer (nothing listens
// on it), so the program takes the runs with windows.
QProcessEnvironment WithUnansweredDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"DISPLAY"_s, u":917"_s);
    return environment;
}

// A copy of the executable (the launcher and the program) alone in a folder
// of its own; the launcher's path.
QString CopyOfExecutable(testing::TTempDir& dir)
{
    dir.writeFile(u"bin/.keep"_s, "");
    const QString launcher = dir.filePath(u"bin/pyrax"_s);
    const QString program = dir.filePath(u"bin/pyrax-main"_s);
    for (const auto& [from, to] :
         { std::pair{ QStringLiteral(PYRAX_EXE), launcher }, std::pair{ QStringLiteral(PYRAX_MAIN_EXE), program } }) {
        EXPECT_TRUE(QFile::copy(from, to));
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::ExeOwner);
    }
    return launcher;
}

// The launcher without the program beside it names what it could not start
// and ends as invalid use, for a run and for the window alike.
TEST(WindowsStart, TheLauncherWithoutItsProgramSaysWhy)
{
    testing::TTempDir dir;
    const QString launcher = CopyOfExecutable(dir);
    ASSERT_TRUE(QFile::remove(dir.filePath(u"bin/pyrax-main"_s)));
    for (const QStringList& arguments : { QStringList{ u"-help"_s }, QStringList{} }) {
        const TStart start = Start(launcher, arguments, WithUnansweredDisplay());
        EXPECT_EQ(start.ExitCode, 2);
        EXPECT_TRUE(start.ErrorOutput.contains(dir.filePath(u"bin/pyrax-main"_s) + u": No such file"_s))
            << start.ErrorOutput.toStdString();
    }
}

TEST(WindowsStart, TheWindowStartWithoutItsModuleSaysWhyAndEndsAsInvalidUse)
{
    testing::TTempDir dir;
    const QString executable = CopyOfExecutable(dir);
    const QString module = dir.filePath(u"bin/libpyrax-windows.so"_s);
    const QString realFolder = QFileInfo(QStringLiteral(PYRAX_WINDOWS_MODULE)).absolutePath();
    const struct {
        const char* Name;
        QByteArray ModuleBytes; // empty: no module beside the copy
        QString LoaderText;
    } cases[] = {
        { "missing", {}, u"No such file"_s },
        { "no library", "not a library", u"libpyrax-windows.so"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(module);
        if (!c.ModuleBytes.isEmpty())
            dir.writeFile(u"bin/libpyrax-windows.so"_s, c.ModuleBytes);
        // A real module on the search path and in the current folder is never taken.
        QProcessEnvironment environment = WithUnansweredDisplay();
        environment.insert(u"LD_LIBRARY_PATH"_s, realFolder);
        const TStart result = Start(executable, {}, environment, realFolder);
        EXPECT_EQ(result.ExitCode, 2) << result.ErrorOutput.toStdString();
        EXPECT_TRUE(
            result.ErrorOutput.contains(u"Die Programmfenster ("_s + module + u") können nicht geladen werden: "_s))
            << result.ErrorOutput.toStdString();
        EXPECT_TRUE(result.ErrorOutput.contains(c.LoaderText)) << result.ErrorOutput.toStdString();
    }
}

// A module that is cut off or a FIFO in its place neither ends nor hangs a
// run that may show the conflict window: one line, and the run goes on
// without it. The window start says why and ends as invalid use.
TEST(WindowsStart, ACutOffModuleOrAFifoInItsPlaceIsOneLineAndTheRunGoesOn)
{
    testing::TTempDir dir;
    const QString copy = CopyOfExecutable(dir);
    const QString module = dir.filePath(u"bin/libpyrax-windows.so"_s);
    const QString profile =
        dir.writeFile(u"Job.PyxProfile"_s, testing::ProfileXml(testing::ReplaceAction(u"a"_s, u"b"_s)));
    QFile real(QStringLiteral(PYRAX_WINDOWS_MODULE));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();
    const struct {
        const char* Name;
        bool Fifo;
        QString Reason;
    } cases[] = {
        { "cut off", false, u"Die Datei ist unvollständig"_s },
        { "a FIFO", true, u"Keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(module);
        if (c.Fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(module).constData(), 0600), 0);
        else
            dir.writeFile(u"bin/libpyrax-windows.so"_s, whole.left(1 << 20)); // cut inside its code
        const QString failure = u"Die Programmfenster ("_s + module + u") können nicht geladen werden: "_s + c.Reason;

        const QString file = dir.writeFile(u"data/a.txt"_s, "aaa");
        const TStart run =
            Start(copy, { u"-profilefilename"_s, profile, u"-nobackup"_s, file }, WithUnansweredDisplay());
        EXPECT_EQ(run.ExitCode, 0) << run.ErrorOutput.toStdString();
        EXPECT_EQ(dir.readFile(u"data/a.txt"_s), "bbb");
        EXPECT_EQ(run.ErrorOutput.count(failure), 1) << run.ErrorOutput.toStdString();

        const TStart window = Start(copy, {}, WithUnansweredDisplay());
        EXPECT_EQ(window.ExitCode, 2) << window.ErrorOutput.toStdString();
        EXPECT_TRUE(window.ErrorOutput.contains(failure)) << window.ErrorOutput.toStdString();
    }
}

TEST(WindowsStart, ARunThatMayAskAboutConflictsTakesTheModuleOrGoesOnWithoutIt)
{
    testing::TTempDir dir;
    const QString copy = CopyOfExecutable(dir);
    const QString profile =
        dir.writeFile(u"Job.PyxProfile"_s, testing::ProfileXml(testing::ReplaceAction(u"a"_s, u"b"_s)));
    const struct {
        const char* Name;
        QString Program;
        bool ModuleFails;
    } cases[] = {
        { "beside the built module", QStringLiteral(PYRAX_EXE), false },
        { "alone", copy, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = dir.writeFile(u"data/a.txt"_s, "aaa");
        // No error switch: the run may show the conflict window; the display
        // does not answer, so it goes on without one.
        const TStart result =
            Start(c.Program, { u"-profilefilename"_s, profile, u"-nobackup"_s, file }, WithUnansweredDisplay());
        EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
        EXPECT_EQ(dir.readFile(u"data/a.txt"_s), "bbb");
        EXPECT_EQ(result.ErrorOutput.contains(u"Die Programmfenster ("_s), c.ModuleFails)
            << result.ErrorOutput.toStdString();
    }
}

} // namespace
} // namespace pyrax
