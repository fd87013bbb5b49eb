// The keyboard alone through the windows: Tab goes in reading order (the
// action list, the left part's frame, the right part's frame, the preview),
// Shift+Tab goes the same way back, every stop has a name and no control
// keeps the focus; the tasks and the search window open on a named control.

#include "ui/actions/actionlistwindow.h"
#include "ui/actions/actionsettingswindow.h"
#include "ui/actions/actiontreeview.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/writingprogram_test.h"
#include "ui/writing/tasks.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTabWidget>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using testing::FindChildByName;

QString NameOf(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

QString Describe(QWidget* widget)
{
    return widget ? widget->objectName() + u" ("_s + QString::fromLatin1(widget->metaObject()->className()) + u')'
                  : u"nothing"_s;
}

// The controls Tab (or Shift+Tab) visits from the focused one until the
// focus comes back to it; empty when it never does within `limit` steps.
QList<QWidget*> TabCycle(bool forward, int limit = 400)
{
    QWidget* start = QApplication::focusWidget();
    QList<QWidget*> visited;
    for (int step = 0; step < limit && start; ++step) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* next = QApplication::focusWidget();
        if (next == start)
            return visited;
        if (next == focused) {
            ADD_FAILURE() << "the focus stays on " << Describe(next).toStdString();
            return {};
        }
        visited.append(next);
    }
    ADD_FAILURE() << "the focus never comes back to " << Describe(start).toStdString();
    return {};
}

// The first index in `cycle` of a control inside `container`; -1 for none.
qsizetype FirstInside(const QList<QWidget*>& cycle, const QWidget* container)
{
    for (qsizetype i = 0; i < cycle.size(); ++i)
        if (container->isAncestorOf(cycle.at(i)))
            return i;
    return -1;
}

qsizetype LastInside(const QList<QWidget*>& cycle, const QWidget* container)
{
    for (qsizetype i = cycle.size() - 1; i >= 0; --i)
        if (container->isAncestorOf(cycle.at(i)))
            return i;
    return -1;
}

void ExpectEveryStopNamed(const QList<QWidget*>& cycle)
{
    for (QWidget* stop : cycle)
        EXPECT_FALSE(NameOf(stop).trimmed().isEmpty()) << "an unnamed stop: " << Describe(stop).toStdString();
}

class KeyboardOrder : public testing::TWritingProgram {
protected:
    void SetUp() override
    {
        TWritingProgram::SetUp();
        Main = ShowFilledMainWindow();
        ASSERT_NE(Main, nullptr);
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main));
        auto* pages = FindChildByName<QTabWidget>(Main, u"pcBottomArea"_s);
        pages->setCurrentWidget(FindChildByName<QWidget>(Main, u"tbsActions"_s));
        ASSERT_TRUE(WaitFor([] { return Idle(); }));
    }

    QWidget* Main = nullptr;
};

TEST_F(KeyboardOrder, TabReadsFromTheActionListThroughBothFramesToThePreviewAndBack)
{
    auto* list = FormAs<TFormActionList>(TFormId::fiActionList);
    auto* settings = FormAs<TFormActionSettings>(TFormId::fiActionSettings);
    QWidget* preview = Form(TFormId::fiPreview);
    ASSERT_TRUE(list && settings && preview);
    ASSERT_FALSE(settings->Left().Panel->isHidden());
    ASSERT_FALSE(settings->Right().Panel->isHidden());
    // The action list reads from its tool bar ("Aktion hinzufügen") down to its tree.
    auto* add = FindChildByName<QWidget>(list, u"dbtnAddAction"_s);
    add->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), add);

    const QList<QWidget*> forward = TabCycle(true);
    ASSERT_FALSE(forward.isEmpty());
    ExpectEveryStopNamed(forward);
    const qsizetype leftFrame = FirstInside(forward, settings->Left().FrameHost);
    const qsizetype rightFrame = FirstInside(forward, settings->Right().FrameHost);
    const qsizetype firstPreview = FirstInside(forward, preview);
    ASSERT_GE(leftFrame, 0) << "Tab reaches the left part's frame";
    ASSERT_GE(rightFrame, 0) << "Tab reaches the right part's frame";
    ASSERT_GE(firstPreview, 0) << "Tab reaches the preview";
    EXPECT_LT(forward.indexOf(list->Tree()), leftFrame) << "the action list comes first";
    EXPECT_LT(LastInside(forward, list), leftFrame) << "the action list comes first";
    EXPECT_LT(LastInside(forward, settings->Left().FrameHost), rightFrame) << "the left frame before the right";
    EXPECT_LT(LastInside(forward, settings->Right().FrameHost), firstPreview) << "then the preview";
    EXPECT_GE(FirstInside(forward, Form(TFormId::fiHeader)), 0) << "the header is on the way round";

    // Shift+Tab goes exactly the same way back.
    const QList<QWidget*> backward = TabCycle(false);
    QList<QWidget*> reversed(forward.rbegin(), forward.rend());
    EXPECT_EQ(backward, reversed);
}

TEST_F(KeyboardOrder, EachPartOfTheMainWindowReadsAsItStands)
{
    auto* list = FormAs<TFormActionList>(TFormId::fiActionList);
    QWidget* preview = Form(TFormId::fiPreview);
    ASSERT_TRUE(list && preview);
    list->Tree()->setFocus(Qt::TabFocusReason);

    const auto expectInOrder = [](const QList<QWidget*>& cycle, const QList<QWidget*>& controls) {
        qsizetype last = -1;
        for (QWidget* control : controls) {
            const qsizetype at = cycle.indexOf(control);
            EXPECT_GT(at, last) << Describe(control).toStdString() << " out of its place";
            last = at;
        }
    };
    const auto in = [](QWidget* parent, const char16_t* name) {
        return FindChildByName<QWidget>(parent, QString::fromUtf16(name));
    };
    QList<QWidget*> forward = TabCycle(true);
    ASSERT_FALSE(forward.isEmpty());
    // The tool bar above the tree: its buttons are the last stops before
    // the tree comes round again.
    expectInOrder(forward, { in(list, u"dbtnAddAction"), in(list, u"btnDeleteAction"), in(list, u"btnCopyAction") });
    EXPECT_EQ(forward.last(), in(list, u"btnCopyAction"));
    // Each side of the preview: its tool bar from left to right, the find
    // toggle at the bar's end, then its editor.
    QWidget* left = in(preview, u"pnlOriginal");
    QWidget* right = in(preview, u"pnlPreview");
    expectInOrder(forward,
                  { in(left, u"btnOriginalSelectAll"), in(left, u"btnOriginalZoomMinus"),
                    in(left, u"chkShowSearchOriginal"), in(left, u"editOriginal"), in(right, u"btnPreviewSelectAll"),
                    in(right, u"chkShowSearchPreview"), in(right, u"editPreview") });

    // The find bars open between the tool bars and the editors.
    QTest::mouseClick(in(left, u"chkShowSearchOriginal"), Qt::LeftButton);
    QWidget* leftTerm = in(in(left, u"FrameFindTextOriginal"), u"edtFindTerm");
    ASSERT_TRUE(WaitFor([&] { return leftTerm->isVisible(); }));
    list->Tree()->setFocus(Qt::TabFocusReason);
    forward = TabCycle(true);
    QWidget* rightTerm = in(in(right, u"FrameFindTextPreview"), u"edtFindTerm");
    expectInOrder(forward, { in(left, u"chkShowSearchOriginal"), leftTerm->focusProxy(), in(left, u"editOriginal"),
                             in(right, u"chkShowSearchPreview"), rightTerm->focusProxy(), in(right, u"editPreview") });
    const QList<QWidget*> backward = TabCycle(false);
    EXPECT_EQ(backward, QList<QWidget*>(forward.rbegin(), forward.rend()));
}

TEST_F(KeyboardOrder, TheProcessingModeBoxOnTheFilesTabIsReachedAndNamed)
{
    auto* box = FindChildByName<QWidget>(Main, u"chkFilesTab"_s);
    auto* list = FormAs<TFormActionList>(TFormId::fiActionList);
    list->Tree()->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> cycle = TabCycle(true);
    EXPECT_TRUE(cycle.contains(box));
    EXPECT_FALSE(NameOf(box).isEmpty());
}

// A dialog opened as the program opens it: the focus starts on a named
// control, and Tab and Shift+Tab go round through named stops only.
void ExpectKeyboardRound(QDialog& dialog)
{
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog)) << dialog.objectName().toStdString();
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr) << dialog.objectName().toStdString();
    EXPECT_FALSE(NameOf(first).trimmed().isEmpty()) << "opens on " << Describe(first).toStdString();
    const QList<QWidget*> forward = TabCycle(true);
    EXPECT_FALSE(forward.isEmpty()) << dialog.objectName().toStdString();
    ExpectEveryStopNamed(forward);
    const QList<QWidget*> backward = TabCycle(false);
    EXPECT_EQ(backward, QList<QWidget*>(forward.rbegin(), forward.rend())) << dialog.objectName().toStdString();
}

TEST_F(KeyboardOrder, TheTasksAndSearchWindowsOpenOnANamedControlAndGoRound)
{
    int rounds = 0;
    Desktop.Ui->DialogResult = QDialog::Rejected;
    Desktop.Ui->OnExec = [&rounds](QDialog& dialog) {
        ExpectKeyboardRound(dialog);
        ++rounds;
    };
    FormAs<TFormTasks>(TFormId::fiTasks)->ShowTasks();
    ShowFileSearch(false);
    Desktop.Ui->OnExec = nullptr;
    EXPECT_EQ(rounds, 2);
}

} // namespace
} // namespace pyrax
