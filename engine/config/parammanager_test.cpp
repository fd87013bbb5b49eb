#include "engine/config/parammanager.h"

#include "testing/tempdir.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

namespace pyrax {
namespace {

class ParamManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FProfile = FDir.writeFile(u"Test.PyxProfile"_qs, "<Profile/>");
        FDir.writeFile(u"my profiles/Mein Profil.PyxProfile"_qs, "<Profile/>");
        FDir.writeFile(u"src/a.txt"_qs, "a");
        FDir.writeFile(u"src/b.txt"_qs, "b");
        FDir.writeFile(u"list.txt"_qs, D(u"%D/src/a.txt\r\n\r\n%D/src/b.txt\r\n%D"_qs).toUtf8());
        FDir.writeFile(u"sel.fsl"_qs, D(u"%D/src/*\n/*\n%D/x*y\n"_qs).toUtf8());
        FSavedCurrent = QDir::currentPath();
        QDir::setCurrent(FDir.path());
    }
    void TearDown() override { QDir::setCurrent(FSavedCurrent); }

    // `text` with "%D" standing for the test folder.
    QString D(const QString& text) const { return QString(text).replace(u"%D"_qs, FDir.path()); }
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
    const struct {
        QStringList args;
        bool ok;
        E code;
        QStringList files;
    } cases[] = {
        // Switches after "-", "--" or "/", the profile file and a folder.
        { { u"-profilefilename"_qs, u"%D/Test.PyxProfile"_qs, u"%D/src"_qs }, true, E::ecOk, { u"%D/src"_qs } },
        { { u"/profilefilename"_qs, u"%D/Test.PyxProfile"_qs, u"%D/src"_qs }, true, E::ecOk, { u"%D/src"_qs } },
        { { u"--profilefilename=%D/Test.PyxProfile"_qs, u"%D/src"_qs }, true, E::ecOk, { u"%D/src"_qs } },
        { { u"-profile"_qs, u"Allgemein|Test"_qs, u"%D/src/a.txt"_qs }, true, E::ecOk, { u"%D/src/a.txt"_qs } },
        // A "|"-separated list stays whole; repeats are skipped; several arguments add up.
        { { u"%D/src/a.txt|%D/src/b.txt|%D/src/a.txt"_qs, u"-profile"_qs, u"A|B"_qs, u"%D/src"_qs },
          true, E::ecOk, { u"%D/src/a.txt"_qs, u"%D/src/b.txt"_qs, u"%D/src"_qs } },
        // Paths without a switch: a file list, but no command-line run.
        { { u"%D/src/a.txt|%D/src/b.txt"_qs }, false, E::ecInvalidParams, { u"%D/src/a.txt"_qs, u"%D/src/b.txt"_qs } },
        // A switch name in upper case after "/" is a path.
        { { u"/PROFILEFILENAME"_qs, u"%D/Test.PyxProfile"_qs }, false, E::ecInvalidParams,
          { u"/PROFILEFILENAME"_qs, u"%D/Test.PyxProfile"_qs } },
        // Relative names that exist are made absolute; others are neither switch nor path.
        { { u"src/a.txt|src"_qs, u"-profile"_qs, u"A|B"_qs }, true, E::ecOk, { u"%D/src/a.txt"_qs, u"%D/src"_qs } },
        { { u"Test.PyxProfile"_qs, u"-profile"_qs, u"A|B"_qs }, true, E::ecOk, { u"%D/Test.PyxProfile"_qs } },
        { { u"nothere"_qs, u"-profile"_qs, u"A|B"_qs }, false, E::ecInvalidParams, {} },
        { { u"help"_qs }, false, E::ecInvalidParams, {} },
        // Help.
        { { u"-help"_qs }, false, E::ecHelp, {} },
        { { u"--help"_qs }, false, E::ecHelp, {} },
        { { u"/?"_qs }, false, E::ecHelp, {} },
        { { u"-?"_qs }, false, E::ecHelp, {} },
        { { u"-profile"_qs, u"A|B"_qs, u"/help"_qs }, false, E::ecHelp, {} },
        // Unknown switches and missing values.
        { { u"-foo"_qs, u"-profile"_qs, u"A|B"_qs }, false, E::ecInvalidParams, {} },
        { { u"-Help"_qs }, false, E::ecInvalidParams, {} },
        { { u"-"_qs }, false, E::ecInvalidParams, {} },
        { { u"-profile"_qs, u"A|B"_qs, u"-profilefilename"_qs }, false, E::ecInvalidParams, {} },
        { {}, false, E::ecInvalidParams, {} },
        // Profiles.
        { { u"-profile"_qs, u"Test"_qs }, false, E::ecInvalidProfile, {} },
        { { u"-profile"_qs, u"Allgemein|"_qs }, false, E::ecInvalidProfile, {} },
        { { u"-profile"_qs, u"|Test"_qs }, false, E::ecInvalidProfile, {} },
        { { u"-excludesubfolders"_qs, u"%D/src"_qs }, false, E::ecInvalidProfile, { u"%D/src"_qs } },
        { { u"-profilefilename"_qs, u"%D/missing.PyxProfile"_qs }, false, E::ecInvalidParams, {} },
        { { u"-profilefilename"_qs, u"%D/src"_qs }, false, E::ecInvalidParams, {} }, // a folder
        // A later valid switch does not hide an earlier error.
        { { u"-textfile"_qs, u"%D/missing.txt"_qs, u"-profile"_qs, u"A|B"_qs }, false, E::ecInvalidParams, {} },
        // List files.
        { { u"-textfile"_qs, u"%D/list.txt"_qs, u"-profile"_qs, u"A|B"_qs }, true, E::ecOk,
          { u"%D/src/a.txt"_qs, u"%D/src/b.txt"_qs, u"%D"_qs } },
        { { u"-folderselectionlist"_qs, u"%D/sel.fsl"_qs, u"-profile"_qs, u"A|B"_qs }, true, E::ecOk,
          { u"%D/src"_qs, u"/"_qs, u"%D/x*y"_qs } },
    };
    for (const auto& c : cases) {
        TParamManager params;
        const QStringList args = D(c.args);
        EXPECT_EQ(params.CheckParams(args), c.ok) << args.join(u' ').toStdString();
        EXPECT_EQ(params.ErrorCode(), c.code) << args.join(u' ').toStdString();
        if (c.ok || !c.files.isEmpty()) {
            EXPECT_EQ(params.FileList(), D(c.files)) << args.join(u' ').toStdString();
        }
        EXPECT_EQ(params.ErrorText().isEmpty(), c.ok || c.code == E::ecHelp) << args.join(u' ').toStdString();
    }
}

TEST_F(ParamManagerTest, RecordsSwitchesForTheRun)
{
    TParamManager params;
    ASSERT_TRUE(params.CheckParams(D({ u"-profilefilename"_qs, u"%D/Test.PyxProfile"_qs, u"%D/src"_qs })));
    EXPECT_EQ(params.AddType(), TAddType::addBoth);
    EXPECT_TRUE(params.IncludeSubfolders());
    EXPECT_TRUE(params.UseProfileSettings());
    EXPECT_EQ(params.ErrorHandling(), TErrorHandling::ehAsk);
    EXPECT_TRUE(params.Backup());
    EXPECT_EQ(params.ProfilePath(), FProfile);

    ASSERT_TRUE(params.CheckParams(D({ u"-profilefilename"_qs, u"%D/Test.PyxProfile"_qs, u"-addfoldersonly"_qs,
                                       u"-excludesubfolders"_qs, u"-dontuseprofilesettings"_qs,
                                       u"-onerrorskip"_qs, u"-nobackup"_qs, u"%D/src"_qs })));
    EXPECT_EQ(params.AddType(), TAddType::addFoldersOnly);
    EXPECT_FALSE(params.Backup());
    EXPECT_FALSE(params.IncludeSubfolders());
    EXPECT_FALSE(params.UseProfileSettings());
    EXPECT_EQ(params.ErrorHandling(), TErrorHandling::ehSkip);

    // Each check starts from the values at creation.
    ASSERT_TRUE(params.CheckParams({ u"-profile"_qs, u"A|B"_qs, u"/addfilesonly"_qs, u"/onerrorabort"_qs }));
    EXPECT_EQ(params.AddType(), TAddType::addFilesOnly);
    EXPECT_EQ(params.ErrorHandling(), TErrorHandling::ehAbort);
    EXPECT_TRUE(params.IncludeSubfolders());
    EXPECT_TRUE(params.Backup());
    EXPECT_TRUE(params.ProfilePath().isEmpty());
    EXPECT_TRUE(params.FileList().isEmpty());
}

TEST_F(ParamManagerTest, TakesValuesWholeAsTheShellPassesThem)
{
    TParamManager params;
    // Quoted values with blanks arrive as one argument each.
    ASSERT_TRUE(params.CheckParams(D({ u"-profilefilename"_qs, u"%D/my profiles/Mein Profil.PyxProfile"_qs,
                                       u"-profile"_qs, u"Meine Profile|Test mit Leerzeichen"_qs })));
    EXPECT_EQ(params.ProfilePath(), D(u"%D/my profiles/Mein Profil.PyxProfile"_qs));
    EXPECT_EQ(params.ProfileCategory(), u"Meine Profile"_qs);
    EXPECT_EQ(params.ProfileName(), u"Test mit Leerzeichen"_qs);

    // A value that begins with "-" or "/" is not shortened; the name keeps later "|".
    ASSERT_TRUE(params.CheckParams({ u"/profile"_qs, u"-Kategorie|/Name|x"_qs }));
    EXPECT_EQ(params.ProfileCategory(), u"-Kategorie"_qs);
    EXPECT_EQ(params.ProfileName(), u"/Name|x"_qs);
}

TEST_F(ParamManagerTest, DecidesHowTheProgramStarts)
{
    TParamManager params;
    EXPECT_EQ(params.DetermineStart({ u"Test.pyxprofile"_qs }), TStartKind::skOpenProfile);
    EXPECT_FALSE(params.CmdMode());
    EXPECT_EQ(TParamManager::SingleProfileArgument({ u"Test.PyxProfile"_qs }), D(u"%D/Test.PyxProfile"_qs));
    EXPECT_EQ(TParamManager::SingleProfileArgument({ u"/p/x.PyxProfile"_qs }), u"/p/x.PyxProfile"_qs);
    EXPECT_FALSE(TParamManager::SingleProfileArgument({ u"x.PyxProfile"_qs, u"y"_qs }));
    EXPECT_FALSE(TParamManager::SingleProfileArgument({ u"x.xml"_qs }));

    EXPECT_EQ(params.DetermineStart(D({ u"-profilefilename"_qs, u"%D/Test.PyxProfile"_qs, u"%D/src"_qs })),
              TStartKind::skCommandLine);
    EXPECT_TRUE(params.CmdMode());
    EXPECT_EQ(params.DetermineStart({ u"-help"_qs }), TStartKind::skWindow);
    EXPECT_FALSE(params.CmdMode());
    EXPECT_EQ(params.DetermineStart({}), TStartKind::skWindow);
}

TEST_F(ParamManagerTest, TellsACommandLineWithASwitchFromOneWithPathsOnly)
{
    const struct {
        QStringList Arguments;
        bool HoldsSwitch;
    } cases[] = {
        { {}, false },
        { { u"/home/a.txt"_qs, u"b"_qs }, false },
        { { u"/onerrorskipx"_qs }, false },
        { { u"/profile"_qs }, true },
        { { u"a.txt"_qs, u"-help"_qs }, true },
        { { u"--unknown"_qs }, true },
        { { u"-"_qs }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        EXPECT_EQ(TParamManager::HoldsSwitch(c.Arguments), c.HoldsSwitch);
    }
}

TEST_F(ParamManagerTest, ExplainsAFailedCheck)
{
    TParamManager params;
    EXPECT_FALSE(params.CheckParams(D({ u"-textfile"_qs, u"%D/missing.txt"_qs })));
    EXPECT_TRUE(params.ErrorText().contains(D(u"%D/missing.txt"_qs)));
    EXPECT_FALSE(params.CheckParams({ u"-bogus"_qs }));
    EXPECT_TRUE(params.ErrorText().contains(u"-bogus"_qs));
    EXPECT_TRUE(TParamManager::UsageText().contains(u"-profilefilename"_qs));
}

TEST(ParamManagerSwitches, KnowsTheThirteenNames)
{
    for (const char* name : { "folderselectionlist", "textfile", "profilefilename", "profile" }) {
        EXPECT_TRUE(TParamManager::IsValuedSwitch(QString::fromLatin1(name)));
        EXPECT_FALSE(TParamManager::IsFlagSwitch(QString::fromLatin1(name)));
    }
    for (const char* name : { "addfilesonly", "addfoldersonly", "excludesubfolders", "dontuseprofilesettings",
                              "onerrorskip", "onerrorabort", "nobackup", "help", "?" }) {
        EXPECT_TRUE(TParamManager::IsFlagSwitch(QString::fromLatin1(name)));
        EXPECT_TRUE(TParamManager::IsSwitch(QString::fromLatin1(name)));
    }
    EXPECT_FALSE(TParamManager::IsSwitch(u"Profile"_qs));
    EXPECT_FALSE(TParamManager::IsSwitch(QString()));
}

} // namespace
} // namespace pyrax
