/*
 * A painted label that draws its caption on its own colour or on the backdrop behind it, with the
 * text colour moved as far as it must to read there. Every setter that changes the text's size or
 * place goes through TextChanged, which refreshes the layout geometry, the automatic width, the
 * automatic hint and the painting, in that order. The link kind underlines itself and shows a hand
 * cursor while the mouse is over it and it is enabled. TVYXLabel emits Click on a left press and
 * release inside it, or from ClickByKeyboard. The accessibility factory is installed before the
 * first label's interface can be asked for.
 */
#include "kit/panels/label.h"

#include "kit/base/accessibility.h"
#include "kit/base/contrast.h"
#include "kit/base/dpi.h"
#include "kit/base/drawing.h"
#include "kit/base/kitcolors.h"
#include "kit/base/placement.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/kitaccessible.h"

#include <QtCore/QMetaMethod>
#include <QtGui/QAccessible>
#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <limits>

namespace pyrax {

namespace {

constexpr int kDesignWidth = 65;
constexpr int kDesignHeight = 17;
const QString kEllipsis = QStringLiteral("...");

} // namespace

TCustomVYXLabel::TCustomVYXLabel(QWidget* parent) : QWidget(parent), FFontOptions(this)
{
    InstallKitAccessibility();
    setProperty(kReadsLabelNameProperty, true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    FFontOptions.AdjustFontsToSystemFont();
    // The height is at least the size hint, so a system font taller than the design height still
    // fits.
    resize(ScaleForDpi(kDesignWidth), std::max(ScaleForDpi(kDesignHeight), sizeHint().height()));
    UpdateAutoHint();
}

void TCustomVYXLabel::SetCaption(const QString& value)
{
    // Setting the same caption again sends no name change and causes no relayout.
    if (FCaption == value)
        return;
    FCaption = value;
    TextChanged();
    NotifyNameChanged(this);
}

QStringList TCustomVYXLabel::Lines() const
{
    // Both CR LF and a lone CR become LF, so "a\r\nb\rc" gives three lines; an empty caption gives
    // one empty line.
    QString text = FCaption;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

void TCustomVYXLabel::SetLines(const QStringList& lines)
{
    // Blanks and control characters around the whole text go, like the
    // trimming of any caption.
    QString text = lines.join(QLatin1String("\r\n"));
    // Example: lines "  a" and "b " are joined to "  a\r\nb ", trimmed to "a\r\nb", and the CR LF
    // removal then leaves "ab".
    qsizetype first = 0;
    qsizetype last = text.size();
    // Comparing with a blank also counts tabs, CR, LF and every other control character below it.
    while (first < last && text.at(first) <= QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) <= QLatin1Char(' '))
        --last;
    text = text.mid(first, last - first);
    text.remove(QLatin1String("\r\n"));
    SetCaption(text);
}

void TCustomVYXLabel::SetHorzAlignment(THAlignment value)
{
    FHorzAlignment = value;
    TextChanged();
}

void TCustomVYXLabel::SetVertAlignment(TVAlignment value)
{
    FVertAlignment = value;
    TextChanged();
}

void TCustomVYXLabel::SetHorzTextPadding(int value)
{
    FHorzTextPadding = value;
    TextChanged();
}

void TCustomVYXLabel::SetVertTextPadding(int value)
{
    FVertTextPadding = value;
    TextChanged();
}

void TCustomVYXLabel::SetAutoSize(bool value)
{
    FAutoSize = value;
    TextChanged();
}

void TCustomVYXLabel::SetTrim(bool value)
{
    FTrim = value;
    TextChanged();
}

void TCustomVYXLabel::SetWordWrap(bool value)
{
    FWordWrap = value;
    TextChanged();
}

void TCustomVYXLabel::SetKind(TLabelKind value)
{
    FKind = value;
    const TKitColors& colors = GetKitColors();
    // lkCustom keeps whatever font colour is set; lkLink takes the custom idle colour only while
    // the custom link colours are enabled.
    switch (value) {
    case TLabelKind::lkInfo:
        FFontColor = colors.InfoText;
        break;
    case TLabelKind::lkDescription:
        FFontColor = colors.DescriptionText;
        break;
    case TLabelKind::lkValue:
        FFontColor = colors.ValueText;
        break;
    case TLabelKind::lkLink:
        FFontColor = FCustomLinkColors.Enabled ? FCustomLinkColors.Inactive : colors.Link.Inactive;
        break;
    case TLabelKind::lkCustom:
        break;
    }
    // The underline depends on the kind, so it is re-evaluated here.
    UpdateLinkLook();
    update();
}

void TCustomVYXLabel::SetAutoHint(bool value)
{
    FAutoHint = value;
    UpdateAutoHint();
}

void TCustomVYXLabel::SetFontColor(const QColor& value)
{
    FFontColor = value;
    update();
}

QColor TCustomVYXLabel::Color() const
{
    // The backdrop's colour is used when the label is told to follow its parent or has no valid
    // colour of its own.
    return FUseParentColor || !FColor.isValid() ? FindBackdrop(this).Color : FColor;
}

void TCustomVYXLabel::SetColor(const QColor& value)
{
    FColor = value;
    // An explicit colour wins over the parent's, so following the parent is switched off.
    FUseParentColor = false;
    update();
}

void TCustomVYXLabel::SetUseParentColor(bool value)
{
    FUseParentColor = value;
    update();
}

int TCustomVYXLabel::GetCaptionWidth() const
{
    // Example: a 40 px caption with padding 2 gives 45; the extra pixel matches the one TextRect
    // keeps free on the right.
    return fontMetrics().horizontalAdvance(FCaption) + 2 * FHorzTextPadding + 1;
}

QColor TCustomVYXLabel::TextColor() const
{
    // The kind's colour is made for light backgrounds: on any other it moves
    // as far as it must to read.
    if (FUseParentColor || !FColor.isValid()) {
        const TBackdrop backdrop = FindBackdrop(this);
        // Both ends of a gradient backdrop are passed, so the colour has to read across the whole
        // of it.
        return ReadableTextColor(WantedTextColor(), { backdrop.TopColor, backdrop.BottomColor });
    }
    return ReadableTextColor(WantedTextColor(), { FColor });
}

QColor TCustomVYXLabel::WantedTextColor() const
{
    if (FKind != TLabelKind::lkLink)
        return FFontColor;
    const TKitColors& kit = GetKitColors();
    const TCustomLinkColors& own = FCustomLinkColors;
    // For links the disabled colour comes first, then the hover colour, then the idle one; without
    // custom colours the idle colour is the font colour that SetKind or SetFontColor left.
    if (!isEnabled())
        return own.Enabled ? own.Disabled : kit.Link.Disabled;
    if (IsMouseInControl(this))
        return own.Enabled ? own.Active : kit.Link.Active;
    return own.Enabled ? own.Inactive : FFontColor;
}

QRect TCustomVYXLabel::TextRect(int textWidth) const
{
    // Example: width 65, height 17, font height 13, no padding, centred: y = 2; a 40 px text
    // right-aligned gives x = 24 and a width of 41, so it is not cut.
    const int h = fontMetrics().height();
    int y = 0;
    switch (FVertAlignment) {
    case TVAlignment::vaTop:
        y = FVertTextPadding;
        break;
    case TVAlignment::vaCenter:
        y = (height() - h) / 2;
        break;
    case TVAlignment::vaBottom:
        y = height() - FVertTextPadding - h;
        break;
    }
    int x = 0;
    switch (FHorzAlignment) {
    case THAlignment::haLeft:
        x = FHorzTextPadding;
        break;
    case THAlignment::haCenter:
        x = (width() - textWidth) / 2;
        break;
    case THAlignment::haRight:
        x = width() - textWidth - FHorzTextPadding - 1;
        break;
    }
    return QRect(x, y, width() - FHorzTextPadding - x, height() - FVertTextPadding - y);
}

bool TCustomVYXLabel::TextIsCut() const
{
    const int textWidth = fontMetrics().horizontalAdvance(FCaption);
    // A text exactly as wide as its box already counts as cut.
    return textWidth >= TextRect(textWidth).width();
}

bool TCustomVYXLabel::HintShown() const
{
    // With an automatic hint and no wrapping the tooltip is shown only while the caption is cut;
    // otherwise any non-empty tooltip is shown.
    if (FAutoHint && !FWordWrap)
        return TextIsCut() && !toolTip().isEmpty();
    return !toolTip().isEmpty();
}

void TCustomVYXLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The widget paints as opaque, so the whole rectangle is filled first.
    if (FUseParentColor || !FColor.isValid())
        PaintBackdrop(painter, this, FindBackdrop(this));
    else
        painter.fillRect(rect(), FColor);

    painter.setFont(font());
    painter.setPen(TextColor());
    const QFontMetrics metrics = painter.fontMetrics();
    const int h = metrics.height();
    const int textWidth = metrics.horizontalAdvance(FCaption);
    QRect area = TextRect(textWidth);
    if (FWordWrap) {
        // The lines fill the width inside the padding, each placed by the
        // horizontal alignment; the block is centred (or bottom-aligned) by
        // the number of lines the text needs.
        area.setLeft(FHorzTextPadding);
        area.setRight(width() - FHorzTextPadding - 1);
        // Half the int range keeps the rectangle's bottom within int, while the line count is not
        // limited by the widget's height.
        const QRect unbounded(area.left(), 0, area.width(), std::numeric_limits<int>::max() / 2);
        // At least one line, so an empty caption still places the block as one line would.
        const int lines = std::max(1, CountWrappedTextLines(metrics, unbounded, FCaption));
        // Example: three lines of height 13 move the top up by 13 when centred, and by 27 when
        // bottom-aligned.
        if (FVertAlignment == TVAlignment::vaCenter)
            area.setTop(area.top() - ((lines - 1) * h) / 2);
        else if (FVertAlignment == TVAlignment::vaBottom)
            area.setTop(area.top() - ((lines - 1) * h + 1));
        int top = area.top();
        for (const QString& line : WrapTextLines(metrics, area, FCaption)) {
            const int lineWidth = metrics.horizontalAdvance(line);
            int x = area.left();
            if (FHorzAlignment == THAlignment::haCenter)
                x += (area.width() - lineWidth) / 2;
            else if (FHorzAlignment == THAlignment::haRight)
                x += area.width() - lineWidth;
            DrawTextInRect(painter, QRect(x, top, lineWidth + 1, h), line);
            top += h;
        }
    } else if (FTrim) {
        DrawTextWithEllipsis(painter, area, FCaption);
    } else {
        DrawTextInRect(painter, area, FCaption);
    }
}

QSize TCustomVYXLabel::sizeHint() const
{
    const int h = fontMetrics().height();
    int height = h + 2;
    // Top or bottom alignment needs the padding on one side plus a pixel; centring needs only two
    // spare pixels.
    if (FVertAlignment != TVAlignment::vaCenter)
        height = std::max(height, h + FVertTextPadding + 1);
    return QSize(GetCaptionWidth(), height);
}

QSize TCustomVYXLabel::minimumSizeHint() const
{
    // Trimmed or wrapped labels may shrink down to the ellipsis plus padding.
    if (FTrim || FWordWrap) {
        // Room for "..." at least; the hint shows the whole text.
        return QSize(fontMetrics().horizontalAdvance(kEllipsis) + 2 * FHorzTextPadding + 1, sizeHint().height());
    }
    return sizeHint();
}

bool TCustomVYXLabel::hasHeightForWidth() const
{
    return FWordWrap;
}

int TCustomVYXLabel::heightForWidth(int width) const
{
    if (!FWordWrap)
        return sizeHint().height();
    const QFontMetrics metrics = fontMetrics();
    const QRect unbounded(0, 0, width - 2 * FHorzTextPadding, std::numeric_limits<int>::max() / 2);
    const int lines = std::max(1, CountWrappedTextLines(metrics, unbounded, FCaption));
    // Example: three lines of height 13 with padding 2 give 39 + 4 + 2 = 45.
    return lines * metrics.height() + 2 * FVertTextPadding + 2;
}

void TCustomVYXLabel::TextChanged()
{
    updateGeometry();
    ApplyAutoSize();
    UpdateAutoHint();
    update();
}

void TCustomVYXLabel::ApplyAutoSize()
{
    // Only freely placed labels size themselves; anchoring at both sides or a layout decides the
    // width instead.
    if (!FAutoSize || IsAnchoredLeftAndRight(this) || IsLayoutManaged(this))
        return;
    const int wanted = GetCaptionWidth();
    const QWidget* parent = parentWidget();
    // The limit keeps the label inside its parent's contents; a top-level label has no limit.
    const int limit =
        parent && !isWindow() ? parent->contentsRect().width() - x() - 1 : std::numeric_limits<int>::max();
    // A label already at or past the limit is left alone, even if its caption is shorter.
    if (width() == wanted || width() >= limit)
        return;
    const int newWidth = std::min(wanted, limit);
    // Example: x 10, width 65, wanted 45, right-aligned: the label moves to x 30, so its right
    // edge stays at 75.
    if (FHorzAlignment == THAlignment::haRight && !isWindow())
        setGeometry(x() + width() - newWidth, y(), newWidth, height());
    else
        resize(newWidth, height());
}

void TCustomVYXLabel::UpdateAutoHint()
{
    // Without an automatic hint, or while wrapping, the tooltip that was set stays untouched.
    if (FAutoHint && !FWordWrap)
        setToolTip(FCaption);
}

void TCustomVYXLabel::UpdateLinkLook()
{
    bool underline = false;
    if (FKind == TLabelKind::lkLink && isEnabled() && isVisible())
        underline = IsMouseInControl(this);
    QFont f = font();
    // setFont is called only when the underline changes, because a font change runs TextChanged
    // through changeEvent.
    if (f.underline() != underline) {
        f.setUnderline(underline);
        setFont(f);
    }
    if (underline)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TCustomVYXLabel::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // The text colour depends on hovering, so entering and leaving repaint.
    UpdateLinkLook();
    update();
}

void TCustomVYXLabel::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    UpdateLinkLook();
    update();
}

void TCustomVYXLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        UpdateLinkLook();
        update();
    } else if (event->type() == QEvent::FontChange) {
        TextChanged();
    }
}

void TCustomVYXLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateAutoHint();
}

void TCustomVYXLabel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The width limit depends on the parent's current contents, so the automatic size is applied
    // again when the label is shown.
    ApplyAutoSize();
}

bool TCustomVYXLabel::event(QEvent* event)
{
    // Marking the tooltip event handled but ignored keeps the hint hidden while HintShown is
    // false.
    if (event->type() == QEvent::ToolTip && !HintShown()) {
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

bool TVYXLabel::IsClickable() const
{
    // A label counts as clickable only while something is connected to Click; the accessible role
    // follows this at every query.
    return isSignalConnected(QMetaMethod::fromSignal(&TVYXLabel::Click));
}

void TVYXLabel::ClickByKeyboard()
{
    // A disabled label emits nothing, whatever asks for the click.
    if (isEnabled())
        emit Click();
}

void TVYXLabel::mousePressEvent(QMouseEvent* event)
{
    // Only a left press arms the click, so a release without a press here does nothing.
    FPressed = event->button() == Qt::LeftButton;
    TCustomVYXLabel::mousePressEvent(event);
}

void TVYXLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must be the left button inside the label; the press is forgotten before the base
    // handling, and Click follows it.
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    TCustomVYXLabel::mouseReleaseEvent(event);
    if (click)
        emit Click();
}

void TVYXLabel::resizeEvent(QResizeEvent* event)
{
    TCustomVYXLabel::resizeEvent(event);
    emit Resize();
}

} // namespace pyrax
