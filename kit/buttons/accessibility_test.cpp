#include "kit/base/accessibility.h"
#include "kit/buttons/basiclabel.h"
#include "kit/buttons/button.h"
#include "kit/buttons/cmdbutton.h"
#include "kit/buttons/cmdimage.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/imgcheckbox.h"
#include "kit/buttons/jqcheckbox.h"
#include "kit/buttons/lvbutton.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/panels/kitaccessible.h"
#include "kit/panels/label.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QAccessible>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace pyrax {
namespace {

TEST(KitAccessibility, ControlsTellTheirRoleNameAndState)
{
    QWidget window;
    auto* button = new TVYXButton(&window);
    button->SetCaption(QStringLiteral("Abbrechen"));
    auto* image = new TVYXImageButton(&window);
    image->SetHint(QStringLiteral("Nächster Treffer"));
    auto* toggle = new TVYXTextCheckBox(&window);
    toggle->SetCaption(QStringLiteral("Aa"));
    auto* imageToggle = new TVYXImgCheckBox(&window);
    auto* box = new TjqCheckBox(&window);
    box->SetCaption(QStringLiteral("Debug-Modus"));
    auto* dropDown = new TVYXDropDownButton(&window);
    dropDown->Items().Add(0, QStringLiteral("Ersetzen"));
    dropDown->SetTextId(0);
    auto* link = new TBasicLabel(&window);

    struct Case {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
    };
    const Case cases[] = {
        { button, QAccessible::Button, "Abbrechen" },  { image, QAccessible::Button, "Nächster Treffer" },
        { toggle, QAccessible::CheckBox, "Aa" },       { imageToggle, QAccessible::CheckBox, "" },
        { box, QAccessible::CheckBox, "Debug-Modus" }, { dropDown, QAccessible::ButtonMenu, "Ersetzen" },
        { link, QAccessible::ButtonMenu, "" },
    };
    for (const Case& c : cases) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(face, nullptr) << c.name;
        EXPECT_EQ(face->role(), c.role) << c.name;
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    EXPECT_TRUE(face->state().checkable);
    EXPECT_FALSE(face->state().checked);
    box->SetChecked(true);
    EXPECT_TRUE(face->state().checked);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(dropDown)->state().hasPopup);
}

// Whether `control` offers a press that a tool can run.
bool CanPress(QWidget* control)
{
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(control)->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

void Press(QWidget* control)
{
    QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
}

// Every painted button is a Qt button underneath: an assistive tool's press
// clicks it as Space does, once; a disabled one offers no press.
TEST(KitAccessibility, EveryPaintedButtonPressesLikeAClick)
{
    QWidget window;
    std::vector<TMouseEventPanel*> buttons = {
        new TVYXButton(&window),       new TVYXImageButton(&window),     new TVYXCmdImage(&window),
        new TCmdButton(&window),       new TVYXSingleCmdButton(&window), new TLvButton(TLvButtonKind::lbkPlus, &window),
        new TVYXTextCheckBox(&window), new TVYXImgCheckBox(&window),     new TjqCheckBox(&window),
    };
    for (TMouseEventPanel* button : buttons) {
        const char* kind = button->metaObject()->className();
        EXPECT_NE(qobject_cast<QAbstractButton*>(button), nullptr) << kind;
        QSignalSpy clicks(button, &TMouseEventPanel::Click);
        QSignalSpy qtClicks(button, &QAbstractButton::clicked);
        ASSERT_TRUE(CanPress(button)) << kind;
        const bool checked = button->isChecked();
        Press(button);
        EXPECT_EQ(clicks.count(), 1) << kind;
        EXPECT_EQ(qtClicks.count(), 1) << kind;
        EXPECT_EQ(button->isChecked(), button->isCheckable() ? !checked : false) << kind;
        if (button->isCheckable()) {
            EXPECT_TRUE(QAccessible::queryAccessibleInterface(button)->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::toggleAction()))
                << kind;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->state().checked, button->isChecked()) << kind;
        }
        button->setEnabled(false);
        EXPECT_FALSE(CanPress(button)) << kind;
        Press(button);
        EXPECT_EQ(clicks.count(), 1) << kind;
    }
}

// Qt's button does the clicking: keys, groups and auto-repeat come with it.
TEST(KitAccessibility, QtsButtonClicksGroupsAndRepeats)
{
    QWidget window;
    auto* first = new TVYXButton(&window);
    auto* second = new TVYXButton(&window);
    ASSERT_TRUE(testing::ShowAndWait(&window));
    QButtonGroup group;
    group.addButton(first, 1);
    group.addButton(second, 2);
    QSignalSpy groupClicks(&group, &QButtonGroup::idClicked);
    QSignalSpy clicks(second, &TMouseEventPanel::Click);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Space);
    QTest::keyClick(second, Qt::Key_Return);
    QTest::keyClick(second, Qt::Key_Space, Qt::ControlModifier);
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2) << "Space and Enter click; Control+Space does not";
    ASSERT_EQ(groupClicks.count(), 3);
    EXPECT_EQ(groupClicks.at(2).at(0).toInt(), 1);

    // Held down, an auto-repeating button clicks again and again.
    QSignalSpy repeats(first, &TMouseEventPanel::Click);
    first->setAutoRepeat(true);
    first->setAutoRepeatDelay(1);
    first->setAutoRepeatInterval(1);
    QTest::mousePress(first, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return repeats.count() >= 3; }));
    QTest::mouseRelease(first, Qt::LeftButton);
}

// Painted labels are texts named by their caption (in whatever language it
// shows); a label a window reacts to is a link a tool can press, and the
// drop-down label opens its menu.
TEST(KitAccessibility, LabelsTellTheirTextAndLinksPress)
{
    QWidget window;
    auto* status = new TVYXLabel(&window);
    status->SetCaption(QStringLiteral("3 Dateien gefiltert"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(status);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::StaticText);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("3 Dateien gefiltert"));
    status->SetCaption(QStringLiteral("3 files filtered"));
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("3 files filtered")) << "the name follows the caption";
    EXPECT_FALSE(CanPress(status));

    int clicks = 0;
    QObject::connect(status, &TVYXLabel::Click, status, [&] { ++clicks; });
    EXPECT_EQ(face->role(), QAccessible::Link);
    ASSERT_TRUE(CanPress(status));
    Press(status);
    EXPECT_EQ(clicks, 1);

    auto* dropDown = new TBasicLabel(&window);
    dropDown->Items().Add(0, QStringLiteral("vom Anfang"));
    dropDown->SetTextId(0);
    ASSERT_TRUE(testing::ShowAndWait(&window));
    ASSERT_TRUE(CanPress(dropDown));
    Press(dropDown);
    EXPECT_TRUE(dropDown->MenuVisible());
    dropDown->PopupMenu()->hide();
}

// A drop-down list and a composite edit are named by their label, wherever
// the label's buddy sits; the list's chosen entry is its value.
TEST(KitAccessibility, LabelsNameTheirBuddies)
{
    InstallKitAccessibility();
    QWidget window;
    auto* label = new QLabel(QStringLiteral("Sprache:"), &window);
    auto* languages = new QComboBox(&window);
    languages->addItems({ QStringLiteral("Deutsch"), QStringLiteral("English") });
    label->setBuddy(languages);
    NameByLabel(label);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(languages);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Sprache:"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("Deutsch"));
    label->setText(QStringLiteral("Language:"));
    NameByLabel(label);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Language:")) << "the name follows the label";

    auto* inner = new QWidget(&window);
    auto* edit = new QLineEdit(inner);
    inner->setFocusProxy(edit);
    auto* number = new QLabel(QStringLiteral("Vorkommen Nr.:"), &window);
    number->setBuddy(inner);
    NameByLabel(number);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name), QStringLiteral("Vorkommen Nr.:"))
        << "the edit inside the composite the label names";

    SetTranslatedAccessibleName(languages, QStringLiteral("Liste"));
    NameByLabel(label);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Liste")) << "a name the window gave stays";
}

} // namespace
} // namespace pyrax
