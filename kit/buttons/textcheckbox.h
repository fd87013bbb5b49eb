#pragma once
// The text toggle (TVYXTextCheckBox): a small button that shows its caption
// ("Aa", "W", "Rx") bold, in blue on a light blue ground while checked and in
// grey on a grey one while not, and flips with every click, Space or Enter.
// Both captions read on their ground (ReadableTextColor), also while the
// toggle is disabled, which keeps the look of its state.

#include "kit/buttons/cmdimage.h"

namespace pyrax {

class TTextCheckBox : public TCmdImage {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    // Unchecked, bold, the default gradients (InitGradients).
    explicit TTextCheckBox(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    bool Checked() const { return isChecked(); }
    // Stores a changed value and repaints; emits no Click.
    void SetChecked(bool value);
    // The background by mouse state while unchecked, and while checked;
    // changing a member repaints.
    TGradients& Gradients() { return FGradients; }
    void SetGradients(const TGradients& value);
    TGradients& CheckedGradients() { return FCheckedGradients; }
    // The caption's colour as painted now.
    QColor CaptionColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Checked changed, by a click or by SetChecked.
    void CheckedChanged(bool checked);

protected:
    // Unchecked: Inactive (239, 243, 244) to (236, 240, 244), Active (247,
    // 250, 252) to (244, 244, 248), Down (236, 239, 239) to (242, 243, 243),
    // each over 33 per cent and enabled. Checked: the light blue of the
    // header's switches, Inactive (226, 239, 252) to (196, 221, 246), Active
    // from (236, 245, 254), Down the other way round, over 90 per cent.
    virtual void InitGradients();
    // Copies the member for the mouse state of the set for the checked state
    // into the panel gradient: Inactive while disabled, Down with a button
    // held, Active under the mouse, else Inactive.
    virtual void ApplyStateGradient();
    // A rounded two-pixel border in (183, 201, 208), (126, 166, 212) while
    // checked.
    void UpdateLook() override;
    // A click flips Checked.
    void nextCheckState() override;
    // After the click's change of state: Click.
    void Clicked(bool byKeyboard) override;
    void paintEvent(QPaintEvent* event) override;
    void PaintContent(QPainter& painter) override;
    void changeEvent(QEvent* event) override;

private:
    QFont CaptionFont() const;

    QString FCaption;
    bool FBold = true;
    QColor FFontColorActive{ 100, 125, 155 };
    QColor FFontColorInactive{ 180, 180, 180 };
    TGradients FGradients;
    TGradients FCheckedGradients;
};

// The text toggle as the windows place it.
class TVYXTextCheckBox : public TTextCheckBox {
    Q_OBJECT

public:
    using TTextCheckBox::TTextCheckBox;
};

} // namespace pyrax
