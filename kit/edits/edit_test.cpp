/*
 * Tests for the bordered one-line edit, the centring helper and balloon placement, using real
 * widgets in a shown, active window. The fixture pins the DPI at 96 so that design-pixel sizes
 * give fixed numbers. It also puts a plain line edit beside the edit so that focus can be taken
 * away. Table-driven cases use SCOPED_TRACE or a streamed label, so each failure names its row.
 * Most tests drive the inner TBasicEdit with QTest input, so the edit's restrictions, signals and
 * border react as they do to a user.
 */
#include "kit/edits/edit.h"
#include "kit/edits/memomenu.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QClipboard>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace pyrax {
namespace {

TEST(PaneledEdit, CentresTheEditWithTheOddPixelBelow)
{
    struct Case {
        int panel, edit, top;
    };
    // Each row traces d = panel − edit: 24/20 gives d = 4, so 2 + 0 = 2; 23/20 gives d = 3, so 1 +
    // 1 = 2, with the odd pixel below; 19/20 gives d = −1, so 0 + (−1) = −1; 17/20 gives d = −3,
    // so −1 + (−1) = −2. An edit taller than its panel therefore starts above the panel's top.
    const Case cases[] = { { 24, 20, 2 }, { 23, 20, 2 }, { 21, 20, 1 }, { 20, 20, 0 }, { 19, 20, -1 }, { 17, 20, -2 } };
    for (const Case& c : cases)
        EXPECT_EQ(CenteredEditTop(c.panel, c.edit), c.top) << c.panel << " / " << c.edit;
}

class BorderedEdit : public ::testing::Test {
public:
    void SetUp() override
    {
        window.resize(320, 140);
        edit = new TVYXEdit(&window);
        edit->setObjectName(QStringLiteral("edtName"));
        edit->move(10, 10);
        other = new QLineEdit(&window);
        other->setGeometry(10, 80, 100, 24);
        ASSERT_TRUE(testing::ShowAndWait(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Showing the window hands the focus to the edit, so it is moved to the plain line edit;
        // each test then starts with an unfocused inner edit and an inactive border.
        other->setFocus(); // the window gave the edit the focus
        ASSERT_FALSE(Inner()->hasFocus());
    }

    TBasicEdit* Inner() const { return edit->Edit(); }
    void Focus()
    {
        // Focuses the inner edit directly rather than the bordered edit, and asserts that it took
        // the focus, so later key clicks reach the edit under test.
        Inner()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(Inner()->hasFocus());
    }
    // Pastes `text` into the focused inner edit as the user does.
    void Paste(const QString& text)
    {
        // Going through the clipboard and the Paste key sequence makes the inner edit treat the
        // text as user input, so restrictions and the balloon react as they would to a real paste.
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(Inner(), QKeySequence::Paste);
    }

    // Fixes the logical DPI so that design sizes such as the 121-pixel width map to fixed pixel
    // values in the expectations.
    testing::TPinnedDpi dpi{ 96 };
    QWidget window;
    TVYXEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(BorderedEdit, LooksAsDesignedAndHandsTheFocusToTheInnerEdit)
{
    EXPECT_EQ(edit->BgColor(), QColor(255, 255, 255));
    EXPECT_TRUE(edit->Border().Rounded());
    EXPECT_EQ(edit->Border().Color(), QColor(205, 213, 222));
    EXPECT_EQ(edit->ActiveBorderColor(), QColor(158, 197, 235));
    // The width comes from sizeHint, not from the current geometry, because the fixture never
    // resizes the edit.
    EXPECT_EQ(edit->sizeHint().width(), 101) << "121 design pixels at 96 DPI";
    // Four pixels of slack above the inner edit's own hint is the minimum this test accepts for
    // the panel around it.
    EXPECT_GE(edit->height(), Inner()->sizeHint().height() + 4) << "the text is never clipped";
    EXPECT_EQ(edit->cursor().shape(), Qt::IBeamCursor);
    // Focusing the outer edit must end on the inner one, since only the inner edit takes keys.
    edit->setFocus();
    EXPECT_TRUE(Inner()->hasFocus());
    const QRect inner = Inner()->geometry();
    const int panelHeight = edit->PaneledEdit()->height();
    EXPECT_EQ(inner.top(), CenteredEditTop(panelHeight, inner.height()));
    EXPECT_EQ(inner.width(), edit->PaneledEdit()->width());
}

TEST_F(BorderedEdit, ForwardsItsProperties)
{
    QSignalSpy change(edit, &TBorderedEdit::Change);
    edit->SetText(QStringLiteral("abc"));
    // The second, equal SetText must not reach the inner edit, so Change fires once, not twice.
    edit->SetText(QStringLiteral("abc"));
    EXPECT_EQ(Inner()->text(), QStringLiteral("abc"));
    EXPECT_EQ(change.count(), 1) << "an equal text is not passed on";
    edit->SetTextHint(QStringLiteral("Suchbegriff"));
    EXPECT_EQ(Inner()->placeholderText(), QStringLiteral("Suchbegriff"));
    EXPECT_EQ(edit->property("TextHint").toString(), QStringLiteral("Suchbegriff"));
    edit->SetMaxLength(4);
    edit->SetReadOnly(true);
    EXPECT_TRUE(Inner()->isReadOnly());
    edit->SetPasswordChar(QStringLiteral("*"));
    EXPECT_EQ(Inner()->echoMode(), QLineEdit::Password);
    edit->SetAlignment(Qt::AlignRight);
    // Only the horizontal bits are compared, because the inner edit may carry its own vertical
    // alignment.
    EXPECT_EQ(Inner()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    edit->SetColor(QColor(255, 240, 240));
    EXPECT_EQ(Inner()->palette().color(QPalette::Base), QColor(255, 240, 240));
    EXPECT_EQ(edit->BgColor(), QColor(255, 240, 240));
    edit->SetBorderColor(QColor(10, 20, 30));
    EXPECT_EQ(edit->InactiveBorderColor(), QColor(10, 20, 30));
    EXPECT_EQ(edit->Border().Color(), QColor(10, 20, 30));
    // SetBorderColor changes the inactive and current colours but resets the active one to its
    // default.
    EXPECT_EQ(edit->ActiveBorderColor(), QColor(158, 197, 235));
    // Read-only is switched off again before Clear, and the text is then expected to be empty.
    edit->SetReadOnly(false);
    edit->Clear();
    EXPECT_TRUE(edit->Text().isEmpty());
}

TEST_F(BorderedEdit, RestrictionsRemoveCharactersAndExplainThem)
{
    struct Case {
        const char* what;
        TInputRestrictions restrictions;
        std::function<void(BorderedEdit&)> input;
        QString text;
        int caret;
        // The balloon expected after the input; bkNone means no balloon may be active.
        TBalloonKind balloon;
    };
    const Case cases[] = {
        { "a typed colon",
          { true, false, false },
          [](BorderedEdit& t) { QTest::keyClicks(t.Inner(), "ab:"); },
          QStringLiteral("ab"),
          2,
          TBalloonKind::bkFileName },
        { "an asterisk pasted between letters",
          { true, false, false },
          [](BorderedEdit& t) { t.Paste(QStringLiteral("a*b")); },
          QStringLiteral("ab"),
          2,
          TBalloonKind::bkFileName },
        { "a pasted tab stays",
          { true, false, false },
          [](BorderedEdit& t) { t.Paste(QStringLiteral("a\tb")); },
          QStringLiteral("a\tb"),
          3,
          TBalloonKind::bkFileName },
        { "a valid name",
          { true, false, false },
          [](BorderedEdit& t) { QTest::keyClicks(t.Inner(), "a.txt"); },
          QStringLiteral("a.txt"),
          5,
          TBalloonKind::bkNone },
        { "letters and a digit",
          { false, true, false },
          [](BorderedEdit& t) { QTest::keyClicks(t.Inner(), "ab1"); },
          QStringLiteral("AB"),
          2,
          TBalloonKind::bkLetters },
        { "letters only change case",
          { false, true, false },
          [](BorderedEdit& t) { QTest::keyClicks(t.Inner(), "xyz"); },
          QStringLiteral("XYZ"),
          3,
          TBalloonKind::bkNone },
        { "a letter typed in the middle",
          { false, true, false },
          [](BorderedEdit& t) {
              // Trace: "ad" becomes "AD" with the caret at 2; the caret moves to 1; "b" gives
              // "ABD" with the caret at 2; "1" is dropped and raises the balloon; "c" gives "ABCD"
              // with the caret at 3.
              QTest::keyClicks(t.Inner(), "ad");
              t.Inner()->setCursorPosition(1);
              QTest::keyClicks(t.Inner(), "b1c");
          },
          QStringLiteral("ABCD"),
          3,
          TBalloonKind::bkLetters },
        { "digits",
          { false, false, true },
          [](BorderedEdit& t) { QTest::keyClicks(t.Inner(), "1x2"); },
          QStringLiteral("12"),
          2,
          TBalloonKind::bkNumbers },
    };
    // Each row resets all three restrictions, clears the text, hides any balloon left by the
    // previous row and refocuses, so the rows do not depend on one another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit->SetOnlyFileNames(c.restrictions.OnlyFileNames);
        edit->SetOnlyLetters(c.restrictions.OnlyLetters);
        edit->SetOnlyNumbers(c.restrictions.OnlyNumbers);
        edit->Clear();
        Inner()->BalloonHint().HideBalloon();
        Focus();
        c.input(*this);
        EXPECT_EQ(edit->Text(), c.text);
        EXPECT_EQ(Inner()->cursorPosition(), c.caret);
        EXPECT_EQ(Inner()->BalloonHint().IsActive(), c.balloon != TBalloonKind::bkNone);
        if (c.balloon != TBalloonKind::bkNone) {
            EXPECT_EQ(Inner()->BalloonHint().Title(), BalloonTitle());
            EXPECT_EQ(Inner()->BalloonHint().Text(), BalloonText(c.balloon));
        }
    }
}

TEST_F(BorderedEdit, ChangeCarriesTheRestrictedTextOnly)
{
    edit->SetOnlyFileNames(true);
    Focus();
    QStringList seen;
    // Records the text at every Change; a colon seen even briefly would show that Change fires
    // before the restriction cleans the text.
    QObject::connect(edit, &TBorderedEdit::Change, [&] { seen << edit->Text(); });
    QTest::keyClicks(Inner(), "a:b");
    for (const QString& text : seen)
        EXPECT_FALSE(text.contains(QLatin1Char(':'))) << text.toStdString();
    EXPECT_EQ(edit->Text(), QStringLiteral("ab"));
}

TEST_F(BorderedEdit, ProgramTextIsCleanedWithoutBalloon)
{
    edit->SetOnlyFileNames(true);
    // Text set by the program is cleaned by the same restriction but raises no balloon.
    edit->SetText(QStringLiteral("a:b"));
    EXPECT_EQ(edit->Text(), QStringLiteral("ab"));
    EXPECT_FALSE(Inner()->BalloonHint().IsActive());
    edit->SetOnlyFileNames(false);
    edit->SetText(QStringLiteral("a:b"));
    EXPECT_EQ(edit->Text(), QStringLiteral("a:b")) << "no restriction left";
    // Turning a restriction on re-filters the text already present: "a:b" becomes "AB".
    edit->SetOnlyLetters(true);
    EXPECT_EQ(edit->Text(), QStringLiteral("AB")) << "a new restriction applies to the present text";
}

TEST_F(BorderedEdit, BalloonAppearsAboveTheEditAndGoesAgain)
{
    TBalloonHint& balloon = Inner()->BalloonHint();
    // Delays in milliseconds: the balloon shows 100 ms after the rejected input and hides after
    // 4000 ms.
    EXPECT_EQ(balloon.ShowDelay(), 100);
    EXPECT_EQ(balloon.HideDelay(), 4000);
    edit->SetOnlyLetters(true);
    Focus();
    QSignalSpy shown(&balloon, &TBalloonHint::Shown);
    QTest::keyClicks(Inner(), "1");
    EXPECT_EQ(shown.count(), 0) << "not at once";
    // Waits up to a second for the delayed Shown signal; the check just before confirms that it
    // did not fire synchronously.
    ASSERT_TRUE(shown.wait(1000));
    ASSERT_TRUE(balloon.Window());
    EXPECT_TRUE(balloon.Window()->isVisible());
    // The anchor is the top centre of the inner edit in global coordinates; the edit's height is
    // passed so that the balloon can go below it when there is no room above.
    const QPoint anchor = Inner()->mapToGlobal(QPoint(Inner()->width() / 2, 0));
    EXPECT_EQ(balloon.Window()->pos(), PlaceBalloon(balloon.Window()->size(), anchor, Inner()->height(),
                                                    Inner()->screen()->availableGeometry()));
    balloon.HideBalloon();
    EXPECT_FALSE(balloon.Window()->isVisible());
    EXPECT_FALSE(balloon.IsActive());
}

TEST(BalloonHint, PlacedAboveOrBelowInsideTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize size(200, 50);
    // Above: x = 500 − 200 / 2 = 400 and y = 400 − 50 − 2 = 348, so these expectations imply a
    // 2-pixel gap.
    EXPECT_EQ(PlaceBalloon(size, QPoint(500, 400), 24, screen), QPoint(400, 348)) << "above, centred";
    // No room above, since 30 − 50 − 2 is negative, so the balloon goes below: y = 30 + 24 + 2 =
    // 56.
    EXPECT_EQ(PlaceBalloon(size, QPoint(500, 30), 24, screen), QPoint(400, 56)) << "no room above: below";
    // The centred x values are 20 − 100 = −80, clamped to 0, and 990 − 100 = 890, clamped to 1000
    // − 200 = 800.
    EXPECT_EQ(PlaceBalloon(size, QPoint(20, 400), 24, screen), QPoint(0, 348)) << "kept on the screen";
    EXPECT_EQ(PlaceBalloon(size, QPoint(990, 400), 24, screen), QPoint(800, 348));
}

TEST_F(BorderedEdit, BorderLightsUpWhileFocusedOrHovered)
{
    const QColor inactive(205, 213, 222);
    const QColor active(158, 197, 235);
    // Counts the inner edit's active and inactive transitions, so the test can check the final
    // state as well as the colours.
    QSignalSpy state(Inner(), &TBasicEdit::StateChanged);
    testing::HoverOver(Inner());
    EXPECT_EQ(edit->Border().Color(), active);
    testing::MoveMouseAway(Inner());
    EXPECT_EQ(edit->Border().Color(), inactive);
    Focus();
    EXPECT_EQ(edit->Border().Color(), active);
    testing::HoverOver(Inner());
    testing::MoveMouseAway(Inner());
    // While the edit is focused, the border stays active when the mouse leaves; only losing the
    // focus turns it inactive.
    EXPECT_EQ(edit->Border().Color(), active) << "focused: the mouse leaving changes nothing";
    other->setFocus();
    EXPECT_EQ(edit->Border().Color(), inactive);
    // At least four transitions are expected: hover on, leave off, focus on and blur off.
    ASSERT_GE(state.count(), 4);
    EXPECT_FALSE(state.last().at(0).toBool());
}

TEST_F(BorderedEdit, ClickBesideTheTextFocusesWithTheCaretAtTheEnd)
{
    edit->SetText(QStringLiteral("Hallo"));
    Inner()->setCursorPosition(0);
    other->setFocus();
    // x = 1 lies on the border beside the inner edit, so the bordered edit's own mouse handler
    // takes the click.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(1, edit->height() / 2));
    EXPECT_TRUE(Inner()->hasFocus());
    // "Hallo" has five characters, so a caret at the end is at 5, even though it was put at 0
    // before.
    EXPECT_EQ(Inner()->cursorPosition(), 5);
}

TEST_F(BorderedEdit, TabInsertsATabOnlyWhenWanted)
{
    Focus();
    QTest::keyClick(Inner(), Qt::Key_Tab);
    // Without WantTabs, Tab moves the focus to the next widget and inserts nothing.
    EXPECT_FALSE(Inner()->hasFocus()) << "Tab moves on";
    EXPECT_TRUE(edit->Text().isEmpty());
    edit->SetWantTabs(true);
    edit->SetText(QStringLiteral("ab"));
    Focus();
    Inner()->setCursorPosition(1);
    QTest::keyClick(Inner(), Qt::Key_Tab);
    EXPECT_TRUE(Inner()->hasFocus());
    // With WantTabs, the tab is inserted at the caret between "a" and "b", and the caret moves
    // past it to 2.
    EXPECT_EQ(edit->Text(), QStringLiteral("a\tb"));
    EXPECT_EQ(Inner()->cursorPosition(), 2);
}

TEST_F(BorderedEdit, ReportsReleasedKeys)
{
    QSignalSpy keyUp(edit, &TBorderedEdit::KeyUp);
    Focus();
    QTest::keyClick(Inner(), Qt::Key_A);
    // One key click is a press and a release, so exactly one KeyUp is expected.
    ASSERT_EQ(keyUp.count(), 1);
    EXPECT_EQ(keyUp.at(0).at(0).toInt(), int(Qt::Key_A));
}

TEST_F(BorderedEdit, ContextMenuIsTheKitsGermanMenu)
{
    edit->SetText(QStringLiteral("Wort"));
    Focus();
    Inner()->setSelection(0, 2);
    TMemoPopupMenu* menu = Inner()->PopupMenu();
    // Rebuild is called directly so that the captions and enabling are computed without opening
    // the menu.
    menu->Rebuild();
    QStringList captions;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            captions << action->text();
    }
    EXPECT_EQ(captions, (QStringList{ QStringLiteral("Rückgängig"), QStringLiteral("Wiederherstellen"),
                                      QStringLiteral("Ausschneiden"), QStringLiteral("Kopieren"),
                                      QStringLiteral("Einfügen"), QStringLiteral("Löschen"),
                                      QStringLiteral("Alles auswählen"), QStringLiteral("Alles kopieren") }));
    // Cut is enabled because the selection is not empty and the edit is not read-only.
    EXPECT_TRUE(menu->ActionOf(TEditCommand::ecCut)->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("unchanged"));
    menu->ActionOf(TEditCommand::ecDelete)->trigger();
    // Selecting (0, 2) of "Wort" covers "Wo", so deleting it leaves "rt"; the clipboard check
    // shows that delete does not copy.
    EXPECT_EQ(edit->Text(), QStringLiteral("rt"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("unchanged"));

    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), Inner()->mapToGlobal(QPoint(5, 5)));
    // A mouse context-menu event on the inner edit must open this same menu as the active popup;
    // it is closed afterwards so it does not stay open.
    QApplication::sendEvent(Inner(), &event);
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    menu->close();
}

} // namespace
} // namespace pyrax
