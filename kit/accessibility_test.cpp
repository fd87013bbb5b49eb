/*
 * Checks that each kit control reports the expected role and name through QAccessible, and that a
 * check box's state follows SetChecked. All the controls are children of one window and are listed
 * in a table of control, role and expected name, where an empty name means the control offers
 * none. After the table, the jq check box is asked whether it is checkable and checked, before and
 * after SetChecked, and the drop-down whether it has a popup.
 */
#include "kit/accessibility.h"
#include "kit/button.h"
#include "kit/cmdimage.h"
#include "kit/dropdownbutton.h"
#include "kit/imgcheckbox.h"
#include "kit/jqcheckbox.h"
#include "kit/textcheckbox.h"
#include "testing/widgets.h"

#include <QtGui/QAccessible>
#include <gtest/gtest.h>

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
    // The image button is expected to take its name from its hint, and the drop-down from the
    // entry chosen with SetTextId(0); the image toggle and the label are expected to have no name.
    const Case cases[] = {
        { button, QAccessible::Button, "Abbrechen" },
        { image, QAccessible::Button, "Nächster Treffer" },
        { toggle, QAccessible::CheckBox, "Aa" },
        { imageToggle, QAccessible::CheckBox, "" },
        { box, QAccessible::CheckBox, "Debug-Modus" },
        { dropDown, QAccessible::ButtonMenu, "Ersetzen" },
        { link, QAccessible::ButtonMenu, "" },
    };
    for (const Case& c : cases) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.control);
        // ASSERT ends the test at the first control without an interface, because face is
        // dereferenced just after.
        ASSERT_NE(face, nullptr) << c.name;
        EXPECT_EQ(face->role(), c.role) << c.name;
        // The expected text is built with fromUtf8 because the literals hold non-ASCII characters
        // such as "ä".
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    // The same interface is asked again after SetChecked, so the second check shows that state()
    // reads the checked value when it is queried.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    EXPECT_TRUE(face->state().checkable);
    EXPECT_FALSE(face->state().checked);
    box->SetChecked(true);
    EXPECT_TRUE(face->state().checked);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(dropDown)->state().hasPopup);
}

} // namespace
} // namespace pyrax
