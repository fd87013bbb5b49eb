// The styler: the shared dialog parts get their look by name, also when they
// are built after the start.

#include "ui/shell/styler.h"

#include "kit/base/contrast.h"
#include "kit/base/textcontrast.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"
#include "testing/widgets.h"
#include "ui/shell/dialogframe.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// The frame's parts are checked against the style table's pnlDialogTop, pnlDialogCenter,
// pnlDialogBottomLine, pnlDialogBottom and lblDialogStatus entries.
TEST(Styler, StylesTheDialogPartsByName)
{
    testing::TPinnedDpi dpi(115);
    QWidget dialog;
    const TDialogFrame frame = BuildDialogFrame(&dialog, u"Titel"_s);
    EXPECT_EQ(frame.Top->BgColor(), QColor(121, 146, 172));
    EXPECT_TRUE(frame.Top->Gradient().Enabled());
    EXPECT_EQ(frame.Top->Gradient().StartColor(), QColor(108, 117, 134)) << "darker than the design's: white reads";
    EXPECT_EQ(frame.Top->Gradient().EndColor(), QColor(107, 118, 139));
    EXPECT_EQ(frame.Top->Gradient().HeightPerc(), 90);
    EXPECT_EQ(frame.Top->Border().Color(), QColor(95, 121, 150));
    // Only a lower bound: the styled height is the larger of the scaled design height and the
    // layout's minimum.
    EXPECT_GE(frame.Top->height(), 50);
    EXPECT_EQ(frame.Center->BgColor(), QColor(248, 250, 251));
    EXPECT_FALSE(frame.Center->Gradient().Enabled());
    EXPECT_EQ(frame.BottomLine->height(), 3);
    // pnlDialogBottom turns its border off explicitly.
    EXPECT_FALSE(frame.Bottom->Border().Enabled());
    EXPECT_EQ(frame.Bottom->Gradient().StartColor(), QColor(239, 242, 245));
    EXPECT_EQ(frame.Status->FontColor(), QColor(Qt::white));
    EXPECT_EQ(frame.Status->TextColor(), QColor(Qt::white)) << "white reads on the whole band";
    // The status font is the application's point size plus 2.
    EXPECT_EQ(frame.Status->font().pointSize(), QApplication::font().pointSize() + 2);
}

TEST(Styler, StylesPanelsPolishedLaterAndLeavesOthersAlone)
{
    TStyler styler;
    // UpdateDialogs installs the styler's event filter, so widgets polished afterwards are styled
    // too.
    styler.UpdateDialogs();
    EXPECT_EQ(TStyler::Instance(), &styler);
    QWidget window;
    auto* framed = new TVYXPanel(&window);
    framed->setObjectName(u"pnlHandling"_s);
    auto* other = new TVYXPanel(&window);
    other->setObjectName(u"pnlOther"_s);
    other->SetBgColor(QColor(1, 2, 3));
    // Polishing the window polishes its children; their Polish events reach the styler's filter.
    window.ensurePolished();
    EXPECT_EQ(framed->BgColor(), QColor(242, 245, 247));
    EXPECT_TRUE(framed->Border().Enabled());
    EXPECT_EQ(framed->Border().Color(), QColor(83, 131, 166));
    // A name missing from the table leaves the panel's own colour alone.
    EXPECT_EQ(other->BgColor(), QColor(1, 2, 3));
    EXPECT_TRUE(TStyler::HasStyle(u"pnlDialogTop"_s));
    EXPECT_FALSE(TStyler::HasStyle(u"pnlOther"_s));
}

// A selection colour that white text does not read on moves the least way
// that reads; one that reads stays exactly as the desktop gave it.
TEST(Styler, SelectionColoursReadUnderTheSelectedText)
{
    // moves says whether WithReadableHighlights must change the ground colour for the text to
    // reach kMinTextContrast.
    struct Case {
        const char* what;
        QColor ground;
        QColor text;
        bool moves;
    };
    const Case cases[] = {
        { "a middle blue under white", QColor(48, 140, 198), Qt::white, true },
        { "a light blue under white", QColor(100, 170, 240), Qt::white, true },
        { "a light ground under dark text", QColor(60, 70, 90), QColor(20, 20, 20), true },
        { "a dark blue under white reads", QColor(30, 80, 150), Qt::white, false },
        { "a pale ground under black reads", QColor(200, 220, 250), Qt::black, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPalette palette = DarkSchemePalette();
        // Only the Inactive group gets the case's colours; the other groups keep the palette's own
        // and are checked at the end.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, c.ground);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, c.text);
        // The default shading of 104 is used here.
        const QPalette readable = WithReadableHighlights(palette);
        const QColor moved = readable.color(QPalette::Inactive, QPalette::Highlight);
        EXPECT_GE(ContrastRatio(moved, c.text), kMinTextContrast) << ::testing::PrintToString(moved);
        EXPECT_EQ(moved != c.ground, c.moves) << ::testing::PrintToString(moved);
        if (c.moves) {
            // The upper bound holds because the search stops at the first step of 1/255 that
            // reads, just past the threshold.
            EXPECT_LT(ContrastRatio(moved, c.text), kMinTextContrast + 0.6) << "no further than needed";
            // A shading of 103 stays within the default 104, so the shaded colour must read as
            // well.
            const QColor shaded = c.text == QColor(Qt::white) ? moved.lighter(103) : moved.darker(103);
            EXPECT_GE(ContrastRatio(shaded, c.text), kMinTextContrast) << "also where a style shades it";
        }
        for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Disabled })
            EXPECT_GE(ContrastRatio(readable.color(group, QPalette::Highlight),
                                    readable.color(group, QPalette::HighlightedText)),
                      kMinTextContrast);
        // Only Highlight may change; HighlightedText is never moved.
        EXPECT_EQ(readable.color(QPalette::Inactive, QPalette::HighlightedText), c.text) << "the text stays";
    }
}

// The program keeps the application's selection colours readable, also when
// the desktop hands it a new palette while it runs.
TEST(Styler, KeepsTheApplicationsSelectionReadable)
{
    // The application palette is shared by all tests, so it is saved here and restored at the end.
    const QPalette before = QApplication::palette();
    KeepHighlightsReadable();
    QPalette unreadable = DarkSchemePalette();
    unreadable.setColor(QPalette::Active, QPalette::Highlight, QColor(100, 170, 240));
    // Setting the palette sends ApplicationPaletteChange, and the keeper adjusts the new palette.
    QApplication::setPalette(unreadable);
    const QPalette now = QApplication::palette();
    EXPECT_GE(ContrastRatio(now.color(QPalette::Active, QPalette::Highlight),
                            now.color(QPalette::Active, QPalette::HighlightedText)),
              kMinTextContrast);
    // Roles other than the selection colour keep the desktop's values.
    EXPECT_EQ(now.color(QPalette::Active, QPalette::Window), unreadable.color(QPalette::Active, QPalette::Window));
    QPalette dark = DarkSchemePalette();
    dark.setColor(QPalette::Active, QPalette::Highlight, QColor(30, 80, 150));
    // The keeper first gives back the highlight it set, so a readable desktop colour is kept
    // exactly.
    QApplication::setPalette(dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Highlight),
              dark.color(QPalette::Active, QPalette::Highlight))
        << "a selection colour that reads stays the desktop's";
    QApplication::setPalette(before);
}

} // namespace
} // namespace pyrax
