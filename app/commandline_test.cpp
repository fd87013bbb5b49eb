// The executable's answers to command lines that run nothing.

#include "app/pyraxrun_test.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::RunPyrax;

// Every case ends with code 2 and prints the usage, recognised by "-profilefilename <", on
// standard error. This includes -help and a bare profile path, which only opens the window. Cases
// with a Reason must also name it, such as the unknown switch or the missing file. Standard output
// stays empty in all of them.
TEST(CommandLine, WithoutARunnableCommandLineUsageAndReasonGoToStandardError)
{
    testing::TTempDir dir;
    const QString profile = dir.writeFile(u"Job.PyxProfile"_s, "<Profile/>");
    const struct {
        const char* Name;
        QStringList Arguments;
        QString Reason; // empty: none expected
    } cases[] = {
        { "nothing", {}, u"kein Schalter"_s },
        { "help", { u"-help"_s }, {} },
        { "question mark", { u"/?"_s }, {} },
        { "unknown switch", { u"-profilefile"_s, profile }, u"-profilefile"_s },
        { "missing profile file",
          { u"-profilefilename"_s, dir.filePath(u"none.PyxProfile"_s), dir.path() },
          u"none.PyxProfile"_s },
        { "no profile", { u"-onerrorskip"_s, dir.path() }, u"Profil"_s },
        { "a profile to open in the window", { profile }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const testing::TPyraxResult result = RunPyrax(c.Arguments);
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_TRUE(result.ErrorOutput.contains(u"-profilefilename <"_s)) << result.ErrorOutput.toStdString();
        if (!c.Reason.isEmpty()) {
            EXPECT_TRUE(result.ErrorOutput.contains(c.Reason)) << result.ErrorOutput.toStdString();
        }
        EXPECT_TRUE(result.StandardOutput.isEmpty());
    }
}

TEST(CommandLine, ProfileThatCannotBeReadEndsWithCode2)
{
    testing::TTempDir dir;
    const QString file = dir.writeFile(u"data/a.txt"_s, "a");
    // The first profile is XML left unclosed; the second is well formed but an empty Profile. Each
    // must end with code 2, name the profile's path on standard error and leave "data/a.txt"
    // holding "a".
    for (const QByteArray& xml : { QByteArray("<Profile><Info>"), QByteArray("<Profile/>") }) {
        const QString profile = dir.writeFile(u"Bad.PyxProfile"_s, xml);
        const testing::TPyraxResult result = RunPyrax({ u"-profilefilename"_s, profile, file });
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_TRUE(result.ErrorOutput.contains(profile)) << result.ErrorOutput.toStdString();
        EXPECT_EQ(dir.readFile(u"data/a.txt"_s), "a");
    }
}

} // namespace
} // namespace pyrax
