#pragma once
// The busy picture of the status bar: a ring of dots that turns while work
// runs. Painted, so it follows the screen's scale.

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

namespace pyrax {

class TBusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit TBusyIndicator(QWidget* parent = nullptr);

    // Turns the picture (true) or stops it.
    void SetAnimated(bool animated);
    bool Animated() const { return FTimer.isActive(); }
    // The step shown (0 .. kSteps - 1).
    int Step() const { return FStep; }

    static constexpr int kSteps = 12;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer FTimer;
    int FStep = 0;
};

} // namespace pyrax
