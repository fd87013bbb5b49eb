#pragma once
// Test helpers for the settings frames and their wording: a counter of the
// change reports (message 2027) that frames send and a check that every
// control of a frame carries a name; with them the English of the shipped
// translation file for the length of a test (testing/language.h).

#include "engine/events/messages.h"
#include "kit/base/innercontrol.h"
#include "testing/language.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace pyrax::testing {

// Counts the change reports (MSG_ACTION_SETTINGS_CHANGED) sent while it lives.
class TChangeReports : public IReceiveMessages {
public:
    TChangeReports() { TMessenger::Instance().AddReceiver(this); }
    ~TChangeReports() override { TMessenger::Instance().RemoveReceiver(this); }
    TChangeReports(const TChangeReports&) = delete;
    TChangeReports& operator=(const TChangeReports&) = delete;

    void OnMessage(const TMsgInfo& msg) override
    {
        if (msg.Msg == MSG_ACTION_SETTINGS_CHANGED)
            ++FCount;
    }
    // The reports since the start or the last Take(), and starts counting anew.
    int Take()
    {
        const int count = FCount;
        FCount = 0;
        return count;
    }
    int Count() const { return FCount; }

private:
    int FCount = 0;
};

// The class names of the widgets inside `root` (at any depth) that carry no
// objectName. The inner parts of composite controls (IsInnerControl) stand
// for their control and are left out with what they hold, and so are windows
// of their own (a memo's context menu), which are no controls of the frame.
inline QStringList UnnamedControls(const QWidget* root)
{
    QStringList unnamed;
    for (const QObject* child : root->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (!widget || IsInnerControl(widget) || widget->isWindow())
            continue;
        if (widget->objectName().isEmpty())
            unnamed << QString::fromLatin1(widget->metaObject()->className());
        unnamed << UnnamedControls(widget);
    }
    return unnamed;
}

} // namespace pyrax::testing
