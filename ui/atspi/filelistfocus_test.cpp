// The file list while the user works elsewhere, with the accessibility
// bridge on: a refresh moves the list's current row, and a screen reader
// follows focus changes, so the list tells a new current file as a focus
// change only while it has the focus itself. Watched where Qt hands its
// events to the bridge (the bridge is only active on a real bus).

#include "ui/atspi/busprogram_test.h"

#include <QtGui/QAccessible>
#include <QtTest/QTest>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTabWidget>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using testing::FindChildByName;

// The objects of the focus events since the last clear.
QList<QObject*>& FocusEvents()
{
    static QList<QObject*> objects;
    return objects;
}

void RecordFocus(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus)
        FocusEvents().append(event->object());
}

// Takes Qt's events in the bridge's place while it lives.
struct TFocusRecorder {
    TFocusRecorder() : Bridge(QAccessible::installUpdateHandler(RecordFocus)) {}
    ~TFocusRecorder() { QAccessible::installUpdateHandler(Bridge); }
    TFocusRecorder(const TFocusRecorder&) = delete;
    TFocusRecorder& operator=(const TFocusRecorder&) = delete;
    QAccessible::UpdateHandler Bridge;
};

class BusFileListFocus : public testing::TBusProgram {};

TEST_F(BusFileListFocus, ANewCurrentFileIsAFocusChangeOnlyInTheFocusedList)
{
    AddFiles({ Dir.writeFile(u"files/a.txt"_s, "a\r\n"), Dir.writeFile(u"files/b.txt"_s, "b\r\n"),
               Dir.writeFile(u"files/c.txt"_s, "c\r\n") });
    QWidget* main = Program.MainWindow();
    ASSERT_TRUE(testing::ShowAndWait(main));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ASSERT_TRUE(WaitFor([] { return QAccessible::isActive(); })) << "the accessibility bridge is off";
    auto* pages = FindChildByName<QTabWidget>(main, u"pcBottomArea"_s);
    auto* list = FindChildByName<QTableView>(main, u"lvFiles"_s);
    QWidget* elsewhere = FindChildByName<QWidget>(main, u"btnStart"_s);
    ASSERT_EQ(list->model()->rowCount(), 3);

    const struct {
        const char* Where;
        const char* Page;
        QWidget* Focused;
        bool Heard;
    } cases[] = {
        { "the list hidden on its page", "tbsActions", elsewhere, false },
        { "the list shown, the focus on a button", "tbsFiles", elsewhere, false },
        { "the focus in the list", "tbsFiles", list, true },
    };
    const TFocusRecorder recorder;
    int row = 0;
    for (const auto& c : cases) {
        pages->setCurrentWidget(FindChildByName<QWidget>(main, QString::fromLatin1(c.Page)));
        c.Focused->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == c.Focused; })) << c.Where;
        FocusEvents().clear();
        row = (row + 1) % 3;
        list->setCurrentIndex(list->model()->index(row, 1));
        EXPECT_EQ(FocusEvents().contains(list), c.Heard) << c.Where;
    }
}

} // namespace
} // namespace pyrax
