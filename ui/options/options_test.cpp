// The options window: what it shows, when "Übernehmen" is enabled, what
// storing does (the language rule, the exclusions, a failed save), and the
// backup limit applied when it closes.

#include "ui/options/options.h"

#include "engine/output/backup.h"
#include "kit/buttons/button.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"
#include "kit/edits/spinedit.h"
#include "runtime/storage/base64.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/writingprogram_test.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::FindChildByName;

// Each row pairs a stored and a system language that differ, so the expected value shows which one
// ShownLanguage used; for example, the third row is not chosen, stored lngDe and system lngEn, so
// lngEn is shown.
TEST(OptionsRules, TheLanguageShownIsTheChosenOneElseTheSystems)
{
    const struct {
        bool Chosen;
        TLanguageType Stored, System, Shown;
    } cases[] = {
        { true, TLanguageType::lngDe, TLanguageType::lngEn, TLanguageType::lngDe },
        { true, TLanguageType::lngEn, TLanguageType::lngDe, TLanguageType::lngEn },
        { false, TLanguageType::lngDe, TLanguageType::lngEn, TLanguageType::lngEn },
        { false, TLanguageType::lngEn, TLanguageType::lngDe, TLanguageType::lngDe },
    };
    // Each case starts from a default TOptions, so only the chosen flag and the stored language
    // vary between rows.
    for (const auto& c : cases) {
        TOptions options;
        options.FLanguageChosen = c.Chosen;
        options.FLanguageType = c.Stored;
        EXPECT_EQ(ShownLanguage(options, c.System), c.Shown);
    }
}

TEST(OptionsRules, EveryEditedOptionCountsAndLineBreaksOfMasksDoNot)
{
    // The default TOptions is the baseline, and each lambda changes exactly one edited field.
    // Because every change must count, each value must differ from that field's default.
    const TOptions stored;
    const std::function<void(TOptions&)> edits[] = {
        [](TOptions& o) { o.FLanguageType = TLanguageType::lngEn; },
        [](TOptions& o) { o.FCheckForUpdates = true; },
        [](TOptions& o) { o.FLimitBackups = true; },
        [](TOptions& o) { o.FMaxBackups = 21; },
        [](TOptions& o) { o.FConfirmBackupDeletion = false; },
        [](TOptions& o) { o.FConfirmClearActionList = false; },
        [](TOptions& o) { o.FDefaultTextEditor = u" "_s; },
        [](TOptions& o) { o.FAnsiAsUtf8 = false; },
        [](TOptions& o) { o.FStartWithFilesTab = true; },
        [](TOptions& o) { o.FSecondaryProfilePath = u"/p"_s; },
        [](TOptions& o) { o.FActiveExclusions.include(TExclusion::xclFiles); },
        [](TOptions& o) { o.SetExcludedFoldersText(u"bin"_s); },
        [](TOptions& o) { o.SetExcludedFilesText(u"*.bak"_s); },
    };
    // The index is streamed into the failure message, so a failing row names the edit that
    // OptionsDiffer missed.
    for (size_t i = 0; i < std::size(edits); ++i) {
        TOptions edited = stored;
        edits[i](edited);
        EXPECT_TRUE(OptionsDiffer(edited, stored)) << i;
    }
    // FLanguageChosen alone must not count, because OptionsDiffer compares the language by
    // LanguageType only.
    TOptions chosen = stored;
    chosen.FLanguageChosen = true;
    EXPECT_FALSE(OptionsDiffer(chosen, stored)) << "the language counts by its type only";

    // The same masks set with LF and with CR LF must compare equal, so the stored Base64 form must
    // not depend on the line break style of the text.
    TOptions lf = stored;
    lf.SetExcludedFoldersText(u"bin\nobj"_s);
    TOptions crlf = stored;
    crlf.SetExcludedFoldersText(u"bin\r\nobj"_s);
    EXPECT_FALSE(OptionsDiffer(lf, crlf));
}

// The fixture finds the controls by their object names, so renaming a control's objectName breaks
// these lookups.
class OptionsWindowTest : public testing::TWritingProgram {
protected:
    void SetUp() override
    {
        TWritingProgram::SetUp();
        Options = FormAs<TFormOptions>(TFormId::fiOptions);
        ASSERT_NE(Options, nullptr);
        // The system language is pinned to German, so the language the window proposes does not
        // depend on the machine that runs the test.
        Options->SystemLanguage = [] { return TLanguageType::lngDe; };
        Apply = FindChildByName<TVYXButton>(Options, u"btnApply"_s);
        Ok = FindChildByName<TVYXButton>(Options, u"btnOK"_s);
        Editor = FindChildByName<TVYXEdit>(Options, u"edtDefaultTextEditor"_s);
        Languages = FindChildByName<QComboBox>(Options, u"cbLngTypes"_s);
        FolderMasks = FindChildByName<TSynEditMemo>(Options, u"memoFolders"_s);
        ExcludeFolders = FindChildByName<QCheckBox>(Options, u"chkExclFolders"_s);
    }
    void TearDown() override
    {
        // The language in effect goes back to German for the next test.
        TOptions::Instance()->FLanguageType = TLanguageType::lngDe;
        // ApplyLanguage makes the language manager follow the reset option again, after a test has
        // switched it to English.
        ApplyLanguage();
        // One test puts a folder at the options file's path, so the folder is removed recursively
        // and an ordinary file is removed as well.
        QDir(GetPathes().OfFile.Options).removeRecursively();
        QFile::remove(GetPathes().OfFile.Options);
        TWritingProgram::TearDown();
    }

    // The click goes through the mouse at the control's centre, so it reaches the control the way
    // a user's click would.
    void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center()); }

    TFormOptions* Options = nullptr;
    TVYXButton* Apply = nullptr;
    TVYXButton* Ok = nullptr;
    TVYXEdit* Editor = nullptr;
    QComboBox* Languages = nullptr;
    TSynEditMemo* FolderMasks = nullptr;
    QCheckBox* ExcludeFolders = nullptr;
};

TEST_F(OptionsWindowTest, ShowsTheStoredOptionsAndApplyFollowsEveryDifference)
{
    TOptions stored;
    stored.FLanguageChosen = true;
    stored.FDefaultTextEditor = u"/usr/bin/editor"_s;
    stored.FLimitBackups = true;
    stored.FMaxBackups = 7;
    stored.FActiveExclusions.include(TExclusion::xclFolders);
    stored.SetExcludedFoldersText(u"bin\nobj"_s);
    // The options are saved to Options.xml, so opening must read them back from the file and not
    // from the options in effect.
    ASSERT_TRUE(stored.Save());

    ShowOptionsDialog(TFormOptions::pgBackups);
    EXPECT_EQ(FindChildByName<QTabWidget>(Options, u"pcOptions"_s)->currentIndex(), TFormOptions::pgBackups);
    EXPECT_EQ(Editor->Text(), u"/usr/bin/editor"_s);
    EXPECT_EQ(FindChildByName<TVYXSpinEdit>(Options, u"spedtMaxBackups"_s)->Value(), 7);
    EXPECT_TRUE(FindChildByName<QCheckBox>(Options, u"chkLimitBackups"_s)->isChecked());
    EXPECT_TRUE(ExcludeFolders->isChecked());
    // The masks were set with LF, yet the memo shows them with CR LF.
    EXPECT_EQ(FolderMasks->text(), u"bin\r\nobj"_s) << "the memo holds CR LF";
    EXPECT_EQ(Languages->currentText(), u"Deutsch"_s);
    EXPECT_FALSE(Apply->isEnabled());

    // After a fresh Prepare, typing the stored value back disables "Übernehmen" again. Dirtiness
    // is a comparison with the stored options, not a record that some edit happened.
    Options->Prepare();
    Editor->SetText(u"/usr/bin/other"_s);
    EXPECT_TRUE(Apply->isEnabled());
    Editor->SetText(u"/usr/bin/editor"_s);
    EXPECT_FALSE(Apply->isEnabled());
    FolderMasks->setText(u"bin\r\nobj\r\nlib"_s);
    EXPECT_TRUE(Apply->isEnabled());
    FolderMasks->setText(u"bin\r\nobj"_s);
    EXPECT_FALSE(Apply->isEnabled());
    FindChildByName<QRadioButton>(Options, u"rbtnTabFiles"_s)->click();
    EXPECT_TRUE(Apply->isEnabled());

    // Stored: "Übernehmen" is off again, the texts trimmed.
    Editor->SetText(u"  /usr/bin/vi "_s);
    // Storing trims the texts: "  /usr/bin/vi " becomes "/usr/bin/vi" both in the options in
    // effect and in the edit control.
    Click(Apply);
    EXPECT_FALSE(Apply->isEnabled());
    EXPECT_EQ(TOptions::Instance()->FDefaultTextEditor, u"/usr/bin/vi"_s);
    EXPECT_EQ(Editor->Text(), u"/usr/bin/vi"_s);
    EXPECT_TRUE(TOptions::Instance()->FStartWithFilesTab);
    // Reading the file again shows what was really saved, with the masks returned in CR LF form.
    TOptions reread;
    reread.Load();
    EXPECT_EQ(reread.FDefaultTextEditor, u"/usr/bin/vi"_s);
    EXPECT_EQ(reread.ExcludedFoldersText(), u"bin\r\nobj"_s);
    EXPECT_EQ(Desktop.Ui->ExecutedDialogs, QStringList({ u"FormOptions"_s }));
}

TEST_F(OptionsWindowTest, TabEntersEachChoiceOfRadioButtonsAtTheOneInEffect)
{
    // With no focused widget the lambda yields an empty name, so the comparison fails instead of
    // dereferencing null.
    const auto focusedName = [] {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QString();
    };
    // The two rounds use opposite choices: UTF-8 pairs with the actions tab, and ANSI with the
    // files tab. Each round therefore checks that Tab lands on the radio button in effect, not on
    // a fixed one.
    for (const bool utf8 : { true, false }) {
        TOptions stored;
        stored.FAnsiAsUtf8 = utf8;
        stored.FStartWithFilesTab = !utf8;
        ASSERT_TRUE(stored.Save());
        ShowOptionsDialog(TFormOptions::pgProgram);
        // Keyboard focus moves only in a shown, active window, so the test waits for both states.
        ASSERT_TRUE(testing::ShowAndWait(Options));
        Options->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Options));
        const QString codePage = utf8 ? u"rbtnUtf8"_s : u"rbtnAnsi"_s;
        const QString startTab = utf8 ? u"rbtnTabActions"_s : u"rbtnTabFiles"_s;

        // Tab from the language list should enter the code page group at its checked button. The
        // next Tab should go to the start tab group, and Backtab should come back.
        Languages->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(Languages, Qt::Key_Tab);
        EXPECT_EQ(focusedName(), codePage);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focusedName(), startTab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusedName(), codePage);
        // The next opening starts where a user would come in.
        Languages->setFocus(Qt::OtherFocusReason);
        // Hiding the window lets the next round's ShowOptionsDialog open it afresh.
        Options->hide();
    }
}

TEST_F(OptionsWindowTest, AProposedLanguageIsAppliedWithTheRestartNoticeWhenStored)
{
    // A fresh installation on an English desktop, the program still German.
    TOptions::Instance()->FLanguageChosen = false;
    TOptions::Instance()->FLanguageType = TLanguageType::lngDe;
    Options->SystemLanguage = [] { return TLanguageType::lngEn; };
    // No language was chosen, so Prepare proposes the system's English. That differs from the
    // stored lngDe, so "Übernehmen" is enabled at once.
    Options->Prepare();
    EXPECT_EQ(Languages->currentText(), u"English"_s);
    EXPECT_TRUE(Apply->isEnabled());

    // Storing marks the language as chosen and switches the language manager. The restart notice
    // and the button caption therefore already appear in English.
    Click(Apply);
    EXPECT_TRUE(TOptions::Instance()->FLanguageChosen);
    EXPECT_EQ(TOptions::Instance()->FLanguageType, TLanguageType::lngEn);
    EXPECT_EQ(TLanguageManager::Instance().Language(), TLanguageType::lngEn);
    EXPECT_EQ(Desktop.Answerer->Messages,
              QStringList({ u"Changing the language requires a restart of the program!"_s }));
    EXPECT_EQ(Apply->Caption(), u"Apply"_s);
    EXPECT_FALSE(Apply->isEnabled());

    // Storing the language in effect again says nothing.
    Click(Ok);
    // OK stores the language that is already in effect, so no second notice is added.
    EXPECT_EQ(Desktop.Answerer->Messages.size(), 1);
}

TEST_F(OptionsWindowTest, TheSystemsLanguageInEffectIsStoredSilently)
{
    TOptions::Instance()->FLanguageChosen = false;
    // The proposed system language equals the stored one, so nothing is dirty. OK still stores the
    // language as chosen, and without a notice.
    Options->Prepare();
    EXPECT_EQ(Languages->currentText(), u"Deutsch"_s);
    EXPECT_FALSE(Apply->isEnabled());
    Click(Ok);
    EXPECT_TRUE(TOptions::Instance()->FLanguageChosen);
    EXPECT_EQ(TOptions::Instance()->FLanguageType, TLanguageType::lngDe);
    EXPECT_TRUE(Desktop.Answerer->Messages.isEmpty());
}

TEST_F(OptionsWindowTest, OnlyChangedExclusionsHaveTheFileListCheckedAgain)
{
    TActionStates& states = TActionStates::Instance();
    // The counter tallies MSG_UPDATE_PREVIEW messages sent while the test runs.
    testing::TMessageCounter previews(MSG_UPDATE_PREVIEW);
    Options->Prepare();
    // The planned counts are taken as a baseline; later counts are compared against them.
    int64_t checked = states.CheckFileParameters().Planned();
    int64_t listed = states.UpdateList().Planned();
    // Changing only the editor leaves the exclusions alone, so no check and no list update is
    // planned, and no preview message is sent.
    Editor->SetText(u"/usr/bin/editor"_s);
    Options->Apply();
    EXPECT_EQ(states.CheckFileParameters().Planned(), checked);
    EXPECT_EQ(states.UpdateList().Planned(), listed);
    EXPECT_EQ(previews.Count, 0);

    // Turning the file exclusion on and setting a mask plans both a check and a list update, and
    // sends exactly one preview message.
    FindChildByName<QCheckBox>(Options, u"chkExclFiles"_s)->click();
    FindChildByName<TSynEditMemo>(Options, u"memoFiles"_s)->setText(u"*.bak"_s);
    Options->Apply();
    EXPECT_GT(states.CheckFileParameters().Planned(), checked);
    EXPECT_GT(states.UpdateList().Planned(), listed);
    EXPECT_EQ(previews.Count, 1);
    EXPECT_EQ(TOptions::Instance()->ExclusionFilter().Files(), QStringList({ u"*.bak"_s }));
    // The options in effect hold the mask as a filter list and also in its Base64 stored form.
    EXPECT_EQ(TOptions::Instance()->FExcludedFiles, EncodeBase64(u"*.bak"_s));
}

TEST_F(OptionsWindowTest, AFailedSaveIsReportedAndTheOptionsStayInEffect)
{
    // Options.xml cannot be replaced: a folder holds its name.
    ASSERT_TRUE(QDir().mkpath(GetPathes().OfFile.Options));
    Options->Prepare();
    Editor->SetText(u"/usr/bin/kept"_s);
    // Apply returns false, and exactly one message, the German save error, reports the failure.
    EXPECT_FALSE(Options->Apply());
    ASSERT_EQ(Desktop.Answerer->Messages.size(), 1);
    EXPECT_TRUE(Desktop.Answerer->Messages.front().startsWith(u"Beim Speichern ist ein Fehler aufgetreten!"_s));
    // Despite the failed save, the edited value stays in the options in effect.
    EXPECT_EQ(TOptions::Instance()->FDefaultTextEditor, u"/usr/bin/kept"_s);
    Options->done(QDialog::Accepted);

    // The next opening shows the options in effect, not the older file.
    Options->Prepare();
    // After the failed save, opening shows the options in effect rather than reading the older
    // file.
    EXPECT_EQ(Editor->Text(), u"/usr/bin/kept"_s);
    Options->done(QDialog::Rejected);
}

TEST_F(OptionsWindowTest, ClosingAppliesTheBackupLimit)
{
    Dir.writeFile(u"a.txt"_s, "a");
    QStringList archives;
    // Three backups of one file are committed an hour apart, so the last one made is the newest.
    for (int hour = 1; hour <= 3; ++hour) {
        TBackup backup(GetPathes().OfFolder.Backups, QDateTime(QDate(2024, 5, 1), QTime(hour, 0)));
        ASSERT_TRUE(backup.Add(Dir.filePath(u"a.txt"_s)));
        ASSERT_TRUE(backup.Commit());
        archives << backup.ZipFileName();
    }
    Options->Prepare();
    auto* spin = FindChildByName<TVYXSpinEdit>(Options, u"spedtMaxBackups"_s);
    EXPECT_EQ(spin->MinValue(), 1);
    EXPECT_EQ(spin->MaxValue(), 10000);
    // The spin edit allows 1 to 10000, so setting 0 is raised to 1.
    spin->SetValue(0);
    EXPECT_EQ(spin->Value(), 1);
    FindChildByName<QCheckBox>(Options, u"chkLimitBackups"_s)->click();
    // Judging by the edit list above, the deletion question is on by default; this click turns it
    // off, so closing deletes without asking.
    FindChildByName<QCheckBox>(Options, u"chkConfirmBackupDeletion"_s)->click();
    Click(Ok);
    // With the limit set to 1, closing keeps only the newest archive.
    EXPECT_EQ(ListBackupArchives(GetPathes().OfFolder.Backups), QStringList({ archives.back() }));
}

TEST_F(OptionsWindowTest, TheBrowseButtonsAskTheDesktop)
{
    Options->Prepare();
    ASSERT_TRUE(testing::ShowAndWait(Options));
    // The stubbed desktop answers the file and folder dialogs with these prepared values.
    Desktop.Ui->OpenFiles = { u"/usr/bin/kate"_s };
    Click(FindChildByName<QPushButton>(Options, u"btnDefaultTextEditor"_s));
    EXPECT_EQ(Editor->Text(), u"/usr/bin/kate"_s);
    Desktop.Ui->ExistingFolder = u"/srv/profile"_s;
    Click(FindChildByName<QPushButton>(Options, u"btnSecondaryProfilePath"_s));
    EXPECT_EQ(FindChildByName<TVYXEdit>(Options, u"edtSecondaryProfilePath"_s)->Text(), u"/srv/profile"_s);
    // Asked records each question the window put to the desktop: its title, its start folder
    // (empty here) and, for files, its filter.
    EXPECT_EQ(Desktop.Ui->Asked,
              QStringList({ u"open file: Texteditor wählen in  Alle Dateien (*)"_s, u"folder: Ordner wählen in "_s }));
    Options->done(QDialog::Rejected);
}

} // namespace
} // namespace pyrax
