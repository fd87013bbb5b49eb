/*
 * A drop-down button drawn on TClickPanel: it shows either the text and image of the item chosen
 * in FItems or a fixed caption from FCaptionSettings, followed by a chevron, and opens FMenu on a
 * click or a drop-down key. Every content change goes through ContentChanged, which caches the
 * shown text and image width, updates the accessible name and description, keeps the minimum
 * width, runs the parent layout and resizes an autosized button. paintEvent picks one of three
 * gradients by mouse state and queues ContentChanged when the painted content no longer matches
 * that cache. Choosing a menu entry sets FTextId and then emits ItemClick.
 */
#include "kit/buttons/dropdownbutton.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/drawing.h"
#include "kit/base/kitcolors.h"
#include "kit/base/placement.h"
#include "runtime/gui/fonts.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLayout>

#include <algorithm>

namespace pyrax {

namespace {

// Design sizes in unscaled pixels; each use goes through ScaleForDpi.
constexpr int kDesignWidth = 100;
constexpr int kDesignHeight = 25;
constexpr int kDesignMinWidth = 20;
const QColor kDisabledColor(128, 128, 128);

// All three state gradients share this setup: enabled and covering 90 percent of the height.
void SetGradientColors(TGradient& gradient, QColor start, QColor end)
{
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
    gradient.SetHeightPerc(90);
    gradient.SetEnabled(true);
}

} // namespace

// ---------------------------------------------------------------------------
// TBasicButton

TBasicButton::TBasicButton(QWidget* parent) : TClickPanel(parent), FMenu(this)
{
    SetGradientColors(FGradientActive, QColor(233, 241, 248), QColor(217, 231, 242));
    SetGradientColors(FGradientInactive, QColor(241, 245, 248), QColor(235, 241, 245));
    SetGradientColors(FGradientDown, QColor(240, 245, 251), QColor(232, 240, 247));
    const auto repaint = [this] { update(); };
    // Editing a state gradient in place repaints the button, since the panel's gradient is copied
    // from it at each paint.
    FGradientActive.OnChange = repaint;
    FGradientInactive.OnChange = repaint;
    FGradientDown.OnChange = repaint;

    Border().SetRounded(true);
    Border().SetEnabled(true);
    Border().SetWidth(1);
    Border().SetColor(QColor(219, 230, 234));
    // The panel's own gradient starts as the inactive one; paintEvent copies in the right state
    // before each paint.
    Gradient().Assign(FGradientInactive);

    // Remembers the minimum width this class set, so KeepContentMinimum can tell it from one set
    // by other code.
    FOwnMinimumWidth = ScaleForDpi(kDesignMinWidth);
    setMinimumWidth(FOwnMinimumWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(ScaleForDpi(kDesignWidth), sizeHint().height());

    // The caption settings may bring a new image list, which is watched before the button resizes
    // for it.
    FCaptionSettings.OnChange = [this] {
        WatchImages(FCaptionSettings.Images());
        ContentChanged();
    };
    connect(&FMenu, &TDropDownMenu::Chosen, this, &TBasicButton::Choose);
    ContentChanged();
}

void TBasicButton::SetTextId(int value)
{
    // An unchanged id does no work and sends no choice notification.
    if (FTextId == value)
        return;
    FTextId = value;
    ContentChanged();
}

QString TBasicButton::Text() const
{
    return FItems.GetText(FTextId);
}

QString TBasicButton::ShownText() const
{
    // With AllowChange the chosen item's text is shown; otherwise the fixed caption, whatever item
    // is chosen.
    return FCaptionSettings.AllowChange() ? Text() : FCaptionSettings.Caption();
}

std::vector<TDropDownEntry> TBasicButton::Entries() const
{
    // The chosen item is passed to mark it only when ShowsChoice holds; otherwise no entry is
    // marked.
    return PmMenuEntries(FItems, ShowsChoice() ? FItems.GetItemDataById(FTextId) : nullptr);
}

void TBasicButton::SetItems(const TPmItemDataList& items)
{
    FItems = items;
    ContentChanged();
}

void TBasicButton::ItemsChanged()
{
    ContentChanged();
}

void TBasicButton::SetImages(TImageList* value)
{
    FImages = value;
    WatchImages(value);
    ContentChanged();
}

void TBasicButton::WatchImages(TImageList* list)
{
    if (!list)
        return;
    // A changed or destroyed list repaints the button (each list once).
    connect(list, &TImageList::Changed, this, &TBasicButton::ContentChanged, Qt::UniqueConnection);
    connect(list, &QObject::destroyed, this, &TBasicButton::ContentChanged, Qt::UniqueConnection);
}

void TBasicButton::SetHint(const QString& value)
{
    // The tooltip also serves as accessible description and, when no text is shown, as accessible
    // name in ContentChanged.
    setToolTip(value);
    ContentChanged();
}

void TBasicButton::SetGradientActive(const TGradient& value)
{
    FGradientActive.Assign(value);
    update();
}

void TBasicButton::SetGradientInactive(const TGradient& value)
{
    FGradientInactive.Assign(value);
    update();
}

void TBasicButton::SetGradientDown(const TGradient& value)
{
    FGradientDown.Assign(value);
    update();
}

void TBasicButton::SetFontColor(const QColor& value)
{
    FFontColor = value;
    update();
}

void TBasicButton::SetAutosize(bool value)
{
    FAutosize = value;
    // Autosized buttons keep a fixed width policy, so layouts use their computed width instead of
    // stretching them.
    setSizePolicy(value ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    ContentChanged();
}

TBasicButton::TShownImage TBasicButton::ShownImage() const
{
    // With AllowChange the image comes from FImages at the chosen item's index; otherwise from the
    // caption settings. An empty result means a missing list, item or valid index.
    if (FCaptionSettings.AllowChange()) {
        const TPmItemData* item = FItems.GetItemDataById(FTextId);
        if (FImages && item && FImages->IsValidIndex(item->ImageIndex))
            return { FImages, item->ImageIndex };
        return {};
    }
    const TImageList* list = FCaptionSettings.Images();
    if (list && list->IsValidIndex(FCaptionSettings.ImageIndex()))
        return { list, FCaptionSettings.ImageIndex() };
    return {};
}

QFont TBasicButton::PaintFont() const
{
    QFont f = font();
    AdjustFontToSystemFont(f, true, true);
    return f;
}

int TBasicButton::AutoWidth() const
{
    const TShownImage image = ShownImage();
    const int imageWidth = image.List ? image.List->Width() : 0;
    const int textWidth = QFontMetrics(PaintFont()).horizontalAdvance(ShownText());
    // With no image and no text the button keeps a width of 27 design pixels for the chevron
    // alone.
    if (imageWidth == 0 && textWidth == 0)
        return ScaleForDpi(27);
    const int gap = imageWidth > 0 && textWidth > 0 ? ScaleForDpi(4) : 0;
    // Example with a scale of one, a 16-pixel image and 50-pixel text: 7 + 4 + 16 + 7 + 50 + 20 =
    // 104; the 4-pixel gap is there only when both are present.
    return ScaleForDpi(7) + gap + imageWidth + ScaleForDpi(7) + textWidth + ScaleForDpi(20);
}

QSize TBasicButton::sizeHint() const
{
    const QFontMetrics metrics(PaintFont());
    // The height is the largest of 25 design pixels, the font height plus 6 and, when an image
    // shows, its height plus 6.
    int height = std::max(ScaleForDpi(kDesignHeight), metrics.height() + ScaleForDpi(6));
    const TShownImage image = ShownImage();
    if (image.List)
        height = std::max(height, image.List->Height() + ScaleForDpi(6));
    return QSize(FAutosize ? AutoWidth() : ScaleForDpi(kDesignWidth), height);
}

QSize TBasicButton::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // An autosized button may not be squeezed below its content width; a fixed one only below 20
    // design pixels.
    return FAutosize ? hint : QSize(ScaleForDpi(kDesignMinWidth), hint.height());
}

void TBasicButton::ContentChanged()
{
    const QString before = FSizedText;
    FSizedText = ShownText();
    // A painted choice is no combo box: a screen reader hears a change made
    // by keyboard only if the control tells it.
    if (FSizedText != before && ShowsChoice())
        NotifyChoiceChanged(this, before, FSizedText);
    const TShownImage image = ShownImage();
    FSizedImageWidth = image.List ? image.List->Width() : 0;
    SetOwnAccessibleName(this, FSizedText.isEmpty() ? toolTip() : FSizedText);
    setAccessibleDescription(toolTip());
    KeepContentMinimum();
    updateGeometry();
    // A larger minimum widens the button at once, while its layout would
    // move the controls beside it only when it next runs: run it now, so
    // the button never lies over its neighbour's label.
    if (IsLayoutManaged(this))
        parentWidget()->layout()->activate();
    // A button anchored on both sides or in a layout gets its width from those, so only a free
    // autosized button resizes itself.
    if (FAutosize && !IsAnchoredLeftAndRight(this) && !IsLayoutManaged(this)) {
        const int wanted = AutoWidth();
        if (wanted != width())
            resize(wanted, height());
    }
    update();
}

void TBasicButton::KeepContentMinimum()
{
    // Qt's layouts take an explicit minimum width over the size hints, so
    // the design minimum alone would let a layout squeeze an autosized
    // button until its text runs into the chevron.
    const int design = ScaleForDpi(kDesignMinWidth);
    // A larger minimum set by other code is kept: with content 104, an outside minimum of 150
    // stays, while one of 60 is raised to 104.
    const int content = FAutosize ? std::max(design, AutoWidth()) : design;
    if (minimumWidth() != FOwnMinimumWidth && minimumWidth() > content)
        return;
    FOwnMinimumWidth = content;
    setMinimumWidth(content);
}

void TBasicButton::resizeEvent(QResizeEvent* event)
{
    TClickPanel::resizeEvent(event);
    // SizeChanged fires only for autosized buttons and only when the width, not just the height,
    // changed.
    if (FAutosize && event->oldSize().width() != event->size().width())
        emit SizeChanged();
}

void TBasicButton::paintEvent(QPaintEvent* event)
{
    // A disabled button always paints inactive; a pressed one shows down before hover is
    // considered.
    const TGradient* state = &FGradientInactive;
    if (isEnabled()) {
        if (ControlState().Down)
            state = &FGradientDown;
        else if (IsMouseInControl(this))
            state = &FGradientActive;
    }
    Gradient().Assign(*state);
    TClickPanel::paintEvent(event);

    // Entries changed in place show at this paint; the width follows after it.
    const TShownImage image = ShownImage();
    const int imageWidth = image.List ? image.List->Width() : 0;
    // FSizingQueued allows one queued call at a time, and queuing keeps the resize and layout run
    // of ContentChanged out of the paint itself.
    if (!FSizingQueued && (ShownText() != FSizedText || imageWidth != FSizedImageWidth)) {
        FSizingQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FSizingQueued = false;
                ContentChanged();
            },
            Qt::QueuedConnection);
    }
}

void TBasicButton::PaintContent(QPainter& painter)
{
    const bool enabled = isEnabled();
    painter.setFont(PaintFont());
    painter.setPen(ReadableOnBackground(enabled ? FFontColor : kDisabledColor));
    const QFontMetrics metrics = painter.fontMetrics();

    // Text starts after the image and a 4-pixel gap, or at the left margin when no image shows.
    int x = ScaleForDpi(8);
    const TShownImage image = ShownImage();
    if (image.List) {
        image.List->Draw(painter, QPoint(x, (height() - image.List->Height()) / 2), image.Index, enabled);
        x += image.List->Width() + ScaleForDpi(4);
    }

    const int top = (height() - metrics.height()) / 2;
    // The text rectangle ends 20 design pixels from the right edge, leaving the chevron its own
    // room.
    const QRect textRect(x, top, width() - ScaleForDpi(20) - x, height() - 2 * top);
    if (FAutosize)
        DrawTextInRect(painter, textRect, ShownText());
    else
        DrawTextWithEllipsis(painter, textRect, ShownText());

    // The chevron: seven one-pixel columns, three pixels high each.
    const QColor arrow = ReadableOnBackground(enabled ? FArrowColor : kDisabledColor);
    const int left = width() - ScaleForDpi(19);
    const int m = height() / 2;
    // Column tops go down from m - 2 to m + 1 and back up; column 3 covers rows m + 1 to m + 3,
    // the lowest point, so the strokes form a V.
    static constexpr int kFirstRow[7] = { -2, -1, 0, 1, 0, -1, -2 };
    for (int column = 0; column < 7; ++column)
        painter.fillRect(QRect(left + column, m + kFirstRow[column], 1, 3), arrow);

    DrawFocusMark(painter);
}

void TBasicButton::OpenMenu()
{
    // Sent before Build so receivers can still change the items, title or images that the menu is
    // built from.
    emit BeforePopup();
    FMenu.Build(FItems, FTitle, FImages);
    FMenu.OpenBelowOwner();
}

bool TBasicButton::TriggerMenuItem(int id)
{
    // When the menu is closed it is built first, so the action with this id exists to be
    // triggered.
    if (!FMenu.IsOpen()) {
        emit BeforePopup();
        FMenu.Build(FItems, FTitle, FImages);
    }
    return TriggerPmAction(FMenu.Menu(), id);
}

void TBasicButton::Choose(int id)
{
    // Setting the id first lets ItemClick receivers read the new text.
    SetTextId(id);
    // Last: a receiver may delete the button.
    emit ItemClick(id);
}

bool TBasicButton::ActOnClick()
{
    // A click toggles: it hides an open menu and opens a closed one.
    if (FMenu.IsOpen())
        FMenu.Menu()->hide();
    else
        OpenMenu();
    return false;
}

void TBasicButton::mousePressEvent(QMouseEvent* event)
{
    // The press that closes the menu must not also act as a click, so its matching release is
    // swallowed as well.
    if (FMenu.IsClosingPress(event)) {
        FSwallowRelease = true;
        event->accept();
        return;
    }
    FSwallowRelease = false;
    TClickPanel::mousePressEvent(event);
}

void TBasicButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (FSwallowRelease) {
        FSwallowRelease = false;
        event->accept();
        return;
    }
    TClickPanel::mouseReleaseEvent(event);
}

void TBasicButton::keyPressEvent(QKeyEvent* event)
{
    // The drop-down key opens the menu at once, without going through a click.
    if (IsDropDownOpenKey(event)) {
        event->accept();
        OpenMenu();
        return;
    }
    TClickPanel::keyPressEvent(event);
}

void TBasicButton::changeEvent(QEvent* event)
{
    TClickPanel::changeEvent(event);
    // A new font changes the text width and height, so sizes and the cache are computed again.
    if (event->type() == QEvent::FontChange)
        ContentChanged();
}

} // namespace pyrax
