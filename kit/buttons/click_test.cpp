// One click signal for every kit button: each way of pressing emits Click
// exactly once, after a toggle changed its state, and never while the button
// is disabled.

#include "kit/buttons/button.h"
#include "kit/buttons/cmdbutton.h"
#include "kit/buttons/cmdimage.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/imgcheckbox.h"
#include "kit/buttons/jqcheckbox.h"
#include "kit/buttons/lvbutton.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/buttons/updownbutton.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QAccessible>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pyrax {
namespace {

enum class TPress { Mouse, Space, Return, KeypadEnter, Mnemonic, ClickCall, ToolPress };

const char* PressName(TPress press)
{
    switch (press) {
    case TPress::Mouse:
        return "mouse";
    case TPress::Space:
        return "Space";
    case TPress::Return:
        return "Return";
    case TPress::KeypadEnter:
        return "keypad Enter";
    case TPress::Mnemonic:
        return "label mnemonic";
    case TPress::ClickCall:
        return "click()";
    case TPress::ToolPress:
        return "assistive press";
    }
    return "";
}

struct TKind {
    const char* Name;
    std::function<TMouseEventPanel*(QWidget*)> Make;
};

// Presses `button` once the way `press` says and lets what that starts
// (a mnemonic's animated click, a tool's queued press) finish. False when
// the way cannot reach this button (keys on a control without focus).
bool PressOnce(TMouseEventPanel* button, TPress press)
{
    const auto key = [&](Qt::Key k) {
        if (!(button->focusPolicy() & Qt::TabFocus))
            return false;
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, k);
        return true;
    };
    switch (press) {
    case TPress::Mouse:
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    case TPress::Space:
        return key(Qt::Key_Space);
    case TPress::Return:
        return key(Qt::Key_Return);
    case TPress::KeypadEnter:
        return key(Qt::Key_Enter);
    case TPress::Mnemonic:
        // The label "&Knopf" hands Alt+K to its buddy as an animated click.
        QTest::keyClick(button->window(), Qt::Key_K, Qt::AltModifier);
        // Held down until the animated click; a disabled buddy never goes down.
        EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }, 1000));
        return true;
    case TPress::ClickCall:
        button->click();
        return true;
    case TPress::ToolPress:
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button))
            face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        testing::RunPendingEvents();
        return true;
    }
    return false;
}

const TKind kKinds[] = {
    { "TVYXButton", [](QWidget* p) { return new TVYXButton(p); } },
    { "TVYXImageButton", [](QWidget* p) { return new TVYXImageButton(p); } },
    { "TVYXCmdImage", [](QWidget* p) { return new TVYXCmdImage(p); } },
    { "TCmdButton", [](QWidget* p) { return new TCmdButton(p); } },
    { "TVYXSingleCmdButton", [](QWidget* p) { return new TVYXSingleCmdButton(p); } },
    { "TLvButton", [](QWidget* p) { return new TLvButton(TLvButtonKind::lbkPlus, p); } },
    { "TUpDownButton", [](QWidget* p) { return new TUpDownButton(TDirKind::dkUp, p); } },
    { "TVYXTextCheckBox", [](QWidget* p) { return new TVYXTextCheckBox(p); } },
    { "TVYXImgCheckBox", [](QWidget* p) { return new TVYXImgCheckBox(p); } },
    { "TjqCheckBox", [](QWidget* p) { return new TjqCheckBox(p); } },
    { "grouped TVYXImgCheckBox",
      [](QWidget* p) {
          auto* toggle = new TVYXImgCheckBox(p);
          toggle->SetGrouped(true); // the only member: checked, and stays so
          return toggle;
      } },
    { "grouped TjqCheckBox",
      [](QWidget* p) {
          auto* box = new TjqCheckBox(p);
          box->SetGrouped(true);
          return box;
      } },
};

const TPress kPresses[] = { TPress::Mouse,    TPress::Space,     TPress::Return,   TPress::KeypadEnter,
                            TPress::Mnemonic, TPress::ClickCall, TPress::ToolPress };

class KitClick : public ::testing::Test {
protected:
    // A window with `kind`'s button named by the label "&Knopf", shown and
    // active (a mnemonic needs the active window).
    TMouseEventPanel* Build(const TKind& kind)
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 120);
        auto* label = new QLabel(QStringLiteral("&Knopf"), window.get());
        label->setGeometry(10, 10, 80, 24);
        TMouseEventPanel* button = kind.Make(window.get());
        button->setGeometry(100, 10, 120, 40);
        label->setBuddy(button);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get())) << kind.Name;
        return button;
    }

    std::unique_ptr<QWidget> window;
};

// Every way of pressing gives one Click on every button kind, with a
// toggle's new state already set; a disabled button gives none, nor the
// LeftMouseBtnUp of a key without a receiver.
TEST_F(KitClick, EveryPressEmitsClickOnceAndNeverWhileDisabled)
{
    for (const TKind& kind : kKinds) {
        for (TPress press : kPresses) {
            const std::string what = std::string(kind.Name) + ", " + PressName(press);
            TMouseEventPanel* button = Build(kind);
            const bool checkedBefore = button->isChecked();
            const bool grouped = std::string(kind.Name).rfind("grouped", 0) == 0;
            const bool expected = button->isCheckable() ? (grouped || !checkedBefore) : false;
            std::vector<bool> checkedAtClick;
            QObject::connect(button, &TMouseEventPanel::Click, button,
                             [&checkedAtClick, button] { checkedAtClick.push_back(button->isChecked()); });
            QSignalSpy ups(button, &TMouseEventPanel::LeftMouseBtnUp);

            if (!PressOnce(button, press)) {
                EXPECT_TRUE(checkedAtClick.empty()) << what;
                continue;
            }
            EXPECT_EQ(checkedAtClick, std::vector<bool>{ expected }) << what << ": one Click, after the state changed";
            EXPECT_EQ(ups.count(), press == TPress::Mouse ? 1 : 0) << what;

            button->setEnabled(false);
            checkedAtClick.clear();
            ups.clear();
            PressOnce(button, press);
            EXPECT_TRUE(checkedAtClick.empty()) << what << ": disabled";
            EXPECT_EQ(ups.count(), 0) << what << ": disabled";
            EXPECT_EQ(button->isChecked(), expected) << what << ": disabled";
        }
    }
}

// The drop-down's press opens its menu (and a second closes it); its choice
// comes as ItemClick, never as Click.
TEST_F(KitClick, ADropDownOpensItsMenuWithoutClick)
{
    const TKind kind{ "TVYXDropDownButton", [](QWidget* p) {
                         auto* dropDown = new TVYXDropDownButton(p);
                         dropDown->Items().Add(0, QStringLiteral("Ersetzen"));
                         dropDown->Items().Add(1, QStringLiteral("Einfügen"));
                         return dropDown;
                     } };
    for (TPress press : { TPress::Mouse, TPress::Space, TPress::Return, TPress::ClickCall }) {
        auto* dropDown = static_cast<TVYXDropDownButton*>(Build(kind));
        QSignalSpy clicks(dropDown, &TMouseEventPanel::Click);
        QSignalSpy choices(dropDown, &TVYXDropDownButton::ItemClick);
        ASSERT_TRUE(PressOnce(dropDown, press)) << PressName(press);
        EXPECT_TRUE(dropDown->MenuVisible()) << PressName(press);
        ASSERT_TRUE(dropDown->TriggerMenuItem(1));
        EXPECT_EQ(clicks.count(), 0) << PressName(press);
        ASSERT_EQ(choices.count(), 1) << PressName(press);
        EXPECT_EQ(choices.at(0).at(0).toInt(), 1);
        if (QMenu* menu = dropDown->PopupMenu())
            menu->hide();
    }
}

} // namespace
} // namespace pyrax
