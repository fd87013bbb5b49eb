/*
 * Tests TVYXSpinEdit in a shown, active window alongside a plain QLineEdit that takes the focus
 * whenever the spin edit must lose it. The DPI is pinned to 96, so design pixels give fixed
 * numbers: 60 becomes 50 and 16 becomes 13. The tests send real key and mouse events through
 * QTest. Checks cover Change counts, clamping, wide values, display with and without the focus,
 * typed input, arrow keys and buttons, the repeat timers, part geometry and destruction.
 */
#include "kit/edits/spinedit.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <limits>

namespace pyrax {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

class SpinEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 120);
        spin = new TVYXSpinEdit(&window);
        spin->setObjectName(QStringLiteral("spedtCount"));
        spin->move(10, 10);
        other = new QLineEdit(&window);
        other->setGeometry(10, 60, 100, 24);
        ASSERT_TRUE(testing::ShowAndWait(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The edit's focus starts every test outside the spin edit, so Focus triggers a FocusIn.
        Leave(); // the window gave the spin edit the focus
    }

    // Both helpers use OtherFocusReason, never PopupFocusReason, so the filter's focus handling
    // always runs.
    void Focus()
    {
        spin->Edit()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(spin->Edit()->hasFocus());
    }
    void Leave()
    {
        other->setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(spin->Edit()->hasFocus());
    }
    QString Shown() const { return spin->Edit()->text(); }

    // The geometry expectations below (50, 13, 28) hold only at this DPI.
    testing::TPinnedDpi dpi{ 96 };
    QWidget window;
    TVYXSpinEdit* spin = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(SpinEdit, StartsAtZeroWithoutRangeAndNeverTakesTheFocusItself)
{
    TVYXSpinEdit fresh;
    EXPECT_EQ(fresh.Value(), 0);
    EXPECT_EQ(fresh.MinValue(), 0);
    EXPECT_EQ(fresh.MaxValue(), 0);
    EXPECT_EQ(fresh.Increment(), 1);
    EXPECT_EQ(fresh.Edit()->text(), QStringLiteral("0"));
    EXPECT_EQ(fresh.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(fresh.TabStop());
    EXPECT_TRUE(fresh.EditorEnabled());
    EXPECT_EQ(fresh.Border().Color(), QColor(192, 192, 192));
    EXPECT_EQ(fresh.sizeHint().width(), 50) << "60 design pixels at 96 DPI";
    EXPECT_GE(fresh.sizeHint().height(), 20);
}

TEST_F(SpinEdit, ValueWritesClampAndReportChanges)
{
    QSignalSpy change(spin, &TCustomSpinEdit::Change);
    struct Step {
        const char* what;
        std::function<void()> act;
        int expectedValue;
        // Each row's count includes all earlier rows.
        int expectedChanges; // in total since the start
    };
    // Traced rows: with bounds 1..0 the value 0 is kept; 51 clamps to the old 10 yet fires,
    // because 51 differs from the stored value; INT_MIN clamps to 1.
    const Step steps[] = {
        { "no range: any value", [&] { spin->SetValue(-7); }, -7, 1 },
        { "the same value outside 0..0 fires again", [&] { spin->SetValue(-7); }, -7, 2 },
        { "minimum above maximum for a moment: the maximum", [&] { spin->SetMinValue(1); }, 0, 3 },
        { "then the range holds", [&] { spin->SetMaxValue(10); }, 1, 4 },
        { "inside the range", [&] { spin->SetValue(4); }, 4, 5 },
        { "the same value inside the range does nothing", [&] { spin->SetValue(4); }, 4, 5 },
        { "above the range", [&] { spin->SetValue(50); }, 10, 6 },
        { "clamped to the old value still fires", [&] { spin->SetValue(51); }, 10, 7 },
        { "below the range", [&] { spin->SetValue(kIntMin); }, 1, 8 },
        { "up again", [&] { spin->SetValue(9); }, 9, 9 },
        { "a narrower range clamps the value", [&] { spin->SetMaxValue(5); }, 5, 10 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(spin->Value(), s.expectedValue);
        EXPECT_EQ(change.count(), s.expectedChanges);
    }
}

TEST_F(SpinEdit, AWideSpinEditHoldsSixtyFourBitValues)
{
    constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();
    // Widening comes first; otherwise SetValue64 would saturate to INT_MAX.
    spin->SetWide(true);
    spin->SetValue64(5'000'000'000);
    EXPECT_EQ(spin->Value64(), 5'000'000'000);
    EXPECT_EQ(Shown(), QStringLiteral("5000000000"));
    EXPECT_EQ(spin->Value(), kIntMax) << "the 32-bit accessor saturates";

    Focus();
    // setText bypasses the key filter. The key release that follows makes TakeTypedValue read the
    // text.
    spin->Edit()->setText(QStringLiteral("123456789012"));
    QTest::keyRelease(spin->Edit(), Qt::Key_2);
    EXPECT_EQ(spin->Value64(), 123'456'789'012);
    spin->SetValue64(kInt64Max);
    QTest::keyClick(spin->Edit(), Qt::Key_Up);
    EXPECT_EQ(spin->Value64(), kInt64Max) << "a step at the limit saturates";
    // Twenty digits pass the validator. Leaving the edit parses them and saturates.
    spin->Edit()->setText(QStringLiteral("99999999999999999999"));
    Leave();
    EXPECT_EQ(spin->Value64(), kInt64Max) << "a typed number beyond 64 bits saturates";

    // The value INT64_MAX is clamped down to the new maximum.
    spin->SetRange64(0, 10'000'000'000);
    EXPECT_EQ(spin->Value64(), 10'000'000'000);
    spin->SetWide(false);
    EXPECT_EQ(spin->Value64(), kIntMax) << "back to 32 bits the value and bounds are clamped";
    EXPECT_EQ(spin->MaxValue(), kIntMax);
}

TEST_F(SpinEdit, ShowsPrefixAndSuffixOnlyWithoutFocus)
{
    spin->SetPrefix(QStringLiteral("Nr. "));
    EXPECT_EQ(Shown(), QStringLiteral("Nr. 0"));
    spin->SetSuffix(QStringLiteral(" px"));
    spin->SetValue(12);
    EXPECT_EQ(Shown(), QStringLiteral("Nr. 12 px"));
    spin->resize(spin->sizeHint());
    EXPECT_GE(spin->PaneledEdit()->width(), spin->Edit()->fontMetrics().horizontalAdvance(QStringLiteral("Nr. 12 px")))
        << "the size hint leaves room for prefix and suffix";
    Focus();
    EXPECT_EQ(Shown(), QStringLiteral("12"));
    EXPECT_FALSE(spin->Edit()->hasSelectedText()) << "no select-all on focus";
    spin->SetValue(13);
    EXPECT_EQ(Shown(), QStringLiteral("13"));
    Leave();
    EXPECT_EQ(Shown(), QStringLiteral("Nr. 13 px"));
    EXPECT_EQ(spin->Value(), 13);
}

TEST_F(SpinEdit, TypedTextBecomesTheValue)
{
    struct Case {
        const char* what;
        int min, max;
        // A selectAll first makes typing replace the whole text. An empty `typed` clears it with
        // Backspace instead.
        QString typed; // replaces the whole text, then the edit is left
        int expected;
        QString shownAfter; // without focus, prefix "#"
    };
    // With a range, each released key already clamps: "99999" becomes 10000 after its fifth digit,
    // and later digits clamp back to 10000 again. Without a range, the 32-bit clamp saturates the
    // eleven digits to INT_MAX.
    const Case cases[] = {
        { "a number", 1, 10000, QStringLiteral("250"), 250, QStringLiteral("#250") },
        { "above the range", 1, 10000, QStringLiteral("99999"), 10000, QStringLiteral("#10000") },
        { "beyond 32 bits", 1, 10000, QStringLiteral("99999999999"), 10000, QStringLiteral("#10000") },
        { "beyond 32 bits without range", 0, 0, QStringLiteral("99999999999"), kIntMax, QStringLiteral("#2147483647") },
        { "empty text gives the minimum", 3, 9, QString(), 3, QStringLiteral("#3") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spin->SetMinValue(c.min);
        spin->SetMaxValue(c.max);
        // The start value differs from every expected value, so each case shows a real change.
        spin->SetValue(c.min == c.max ? 5 : c.min + 1);
        spin->SetPrefix(QStringLiteral("#"));
        Focus();
        spin->Edit()->selectAll();
        if (c.typed.isEmpty())
            QTest::keyClick(spin->Edit(), Qt::Key_Backspace);
        else
            QTest::keyClicks(spin->Edit(), c.typed);
        // Leaving the edit shows the prefix again, so shownAfter starts with "#".
        Leave();
        EXPECT_EQ(spin->Value(), c.expected);
        EXPECT_EQ(Shown(), c.shownAfter);
    }
}

TEST_F(SpinEdit, EveryReleasedKeyTakesTheNumber)
{
    // Bounds 1..0 first keep the value 0; the maximum then raises it to 1, before the spy exists.
    spin->SetMinValue(1);
    spin->SetMaxValue(100);
    QSignalSpy change(spin, &TCustomSpinEdit::Change);
    Focus();
    spin->Edit()->selectAll();
    QTest::keyClicks(spin->Edit(), QStringLiteral("42"));
    EXPECT_EQ(spin->Value(), 42) << "before the edit is left";
    // Each released digit key is taken at once, giving two writes.
    EXPECT_EQ(change.count(), 2); // 4, then 42
    // The caret sits at the end behind "42", so "0" makes 420, which clamps to 100 and replaces
    // the text.
    QTest::keyClick(spin->Edit(), Qt::Key_0);
    EXPECT_EQ(spin->Value(), 100) << "420 is clamped while typing";
    EXPECT_EQ(Shown(), QStringLiteral("100"));
    EXPECT_EQ(spin->Edit()->cursorPosition(), 3);
}

TEST_F(SpinEdit, RefusesLettersAndTheMinusSignInsideTheNumber)
{
    spin->SetValue(15);
    Focus();
    spin->Edit()->setCursorPosition(1);
    // Every character is swallowed: the letters and the dot always, the minus sign because the
    // caret is at 1, not at the start.
    QTest::keyClicks(spin->Edit(), QStringLiteral("a-.x"));
    EXPECT_EQ(Shown(), QStringLiteral("15"));
    EXPECT_EQ(spin->Value(), 15);
    // Backspace at caret 1 deletes "1", and the release takes "5".
    QTest::keyClick(spin->Edit(), Qt::Key_Backspace);
    EXPECT_EQ(spin->Value(), 5);
}

TEST_F(SpinEdit, CaretMovesFreelyInASpinEditWithoutRange)
{
    spin->SetValue(1234); // 0..0: no range
    Focus();
    QSignalSpy change(spin, &TCustomSpinEdit::Change);
    spin->Edit()->setCursorPosition(4);
    QTest::keyClick(spin->Edit(), Qt::Key_Left);
    QTest::keyClick(spin->Edit(), Qt::Key_Left);
    EXPECT_EQ(spin->Edit()->cursorPosition(), 2);
    // Each released Left key makes TakeTypedValue read "1234", which equals the value, so nothing
    // is written.
    EXPECT_EQ(change.count(), 0) << "the number as it stands changes nothing";
    QTest::keyClick(spin->Edit(), Qt::Key_9);
    EXPECT_EQ(spin->Value(), 12934);
    // The text already reads 12934, so WriteValue leaves the text and caret alone.
    EXPECT_EQ(spin->Edit()->cursorPosition(), 3);
    EXPECT_EQ(change.count(), 1);
}

TEST_F(SpinEdit, MinusAtTheStartNegates)
{
    struct Case {
        int value;
        int expected;
        int caret;
    };
    // 5 → −5 with the caret behind the minus sign; −5 → 5 with the caret at the start.
    const Case cases[] = { { 5, -5, 1 }, { -5, 5, 0 }, { 0, 0, 1 }, { kIntMin, kIntMax, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        spin->SetValue(c.value);
        Focus();
        spin->Edit()->setCursorPosition(0);
        QTest::keyClick(spin->Edit(), Qt::Key_Minus);
        EXPECT_EQ(spin->Value(), c.expected);
        EXPECT_EQ(Shown(), QString::number(c.expected));
        EXPECT_EQ(spin->Edit()->cursorPosition(), c.caret);
        Leave();
    }
}

TEST_F(SpinEdit, ArrowKeysStepByTheIncrementAndStopAtTheLimits)
{
    struct Case {
        const char* what;
        int min, max, increment, start;
        Qt::Key key;
        int expected;
    };
    // A negative increment turns Up into a step down. INT_MAX from 10 is clamped back to INT_MAX,
    // with no overflow.
    const Case cases[] = {
        { "up", 0, 100, 5, 10, Qt::Key_Up, 15 },
        { "down", 0, 100, 5, 10, Qt::Key_Down, 5 },
        { "up at the maximum", 0, 100, 5, 98, Qt::Key_Up, 100 },
        { "down at the minimum", 0, 100, 5, 2, Qt::Key_Down, 0 },
        { "up at the 32-bit limit without range", 0, 0, 10, kIntMax - 3, Qt::Key_Up, kIntMax },
        { "down at the 32-bit limit without range", 0, 0, 10, kIntMin + 3, Qt::Key_Down, kIntMin },
        { "a huge increment", kIntMin, kIntMax, kIntMax, 10, Qt::Key_Up, kIntMax },
        { "a negative increment", -50, 50, -20, 0, Qt::Key_Up, -20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spin->SetMinValue(c.min);
        spin->SetMaxValue(c.max);
        spin->SetIncrement(c.increment);
        spin->SetValue(c.start);
        Focus();
        QTest::keyClick(spin->Edit(), c.key);
        EXPECT_EQ(spin->Value(), c.expected);
        EXPECT_EQ(Shown(), QString::number(c.expected));
    }
}

TEST_F(SpinEdit, ReadOnlyEditorRefusesTypingButStillSteps)
{
    spin->SetEditorEnabled(false);
    spin->SetValue(7);
    Focus();
    // Both typed characters and Backspace are swallowed by the read-only branch, yet Up still
    // steps on release.
    QTest::keyClicks(spin->Edit(), QStringLiteral("3-"));
    QTest::keyClick(spin->Edit(), Qt::Key_Backspace);
    EXPECT_EQ(spin->Value(), 7);
    EXPECT_EQ(Shown(), QStringLiteral("7"));
    QTest::keyClick(spin->Edit(), Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 8);
}

TEST_F(SpinEdit, ResetShowsTheMinimumWithoutChange)
{
    spin->SetMinValue(2);
    spin->SetMaxValue(9);
    spin->SetValue(6);
    spin->SetSuffix(QStringLiteral(" x"));
    QSignalSpy change(spin, &TCustomSpinEdit::Change);
    // Reset writes directly without Change. The spin edit has no focus, so the suffix is shown.
    spin->Reset();
    EXPECT_EQ(spin->Value(), 2);
    EXPECT_EQ(Shown(), QStringLiteral("2 x"));
    EXPECT_EQ(change.count(), 0);
}

TEST_F(SpinEdit, QuickClickOnAnArrowStepsOnce)
{
    spin->SetIncrement(3);
    // A click is a press that starts the timer and a release that steps once and stops it. No tick
    // runs, so the interval stays at 400. Two clicks down go from 3 to 0 to -3.
    QTest::mouseClick(spin->ButtonUp(), Qt::LeftButton);
    EXPECT_EQ(spin->Value(), 3);
    QTest::mouseClick(spin->ButtonDown(), Qt::LeftButton);
    QTest::mouseClick(spin->ButtonDown(), Qt::LeftButton);
    EXPECT_EQ(spin->Value(), -3);
    EXPECT_FALSE(spin->TimerUp()->isActive());
    EXPECT_FALSE(spin->TimerDown()->isActive());
    EXPECT_EQ(spin->RepeatInterval(), 400);
}

TEST_F(SpinEdit, HoldingAnArrowRepeatsFasterAndFaster)
{
    // The press starts the timer but does not step.
    QTest::mousePress(spin->ButtonUp(), Qt::LeftButton);
    ASSERT_TRUE(spin->TimerUp()->isActive());
    EXPECT_EQ(spin->TimerUp()->interval(), 400);
    EXPECT_EQ(spin->Value(), 0) << "nothing before the first tick";
    std::vector<int> intervals;
    for (int tick = 0; tick < 5; ++tick) {
        // One tick, without waiting for it.
        QMetaObject::invokeMethod(spin->TimerUp(), "timeout", Qt::DirectConnection);
        intervals.push_back(spin->TimerUp()->interval());
    }
    EXPECT_EQ(spin->Value(), 5);
    EXPECT_EQ(intervals, (std::vector<int>{ 280, 196, 137, 100, 100 }));
    EXPECT_EQ(spin->TimerDown()->interval(), 100) << "both timers follow";
    QTest::mouseRelease(spin->ButtonUp(), Qt::LeftButton);
    // Release steps once more with the timer still running, then stops it and resets the interval.
    EXPECT_EQ(spin->Value(), 6) << "releasing steps once more";
    EXPECT_FALSE(spin->TimerUp()->isActive());
    EXPECT_EQ(spin->RepeatInterval(), 400);
    EXPECT_EQ(spin->TimerUp()->interval(), 400);
}

TEST_F(SpinEdit, RealTimerStepsWhileHeld)
{
    QTest::mousePress(spin->ButtonDown(), Qt::LeftButton);
    // Steps come only from real ticks, the first after 400 milliseconds.
    QTRY_VERIFY_WITH_TIMEOUT(spin->Value() <= -2, 3000);
    QTest::mouseRelease(spin->ButtonDown(), Qt::LeftButton);
    const int afterRelease = spin->Value();
    // Waiting longer than the idle interval would reveal a tick from a timer left running.
    QTest::qWait(500);
    EXPECT_EQ(spin->Value(), afterRelease) << "the timer stopped";
}

TEST_F(SpinEdit, PartsFollowTheSize)
{
    spin->resize(120, 30);
    const QRect up = spin->ButtonUp()->geometry();
    const QRect down = spin->ButtonDown()->geometry();
    // Worked out: button width ScaleForDpi(16) is 13 at 96 DPI, so left is 105 and the up height
    // is 30 / 2 - 2 = 13. The down button sits at 30 - 13 - 2 = 15.
    EXPECT_EQ(up, QRect(120 - 13 - 2, 2, 13, 13));
    EXPECT_EQ(down, QRect(120 - 13 - 2, 30 - 13 - 2, 13, 13));
    const QRect edit = spin->PaneledEdit()->geometry();
    EXPECT_LT(edit.right(), up.left());
    EXPECT_EQ(edit.top(), 1);
    // PlaceParts gives the edit height - 2, which is 28.
    EXPECT_EQ(edit.height(), 28);
    EXPECT_GE(spin->height(), spin->PaneledEdit()->EditHeight() + 2) << "the number is never clipped";
}

TEST_F(SpinEdit, NoChangeWhileBeingDestroyed)
{
    auto* doomed = new TVYXSpinEdit(&window);
    doomed->SetValue(3);
    doomed->show();
    doomed->Edit()->setFocus();
    // The focused edit holds a number different from the value, which a focus-out during deletion
    // would otherwise take and report.
    doomed->Edit()->setText(QStringLiteral("8"));
    int changes = 0;
    QObject::connect(doomed, &TCustomSpinEdit::Change, [&changes] { ++changes; });
    delete doomed;
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace pyrax
