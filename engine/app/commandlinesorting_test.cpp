// How the program starts for its command line.

#include "engine/app/commandlinesorting.h"

#include "testing/tempdir.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(CommandLineSorting, ProfilesFilesAndSwitches)
{
    // Relative profile arguments are expected back made absolute against the current folder, so
    // those expected paths are built from it when the test runs.
    const QString here = QDir::currentPath();
    // One row per command line: the arguments given, then the mode, profile file, profile name and
    // sources that SortCommandLine must return; rows without a profile expect an empty file and
    // name.
    const struct {
        const char* Name;
        QStringList Arguments;
        TStartMode Mode;
        QString ProfileFile; // empty: none
        QString ProfileName;
        QStringList Sources;
    } cases[] = {
        { "nothing", {}, TStartMode::smWindow, {}, {}, {} },
        { "one profile in any letter case",
          { u"/p/Report.PYXPROFILE"_s },
          TStartMode::smWindow,
          u"/p/Report.PYXPROFILE"_s,
          u"Report"_s,
          {} },
        { "a relative profile",
          { u"Job.PyxProfile"_s },
          TStartMode::smWindow,
          here + u"/Job.PyxProfile"_s,
          u"Job"_s,
          {} },
        { "only the last extension goes",
          { u"/p/a.b.PyxProfile"_s },
          TStartMode::smWindow,
          u"/p/a.b.PyxProfile"_s,
          u"a.b"_s,
          {} },
        { "files and a profile are all sources",
          { u"/p/a.txt"_s, u"/p/Report.PyxProfile"_s },
          TStartMode::smWindow,
          {},
          {},
          { u"/p/a.txt"_s, u"/p/Report.PyxProfile"_s } },
        { "files and folders",
          { u"/p/a.txt"_s, u"/p/folder"_s },
          TStartMode::smWindow,
          {},
          {},
          { u"/p/a.txt"_s, u"/p/folder"_s } },
        { "a path that looks like a switch",
          { u"/onerrorskipx"_s },
          TStartMode::smWindow,
          {},
          {},
          { u"/onerrorskipx"_s } },
        { "a switch",
          { u"-profilefilename"_s, u"/p/Report.PyxProfile"_s, u"/p"_s },
          TStartMode::smCommandLine,
          {},
          {},
          {} },
        { "a switch written with a slash", { u"/onerrorskip"_s, u"/p"_s }, TStartMode::smCommandLine, {}, {}, {} },
        { "help", { u"-help"_s }, TStartMode::smCommandLine, {}, {}, {} },
        { "an unknown switch", { u"--nowindow"_s, u"/p/a.txt"_s }, TStartMode::smCommandLine, {}, {}, {} },
        { "a slash switch's letter case counts", { u"/HELP"_s }, TStartMode::smWindow, {}, {}, { u"/HELP"_s } },
        { "a profile named like a switch",
          { u"-Job.pyxprofile"_s },
          TStartMode::smWindow,
          here + u"/-Job.pyxprofile"_s,
          u"-Job"_s,
          {} },
    };
    // SCOPED_TRACE adds the row's name to any failure message, so a failing case can be found
    // among the rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCommandLineSorting sorting = SortCommandLine(c.Arguments);
        EXPECT_EQ(sorting.Mode, c.Mode);
        // File and name are compared even when no profile is expected, which checks that both stay
        // empty for switch runs and for starts with sources.
        EXPECT_EQ(sorting.Profile.ParamFilename, c.ProfileFile);
        EXPECT_EQ(sorting.Profile.Name, c.ProfileName);
        // Only rows with a profile check the type, since SortCommandLine sets it only on that
        // path.
        if (!c.ProfileFile.isEmpty()) {
            EXPECT_EQ(sorting.Profile.ProfileType, TProfileType::proParam);
        }
        // QStringList equality compares element by element, so sources must match in order as well
        // as content; switch runs expect none.
        EXPECT_EQ(sorting.Sources, c.Sources);
    }
}

} // namespace
} // namespace pyrax
