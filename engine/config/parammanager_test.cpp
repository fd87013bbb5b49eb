/*
 * Exercises TParamManager against a temporary folder holding profile files, two source files, a
 * file literally named "p|q.txt" and two list files. The fixture makes that folder the current
 * one, so relative names resolve there. Most tests build a fresh object per case from a table of
 * arguments and expected results, with "%D" in any text standing for the folder. Others reuse one
 * object to show that each check starts over, feed raw argument bytes, or call the static helpers
 * directly.
 */
#include "engine/config/parammanager.h"

#include "testing/tempdir.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

class ParamManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FProfile keeps what writeFile returns for the profile, for comparison with ProfilePath()
        // later.
        FProfile = FDir.writeFile(u"Test.PyxProfile"_s, "<Profile/>");
        FDir.writeFile(u"my profiles/Mein Profil.PyxProfile"_s, "<Profile/>");
        FDir.writeFile(u"src/a.txt"_s, "a");
        FDir.writeFile(u"src/b.txt"_s, "b");
        // A real file with "|" in its name, for the rule that an existing whole name is not split.
        FDir.writeFile(u"p|q.txt"_s, "pq");
        FDir.writeFile(u"q.txt"_s, "q");
        // CRLF lines, a blank line and a last line "%D" without a newline: the expected entries
        // are a.txt, b.txt and the folder itself.
        FDir.writeFile(u"list.txt"_s, D(u"%D/src/a.txt\r\n\r\n%D/src/b.txt\r\n%D"_s).toUtf8());
        FDir.writeFile(u"sel.fsl"_s, D(u"%D/src/*\n/*\n%D/x*y\n"_s).toUtf8());
        // The current folder is switched after the files are written and restored in TearDown,
        // because Absolute and the existence checks resolve relative names against it.
        FSavedCurrent = QDir::currentPath();
        QDir::setCurrent(FDir.path());
    }
    void TearDown() override { QDir::setCurrent(FSavedCurrent); }

    // `text` with "%D" standing for the test folder.
    QString D(const QString& text) const { return QString(text).replace(u"%D"_s, FDir.path()); }
    QStringList D(const QStringList& texts) const
    {
        QStringList out;
        for (const QString& t : texts)
            out << D(t);
        return out;
    }

    pyrax::testing::TTempDir FDir;
    QString FProfile;
    QString FSavedCurrent;
};

TEST_F(ParamManagerTest, ChecksArgumentLists)
{
    using E = TErrorCode;
    // Each case holds the arguments, the result of CheckParams, the final ErrorCode and the
    // expected FileList, all before "%D" is replaced.
    const struct {
        QStringList args;
        bool ok;
        E code;
        QStringList files;
    } cases[] = {
        // Switches after "-", "--" or "/", the profile file and a folder.
        { { u"-profilefilename"_s, u"%D/Test.PyxProfile"_s, u"%D/src"_s }, true, E::ecOk, { u"%D/src"_s } },
        { { u"/profilefilename"_s, u"%D/Test.PyxProfile"_s, u"%D/src"_s }, true, E::ecOk, { u"%D/src"_s } },
        { { u"--profilefilename=%D/Test.PyxProfile"_s, u"%D/src"_s }, true, E::ecOk, { u"%D/src"_s } },
        { { u"-profile"_s, u"Allgemein|Test"_s, u"%D/src/a.txt"_s }, true, E::ecOk, { u"%D/src/a.txt"_s } },
        // A "|"-separated list stays whole; repeats are skipped; several arguments add up.
        { { u"%D/src/a.txt|%D/src/b.txt|%D/src/a.txt"_s, u"-profile"_s, u"A|B"_s, u"%D/src"_s },
          true,
          E::ecOk,
          { u"%D/src/a.txt"_s, u"%D/src/b.txt"_s, u"%D/src"_s } },
        // A path that exists as a whole is that path, "|" or not; only
        // otherwise is "|" a separator.
        { { u"-profile"_s, u"A|B"_s, u"%D/p|q.txt"_s }, true, E::ecOk, { u"%D/p|q.txt"_s } },
        { { u"-profile"_s, u"A|B"_s, u"p|q.txt"_s }, true, E::ecOk, { u"%D/p|q.txt"_s } },
        { { u"-profile"_s, u"A|B"_s, u"%D/src/a.txt|q.txt"_s }, true, E::ecOk, { u"%D/src/a.txt"_s, u"%D/q.txt"_s } },
        // A run over nothing is no run.
        { { u"-profile"_s, u"A|B"_s }, false, E::ecInvalidParams, {} },
        { { u"-profilefilename"_s, u"%D/Test.PyxProfile"_s, u"-nobackup"_s }, false, E::ecInvalidParams, {} },
        // Paths without a switch: a file list, but no command-line run.
        { { u"%D/src/a.txt|%D/src/b.txt"_s }, false, E::ecInvalidParams, { u"%D/src/a.txt"_s, u"%D/src/b.txt"_s } },
        // A switch name in upper case after "/" is a path.
        { { u"/PROFILEFILENAME"_s, u"%D/Test.PyxProfile"_s },
          false,
          E::ecInvalidParams,
          { u"/PROFILEFILENAME"_s, u"%D/Test.PyxProfile"_s } },
        // Relative names that exist are made absolute; others are neither switch nor path.
        { { u"src/a.txt|src"_s, u"-profile"_s, u"A|B"_s }, true, E::ecOk, { u"%D/src/a.txt"_s, u"%D/src"_s } },
        { { u"Test.PyxProfile"_s, u"-profile"_s, u"A|B"_s }, true, E::ecOk, { u"%D/Test.PyxProfile"_s } },
        { { u"nothere"_s, u"-profile"_s, u"A|B"_s }, false, E::ecInvalidParams, {} },
        { { u"help"_s }, false, E::ecInvalidParams, {} },
        // Help.
        { { u"-help"_s }, false, E::ecHelp, {} },
        { { u"--help"_s }, false, E::ecHelp, {} },
        { { u"/?"_s }, false, E::ecHelp, {} },
        { { u"-?"_s }, false, E::ecHelp, {} },
        { { u"-profile"_s, u"A|B"_s, u"/help"_s }, false, E::ecHelp, {} },
        // Unknown switches and missing values.
        { { u"-foo"_s, u"-profile"_s, u"A|B"_s }, false, E::ecInvalidParams, {} },
        { { u"-Help"_s }, false, E::ecInvalidParams, {} },
        { { u"-"_s }, false, E::ecInvalidParams, {} },
        { { u"-profile"_s, u"A|B"_s, u"-profilefilename"_s }, false, E::ecInvalidParams, {} },
        { {}, false, E::ecInvalidParams, {} },
        // Profiles.
        { { u"-profile"_s, u"Test"_s }, false, E::ecInvalidProfile, {} },
        { { u"-profile"_s, u"Allgemein|"_s }, false, E::ecInvalidProfile, {} },
        { { u"-profile"_s, u"|Test"_s }, false, E::ecInvalidProfile, {} },
        { { u"-excludesubfolders"_s, u"%D/src"_s }, false, E::ecInvalidProfile, { u"%D/src"_s } },
        { { u"-profilefilename"_s, u"%D/missing.PyxProfile"_s }, false, E::ecInvalidParams, {} },
        { { u"-profilefilename"_s, u"%D/src"_s }, false, E::ecInvalidParams, {} }, // a folder
        // A later valid switch does not hide an earlier error.
        { { u"-textfile"_s, u"%D/missing.txt"_s, u"-profile"_s, u"A|B"_s }, false, E::ecInvalidParams, {} },
        // List files.
        { { u"-textfile"_s, u"%D/list.txt"_s, u"-profile"_s, u"A|B"_s },
          true,
          E::ecOk,
          { u"%D/src/a.txt"_s, u"%D/src/b.txt"_s, u"%D"_s } },
        { { u"-folderselectionlist"_s, u"%D/sel.fsl"_s, u"-profile"_s, u"A|B"_s },
          true,
          E::ecOk,
          { u"%D/src"_s, u"/"_s, u"%D/x*y"_s } },
    };
    for (const auto& c : cases) {
        // A new object per case, so no field from an earlier case carries over.
        TParamManager params;
        const QStringList args = D(c.args);
        EXPECT_EQ(params.CheckParams(args), c.ok) << args.join(u' ').toStdString();
        EXPECT_EQ(params.ErrorCode(), c.code) << args.join(u' ').toStdString();
        // The list is compared on success and on failures that fill it before failing, such as
        // paths without a switch or a switch without a profile.
        if (c.ok || !c.files.isEmpty()) {
            EXPECT_EQ(params.FileList(), D(c.files)) << args.join(u' ').toStdString();
        }
        // ErrorText is empty exactly for success and for help, because help fails with no reason.
        EXPECT_EQ(params.ErrorText().isEmpty(), c.ok || c.code == E::ecHelp) << args.join(u' ').toStdString();
    }
}

TEST_F(ParamManagerTest, RecordsSwitchesForTheRun)
{
    TParamManager params;
    ASSERT_TRUE(params.CheckParams(D({ u"-profilefilename"_s, u"%D/Test.PyxProfile"_s, u"%D/src"_s })));
    // Defaults after a check without flags: both kinds of source, subfolders, profile settings,
    // asking on errors, and a backup.
    EXPECT_EQ(params.AddType(), TAddType::addBoth);
    EXPECT_TRUE(params.IncludeSubfolders());
    EXPECT_TRUE(params.UseProfileSettings());
    EXPECT_EQ(params.ErrorHandling(), TErrorHandling::ehAsk);
    EXPECT_TRUE(params.Backup());
    EXPECT_EQ(params.ProfilePath(), FProfile);

    // Flags from different pairs combine freely; "-addfoldersonly" with "-addfilesonly" would
    // conflict instead.
    ASSERT_TRUE(params.CheckParams(
        D({ u"-profilefilename"_s, u"%D/Test.PyxProfile"_s, u"-addfoldersonly"_s, u"-excludesubfolders"_s,
            u"-dontuseprofilesettings"_s, u"-onerrorskip"_s, u"-nobackup"_s, u"%D/src"_s })));
    EXPECT_EQ(params.AddType(), TAddType::addFoldersOnly);
    EXPECT_FALSE(params.Backup());
    EXPECT_FALSE(params.IncludeSubfolders());
    EXPECT_FALSE(params.UseProfileSettings());
    EXPECT_EQ(params.ErrorHandling(), TErrorHandling::ehSkip);

    // Each check starts from the values at creation.
    ASSERT_TRUE(
        params.CheckParams(D({ u"-profile"_s, u"A|B"_s, u"/addfilesonly"_s, u"/onerrorabort"_s, u"%D/src/a.txt"_s })));
    EXPECT_EQ(params.AddType(), TAddType::addFilesOnly);
    EXPECT_EQ(params.ErrorHandling(), TErrorHandling::ehAbort);
    // These are back to their defaults and ProfilePath is empty, even though the earlier check
    // changed them, because CheckParams resets first.
    EXPECT_TRUE(params.IncludeSubfolders());
    EXPECT_TRUE(params.Backup());
    EXPECT_TRUE(params.ProfilePath().isEmpty());
    EXPECT_EQ(params.FileList(), D(QStringList{ u"%D/src/a.txt"_s }));
}

TEST_F(ParamManagerTest, TakesValuesWholeAsTheShellPassesThem)
{
    TParamManager params;
    // Quoted values with blanks arrive as one argument each.
    ASSERT_TRUE(params.CheckParams(D({ u"-profilefilename"_s, u"%D/my profiles/Mein Profil.PyxProfile"_s, u"-profile"_s,
                                       u"Meine Profile|Test mit Leerzeichen"_s, u"%D/src"_s })));
    // A value with blanks stays whole and, being absolute already, is kept as given.
    EXPECT_EQ(params.ProfilePath(), D(u"%D/my profiles/Mein Profil.PyxProfile"_s));
    EXPECT_EQ(params.ProfileCategory(), u"Meine Profile"_s);
    EXPECT_EQ(params.ProfileName(), u"Test mit Leerzeichen"_s);

    // A value that begins with "-" or "/" is not shortened; the name keeps later "|".
    ASSERT_TRUE(params.CheckParams(D({ u"/profile"_s, u"-Kategorie|/Name|x"_s, u"%D/src"_s })));
    // The first "|" splits the value into "-Kategorie" and "/Name|x"; the "/profile" before it was
    // a switch because the rest is an exact name.
    EXPECT_EQ(params.ProfileCategory(), u"-Kategorie"_s);
    EXPECT_EQ(params.ProfileName(), u"/Name|x"_s);
}

// A name that is not valid UTF-8 has no text that could name it again: the
// check takes it from the argument's bytes, apart from the other sources.
TEST_F(ParamManagerTest, KeepsNamesThatAreNoUtf8AsTheirBytes)
{
    // The folder in file-name encoding, so the names built below are real file-name bytes.
    const QByteArray folder = QFile::encodeName(FDir.path());
    // A name containing one byte that is not UTF-8; the file is never created.
    const QByteArray name = folder + "/M\xfcller.txt";
    // The whole argument is not valid UTF-8 and contains "/", so its three pieces are taken
    // without existence checks.
    const QByteArray list = name + "|" + folder + "/src/a.txt|" + folder + "/gone\xff.txt";
    const QList<QByteArray> bytes{ "-profile", "A|B", list };
    QStringList arguments;
    for (const QByteArray& argument : bytes)
        arguments.append(QString::fromLocal8Bit(argument));
    TParamManager params;
    params.SetArgumentBytes(bytes);
    ASSERT_TRUE(params.CheckParams(arguments)) << params.ErrorText().toStdString();
    // Only the valid UTF-8 piece reaches FileList; the other two come back as absolute bytes, in
    // their order.
    EXPECT_EQ(params.FileList(), D(QStringList{ u"%D/src/a.txt"_s }));
    EXPECT_EQ(params.NotUtf8Entries(), (QList<QByteArray>{ name, folder + "/gone\xff.txt" }));

    // Bytes that are not those of the arguments are not used.
    params.SetArgumentBytes({ "-profile", "A|B", "other" });
    // The third byte string differs from its argument, so no bytes are used and the decoded text
    // is split on "|" into three text paths.
    EXPECT_TRUE(params.CheckParams(arguments));
    EXPECT_EQ(params.FileList().size(), 3) << "without the bytes the names are only text";
    EXPECT_TRUE(params.NotUtf8Entries().isEmpty());
    params.SetArgumentBytes({});
}

TEST_F(ParamManagerTest, DecidesHowTheProgramStarts)
{
    TParamManager params;
    // The letter case of the extension does not matter, and the profile start leaves CmdMode
    // false.
    EXPECT_EQ(params.DetermineStart({ u"Test.pyxprofile"_s }), TStartKind::skOpenProfile);
    EXPECT_FALSE(params.CmdMode());
    // A relative profile name is made absolute against the current test folder; an absolute one is
    // returned as given.
    EXPECT_EQ(TParamManager::SingleProfileArgument({ u"Test.PyxProfile"_s }), D(u"%D/Test.PyxProfile"_s));
    EXPECT_EQ(TParamManager::SingleProfileArgument({ u"/p/x.PyxProfile"_s }), u"/p/x.PyxProfile"_s);
    // Two arguments, or another extension, give nothing.
    EXPECT_FALSE(TParamManager::SingleProfileArgument({ u"x.PyxProfile"_s, u"y"_s }));
    EXPECT_FALSE(TParamManager::SingleProfileArgument({ u"x.xml"_s }));

    EXPECT_EQ(params.DetermineStart(D({ u"-profilefilename"_s, u"%D/Test.PyxProfile"_s, u"%D/src"_s })),
              TStartKind::skCommandLine);
    EXPECT_TRUE(params.CmdMode());
    // Help fails the check, so the window opens and CmdMode goes back to false.
    EXPECT_EQ(params.DetermineStart({ u"-help"_s }), TStartKind::skWindow);
    EXPECT_FALSE(params.CmdMode());
    // An empty command line has no switch and so opens the window.
    EXPECT_EQ(params.DetermineStart({}), TStartKind::skWindow);
}

TEST_F(ParamManagerTest, TellsACommandLineWithASwitchFromOneWithPathsOnly)
{
    const struct {
        QStringList Arguments;
        bool HoldsSwitch;
    } cases[] = {
        { {}, false },
        { { u"/home/a.txt"_s, u"b"_s }, false },
        { { u"/onerrorskipx"_s }, false },
        { { u"/profile"_s }, true },
        { { u"a.txt"_s, u"-help"_s }, true },
        { { u"--unknown"_s }, true },
        { { u"-"_s }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        // Only the form counts: "/onerrorskipx" is no exact name, while "--unknown" and a lone "-"
        // count because they start with "-".
        EXPECT_EQ(TParamManager::HoldsSwitch(c.Arguments), c.HoldsSwitch);
    }
}

TEST_F(ParamManagerTest, ExplainsAFailedCheck)
{
    TParamManager params;
    EXPECT_FALSE(params.CheckParams(D({ u"-textfile"_s, u"%D/missing.txt"_s })));
    // The text names the missing list file, which was stored as its parameter.
    EXPECT_TRUE(params.ErrorText().contains(D(u"%D/missing.txt"_s)));
    EXPECT_FALSE(params.CheckParams({ u"-bogus"_s }));
    // For an unknown switch the parameter is the argument as given, dash included.
    EXPECT_TRUE(params.ErrorText().contains(u"-bogus"_s));
    // The static UsageText works without any check before it.
    EXPECT_TRUE(TParamManager::UsageText().contains(u"-profilefilename"_s));
}

TEST(ParamManagerSwitches, KnowsTheThirteenNames)
{
    // The four valued switch names are not flag names as well.
    for (const char* name : { "folderselectionlist", "textfile", "profilefilename", "profile" }) {
        EXPECT_TRUE(TParamManager::IsValuedSwitch(QString::fromLatin1(name)));
        EXPECT_FALSE(TParamManager::IsFlagSwitch(QString::fromLatin1(name)));
    }
    // The nine flags, "help" and "?" included, are switches too; with the four valued names that
    // makes thirteen.
    for (const char* name : { "addfilesonly", "addfoldersonly", "excludesubfolders", "dontuseprofilesettings",
                              "onerrorskip", "onerrorabort", "nobackup", "help", "?" }) {
        EXPECT_TRUE(TParamManager::IsFlagSwitch(QString::fromLatin1(name)));
        EXPECT_TRUE(TParamManager::IsSwitch(QString::fromLatin1(name)));
    }
    // The comparison is exact: "Profile" is no switch, and neither is the empty name.
    EXPECT_FALSE(TParamManager::IsSwitch(u"Profile"_s));
    EXPECT_FALSE(TParamManager::IsSwitch(QString()));
}

} // namespace
} // namespace pyrax
