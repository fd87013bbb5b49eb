/*
 * Keeps a 64-bit value with two bounds and funnels every write through WriteValue, which clamps
 * the value, updates the inner edit's text and emits Change. The text is the bare number while the
 * edit has the focus, and otherwise includes the prefix and suffix. An event filter on the inner
 * edit handles its focus and key events. Holding an arrow button runs a timer whose ticks step the
 * value and shorten the shared repeat interval. PlaceParts lays out the buttons and the edit from
 * the current size.
 */
#include "kit/edits/spinedit.h"

#include "kit/base/dpi.h"
#include "kit/edits/spinvalue.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>

namespace pyrax {

namespace {

// Design pixels, scaled by ScaleForDpi. kButtonGap below is used unscaled.
constexpr int kDesignWidth = 60;
constexpr int kDesignHeight = 24;
constexpr int kDesignButtonWidth = 16;
constexpr int kDesignEditLeft = 3;
// Between the buttons and the right border line.
constexpr int kButtonGap = 2;

// Accepts only ASCII digits. QChar::isDigit would also accept decimal digits of other scripts,
// which the validator refuses.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TCustomSpinEdit::TCustomSpinEdit(QWidget* parent)
    : TGradientPanel(parent)
    , FPaneledEdit(new TPaneledEdit(this))
    , FButtonUp(new TUpDownButton(TDirKind::dkUp, this))
    , FButtonDown(new TUpDownButton(TDirKind::dkDown, this))
{
    SetUseParentColor(false);
    SetBgColor(QColor(255, 255, 255));
    Gradient().SetEnabled(false);
    Border().SetEnabled(true);
    Border().SetRounded(true);
    Border().SetWidth(1);
    Border().SetColor(QColor(192, 192, 192));
    // The panel never takes the focus itself: focus requests reach the inner edit, whose focus
    // events the filter below handles.
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(Edit());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    TBasicEdit* edit = Edit();
    // The test ShowsPrefixAndSuffixOnlyWithoutFocus expects no selection when the edit gets the
    // focus.
    edit->SetAutoSelect(false);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Typed, pasted and dropped text: an optional minus sign and digits. The
    // text the program shows (with prefix and suffix) is set, not validated.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9]*$")), edit));
    edit->installEventFilter(this);

    // Both timers share FRepeatInterval, so holding either arrow speeds up both.
    for (QTimer* timer : { &FTimerUp, &FTimerDown })
        timer->setInterval(FRepeatInterval);
    connect(&FTimerUp, &QTimer::timeout, this, [this] { Step(FIncrement); });
    // The increment is negated in 64 bits, so an increment of INT_MIN does not overflow.
    connect(&FTimerDown, &QTimer::timeout, this, [this] { Step(-static_cast<qint64>(FIncrement)); });
    // A press only starts the timer. The first step comes on release or on the first tick, so a
    // quick click steps exactly once.
    connect(FButtonUp, &TMouseEventPanel::LeftMouseBtnDown, this, [this] { PressStepButton(FTimerUp); });
    connect(FButtonUp, &TMouseEventPanel::LeftMouseBtnUp, this, [this] { ReleaseStepButton(FTimerUp, 1); });
    connect(FButtonDown, &TMouseEventPanel::LeftMouseBtnDown, this, [this] { PressStepButton(FTimerDown); });
    connect(FButtonDown, &TMouseEventPanel::LeftMouseBtnUp, this, [this] { ReleaseStepButton(FTimerDown, -1); });

    // The initial size must be set before PlaceParts, which reads width() and height().
    resize(sizeHint());
    PlaceParts();
    ShowValue();
}

TCustomSpinEdit::~TCustomSpinEdit()
{
    // Set first, so nothing from here on emits Change. Removing the filter keeps focus events of
    // the dying edit away from TakeTypedValue; otherwise a typed "8" could still be written during
    // teardown.
    FDestroying = true;
    Edit()->removeEventFilter(this);
}

void TCustomSpinEdit::SetValue(int value)
{
    WriteValue(value);
}

void TCustomSpinEdit::SetMinValue(int value)
{
    FMinValue = value;
    updateGeometry();
    // Rewriting the current value reclamps it. WriteValue returns early only when the value
    // already lies in the new range. Example: minimum 1 with maximum 0 gives value 0 and emits
    // Change.
    WriteValue(FValue);
}

void TCustomSpinEdit::SetMaxValue(int value)
{
    FMaxValue = value;
    updateGeometry();
    WriteValue(FValue);
}

void TCustomSpinEdit::SetPrefix(const QString& value)
{
    FPrefix = value;
    updateGeometry();
    ShowValue();
}

void TCustomSpinEdit::SetSuffix(const QString& value)
{
    FSuffix = value;
    updateGeometry();
    ShowValue();
}

bool TCustomSpinEdit::EditorEnabled() const
{
    return !Edit()->isReadOnly();
}

void TCustomSpinEdit::SetEditorEnabled(bool value)
{
    Edit()->setReadOnly(!value);
}

bool TCustomSpinEdit::TabStop() const
{
    return Edit()->focusPolicy() == Qt::StrongFocus;
}

void TCustomSpinEdit::SetTabStop(bool value)
{
    Edit()->setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}

// Switching off narrows both bounds to 32 bits before the value is rewritten. Example: range
// 0..10000000000 with that value becomes 0..INT_MAX with value INT_MAX.
void TCustomSpinEdit::SetWide(bool value)
{
    if (FWide == value)
        return;
    FWide = value;
    if (!FWide) {
        FMinValue = SaturateToInt(FMinValue);
        FMaxValue = SaturateToInt(FMaxValue);
    }
    updateGeometry();
    WriteValue(FValue);
}

void TCustomSpinEdit::SetValue64(qint64 value)
{
    WriteValue(value);
}

void TCustomSpinEdit::SetRange64(qint64 min, qint64 max)
{
    FMinValue = FWide ? min : SaturateToInt(min);
    FMaxValue = FWide ? max : SaturateToInt(max);
    updateGeometry();
    WriteValue(FValue);
}

// The casts cannot truncate: while FWide is off, every setter stores bounds within int.
qint64 TCustomSpinEdit::Clamped(qint64 value) const
{
    if (FWide)
        return ClampWideSpinValue(value, FMinValue, FMaxValue);
    return ClampSpinValue(value, static_cast<int>(FMinValue), static_cast<int>(FMaxValue));
}

void TCustomSpinEdit::Reset()
{
    FValue = FMinValue;
    ShowValue();
}

void TCustomSpinEdit::WriteValue(qint64 value)
{
    // An equal value outside the range still passes. The tests expect -7 written twice with bounds
    // 0..0 to emit Change twice.
    if (value == FValue && IsInSpinRange(value, FMinValue, FMaxValue))
        return;
    const qint64 old = FValue;
    FValue = Clamped(value);
    TBasicEdit* edit = Edit();
    // While the edit has the focus, the bare number is shown. If the text already reads that
    // number, the user's caret stays put.
    if (edit->hasFocus()) {
        // The caret moves only with the text: a value written again as it
        // stands leaves the user's caret where it is.
        const QString bare = QString::number(FValue);
        if (edit->text() != bare) {
            edit->setText(bare);
            if (FValue <= old)
                edit->end(false);
        }
    } else {
        ShowValue();
    }
    // Without a range, sizeHint depends on the value's width, so the geometry must be recomputed.
    // With a range, the bounds are always at least as wide.
    if (FMinValue == FMaxValue)
        updateGeometry();
    // Change comes after the text is updated, so handlers see the new text.
    if (!FDestroying)
        emit Change();
}

void TCustomSpinEdit::ShowValue()
{
    const QString text = SpinDisplayText(FValue, FPrefix, FSuffix, Edit()->hasFocus());
    if (Edit()->text() != text)
        Edit()->setText(text);
}

// SaturatingAdd keeps a step at the 64-bit limits from overflowing. The interval is updated on
// every step, including timer ticks.
void TCustomSpinEdit::Step(qint64 delta)
{
    WriteValue(SaturatingAdd(FValue, delta));
    ApplyRepeatInterval();
}

void TCustomSpinEdit::ApplyRepeatInterval()
{
    // The tests expect ticks while held to give 280, 196, 137, 100, 100. With both timers stopped
    // the interval returns to 400.
    FRepeatInterval = NextRepeatInterval(FRepeatInterval, FTimerUp.isActive() || FTimerDown.isActive());
    for (QTimer* timer : { &FTimerUp, &FTimerDown }) {
        if (timer->interval() != FRepeatInterval)
            timer->setInterval(FRepeatInterval);
    }
}

void TCustomSpinEdit::PressStepButton(QTimer& timer)
{
    timer.start(FRepeatInterval);
}

void TCustomSpinEdit::ReleaseStepButton(QTimer& timer, int direction)
{
    // The order matters. Step still sees the timer running, then the stop, then recomputing the
    // interval as idle resets it to 400.
    Step(direction * static_cast<qint64>(FIncrement));
    timer.stop();
    ApplyRepeatInterval();
}

bool TCustomSpinEdit::EditKeyPressed(QKeyEvent* event)
{
    const QString text = event->text();
    // A typed key is one printable character, or Backspace.
    const bool typed = text.size() == 1 && (text.at(0).isPrint() || event->key() == Qt::Key_Backspace);
    // A read-only edit swallows typed keys but lets navigation through. Up and Down still reach
    // EditKeyReleased and step.
    if (!EditorEnabled())
        return typed;
    // The press is swallowed so the edit itself does not react. The step happens in
    // EditKeyReleased.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->accept();
        return true; // the step follows on release
    }
    // Navigation keys, Backspace and digits go to the edit. Every other printable key is swallowed
    // below, including a minus sign anywhere other than the start.
    if (!typed || event->key() == Qt::Key_Backspace || IsDigit(text.at(0)))
        return false;
    if (text.at(0) == QLatin1Char('-') && Edit()->cursorPosition() == 0) {
        WriteValue(SaturatingNegate(FValue));
        // The caret lands behind a shown minus sign. For 0 it lands at the end, since "0" has one
        // character.
        Edit()->setCursorPosition(FValue <= 0 ? 1 : 0);
    }
    return true;
}

// Arrow steps go straight to WriteValue, so the repeat interval stays unchanged. Empty text is
// left alone so a new number can be typed; leaving the edit turns it into MinValue.
void TCustomSpinEdit::EditKeyReleased(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        WriteValue(SaturatingAdd(FValue, FIncrement));
    else if (event->key() == Qt::Key_Down)
        WriteValue(SaturatingAdd(FValue, -static_cast<qint64>(FIncrement)));
    else if (!Edit()->text().isEmpty())
        TakeTypedValue();
}

void TCustomSpinEdit::TakeTypedValue()
{
    // The number as it stands changes nothing (no Change for every released
    // arrow or Shift key in a spin edit without range).
    const qint64 typed = ParseSpinText(Edit()->text()).value_or(FMinValue);
    if (typed != FValue)
        WriteValue(typed);
}

bool TCustomSpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    // During destruction, events pass through untouched.
    if (watched != Edit() || FDestroying)
        return TGradientPanel::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Coming back from the edit's context menu (PopupFocusReason) keeps the half-typed text.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            Edit()->setText(QString::number(FValue));
        break;
    case QEvent::FocusOut:
        // The edit's own context menu takes the focus only for a moment.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // ShowValue runs in every case: TakeTypedValue writes nothing for an unchanged number,
            // yet the prefix and suffix must come back.
            TakeTypedValue();
            ShowValue();
        }
        break;
    case QEvent::KeyPress:
        // Returning true swallows the key before the edit sees it.
        if (EditKeyPressed(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyRelease:
        EditKeyReleased(static_cast<QKeyEvent*>(event));
        break;
    default:
        break;
    }
    return TGradientPanel::eventFilter(watched, event);
}

QSize TCustomSpinEdit::sizeHint() const
{
    // Room for the widest text it can show: prefix, the longer bound (or,
    // without range, the value), suffix.
    QString widest;
    // Picks the longest decimal string, counting a minus sign. For bounds -100..50 that is "-100".
    for (qint64 number : { FMinValue, FMaxValue, FValue }) {
        const QString text = QString::number(number);
        if (text.size() > widest.size())
            widest = text;
    }
    // Six design pixels of margin around the text.
    const int text = Edit()->fontMetrics().horizontalAdvance(FPrefix + widest + FSuffix) + ScaleForDpi(6);
    // Adds the left inset, the text, the buttons, the gap and 1 pixel for the right border.
    const int width = ScaleForDpi(kDesignEditLeft) + text + ScaleForDpi(kDesignButtonWidth) + kButtonGap + 1;
    return QSize(std::max(ScaleForDpi(kDesignWidth), width), minimumSizeHint().height());
}

QSize TCustomSpinEdit::minimumSizeHint() const
{
    // Two pixels more than the edit, matching the 1-pixel top offset and the height - 2 that
    // PlaceParts gives it.
    const int height = std::max(ScaleForDpi(kDesignHeight), FPaneledEdit->EditHeight() + 2);
    // At least four digits fit.
    const int width = ScaleForDpi(kDesignEditLeft) + Edit()->fontMetrics().horizontalAdvance(QStringLiteral("0000"))
                      + ScaleForDpi(kDesignButtonWidth) + kButtonGap + 1;
    return QSize(width, height);
}

void TCustomSpinEdit::PlaceParts()
{
    // Example from the tests, at 96 DPI: size 120 × 30 and a button width of 13 put the buttons at
    // x 105. The up button sits at y 2 with height 13 (30 / 2 - 2). The down button sits at y 15.
    // The edit is 28 high.
    const int w = width();
    const int h = height();
    const int buttonWidth = ScaleForDpi(kDesignButtonWidth);
    const int buttonLeft = w - buttonWidth - kButtonGap;
    const int upHeight = h / 2 - 2;
    FButtonUp->setGeometry(buttonLeft, 2, buttonWidth, upHeight);
    FButtonDown->setGeometry(buttonLeft, h - upHeight - 2, buttonWidth, upHeight);
    const int editLeft = ScaleForDpi(kDesignEditLeft);
    // std::max keeps both sizes non-negative on a widget narrower or lower than its parts.
    FPaneledEdit->setGeometry(editLeft, 1, std::max(0, buttonLeft - editLeft - 1), std::max(0, h - 2));
}

void TCustomSpinEdit::resizeEvent(QResizeEvent* event)
{
    TGradientPanel::resizeEvent(event);
    PlaceParts();
}

void TCustomSpinEdit::changeEvent(QEvent* event)
{
    TGradientPanel::changeEvent(event);
    // A new font changes text widths and the edit's height, which both size hints and the layout
    // depend on.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        PlaceParts();
    }
}

} // namespace pyrax
