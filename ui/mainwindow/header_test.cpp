// The header bar: saving the free text (encodings offered, bytes written,
// failures reported), the switches, the menus and when its buttons work.

#include "ui/mainwindow/header.h"

#include "engine/actions/actionlist.h"
#include "engine/actions/profilehistory.h"
#include "engine/actions/profileio.h"
#include "engine/config/settings.h"
#include "engine/processing/preview.h"
#include "engine/processing/processingmanager.h"
#include "engine/sources/fileinfo.h"
#include "engine/sources/sources.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/button.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/jqcheckbox.h"
#include "runtime/encodings/groups.h"
#include "testing/scheduler.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"
#include "ui/shell/textsave.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::FindChildByName;

TEST(FreeTextSaving, OffersEveryCodePageOfTheGroupsAndUtf8WithoutMark)
{
    // The choices are built with German texts, so the "(ohne BOM)" suffix checked below is the
    // German one.
    const QList<TEncodingChoice> choices = FreeTextEncodingChoices(TLanguageType::lngDe);
    qsizetype codePages = 0;
    for (const TEncodingGroup& group : TEncodingGroups())
        codePages += group.CodePages().size();
    // The list holds one entry per code page of every encoding group, plus exactly one extra
    // entry: UTF-8 without a byte order mark.
    EXPECT_EQ(choices.size(), codePages + 1);

    // PreselectedEncoding returns the index of the first entry with the given code page. For 65001
    // that is the UTF-8 entry with mark, so the entry without mark must sit directly after it.
    const int utf8 = PreselectedEncoding(choices, 65001);
    ASSERT_LT(utf8 + 1, choices.size());
    EXPECT_EQ(choices.at(utf8).CodePage, 65001u);
    EXPECT_EQ(choices.at(utf8).Bom, TBomType::bomUTF8);
    EXPECT_EQ(choices.at(utf8 + 1).CodePage, 65001u);
    EXPECT_EQ(choices.at(utf8 + 1).Bom, TBomType::bomUnknown);
    // The mark-less entry is named like its neighbour with the suffix appended, so both read alike
    // in the dialog.
    EXPECT_EQ(choices.at(utf8 + 1).Text, choices.at(utf8).Text + u" (ohne BOM)"_s);
    int withoutMark = 0;
    for (const TEncodingChoice& choice : choices)
        withoutMark += choice.Text.contains(u"(ohne BOM)"_s);
    // Only the UTF-8 entry gets a mark-less twin. The UTF-16 and UTF-32 pages below are offered
    // with their mark only.
    EXPECT_EQ(withoutMark, 1);

    // Each wide Unicode page is paired with its own mark type. The single-byte pages 1252 and 437
    // carry no mark.
    const struct {
        std::uint32_t CodePage;
        TBomType Bom;
    } marks[] = { { 1200, TBomType::bomUTF16LE },  { 1201, TBomType::bomUTF16BE }, { 12000, TBomType::bomUTF32LE },
                  { 12001, TBomType::bomUTF32BE }, { 1252, TBomType::bomUnknown }, { 437, TBomType::bomUnknown } };
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark.CodePage);
        const int index = PreselectedEncoding(choices, mark.CodePage);
        EXPECT_EQ(choices.at(index).CodePage, mark.CodePage);
        EXPECT_EQ(choices.at(index).Bom, mark.Bom);
        // Every entry is named "<group> - <encoding>", which the " - " separator checks.
        EXPECT_TRUE(choices.at(index).Text.contains(u" - "_s));
    }
    // A code page missing from every group falls back to the first entry, index 0, rather than
    // failing.
    EXPECT_EQ(PreselectedEncoding(choices, 999999), 0);
    // Each entry names its group first.
    const TEncodingGroups groups;
    // The first entry belongs to the first group, so its name starts with that group's name.
    EXPECT_TRUE(choices.front().Text.startsWith(groups.front().GetName() + u" - "_s));
}

TEST(FreeTextSaving, WritesTheMarkOfTheChosenEntry)
{
    // The temporary folder is removed when the test ends.
    testing::TTempDir dir;
    const QList<TEncodingChoice> choices = FreeTextEncodingChoices(TLanguageType::lngDe);
    // "Grüße\r\n" has 7 characters. In UTF-16 LE that is 2 mark bytes plus 7 × 2 bytes, the 16
    // bytes given in the first case.
    const QString text = u"Grüße\r\n"_s;
    const int utf8 = PreselectedEncoding(choices, 65001);
    const struct {
        const char* Name;
        int Index;
        QByteArray Bytes;
    } cases[] = {
        { "UTF-16 LE", PreselectedEncoding(choices, 1200), QByteArray("\xff\xfeG\0r\0\xfc\0\xdf\0e\0\r\0\n\0", 16) },
        { "UTF-8 with mark", utf8,
          QByteArray("\xef\xbb\xbfGr\xc3\xbc\xc3\x9f"
                     "e\r\n") },
        { "UTF-8 without mark", utf8 + 1,
          QByteArray("Gr\xc3\xbc\xc3\x9f"
                     "e\r\n") },
        { "Windows-1252", PreselectedEncoding(choices, 1252),
          QByteArray("Gr\xfc\xdf"
                     "e\r\n") },
    };
    // All cases write the same file name, so each check reads only the bytes of its own save.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each entry decides both the encoding and whether a mark precedes the text.
        const TResult<void, TCodePageError> saved = SaveTextAs(dir.filePath(u"out.txt"_s), text, choices.at(c.Index));
        ASSERT_TRUE(saved) << saved.ErrorText().toStdString();
        EXPECT_EQ(dir.readFile(u"out.txt"_s), c.Bytes);
    }
    // A character the page cannot hold: nothing written, the reason given.
    const TResult<void, TCodePageError> greek =
        SaveTextAs(dir.filePath(u"greek.txt"_s), u"Ωmega"_s, choices.at(PreselectedEncoding(choices, 1252)));
    EXPECT_FALSE(greek);
    EXPECT_FALSE(greek.ErrorText().isEmpty());
    // No partial or empty file is left behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"greek.txt"_s)));
}

TEST(FreeTextSaving, DialogFiltersFromDescriptionAndPatternPairs)
{
    // Each description is paired with its pattern. The pattern "*.*" becomes "*", so files without
    // an extension are listed too.
    EXPECT_EQ(DialogFilters(u"Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*"_s),
              QStringList({ u"Textdateien (*.txt)"_s, u"Alle Dateien (*)"_s }));
    // When a description has no parentheses, its patterns are appended in them, with the
    // semicolons turned into spaces.
    EXPECT_EQ(DialogFilters(u"Text files|*.txt;*.log"_s), QStringList({ u"Text files (*.txt *.log)"_s }));
    // A description without a pattern gives no filter at all.
    EXPECT_TRUE(DialogFilters(u"Ohne Muster"_s).isEmpty());
}

// Records the messages of the header.
class TSent : public IReceiveMessages {
public:
    // The recorder receives messages only while it exists. The destructor unregisters it, so no
    // later message reaches a destroyed object.
    TSent() { TMessenger::Instance().AddReceiver(this); }
    ~TSent() override { TMessenger::Instance().RemoveReceiver(this); }
    // The numbers are kept in the order they were sent, so tests can compare whole sequences.
    void OnMessage(const TMsgInfo& msg) override { Numbers << msg.Msg; }
    QList<int32_t> Numbers;
};

// The program sets its fallback icon theme at start, and the switches whose
// pictures no freedesktop name describes show the project's own even where
// no icon theme is found at all.
TEST(HeaderPictures, SwitchesShowAPictureWithoutAnyIconTheme)
{
    // The fakes stand in for the dialogs and message boxes. The DPI is pinned at 96 so picture
    // sizes do not depend on the machine.
    testing::TFakeDesktop desktop;
    testing::TPinnedDpi dpi(96);
    testing::TTempDir dir;
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString fallback = QIcon::fallbackThemeName();
    // An empty folder as the only search path, plus no fallback name, means no icon theme can be
    // found at all.
    QIcon::setThemeSearchPaths({ dir.path() });
    QIcon::setFallbackThemeName(QString());
    {
        TProgramRun program({});
        program.Start();
        // Starting the program sets "breeze" as the fallback theme.
        EXPECT_EQ(QIcon::fallbackThemeName(), u"breeze"_s);
        auto* header = FormAs<TFormHeader>(TFormId::fiHeader);
        ASSERT_NE(header, nullptr);
        // These three switches must show a picture from the project's own images, since no theme
        // supplies one.
        for (const QString& name : { u"chkVSyncScrolling"_s, u"chkViewEOL"_s, u"chkBatchPreview"_s }) {
            auto* box = FindChildByName<TjqCheckBox>(header, name);
            const TImageList* pictures = box->Styler()->Images().ImageList();
            ASSERT_NE(pictures, nullptr);
            // The picture checked is the one for the inactive, checked look.
            const QIcon icon = pictures->Icon(box->Indices().GetIndex(TVisualState::vstInactive, true));
            EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << name.toStdString();
        }
    }
    // The global icon settings are restored so later tests see the original theme paths.
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setFallbackThemeName(fallback);
}

class HeaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program starts before each test, and the header is looked up as a registered form,
        // not built on its own.
        Program.Start();
        Header = FormAs<TFormHeader>(TFormId::fiHeader);
        ASSERT_NE(Header, nullptr);
        // The buttons are found by object name, so renaming them in the bar breaks these tests.
        Start = FindChildByName<TVYXButton>(Header, u"btnStart"_s);
        Restore = FindChildByName<TVYXButton>(Header, u"btnRestore"_s);
    }

    // Free-text mode, with `edited` as the edited text and no preview due.
    void EditFreeText(const QString& edited)
    {
        TProcessingManager::Instance()->SetUserDefinedMode(TProcessingMode::procFreeText);
        const TActionState& textPreview = TActionStates::Instance().CalculateTextPreview();
        // Switching to free-text mode makes a text preview due. Waiting up to 5 seconds for it to
        // settle ensures the text set next is not replaced by that run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !textPreview.NeedsUpdate() && !textPreview.IsRunning(); }, 5000));
        TProcessingManager::Instance()->SourceInfo().SetPreviewText(edited);
    }

    // A real left click at the centre goes through Qt's event handling, including the enabled
    // check, unlike calling the handler directly.
    void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center()); }

    // Members are built in declaration order and destroyed in reverse. The fake desktop, DPI and
    // folder therefore exist before the program run starts and outlive it.
    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi{ 96 };
    testing::TTempDir Dir;
    TProgramRun Program{ {} };
    TFormHeader* Header = nullptr;
    TVYXButton* Start = nullptr;
    TVYXButton* Restore = nullptr;
};

TEST_F(HeaderTest, SavesTheEditedFreeTextInTheChosenEncoding)
{
    // The header is embedded in the main window's header panel, not shown as a window of its own.
    EXPECT_EQ(Header->parentWidget()->objectName(), u"pnlHeader"_s);
    EditFreeText(u"Grüße\r\n"_s);
    const QList<TEncodingChoice> choices = FreeTextEncodingChoices(TLanguageType::lngDe);
    Desktop.Ui->SaveFile = Dir.filePath(u"frei.txt"_s);
    // The fake save dialog answers with the UTF-16 LE entry and the file name set just above.
    Desktop.Ui->TextSaveEncoding = PreselectedEncoding(choices, 1200);
    ASSERT_TRUE(Start->isEnabled());
    Click(Start);
    ASSERT_EQ(Desktop.Ui->TextSaveRequests.size(), 1);
    const TTextSaveRequest& request = Desktop.Ui->TextSaveRequests.front();
    // The dialog is offered every encoding choice. It preselects the one matching the new code
    // page of the current text's file info.
    EXPECT_EQ(request.Encodings.size(), choices.size());
    EXPECT_EQ(request.SelectedEncoding,
              PreselectedEncoding(choices, TProcessingManager::Instance()->SourceInfo().FileInfo().NewCodePage()));
    // The filters come from the German filter text, in which "*.*" has become "*".
    EXPECT_EQ(request.Filters, QStringList({ u"Textdateien (*.txt)"_s, u"Alle Dateien (*)"_s }));
    EXPECT_EQ(request.DefaultSuffix, u"txt"_s);
    // With the UTF-16 LE entry chosen, the file starts with the mark, followed by two bytes per
    // character.
    EXPECT_EQ(Dir.readFile(u"frei.txt"_s), QByteArray("\xff\xfeG\0r\0\xfc\0\xdf\0e\0\r\0\n\0", 16));
    // A successful save shows no message box.
    EXPECT_TRUE(Desktop.Answerer->Messages.isEmpty());
}

// "Speichern..." while the preview of a newly typed text is still due: the
// click returns at once, the button rests, and the save follows the
// preview's end with the text of the current text, never the older one.
TEST_F(HeaderTest, ASaveWhileThePreviewIsDueWaitsForItsEndWithoutANestedLoop)
{
    EditFreeText(u"alt"_s);
    // Setting a new original text and asking for a preview makes the preview due again. The
    // waiting save must then use "neu", not the older "alt".
    TProcessingManager::Instance()->SourceInfo().SetOriginalText(u"neu"_s);
    TPreview::Instance()->UpdateSelected();
    Desktop.Ui->SaveFile = Dir.filePath(u"frei.txt"_s);
    bool posted = false;
    // A timer posted before the click runs only if something dispatches events. The click is
    // expected to return without doing so.
    QTimer::singleShot(0, Header, [&] { posted = true; });
    Click(Start);
    EXPECT_FALSE(posted) << "the click handles no event of its own";
    EXPECT_TRUE(Desktop.Ui->TextSaveRequests.isEmpty()) << "not before the preview has ended";
    EXPECT_FALSE(Start->isEnabled());
    // A second request while a save waits returns false and does not queue another dialog.
    EXPECT_FALSE(Header->SaveFreeText()) << "asked again: still waiting, no second save";

    // The save happens when the preview ends, so the test polls for the file for up to 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Desktop.Ui->SaveFile); }, 5000));
    EXPECT_EQ(Desktop.Ui->TextSaveRequests.size(), 1);
    const QByteArray saved = Dir.readFile(u"frei.txt"_s);
    EXPECT_TRUE(saved.contains("neu")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("alt")) << saved.toStdString();
    // Once the delayed save is done, "Speichern..." is enabled again.
    EXPECT_TRUE(Start->isEnabled());
    EXPECT_TRUE(Desktop.Answerer->Messages.isEmpty());
}

// A save that waits for the preview is dropped when files come into the
// list: the button is the writing's again.
TEST_F(HeaderTest, AWaitingSaveEndsWhenTheListLeavesTheFreeText)
{
    EditFreeText(u"alt"_s);
    // A text preview that runs until the test ends it.
    TActionState& textPreview = TActionStates::Instance().CalculateTextPreview();
    // Marking the text preview as planned and started keeps it running until MarkAsExecuted below.
    // The save therefore stays waiting.
    textPreview.MarkAsPlanned();
    textPreview.MarkAsStarted();
    Desktop.Ui->SaveFile = Dir.filePath(u"frei.txt"_s);
    Click(Start);
    EXPECT_FALSE(Start->isEnabled());

    const QString path = Dir.writeFile(u"liste/a.txt"_s, "a");
    TFileInfoReader reader;
    // Adding a file and rebuilding the lists lets the batch mode be set, which the assertion
    // confirms.
    ASSERT_TRUE(TSourceInfoRoot::Instance()->AddFile(path, TAddSettings(), reader));
    TSources::Instance()->RebuildLists();
    TProcessingManager::Instance()->SetUserDefinedMode(TProcessingMode::procBatch);
    ASSERT_EQ(TProcessingManager::Instance()->GetMode(), TProcessingMode::procBatch);
    // Leaving free-text mode drops the waiting save and re-enables the button for writing the file
    // list.
    EXPECT_TRUE(Start->isEnabled());

    textPreview.MarkAsExecuted();
    // After the preview ends, the scheduler gets up to 10 seconds to settle, and posted events are
    // flushed. Any save still pending would have run by then.
    ASSERT_TRUE(QTest::qWaitFor([] { return testing::SchedulerSettled(); }, 10000));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(Desktop.Ui->TextSaveRequests.isEmpty());
    EXPECT_FALSE(QFile::exists(Desktop.Ui->SaveFile));
}

TEST_F(HeaderTest, AFreeTextThatCannotBeSavedIsReported)
{
    EditFreeText(u"Text"_s);
    // The folder does not exist, so writing fails. The error box names the path, under the caption
    // "Fehler".
    Desktop.Ui->SaveFile = Dir.filePath(u"missing/folder/frei.txt"_s);
    EXPECT_FALSE(Header->SaveFreeText());
    ASSERT_EQ(Desktop.Answerer->Messages.size(), 1);
    EXPECT_TRUE(Desktop.Answerer->Messages.front().contains(Desktop.Ui->SaveFile));
    EXPECT_EQ(Desktop.Answerer->Captions.front(), u"Fehler"_s);

    // Cancelling the dialog saves nothing and says nothing.
    Desktop.Ui->SaveFile.clear();
    EXPECT_FALSE(Header->SaveFreeText());
    EXPECT_EQ(Desktop.Answerer->Messages.size(), 1);
}

TEST_F(HeaderTest, DebugModeRefusesToSave)
{
    TSent sent;
    auto* debug = FindChildByName<TjqCheckBox>(Header, u"chkDebugMode"_s);
    // Switching debug mode on stores it in the settings and sends MSG_UPDATE_PREVIEW.
    Click(debug);
    EXPECT_TRUE(debug->Checked());
    EXPECT_TRUE(TSettings::Instance()->FDebugMode);
    EXPECT_TRUE(sent.Numbers.contains(MSG_UPDATE_PREVIEW));

    EditFreeText(u"Text"_s);
    Desktop.Ui->SaveFile = Dir.filePath(u"frei.txt"_s);
    // In debug mode the click opens no save dialog. It shows one message mentioning "Debug-Modus"
    // and writes nothing.
    Click(Start);
    EXPECT_TRUE(Desktop.Ui->TextSaveRequests.isEmpty());
    ASSERT_EQ(Desktop.Answerer->Messages.size(), 1);
    EXPECT_TRUE(Desktop.Answerer->Messages.front().contains(u"Debug-Modus"_s));
    EXPECT_FALSE(QFile::exists(Desktop.Ui->SaveFile));
}

TEST_F(HeaderTest, UserClicksRunTheSwitchHandlersAndTheProgramsChangesDoNot)
{
    TSent sent;
    auto* jump = FindChildByName<TjqCheckBox>(Header, u"chkJumpToFirstChange"_s);
    auto* sync = FindChildByName<TjqCheckBox>(Header, u"chkVSyncScrolling"_s);
    auto* lineEnds = FindChildByName<TjqCheckBox>(Header, u"chkViewEOL"_s);
    auto* allFiles = FindChildByName<TjqCheckBox>(Header, u"chkBatchPreview"_s);
    // Starting states: jump to first change, synchronized scrolling and batch preview are on; line
    // ends are off.
    EXPECT_TRUE(jump->Checked());
    EXPECT_TRUE(sync->Checked());
    EXPECT_FALSE(lineEnds->Checked());
    EXPECT_TRUE(allFiles->Checked());

    Click(jump);
    Click(sync);
    Click(lineEnds);
    EXPECT_FALSE(TSettings::Instance()->FJumpToFirstChange);
    EXPECT_FALSE(TSettings::Instance()->FVSyncScrolling);
    // Each user click stores the setting and sends exactly one change message, in click order.
    EXPECT_EQ(sent.Numbers,
              QList<int32_t>({ MSG_JUMP_TO_FIRST_CHANGE_CHANGED, MSG_SYNC_SCROLLING_CHANGED, MSG_VIEW_EOL_CHANGED }));

    // The settings come back from the file: the boxes follow silently.
    sent.Numbers.clear();
    TSettings::Instance()->FJumpToFirstChange = true;
    // Reloaded settings move the box without a change message of its own. Only the load message
    // itself is recorded.
    TMessenger::Instance().InformReceivers(MSG_SETTINGS_LOADED);
    EXPECT_TRUE(jump->Checked());
    EXPECT_EQ(sent.Numbers, QList<int32_t>({ MSG_SETTINGS_LOADED }));

    // The batch-preview switch turns the preview off and on again.
    Click(allFiles);
    EXPECT_EQ(TPreview::Instance()->PreviewState(), TPreviewStateType::pstInactive);
    Click(allFiles);
    EXPECT_EQ(TPreview::Instance()->PreviewState(), TPreviewStateType::pstActive);
    // The status bar cancelled the preview: the box follows without touching it again.
    TMessenger::Instance().InformReceivers(MSG_PREVIEW_CANCELED);
    EXPECT_FALSE(allFiles->Checked());
    EXPECT_EQ(TPreview::Instance()->PreviewState(), TPreviewStateType::pstActive);
}

TEST_F(HeaderTest, ButtonsPauseDuringTheFileCheckAndComeBackWhenItEnds)
{
    EditFreeText(u"Text"_s);
    // While the file check runs, both buttons are disabled.
    Header->ShowState(u"CheckFileParameters"_s);
    EXPECT_FALSE(Start->isEnabled());
    EXPECT_FALSE(Restore->isEnabled());
    // Any other state name ends the check, and the buttons come back.
    Header->ShowState(u"DelItems"_s); // the check has ended
    EXPECT_TRUE(Start->isEnabled());
    Header->ShowState(u"CheckFileParameters"_s);
    // An empty state name ends all work in hand and enables both buttons.
    Header->ShowState(QString());
    EXPECT_TRUE(Start->isEnabled());
    EXPECT_TRUE(Restore->isEnabled());
}

TEST_F(HeaderTest, AButtonThatPausesWithTheFocusHasItBackWhenItComesBack)
{
    EditFreeText(u"Text"_s);
    QWidget* main = Program.MainWindow();
    // Focus can only be checked once the main window is shown and active, so the test waits for
    // both.
    ASSERT_TRUE(testing::ShowAndWait(main));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    auto* verticalSync = FindChildByName<QWidget>(Header, u"chkVSyncScrolling"_s);
    const struct {
        TVYXButton* Button;
        bool MovedMeanwhile; // the user moves the focus while the file check runs
    } cases[] = { { Start, false }, { Restore, false }, { Start, true } };
    for (const auto& c : cases) {
        c.Button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), c.Button);
        Header->ShowState(u"CheckFileParameters"_s);
        ASSERT_FALSE(c.Button->isEnabled());
        if (c.MovedMeanwhile)
            verticalSync->setFocus(Qt::TabFocusReason);
        Header->ShowState(QString());
        ASSERT_TRUE(c.Button->isEnabled());
        // A paused button regains the focus only if it still lies where Qt put it. A control the
        // user chose meanwhile keeps it.
        QWidget* expected = c.MovedMeanwhile ? verticalSync : c.Button;
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << c.Button->objectName().toStdString() << (c.MovedMeanwhile ? ", moved meanwhile" : "");
    }
}

TEST_F(HeaderTest, TheProfileMenuOffersTheRecentlyUsedProfiles)
{
    // The example profile is copied under each name, so every history entry refers to a real,
    // loadable file.
    QFile example(QStringLiteral(PYRAX_EXAMPLES_DIR) + u"/lngDe/Profiles/Leerzeilen entfernen.PyxProfile"_s);
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    const QByteArray profile = example.readAll();
    TProfileHistory& history = *TProfileHistory::Instance();
    for (int i = 0; i < 17; ++i) {
        const QString name = u"Profil %1"_s.arg(i);
        const QString file = GetProfileFileName(u"Eigene"_s, name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(profile);
        out.close();
        // Each new entry goes to the front of the history, so "Profil 16" is listed first.
        history.Add(std::make_unique<TProfileHistoryInfo>(TProfileType::proUser, u"Eigene"_s, name, false));
    }
    Header->FillProfileMenu();
    auto* button = FindChildByName<TVYXDropDownButton>(Header, u"dbtnProfile"_s);
    const TPmItemDataList& items = button->Items();
    // The fourth item holds the submenu of recent profiles.
    ASSERT_EQ(items.Count(), 4);
    EXPECT_TRUE(items[0].Enabled) << "the load dialog exists";
    EXPECT_TRUE(items[1].Enabled) << "the save dialog exists";
    const TPmItemDataList& recent = items[3].List;
    // The submenu lists no more than TProfileHistory::kMaxEntries profiles, with ids counting up
    // from pmiRecentFirst (1000).
    ASSERT_EQ(recent.Count(), TProfileHistory::kMaxEntries);
    EXPECT_EQ(recent[0].ID, 1000);
    EXPECT_EQ(recent[14].ID, 1014);
    EXPECT_EQ(recent[0].Caption, u"<Eigene> - Profil 16"_s);

    // Id 1002 is the third-newest entry. 16 − 2 gives "Profil 14", which becomes the loaded action
    // list.
    EXPECT_TRUE(button->TriggerMenuItem(1002));
    EXPECT_EQ(TOpActionList::Instance()->ListName(), u"Profil 14"_s);
    EXPECT_FALSE(TOpActionList::Instance()->IsEmpty());
}

TEST_F(HeaderTest, TheMainMenuOpensHelpAndReportsTheUpdateCheck)
{
    TSent sent;
    Header->FillMainMenu();
    auto* menu = FindChildByName<TVYXDropDownButton>(Header, u"dbtnMainMenu"_s);
    const TPmItemDataList& items = menu->Items();
    EXPECT_EQ(items.GetItemDataById(TFormHeader::mmiAbout)->Enabled, true);
    EXPECT_EQ(items.GetItemDataById(TFormHeader::mmiOptions)->Enabled, true);
    EXPECT_TRUE(menu->TriggerMenuItem(TFormHeader::mmiAbout));
    // "Über" runs the about dialog as a modal dialog. Help opens a web address instead.
    EXPECT_EQ(Desktop.Ui->ExecutedDialogs, QStringList({ u"FormAbout"_s }));
    EXPECT_TRUE(menu->TriggerMenuItem(TFormHeader::mmiHelp));
    EXPECT_EQ(Desktop.Ui->OpenedUrls.size(), 1);

    // Empty content counts as a failed download and is reported as a server problem. An older
    // version reports that the program is up to date.
    Header->UpdateListDownloaded(QString());
    Header->UpdateListDownloaded(u"Pyrax;0.9.0.0"_s);
    EXPECT_EQ(sent.Numbers, QList<int32_t>());
    // Only a newer version sends MSG_UPDATE_AVAILABLE. That message shows the update button, whose
    // click opens a second address.
    Header->UpdateListDownloaded(u"Pyrax;99.0.0.0"_s);
    EXPECT_EQ(sent.Numbers, QList<int32_t>({ MSG_UPDATE_AVAILABLE }));
    ASSERT_EQ(Desktop.Answerer->Messages.size(), 3);
    EXPECT_TRUE(Desktop.Answerer->Messages[0].contains(u"Server"_s));
    EXPECT_TRUE(Desktop.Answerer->Messages[1].contains(u"neuesten Stand"_s));
    EXPECT_TRUE(Desktop.Answerer->Messages[2].contains(u"neue Version"_s));
    auto* update = FindChildByName<TVYXButton>(Header, u"btnUpdate"_s);
    EXPECT_FALSE(update->isHidden());
    Click(update);
    EXPECT_EQ(Desktop.Ui->OpenedUrls.size(), 2);
}

TEST_F(HeaderTest, ThePreviewDetailMenuSetsThePreviewsDetail)
{
    auto* detail = FindChildByName<TVYXDropDownButton>(Header, u"dbtnPreviewDetail"_s);
    EXPECT_EQ(detail->ShownText(), u"DETAILLIERTE VORSCHAU"_s);
    // Item 1 selects the standard preview detail. The button's caption follows the choice.
    EXPECT_TRUE(detail->TriggerMenuItem(1));
    EXPECT_EQ(TPreview::Instance()->PreviewDetail(), TPreviewDetail::pdStandard);
    EXPECT_EQ(detail->ShownText(), u"STANDARDVORSCHAU"_s);
}

} // namespace
} // namespace pyrax
