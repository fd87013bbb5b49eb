/*
 * Tests the profile store against the real data folder's "Profiles" folder, which the fixture
 * wipes before and after every test, with ScriptedAnswerer installed as the message answerer.
 * Questions get their replies from scripted queues, and every text and dialog kind shown is
 * recorded, so tests can check which questions were asked, how often and with which final report.
 * Import and export sources and targets, and the shared folder, live in a temporary folder.
 * Settings and options instances are created only by the tests whose calls read them, and are
 * freed at the end of those tests.
 */
#include "engine/actions/profileio.h"

#include "engine/config/options.h"
#include "engine/config/settings.h"
#include "runtime/system/messagedialog.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <deque>

namespace pyrax {
namespace {

// Answers questions from a script and records what was shown.
class ScriptedAnswerer : public IMessageAnswerer {
public:
    // Records the text and kind, then returns the next scripted button id; once the script is used
    // up every further box answers kIdOk.
    int AskMessageBox(const QString& text, const QString&, TMsgDlgType kind, TMsgButtonKind) override
    {
        FTexts.append(text);
        FKinds.push_back(kind);
        if (FBoxAnswers.empty())
            return kIdOk;
        const int answer = FBoxAnswers.front();
        FBoxAnswers.pop_front();
        return answer;
    }
    // Records the question as a confirmation and counts it. An empty script answers Cancel without
    // apply-to-all, so a question the test did not expect ends the import or export.
    TApplyToAllAnswer AskApplyToAll(const QString& text, TMsgDlgButtons, const QString&) override
    {
        FTexts.append(text);
        FKinds.push_back(TMsgDlgType::mtConfirmation);
        ++FApplyCalls;
        if (FApplyAnswers.empty())
            return { mrCancel, false };
        const TApplyToAllAnswer answer = FApplyAnswers.front();
        FApplyAnswers.pop_front();
        return answer;
    }
    // Consumed from the front, one entry per question, in the order the questions are asked.
    std::deque<int> FBoxAnswers;
    std::deque<TApplyToAllAnswer> FApplyAnswers;
    QStringList FTexts;
    std::vector<TMsgDlgType> FKinds;
    // Lets a test prove that an apply-to-all answer really covered the later files, with the
    // question asked only once.
    int FApplyCalls = 0;
};

class ProfileStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts without categories; otherwise leftovers would appear in GetCategories
        // and in the counts.
        QDir(GetProfilesFolder()).removeRecursively();
        FAnswerer = std::make_shared<ScriptedAnswerer>();
        // Installed before any tested call can show a box.
        SetMessageAnswerer(FAnswerer);
    }
    void TearDown() override
    {
        SetMessageAnswerer(nullptr);
        QDir(GetProfilesFolder()).removeRecursively();
    }
    // Writes a profile file with `content` into the data folder's category.
    static void WriteProfile(const QString& category, const QString& name, const QByteArray& content)
    {
        // The category and name passed here must be valid names; for an invalid one
        // GetProfileFileName gives an empty path.
        const QString file = GetProfileFileName(category, name);
        // The category folder may not exist yet, so it is made first.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static QByteArray Read(const QString& file)
    {
        QFile f(file);
        // A missing file reads as an empty array, so comparing it with expected content fails
        // instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::shared_ptr<ScriptedAnswerer> FAnswerer;
    testing::TTempDir FTemp;
};

// With no category present, GetCategories makes the default category's folder and lists it.
TEST_F(ProfileStore, EmptyFolderGetsTheDefaultCategory)
{
    EXPECT_EQ(GetCategories(), QStringList{ QStringLiteral("Allgemein") });
    EXPECT_TRUE(QFileInfo(GetDefaultCategoryFolder()).isDir());
    EXPECT_TRUE(GetCategoryProfiles(QStringLiteral("Allgemein")).isEmpty());
}

TEST_F(ProfileStore, CategoriesAndProfilesAreSortedByName)
{
    for (const char* category : { "zeta", "Alpha", "beta" })
        QDir().mkpath(GetProfilesFolder() + QLatin1String(category));
    // Sorting ignores case first: "Alpha" < "beta" < "zeta", although "Alpha" would come first by
    // exact order anyway, while "C" after "b" below shows case being ignored.
    EXPECT_EQ(GetCategories(), (QStringList{ "Alpha", "beta", "zeta" }));
    // No default category is made while others exist.
    EXPECT_FALSE(QFileInfo::exists(GetDefaultCategoryFolder()));

    for (const char* name : { "b", "C", "a" })
        WriteProfile(QStringLiteral("beta"), QLatin1String(name), "x");
    WriteProfile(QStringLiteral("beta"), QStringLiteral("other"), "x");
    // Renaming to ".xml" shows that only "*.PyxProfile" files are listed.
    QFile::rename(GetProfileFileName(QStringLiteral("beta"), QStringLiteral("other")),
                  GetCategoryFolder(QStringLiteral("beta")) + QStringLiteral("other.xml"));
    EXPECT_EQ(GetCategoryProfiles(QStringLiteral("beta")), (QStringList{ "a", "b", "C" }));
}

TEST_F(ProfileStore, OnlyLoadableProfilesAreListed)
{
    // A profile in a sub-folder of a category cannot be loaded by category and
    // name, so it is not offered.
    WriteProfile(QStringLiteral("Cat"), QStringLiteral("top"), "x");
    const QString nested = GetCategoryFolder(QStringLiteral("Cat")) + QStringLiteral("sub/deep.PyxProfile");
    QDir().mkpath(QFileInfo(nested).absolutePath());
    // An empty file is enough; only its name and place matter.
    QFile(nested).open(QIODevice::WriteOnly);
    EXPECT_EQ(GetCategoryProfiles(QStringLiteral("Cat")), QStringList{ QStringLiteral("top") });
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(GetProfileNames(FTemp.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST_F(ProfileStore, NamesCannotLeaveTheirFolder)
{
    const QString folder = GetProfilesFolder();
    EXPECT_EQ(GetCategoryFolder(QStringLiteral("A")), folder + QStringLiteral("A/"));
    EXPECT_EQ(GetProfileFileName(QStringLiteral("A"), QStringLiteral("b c")),
              folder + QStringLiteral("A/b c.PyxProfile"));
    // Empty, dot names, separators of either kind and a colon must each give an empty path from
    // all three name functions.
    for (const char* bad : { "", ".", "..", "a/b", "../x", "a\\b", "a:b" }) {
        EXPECT_TRUE(GetCategoryFolder(QLatin1String(bad)).isEmpty()) << bad;
        EXPECT_TRUE(GetProfileFileName(QStringLiteral("A"), QLatin1String(bad)).isEmpty()) << bad;
        EXPECT_TRUE(GetSampleProfileFileName(QLatin1String(bad)).isEmpty()) << bad;
    }
}

TEST_F(ProfileStore, SharedFolder)
{
    // No options instance exists yet, so no shared folder can be set.
    EXPECT_TRUE(GetSecondaryProfileFileName(QStringLiteral("a")).isEmpty());
    TOptions& options = TOptions::CreateInstance();
    EXPECT_TRUE(GetSecondaryProfileFileName(QStringLiteral("a")).isEmpty()); // no folder set
    options.FSecondaryProfilePath = FTemp.path();
    EXPECT_EQ(GetSecondaryProfileFileName(QStringLiteral("a")), FTemp.path() + QStringLiteral("/a.PyxProfile"));
    FTemp.writeFile(QStringLiteral("z.PyxProfile"), "x");
    FTemp.writeFile(QStringLiteral("m.PyxProfile"), "x");
    EXPECT_EQ(GetSecondaryProfiles(), (QStringList{ "m", "z" }));
    TOptions::FreeInstance();
}

// Three existing targets, one "Yes" with apply-to-all: a single question about the first file,
// then all three are overwritten.
TEST_F(ProfileStore, ImportWithApplyToAllAsksOnce)
{
    const QString target = GetDefaultCategoryFolder();
    QStringList files;
    for (const char* name : { "a", "b", "c" }) {
        WriteProfile(QStringLiteral("Allgemein"), QLatin1String(name), "old");
        files << FTemp.writeFile(QLatin1String(name) + QStringLiteral(".PyxProfile"), "new");
    }
    // ImportProfiles records the first file's folder in the settings, so an instance is created
    // here and freed at the end.
    TSettings::CreateInstance();
    FAnswerer->FApplyAnswers = { { mrYes, true } };

    EXPECT_EQ(ImportProfiles(files, target), 3);
    EXPECT_EQ(FAnswerer->FApplyCalls, 1);
    EXPECT_EQ(FAnswerer->FTexts.first(),
              QStringLiteral("Das Profil \r\n\"a\"\r\n existiert bereits! Möchten Sie dieses Profil überschreiben?"));
    EXPECT_EQ(FAnswerer->FTexts.last(), QStringLiteral("3 Profile erfolgreich importiert"));
    EXPECT_EQ(FAnswerer->FKinds.back(), TMsgDlgType::mtInformation);
    for (const char* name : { "a", "b", "c" })
        EXPECT_EQ(Read(target + QLatin1String(name) + ProfileExtension()), "new");
    // The recorded folder is that of the first file, the temporary folder.
    EXPECT_EQ(TSettings::Instance()->FLastProfileImportPath, FTemp.path());
    TSettings::FreeInstance();
}

// Files a and b exist in the target; c.txt is new and is copied under the profile extension.
TEST_F(ProfileStore, ImportDecisions)
{
    const QString target = GetDefaultCategoryFolder();
    WriteProfile(QStringLiteral("Allgemein"), QStringLiteral("a"), "old");
    WriteProfile(QStringLiteral("Allgemein"), QStringLiteral("b"), "old");
    const QStringList files{ FTemp.writeFile(QStringLiteral("a.PyxProfile"), "new"),
                             FTemp.writeFile(QStringLiteral("b.PyxProfile"), "new"),
                             FTemp.writeFile(QStringLiteral("c.txt"), "new") };

    // No to all skips the other existing file without asking; a new file is
    // copied, its extension changed.
    FAnswerer->FApplyAnswers = { { mrNo, true } };
    // "No to all" skips a and then b without a second question; only c is copied, so the count is
    // 1.
    EXPECT_EQ(ImportProfiles(files, target), 1);
    EXPECT_EQ(FAnswerer->FApplyCalls, 1);
    EXPECT_EQ(Read(target + QStringLiteral("a.PyxProfile")), "old");
    EXPECT_EQ(Read(target + QStringLiteral("c.PyxProfile")), "new");
    EXPECT_EQ(FAnswerer->FTexts.last(), QStringLiteral("1 Profil erfolgreich importiert"));

    // Cancel ends the import; nothing copied, nothing reported.
    FAnswerer->FTexts.clear();
    FAnswerer->FApplyAnswers = { { mrCancel, false } };
    EXPECT_EQ(ImportProfiles(files, target), 0);
    // The only recorded text is the question itself; a count of 0 brings no report.
    EXPECT_EQ(FAnswerer->FTexts.size(), 1);

    // A file is never imported onto itself.
    FAnswerer->FApplyCalls = 0;
    // Source and target are the same file, so nothing is asked and nothing is copied.
    EXPECT_EQ(ImportProfiles({ target + QStringLiteral("a.PyxProfile") }, target), 0);
    EXPECT_EQ(FAnswerer->FApplyCalls, 0);
    EXPECT_EQ(Read(target + QStringLiteral("a.PyxProfile")), "old");
}

TEST_F(ProfileStore, ImportFolderBecomesCategory)
{
    FTemp.writeFile(QStringLiteral("Mine/one.PyxProfile"), "1");
    FTemp.writeFile(QStringLiteral("Mine/notes.txt"), "n");
    // Only the profile file is copied; notes.txt is left behind, so the count is 1.
    EXPECT_EQ(ImportProfileFolder(FTemp.filePath(QStringLiteral("Mine"))), 1);
    // The imported folder is the only category, so no default category is made.
    EXPECT_EQ(GetCategories(), QStringList{ QStringLiteral("Mine") });
    EXPECT_EQ(GetCategoryProfiles(QStringLiteral("Mine")), QStringList{ QStringLiteral("one") });
    EXPECT_FALSE(QFileInfo::exists(GetCategoryFolder(QStringLiteral("Mine")) + QStringLiteral("notes.txt")));
    EXPECT_EQ(FAnswerer->FTexts.last(), QStringLiteral("1 Profil erfolgreich importiert"));
}

TEST_F(ProfileStore, MoveProfile)
{
    WriteProfile(QStringLiteral("A"), QStringLiteral("p"), "p");
    WriteProfile(QStringLiteral("B"), QStringLiteral("p"), "other");
    const QString source = GetProfileFileName(QStringLiteral("A"), QStringLiteral("p"));
    const QString target = GetProfileFileName(QStringLiteral("B"), QStringLiteral("p"));

    // Onto itself: no question, and the file stays whole.
    EXPECT_FALSE(MoveProfile(source, source));
    // "A/../A" names the same file, which also counts as moving onto itself.
    EXPECT_FALSE(MoveProfile(source, GetProfilesFolder() + QStringLiteral("A/../A/p.PyxProfile")));
    EXPECT_TRUE(FAnswerer->FTexts.isEmpty());
    EXPECT_EQ(Read(source), "p");

    // "No" leaves both files as they were and the move reports false.
    FAnswerer->FBoxAnswers = { kIdNo };
    EXPECT_FALSE(MoveProfile(source, target));
    EXPECT_EQ(Read(source), "p");
    EXPECT_EQ(Read(target), "other");

    // "Yes" replaces the target and the source is gone afterwards.
    FAnswerer->FBoxAnswers = { kIdYes };
    EXPECT_TRUE(MoveProfile(source, target));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(Read(target), "p");

    // A new target is moved to without a question, its folder made.
    const QString fresh = GetProfileFileName(QStringLiteral("C"), QStringLiteral("q"));
    FAnswerer->FTexts.clear();
    EXPECT_TRUE(MoveProfile(target, fresh));
    EXPECT_TRUE(FAnswerer->FTexts.isEmpty());
    EXPECT_EQ(Read(fresh), "p");
}

TEST_F(ProfileStore, Export)
{
    WriteProfile(QStringLiteral("A"), QStringLiteral("a"), "a");
    WriteProfile(QStringLiteral("B"), QStringLiteral("b"), "b");
    const QString out = FTemp.filePath(QStringLiteral("out"));
    QDir().mkpath(out);

    // Each category becomes its own sub-folder of `out`: A/a and B/b, 2 in total.
    EXPECT_EQ(ExportAllProfiles(out), 2);
    EXPECT_EQ(Read(out + QStringLiteral("/A/a.PyxProfile")), "a");
    EXPECT_EQ(Read(out + QStringLiteral("/B/b.PyxProfile")), "b");
    EXPECT_EQ(FAnswerer->FTexts.last(), QStringLiteral("2 Profile erfolgreich exportiert"));

    // Again: one "No to all" holds for both categories.
    WriteProfile(QStringLiteral("A"), QStringLiteral("a"), "a2");
    WriteProfile(QStringLiteral("B"), QStringLiteral("b"), "b2");
    FAnswerer->FApplyCalls = 0;
    // Both targets now exist; one "No to all" answers for category A and again for B, so nothing
    // is copied.
    FAnswerer->FApplyAnswers = { { mrNo, true } };
    EXPECT_EQ(ExportAllProfiles(out), 0);
    EXPECT_EQ(FAnswerer->FApplyCalls, 1);
    EXPECT_EQ(Read(out + QStringLiteral("/B/b.PyxProfile")), "b");

    const QString single = GetProfileFileName(QStringLiteral("A"), QStringLiteral("a"));
    // ExportProfile asks the plain question, so the answer comes from the box script, not the
    // apply-to-all script.
    FAnswerer->FBoxAnswers = { kIdYes };
    EXPECT_EQ(ExportProfile(single, out + QStringLiteral("/A")), 1);
    EXPECT_EQ(Read(out + QStringLiteral("/A/a.PyxProfile")), "a2");

    const QString flat = FTemp.filePath(QStringLiteral("flat"));
    // `flat` does not exist yet; ExportProfiles puts both files directly into it, without category
    // folders.
    EXPECT_EQ(ExportProfiles({ single, GetProfileFileName(QStringLiteral("B"), QStringLiteral("b")) }, flat), 2);
    EXPECT_EQ(Read(flat + QStringLiteral("/b.PyxProfile")), "b2");
    // ExportCategory into the same folder adds the sub-folder B, holding its one profile.
    EXPECT_EQ(ExportCategory(QStringLiteral("B"), flat), 1);
    EXPECT_EQ(Read(flat + QStringLiteral("/B/b.PyxProfile")), "b2");
    EXPECT_EQ(FAnswerer->FTexts.last(), QStringLiteral("1 Profil erfolgreich exportiert"));
}

} // namespace
} // namespace pyrax
