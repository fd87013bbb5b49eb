/*
 * Tests the text-contrast checks by building widgets with known colours, showing them and
 * comparing what PaintedTexts records (pen, background, contrast, control path) and which texts
 * UnreadableTexts reports. Two helper widgets paint controlled scenes: a two-colour band with a
 * centred text, and editor-like lines whose text boxes end at fractional pixel positions. Find
 * looks up a recorded text by its string. Each widget test must show its window and wait for it
 * before inspecting the paint.
 */
#include "kit/base/contrast.h"
#include "kit/base/textcontrast.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pyrax {
namespace {

// A widget that fills itself with a vertical run of two colours and draws
// one text in the middle.
class TBandWithText : public QWidget {
public:
    TBandWithText(QWidget* parent, QColor top, QColor bottom, QColor text)
        : QWidget(parent)
        , FTop(top)
        , FBottom(bottom)
        , FText(text)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), height() / 2), FTop);
        // The lower rectangle takes height() - height() / 2 rows, so an odd height is fully
        // covered; a height of 61 gives 30 rows on top and 31 below.
        painter.fillRect(QRect(0, height() / 2, width(), height() - height() / 2), FBottom);
        painter.setPen(FText);
        // Centred in the whole rect, the text straddles the split: the row above its glyphs lies
        // in the top colour and the row below in the bottom one.
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Mitte"));
    }

private:
    QColor FTop;
    QColor FBottom;
    QColor FText;
};

// Lines drawn as an editor draws them: each line's band exactly as tall as
// its text box rounds to, the text at a baseline a fraction below a pixel
// edge, and the next line's band painted after it.
class TEditorLines : public QWidget {
public:
    using QWidget::QWidget;

    // The top of the first text box, a fraction of a pixel, so that its
    // bottom lies a quarter pixel into the next line's band.
    double FirstTop() const
    {
        const QFontMetricsF metrics(font());
        const double height = metrics.ascent() + metrics.descent();
        // Worked example: a box height of 17.6 has fraction 0.6, so the top is fmod(0.65, 1) =
        // 0.65 and the box ends at 18.25. A fraction of 0.1 gives 0.15 and an end at 17.25. Either
        // way the end lies a quarter pixel past a pixel edge.
        return std::fmod(1.25 - (height - std::floor(height)), 1.0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetricsF metrics(font());
        const double lineHeight = metrics.ascent() + metrics.descent();
        const QColor bands[] = { QColor(250, 250, 250), QColor(20, 60, 140), QColor(250, 250, 250) };
        const QColor pens[] = { QColor(0, 0, 0), QColor(255, 255, 255), QColor(0, 0, 0) };
        const QString lines[] = { QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei") };
        for (int line = 0; line < 3; ++line) {
            const double top = FirstTop() + line * lineHeight;
            // Each band runs from the rounded top to the rounded bottom, and the next line's top
            // is exactly this one's bottom, so the bands touch with no gap or overlap.
            const int from = qRound(top);
            const int to = qRound(top + lineHeight);
            painter.fillRect(QRect(0, from, width(), to - from), bands[line]);
            painter.setPen(pens[line]);
            // The baseline is the box top plus the ascent, so the glyphs fill the box computed
            // above.
            painter.drawText(QPointF(4, top + metrics.ascent()), lines[line]);
        }
    }
};

// Returns the first entry with that exact text, or nullptr. The pointer refers into `texts` and is
// only valid while that vector lives.
const TPaintedText* Find(const std::vector<TPaintedText>& texts, const QString& text)
{
    for (const TPaintedText& painted : texts) {
        if (painted.Text == text)
            return &painted;
    }
    return nullptr;
}

TEST(PaintedTexts, EachTextWithItsPenAndTheBackgroundItReadsWorstOn)
{
    QWidget window;
    window.resize(300, 200);
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Beschriftung"), &window);
    label->setObjectName(QStringLiteral("lblCaption"));
    // Without auto-fill the label would not paint its Window colour, and the background would be
    // the parent window's instead.
    label->setAutoFillBackground(true);
    QPalette colors = label->palette();
    colors.setColor(QPalette::Window, QColor(250, 250, 250));
    // Light grey on near-white is far below any readable ratio, so the caption must be reported.
    colors.setColor(QPalette::WindowText, QColor(200, 200, 200));
    label->setPalette(colors);
    layout->addWidget(label);
    auto* band = new TBandWithText(&window, QColor(255, 255, 255), QColor(90, 90, 90), QColor(20, 20, 20));
    band->setObjectName(QStringLiteral("pnlBand"));
    band->setMinimumHeight(60);
    layout->addWidget(band);
    ASSERT_TRUE(testing::ShowAndWait(&window));

    const std::vector<TPaintedText> texts = PaintedTexts(&window);
    const TPaintedText* caption = Find(texts, QStringLiteral("Beschriftung"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Color, QColor(200, 200, 200));
    EXPECT_EQ(caption->Background, QColor(250, 250, 250));
    EXPECT_NEAR(caption->Contrast, ContrastRatio(QColor(200, 200, 200), QColor(250, 250, 250)), 0.001);
    EXPECT_TRUE(caption->Control.startsWith(QStringLiteral("lblCaption"))) << caption->Control.toStdString();

    const TPaintedText* middle = Find(texts, QStringLiteral("Mitte"));
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->Background, QColor(90, 90, 90)) << "the lower half, where it reads worse";

    const QStringList unreadable = UnreadableTexts(&window);
    // The window paints only these two texts, so both are expected to read below the minimum.
    ASSERT_EQ(unreadable.size(), 2) << unreadable.join(u'\n').toStdString();
    EXPECT_TRUE(
        unreadable.join(u'\n').contains(QStringLiteral("\"Beschriftung\" rgb(200, 200, 200) on rgb(250, 250, 250)")));
}

TEST(PaintedTexts, LeaveOutTextsThatDoNotShow)
{
    QWidget window;
    window.resize(200, 100);
    auto* layout = new QVBoxLayout(&window);
    auto* area = new QScrollArea(&window);
    layout->addWidget(area);
    auto* content = new QWidget;
    content->resize(180, 2000);
    auto* shown = new QLabel(QStringLiteral("oben"), content);
    shown->move(5, 5);
    auto* hidden = new QLabel(QStringLiteral("unten"), content);
    hidden->move(5, 1900);
    // A text of spaces only is blank and must not be recorded.
    auto* blank = new QLabel(QStringLiteral("   "), content);
    blank->move(5, 30);
    area->setWidget(content);
    ASSERT_TRUE(testing::ShowAndWait(&window));

    const std::vector<TPaintedText> texts = PaintedTexts(&window);
    EXPECT_NE(Find(texts, QStringLiteral("oben")), nullptr);
    EXPECT_EQ(Find(texts, QStringLiteral("unten")), nullptr) << "scrolled out of sight";
    // A single entry shows that the scrolled-away label and the blank label are both left out.
    EXPECT_EQ(texts.size(), 1u);
}

TEST(PaintedTexts, TheNeighbouringLinesAreNotATextsBackground)
{
    TEditorLines window;
    window.resize(120, 80);
    ASSERT_TRUE(testing::ShowAndWait(&window));

    const std::vector<TPaintedText> texts = PaintedTexts(&window);
    const TPaintedText* selected = Find(texts, QStringLiteral("zwei"));
    ASSERT_NE(selected, nullptr);
    // If the row below the glyphs were taken from the next line's light band, white on that band
    // would read badly; the expected dark blue shows the sampling stays inside the text's own
    // line.
    EXPECT_EQ(selected->Background, QColor(20, 60, 140)) << "not the next line's band below it";
    EXPECT_GE(selected->Contrast, kMinTextContrast);
    EXPECT_TRUE(UnreadableTexts(&window).isEmpty()) << UnreadableTexts(&window).join(u'\n').toStdString();
}

TEST(PaintedTexts, TheDarkPaletteIsDarkWithLightTexts)
{
    const QPalette dark = DarkSchemePalette();
    for (const QPalette::ColorRole ground : { QPalette::Window, QPalette::Base, QPalette::Button })
        EXPECT_LT(RelativeLuminance(dark.color(ground)), 0.05);
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        { QPalette::WindowText, QPalette::Window },       { QPalette::Text, QPalette::Base },
        { QPalette::ButtonText, QPalette::Button },       { QPalette::HighlightedText, QPalette::Highlight },
        { QPalette::ToolTipText, QPalette::ToolTipBase },
    };
    // These are the pairs UnreadableTexts leaves out as the desktop's choice, so the dark palette
    // has to make each of them readable by itself.
    for (const auto& [text, ground] : pairs)
        EXPECT_GE(ContrastRatio(dark.color(text), dark.color(ground)), kMinTextContrast);
}

} // namespace
} // namespace pyrax
