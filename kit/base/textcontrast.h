#pragma once
// How the pictures and the tests check that texts read: every text a widget
// paints (its children's included), with the colour it is drawn in and the
// background it lies on, and a dark palette as a desktop's dark colour scheme
// gives it to the program. Main thread only.

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPalette>

#include <vector>

class QWidget;

namespace pyrax {

struct TPaintedText {
    QString Text;
    QString Control;   // the objectName path and class of the control under its middle
    QRect Area;        // its glyphs with a pixel above and below, in the widget, cut to what shows
    QColor Color;      // the pen it was drawn with
    QColor Background; // the background colour beside it that it reads worst on
    double Contrast = 21.0;
};

// Paints `widget` twice: once as it shows, once recording each text it draws
// (blank ones and those clipped away are left out). The background of a text
// is the most frequent colour of the row above its glyphs and of the row
// below them (inside its box from ascent to descent), the one of the two it
// reads worse on: a gradient's extremes, never the text's own pixels.
std::vector<TPaintedText> PaintedTexts(QWidget* widget);

// The texts of PaintedTexts that read below kMinTextContrast, one line each:
// "control: "text" rgb(...) on rgb(...) 1.23:1". Texts in the desktop's own
// colours are the desktop's choice and left out: a text colour of the
// application's palette on the ground of its role (window text on window,
// text on base, button text on button, highlighted text on highlight, tool
// tip text on its ground), and the palette's colours of disabled texts.
QStringList UnreadableTexts(QWidget* widget);

// A dark colour scheme's palette (dark window and views, light texts), as a
// platform theme sets it on the application.
QPalette DarkSchemePalette();

} // namespace pyrax
