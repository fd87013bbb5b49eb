#pragma once
// Test bench of the action list window and the action settings window: the
// program-wide action list, options and default settings, a frame factory,
// a recorder of the messages sent, and the stand-in desktop.

#include "engine/actions/actionlist.h"
#include "engine/actions/serdefaults.h"
#include "engine/config/options.h"
#include "engine/events/messages.h"
#include "ui/actions/actionsettingswindow.h"
#include "ui/frames/framemanager.h"
#include "ui/frames/placeholderframe.h"
#include "ui/shell/fakeservices_test.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pyrax::testing {

using Msgs = std::vector<int32_t>;

// The frame shown in a part's host of the action settings window, or null.
inline TSettingsFrame* ShownFrameIn(const TFormActionSettings::TPart& part)
{
    for (auto* frame : part.FrameHost->findChildren<TSettingsFrame*>(Qt::FindDirectChildrenOnly))
        if (!frame->isHidden())
            return frame;
    return nullptr;
}

// Records every message sent while it lives.
class TMessageRecorder : public IReceiveMessages {
public:
    TMessageRecorder() { TMessenger::Instance().AddReceiver(this); }
    ~TMessageRecorder() override { TMessenger::Instance().RemoveReceiver(this); }
    void OnMessage(const TMsgInfo& msg) override { FMsgs.push_back(msg.Msg); }
    // The messages since the last call.
    Msgs Take() { return std::exchange(FMsgs, {}); }

private:
    Msgs FMsgs;
};

// A search-text frame with one edit for the text (the real frame classes
// come later; this one shows that values travel between frame, action and
// default settings).
class TTextTestFrame : public TSettingsFrameOf<TTextOcsData> {
public:
    explicit TTextTestFrame(TOperationPartType partType) : TSettingsFrameOf<TTextOcsData>(partType)
    {
        auto* layout = new QVBoxLayout(this);
        Edit = new QLineEdit(this);
        Edit->setObjectName(QStringLiteral("edtText"));
        layout->addWidget(Edit);
        ReportChanges(Edit, &QLineEdit::textEdited);
    }
    QLineEdit* Edit = nullptr;

protected:
    void LoadData(const TTextOcsData& loaded) override { Edit->setText(loaded.FText); }
    void SaveData(TTextOcsData& saved) override { saved.FText = Edit->text(); }
};

// The program's engine pieces the windows use, made for one test and freed
// after it: the action list with a frame factory whose search-text frames
// are TTextTestFrame (the rest stand-ins), options, default settings.
class ActionWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TOptions::CreateInstance();
        TDefaultSerValues::CreateInstance();
        TOpActionList::CreateInstance();
        Frames = std::make_unique<TFrames>(
            [](TOperationPartType partType, const TFrameRecipe& recipe) -> std::unique_ptr<TSettingsFrame> {
                if (recipe.Class == TFrameClass::fcTextOcs)
                    return std::make_unique<TTextTestFrame>(partType);
                return std::make_unique<TPlaceholderFrame>(partType, recipe.Class);
            });
        List().SetFrameProvider(Frames.get());
    }
    void TearDown() override
    {
        // Windows first (they take their frames out), then the frames, then the list.
        Windows.clear();
        Frames.reset();
        TOpActionList::FreeInstance();
        TDefaultSerValues::FreeInstance();
        TOptions::FreeInstance();
    }

    static TOpActionList& List() { return *TOpActionList::Instance(); }

    // A window of the test, freed before the engine pieces.
    template <class T>
    T* Make()
    {
        auto window = std::make_unique<T>();
        T* made = window.get();
        Windows.push_back(std::move(window));
        return made;
    }

    // Message boxes and dialogs answer at once.
    TFakeDesktop Desktop;
    std::unique_ptr<TFrames> Frames;
    std::vector<std::unique_ptr<QWidget>> Windows;

    static constexpr int32_t kTree = MSG_ACTION_TREE_CHANGED;
    static constexpr int32_t kList = MSG_ACTION_LIST_CHANGED;
    static constexpr int32_t kSel = MSG_SELECTED_ACTION_CHANGED;
    static constexpr int32_t kPreview = MSG_UPDATE_PREVIEW;
};

} // namespace pyrax::testing
