/*
 * Paints the kit's borders, gradients and texts with a QPainter. Borders go through a pixel pen
 * whose runs leave their end point unpainted, so sides and corner diagonals chain into one line,
 * and a dotted pen keeps its on/off count from segment to segment. Text shortening binary-searches
 * the longest beginning that fits with "...", and line wrapping builds on it. Every text routine
 * writes through one helper that places the text at a top-left corner without clipping.
 */
#include "kit/base/drawing.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <cmath>

namespace pyrax {

namespace {

const QString kEllipsis = QStringLiteral("...");
// Below this width DrawTextFitted may write nothing and WrapTextLines returns no lines.
constexpr int kMinTextRectWidth = 10;

// Plots one-pixel lines the way a pen moving from point to point does: each
// segment covers its start and not its end, so consecutive segments meet
// without doubling a pixel. Segments are straight or 45 degrees.
class TPixelPen {
public:
    TPixelPen(QPainter& painter, const QColor& color, bool dotted) : FPainter(painter), FColor(color), FDotted(dotted)
    {
    }

    void MoveTo(QPoint p) { FAt = p; }
    void LineTo(QPoint to)
    {
        if (to == FAt)
            return;
        // The sign of each difference, -1, 0 or 1, so every step moves one pixel straight or
        // diagonally.
        const int dx = (to.x() > FAt.x()) - (to.x() < FAt.x());
        const int dy = (to.y() > FAt.y()) - (to.y() < FAt.y());
        if (!FDotted && (dx == 0 || dy == 0)) {
            // A solid straight run is one rectangle.
            const QPoint last = to - QPoint(dx, dy);
            const QPoint topLeft(std::min(FAt.x(), last.x()), std::min(FAt.y(), last.y()));
            const QPoint bottomRight(std::max(FAt.x(), last.x()), std::max(FAt.y(), last.y()));
            FPainter.fillRect(QRect(topLeft, bottomRight), FColor);
            FAt = to;
            return;
        }
        QPoint p = FAt;
        while (p != to) {
            if (!FDotted || FStep % 2 == 0)
                FPainter.fillRect(QRect(p, QSize(1, 1)), FColor);
            ++FStep;
            p += QPoint(dx, dy);
            // A segment that is neither straight nor diagonal ends where it
            // leaves the line; the kit never draws one.
            if ((dx != 0 && p.x() == to.x() && p.y() != to.y()) || (dy != 0 && p.y() == to.y() && p.x() != to.x()))
                break;
        }
        FAt = to;
    }

private:
    QPainter& FPainter;
    QColor FColor;
    bool FDotted;
    QPoint FAt;
    // Counts pixel positions over all segments, so a dotted pattern goes on across corners instead
    // of restarting; solid straight runs leave it unchanged.
    int FStep = 0;
};

QColor Blend(const QColor& from, const QColor& to, double t)
{
    // Linear per channel, rounded: from 0 to 255 at t 0.5 gives 127.5, so 128; the result has
    // QColor's default alpha.
    const auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

void DrawTextAt(QPainter& painter, QPoint topLeft, const QString& text)
{
    const QFontMetrics metrics = painter.fontMetrics();
    painter.drawText(QRect(topLeft, QSize(metrics.horizontalAdvance(text) + 1, metrics.height())),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
}

} // namespace

void DrawBorder(QPainter& painter, const QRect& rect, const TBorder& border)
{
    if (!border.Enabled())
        return;
    using L = TBorder::TEnabledLine;
    const auto has = [&](L line) { return border.EnabledLines().contains(line); };
    TPixelPen pen(painter, border.Color(), border.LineStyle() == TBorder::TLineStyle::lsDotted);
    const int l = rect.left();
    const int t = rect.top();
    // r and b lie one past the last pixel, which is why the sides use r - 1 and b - 1 and aim one
    // past their last pixel.
    const int r = rect.left() + rect.width();
    const int b = rect.top() + rect.height();

    if (!border.Rounded()) {
        if (has(L::elTop)) {
            pen.MoveTo({ l, t });
            pen.LineTo({ r, t });
        }
        if (has(L::elRight)) {
            pen.MoveTo({ r - 1, t });
            pen.LineTo({ r - 1, b });
        }
        if (has(L::elBottom)) {
            pen.MoveTo({ r - 1, b - 1 });
            pen.LineTo({ l - 1, b - 1 });
        }
        if (has(L::elLeft)) {
            pen.MoveTo({ l, b - 1 });
            pen.LineTo({ l, t - 1 });
        }
        return;
    }

    const int percent = border.LengthInPercent();
    const auto shortening = [percent](int length) {
        // Half of what the percentage cuts off, taken from each end: width 100 at 80 percent gives
        // (100 - 80) ÷ 2 = 10.
        return (length - static_cast<int>(std::nearbyint(length * percent / 100.0))) / 2;
    };
    const int dx = percent < 100 ? shortening(rect.width()) : 0;
    const int dy = percent < 100 ? shortening(rect.height()) : 0;
    // Corner diagonals appear only at exactly 100; above 100 sides are not shortened but corners
    // stay open.
    const bool full = percent == 100;
    if (has(L::elTop)) {
        pen.MoveTo({ l + 2 + dx, t });
        pen.LineTo({ r - 3 - dx, t });
        if (full && has(L::elRight)) {
            // The pen runs on from the top side through (r - 2, t + 1) to the right side's first
            // pixel (r - 1, t + 2), a one-pixel diagonal.
            pen.LineTo({ r - 2, t + 1 });
            pen.LineTo({ r - 1, t + 2 });
        }
    }
    if (has(L::elRight)) {
        pen.MoveTo({ r - 1, t + 2 + dy });
        pen.LineTo({ r - 1, b - 3 - dy });
        if (full && has(L::elBottom)) {
            pen.LineTo({ r - 2, b - 2 });
            pen.LineTo({ r - 3, b - 1 });
        }
    }
    if (has(L::elBottom)) {
        pen.MoveTo({ r - 3 - dx, b - 1 });
        pen.LineTo({ l + 2 + dx, b - 1 });
        if (full && has(L::elLeft)) {
            pen.LineTo({ l + 1, b - 2 });
            pen.LineTo({ l, b - 3 });
        }
    }
    if (has(L::elLeft)) {
        pen.MoveTo({ l, b - 3 - dy });
        pen.LineTo({ l, t + 2 + dy });
        if (full && has(L::elTop)) {
            pen.LineTo({ l + 1, t + 1 });
            pen.LineTo({ l + 2, t });
        }
    }
}

int GradientEndY(const QRect& rect, int heightPerc)
{
    const int bottom = rect.top() + rect.height();
    // Scales the absolute bottom coordinate: top 10, height 100, 50 percent gives 110 × 0.5 = 55,
    // within 10 to 110.
    const int end = static_cast<int>(std::nearbyint(bottom * static_cast<double>(heightPerc) / 100.0));
    return std::clamp(end, rect.top(), bottom);
}

void DrawGradient(QPainter& painter, const QRect& rect, const TGradient& gradient)
{
    // Filling first leaves rows from GradientEndY down, and a disabled gradient, in the end
    // colour.
    painter.fillRect(rect, gradient.EndColor());
    if (!gradient.Enabled())
        return;
    const int top = rect.top();
    const int end = GradientEndY(rect, gradient.HeightPerc());
    const int rows = end - top;
    // Rows outside the painter's clip are skipped, not filled and cut away.
    const QRectF visible = painter.hasClipping() ? painter.clipBoundingRect() : QRectF(rect);
    for (int y = top; y < end; ++y) {
        // Row y covers y to y + 1; it is skipped when that span ends at or above the visible top
        // or starts at or below its bottom.
        if (y + 1 <= visible.top() || y >= visible.bottom())
            continue;
        // The loop runs only while end > top, so rows is at least 1; t goes from 0 and stays below
        // 1, never reaching the end colour exactly.
        const double t = static_cast<double>(y - top) / rows;
        painter.fillRect(QRect(rect.left(), y, rect.width(), 1), Blend(gradient.StartColor(), gradient.EndColor(), t));
    }
}

void DrawTextInRect(QPainter& painter, const QRect& rect, const QString& text)
{
    DrawTextAt(painter, rect.topLeft(), text);
}

QString CutTextToWidth(const QFontMetrics& metrics, const QString& text, int width)
{
    if (metrics.horizontalAdvance(kEllipsis) > width)
        return kEllipsis;
    // The longest beginning of the text that fits with "..." (widths grow
    // with the length, so a binary search finds what taking characters off
    // one by one would).
    qsizetype fits = 0;
    // Invariant: text.left(fits) with "..." fits and text.left(tooLong) does not; size + 1 stands
    // beyond the whole text, so a fully fitting text keeps every character.
    qsizetype tooLong = text.size() + 1;
    while (tooLong - fits > 1) {
        const qsizetype mid = (fits + tooLong) / 2;
        if (metrics.horizontalAdvance(text.left(mid) + kEllipsis) <= width)
            fits = mid;
        else
            tooLong = mid;
    }
    return text.left(fits) + kEllipsis;
}

void DrawTextCut(QPainter& painter, const QRect& rect, const QString& text)
{
    DrawTextAt(painter, rect.topLeft(), CutTextToWidth(painter.fontMetrics(), text, rect.width()));
}

bool DrawTextFitted(QPainter& painter, const QRect& rect, const QString& text)
{
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    // Writes nothing only when the text is wider than the rectangle and the rectangle is under 10
    // pixels.
    if (rect.width() < textWidth && rect.width() < kMinTextRectWidth)
        return false;
    // A text exactly as wide as the rectangle is cut, not written whole.
    if (textWidth < rect.width()) {
        DrawTextAt(painter, rect.topLeft(), text);
        return true;
    }
    DrawTextCut(painter, rect, text);
    return false;
}

void DrawTextWithEllipsis(QPainter& painter, const QRect& rect, const QString& text)
{
    DrawTextFitted(painter, rect, text);
}

QStringList WrapTextLines(const QFontMetrics& metrics, const QRect& rect, const QString& text, bool* complete)
{
    bool whole = true;
    QStringList lines;
    const int width = rect.width();
    if (width < kMinTextRectWidth) {
        // Too narrow to write anything: complete only when there was nothing to write.
        if (complete)
            *complete = text.isEmpty();
        return lines;
    }
    const int lineHeight = metrics.height();
    const int bottom = rect.top() + rect.height();
    int top = rect.top();
    QString rest = text;
    while (!rest.isEmpty()) {
        if (metrics.horizontalAdvance(rest) < width) {
            lines << rest;
            break;
        }
        // Collect characters until the line is as wide as the rectangle.
        qsizetype lastBlank = -1;
        qsizetype reached = 0;
        // Stops at the first character whose prefix reaches the width; lastBlank is the last blank
        // up to and including that character.
        for (; reached < rest.size(); ++reached) {
            if (rest.at(reached) == QLatin1Char(' '))
                lastBlank = reached;
            if (metrics.horizontalAdvance(rest.left(reached + 1)) >= width)
                break;
        }
        // No room for a following line: this line takes the whole rest cut with "..." and wrapping
        // ends.
        if (top + 2 * lineHeight > bottom) {
            lines << CutTextToWidth(metrics, rest, width);
            whole = false;
            break;
        }
        // A blank at index 0 is not a break point, so such a line goes the cut path.
        if (lastBlank > 0) {
            lines << rest.left(lastBlank);
            rest = rest.mid(lastBlank + 1);
        } else {
            lines << CutTextToWidth(metrics, rest.left(reached + 1), width);
            whole = false;
            // The rest of the overlong word is dropped; without a later blank nothing remains.
            const qsizetype nextBlank = rest.indexOf(QLatin1Char(' '), reached + 1);
            rest = nextBlank < 0 ? QString() : rest.mid(nextBlank + 1);
        }
        top += lineHeight;
    }
    if (complete)
        *complete = whole;
    return lines;
}

bool DrawWrappedText(QPainter& painter, const QRect& rect, const QString& text)
{
    bool complete = true;
    const QFontMetrics metrics = painter.fontMetrics();
    int top = rect.top();
    for (const QString& line : WrapTextLines(metrics, rect, text, &complete)) {
        DrawTextAt(painter, QPoint(rect.left(), top), line);
        top += metrics.height();
    }
    return complete;
}

int CountWrappedTextLines(const QFontMetrics& metrics, const QRect& rect, const QString& text)
{
    // Counts the same lines DrawWrappedText writes, without asking whether they are complete.
    return static_cast<int>(WrapTextLines(metrics, rect, text).size());
}

} // namespace pyrax
