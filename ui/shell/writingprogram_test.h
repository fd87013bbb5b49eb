#pragma once
// The running program for the tests of the writing, restore and options
// windows: the whole window run started with the desktop faked, files added
// to the file list as a drop adds them, and replace actions put into the
// action list.

#include "engine/actions/actionlist.h"
#include "engine/config/pathes.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/operations/sertypes.h"
#include "engine/processing/preview.h"
#include "engine/sources/sources.h"
#include "runtime/system/translation.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/programrun.h"

#include <QtCore/QDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace pyrax::testing {

// Counts the messages of one number.
struct TMessageCounter : IReceiveMessages {
    explicit TMessageCounter(int32_t id) : Id(id) { TMessenger::Instance().AddReceiver(this); }
    ~TMessageCounter() override { TMessenger::Instance().RemoveReceiver(this); }
    void OnMessage(const TMsgInfo& msg) override { Count += msg.Msg == Id; }
    int32_t Id;
    int Count = 0;
};

class TWritingProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data folder lives as long as the test program: each test
        // starts without backups and options.
        QDir(GetPathes().OfFolder.Backups).removeRecursively();
        QFile::remove(GetPathes().OfFile.Options);
        Program.Start();
        // The test program's folder has no language file; the project's own
        // gives the English texts.
#ifdef PYRAX_LANGUAGE_FILE
        ASSERT_TRUE(TLanguageManager::Instance().Load(QStringLiteral(PYRAX_LANGUAGE_FILE)));
#endif
    }
    void TearDown() override
    {
        SetMessageCommandLineMode(false);
    }

    // Runs the event loop until `done` holds (at most 15 s).
    static bool WaitFor(const std::function<bool()>& done)
    {
        return QTest::qWaitFor(done, 15000);
    }

    // Adds `paths` as a drop of them does and waits until the file list
    // shows them all and the scheduler has nothing left to do.
    void AddFiles(const QStringList& paths, int expected = -1)
    {
        AddFilesAndFolders(paths);
        const int count = expected < 0 ? static_cast<int>(paths.size()) : expected;
        ASSERT_TRUE(WaitFor([count] {
            const TSources* sources = TSources::Instance();
            return sources && sources->List().size() == count && Idle();
        }));
    }

    // Whether no state is due or running.
    static bool Idle()
    {
        TActionStates& states = TActionStates::Instance();
        if (states.IsAnyRunning())
            return false;
        for (int i = 0; i < ActionStateCount; ++i)
            if (states.State(static_cast<TActionStateId>(i)).NeedsUpdate())
                return false;
        return true;
    }

    // A checked replace action of every `from` (letter case counts) by `to`,
    // its settings filled through the action list's data and its frames.
    static TSerInfo* AddReplaceAction(const QString& from, const QString& to)
    {
        TSerInfo* action = TOpActionList::Instance()->InsertNewAction(TOperationType::otTextReplace);
        auto* left = dynamic_cast<TTextOcsData*>(action->FrameLeft());
        auto* right = dynamic_cast<TTextOcsData*>(action->FrameRight());
        if (!left || !right) {
            ADD_FAILURE() << "the replace action's settings are not search texts";
            return action;
        }
        left->FText = from;
        left->FIgnoreCase = false;
        left->FOcrType = TOccurrenceType::octAll;
        right->FText = to;
        // The frames coupled to the new action write their values back into
        // it when the selection moves: let them show what was set.
        TOpActionList* list = TOpActionList::Instance();
        if (IAmOpFrame* frame = list->OpFrameLeft())
            frame->Load(*left);
        if (IAmOpFrame* frame = list->OpFrameRight())
            frame->Load(*right);
        return action;
    }

    // The main window with its places filled: a file in the list and the
    // preview, a replace action with both parts' frames beside the list;
    // shown and idle. Null when it could not be shown.
    QWidget* ShowFilledMainWindow()
    {
        AddFiles({ Dir.writeFile(QStringLiteral("files/a.txt"), "Hallo alte Welt\r\nalt\r\n") });
        AddReplaceAction(QStringLiteral("alt"), QStringLiteral("neu"));
        QWidget* main = Program.MainWindow();
        main->resize(1300, 900);
        if (!ShowAndWait(main) || !WaitFor([] { return Idle(); }))
            return nullptr;
        return main;
    }

    TFakeDesktop Desktop;
    TPinnedDpi Dpi{ 96 };
    TTempDir Dir;
    TProgramRun Program{ {} };
};

} // namespace pyrax::testing
