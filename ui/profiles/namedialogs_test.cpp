// The rename dialog in its four modes and the add-category dialog: when
// they can confirm, what they say, and whether they close with the name.

#include "ui/profiles/profilewindows_test.h"

#include "ui/profiles/renameaclorcat.h"

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using NameDialogsTest = testing::ProfileWindowsTest;

// Drives the real dialogs through the fixture's scripted answers and checks, for each case, the
// button state, the single message shown and the returned name.
TEST_F(NameDialogsTest, CheckTheNameBeforeClosing)
{
    // The fixture's temporary directory is the shared folder. Category Allgemein holds Tabs,
    // category Web holds Links, and the shared folder holds Gemeinsam, so each kind of name has
    // something to collide with.
    const QString shared = Dir.path();
    SetSharedFolder(shared);
    WriteProfile(u"Allgemein"_s, u"Tabs"_s);
    WriteProfile(u"Web"_s, u"Links"_s);
    WriteFile(shared + u"/Gemeinsam.PyxProfile"_s);

    // Picks which of the dialog entry points a case calls.
    enum TAsk { askAction, askProfile, askShared, askCategory, askNewCategory };
    struct TCase {
        TAsk Ask;
        QString Old, Typed;
        // ByEnter confirms by the Enter key instead of the button. The Enter cases with a disabled
        // button show that Enter still runs CheckNewName: the unchanged action name closes the
        // dialog, while the unchanged profile name Tabs is refused as taken.
        bool ByEnter;
        bool Enabled;
        QString Message;
        // Closed decides the expected answer: the typed text when the dialog closed, an empty
        // string otherwise.
        bool Closed;
    };
    // Profile renames are checked only within category Allgemein, so Links, which lives in Web, is
    // free there.
    const TCase cases[] = {
        // Actions take any text other than blanks.
        { askAction, u"Ersetzen"_s, u"Ersetzen: a/b"_s, false, true, u""_s, true },
        { askAction, u"Ersetzen"_s, u"Ersetzen"_s, false, false, u""_s, false },
        { askAction, u"Ersetzen"_s, u"Ersetzen"_s, true, false, u""_s, true }, // Enter also with the old name
        { askAction, u"Ersetzen"_s, u"   "_s, true, false, u""_s, false },
        // A profile of the category.
        { askProfile, u"Tabs"_s, u"Leerzeichen"_s, false, true, u""_s, true },
        { askProfile, u"Tabs"_s, u"Links"_s, false, true, u""_s, true }, // taken in another category only
        { askProfile, u"Tabs"_s, u"Tabs"_s, true, false,
          u"Es existiert bereits ein Profil mit dem Namen:\r\n\"Tabs\""_s, false },
        { askProfile, u"Tabs"_s, u".."_s, false, true,
          u"Dieser Name kann nicht als Dateiname verwendet werden:\r\n\"..\""_s, false },
        // A profile of the shared folder.
        { askShared, u"Alt"_s, u"Gemeinsam"_s, false, true,
          u"Es existiert bereits ein Profil mit dem Namen:\r\n\"Gemeinsam\""_s, false },
        { askShared, u"Alt"_s, u"Frei"_s, false, true, u""_s, true },
        // Categories.
        { askCategory, u"Allgemein"_s, u"Web"_s, false, true,
          u"Es existiert bereits eine Kategorie mit diesem Namen!\r\n\"Web\""_s, false },
        { askCategory, u"Allgemein"_s, u"Texte"_s, true, true, u""_s, true },
        { askNewCategory, u""_s, u"Web"_s, false, true, u"Es existiert bereits eine Kategorie mit diesem Namen!"_s,
          false },
        { askNewCategory, u""_s, u"Projekte"_s, true, true, u""_s, true },
        { askNewCategory, u""_s, u""_s, true, false, u""_s, false }, // Enter without a name does nothing
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(u"%1: '%2' -> '%3'"_s.arg(int(c.Ask)).arg(c.Old, c.Typed).toStdString());
        // Cleared for every case so that a message from the previous case cannot show up as
        // value(0).
        Desktop.Answerer->Messages.clear();
        // Scripted before the ask call, which opens the dialog and returns its answer.
        AnswerNameDialog(c.Typed, c.ByEnter);
        QString answer;
        switch (c.Ask) {
        case askAction:
            answer = AskNewActionName(c.Old);
            break;
        case askProfile:
            answer = RenameActionList(u"Allgemein"_s, c.Old);
            break;
        case askShared:
            answer = RenameSharedProfile(c.Old);
            break;
        case askCategory:
            answer = RenameCategory(c.Old);
            break;
        case askNewCategory:
            answer = AddCategory();
            break;
        }
        EXPECT_EQ(ButtonEnabled, c.Enabled);
        // value(0) yields an empty string when nothing was shown, so one comparison covers the
        // cases without a message.
        EXPECT_EQ(Desktop.Answerer->Messages.value(0), c.Message);
        // Pins the count to 0 or 1, so a message shown twice would fail.
        EXPECT_EQ(Desktop.Answerer->Messages.size(), c.Message.isEmpty() ? 0 : 1);
        EXPECT_EQ(Closed, c.Closed);
        EXPECT_EQ(answer, c.Closed ? c.Typed : QString());
    }
}

// Prepare alone must set the caption and both edits, restrict input to file names for every mode
// except actions, and leave the button disabled, because the new name still equals the old one.
TEST_F(NameDialogsTest, TheRenameDialogShowsTheModeAndTheOldName)
{
    // A single dialog instance serves all four modes, so every case also checks that Prepare
    // resets what the previous mode set.
    auto* dialog = FormAs<TFormRenameAclOrCat>(TFormId::fiRenameAclOrCat);
    ASSERT_NE(dialog, nullptr);
    struct TCase {
        TActionDisplayMode Mode;
        QString Caption;
        bool FileNamesOnly;
    };
    const TCase cases[] = {
        { TActionDisplayMode::admAction, u"Aktion umbenennen"_s, false },
        { TActionDisplayMode::admActionList, u"Profil umbenennen"_s, true },
        { TActionDisplayMode::admCategory, u"Kategorie umbenennen"_s, true },
        { TActionDisplayMode::admSharedProfile, u"Profil umbenennen"_s, true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption.toStdString());
        // Any exec during a case is rejected and runs no scripted input.
        Desktop.Ui->DialogResult = QDialog::Rejected;
        Desktop.Ui->OnExec = {};
        dialog->Prepare(c.Mode, u"Allgemein"_s, u"Alt"_s);
        EXPECT_EQ(dialog->windowTitle(), c.Caption);
        EXPECT_EQ(testing::FindChildByName<TVYXEdit>(dialog, u"edtOldName"_s)->Text(), u"Alt"_s);
        auto* edit = testing::FindChildByName<TVYXEdit>(dialog, u"edtNewName"_s);
        EXPECT_EQ(edit->Text(), u"Alt"_s);
        EXPECT_EQ(edit->OnlyFileNames(), c.FileNamesOnly);
        EXPECT_FALSE(testing::FindChildByName<TVYXButton>(dialog, u"btnRename"_s)->isEnabled());
        // Before anything is confirmed, the dialog reports no new name.
        EXPECT_TRUE(dialog->NewName().isEmpty());
    }
}

} // namespace
} // namespace pyrax
