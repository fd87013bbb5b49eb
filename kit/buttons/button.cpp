/*
 * Paints a push button whose gradient and border colour follow the mouse, press, focus and enabled
 * state, with an optional picture and a caption that can set its width. Setters that change the
 * content go through ContentChanged, which refreshes the accessible name, the size hint, the
 * autosized width and the paint. paintEvent chooses the state's gradient and border before
 * TClickPanel::paintEvent paints; the picture and text are drawn in the PaintContent override.
 * SetDefault puts an event filter on the top-level window so that Enter there clicks the button.
 * WatchWindow moves that filter when the parent changes.
 */
#include "kit/buttons/button.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/drawing.h"
#include "kit/base/kitcolors.h"
#include "kit/base/placement.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>

namespace pyrax {

namespace {

constexpr int kDesignHeight = 28;
constexpr int kDesignMinWidth = 16;
constexpr int kDesignHintWidth = 75;
// Distances of the painting, in pixels.
constexpr int kImageLeft = 7;
constexpr int kTextAfterImage = 12; // from the button's left edge, past the picture
constexpr int kTextLeft = 7;
constexpr int kTextRightGap = 5;

// Fills a state gradient with its two colours over 90 percent of the height and turns it on.
void SetGradientColors(TGradient& gradient, QColor start, QColor end)
{
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
    gradient.SetHeightPerc(90);
    gradient.SetEnabled(true);
}

} // namespace

TStandardButton::TStandardButton(QWidget* parent) : TClickPanel(parent), FImgInfo(this), FFontOptions(this)
{
    // Each gradient runs from a lighter start colour to a darker end colour; for example, inactive
    // goes from (241, 242, 243) to (232, 234, 236).
    SetGradientColors(FGradients.Inactive(), QColor(241, 242, 243), QColor(232, 234, 236));
    SetGradientColors(FGradients.Active(), QColor(235, 244, 252), QColor(221, 237, 252));
    SetGradientColors(FGradients.Down(), QColor(218, 235, 252), QColor(196, 224, 252));
    FGradients.OnChange = [this] { update(); };
    // This replaces the struct's default disabled border colour (197, 197, 197) for this button.
    FBorderColors.Disabled = QColor(200, 200, 200);
    FImgInfo.OnChange = [this] { ContentChanged(); };

    Border().SetRounded(true);
    Border().SetEnabled(true);
    Border().SetWidth(1);
    Border().SetColor(FBorderColors.Inactive);
    // The panel starts with the inactive border colour and gradient. On each paint, paintEvent
    // sets the state's look through SetPaintGradient and SetPaintBorderColor.
    Gradient().Assign(FGradients.Inactive());
    FFontOptions.AdjustFontsToSystemFont();

    setMinimumWidth(ScaleForDpi(kDesignMinWidth));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(ScaleForDpi(kDesignHintWidth), sizeHint().height());
}

void TStandardButton::SetCaption(const QString& value)
{
    // An unchanged caption returns early, so no relayout, resize or SizeChanged follows.
    if (FCaption == value)
        return;
    FCaption = value;
    ContentChanged();
}

void TStandardButton::SetHint(const QString& value)
{
    setToolTip(value);
    setAccessibleDescription(value);
    // The hint names the button for accessibility only while there is no caption. ContentChanged
    // sets a non-empty caption back as the name.
    if (FCaption.isEmpty())
        SetOwnAccessibleName(this, value);
}

void TStandardButton::SetGradients(const TGradients& value)
{
    FGradients.Assign(value);
    update();
}

void TStandardButton::SetFontColor(const QColor& value)
{
    FFontColor = value;
    update();
}

void TStandardButton::SetAutosize(bool value)
{
    FAutosize = value;
    // Autosize fixes the horizontal policy, so a layout keeps the hinted width instead of
    // stretching it.
    setSizePolicy(value ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    ContentChanged();
}

int TStandardButton::ImageWidth() const
{
    return FImgInfo.HasInactiveImage() ? FImgInfo.Images()->Width() : 0;
}

int TStandardButton::AutoWidth() const
{
    const int textWidth = GetTextWidthOfFont(font(), FCaption);
    const int image = ImageWidth();
    // The 14 is 7 pixels on each side, and 5 more separate the picture from the caption. For
    // example, a 16-pixel picture and 80-pixel text give 80 + 16 + 14 + 5 = 115.
    return textWidth + image + 14 + (image > 0 && !FCaption.isEmpty() ? 5 : 0);
}

QSize TStandardButton::sizeHint() const
{
    // The height is the largest of 28 design pixels, the font height plus 10, and a set picture's
    // height plus 8.
    int height = std::max(ScaleForDpi(kDesignHeight), fontMetrics().height() + 10);
    if (FImgInfo.HasInactiveImage())
        height = std::max(height, FImgInfo.Images()->Height() + 8);
    // Without Autosize the hint never drops below the 75-pixel design width. With it, the hint is
    // the content width, for example 26 + 14 = 40 for a 26-pixel caption.
    const int width = FAutosize ? AutoWidth() : std::max(ScaleForDpi(kDesignHintWidth), AutoWidth());
    return QSize(width, height);
}

QSize TStandardButton::minimumSizeHint() const
{
    // A layout never cuts the caption.
    return QSize(std::max(AutoWidth(), ScaleForDpi(kDesignMinWidth)), sizeHint().height());
}

void TStandardButton::ContentChanged()
{
    if (!FCaption.isEmpty())
        SetOwnAccessibleName(this, FCaption);
    updateGeometry();
    // A button anchored on both sides, or placed by a layout, is not resized here; a layout learns
    // the new width through updateGeometry instead.
    if (FAutosize && !IsAnchoredLeftAndRight(this) && !IsLayoutManaged(this)) {
        const int wanted = AutoWidth();
        if (wanted != width())
            resize(wanted, height());
    }
    update();
}

void TStandardButton::resizeEvent(QResizeEvent* event)
{
    TClickPanel::resizeEvent(event);
    // Only width changes under Autosize are announced; a new caption of the same width emits
    // nothing.
    if (FAutosize && event->oldSize().width() != event->size().width())
        emit SizeChanged();
}

void TStandardButton::changeEvent(QEvent* event)
{
    TClickPanel::changeEvent(event);
    // A font change alters text size, so geometry and name are redone. A new parent moves the
    // Enter filter of a default button to the new window. Disabling sets the panel background to
    // the disabled colour.
    if (event->type() == QEvent::FontChange)
        ContentChanged();
    else if (event->type() == QEvent::ParentChange && FDefault)
        WatchWindow();
    else if (event->type() == QEvent::EnabledChange && !isEnabled())
        SetBgColor(FDisabledBgColor);
}

void TStandardButton::paintEvent(QPaintEvent* event)
{
    if (isEnabled()) {
        const bool down = ControlState().Down;
        const bool hover = IsMouseInControl(this);
        // Down takes precedence over hover, and hover over inactive. Focus then overrides only the
        // border colour, so a focused button keeps its state's gradient.
        SetPaintGradient(down ? FGradients.Down() : hover ? FGradients.Active() : FGradients.Inactive());
        QColor line = down ? FBorderColors.Focused : hover ? FBorderColors.Active : FBorderColors.Inactive;
        if (hasFocus())
            line = FBorderColors.Focused;
        SetPaintBorderColor(line);
    } else {
        // A one-colour gradient removes all shading while disabled and keeps the inactive height
        // share.
        TGradient flat;
        flat.SetStartColor(FDisabledBgColor);
        flat.SetEndColor(FDisabledBgColor);
        flat.SetHeightPerc(FGradients.Inactive().HeightPerc());
        flat.SetEnabled(true);
        SetPaintGradient(flat);
        SetPaintBorderColor(FBorderColors.Disabled);
    }
    TClickPanel::paintEvent(event);
}

void TStandardButton::PaintContent(QPainter& painter)
{
    const THoverState state = GetHoverState(this);
    if (FImgInfo.HasImage(state)) {
        const TImageList* list = FImgInfo.Images();
        // Disabled without a picture of its own: the inactive one, greyed.
        const bool ownPicture = state != THoverState::hsDisabled || FImgInfo.DisabledIndex() >= 0;
        list->Draw(painter, QPoint(kImageLeft, (height() - list->Height()) / 2), FImgInfo.IndexFor(state), ownPicture);
    }

    painter.setFont(font());
    painter.setPen(ReadableOnBackground(isEnabled() ? FFontColor : FDisabledFontColor));
    const QFontMetrics metrics = painter.fontMetrics();
    const int textWidth = metrics.horizontalAdvance(FCaption);
    int left = kTextLeft;
    // With a picture, the text starts 12 pixels past the picture's width, for example 16 + 12 =
    // 28. Without one, it is centred, but never starts closer than 7 pixels to the left edge.
    if (FImgInfo.HasInactiveImage())
        left = ImageWidth() + kTextAfterImage;
    else
        left = std::max(kTextLeft, (width() - textWidth - 1) / 2);
    const int top = (height() - metrics.height()) / 2;
    // The text room ends 5 pixels before the right edge and is centred vertically by the same top
    // margin.
    const QRect textRect(left, top, width() - kTextRightGap - left, height() - 2 * top);
    // An autosized button is as wide as its caption, so only a fixed-width button elides.
    if (FAutosize)
        DrawTextInRect(painter, textRect, FCaption);
    else
        DrawTextWithEllipsis(painter, textRect, FCaption);
    DrawFocusMark(painter);
}

void TStandardButton::SetDefault(bool value)
{
    FDefault = value;
    WatchWindow();
}

void TStandardButton::WatchWindow()
{
    // The filter on any earlier window is removed first, so moving the button or turning the
    // default off leaves no stale filter. QPointer skips a window that was already destroyed.
    if (FWatchedWindow)
        FWatchedWindow->removeEventFilter(this);
    FWatchedWindow = nullptr;
    if (!FDefault)
        return;
    FWatchedWindow = window();
    FWatchedWindow->installEventFilter(this);
}

bool TStandardButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FWatchedWindow && event->type() == QEvent::KeyPress && FDefault) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Key events reach the window only when the focused control ignored them, so a control
        // that takes Enter keeps it. Only plain Enter clicks (the keypad flag is ignored), and
        // only while the button is enabled, not hidden and still in the watched window. Consuming
        // the event stops it from going any further.
        if (enter && mods == Qt::NoModifier && isEnabled() && !isHidden() && window() == FWatchedWindow) {
            ClickByKeyboard();
            event->accept();
            return true;
        }
    }
    return TClickPanel::eventFilter(watched, event);
}

} // namespace pyrax
