#pragma once
// Test helpers for the term, position and character-type frames: the frame
// of a part type made as the program makes it, choosing a drop-down entry as
// a user does, typing into the kit's edits, and running one action over a
// text as the preview does.

#include "ui/frames/framemanager.h"
#include "ui/frames/frametesting_test.h"

#include "engine/actions/serprofile.h"
#include "engine/operations/settingsophelper.h"
#include "engine/operations/variables.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/edit.h"
#include "kit/edits/spinedit.h"
#include "runtime/text/stringutils.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace pyrax::testing {

// The frame of `part` as the frame manager makes it, of class T.
template <class T>
T* FrameOf(TFrames& frames, TOperationPartType part)
{
    auto* frame = dynamic_cast<T*>(frames.Frame(part));
    EXPECT_NE(frame, nullptr) << GetOpPartTypeName(part).toStdString();
    return frame;
}

// Chooses the entry `id` of `button`'s menu as a click on it does.
inline void Choose(TVYXDropDownButton* button, int id)
{
    ASSERT_TRUE(button->TriggerMenuItem(id)) << button->objectName().toStdString() << " has no entry " << id;
}

template <class E>
void Choose(TVYXDropDownButton* button, E member)
{
    Choose(button, static_cast<int>(member));
}

// Replaces the text of a kit edit by typing `text` (select all, then keys).
inline void TypeInto(TBorderedEdit* edit, const QString& text)
{
    edit->Edit()->setFocus();
    edit->Edit()->selectAll();
    QTest::keyClicks(edit->Edit(), text);
}

// Types a number into a spin edit and confirms it with Return.
inline void TypeInto(TCustomSpinEdit* edit, int value)
{
    edit->Edit()->setFocus();
    edit->Edit()->selectAll();
    QTest::keyClicks(edit->Edit(), QString::number(value));
    QTest::keyClick(edit->Edit(), Qt::Key_Return);
}

// The settings of an action of `operation` whose parts are saved from
// `left` (and `right`), as the action list saves its coupled frames.
class TFrameAction {
public:
    TFrameAction(TOperationType operation, TSettingsFrame* left, TSettingsFrame* right = nullptr)
        : FInfo(GetActionType(operation))
    {
        FInfo.SetOpType(operation);
        FInfo.SetFrameLeft(CreateSerData(left->GetOpPartType()));
        if (right)
            FInfo.SetFrameRight(CreateSerData(right->GetOpPartType()));
        FLeft = left;
        FRight = right;
    }

    // Saves the frames into the action and runs it over `text`.
    QString Preview(const QString& text)
    {
        FLeft->Save(*FInfo.FrameLeft());
        if (FRight)
            FRight->Save(*FInfo.FrameRight());
        TVariables variables;
        THelper helper(variables);
        TProcessResult state;
        const QString result = FInfo.ProcessText(helper, text, {}, DetectLineBreak(text), state);
        EXPECT_TRUE(state.IsComplete());
        return result;
    }

    TSerData& Left() { return *FInfo.FrameLeft(); }
    TSerData& Right() { return *FInfo.FrameRight(); }

private:
    class THelper : public TSettingsOpHelper {
    public:
        using TSettingsOpHelper::TSettingsOpHelper;
        TActionSettings GetSettings(const TTextAction& action) const override
        {
            const auto& info = static_cast<const TSerInfo&>(action);
            return { info.OpType(), info.FrameLeft(), info.FrameRight() };
        }
    };

    TSerInfo FInfo;
    TSettingsFrame* FLeft;
    TSettingsFrame* FRight = nullptr;
};

} // namespace pyrax::testing
