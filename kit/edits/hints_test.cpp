/*
 * Tests the hint hook that reports the name of the control under the mouse. The reported name is
 * that of the outermost named control, climbing past inner parts such as line edits, arrows,
 * viewports and scroll bars. The fixture builds one widget of each kind in a shown window, plus a
 * hidden panel with a line edit inside. Further tests check that the hook stays silent until Run,
 * that only one hook may exist at a time, and that a new one can be made after the first is
 * destroyed.
 */
#include "kit/base/hints.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"
#include "kit/edits/spinedit.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>

#include <memory>

namespace pyrax {
namespace {

class HintHook : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("FormMain"));
        window.resize(500, 400);
        button = new QPushButton(QStringLiteral("OK"), &window);
        button->setObjectName(QStringLiteral("btnOk"));
        button->setGeometry(10, 10, 80, 30);
        edit = new TVYXEdit(&window);
        edit->setObjectName(QStringLiteral("edtName"));
        edit->setGeometry(10, 50, 150, 26);
        spin = new TVYXSpinEdit(&window);
        spin->setObjectName(QStringLiteral("spedtCount"));
        spin->setGeometry(10, 90, 80, 26);
        qtSpin = new QSpinBox(&window);
        qtSpin->setObjectName(QStringLiteral("spinQt"));
        qtSpin->setGeometry(100, 90, 80, 26);
        memo = new TSynEditMemo(&window);
        memo->setObjectName(QStringLiteral("edtText"));
        memo->setGeometry(10, 130, 200, 100);
        // Forty line breaks give the memo more lines than its 100-pixel height shows, so a
        // vertical scroll bar appears and can be hovered.
        memo->setText(QString(40, QLatin1Char('\n'))); // a vertical scroll bar
        hidden = new QWidget(&window);
        hidden->setObjectName(QStringLiteral("pnlHidden"));
        hidden->setGeometry(250, 10, 200, 100);
        inHidden = new QLineEdit(hidden);
        inHidden->setObjectName(QStringLiteral("edtInHidden"));
        inHidden->setGeometry(0, 0, 200, 100);
        hidden->hide();
        ASSERT_TRUE(testing::ShowAndWait(&window));
    }

    // Moves the mouse onto `widget` and returns the names reported.
    QStringList Move(QWidget* widget, QSignalSpy& spy, QPoint pos = QPoint(-1, -1))
    {
        spy.clear();
        // The default (-1, -1) means the widget's centre; the spy is cleared first, so only hints
        // from this move are returned.
        QTest::mouseMove(widget, pos == QPoint(-1, -1) ? widget->rect().center() : pos);
        QStringList names;
        for (const QList<QVariant>& args : spy)
            names << args.at(0).toString();
        return names;
    }

    QWidget window;
    QPushButton* button = nullptr;
    TVYXEdit* edit = nullptr;
    TVYXSpinEdit* spin = nullptr;
    QSpinBox* qtSpin = nullptr;
    TSynEditMemo* memo = nullptr;
    QWidget* hidden = nullptr;
    QLineEdit* inHidden = nullptr;
};

TEST_F(HintHook, NamesTheControlUnderTheMouse)
{
    TVyxHints hints;
    hints.Run();
    QSignalSpy spy(&hints, &TVyxHints::Hint);
    struct Case {
        const char* what;
        QWidget* under;
        QString expected;
    };
    const Case cases[] = {
        { "a plain widget", button, QStringLiteral("btnOk") },
        { "the inner line edit of a bordered edit", edit->Edit(), QStringLiteral("edtName") },
        { "the inner line edit of a spin edit", spin->Edit(), QStringLiteral("spedtCount") },
        { "an arrow of a spin edit", spin->ButtonUp(), QStringLiteral("spedtCount") },
        { "the line edit inside Qt's spin box", qtSpin->findChild<QLineEdit*>(), QStringLiteral("spinQt") },
        { "a memo's viewport", memo->viewport(), QStringLiteral("edtText") },
        { "a memo's scroll bar", memo->verticalScrollBar(), QStringLiteral("edtText") },
        { "the window itself", &window, QStringLiteral("FormMain") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.under);
        ASSERT_TRUE(c.under->isVisible());
        // Each move must give exactly one hint, naming the outer control, never the inner part
        // that the mouse is over.
        EXPECT_EQ(Move(c.under, spy), QStringList{ c.expected });
    }
}

TEST(HintControlName, ClimbsInnerPartsAndSkipsHiddenControls)
{
    QWidget window;
    window.setObjectName(QStringLiteral("FormMain"));
    auto* panel = new QWidget(&window);
    panel->setObjectName(QStringLiteral("pnlHidden"));
    auto* inside = new QLineEdit(panel);
    inside->setObjectName(QStringLiteral("edtInside"));
    auto* edit = new TVYXEdit(&window);
    edit->setObjectName(QStringLiteral("edtName"));
    auto* orphanPart = new TBasicEdit();
    ASSERT_TRUE(testing::ShowAndWait(&window));
    orphanPart->show();

    // No widget gives no name (nullopt), as does a widget inside a hidden panel; an empty string
    // is a different result, meaning a name was looked for but none was found.
    EXPECT_EQ(HintControlName(nullptr), std::nullopt);
    EXPECT_EQ(HintControlName(inside), QStringLiteral("edtInside"));
    EXPECT_EQ(HintControlName(edit->Edit()), QStringLiteral("edtName"));
    // A TBasicEdit with no parent has no outer control to climb to, so the result is an empty name
    // rather than nullopt.
    EXPECT_EQ(HintControlName(orphanPart), QString()) << "no parent left";
    panel->hide();
    EXPECT_EQ(HintControlName(inside), std::nullopt) << "inside a hidden panel";
    // It has no parent to own it, so the test deletes it itself.
    delete orphanPart;
}

TEST_F(HintHook, SilentUntilRun)
{
    TVyxHints hints;
    QSignalSpy spy(&hints, &TVyxHints::Hint);
    // Before Run the hook emits nothing for mouse moves.
    EXPECT_TRUE(Move(button, spy).isEmpty());
    hints.Run();
    EXPECT_EQ(Move(button, spy, QPoint(5, 5)), QStringList{ QStringLiteral("btnOk") });
}

TEST_F(HintHook, ASecondHookFailsAndLeavesTheFirstRunning)
{
    TVyxHints first;
    first.Run();
    EXPECT_EQ(TVyxHints::Instance(), &first);
    try {
        // Creating a second hook while one exists must throw, which the try block checks.
        TVyxHints second;
        ADD_FAILURE() << "a second hook was created";
    } catch (const EHintHookError& error) {
        // The exact German message is part of the expected behaviour.
        EXPECT_STREQ(error.what(), "Diese Komponente darf nur einmal pro Anwendung existieren!");
    }
    EXPECT_EQ(TVyxHints::Instance(), &first);
    EXPECT_TRUE(first.IsRunning());
    QSignalSpy spy(&first, &TVyxHints::Hint);
    EXPECT_EQ(Move(button, spy), QStringList{ QStringLiteral("btnOk") });
}

TEST_F(HintHook, ANewHookAfterTheFirstIsGone)
{
    {
        TVyxHints first;
        first.Run();
    }
    // Destroying the hook clears the instance, so a new one can be created without an error.
    EXPECT_EQ(TVyxHints::Instance(), nullptr);
    auto again = std::make_unique<TVyxHints>();
    EXPECT_EQ(TVyxHints::Instance(), again.get());
    again->Run();
    QSignalSpy spy(again.get(), &TVyxHints::Hint);
    EXPECT_EQ(Move(edit->Edit(), spy), QStringList{ QStringLiteral("edtName") });
}

} // namespace
} // namespace pyrax
