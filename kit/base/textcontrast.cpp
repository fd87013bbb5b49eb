/*
 * Measures how readable the texts a widget paints are. PaintedTexts first grabs the widget's
 * pixels. It then renders the widget a second time into a device whose paint engine draws nothing
 * and records each text with its pen colour and clipped pixel box. For each box it samples the
 * prevailing colour of the top and bottom rows and keeps the one giving the lower contrast ratio.
 * UnreadableTexts reports texts under kMinTextContrast, except colour pairs the application
 * palette itself uses; DarkSchemePalette supplies a fixed dark palette.
 */
#include "kit/base/textcontrast.h"

#include "kit/base/contrast.h"

#include <QtCore/QHash>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtGui/QRegion>
#include <QtGui/QTransform>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <optional>

namespace pyrax {

namespace {

struct TRecordedText {
    QString Text;
    QRect Area;
    QColor Color;
};

// A paint engine that draws nothing and notes every text with its pen and its
// box in device pixels, cut by the clip in force.
class TTextRecorder : public QPaintEngine {
public:
    // Claiming all features makes QPainter hand text straight to drawTextItem rather than
    // emulating it.
    TTextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    const std::vector<TRecordedText>& Texts() const { return FTexts; }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the dirty parts of the state are read; the transform is kept so clips and text boxes
    // can be mapped into device pixels.
    void updateState(const QPaintEngineState& paintState) override
    {
        const QPaintEngine::DirtyFlags flags = paintState.state();
        if (flags & DirtyTransform)
            FTransform = paintState.transform();
        if (flags & DirtyPen)
            FPen = paintState.pen().color();
        if (flags & DirtyClipEnabled)
            FClipEnabled = paintState.isClipEnabled();
        if (flags & DirtyClipRegion)
            Clip(FTransform.map(paintState.clipRegion()), paintState.clipOperation());
        // A clip path is approximated by its filled polygon mapped by the current transform, so
        // curved clips are cut to whole pixels.
        if (flags & DirtyClipPath)
            Clip(QRegion(FTransform.map(paintState.clipPath()).toFillPolygon().toPolygon()),
                 paintState.clipOperation());
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // Empty or whitespace-only items are skipped, as they carry no readable glyphs.
        if (item.text().trimmed().isEmpty())
            return;
        // From the glyphs' top to their bottom with a pixel beyond, inside
        // the box from ascent to descent, and only the pixels covered at
        // least half: an editor's line can be a fraction shorter than that
        // box, and its neighbours paint over the rest.
        const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(item.text());
        // Example: ascent 12, descent 3, ink from -9 to 0 gives top max(-12, -10) = -10 and bottom
        // min(3, 1) = 1, a box 11 pixels high starting 10 above the baseline.
        const qreal top = qMax(-item.ascent(), ink.top() - 1);
        const qreal bottom = qMin(item.descent(), ink.bottom() + 1);
        const QRectF box = FTransform.mapRect(QRectF(p.x(), p.y() + top, item.width(), bottom - top));
        // QRect's right and bottom are inclusive, hence the -1: a box from x 10 to 60 after
        // rounding covers pixels 10 to 59.
        const QRect pixels(QPoint(qRound(box.left()), qRound(box.top())),
                           QPoint(qRound(box.right()) - 1, qRound(box.bottom()) - 1));
        if (pixels.isEmpty())
            return;
        QRegion shown(pixels);
        // The painter's clip applies only while enabled; the engine's system clip cuts as well,
        // and a text clipped away entirely is dropped.
        if (FClipEnabled && FClip)
            shown &= *FClip;
        if (!systemClip().isEmpty())
            shown &= systemClip();
        if (shown.isEmpty())
            return;
        // A clip leaving several pieces is recorded as their bounding rectangle.
        FTexts.push_back({ item.text(), shown.boundingRect(), FPen });
    }

    // Pictures and shapes are ignored; only text is recorded.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

private:
    // NoClip drops the clip. Intersecting with an existing clip narrows it. Any other operation,
    // or intersecting when there is no clip yet, replaces it.
    void Clip(const QRegion& region, Qt::ClipOperation operation)
    {
        if (operation == Qt::NoClip)
            FClip.reset();
        else if (operation == Qt::IntersectClip && FClip)
            FClip = *FClip & region;
        else
            FClip = region;
    }

    std::vector<TRecordedText> FTexts;
    QTransform FTransform;
    QColor FPen;
    std::optional<QRegion> FClip;
    bool FClipEnabled = false;
};

// A device of the widget's size and DPI, so texts are laid out as on screen.
class TRecordingDevice : public QPaintDevice {
public:
    explicit TRecordingDevice(const QWidget* widget) : FWidget(widget) {}
    ~TRecordingDevice() override = default;

    const std::vector<TRecordedText>& Texts() const { return FEngine.Texts(); }
    QPaintEngine* paintEngine() const override { return &FEngine; }

protected:
    // Size and DPI come from the widget, so fonts resolve to the same pixel sizes as on screen.
    // The pixel ratio is reported as 1, so recorded boxes are in logical pixels, matching the
    // image PaintedTexts scales to the widget size.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return FWidget->width();
        case PdmHeight:
            return FWidget->height();
        case PdmWidthMM:
            return FWidget->widthMM();
        case PdmHeightMM:
            return FWidget->heightMM();
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
            return FWidget->logicalDpiX();
        case PdmDpiY:
            return FWidget->logicalDpiY();
        case PdmPhysicalDpiX:
            return FWidget->physicalDpiX();
        case PdmPhysicalDpiY:
            return FWidget->physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled metric expresses the same ratio of 1 in Qt's scaled units.
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget* FWidget;
    // Mutable because paintEngine() is const but must return a non-const engine.
    mutable TTextRecorder FEngine;
};

// The colour most pixels of row `y` between `left` and `right` have.
QColor CommonColor(const QImage& image, int y, int left, int right)
{
    QHash<QRgb, int> counts;
    QRgb best = 0;
    int most = 0;
    for (int x = left; x <= right; ++x) {
        // Alpha is forced opaque, so pixels that differ only in alpha count as one colour.
        const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
        const int count = ++counts[pixel];
        // Strictly greater keeps the first colour to reach a count on ties: for A, B, B, A the
        // answer is B, since A's second hit only equals B's two.
        if (count > most) {
            most = count;
            best = pixel;
        }
    }
    return QColor::fromRgb(best);
}

QString Describe(const QWidget* root, QPoint at)
{
    // childAt gives the deepest child at the point; the root stands in when the point hits no
    // child.
    const QWidget* widget = root->childAt(at);
    if (!widget)
        widget = root;
    QStringList names;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        // Empty names and Qt's internal qt_ names are left out of the path.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            names.prepend(name);
        // Stops at the root or at a window, so names above the widget's own window never enter the
        // path.
        if (w == root || w->isWindow())
            break;
    }
    // Yields e.g. form/okButton (QPushButton): the name path, then the class of the deepest
    // widget.
    return names.join(u'/') + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className()) + u')';
}

} // namespace

std::vector<TPaintedText> PaintedTexts(QWidget* widget)
{
    QImage image = widget->grab().toImage();
    // On a high-DPI screen, grab returns more pixels than the widget has logical pixels. Scaling
    // down to the widget size makes one image pixel match one recorded unit.
    if (image.devicePixelRatio() != 1.0) {
        image = image.scaled(widget->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        image.setDevicePixelRatio(1.0);
    }
    // RGB32 gives pixel() one fixed format to read.
    image = image.convertToFormat(QImage::Format_RGB32);
    TRecordingDevice device(widget);
    widget->render(&device);

    std::vector<TPaintedText> texts;
    for (const TRecordedText& recorded : device.Texts()) {
        // Boxes are cut to the image; a text wholly outside it is skipped.
        const QRect area = recorded.Area & image.rect();
        if (area.isEmpty())
            continue;
        TPaintedText text;
        text.Text = recorded.Text;
        text.Control = Describe(widget, area.center());
        text.Area = area;
        text.Color = recorded.Color;
        // The top and bottom rows lie a pixel beyond the glyphs where the box allows, so they show
        // mostly background.
        const QColor top = CommonColor(image, area.top(), area.left(), area.right());
        const QColor bottom = CommonColor(image, area.bottom(), area.left(), area.right());
        const double onTop = ContrastRatio(text.Color, top);
        const double onBottom = ContrastRatio(text.Color, bottom);
        // The worse side wins: onTop 4.2 and onBottom 7.0 give background top and contrast 4.2;
        // equal ratios pick top.
        text.Background = onTop <= onBottom ? top : bottom;
        text.Contrast = std::min(onTop, onBottom);
        texts.push_back(text);
    }
    return texts;
}

namespace {

// Whether the desktop's palette itself pairs these colours.
bool IsDesktopsOwnPair(const QColor& text, const QColor& ground)
{
    // Compares against QApplication::palette() across the active, inactive and disabled groups.
    const QPalette desktop = QApplication::palette();
    static constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> kPairs[] = {
        { QPalette::WindowText, QPalette::Window },       { QPalette::Text, QPalette::Base },
        { QPalette::ButtonText, QPalette::Button },       { QPalette::HighlightedText, QPalette::Highlight },
        { QPalette::ToolTipText, QPalette::ToolTipBase },
    };
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        for (const auto& [textRole, groundRole] : kPairs) {
            if (desktop.color(group, textRole) == text && desktop.color(group, groundRole) == ground)
                return true;
        }
    }
    // A disabled text colour that differs from its active one is accepted on any ground.
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText }) {
        if (desktop.color(QPalette::Disabled, role) == text && desktop.color(QPalette::Active, role) != text)
            return true;
    }
    return false;
}

} // namespace

QStringList UnreadableTexts(QWidget* widget)
{
    QStringList found;
    const auto rgb = [](const QColor& c) {
        return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
    };
    for (const TPaintedText& text : PaintedTexts(widget)) {
        // Texts at or above kMinTextContrast, or painted in a palette pair, are not reported.
        if (text.Contrast >= kMinTextContrast || IsDesktopsOwnPair(text.Color, text.Background))
            continue;
        found << QStringLiteral("%1: \"%2\" %3 on %4 %5:1")
                     .arg(text.Control, text.Text, rgb(text.Color), rgb(text.Background))
                     .arg(text.Contrast, 0, 'f', 2);
    }
    // Identical report lines, such as the same text in the same colours on the same control,
    // collapse into one.
    found.removeDuplicates();
    return found;
}

QPalette DarkSchemePalette()
{
    const QColor window(45, 48, 52);
    const QColor view(30, 32, 35);
    const QColor button(52, 56, 61);
    const QColor text(235, 236, 238);
    const QColor dimText(130, 136, 142);
    // The constructor derives the roles from button and window; most roles are then set explicitly
    // for every group.
    QPalette palette(button, window);
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        // The disabled group uses dimText for the text roles and a muted highlight; every other
        // role is the same across groups.
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, disabled ? dimText : text);
        palette.setColor(group, QPalette::Base, view);
        palette.setColor(group, QPalette::AlternateBase, QColor(38, 41, 44));
        palette.setColor(group, QPalette::Text, disabled ? dimText : text);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, disabled ? dimText : text);
        palette.setColor(group, QPalette::BrightText, QColor(255, 255, 255));
        palette.setColor(group, QPalette::Light, QColor(72, 77, 83));
        palette.setColor(group, QPalette::Midlight, QColor(62, 66, 71));
        palette.setColor(group, QPalette::Mid, QColor(38, 41, 44));
        palette.setColor(group, QPalette::Dark, QColor(24, 26, 28));
        palette.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        palette.setColor(group, QPalette::Highlight, disabled ? QColor(60, 64, 69) : QColor(50, 120, 190));
        palette.setColor(group, QPalette::HighlightedText, disabled ? dimText : QColor(255, 255, 255));
        palette.setColor(group, QPalette::Link, QColor(100, 170, 240));
        palette.setColor(group, QPalette::LinkVisited, QColor(170, 130, 220));
        palette.setColor(group, QPalette::ToolTipBase, QColor(52, 56, 61));
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::PlaceholderText, dimText);
    }
    return palette;
}

} // namespace pyrax
