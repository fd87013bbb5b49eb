#pragma once
// The window test bench: small helpers for widget tests on the offscreen
// platform. Tests drive controls as a user would (QTest clicks and keys,
// QSignalSpy); these helpers add what Qt Test lacks:
//
//   TPinnedDpi dpi(96);                       // ScaleForDpi sees 96 until the end of scope
//   auto* ok = FindChildByName<QPushButton>(window, "btnOk"); // fails the test when missing
//   ShowAndWait(window);                      // shown and exposed
//   QImage image = GrabImage(panel);          // the painted pixels, one per logical pixel
//   EXPECT_EQ(PixelAt(image, 0, 0), QColor(255, 255, 255));
//   HoverOver(button);                        // mouse cursor onto it, enter event sent
//   MoveMouseAway(button);                    // cursor off it, leave event sent
//   EXPECT_TRUE(CutControls(frame).isEmpty());    // every shown control whole
//   int red = CountPixels(image, Qt::red);    // how many pixels have one colour
//   images.Add(PlainIcon(Qt::green));         // a 16 x 16 picture of one colour
//   RunPendingEvents();                       // queued layouts and deferred calls done
//
// It also prints QString, QStringList and QColor readably in failure messages.

#include <gtest/gtest.h>
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <optional>
#include <ostream>

namespace pyrax::testing {

// Pins the pixels per inch that ScaleForDpi uses for its lifetime; the value
// before comes back at its end.
class TPinnedDpi {
public:
    explicit TPinnedDpi(double pixelsPerInch);
    ~TPinnedDpi();
    TPinnedDpi(const TPinnedDpi&) = delete;
    TPinnedDpi& operator=(const TPinnedDpi&) = delete;

private:
    std::optional<double> FBefore;
};

// The child of `root` (at any depth) with objectName `name` and type T, or
// null with a test failure naming it.
template <class T = QWidget>
T* FindChildByName(const QObject* root, const QString& name)
{
    T* found = root->findChild<T*>(name);
    if (!found)
        ADD_FAILURE() << "no child named " << name.toStdString();
    return found;
}

// Shows the window of `widget` and waits until it is exposed; false when it
// never was.
bool ShowAndWait(QWidget* widget);

// The widget painted as it is (children included), as a 32-bit RGB image with
// one pixel per logical pixel, whatever the device pixel ratio.
QImage GrabImage(QWidget* widget);

// The colour of one pixel, without alpha.
QColor PixelAt(const QImage& image, int x, int y);

// Moves the mouse cursor to `pos` in the widget (its centre by default) and
// sends it an enter and a move event.
void HoverOver(QWidget* widget, QPoint pos = QPoint(-1, -1));

// Moves the mouse cursor far outside every window and sends `widget` a leave event.
void MoveMouseAway(QWidget* widget);

// The shown controls below `root` (at any depth) that are cut: a control that
// does not lie wholly inside its parent, or that is smaller than its minimum
// size hint (a caption, a toggle or a row it cannot show whole) in one of the
// `measured` directions. Each entry reads "name (class): what". The content
// of a scroll area may reach beyond the part on screen; Qt's own inner parts
// ("qt_..." names) are left out. Empty when every control is whole.
QStringList CutControls(const QWidget* root, Qt::Orientations measured = Qt::Horizontal | Qt::Vertical);

// The number of pixels of `image` that have `color` (the image's alpha ignored).
int CountPixels(const QImage& image, const QColor& color);

// An icon of one picture, `edge` pixels square, filled with `color`: a
// picture whose pixels a test can tell from the painting around it.
QIcon PlainIcon(const QColor& color, int edge = 16);

// Runs the events queued now and those they queue in turn (the row lists'
// deferred layouts and removals, queued signal calls), without waiting.
void RunPendingEvents();

} // namespace pyrax::testing

// Readable failure messages for texts, text lists and colours.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QColor& color, std::ostream* os)
{
    *os << "rgb(" << color.red() << ", " << color.green() << ", " << color.blue() << ")";
}
