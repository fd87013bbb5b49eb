// The load and the save dialog: when they can confirm, what they answer,
// and the name the save dialog starts with.

#include "ui/profiles/profilewindows_test.h"

#include "engine/actions/actionlist.h"
#include "engine/config/settings.h"
#include "ui/frames/frametesting_test.h"
#include "ui/profiles/acloverview.h"
#include "ui/profiles/profileload.h"
#include "ui/profiles/profilesave.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// Extends the profile window bench with a helper that opens the save dialog through the form
// access and reads the name field it shows.
class ProfileDialogsTest : public testing::ProfileWindowsTest {
protected:
    // The name field and whether "Speichern" is enabled as the save dialog
    // opens for `category` and `name`; the dialog is then cancelled.
    QString OpenSaveDialog(const QString& category, const QString& name)
    {
        QString shown;
        // Rejected makes the fake exec end the dialog as cancelled after OnExec, so every call
        // also checks that a cancelled save answers no name.
        Desktop.Ui->DialogResult = QDialog::Rejected;
        // The field is read inside OnExec, while the fake desktop runs the prepared dialog.
        Desktop.Ui->OnExec = [&shown](QDialog& dialog) {
            shown = testing::FindChildByName<TVYXEdit>(&dialog, u"edtName"_s)->Text();
        };
        TProfileLoadInfo info;
        ShowProfileSaveDialog(category, name, info);
        EXPECT_TRUE(info.Name.isEmpty()) << "a cancelled dialog answers no name";
        return shown;
    }
};

TEST_F(ProfileDialogsTest, TheSaveDialogStartsWithTheNameOfAnExistingProfileOnly)
{
    // A profile carrying the German new-list name exists in "Allgemein", so the test shows that
    // the new-list rule outweighs an existing file.
    WriteProfile(u"Allgemein"_s, u"Neue Aktionsliste"_s);
    WriteProfile(u"Web"_s, u"Links"_s);
    EXPECT_EQ(OpenSaveDialog(u"Web"_s, u"Links"_s), u"Links"_s);
    EXPECT_EQ(OpenSaveDialog(u"Allgemein"_s, u"Neue Aktionsliste"_s), QString())
        << "a new list starts empty, even beside a profile of that name";
    // An earlier showing in this test filled the field with "Links". An unknown name in the same
    // category must leave it empty, not keep that text.
    EXPECT_EQ(OpenSaveDialog(u"Web"_s, u"Gelöscht"_s), QString()) << "no name of the earlier showing stays";
    // "Weg" has no folder, so the overview finds no such profile and the name is dropped.
    EXPECT_EQ(OpenSaveDialog(u"Weg"_s, u"Links"_s), QString()) << "the category is gone";
    EXPECT_EQ(OpenSaveDialog(QString(), TOpActionList::Instance()->ListName()), QString());
}

TEST_F(ProfileDialogsTest, TheSaveDialogStartsEmptyForANewListInEnglish)
{
    // While english lives, Tr answers English. The new-list name is then recognised both as
    // translated and in German.
    testing::TEnglishLanguage english;
    WriteProfile(u"Allgemein"_s, u"New action list"_s);
    EXPECT_EQ(Tr(u"Neue Aktionsliste"_s), u"New action list"_s);
    EXPECT_EQ(OpenSaveDialog(u"Allgemein"_s, u"New action list"_s), QString());
    EXPECT_EQ(OpenSaveDialog(u"Allgemein"_s, u"Neue Aktionsliste"_s), QString());
    WriteProfile(u"Allgemein"_s, u"Tabs"_s);
    // An ordinary profile name is still shown under English, so the rule blocks only the new-list
    // names.
    EXPECT_EQ(OpenSaveDialog(u"Allgemein"_s, u"Tabs"_s), u"Tabs"_s);
}

TEST_F(ProfileDialogsTest, TheSaveDialogAnswersCategoryAndTypedName)
{
    WriteProfile(u"Allgemein"_s, u"Tabs"_s);
    WriteProfile(u"Web"_s, u"Links"_s);
    // Both flags start opposite to the expected values, so an OnExec that never ran fails both
    // checks.
    bool enabledEmpty = true;
    bool enabledTyped = false;
    Desktop.Ui->OnExec = [&](QDialog& dialog) {
        // The dialog is shown and laid out before any input, so key and text events reach visible
        // widgets.
        ASSERT_TRUE(testing::ShowAndWait(&dialog));
        auto* save = qobject_cast<TFormProfileSave*>(&dialog);
        auto* edit = testing::FindChildByName<TVYXEdit>(&dialog, u"edtName"_s);
        auto* button = testing::FindChildByName<TVYXButton>(&dialog, u"btnSave"_s);
        // Two spaces are no name, so "Speichern" must be disabled.
        edit->SetText(u"  "_s);
        enabledEmpty = button->isEnabled();
        edit->SetText(u"Neu"_s);
        // Saving: another category keeps the name typed.
        save->Overview()->SelectList(u"Web"_s, QString());
        // Read after the switch to "Web" with no profile chosen. The typed "Neu" is kept and a
        // category is chosen, so saving is allowed.
        enabledTyped = button->isEnabled();
        // Enter in the edit is expected to close the dialog the way "Speichern" does.
        QTest::keyClick(edit->Edit(), Qt::Key_Return);
        // Visibility right after the key tells whether the dialog accepted.
        Closed = !dialog.isVisible();
    };
    TProfileLoadInfo info;
    ShowProfileSaveDialog(u"Allgemein"_s, u"Tabs"_s, info);
    EXPECT_FALSE(enabledEmpty);
    EXPECT_TRUE(enabledTyped);
    EXPECT_TRUE(Closed);
    // The answer carries the category chosen inside the dialog, not the "Allgemein" it opened
    // with.
    EXPECT_EQ(info.ProfileType, TProfileType::proUser);
    EXPECT_EQ(info.Category, u"Web"_s);
    EXPECT_EQ(info.Name, u"Neu"_s);

    // A name that would leave the category is refused.
    Desktop.Ui->OnExec = [this](QDialog& dialog) {
        ASSERT_TRUE(testing::ShowAndWait(&dialog));
        // ".." is refused by the name check, which shows one warning and keeps the dialog open.
        testing::FindChildByName<TVYXEdit>(&dialog, u"edtName"_s)->SetText(u".."_s);
        Click(testing::FindChildByName<TVYXButton>(&dialog, u"btnSave"_s));
        Closed = !dialog.isVisible();
    };
    // Cleared so that the count below holds only this showing's warning.
    Desktop.Answerer->Messages.clear();
    ShowProfileSaveDialog(u"Allgemein"_s, u"Tabs"_s, info);
    EXPECT_FALSE(Closed);
    EXPECT_EQ(Desktop.Answerer->Messages.size(), 1);
    // "Speichern" never succeeded, so FOkClicked stayed false and Choice answers no name, however
    // exec ends.
    EXPECT_TRUE(info.Name.isEmpty());
}

TEST_F(ProfileDialogsTest, LoadIsEnabledWhileThePageShownHasAProfileChosen)
{
    WriteProfile(u"Allgemein"_s, u"Tabs"_s);
    WriteProfile(u"Web"_s, u"Links"_s);
    auto* load = FormAs<TFormProfileLoad>(TFormId::fiProfileLoad);
    ASSERT_NE(load, nullptr);
    auto* button = testing::FindChildByName<TVYXButton>(load, u"btnLoad"_s);
    auto* pages = testing::FindChildByName<QTabWidget>(load, u"pcProfiles"_s);
    auto* examples = testing::FindChildByName<QTreeWidget>(load, u"lvExamples"_s);

    // A fresh form shows the user page first, and Prepare leaves nothing chosen, so "Laden" starts
    // disabled.
    load->Prepare(QString(), QString());
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_FALSE(button->isEnabled());
    // Choosing a profile makes the overview emit Change, which sets FUserSel.
    load->Overview()->SelectList(u"Web"_s, u"Links"_s);
    EXPECT_TRUE(button->isEnabled());
    // On the examples page the button follows FExampleSel alone.
    pages->setCurrentIndex(1);
    EXPECT_FALSE(button->isEnabled()) << "no example chosen";
    EXPECT_EQ(examples->topLevelItemCount(), GetSampleProfiles().size());
    // The examples come from the current language's sample profiles; these checks run only when
    // any exist.
    if (examples->topLevelItemCount() > 0) {
        examples->setCurrentItem(examples->topLevelItem(0));
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(load->ListInfo().ProfileType, TProfileType::proSample);
        EXPECT_EQ(load->ListInfo().Name, examples->topLevelItem(0)->text(0));
    }
    // Back on the user page the earlier profile still counts, because FUserSel was kept.
    pages->setCurrentIndex(0);
    EXPECT_TRUE(button->isEnabled());
    // A category without a profile leaves the overview's name empty, so FUserSel turns false.
    load->Overview()->SelectList(u"Allgemein"_s, QString());
    EXPECT_FALSE(button->isEnabled()) << "another category forgets the profile";

    // Through the form access: "Laden" answers the choice.
    Desktop.Ui->OnExec = [this](QDialog& dialog) {
        ASSERT_TRUE(testing::ShowAndWait(&dialog));
        auto* form = qobject_cast<TFormProfileLoad*>(&dialog);
        form->Overview()->SelectList(u"Allgemein"_s, u"Tabs"_s);
        Click(testing::FindChildByName<TVYXButton>(&dialog, u"btnLoad"_s));
        Closed = !dialog.isVisible();
    };
    TProfileLoadInfo info;
    ShowProfileLoadDialog(info);
    EXPECT_TRUE(Closed);
    EXPECT_EQ(info.ProfileType, TProfileType::proUser);
    EXPECT_EQ(info.Category, u"Allgemein"_s);
    EXPECT_EQ(info.Name, u"Tabs"_s);

    // Closed otherwise: no name.
    Desktop.Ui->OnExec = [](QDialog& dialog) {
        qobject_cast<TFormProfileLoad*>(&dialog)->Overview()->SelectList(u"Allgemein"_s, u"Tabs"_s);
    };
    ShowProfileLoadDialog(info);
    EXPECT_TRUE(info.Name.isEmpty());
}

TEST_F(ProfileDialogsTest, BothDialogsTakeTheStoredSize)
{
    // Sets the stored size, then sends the settings-loaded message. Each dialog's OnMessage
    // applies it, and expanding to the minimum size hint leaves 900 × 600 unchanged here.
    TSettings::Instance()->WindowSize(TSizedWindow::swProfile).Width = 900;
    TSettings::Instance()->WindowSize(TSizedWindow::swProfile).Height = 600;
    TMessenger::Instance().InformReceivers(MSG_SETTINGS_LOADED);
    EXPECT_EQ(Form(TFormId::fiProfileLoad)->size(), QSize(900, 600));
    EXPECT_EQ(Form(TFormId::fiProfileSave)->size(), QSize(900, 600));
    // Only the load dialog is asked to store its size, and it writes into a fresh TSettings rather
    // than the instance.
    Form(TFormId::fiProfileLoad)->resize(800, 500);
    TSettings settings;
    FormAs<IAmForm>(TFormId::fiProfileLoad)->StoreSettings(settings);
    EXPECT_EQ(settings.WindowSize(TSizedWindow::swProfile).Width, 800);
    EXPECT_EQ(settings.WindowSize(TSizedWindow::swProfile).Height, 500);
}

} // namespace
} // namespace pyrax
