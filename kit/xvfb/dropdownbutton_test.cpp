// Drop-down behaviour that needs a real X server: the menu is a popup with a
// pointer grab, and a press outside it closes it. Runs under Xvfb with the
// xcb platform (scripts/xvfb_test.sh).

#include "kit/buttons/basiclabel.h"
#include "kit/buttons/dropdownbutton.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtCore/QElapsedTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace pyrax {
namespace {

// Keeps processing events for the whole `ms`, even when none are pending, so that replies the X
// server sends a little later (mapping, grabs, pointer moves) reach Qt before the test goes on.
void Settle(int ms = 100)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Waits until `widget` is shown (or hidden) and exposed, at most two seconds.
bool WaitVisible(QWidget* widget, bool visible = true)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2000) {
        // isVisible alone is not enough: the native window must exist and be exposed before clicks
        // can reach it.
        const bool shown = widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed();
        if (shown == visible)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return false;
}

// A click at `local` in `target` as the X server delivers it: the pointer
// moves there, then press and release go to `receiver` (the window that
// holds the pointer grab, if any), in its coordinates.
void ClickAt(QWidget* target, QPoint local, QWindow* receiver)
{
    const QPoint global = target->mapToGlobal(local);
    // Moves the real X pointer, so hover and enter state match the later synthetic press.
    QCursor::setPos(global);
    Settle(50);
    // The press goes to `receiver`, not `target`, so the point is mapped through global
    // coordinates into the receiver's frame.
    const QPoint at = receiver->mapFromGlobal(global);
    QTest::mousePress(receiver, Qt::LeftButton, {}, at);
    Settle(30);
    QTest::mouseRelease(receiver, Qt::LeftButton, {}, at);
    // The longer pause after the release lets a menu close, or open, before the caller checks it.
    Settle(150);
}

// Ids 0 to 2. The pick test looks for id 2 and expects its text to be shown.
TPmItemDataList Items()
{
    TPmItemDataList list;
    list.Add(0, QStringLiteral("Ersetzen"));
    list.Add(1, QStringLiteral("Einfügen"));
    list.Add(2, QStringLiteral("Löschen"));
    return list;
}

class DropDownUnderX : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp stops the test, so no test runs against another platform.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "run this program under Xvfb with QT_QPA_PLATFORM=xcb";
        window.setWindowTitle(QStringLiteral("Drop-down"));
        window.setGeometry(100, 100, 400, 300);
        // The button and the label are children of `window` and are deleted with it.
        button = new TVYXDropDownButton(&window);
        button->setGeometry(20, 20, 150, 28);
        button->SetItems(Items());
        label = new TBasicLabel(&window);
        label->setGeometry(20, 200, 150, 25);
        label->SetItems(Items());
        label->SetTextId(0);
        window.show();
        // Activating the window lets the first click reach a focused top-level window.
        window.activateWindow();
        ASSERT_TRUE(WaitVisible(&window));
        Settle();
    }

    void TearDown() override
    {
        // Hides any menu still open so that its grab does not carry over to the next test.
        // PopupMenu can return null, hence the check.
        for (QMenu* menu : { button->PopupMenu(), label->PopupMenu() }) {
            if (menu)
                menu->hide();
        }
        Settle(50);
    }

    QWindow* MainWindow() { return window.windowHandle(); }

    QWidget window;
    TVYXDropDownButton* button = nullptr;
    TBasicLabel* label = nullptr;
};

TEST_F(DropDownUnderX, AClickOnTheButtonWhileItsMenuIsOpenClosesItWithoutReopening)
{
    // BeforePopup counts the openings. It must stay at 1 while the menu is closed and reach 2 only
    // on an explicit reopen.
    QSignalSpy before(button, &TBasicButton::BeforePopup);
    const QPoint centre = button->rect().center();
    ClickAt(button, centre, MainWindow());
    ASSERT_TRUE(button->MenuVisible());
    QMenu* menu = button->PopupMenu();
    ASSERT_TRUE(WaitVisible(menu));
    ASSERT_EQ(before.count(), 1);

    // The menu holds the pointer grab: the X server gives the press to it.
    ClickAt(button, centre + QPoint(3, 0), menu->windowHandle());
    EXPECT_TRUE(WaitVisible(menu, false));
    // Waits long enough for a reopen to show up if the closing press also reached the button.
    Settle(200);
    EXPECT_FALSE(button->MenuVisible()) << "the click closed the menu and did not open it again";
    EXPECT_EQ(before.count(), 1);

    // The next click opens it again at once.
    ClickAt(button, centre, MainWindow());
    EXPECT_TRUE(button->MenuVisible());
    EXPECT_EQ(before.count(), 2);
}

TEST_F(DropDownUnderX, APressGivenToTheWindowBehindTheMenuClosesItToo)
{
    QSignalSpy before(button, &TBasicButton::BeforePopup);
    const QPoint centre = button->rect().center();
    ClickAt(button, centre, MainWindow());
    ASSERT_TRUE(button->MenuVisible());
    QMenu* menu = button->PopupMenu();
    ASSERT_TRUE(WaitVisible(menu));

    // This time the second press is given to the main window instead of the menu's window, as if
    // the grab had not caught it.
    ClickAt(button, centre, MainWindow());
    EXPECT_TRUE(WaitVisible(menu, false));
    Settle(200);
    EXPECT_FALSE(button->MenuVisible());
    EXPECT_EQ(before.count(), 1);
}

TEST_F(DropDownUnderX, AClickElsewhereClosesTheMenuAndTheButtonOpensItAgain)
{
    QSignalSpy before(button, &TBasicButton::BeforePopup);
    const QPoint centre = button->rect().center();
    ClickAt(button, centre, MainWindow());
    QMenu* menu = button->PopupMenu();
    ASSERT_TRUE(WaitVisible(menu));
    // (380, 150) in the window lies away from both the button and the label, and the press goes to
    // the menu because it holds the grab.
    ClickAt(&window, QPoint(380, 150), menu->windowHandle());
    EXPECT_TRUE(WaitVisible(menu, false));

    ClickAt(button, centre, MainWindow());
    EXPECT_TRUE(button->MenuVisible());
    EXPECT_EQ(before.count(), 2);
}

TEST_F(DropDownUnderX, APickWithTheMouseReportsTheEntry)
{
    QSignalSpy picks(button, &TBasicButton::ItemClick);
    ClickAt(button, button->rect().center(), MainWindow());
    QMenu* menu = button->PopupMenu();
    ASSERT_TRUE(WaitVisible(menu));
    // Finds the menu action for entry id 2 (the third entry).
    QAction* erase = FindPmAction(*menu, 2);
    ASSERT_NE(erase, nullptr);
    ClickAt(menu, menu->actionGeometry(erase).center(), menu->windowHandle());
    EXPECT_TRUE(WaitVisible(menu, false));
    ASSERT_EQ(picks.count(), 1);
    // The first argument of ItemClick is the id of the entry that was picked.
    EXPECT_EQ(picks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(button->ShownText(), QStringLiteral("Löschen"));
}

TEST_F(DropDownUnderX, AClickOnTheLabelWhileItsMenuIsOpenClosesItWithoutReopening)
{
    QSignalSpy before(label, &TBasicLabel::BeforePopup);
    // Ten pixels in from the left, halfway down the label.
    const QPoint point(10, label->height() / 2);
    ClickAt(label, point, MainWindow());
    QMenu* menu = label->PopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitVisible(menu));

    ClickAt(label, point, menu->windowHandle());
    EXPECT_TRUE(WaitVisible(menu, false));
    Settle(200);
    EXPECT_FALSE(label->MenuVisible());
    EXPECT_EQ(before.count(), 1);
}

} // namespace
} // namespace pyrax
