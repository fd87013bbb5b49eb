#include "kit/base/windowbuffer.h"

#include "testing/widgets.h"

#include <QtGui/QBackingStore>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

class TFilledWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(12, 34, 56)); }
};

// The shown window's buffer takes the window's size at once; the pages it
// has backed are painted as usual. Windows not shown are left alone.
TEST(WindowBuffer, TheShownWindowsBufferIsSizedAndPaintsAsBefore)
{
    PrepareWindowBuffer(nullptr);
    TFilledWindow hidden;
    hidden.resize(120, 80);
    PrepareWindowBuffer(&hidden);

    TFilledWindow window;
    window.resize(300, 200);
    ASSERT_TRUE(testing::ShowAndWait(&window));
    window.resize(640, 480);
    PrepareWindowBuffer(&window);
    ASSERT_NE(window.backingStore(), nullptr);
    EXPECT_EQ(window.backingStore()->size(), QSize(640, 480));
    // The worker may still run: it changes no pixel.
    const QImage image = testing::GrabImage(&window);
    EXPECT_EQ(testing::PixelAt(image, 639, 479), QColor(12, 34, 56));
}

} // namespace
} // namespace pyrax
