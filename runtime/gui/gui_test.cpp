#include "runtime/gui/colors.h"
#include "runtime/gui/fonts.h"
#include "runtime/gui/icons.h"

#include <QtGui/QFontInfo>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(Colors, LightenRaisesEachChannelUpTo255)
{
    EXPECT_EQ(LightenColor(QColor(250, 100, 0), 10), QColor(255, 110, 10));
    EXPECT_EQ(LightenColor(QColor(1, 2, 3, 40), 0), QColor(1, 2, 3, 40));
    EXPECT_EQ(LightenColor(QColor(5, 5, 5), -10), QColor(0, 0, 0));
}

TEST(Fonts, SystemFontGivesFamilyAndSize)
{
    const int size = GetSystemFontSize();
    EXPECT_GT(size, 0);
    QFont font(QStringLiteral("Courier"), 30);
    AdjustFontToSystemFont(font, false, true);
    EXPECT_EQ(font.pointSize(), size);
    EXPECT_EQ(font.family(), QFont(QStringLiteral("Courier"), 30).family());
    AssignSystemFont(font);
    EXPECT_EQ(font.pointSize(), size);
    EXPECT_FALSE(IsClearTypeEnabled());
    EXPECT_GT(GetVScrollBarWidth(), 0);
}

// Whatever fonts the machine has besides the set-up's, an editor's font is
// fixed-pitch: a proportional candidate gives way to "DejaVu Sans Mono".
TEST(Fonts, EditorFontIsFixedPitchOnAnyMachine)
{
    struct Case {
        const char16_t* family;
        const char16_t* chosen;
    };
    const Case cases[] = {
        { u"DejaVu Serif", u"DejaVu Sans Mono" },
        { u"DejaVu Sans", u"DejaVu Sans Mono" },
        { u"DejaVu Sans Mono", u"DejaVu Sans Mono" },
    };
    for (const Case& c : cases) {
        const QFont font = ChooseFixedPitchFont(QFont(QString::fromUtf16(c.family), 15));
        EXPECT_EQ(font.family(), QString::fromUtf16(c.chosen)) << QString::fromUtf16(c.family).toStdString();
        EXPECT_EQ(font.pointSize(), 15) << "the candidate's size stays";
        EXPECT_TRUE(QFontInfo(font).fixedPitch()) << QString::fromUtf16(c.family).toStdString();
    }
    const QFont editorFont = GetFixedPitchFont();
    EXPECT_TRUE(QFontInfo(editorFont).fixedPitch()) << editorFont.family().toStdString();
    EXPECT_EQ(editorFont.pointSize(), GetSystemFontSize());
}

TEST(Icons, FileExtensionAndFolderIconsAreNeverNullAndHaveTheAskedSize)
{
    // No such file exists: the extension alone decides.
    for (bool large : { false, true }) {
        const int edge = large ? kLargeIconSize : kSmallIconSize;
        for (const QIcon& icon : { GetFileIcon(QStringLiteral(".txt"), large, false),
                                   GetExtensionIcon(QStringLiteral("/nowhere/a.b/c.xml"), large, false),
                                   GetExtensionIcon(QStringLiteral("noext"), large, false),
                                   GetFolderIcon(large), GetFolderIcon(large, true) }) {
            ASSERT_FALSE(icon.isNull());
            EXPECT_EQ(icon.availableSizes().value(0), QSize(edge, edge));
        }
    }
}

TEST(Icons, ResizeGivesTheNewSize)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 128));
    const QIcon resized = ResizeIcon(QIcon(QPixmap::fromImage(image)), 24, 20);
    ASSERT_FALSE(resized.isNull());
    const QImage out = resized.pixmap(QSize(24, 20)).toImage();
    EXPECT_EQ(out.size(), QSize(24, 20));
    // A flat colour stays that colour: sharpening only works on edges.
    EXPECT_NEAR(out.convertToFormat(QImage::Format_ARGB32).pixelColor(12, 10).green(), 200, 2);
    EXPECT_TRUE(ResizeIcon(QIcon(), 10, 10).isNull());
}

} // namespace
} // namespace pyrax
