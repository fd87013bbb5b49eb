// What the kit's factory makes of plain widgets that no other interface
// claims: a top-level window is a window named by its title (Qt's client
// area shows as a filler on the bus), a panel marked as a group and a page
// of a page control are groups with a name, and a container whose focus
// goes to another control is no focus stop of its own.

#include "kit/base/accessibility.h"
#include "kit/panels/kitaccessible.h"

#include <gtest/gtest.h>
#include <QtGui/QAccessible>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

QAccessibleInterface* FaceOf(QWidget* widget)
{
    InstallKitAccessibility();
    return QAccessible::queryAccessibleInterface(widget);
}

TEST(PlainWidgetAccessibility, ATopLevelWindowIsAWindowNamedByItsTitle)
{
    QWidget window;
    window.setWindowTitle(u"Pyrax"_s);
    auto* panel = new QWidget(&window);
    QAccessibleInterface* face = FaceOf(&window);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Window);
    EXPECT_EQ(face->text(QAccessible::Name), u"Pyrax"_s);
    // A panel inside stays a client area; a popup is no window of its own.
    EXPECT_EQ(FaceOf(panel)->role(), QAccessible::Client);
    QWidget popup(nullptr, Qt::Popup);
    EXPECT_EQ(FaceOf(&popup)->role(), QAccessible::Client);
}

TEST(PlainWidgetAccessibility, GroupsAndPagesAreNamedGroups)
{
    QWidget window;
    auto* group = new QWidget(&window);
    auto* plain = new QWidget(&window);
    // Marked after its interface was made: the role follows.
    QAccessibleInterface* groupFace = FaceOf(group);
    MarkAsGroup(group);
    group->setAccessibleName(u"Was soll ersetzt werden?"_s);
    EXPECT_EQ(groupFace->role(), QAccessible::Grouping);
    EXPECT_EQ(groupFace->text(QAccessible::Name), u"Was soll ersetzt werden?"_s);
    EXPECT_EQ(FaceOf(plain)->role(), QAccessible::Client);

    auto* tabs = new QTabWidget(&window);
    auto* page = new QWidget;
    tabs->addTab(page, u"&Dateien && Ordner"_s);
    QAccessibleInterface* pageFace = FaceOf(page);
    EXPECT_EQ(pageFace->role(), QAccessible::Grouping);
    EXPECT_EQ(pageFace->text(QAccessible::Name), u"Dateien & Ordner"_s);
    tabs->setTabText(0, u"Aktionen"_s);
    EXPECT_EQ(pageFace->text(QAccessible::Name), u"Aktionen"_s);
}

TEST(PlainWidgetAccessibility, AContainerWhoseFocusGoesOnIsNoFocusStop)
{
    QWidget window;
    auto* container = new QWidget(&window);
    container->setFocusPolicy(Qt::StrongFocus);
    EXPECT_TRUE(FaceOf(container)->state().focusable);
    auto* edit = new QLineEdit(container);
    container->setFocusProxy(edit);
    EXPECT_FALSE(FaceOf(container)->state().focusable);
    EXPECT_TRUE(FaceOf(edit)->state().focusable);
    // The page control gives the focus to its tabs.
    auto* tabs = new QTabWidget(&window);
    tabs->addTab(new QWidget, u"Aktionen"_s);
    EXPECT_FALSE(FaceOf(tabs)->state().focusable);
}

} // namespace
} // namespace pyrax
