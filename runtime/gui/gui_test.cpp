/*
 * Google Test checks of the font and icon helpers. The font tests compare against
 * GetSystemFontSize and QFontInfo rather than fixed sizes, so they hold on any machine that has
 * the DejaVu families they name. The icon test asks only for names of files that do not exist, so
 * the MIME type comes from the extension alone.
 */
#include "runtime/gui/fonts.h"
#include "runtime/gui/icons.h"

#include <QtGui/QFontInfo>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(Fonts, SystemFontGivesFamilyAndSize)
{
    const int size = GetSystemFontSize();
    EXPECT_GT(size, 0);
    QFont font(QStringLiteral("Courier"), 30);
    // With takeName false the family must stay as set, checked against a second QFont built from
    // the same arguments.
    AdjustFontToSystemFont(font, false, true);
    EXPECT_EQ(font.pointSize(), size);
    EXPECT_EQ(font.family(), QFont(QStringLiteral("Courier"), 30).family());
    AssignSystemFont(font);
    EXPECT_EQ(font.pointSize(), size);
    // Without a QApplication this is the constant 19, so the check passes either way.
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
    // A serif and a proportional sans face both fall back, while the monospace face is kept as it
    // is.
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

TEST(Icons, FileIconsAreNeverNullAndHaveTheAskedSize)
{
    // No such file exists: the extension alone decides.
    for (bool large : { false, true }) {
        const int edge = large ? kLargeIconSize : kSmallIconSize;
        // "noext" has no extension, so the MIME lookup gives the default type and the generic
        // fallbacks of GetFileIcon may be used.
        for (const QIcon& icon :
             { GetFileIcon(QStringLiteral(".txt"), large, false), GetFileIcon(QStringLiteral(".xml"), large, false),
               GetFileIcon(QStringLiteral("noext"), large, false) }) {
            ASSERT_FALSE(icon.isNull());
            // Sized leaves exactly one pixmap in each icon, so its first available size is the
            // only one; an empty list gives an empty QSize and fails.
            EXPECT_EQ(icon.availableSizes().value(0), QSize(edge, edge));
        }
    }
}

} // namespace
} // namespace pyrax
