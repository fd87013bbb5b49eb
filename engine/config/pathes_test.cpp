/*
 * Checks how the paths are composed, against QStandardPaths' generic data location and the
 * application's own folder. Also covers the language-folder choice before and after the
 * program-wide options exist, the launcher fallback of GetProgramCommand, and both save-error
 * dialogs through a fake message answerer. The tests share program-wide state: the options
 * instance, command-line mode, the message answerer and the options file in the data folder. Each
 * test restores what it changes, so the others see the initial state. XDG_DATA_HOME is expected to
 * point to a test folder.
 */
#include "engine/config/pathes.h"

#include "engine/config/options.h"
#include "engine/config/parammanager.h"
#include "runtime/system/messagedialog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

QString DataHome()
{
    // The location has no trailing '/', which is why the expected paths below begin with
    // "/Pyrax/".
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

TEST(Pathes, DataFolderAndFiles)
{
    const QString data = DataHome() + QStringLiteral("/Pyrax/1.0.0/");
    EXPECT_EQ(GetAppDataFolder(), DataHome() + QStringLiteral("/Pyrax/"));
    EXPECT_EQ(GetDataFolder(), data);
    // Tests never reach the user's real folder.
    EXPECT_TRUE(data.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));

    const TPathes p = GetPathes();
    EXPECT_EQ(p.OfFile.DefaultValues, data + QStringLiteral("DefaultValues.xml"));
    EXPECT_EQ(p.OfFile.Options, data + QStringLiteral("Options.xml"));
    EXPECT_EQ(p.OfFile.Settings, data + QStringLiteral("Settings.xml"));
    EXPECT_EQ(p.OfFile.RecentlyUsedProfiles, data + QStringLiteral("RecentlyUsedProfiles.xml"));
    EXPECT_EQ(p.OfFile.RecentlyUsedSearchFolders, data + QStringLiteral("RecentlyUsedSearchFolders.dat"));
    EXPECT_EQ(p.OfFile.RecentlyUsedSearchFilters, data + QStringLiteral("RecentlyUsedSearchFilters.dat"));
    EXPECT_EQ(p.OfFolder.Profiles, data + QStringLiteral("Profiles/"));
    EXPECT_EQ(p.OfFolder.Backups, data + QStringLiteral("Backups/"));
    // Compared against GetLanguageFolder() rather than a fixed path, because the result depends on
    // the options and on the system language.
    EXPECT_EQ(p.OfFolder.ProfileSamples, GetLanguageFolder() + QStringLiteral("Profiles/"));
}

TEST(Pathes, LanguageFolder)
{
    // Written out by hand with '/', mirroring what WithDelimiter adds, so a missing or doubled
    // separator in GetProgramFolder would fail here.
    const QString program = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    EXPECT_EQ(GetProgramFolder(), program);
    EXPECT_EQ(GetLanguageFolder(TLanguageType::lngEn), program + QStringLiteral("Languages/lngEn/"));
    EXPECT_EQ(GetLanguageFolder(TLanguageType::lngDe), program + QStringLiteral("Languages/lngDe/"));
}

// Without the launcher beside it, the program is started by its own file.
TEST(Pathes, ProgramCommandWithoutALauncherIsTheProgramItself)
{
    // On a machine where the launcher exists, GetProgramCommand would rightly return it, so the
    // expectation below cannot hold.
    if (QFileInfo::exists(GetProgramFolder() + QStringLiteral("pyrax")))
        GTEST_SKIP() << "a launcher lies beside the tests";
    EXPECT_EQ(GetProgramCommand(), QCoreApplication::applicationFilePath());
}

// Before the program-wide options exist, the options file decides, but only
// when it records a chosen language.
TEST(Pathes, LanguageFolderBeforeTheOptionsExist)
{
    // Without the instance, GetLanguageFolder takes the file branch; the first expectation also
    // needs the data folder to hold no options file yet.
    TOptions::FreeInstance();
    const QString system = GetLanguageFolder(TLanguageManager::GetSystemLanguageType());
    const QString file = GetPathes().OfFile.Options;
    EXPECT_EQ(GetLanguageFolder(), system); // no file

    // The other language than the system's, so that the cases differ.
    const TLanguageType other =
        TLanguageManager::GetSystemLanguageType() == TLanguageType::lngDe ? TLanguageType::lngEn : TLanguageType::lngDe;
    TOptions stored;
    stored.FLanguageType = other;
    // The file records a language different from the system's but not as chosen, so
    // GetLanguageFolder must still fall back to the system language.
    stored.FLanguageChosen = false;
    // Save writes the same options file that GetLanguageFolder reads, the one removed again at the
    // end.
    ASSERT_TRUE(stored.Save());
    EXPECT_EQ(GetLanguageFolder(), system);
    stored.FLanguageChosen = true;
    ASSERT_TRUE(stored.Save());
    EXPECT_EQ(GetLanguageFolder(), GetLanguageFolder(other));

    // The program-wide options hold the language once they exist.
    TOptions::CreateInstance().FLanguageType = TLanguageType::lngEn;
    EXPECT_EQ(GetLanguageFolder(), GetLanguageFolder(TLanguageType::lngEn));
    TOptions::FreeInstance();
    // Removes the file so that later tests, and the next run's "no file" case, start without it.
    QFile::remove(file);
}

// Records the text, kind and buttons of the last dialog and answers OK. Both kinds of question
// increase FCalls, so any unexpected dialog shows up in the count.
class FakeAnswerer : public IMessageAnswerer {
public:
    int AskMessageBox(const QString& text, const QString&, TMsgDlgType kind, TMsgButtonKind buttons) override
    {
        ++FCalls;
        FText = text;
        FKind = kind;
        FButtons = buttons;
        return kIdOk;
    }
    TApplyToAllAnswer AskApplyToAll(const QString&, TMsgDlgButtons, const QString&) override
    {
        ++FCalls;
        return {};
    }
    int FCalls = 0;
    QString FText;
    // Both start values differ from the ones expected later, so equality proves that the dialog
    // set them.
    TMsgDlgType FKind = TMsgDlgType::mtCustom;
    TMsgButtonKind FButtons = TMsgButtonKind::mbkYesNo;
};

TEST(Pathes, SaveErrorMessages)
{
    auto answerer = std::make_shared<FakeAnswerer>();
    SetMessageAnswerer(answerer);
    ShowSaveError();
    EXPECT_EQ(answerer->FCalls, 1);
    EXPECT_EQ(answerer->FKind, TMsgDlgType::mtError);
    EXPECT_EQ(answerer->FButtons, TMsgButtonKind::mbkOk);
    EXPECT_EQ(answerer->FText,
              QStringLiteral("Beim Speichern ist ein Fehler aufgetreten! Bitte stellen Sie sicher, dass das "
                             "Programm für den in den Optionen ausgewählten Speicherordner Schreibrechte hat!"));
    // Proves that showing the message registered its text for translation, with no explicit
    // RegisterSaveErrorTexts call in the test.
    EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(answerer->FText));

    ShowOptionsSaveError();
    EXPECT_EQ(answerer->FCalls, 2);
    EXPECT_EQ(answerer->FText,
              QStringLiteral("Beim Speichern ist ein Fehler aufgetreten! Bitte stellen Sie sicher, dass das "
                             "Programm für den ausgewählten Speicherordner Schreibrechte hat oder wählen Sie "
                             "einen anderen Ordner!"));

    // A command-line run shows nothing.
    TParamManager::Instance().SetCmdMode(true);
    ShowSaveError();
    ShowOptionsSaveError();
    // Reset before the check so that later tests run outside command-line mode.
    TParamManager::Instance().SetCmdMode(false);
    EXPECT_EQ(answerer->FCalls, 2);
    // Detaches the fake so that later dialogs do not reach an object the test no longer checks.
    SetMessageAnswerer(nullptr);
}

} // namespace
} // namespace pyrax
