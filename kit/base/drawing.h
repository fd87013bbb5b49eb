#pragma once
// The routines with which the kit paints borders, gradients and texts. Pixel
// coordinates are those of the painter; a rectangle's right and bottom edges
// lie outside it (QRect::width()/height() count its pixels). Texts use the
// painter's font and pen.

#include "kit/base/graphictypes.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QFontMetrics;
class QPainter;

namespace pyrax {

// Draws the border's enabled sides one pixel wide in its colour, solid or
// dotted. Square: along the rectangle's edges. Rounded: each side two pixels
// in from the corners, shortened to LengthInPercent of its length, and each
// corner whose both sides are drawn closed by a one-pixel diagonal when
// LengthInPercent is 100. Nothing for a disabled border.
void DrawBorder(QPainter& painter, const QRect& rect, const TBorder& border);

// The first row below an enabled gradient's colour run: the rectangle's
// bottom coordinate (exclusive) × heightPerc ÷ 100, rounded, kept within the
// rectangle.
int GradientEndY(const QRect& rect, int heightPerc);

// Fills `rect` with the end colour; an enabled gradient then runs from its
// start colour in the top row down to GradientEndY.
void DrawGradient(QPainter& painter, const QRect& rect, const TGradient& gradient);

// Writes `text` with its top-left corner at the rectangle's, unclipped.
void DrawTextInRect(QPainter& painter, const QRect& rect, const QString& text);

// The text shortened so that it and "..." fit `width`: characters come off its
// end one by one; "..." alone when even that is wider.
QString CutTextToWidth(const QFontMetrics& metrics, const QString& text, int width);

// Writes CutTextToWidth of the text at the rectangle's top-left corner.
void DrawTextCut(QPainter& painter, const QRect& rect, const QString& text);

// When the rectangle is at least as wide as the text or at least 10 pixels
// wide: writes the text whole when it is narrower than the rectangle and
// returns true, else writes it cut and returns false. Otherwise writes nothing
// and returns false.
bool DrawTextFitted(QPainter& painter, const QRect& rect, const QString& text);

// DrawTextFitted without the answer.
void DrawTextWithEllipsis(QPainter& painter, const QRect& rect, const QString& text);

// The lines DrawWrappedText writes for `text` in `rect`, top to bottom: broken
// at the last blank before a line reaches the rectangle's width; a word wider
// than the rectangle is cut with "..." and the text goes on after its next
// blank; when fewer than two line heights are left below a line that must
// break, that line takes the rest cut with "...". `complete` tells whether
// the whole text was written. Empty for a rectangle narrower than 10 pixels.
QStringList WrapTextLines(const QFontMetrics& metrics, const QRect& rect, const QString& text,
                          bool* complete = nullptr);

// Writes WrapTextLines one line height apart from the rectangle's top;
// returns `complete`.
bool DrawWrappedText(QPainter& painter, const QRect& rect, const QString& text);

// The number of lines DrawWrappedText would write.
int CountWrappedTextLines(const QFontMetrics& metrics, const QRect& rect, const QString& text);

} // namespace pyrax
