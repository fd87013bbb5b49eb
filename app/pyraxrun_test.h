#pragma once
// Starting the built executable from a test: its exit code and what it
// printed to standard error. The child inherits the test's environment, so
// its data folder is the test's temporary one.

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace pyrax::testing {

struct TPyraxResult {
    int ExitCode = -1;
    QString ErrorOutput;
    QString StandardOutput;
    // False when the run did not end within the time limit (it was killed).
    bool Ended = false;
};

struct TPyraxRunOptions {
    // The time the run may take; it is killed after it.
    int TimeLimitMs = 60000;
    // Runs in the child before the program starts (limits, for instance).
    std::function<void()> ChildSetup;
};

// Runs pyrax with `arguments` and waits for its end (at most the time limit).
inline TPyraxResult RunPyrax(const QStringList& arguments, const TPyraxRunOptions& options = {})
{
    QProcess process;
    process.setProgram(QStringLiteral(PYRAX_EXE));
    process.setArguments(arguments);
    if (options.ChildSetup)
        process.setChildProcessModifier(options.ChildSetup);
    process.start();
    TPyraxResult result;
    EXPECT_TRUE(process.waitForStarted(10000));
    result.Ended = process.waitForFinished(options.TimeLimitMs);
    EXPECT_TRUE(result.Ended) << "still running after " << options.TimeLimitMs << " ms";
    if (!result.Ended) {
        process.kill();
        process.waitForFinished(10000);
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    result.ExitCode = process.exitCode();
    result.ErrorOutput = QString::fromLocal8Bit(process.readAllStandardError());
    result.StandardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    return result;
}

} // namespace pyrax::testing
