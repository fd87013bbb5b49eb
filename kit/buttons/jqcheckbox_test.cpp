/*
 * Tests the styled check box and its styler types: held gradients derived from hovered ones, how
 * states pick members and picture indexes, the default theme, the kit's check marks, and the box
 * itself. The box tests cover autosizing, where the picture and caption go, the disabled and held
 * looks, and clicks and grouping. The fixture gives the styler three plain 16-pixel pictures and a
 * red caption colour, so that grabbed pixels show which part was drawn.
 */
#include "kit/base/kitcolors.h"
#include "kit/buttons/jqcheckbox.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QPixmap>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace pyrax {
namespace {

using testing::GrabImage;
using testing::PixelAt;
using testing::PlainIcon;

// The first column with a pixel of the caption colour (200, 0, 0), smoothed
// or not; -1 for none.
int FirstCaptionColumn(const QImage& image)
{
    // Scans column by column, so the first hit is the leftmost. Red exceeding green by more than
    // 80 catches smoothed caption pixels but not the green, blue or yellow pictures or the pale
    // ground.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = PixelAt(image, x, y);
            if (c.red() - c.green() > 80)
                return x;
        }
    }
    return -1;
}

// Setting only Active is enough to fix Down, which reads Active's colours swapped. A later Active
// edit shows in Down at once.
TEST(JqVisualTypes, DownIsActiveTurnedUpsideDown)
{
    TjqGradients gradients;
    gradients.Active().SetStartColor(QColor(1, 2, 3));
    gradients.Active().SetEndColor(QColor(4, 5, 6));
    EXPECT_EQ(gradients.Down().StartColor(), QColor(4, 5, 6));
    EXPECT_EQ(gradients.Down().EndColor(), QColor(1, 2, 3));
    gradients.Active().SetEndColor(QColor(7, 8, 9));
    EXPECT_EQ(gradients.Down().StartColor(), QColor(7, 8, 9)) << "computed at each reading";
    EXPECT_TRUE(gradients.Inactive().Enabled());
}

// Held maps to the Active members in both checked states. An index never set reads -1, as in the
// unchecked held case.
TEST(JqVisualTypes, StatesPickTheirMembers)
{
    TjqCheckboxGradients gradients;
    TjqCheckboxBorders borders;
    TCheckBoxIndices indices;
    indices.Checked().SetActive(1);
    indices.Checked().SetInactive(2);
    indices.Checked().SetDisabled(3);
    indices.Unchecked().SetInactive(4);
    struct Case {
        TVisualState state;
        bool checked;
        const TjqGradient* gradient;
        const TjqBorder* border;
        int index;
    };
    const Case cases[] = {
        { TVisualState::vstActive, true, &gradients.Checked().Active(), &borders.Checked().Active(), 1 },
        { TVisualState::vstDown, true, &gradients.Checked().Active(), &borders.Checked().Active(), 1 },
        { TVisualState::vstInactive, true, &gradients.Checked().Inactive(), &borders.Checked().Inactive(), 2 },
        { TVisualState::vstDisabled, true, &gradients.Checked().Disabled(), &borders.Checked().Disabled(), 3 },
        { TVisualState::vstInactive, false, &gradients.Unchecked().Inactive(), &borders.Unchecked().Inactive(), 4 },
        { TVisualState::vstDown, false, &gradients.Unchecked().Active(), &borders.Unchecked().Active(), -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(&gradients.GetGradient(c.state, c.checked), c.gradient) << EnumToName(c.state).toStdString();
        EXPECT_EQ(&borders.GetBorder(c.state, c.checked), c.border);
        EXPECT_EQ(indices.GetIndex(c.state, c.checked), c.index);
    }
}

// Checked and unchecked share one default theme, so each value is checked for both states.
TEST(JqStyler, StartsWithTheDefaultTheme)
{
    TjqCheckBoxStyler styler;
    for (bool checked : { false, true }) {
        const TjqGradient& inactive = styler.Gradients().GetGradient(TVisualState::vstInactive, checked);
        EXPECT_EQ(inactive.StartColor(), QColor(239, 243, 244));
        EXPECT_EQ(inactive.EndColor(), QColor(236, 240, 244));
        EXPECT_EQ(inactive.HeightPerc(), 33);
        EXPECT_TRUE(inactive.Enabled());
        const TjqGradient& active = styler.Gradients().GetGradient(TVisualState::vstActive, checked);
        EXPECT_EQ(active.StartColor(), QColor(247, 250, 252));
        EXPECT_EQ(active.EndColor(), QColor(244, 244, 248));
        EXPECT_EQ(styler.Gradients().GetGradient(TVisualState::vstDisabled, checked).EndColor(), QColor(236, 240, 244));
        for (TVisualState state : { TVisualState::vstInactive, TVisualState::vstActive, TVisualState::vstDisabled }) {
            const TjqBorder& border = styler.Borders().GetBorder(state, checked);
            EXPECT_EQ(border.Color(), QColor(183, 201, 208));
            EXPECT_TRUE(border.Rounded());
            EXPECT_TRUE(border.Enabled());
        }
    }
    auto* list = new TImageList(QSize(16, 16));
    styler.Images().SetImageList(list);
    QSignalSpy changed(&styler, &TjqCheckBoxStyler::Changed);
    // Deleting the list clears the styler's reference and counts as a change. The styler then
    // yields null icons.
    delete list;
    EXPECT_EQ(styler.Images().ImageList(), nullptr);
    EXPECT_GE(changed.count(), 1) << "a removed list is a change";
    EXPECT_TRUE(styler.Images().GetIcon(0).isNull());
}

TEST(JqStyler, TheKitsCheckMarksLoad)
{
    QObject owner;
    TImageList* marks = CreateCheckMarkImages(&owner);
    ASSERT_EQ(marks->Count(), 4);
    // Each of the four marks must be drawn at its centre, not only exist as an entry.
    for (int i = 0; i < 4; ++i) {
        const QImage image = marks->Icon(i).pixmap(16, 16).toImage();
        ASSERT_FALSE(image.isNull()) << i;
        EXPECT_GT(qAlpha(image.pixel(8, 8)), 0) << "picture " << i << " is drawn";
    }
    TCheckBoxIndices indices;
    UseCheckMarkImages(indices);
    // UseCheckMarkImages maps the four marks to unchecked and checked, with inactive and active
    // sharing 0 and 1 and disabled using 2 and 3.
    EXPECT_EQ(indices.GetIndex(TVisualState::vstInactive, false), 0);
    EXPECT_EQ(indices.GetIndex(TVisualState::vstActive, true), 1);
    EXPECT_EQ(indices.GetIndex(TVisualState::vstDisabled, false), 2);
    EXPECT_EQ(indices.GetIndex(TVisualState::vstDisabled, true), 3);
}

class StyledCheckBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 200);
        // Green, blue and yellow pictures at 0, 1 and 2, so a centre pixel tells which index was
        // drawn.
        images.Add(PlainIcon(QColor(0, 160, 0)));
        images.Add(PlainIcon(QColor(0, 0, 160)));
        images.Add(PlainIcon(QColor(160, 160, 0)));
        styler.Images().SetImageList(&images);
        // The same red for both checked states, so FirstCaptionColumn finds the caption whatever
        // the state.
        styler.Fonts().SetCheckedColor(kText);
        styler.Fonts().SetUncheckedColor(kText);
        box = new TjqCheckBox(&window);
        box->move(20, 20);
        box->SetStyler(&styler);
        box->SetCaption(QStringLiteral("HH"));
        ASSERT_TRUE(testing::ShowAndWait(&window));
        box->clearFocus();
    }
    void TearDown() override { testing::MoveMouseAway(box); }

    // Low samples just inside the bottom right corner, where the gradient's end colour shows.
    // CaptionWidth uses the font of the current checked state, matching AutoWidth.
    QColor Low() { return PixelAt(GrabImage(box), box->width() - 3, box->height() - 2); }
    int CaptionWidth() { return GetTextWidthOfFont(styler.Fonts().GetFont(box->Checked()), QStringLiteral("HH")); }

    const QColor kText{ 200, 0, 0 };
    testing::TPinnedDpi dpi{ 115 };
    QWidget window;
    TImageList images{ QSize(16, 16) };
    TjqCheckBoxStyler styler;
    TjqCheckBox* box = nullptr;
};

TEST_F(StyledCheckBox, SizesItselfToPictureAndCaption)
{
    QSignalSpy sized(box, &TjqCheckBox::SizeChanged);
    // 28 comes from the design height at the pinned DPI. Neither a 16-pixel picture nor the
    // caption needs more.
    EXPECT_EQ(box->height(), 28);
    EXPECT_TRUE(box->Autosize());
    EXPECT_EQ(box->width(), CaptionWidth() + 37) << "a 16-pixel list and a caption";
    box->SetCaption(QString());
    EXPECT_EQ(box->width(), 16 + 14);
    styler.Images().SetImageList(nullptr);
    EXPECT_EQ(box->width(), 14);
    box->SetCaption(QStringLiteral("HH"));
    EXPECT_EQ(box->width(), CaptionWidth() + 14);
    // The spy is made after setup, so it counts only the three width changes above: 30, 14 and
    // caption + 14.
    EXPECT_EQ(sized.count(), 3);
}

TEST_F(StyledCheckBox, PicturesAndCaptionPlaces)
{
    // An index outside the list: no picture, the caption at 7.
    box->Indices().Unchecked().SetInactive(9);
    // The ink of the first glyph may start a few columns after the text's left edge, hence a range
    // rather than an exact column.
    int left = FirstCaptionColumn(GrabImage(box));
    EXPECT_GE(left, 7);
    EXPECT_LE(left, 10);
    box->Indices().Unchecked().SetInactive(0);
    const QImage image = GrabImage(box);
    // Index 0 is green, sampled at the centre of a 16-pixel picture drawn at kMargin.
    EXPECT_EQ(PixelAt(image, 7 + 8, box->height() / 2), QColor(0, 160, 0));
    left = FirstCaptionColumn(image);
    EXPECT_GE(left, 7 + 16 + 7);
    EXPECT_LE(left, 7 + 16 + 10);
}

TEST_F(StyledCheckBox, DisabledAndHeldLooks)
{
    styler.Gradients().Unchecked().Disabled().SetEndColor(QColor(90, 90, 90));
    styler.Gradients().Unchecked().Active().SetEndColor(QColor(10, 200, 10));
    styler.Borders().Unchecked().Disabled().SetColor(QColor(60, 0, 60));
    box->Indices().Unchecked().SetDisabled(2);
    box->Indices().Unchecked().SetInactive(0);
    box->Indices().Unchecked().SetActive(1);
    // The default unchecked inactive end colour, since nothing was changed for that state.
    EXPECT_EQ(Low(), QColor(236, 240, 244));

    testing::HoverOver(box);
    EXPECT_EQ(Low(), QColor(10, 200, 10));
    QTest::mousePress(box, Qt::LeftButton);
    // Held maps to the Active members, so the held box looks hovered and shows picture 1 (blue).
    EXPECT_EQ(Low(), QColor(10, 200, 10)) << "held: the active look";
    EXPECT_EQ(PixelAt(GrabImage(box), 7 + 8, box->height() / 2), QColor(0, 0, 160));
    QTest::mouseRelease(box, Qt::LeftButton);
    // The release above was a click that checked the box, so it is set back to unchecked before
    // the disabled checks.
    box->SetChecked(false);

    box->setEnabled(false);
    const QImage image = GrabImage(box);
    // Disabled uses its own gradient, border and picture 2 (yellow), even with the mouse still
    // over the box.
    EXPECT_EQ(PixelAt(image, box->width() - 3, box->height() - 2), QColor(90, 90, 90));
    EXPECT_EQ(PixelAt(image, box->width() / 2, 0), QColor(60, 0, 60));
    EXPECT_EQ(PixelAt(image, 7 + 8, box->height() / 2), QColor(160, 160, 0));
}

TEST_F(StyledCheckBox, ClicksSwitchAndGroupsKeepOneChecked)
{
    QSignalSpy clicks(box, &TMouseEventPanel::Click);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->Checked());
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks.count(), 2);

    auto* second = new TjqCheckBox(&window);
    second->move(20, 60);
    second->show();
    // box is the window's first TjqCheckBox child and none is checked, so grouping checks it.
    box->SetGrouped(true);
    second->SetGrouped(true);
    EXPECT_TRUE(box->Checked());
    // A click on the unchecked grouped box clears box and checks second.
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(box->Checked());
    EXPECT_TRUE(second->Checked());
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(second->Checked()) << "the checked one of a group stays";
    // Setting the checked one false leaves none checked, so the parent's first box takes over.
    second->SetChecked(false);
    EXPECT_TRUE(box->Checked());
}

TEST(StyledCheckBoxAlone, WithoutStylerOnlyTheCaption)
{
    testing::TPinnedDpi dpi(115);
    TjqCheckBox box;
    // With no styler there is no picture, so the width is only the margins, 14, and then caption +
    // 14 in the widget's own font.
    EXPECT_EQ(box.AutoWidth(), 14);
    box.SetCaption(QStringLiteral("Debug"));
    EXPECT_EQ(box.width(), GetTextWidthOfFont(box.font(), QStringLiteral("Debug")) + 14);
    // Paints once without a styler, which draws only the caption in black.
    GrabImage(&box);
}

} // namespace
} // namespace pyrax
