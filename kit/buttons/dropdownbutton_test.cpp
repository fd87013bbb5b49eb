/*
 * Tests TVYXDropDownButton and TBasicLabel as real widgets: each fixture shows a 400 x 300 window
 * holding one control filled with SampleItems, with the DPI pinned to 115, and closes any menu
 * left open before the window goes away. Tests drive the controls with QTest mouse and key events
 * or hand-built QMouseEvents, count ItemClick, BeforePopup and SizeChanged with QSignalSpy, and
 * read painted pixels with GrabImage. Width checks compare against the design-pixel sum that the
 * header gives for AutoWidth, and one test repeats the check over several DPI values.
 */
#include "kit/base/dpi.h"
#include "kit/base/imagelist.h"
#include "kit/base/placement.h"
#include "kit/buttons/basiclabel.h"
#include "kit/buttons/dropdownbutton.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace pyrax {
namespace {

using testing::GrabImage;
using testing::PixelAt;
using testing::PlainIcon;

// 0 "Ersetzen", 1 "Einfügen" (disabled), 2 "Löschen" (CbText "Lö."), a
// separator, and "Mehr" > 3 "Verschieben".
TPmItemDataList SampleItems()
{
    TPmItemDataList items;
    // Add hands back the new entry, so its picture index is set in the same statement; the picture
    // only shows once the control has an image list, as in the autosize tests.
    items.Add(0, QStringLiteral("Ersetzen")).ImageIndex = 0;
    items.Add(1, QStringLiteral("Einfügen")).Enabled = false;
    // The chosen entry shows CbText when it has one, so choosing 2 shows "Lö." and not "Löschen".
    items.Add(2, QStringLiteral("Löschen")).CbText = QStringLiteral("Lö.");
    items.AddDelimiter();
    // "Mehr" is a parent and cannot be chosen itself; entry 3 inside it can, which proves that
    // lookups by number reach nested lists.
    items.AddSubMenu(QStringLiteral("Mehr")).List.Add(3, QStringLiteral("Verschieben"));
    return items;
}

// Pumps the queue twice so that events posted while the first pass runs, for example when a menu
// closes, are handled before the test checks anything.
void ProcessEvents()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

class DropDownButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        button = new TVYXDropDownButton(&window);
        button->setObjectName(QStringLiteral("ddbKind"));
        button->move(20, 20);
        button->SetItems(SampleItems());
        // ASSERT in SetUp ends the test when the window does not show, because mapToGlobal and
        // pixel grabs need a visible window.
        ASSERT_TRUE(testing::ShowAndWait(&window));
    }

    void TearDown() override
    {
        // button is null here when a test deleted it from a signal handler; a menu left open would
        // otherwise outlive the test.
        if (button && button->PopupMenu())
            button->PopupMenu()->hide();
        ProcessEvents();
    }

    // Declared before window, so the DPI is pinned before any widget is built and released only
    // after the window is destroyed.
    testing::TPinnedDpi dpi{ 115 };
    QWidget window;
    TVYXDropDownButton* button = nullptr;
};

TEST_F(DropDownButton, StartsWithNothingChosenAndItsLook)
{
    // Unshown and without a parent: only the constructor's defaults are checked, and the 100 x 25
    // size holds at the pinned 115 DPI.
    TVYXDropDownButton fresh;
    EXPECT_EQ(fresh.width(), 100);
    EXPECT_EQ(fresh.height(), 25);
    EXPECT_EQ(fresh.minimumWidth(), 20);
    EXPECT_EQ(fresh.TextId(), -1);
    EXPECT_EQ(fresh.Text(), QString());
    EXPECT_TRUE(fresh.CaptionSettings().AllowChange());
    EXPECT_TRUE(fresh.Border().Rounded());
    EXPECT_EQ(fresh.Border().Color(), QColor(219, 230, 234));
    EXPECT_EQ(fresh.GradientInactive().StartColor(), QColor(241, 245, 248));
    EXPECT_EQ(fresh.GradientActive().EndColor(), QColor(217, 231, 242));
    EXPECT_EQ(fresh.GradientDown().HeightPerc(), 90);
    EXPECT_EQ(fresh.ArrowColor(), QColor(96, 96, 96));
    EXPECT_FALSE(fresh.Autosize());
    EXPECT_EQ(fresh.PopupMenu(), nullptr);
    // The translation walker finds the button by this exact class name, so renaming the class
    // breaks translation.
    EXPECT_STREQ(fresh.metaObject()->className(), "pyrax::TVYXDropDownButton");
    // The walker's contract: the fixed caption is the Qt property "Caption".
    fresh.setProperty("Caption", QStringLiteral("Auswahl"));
    EXPECT_EQ(fresh.CaptionSettings().Caption(), QStringLiteral("Auswahl"));
}

TEST_F(DropDownButton, ShowsTheChosenEntryOrTheFixedCaption)
{
    struct Case {
        int textId;
        bool allowChange;
        const char* shown;
    };
    // 3 sits in the "Mehr" submenu; 42 (unknown) and -1 (nothing chosen) both show nothing; the
    // last case shows the fixed caption even though entry 0 is chosen.
    const Case cases[] = {
        { 0, true, "Ersetzen" }, { 2, true, "Lö." }, { 3, true, "Verschieben" },
        { 42, true, "" },        { -1, true, "" },   { 0, false, "Feste Beschriftung" },
    };
    button->CaptionSettings().SetCaption(QStringLiteral("Feste Beschriftung"));
    for (const Case& c : cases) {
        button->SetTextId(c.textId);
        button->CaptionSettings().SetAllowChange(c.allowChange);
        EXPECT_EQ(button->ShownText(), QString::fromUtf8(c.shown)) << c.textId;
    }
    button->CaptionSettings().SetAllowChange(true);
    button->SetTextId(2);
    EXPECT_EQ(button->Text(), QStringLiteral("Lö."));
    // The accessible name follows the shown text.
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Lö."));
}

TEST_F(DropDownButton, AClickOpensTheMenuBuiltAfterBeforePopup)
{
    QSignalSpy before(button, &TBasicButton::BeforePopup);
    button->SetTitle(QStringLiteral("Vorgang"));
    // Adds 9 only when it is missing, so further openings do not duplicate it; the button is the
    // context object, so the connection ends with the button.
    QObject::connect(button, &TBasicButton::BeforePopup, button, [this] {
        if (!button->Items().GetItemDataById(9))
            button->Items().Add(9, QStringLiteral("Neu"));
    });
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(before.count(), 1);
    ASSERT_TRUE(button->MenuVisible());
    QMenu* menu = button->PopupMenu();
    // With a title set, the title is the menu's first action, and it is bold.
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Vorgang"));
    EXPECT_TRUE(menu->actions().first()->font().bold());
    EXPECT_NE(FindPmAction(*menu, 9), nullptr) << "entries added in BeforePopup are in the menu";
    // Below the button, at its left edge.
    EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
}

TEST_F(DropDownButton, APickReportsTheNumberAndShowsTheEntry)
{
    QSignalSpy picks(button, &TBasicButton::ItemClick);
    // The menu is closed here, so TriggerMenuItem builds it first; the spy already counts one,
    // which shows that ItemClick is emitted before the call returns.
    EXPECT_TRUE(button->TriggerMenuItem(2));
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(button->TextId(), 2);
    EXPECT_EQ(button->ShownText(), QStringLiteral("Lö."));

    EXPECT_TRUE(button->TriggerMenuItem(3)) << "an entry of a submenu";
    EXPECT_EQ(button->TextId(), 3);

    // Disabled entries, separators, parents and unknown numbers are never chosen.
    for (int id : { 1, -1, 42 })
        EXPECT_FALSE(button->TriggerMenuItem(id)) << id;
    // Only the two valid picks were reported; the refused numbers (1 is disabled, 42 does not
    // exist) left TextId at 3.
    EXPECT_EQ(picks.count(), 2);
    EXPECT_EQ(button->TextId(), 3);
}

TEST_F(DropDownButton, TheKeyboardOpensTheMenuAndChoosesInIt)
{
    QSignalSpy picks(button, &TBasicButton::ItemClick);
    button->setFocus(Qt::TabFocusReason);
    // MenuVisible is checked straight after the key, so opening the menu does not wait for it to
    // close.
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(button->MenuVisible());
    QMenu* menu = button->PopupMenu();
    QTest::keyClick(menu, Qt::Key_Escape);
    ProcessEvents();
    EXPECT_FALSE(button->MenuVisible());

    // Return and F4 each open the menu; Escape closes it, and the queue is pumped so the next key
    // meets a closed menu.
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_F4 }) {
        QTest::keyClick(button, key);
        EXPECT_TRUE(button->MenuVisible()) << key;
        QTest::keyClick(button->PopupMenu(), Qt::Key_Escape);
        ProcessEvents();
    }
    QTest::keyClick(button, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(button->MenuVisible());

    // Down, Down skips the disabled entry; Enter picks "Löschen". The
    // release of Enter then reaches the button and opens nothing.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyPress(menu, Qt::Key_Return);
    ProcessEvents();
    EXPECT_FALSE(button->MenuVisible());
    // The release goes straight to the button, as when focus returns to it before the key comes
    // up; it must not open the menu again.
    QTest::keyRelease(button, Qt::Key_Return);
    EXPECT_FALSE(button->MenuVisible());
    ASSERT_EQ(picks.count(), 1);
    // First Down lands on 0, the second skips the disabled 1 and lands on 2, so the pick reports
    // 2.
    EXPECT_EQ(picks.at(0).at(0).toInt(), 2);
}

TEST_F(DropDownButton, AClickWhileTheMenuIsOpenOnlyClosesIt)
{
    QSignalSpy before(button, &TBasicButton::BeforePopup);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(button->MenuVisible());
    // This press reaches the button while its menu is open; ActOnClick closes the menu, and
    // BeforePopup stays at one because nothing is rebuilt.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(12, 10));
    ProcessEvents();
    EXPECT_FALSE(button->MenuVisible());
    EXPECT_EQ(before.count(), 1);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button->MenuVisible()) << "the next click opens it again";
    EXPECT_EQ(before.count(), 2);
}

TEST_F(DropDownButton, APressThatClosedTheMenuIsNeverAClickEvenWhenReplayed)
{
    // Some platforms hand the press that closes a popup on to the widget
    // below it. Here the press goes to the open menu as the platform gives
    // it, and then to the button as a replay would.
    QSignalSpy before(button, &TBasicButton::BeforePopup);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    QMenu* menu = button->PopupMenu();
    ASSERT_TRUE(menu->isVisible());
    const QPoint local(12, 10);
    const QPoint global = button->mapToGlobal(local);
    // The press is built at a point of the button in menu coordinates, so it lies outside the
    // menu's rectangle, and the menu closes as it would for a press outside it.
    QMouseEvent closing(QEvent::MouseButtonPress, QPointF(menu->mapFromGlobal(global)), QPointF(global), Qt::LeftButton,
                        Qt::LeftButton, {});
    // The replayed press below carries the same timestamp as this one, as a replay of one physical
    // press would; the release follows 80 ms later.
    closing.setTimestamp(500000);
    QApplication::sendEvent(menu, &closing);
    ProcessEvents();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(menu->testAttribute(Qt::WA_NoMouseReplay)) << "Qt is told not to replay it";

    QMouseEvent replayed(QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::LeftButton, Qt::LeftButton, {});
    replayed.setTimestamp(500000);
    QApplication::sendEvent(button, &replayed);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(global), Qt::LeftButton, Qt::NoButton, {});
    release.setTimestamp(500080);
    QApplication::sendEvent(button, &release);
    ProcessEvents();
    // Neither the replayed press nor its release opens the menu; BeforePopup is still at one.
    EXPECT_FALSE(button->MenuVisible());
    EXPECT_EQ(before.count(), 1);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button->MenuVisible()) << "a new press is a click again";
    EXPECT_FALSE(menu->testAttribute(Qt::WA_NoMouseReplay)) << "reset when it opens";
}

TEST_F(DropDownButton, PaintsStateGradientArrowAndDisabledGrey)
{
    // At 100 x 25 this gives m = 12, arrowLeft = 81 and bottom = 23, the row just inside the lower
    // border.
    const int m = button->height() / 2;
    const int arrowLeft = button->width() - 19;
    const int bottom = button->height() - 2;
    QImage image = GrabImage(button);
    // (84, 15) lies on the chevron and has the arrow colour; (81, 10) on the next checks is its
    // upper-left arm.
    EXPECT_EQ(PixelAt(image, arrowLeft + 3, m + 3), QColor(96, 96, 96));
    EXPECT_EQ(PixelAt(image, arrowLeft + 3, m), PixelAt(image, arrowLeft + 10, m)) << "above the chevron's tip";
    EXPECT_EQ(PixelAt(image, arrowLeft, m - 2), QColor(96, 96, 96));
    EXPECT_EQ(PixelAt(image, 50, bottom), QColor(235, 241, 245));
    // The button sits at (20, 20) in the window, so window pixel (19, 19) is plain window
    // background; the rounded corner leaves the button's (0, 0) unpainted, so the two match.
    EXPECT_EQ(PixelAt(image, 0, 0), PixelAt(GrabImage(&window), 19, 19)) << "rounded corner shows behind";

    testing::HoverOver(button);
    // While hovered, the bottom row takes the active gradient's end colour, the one the
    // constructor test reads.
    EXPECT_EQ(PixelAt(GrabImage(button), 50, bottom), QColor(217, 231, 242));

    button->setEnabled(false);
    image = GrabImage(button);
    EXPECT_EQ(PixelAt(image, 50, bottom), QColor(235, 241, 245)) << "disabled: inactive, mouse or not";
    // The disabled grey, moved as far as it must to read on the gradient.
    EXPECT_EQ(PixelAt(image, arrowLeft + 3, m + 3), button->ReadableOnBackground(QColor(128, 128, 128)));
    EXPECT_NE(PixelAt(image, arrowLeft + 3, m + 3), QColor(96, 96, 96)) << "still greyer than enabled";
    // Moves the pointer away so the hover state does not carry into the next test.
    testing::MoveMouseAway(button);
}

TEST_F(DropDownButton, AutosizeFitsTheShownTextAndThePictureDrawn)
{
    TImageList own(QSize(16, 16));
    own.Add(PlainIcon(Qt::red, 16));
    TImageList large(QSize(32, 32));
    large.Add(PlainIcon(Qt::blue, 32));
    // Two lists: the button's own 16-pixel list serves the entries, the caption settings' 32-pixel
    // list serves the fixed caption.
    button->SetImages(&own);
    button->CaptionSettings().SetImages(&large);
    button->CaptionSettings().SetImageIndex(0);
    const QFontMetrics metrics(button->font());
    const int ersetzen = metrics.horizontalAdvance(QStringLiteral("Ersetzen"));
    const int loeschen = metrics.horizontalAdvance(QStringLiteral("Lö."));

    QSignalSpy sized(button, &TBasicButton::SizeChanged);
    button->SetAutosize(true);
    // With TextId -1 and an empty caption there is neither text nor picture; turning Autosize on
    // resizes at once and emits SizeChanged once.
    EXPECT_EQ(button->width(), 27) << "neither text nor picture";
    EXPECT_EQ(sized.count(), 1);
    button->SetTextId(2);
    // Entry 2 has no picture, so the gap and picture terms drop out: 7 + 7 + text + 20.
    EXPECT_EQ(button->width(), 7 + 7 + loeschen + 20);
    button->SetTextId(0);
    EXPECT_EQ(button->width(), 7 + 4 + 16 + 7 + ersetzen + 20)
        << "the entry's own picture, not the caption settings' one";
    const int count = sized.count();
    // Choosing the same entry again and calling ItemsChanged leaves the width unchanged, so no
    // SizeChanged is emitted.
    button->SetTextId(0);
    button->ItemsChanged();
    EXPECT_EQ(sized.count(), count) << "no change, no signal";

    button->CaptionSettings().SetAllowChange(false);
    button->CaptionSettings().SetCaption(QStringLiteral("Ersetzen"));
    // With the fixed caption shown, the caption settings' 32-pixel picture counts instead of the
    // entry's 16-pixel one.
    EXPECT_EQ(button->width(), 7 + 4 + 32 + 7 + ersetzen + 20);

    // Anchored on both sides, the width stays.
    button->CaptionSettings().SetAllowChange(true);
    // Anchored left and right, the button is exempt from Autosize, so a longer or shorter text
    // keeps the width.
    SetAnchors(button, TAnchors{ TAnchorKind::akLeft, TAnchorKind::akRight });
    const int kept = button->width();
    button->SetTextId(2);
    EXPECT_EQ(button->width(), kept);
}

TEST(DropDownButtonAutosize, NeverCutsTheTextAtAnyDpi)
{
    TImageList images(QSize(20, 20));
    images.Add(PlainIcon(Qt::red, 20));
    for (double ppi : { 96.0, 115.0, 120.0, 144.0, 192.0 }) {
        // Pinned inside the loop, so each button is built under its own DPI and the pin ends with
        // the iteration.
        testing::TPinnedDpi dpi(ppi);
        for (bool withImage : { false, true }) {
            TVYXDropDownButton button;
            button.Items().Add(0, QStringLiteral("Zeichenklasse")).ImageIndex = withImage ? 0 : -1;
            button.SetImages(&images);
            button.SetTextId(0);
            button.SetAutosize(true);
            const int textWidth = QFontMetrics(button.font()).horizontalAdvance(QStringLiteral("Zeichenklasse"));
            // Where the painting puts the text and where the arrow's room begins.
            const int textStart = ScaleForDpi(8) + (withImage ? 20 + ScaleForDpi(4) : 0);
            // The painted text must end left of the arrow's 20 design pixels, whatever the DPI and
            // whether a picture is drawn.
            EXPECT_LE(textStart + textWidth, button.width() - ScaleForDpi(20)) << ppi << " " << withImage;
        }
    }
}

TEST_F(DropDownButton, ALayoutGetsTheAutomaticWidthAsHint)
{
    QWidget host;
    auto* layout = new QHBoxLayout(&host);
    auto* laidOut = new TVYXDropDownButton(&host);
    laidOut->Items().Add(0, QStringLiteral("Ein ziemlich langer Eintrag"));
    laidOut->SetTextId(0);
    laidOut->SetAutosize(true);
    layout->addWidget(laidOut);
    // The stretch takes the spare room, so the layout sizes the button from its size hint and not
    // from the 500-pixel width.
    layout->addStretch();
    host.resize(500, 60);
    host.show();
    ProcessEvents();
    EXPECT_EQ(laidOut->width(), laidOut->AutoWidth());
    EXPECT_EQ(laidOut->sizeHint().width(), laidOut->AutoWidth());
}

// A layout that has too little room squeezes what may shrink, never an
// autosized button below its text; a larger minimum set by a window stays.
TEST_F(DropDownButton, ANarrowLayoutNeverSqueezesAnAutosizedButton)
{
    QWidget host;
    auto* layout = new QHBoxLayout(&host);
    auto* label = new QLabel(QStringLiteral("Zeichentyp:"), &host);
    auto* laidOut = new TVYXDropDownButton(&host);
    laidOut->Items().Add(0, QStringLiteral("Satzzeichen ohne Apostroph"));
    laidOut->Items().Add(1, QStringLiteral("Ziffer"));
    laidOut->SetAutosize(true);
    laidOut->SetTextId(0);
    layout->addWidget(label);
    layout->addWidget(laidOut);
    layout->addStretch();
    host.show();
    // 60 pixels is less than the label and the button need; the layout's minimum makes the window
    // at least their sum.
    host.resize(60, 60);
    ProcessEvents();
    EXPECT_GE(host.width(), label->minimumSizeHint().width() + laidOut->AutoWidth()) << "the window's minimum";
    EXPECT_EQ(laidOut->width(), laidOut->AutoWidth());

    // A shorter entry lets the button shrink again.
    laidOut->SetTextId(1);
    ProcessEvents();
    // The button lowers its own minimum when the text gets shorter, so it can shrink again.
    EXPECT_EQ(laidOut->minimumWidth(), laidOut->AutoWidth());
    EXPECT_EQ(laidOut->width(), laidOut->AutoWidth());

    // A window lines the button up with a wider one: that minimum stays.
    laidOut->setMinimumWidth(laidOut->AutoWidth() + 40);
    // ItemsChanged recomputes the width but keeps the larger minimum the window set, since it
    // exceeds the one the button set itself.
    laidOut->ItemsChanged();
    ProcessEvents();
    EXPECT_EQ(laidOut->minimumWidth(), laidOut->AutoWidth() + 40);
}

TEST_F(DropDownButton, ADestroyedImageListIsDropped)
{
    auto* images = new TImageList(QSize(16, 16));
    images->Add(PlainIcon(Qt::red, 16));
    button->SetImages(images);
    button->SetTextId(0);
    button->SetAutosize(true);
    const int withImage = button->width();
    // Deleting the list while the button lives: Images() becomes null and the width drops by the
    // 16-pixel picture and the 4-pixel gap.
    delete images;
    EXPECT_EQ(button->Images(), nullptr);
    EXPECT_EQ(button->width(), withImage - 16 - 4);
    // Painting must not reach into the deleted list.
    GrabImage(button); // paints without the list
}

TEST_F(DropDownButton, AReceiverMayDeleteTheButtonWhenTold)
{
    // The QPointer tracks the button because the handler deletes it and clears the fixture's
    // pointer during ItemClick.
    QPointer<TVYXDropDownButton> watched(button);
    QObject::connect(button, &TBasicButton::ItemClick, &window, [this] {
        delete button;
        button = nullptr;
    });
    QTest::mouseClick(watched, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(watched->MenuVisible());
    QMenu* menu = watched->PopupMenu();
    QTest::keyClick(menu, Qt::Key_Down);
    // Down then Return picks entry 0; the receiver deletes the button inside ItemClick, and the
    // test checks that the button is gone after the queue is pumped.
    QTest::keyClick(menu, Qt::Key_Return);
    ProcessEvents();
    EXPECT_TRUE(watched.isNull());
}

TEST_F(DropDownButton, TheHintIsTheToolTip)
{
    button->SetHint(QStringLiteral("Art des Vorgangs"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Art des Vorgangs"));
    EXPECT_EQ(button->property("Hint").toString(), QStringLiteral("Art des Vorgangs"));
    // Nothing is chosen and there is no fixed caption, so the accessible name falls back to the
    // hint.
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Art des Vorgangs")) << "nothing shown yet";
}

class DropDownLabel : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        label = new TBasicLabel(&window);
        label->setObjectName(QStringLiteral("lblKind"));
        label->move(20, 20);
        label->SetItems(SampleItems());
        ASSERT_TRUE(testing::ShowAndWait(&window));
    }

    void TearDown() override
    {
        // Unlike the button fixture there is no null check, since no label test deletes the label.
        if (label->PopupMenu())
            label->PopupMenu()->hide();
        ProcessEvents();
    }

    testing::TPinnedDpi dpi{ 115 };
    QWidget window;
    TBasicLabel* label = nullptr;
};

TEST_F(DropDownLabel, IsALinkThatShowsTheChosenEntry)
{
    EXPECT_EQ(label->Kind(), TLabelKind::lkLink);
    EXPECT_EQ(label->height(), 25);
    // For the label, Caption() returns the shown text: nothing while TextId is -1, the chosen
    // entry's CbText after SetTextId(2).
    EXPECT_EQ(label->Caption(), QString());
    label->SetTextId(2);
    EXPECT_EQ(label->Caption(), QStringLiteral("Lö."));
    label->CaptionSettings().SetCaption(QStringLiteral("Eigenschaft"));
    label->CaptionSettings().SetAllowChange(false);
    EXPECT_EQ(label->Caption(), QStringLiteral("Eigenschaft"));
    // The translated text is the fixed caption, not the chosen entry.
    EXPECT_EQ(label->property("Caption").toString(), QStringLiteral("Eigenschaft"));
    label->setProperty("Caption", QStringLiteral("Property"));
    EXPECT_EQ(label->Caption(), QStringLiteral("Property"));
}

TEST_F(DropDownLabel, AClickOpensTheMenuAtTheMouseAndAPickIsReported)
{
    QSignalSpy before(label, &TBasicLabel::BeforePopup);
    QSignalSpy picks(label, &TBasicLabel::ItemClick);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(6, 8));
    ASSERT_TRUE(label->MenuVisible());
    EXPECT_EQ(before.count(), 1);
    // A mouse click opens the label's menu at the click point, whereas the keyboard opens it below
    // the label.
    EXPECT_EQ(label->PopupMenu()->pos(), label->mapToGlobal(QPoint(6, 8)));
    EXPECT_TRUE(label->TriggerMenuItem(0));
    ProcessEvents();
    EXPECT_FALSE(label->MenuVisible());
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(label->TextId(), 0);
    EXPECT_EQ(label->Caption(), QStringLiteral("Ersetzen"));
    EXPECT_FALSE(label->TriggerMenuItem(1)) << "disabled";
}

TEST_F(DropDownLabel, TheKeyboardOpensTheMenuBelowTheLabel)
{
    label->setFocus(Qt::TabFocusReason);
    QTest::keyClick(label, Qt::Key_Space);
    ASSERT_TRUE(label->MenuVisible());
    EXPECT_EQ(label->PopupMenu()->pos(), label->mapToGlobal(QPoint(0, label->height())));
}

TEST_F(DropDownLabel, EntriesChangedInPlaceShowAfterThePaint)
{
    label->SetTextId(0);
    // The entry is changed in place without ItemsChanged; the label's caption only follows once a
    // paint has run, here GrabImage.
    label->Items()[0].CbText = QStringLiteral("Ers.");
    GrabImage(label);
    ProcessEvents();
    EXPECT_EQ(label->Caption(), QStringLiteral("Ers."));
}

} // namespace
} // namespace pyrax
