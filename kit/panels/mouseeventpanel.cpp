/*
 * Turns the events of a QAbstractButton-based gradient panel into TControlState updates and
 * simplified mouse and key signals. Every mouse, focus, enable and show change ends in
 * UpdateState, which rebuilds the state from the widget and the two mouse flags. Every clicked
 * from Qt reaches ReportClick. ReportClick asks ActOnClick and emits Click or LeftMouseBtnUp.
 * FClickByMouse is true only while the base release handler runs, so ReportClick can tell mouse
 * clicks from all others. FKeyDown remembers which click key was pressed on this control.
 */
#include "kit/panels/mouseeventpanel.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/kitcolors.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

namespace pyrax {

namespace {

// Design pixels, scaled by ScaleForDpi for the first size, the size hint and the minimum width.
constexpr int kDesignWidth = 185;
constexpr int kDesignHeight = 87;
constexpr int kDesignMinWidth = 80;

} // namespace

// Shift is allowed; only Alt, Control and Meta stop Space, Return or keypad Enter from clicking.
bool IsClickKey(const QKeyEvent* event)
{
    const int key = event->key();
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
           && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
}

TMouseEventPanel::TMouseEventPanel(QWidget* parent) : TGradientPanelOf<QAbstractButton>(parent)
{
    // A plain widget's size policy and colour roles, as the panel had before
    // it became a button: the layouts and the backdrops stay as they were.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    setBackgroundRole(QPalette::NoRole);
    setForegroundRole(QPalette::NoRole);
    // StrongFocus takes focus by both Tab and click; mousePressEvent relies on the click part.
    setFocusPolicy(Qt::StrongFocus);
    setProperty(kReadsLabelNameProperty, true);
    setMinimumWidth(ScaleForDpi(kDesignMinWidth));
    resize(ScaleForDpi(kDesignWidth), ScaleForDpi(kDesignHeight));
    SetUseParentColor(false);
    Border().SetEnabled(false);
    Gradient().SetEnabled(false);
    SetBgColor(QColor(255, 255, 255));
    // The only connection to clicked, so ReportClick sees every click whatever its source.
    connect(this, &QAbstractButton::clicked, this, &TMouseEventPanel::ReportClick);
}

// A fixed design size, independent of any content or gradient.
QSize TMouseEventPanel::sizeHint() const
{
    return QSize(ScaleForDpi(kDesignWidth), ScaleForDpi(kDesignHeight));
}

// Down is true while either mouse flag is set. StateChanged is emitted and a repaint asked for on
// every call, even if the state equals the last one.
void TMouseEventPanel::UpdateState()
{
    FState.Active = IsMouseInControl(this);
    FState.Focused = hasFocus();
    FState.Enabled = isEnabled();
    FState.Down = FLeftMouseDown || FRightMouseDown;
    emit StateChanged();
    Repaint();
}

// Clearing the flag makes ReportClick treat this as a non-mouse click. click() itself does nothing
// on a disabled button.
void TMouseEventPanel::ClickByKeyboard()
{
    FClickByMouse = false;
    click();
}

bool TMouseEventPanel::ActOnClick()
{
    return true;
}

// The flag is copied before ActOnClick runs the control's own reaction. A mouse click always emits
// Click. Any other click emits Click only if something is connected to it. Enter with no receiver
// emits LeftMouseBtnUp instead.
void TMouseEventPanel::ReportClick()
{
    const bool byMouse = FClickByMouse;
    if (!ActOnClick())
        return;
    if (!byMouse && !isSignalConnected(QMetaMethod::fromSignal(&TMouseEventPanel::Click)))
        emit LeftMouseBtnUp();
    else
        emit Click();
}

void TMouseEventPanel::enterEvent(QEnterEvent* event)
{
    TGradientPanelOf::enterEvent(event);
    UpdateState();
    emit Activate();
}

void TMouseEventPanel::leaveEvent(QEvent* event)
{
    TGradientPanelOf::leaveEvent(event);
    UpdateState();
    emit Deactivate();
}

// Only the left button reaches Qt's press handling, so a right press never makes Qt press or click
// the button.
void TMouseEventPanel::mousePressEvent(QMouseEvent* event)
{
    emit Deactivate();
    emit Activated();
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        FLeftMouseDown = true;
        // Qt's button holds itself down (and repeats, where it auto-repeats).
        TGradientPanelOf::mousePressEvent(event);
    } else if (event->button() == Qt::RightButton) {
        FRightMouseDown = true;
    }
    UpdateState();
    if (FLeftMouseDown && event->button() == Qt::LeftButton)
        emit LeftMouseBtnDown();
    event->accept();
}

// A double click counts as a second press, so each click of a quick pair can click.
void TMouseEventPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

// Both flags are cleared whichever button is released. LeftMouseBtnUp wins over RightClick, and
// RightClick needs the release point inside rect().
void TMouseEventPanel::mouseReleaseEvent(QMouseEvent* event)
{
    emit Activate();
    const bool leftWasDown = FLeftMouseDown;
    const bool rightWasDown = FRightMouseDown;
    FLeftMouseDown = false;
    FRightMouseDown = false;
    UpdateState();
    if (leftWasDown)
        emit LeftMouseBtnUp();
    else if (rightWasDown && rect().contains(event->position().toPoint()))
        emit RightClick();
    if (event->button() == Qt::LeftButton) {
        // Qt's button clicks when the release is on the control; a receiver
        // of the click may delete it.
        const QPointer<TMouseEventPanel> self(this);
        FClickByMouse = true;
        TGradientPanelOf::mouseReleaseEvent(event);
        if (!self)
            return;
        // Cleared again so a later click() or key click is not taken for a mouse click.
        FClickByMouse = false;
    }
    event->accept();
}

// Click keys are handled here and never reach QAbstractButton's key handling. An auto-repeated
// press is taken but does not press again.
void TMouseEventPanel::keyPressEvent(QKeyEvent* event)
{
    if (IsClickKey(event)) {
        event->accept();
        if (!event->isAutoRepeat()) {
            FKeyDown = event->key();
            setDown(true);
        }
        return;
    }
    // Other keys (arrows too) go to the parent, as on any plain widget.
    QWidget::keyPressEvent(event);
}

// Key and modifiers are read before any click, since a receiver may delete the panel. Every
// release is accepted; an auto-repeated click-key release returns before KeyUp.
void TMouseEventPanel::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    event->accept();
    if (IsClickKey(event)) {
        if (event->isAutoRepeat())
            return;
        // Only the release of a key pressed here clicks: the Enter that chose
        // in a menu or another window runs nothing.
        const bool pressedHere = FKeyDown == key;
        FKeyDown = 0;
        // isDown guards against a press already released by focus loss.
        if (pressedHere && isDown()) {
            const QPointer<TMouseEventPanel> self(this);
            setDown(false);
            ClickByKeyboard();
            if (!self)
                return;
        }
    }
    emit KeyUp(key, modifiers);
}

void TMouseEventPanel::focusInEvent(QFocusEvent* event)
{
    TGradientPanelOf::focusInEvent(event);
    UpdateState();
}

// Losing focus releases a key-held press without clicking, and drops both mouse flags so Down
// turns false.
void TMouseEventPanel::focusOutEvent(QFocusEvent* event)
{
    TGradientPanelOf::focusOutEvent(event);
    if (FKeyDown != 0 && isDown())
        setDown(false);
    FKeyDown = 0;
    FLeftMouseDown = false;
    FRightMouseDown = false;
    UpdateState();
}

// Only an enabled change updates the state here; focus loss from disabling arrives through
// focusOutEvent.
void TMouseEventPanel::changeEvent(QEvent* event)
{
    TGradientPanelOf::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        UpdateState();
}

void TMouseEventPanel::showEvent(QShowEvent* event)
{
    TGradientPanelOf::showEvent(event);
    UpdateState();
}

} // namespace pyrax
