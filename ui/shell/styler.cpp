#include "ui/shell/styler.h"

#include "kit/base/contrast.h"
#include "kit/base/dpi.h"
#include "kit/base/jqstyler.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QFont>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

#include <array>
#include <optional>

namespace pyrax {
namespace {

TStyler* gStyler = nullptr;

struct TPanelStyle {
    const char16_t* Name;
    QColor Background;
    std::optional<QColor> BorderColor; // set: border on in this colour
    bool BorderOff = false;
    std::optional<int> Height; // design pixels
    bool Gradient = false;
    QColor GradientStart;
    QColor GradientEnd;
};

// The title band's gradient starts a little darker than its design's (118,
// 128, 146), so that its white title reads on it (4.5:1) from top to bottom.
const TPanelStyle kPanelStyles[] = {
    { u"pnlDialogTop", QColor(121, 146, 172), QColor(95, 121, 150), false, 50, true, QColor(108, 117, 134),
      QColor(107, 118, 139) },
    { u"pnlDialogCenter", QColor(248, 250, 251), std::nullopt, false, std::nullopt, false, {}, {} },
    { u"pnlDialogBottomLine", QColor(123, 141, 159), std::nullopt, false, 3, false, {}, {} },
    { u"pnlDialogBottom", QColor(231, 238, 243), std::nullopt, true, 49, true, QColor(239, 242, 245),
      QColor(226, 232, 237) },
    { u"pnlAfterRename", QColor(242, 245, 247), QColor(83, 131, 166), false, std::nullopt, false, {}, {} },
    { u"pnlNextHistory", QColor(242, 245, 247), QColor(83, 131, 166), false, std::nullopt, false, {}, {} },
    { u"pnlHandling", QColor(242, 245, 247), QColor(83, 131, 166), false, std::nullopt, false, {}, {} },
};

constexpr const char16_t* kStatusLabel = u"lblDialogStatus";

const TPanelStyle* PanelStyle(const QString& name)
{
    for (const TPanelStyle& style : kPanelStyles)
        if (name == QStringView(style.Name))
            return &style;
    return nullptr;
}

void StylePanel(TGradientPanel& panel, const TPanelStyle& style)
{
    panel.SetBgColor(style.Background);
    if (style.BorderColor) {
        panel.Border().SetEnabled(true);
        panel.Border().SetColor(*style.BorderColor);
    }
    if (style.BorderOff)
        panel.Border().SetEnabled(false);
    panel.Gradient().SetEnabled(style.Gradient);
    if (style.Gradient) {
        panel.Gradient().SetHeightPerc(90);
        panel.Gradient().SetStartColor(style.GradientStart);
        panel.Gradient().SetEndColor(style.GradientEnd);
    }
    if (style.Height) {
        // The design height, but never less than the content needs.
        int height = ScaleForDpi(*style.Height);
        if (const QLayout* layout = panel.layout())
            height = qMax(height, layout->minimumSize().height());
        panel.setFixedHeight(height);
    }
}

void StyleStatusLabel(QWidget& widget)
{
    QFont font = widget.font();
    font.setPointSize(QApplication::font().pointSize() + 2);
    font.setBold(false);
    font.setItalic(false);
    if (auto* label = qobject_cast<TCustomVYXLabel*>(&widget)) {
        label->FontOptions().SetUseSystemFontSize(false);
        label->SetKind(TLabelKind::lkCustom);
        label->setFont(font);
        label->SetFontColor(Qt::white);
        return;
    }
    widget.setFont(font);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    widget.setPalette(palette);
}

// Fusion paints the progress bar's chunk as a gradient from 20 % lighter than
// the selection colour down to it.
constexpr int kProgressShading = 120;

QColor ReadableHighlight(const QColor& ground, const QColor& text, int shading)
{
    const bool lightText = RelativeLuminance(text) >= RelativeLuminance(ground);
    const auto reads = [&](const QColor& colour) {
        const QColor shaded = lightText ? colour.lighter(shading) : colour.darker(shading);
        return ContrastRatio(shaded, text) >= kMinTextContrast && ContrastRatio(colour, text) >= kMinTextContrast;
    };
    if (reads(ground))
        return ground;
    // Steps of 1/255 of the way to black (under light text) or white: the
    // first colour that reads is the nearest.
    const QColor from = ground.toRgb();
    const int end = lightText ? 0 : 255;
    constexpr int kSteps = 255;
    for (int step = 1; step < kSteps; ++step) {
        const auto channel = [&](int value) { return value + (end - value) * step / kSteps; };
        const QColor mixed(channel(from.red()), channel(from.green()), channel(from.blue()));
        if (reads(mixed))
            return mixed;
    }
    return QColor(end, end, end);
}

constexpr std::array kColorGroups = { QPalette::Active, QPalette::Inactive, QPalette::Disabled };

// The bit of the palette's resolve mask that says "set explicitly" for the
// selection colour of `group`.
QPalette::ResolveMask HighlightBit(QPalette::ColorGroup group)
{
    QPalette probe;
    probe.setResolveMask(0);
    probe.setColor(group, QPalette::Highlight, Qt::black);
    return probe.resolveMask();
}

// Watches the application's palette and keeps its selection colours
// readable. The colours it set are explicit roles of the application's
// palette, which Qt keeps when the desktop's scheme changes: before it
// adjusts again it gives them back, so the new scheme's own selection colour
// is the one adjusted.
class THighlightKeeper : public QObject {
public:
    explicit THighlightKeeper(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

    void Adjust()
    {
        if (FAdjusting)
            return;
        FAdjusting = true;
        QPalette current = QApplication::palette();
        QPalette::ResolveMask own = 0;
        for (std::size_t i = 0; i < kColorGroups.size(); ++i) {
            const QPalette::ResolveMask bit = HighlightBit(kColorGroups[i]);
            if (FSet[i].isValid() && (current.resolveMask() & bit)
                && current.color(kColorGroups[i], QPalette::Highlight) == FSet[i])
                own |= bit;
        }
        if (own != 0) {
            current.setResolveMask(current.resolveMask() & ~own);
            QApplication::setPalette(current);
            current = QApplication::palette();
        }
        const QPalette readable = WithReadableHighlights(current);
        for (std::size_t i = 0; i < kColorGroups.size(); ++i) {
            const QColor highlight = readable.color(kColorGroups[i], QPalette::Highlight);
            FSet[i] = highlight == current.color(kColorGroups[i], QPalette::Highlight) ? QColor() : highlight;
        }
        if (readable != current)
            QApplication::setPalette(readable);
        // A new application palette drops the palettes of classes: the
        // progress bars get theirs anew.
        QApplication::setPalette(WithReadableHighlights(readable, kProgressShading), "QProgressBar");
        FAdjusting = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            Adjust();
        return QObject::eventFilter(watched, event);
    }

private:
    // The selection colour set per group of kColorGroups; invalid: the desktop's own.
    std::array<QColor, kColorGroups.size()> FSet;
    bool FAdjusting = false;
};

QPointer<THighlightKeeper> gHighlightKeeper;

} // namespace

QPalette WithReadableHighlights(const QPalette& palette, int shading)
{
    QPalette readable = palette;
    for (const QPalette::ColorGroup group : kColorGroups) {
        const QColor ground = palette.color(group, QPalette::Highlight);
        QColor moved = ReadableHighlight(ground, palette.color(group, QPalette::HighlightedText), shading);
        moved.setAlpha(ground.alpha());
        if (moved != ground)
            readable.setColor(group, QPalette::Highlight, moved);
    }
    return readable;
}

void KeepHighlightsReadable()
{
    if (!qApp)
        return;
    // The style is made when first asked for, and its palette then comes
    // without a change event: make it now, so the palette read is the one
    // the windows get.
    (void)QApplication::style();
    if (!gHighlightKeeper)
        gHighlightKeeper = new THighlightKeeper(qApp);
    gHighlightKeeper->Adjust();
}

TStyler::TStyler()
{
    gStyler = this;
}

TStyler::~TStyler()
{
    if (FWatching && qApp)
        qApp->removeEventFilter(this);
    if (gStyler == this)
        gStyler = nullptr;
}

TStyler* TStyler::Instance()
{
    return gStyler;
}

bool TStyler::HasStyle(const QString& objectName)
{
    return PanelStyle(objectName) || objectName == QStringView(kStatusLabel);
}

bool TStyler::StyleWidget(QWidget* widget)
{
    if (!widget)
        return false;
    const QString name = widget->objectName();
    if (name == QStringView(kStatusLabel)) {
        StyleStatusLabel(*widget);
        return true;
    }
    const TPanelStyle* style = PanelStyle(name);
    auto* panel = qobject_cast<TGradientPanel*>(widget);
    if (!style || !panel)
        return false;
    StylePanel(*panel, *style);
    return true;
}

void TStyler::UpdateDialogs()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        StyleWidget(window);
        for (QWidget* child : window->findChildren<QWidget*>())
            StyleWidget(child);
    }
    if (!FWatching && qApp) {
        qApp->installEventFilter(this);
        FWatching = true;
    }
}

bool TStyler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish && watched->isWidgetType())
        StyleWidget(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

void StyleCheckedSwitches(TjqCheckBoxStyler& styler)
{
    TjqGradients& checked = styler.Gradients().Checked();
    for (TjqGradient* gradient : { &checked.Active(), &checked.Inactive() }) {
        gradient->SetStartColor(QColor(226, 239, 252));
        gradient->SetEndColor(QColor(196, 221, 246));
        gradient->SetHeightPerc(90);
        gradient->SetEnabled(true);
    }
    checked.Active().SetStartColor(QColor(236, 245, 254));
    TjqBorders& borders = styler.Borders().Checked();
    for (TjqBorder* border : { &borders.Active(), &borders.Inactive() })
        border->SetColor(QColor(126, 166, 212));
}

} // namespace pyrax
