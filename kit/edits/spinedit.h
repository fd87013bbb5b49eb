#pragma once
// The integer spin edit: a paneled edit with the number and two arrow buttons
// with accelerating auto-repeat. While the edit has no focus it shows an
// optional prefix and suffix around the number. Placed as TVYXSpinEdit.
//
// Keyboard: digits and Backspace edit the number; "-" with the caret at the
// start negates the value; Up and Down step by Increment (on release). Every
// released key takes a typed number that differs from the value at once;
// leaving the edit takes it too, or MinValue when the text is no number.
// Values are computed in 64 bits and clamped (see spinvalue.h), so nothing
// overflows.

#include "kit/buttons/updownbutton.h"
#include "kit/edits/edit.h"
#include "kit/edits/spinvalue.h"
#include "kit/panels/gradientpanel.h"

#include <QtCore/QTimer>

namespace pyrax {

class TCustomSpinEdit : public TGradientPanel {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(QString Prefix READ Prefix WRITE SetPrefix)
    Q_PROPERTY(QString Suffix READ Suffix WRITE SetSuffix)
    Q_PROPERTY(bool EditorEnabled READ EditorEnabled WRITE SetEditorEnabled)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)

public:
    // 60 × 24 design pixels, white, rounded silver border; value 0 in the
    // range 0..0 (no range), increment 1.
    explicit TCustomSpinEdit(QWidget* parent = nullptr);
    ~TCustomSpinEdit() override;

    // The value; a wide spin edit gives it saturated to 32 bits.
    int Value() const { return SaturateToInt(FValue); }
    // Nothing happens when `value` equals the value and lies in the range.
    // Otherwise the value, clamped to MinValue..MaxValue unless the two are
    // equal, is stored and shown, and Change is emitted (also when the
    // clamped value equals the old one). While the edit has the focus, the
    // caret goes to the end when the value did not grow.
    void SetValue(int value);
    int MinValue() const { return SaturateToInt(FMinValue); }
    // Writing a bound writes the value again, so that it is clamped.
    void SetMinValue(int value);
    int MaxValue() const { return SaturateToInt(FMaxValue); }
    void SetMaxValue(int value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }
    QString Prefix() const { return FPrefix; }
    // Shown before (after) the number while the edit has no focus; applied at once.
    void SetPrefix(const QString& value);
    QString Suffix() const { return FSuffix; }
    void SetSuffix(const QString& value);
    // The number can be typed (the inner edit is not read-only).
    bool EditorEnabled() const;
    void SetEditorEnabled(bool value);
    // Tab reaches the inner edit; the spin edit itself never takes the focus.
    bool TabStop() const;
    void SetTabStop(bool value);

    // Sets the value to MinValue without Change and shows it.
    void Reset();

    // A wide spin edit holds 64-bit values: Value64, SetValue64 and
    // SetRange64 cover the whole 64-bit range, and without a range the value
    // saturates at the 64-bit limits instead of the 32-bit ones (file sizes
    // beyond 4 GB). Off by default; switching it off clamps the value again.
    void SetWide(bool value);
    qint64 Value64() const { return FValue; }
    // As SetValue, in 64 bits.
    void SetValue64(qint64 value);
    // Sets both bounds, then writes the value again so that it is clamped.
    void SetRange64(qint64 min, qint64 max);

    // The current auto-repeat interval in milliseconds.
    int RepeatInterval() const { return FRepeatInterval; }

    TPaneledEdit* PaneledEdit() const { return FPaneledEdit; }
    TBasicEdit* Edit() const { return FPaneledEdit->Edit(); }
    TUpDownButton* ButtonUp() const { return FButtonUp; }
    TUpDownButton* ButtonDown() const { return FButtonDown; }
    QTimer* TimerUp() { return &FTimerUp; }
    QTimer* TimerDown() { return &FTimerDown; }

    // Wide enough for the prefix, the longer bound (without range: the
    // value) and the suffix, at least 60 design pixels; high enough for the
    // font.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The value was written (see SetValue).
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void WriteValue(qint64 value);
    // The value stored for `value` with the current range and width.
    qint64 Clamped(qint64 value) const;
    void ShowValue();
    void Step(qint64 delta);
    void ApplyRepeatInterval();
    void PressStepButton(QTimer& timer);
    void ReleaseStepButton(QTimer& timer, int direction);
    bool EditKeyPressed(QKeyEvent* event);
    void EditKeyReleased(QKeyEvent* event);
    void TakeTypedValue();
    void PlaceParts();

    TPaneledEdit* FPaneledEdit;
    TUpDownButton* FButtonUp;
    TUpDownButton* FButtonDown;
    QTimer FTimerUp;
    QTimer FTimerDown;
    // 32-bit values unless FWide.
    qint64 FValue = 0;
    qint64 FMinValue = 0;
    qint64 FMaxValue = 0;
    bool FWide = false;
    int FIncrement = 1;
    int FRepeatInterval = 400;
    QString FPrefix;
    QString FSuffix;
    bool FDestroying = false;
};

// The spin edit as the windows place it.
class TVYXSpinEdit : public TCustomSpinEdit {
    Q_OBJECT

public:
    using TCustomSpinEdit::TCustomSpinEdit;
};

} // namespace pyrax
