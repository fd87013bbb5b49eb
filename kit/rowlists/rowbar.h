#pragma once
// A bar inside a list row: a plain container that paints no background (the
// row's gradient shows through, and the controls on it copy it) and draws
// one-pixel lines along the sides it is given.

#include "kit/base/graphictypes.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace pyrax {

class TRowBar : public QWidget {
    Q_OBJECT

public:
    explicit TRowBar(QWidget* parent = nullptr);

    // The sides that get a line, and its colour.
    TBorder::TEnabledLines Lines() const { return FLines; }
    void SetLines(TBorder::TEnabledLines lines);
    void SetLineColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBorder::TEnabledLines FLines;
    QColor FLineColor{ 190, 205, 222 };
};

} // namespace pyrax
