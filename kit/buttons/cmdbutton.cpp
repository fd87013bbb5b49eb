/*
 * Implements the command button and the single command button. Each content setter stores its
 * value and calls ContentChanged, which refreshes the accessible texts, asks the layout for a new
 * geometry and repaints. StateChanged from the mouse-event panel drives UpdateLook, which sets
 * border and gradient from ControlState. PaintContent then draws the caption, the description and
 * the picture, and records in FFullyDisplayed whether the texts fit. The size hints and
 * heightForWidth measure with the same fonts and the same left edge as PaintContent, so a layout
 * gives the description the lines it needs.
 */
#include "kit/buttons/cmdbutton.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/drawing.h"
#include "runtime/gui/fonts.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <limits>

namespace pyrax {

namespace {

// Design sizes, passed through ScaleForDpi wherever they are used.
constexpr int kDesignWidth = 185;
constexpr int kSingleDesignHeight = 29;
constexpr int kSingleDesignMinWidth = 10;
// Distances of the painting, in pixels.
constexpr int kTextLeft = 8;
constexpr int kTextAfterImage = 12; // from the left edge, past the picture
constexpr int kTextRightGap = 5;
constexpr int kImageTop = 10;

void SetColors(TGradient& gradient, QColor start, QColor end)
{
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
}

} // namespace

// ---------------------------------------------------------------------------
// TCmdButton

TCmdButton::TCmdButton(QWidget* parent) : TClickPanel(parent), FHoverInfo(this)
{
    // A change to the hover pictures can move the text's left edge (TextLeft), so it re-lays out
    // and repaints rather than only repainting.
    FHoverInfo.OnChange = [this] { ContentChanged(); };
    // Hover, press and focus changes restyle the button. Activate and Deactivate only repaint,
    // because PaintState reads the hover state at paint time.
    connect(this, &TMouseEventPanel::StateChanged, this, [this] { UpdateLook(); });
    connect(this, &TMouseEventPanel::Activate, this, [this] { update(); });
    connect(this, &TMouseEventPanel::Deactivate, this, [this] { update(); });
    // Sets the resting look. During this constructor only this class's version can run, so the
    // single command button applies its own look afterwards in its constructor.
    TCmdButton::UpdateLook();
    SetOwnAccessibleName(this, FCaption);
}

void TCmdButton::SetCaption(const QString& value)
{
    // An equal value returns early, so there is no relayout or repaint.
    if (FCaption == value)
        return;
    FCaption = value;
    ContentChanged();
}

void TCmdButton::SetDescription(const QString& value)
{
    if (FDescription == value)
        return;
    FDescription = value;
    ContentChanged();
}

void TCmdButton::SetHint(const QString& value)
{
    setToolTip(value);
    setAccessibleDescription(value);
}

void TCmdButton::SetCaptionOnly(bool value)
{
    FCaptionOnly = value;
    ContentChanged();
}

void TCmdButton::SetStartTop(int value)
{
    FStartTop = value;
    ContentChanged();
}

void TCmdButton::ContentChanged()
{
    SetOwnAccessibleName(this, FCaption);
    // A caption-only button leaves its accessible description alone. Otherwise a non-empty tool
    // tip wins over the description text, so the text that SetHint set stays in place.
    if (!FCaptionOnly)
        setAccessibleDescription(toolTip().isEmpty() ? FDescription : toolTip());
    updateGeometry();
    update();
}

TStateColors TCmdButton::GetCaptionColors() const
{
    return GetKitColors().CommandCaption;
}

void TCmdButton::UpdateLook()
{
    // Each call rebuilds the whole look from the state. The border colour is reset to grey before
    // focus may override it, so losing focus restores the grey. For example, focused, not held and
    // not under the mouse gives a light-blue border and no gradient.
    const TControlState& state = ControlState();
    Gradient().SetHeightPerc(33);
    Border().SetRounded(true);
    if (state.Down) {
        Border().SetEnabled(true);
        Gradient().SetEnabled(true);
        SetColors(Gradient(), QColor(236, 239, 239), QColor(242, 243, 243));
    } else {
        Border().SetEnabled(state.Active);
        Gradient().SetEnabled(state.Active);
        SetColors(Gradient(), QColor(255, 255, 255), QColor(248, 248, 248));
    }
    Border().SetColor(QColor(200, 200, 200));
    if (state.Focused && !state.Down) {
        Border().SetEnabled(true);
        Border().SetColor(QColor(204, 245, 255));
    }
    update();
}

QFont TCmdButton::CaptionFont() const
{
    QFont f = font();
    AssignSystemFont(f);
    // The full layout's caption is two points larger than the system font, so 9 points become 11.
    if (!FCaptionOnly)
        f.setPointSize(f.pointSize() + 2);
    return f;
}

THoverState TCmdButton::PaintState() const
{
    // While held, the caption paints in the inactive colours even under the mouse.
    return ControlState().Down ? THoverState::hsInactive : GetHoverState(this);
}

int TCmdButton::TextLeft(THoverState state) const
{
    // Only a picture that exists for this state shifts the text. Otherwise the text starts at
    // kTextLeft.
    if (FHoverInfo.Images() && FHoverInfo.IsValidImageIndex(state))
        return FHoverInfo.Images()->Width() + kTextAfterImage;
    return kTextLeft;
}

void TCmdButton::PaintContent(QPainter& painter)
{
    // Starts at true; the caption and description draws below can only turn it false.
    FFullyDisplayed = true;
    int top = FStartTop;
    const THoverState state = PaintState();
    const QFont font = CaptionFont();
    painter.setFont(font);
    painter.setPen(ReadableOnBackground(PickStateColor(GetCaptionColors(), state)));
    const QFontMetrics metrics(font);
    const int x = TextLeft(state);
    const bool hasPicture = FHoverInfo.Images() && FHoverInfo.IsValidImageIndex(state);

    QRect captionRect;
    if (FCaptionOnly) {
        const int textWidth = metrics.horizontalAdvance(FCaption);
        // Without a picture, the caption is centred and clamped to at least 2. Width 40 and text
        // 21 give (40 - 21 - 1) / 2 = 9.
        const int left = hasPicture ? x : std::max(2, (width() - textWidth - 1) / 2);
        // With an image list the rect runs to the right edge. Without one it is symmetric: left 9
        // on width 40 gives right 31.
        const int right = FHoverInfo.Images() ? width() : width() - left;
        // Centres one caption line vertically.
        const int captionTop = (height() - metrics.height()) / 2;
        captionRect = QRect(left, captionTop, right - left, height() - captionTop);
    } else {
        // The text column runs from the picture's edge to 5 pixels before the right edge, starting
        // at FStartTop.
        captionRect = QRect(x, top, width() - kTextRightGap - x, height() - top);
    }
    FFullyDisplayed = DrawTextFitted(painter, captionRect, FCaption);
    // The description starts one caption line plus 2 pixels below the caption's top.
    top += metrics.height();

    if (!FCaptionOnly) {
        top += 2;
        QFont small = this->font();
        AssignSystemFont(small);
        painter.setFont(small);
        painter.setPen(ReadableOnBackground(PickStateColor(GetKitColors().CommandDescription, state)));
        const bool complete =
            DrawWrappedText(painter, QRect(x, top, width() - kTextRightGap - x, height() - top), FDescription);
        // Whole only when both the caption and the description were.
        FFullyDisplayed = FFullyDisplayed && complete;
    }

    if (FHoverInfo.HasImage(state)) {
        const TImageList* list = FHoverInfo.Images();
        // A disabled state without its own picture index passes false, which draws the normal
        // picture greyed.
        const bool ownPicture = state != THoverState::hsDisabled || FHoverInfo.DisabledIndex() >= 0;
        // Caption only: the picture is 7 pixels in and centred vertically. Otherwise it sits at x
        // FStartTop - 1 (7 by default) and y 10.
        const QPoint at = FCaptionOnly ? QPoint(7, (height() - list->Height()) / 2) : QPoint(FStartTop - 1, kImageTop);
        list->Draw(painter, at, FHoverInfo.IndexFor(state), ownPicture);
    }
    // Drawn last, so it lies over everything else.
    DrawFocusMark(painter);
}

bool TCmdButton::hasHeightForWidth() const
{
    // Only the full layout wraps its description, so only it needs a width-dependent height.
    return !FCaptionOnly;
}

int TCmdButton::heightForWidth(int width) const
{
    const QFontMetrics captionMetrics(CaptionFont());
    // The scaled design height, or the caption line plus 8 if that is taller.
    if (FCaptionOnly)
        return std::max(ScaleForDpi(kSingleDesignHeight), captionMetrics.height() + 8);
    QFont small = font();
    AssignSystemFont(small);
    const QFontMetrics metrics(small);
    const int x = TextLeft(THoverState::hsInactive);
    // A height of half the int maximum, so no description line is cut off while counting, with
    // room left for offsets.
    const QRect unbounded(x, 0, width - kTextRightGap - x, std::numeric_limits<int>::max() / 2);
    // Counts at least one line, even for an empty description.
    const int lines = std::max(1, CountWrappedTextLines(metrics, unbounded, FDescription));
    // For example, FStartTop 8, a 17-pixel caption line and two 15-pixel lines give 8 + 17 + 2 +
    // 30 + 8 = 65.
    int height = FStartTop + captionMetrics.height() + 2 + lines * metrics.height() + 8;
    if (FHoverInfo.Images())
        height = std::max(height, kImageTop + FHoverInfo.Images()->Height() + 8);
    return height;
}

QSize TCmdButton::sizeHint() const
{
    const QFontMetrics metrics(CaptionFont());
    const int x = TextLeft(THoverState::hsInactive);
    if (FCaptionOnly) {
        const int textWidth = metrics.horizontalAdvance(FCaption);
        // With pictures: the text left edge, the text and 8. Without: 8 on each side of the text.
        const int width = FHoverInfo.Images() ? x + textWidth + 8 : textWidth + 2 * kTextLeft;
        return QSize(std::max(width, ScaleForDpi(kSingleDesignMinWidth)), heightForWidth(width));
    }
    // Wide enough for the caption on one line and the description on about two.
    QFont small = font();
    AssignSystemFont(small);
    // Half the description's one-line width plus a scaled 30, so a 300-pixel description asks for
    // 150 plus the margin, roughly two lines.
    const int description = QFontMetrics(small).horizontalAdvance(FDescription) / 2 + ScaleForDpi(30);
    const int text = std::max(metrics.horizontalAdvance(FCaption), description);
    // Never narrower than the scaled design width.
    const int width = std::max(ScaleForDpi(kDesignWidth), x + text + kTextRightGap + 1);
    return QSize(width, heightForWidth(width));
}

QSize TCmdButton::minimumSizeHint() const
{
    const QFontMetrics metrics(CaptionFont());
    const int x = TextLeft(THoverState::hsInactive);
    // A caption-only button never wraps, so its minimum is its preferred size.
    if (FCaptionOnly)
        return sizeHint();
    // The caption on one line; the height a layout gives follows
    // heightForWidth, so the minimum needs only one line of description.
    QFont small = font();
    AssignSystemFont(small);
    const int width = x + metrics.horizontalAdvance(FCaption) + kTextRightGap + 1;
    return QSize(width, FStartTop + metrics.height() + 2 + QFontMetrics(small).height() + 8);
}

// ---------------------------------------------------------------------------
// TVYXSingleCmdButton

TVYXSingleCmdButton::TVYXSingleCmdButton(QWidget* parent) : TCmdButton(parent)
{
    // Both settings change the size hints, so they come before the size is set.
    SetStartTop(1);
    SetCaptionOnly(true);
    setMinimumWidth(ScaleForDpi(kSingleDesignMinWidth));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(width(), ScaleForDpi(kSingleDesignHeight));
    // Replaces the look that the base constructor set.
    TVYXSingleCmdButton::UpdateLook();
}

TStateColors TVYXSingleCmdButton::GetCaptionColors() const
{
    return { QColor(20, 35, 60), QColor(17, 30, 50), QColor(128, 128, 128) };
}

void TVYXSingleCmdButton::UpdateLook()
{
    const TControlState& state = ControlState();
    Gradient().SetHeightPerc(50);
    Gradient().SetEnabled(true);
    Border().SetRounded(true);
    Border().SetEnabled(true);
    Border().SetWidth(2);
    Border().SetColor(QColor(174, 192, 213));
    // Held, then under the mouse, then resting picks the gradient. The border colour stays the
    // same unless focus changes it.
    if (state.Down)
        SetColors(Gradient(), QColor(236, 239, 239), QColor(242, 243, 243));
    else if (state.Active)
        SetColors(Gradient(), QColor(247, 251, 255), QColor(223, 234, 244));
    else
        SetColors(Gradient(), QColor(255, 255, 255), QColor(231, 240, 245));
    if (state.Focused && !state.Down)
        Border().SetColor(QColor(141, 169, 203));
    // Disabled overrides everything above, including the focus colour.
    if (!isEnabled()) {
        Border().SetColor(QColor(174, 192, 213));
        SetColors(Gradient(), QColor(255, 255, 255), QColor(242, 245, 246));
    }
    update();
}

} // namespace pyrax
