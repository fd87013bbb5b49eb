#pragma once
// Starting the built executable from a test: its exit code and what it
// printed to standard error. The child inherits the test's environment, so
// its data folder is the test's temporary one.

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace pyrax::testing {

struct TPyraxResult {
    int ExitCode = -1;
    QString ErrorOutput;
    QString StandardOutput;
};

// Runs pyrax with `arguments` and waits for its end (at most a minute).
inline TPyraxResult RunPyrax(const QStringList& arguments)
{
    QProcess process;
    process.setProgram(QStringLiteral(PYRAX_EXE));
    process.setArguments(arguments);
    process.start();
    TPyraxResult result;
    EXPECT_TRUE(process.waitForStarted(10000));
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    result.ExitCode = process.exitCode();
    result.ErrorOutput = QString::fromLocal8Bit(process.readAllStandardError());
    result.StandardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    return result;
}

} // namespace pyrax::testing
