/*
 * Checks the arrow buttons in three ways. It compares the ArrowRows rectangles for both directions
 * at fixed sizes, and the pixels of a painted up button at a pinned 96 pixels per inch. It also
 * reads the accessible names in German and, when a language file is built in, in English after the
 * translation walk.
 */
#include "kit/base/controltranslation.h"
#include "kit/buttons/updownbutton.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QAccessible>
#include <QtTest/QTest>

namespace pyrax {
namespace {

TEST(UpDownButton, ArrowRowsPointUpOrDown)
{
    const QSize size(16, 10); // centre column 7, first row 5 − 2 = 3
    EXPECT_EQ(ArrowRows(size, TDirKind::dkUp, 4),
              (std::vector<QRect>{ QRect(7, 3, 1, 1), QRect(6, 4, 3, 1), QRect(5, 5, 5, 1), QRect(4, 6, 7, 1) }));
    EXPECT_EQ(ArrowRows(size, TDirKind::dkDown, 4),
              (std::vector<QRect>{ QRect(4, 3, 7, 1), QRect(5, 4, 5, 1), QRect(6, 5, 3, 1), QRect(7, 6, 1, 1) }));
    // With 20×14 and 5 rows, the centre is 9 and the first row is 7−2 = 5. The last row, k = 4,
    // has half-width 4, which gives x 5, y 9 and width 9.
    EXPECT_EQ(ArrowRows(QSize(20, 14), TDirKind::dkUp, 5).back(), QRect(5, 9, 9, 1));
}

TEST(UpDownButton, PaintsItsArrowOverTheGradient)
{
    // At 96 pixels per inch, ScaleForDpi(4) gives 3 and PaintContent's max raises it to 4. The
    // painted arrow therefore matches ArrowRows with 4 rows.
    testing::TPinnedDpi dpi(96);
    QWidget window;
    window.resize(60, 40);
    // Parented to the window, so it is destroyed with it.
    auto* up = new TUpDownButton(TDirKind::dkUp, &window);
    up->setGeometry(10, 10, 16, 10);
    ASSERT_TRUE(testing::ShowAndWait(&window));
    EXPECT_EQ(up->focusPolicy(), Qt::NoFocus);
    const QImage image = testing::GrabImage(up);
    EXPECT_EQ(testing::PixelAt(image, 7, 3), TUpDownButton::ArrowColor()) << "apex";
    EXPECT_EQ(testing::PixelAt(image, 4, 6), TUpDownButton::ArrowColor());
    // Row 3 holds only the apex pixel at column 7, so column 6 beside it shows the background.
    EXPECT_NE(testing::PixelAt(image, 6, 3), TUpDownButton::ArrowColor()) << "beside the apex";
    // Column 2 lies left of the widest row, which starts at column 4. Since both inactive gradient
    // colours are white, the background there must be white.
    EXPECT_EQ(testing::PixelAt(image, 2, 5), QColor(255, 255, 255)) << "the inactive gradient is white";
}

// The spin edit's arrows tell assistive tools what they do, in the language
// shown (the translation walk renews the name).
TEST(UpDownButton, ArrowsAreNamedForAssistiveTools)
{
    QWidget window;
    auto* up = new TUpDownButton(TDirKind::dkUp, &window);
    auto* down = new TUpDownButton(TDirKind::dkDown, &window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(up)->text(QAccessible::Name), QStringLiteral("Wert erhöhen"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(down)->text(QAccessible::Name), QStringLiteral("Wert verringern"));
#ifdef PYRAX_LANGUAGE_FILE
    TLanguageManager manager;
    ASSERT_TRUE(manager.Load(QStringLiteral(PYRAX_LANGUAGE_FILE)));
    manager.SetLanguage(TLanguageType::lngEn);
    // Walks the window's controls with the English language, which renews the names registered in
    // the constructors.
    UpdateControlProperties(&window, manager);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(up)->text(QAccessible::Name), QStringLiteral("Increase the value"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(down)->text(QAccessible::Name),
              QStringLiteral("Decrease the value"));
#endif
}

} // namespace
} // namespace pyrax
