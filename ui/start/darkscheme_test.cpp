// Every window of the program under a dark colour scheme of the desktop: the
// main window with its places filled, each dialog, each settings frame. No
// text may read below the least contrast on what it is painted on; texts in
// the desktop's own colours on their own grounds are the desktop's choice.

#include "engine/operations/operationtypes.h"
#include "engine/operations/sertypes.h"
#include "kit/base/textcontrast.h"
#include "ui/frames/framemanager.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/writingprogram_test.h"
#include "ui/writing/outputconflict.h"
#include "ui/writing/restore.h"
#include "ui/writing/tasks.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QVBoxLayout>

#include <functional>
#include <map>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using P = TOperationPartType;

class DarkScheme : public testing::TWritingProgram {
protected:
    void SetUp() override
    {
        FLight = QApplication::palette();
        // As a platform theme hands it over: the program is running already.
        QApplication::setPalette(DarkSchemePalette());
        TWritingProgram::SetUp();
        Main = ShowFilledMainWindow();
        ASSERT_NE(Main, nullptr);
    }
    void TearDown() override
    {
        TWritingProgram::TearDown();
        QApplication::setPalette(FLight);
    }

    // The unreadable texts of `window`, each after the window's name.
    void Check(QWidget* window, const QString& name)
    {
        ++Windows;
        for (const QString& text : UnreadableTexts(window))
            Problems << name + u": "_s + text;
    }

    // Opens every dialog as the program opens it and checks it while it shows.
    void CheckDialogs()
    {
        Desktop.Ui->OnExec = [this](QDialog& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << dialog.objectName().toStdString();
            Check(&dialog, dialog.objectName());
        };
        Desktop.Ui->DialogResult = QDialog::Rejected;
        const std::map<TFormId, std::function<void()>> openers = {
            { TFormId::fiRenameAclOrCat, [] { RenameActionList(u"Allgemein"_s, u"Liste"_s); } },
            { TFormId::fiProfileLoad,
              [] {
                  TProfileLoadInfo info;
                  ShowProfileLoadDialog(info);
              } },
            { TFormId::fiProfileSave,
              [] {
                  TProfileLoadInfo info;
                  ShowProfileSaveDialog(u"Allgemein"_s, u"Liste"_s, info);
              } },
            { TFormId::fiTasks, [] { FormAs<TFormTasks>(TFormId::fiTasks)->ShowTasks(); } },
            { TFormId::fiBatchGenerator, [] { ShowBatchGenerator(); } },
            { TFormId::fiRestore, [] { FormAs<TFormRestore>(TFormId::fiRestore)->ShowRestore(); } },
            { TFormId::fiOptions, [] { ShowOptionsDialog(-1); } },
            { TFormId::fiOutputConflict,
              [] {
                  TConflictQuestions().Ask(*FormAs<TFormOutputConflict>(TFormId::fiOutputConflict), u"/daten/b.txt"_s,
                                           u"Zugriff verweigert"_s);
              } },
            { TFormId::fiFileSearch, [] { ShowFileSearch(false); } },
            { TFormId::fiFileFilter, [] { ShowFileFilter(); } },
            { TFormId::fiProfileAddCategory, [] { AddCategory(); } },
            { TFormId::fiAbout, [] { ShowAbout(); } },
        };
        for (int i = 0; i < kFormCount; ++i) {
            const auto id = static_cast<TFormId>(i);
            QWidget* form = Form(id);
            if (id == TFormId::fiMain || !form || !form->isWindow() || !qobject_cast<QDialog*>(form))
                continue;
            const auto opener = openers.find(id);
            if (opener != openers.end())
                opener->second();
            else
                ShowModal(id);
        }
        Desktop.Ui->OnExec = nullptr;
    }

    // Places every settings frame, loaded with its part's data, in a window
    // of its own and checks it.
    void CheckFrames()
    {
        TFrames* frames = TFrames::Instance();
        ASSERT_NE(frames, nullptr);
        QWidget host;
        host.resize(900, 500);
        new QVBoxLayout(&host);
        ASSERT_TRUE(testing::ShowAndWait(&host));
        for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
            TSettingsFrame* frame = frames->Frame(static_cast<P>(ordinal));
            if (!frame)
                continue;
            frames->PlaceFrame(frame, &host);
            if (const std::unique_ptr<TSerData> values = CreateSerData(static_cast<P>(ordinal)))
                frame->Load(*values);
            // The drop-down buttons size themselves to the loaded choice:
            // let the layouts follow before the picture.
            QTest::qWait(20);
            Check(&host, frame->objectName());
            frames->PlaceFrame(frame, nullptr);
        }
    }

    QWidget* Main = nullptr;
    QStringList Problems;
    int Windows = 0;

private:
    QPalette FLight;
};

// The main window holds what users found unreadable: the preview's editors,
// the title bands "Aktionen:" and "Aktionseinstellungen:", the replace
// frames' questions and the count of changed files.
TEST_F(DarkScheme, EveryTextReadsInEveryWindowAndFrame)
{
    Check(Main, u"main"_s);
    CheckDialogs();
    CheckFrames();
    EXPECT_GE(Windows, 200) << "the main window, the dialogs and every frame";
    EXPECT_TRUE(Problems.isEmpty()) << Problems.size() << " texts read below 4.5:1:\n"
                                    << Problems.join(u'\n').toStdString();
}

} // namespace
} // namespace pyrax
