#pragma once
// The scroll box the row list views stand in: white, without frame, only a
// vertical scroll bar. Rows are placed by coordinates on its content widget,
// which is as wide as the visible area and as high as its owner says.

#include <QtWidgets/QScrollArea>

namespace pyrax {

class TBasicScrollBox : public QScrollArea {
    Q_OBJECT

public:
    // 185 x 41 design pixels, white, no frame, the horizontal scroll bar off.
    explicit TBasicScrollBox(QWidget* parent = nullptr);

    // The widget the rows stand on.
    QWidget* Content() const { return FContent; }
    // The height of the content; the scroll range follows, the scroll
    // position stays where it is as far as the new range allows.
    void SetContentHeight(int height);

    // False (the default): white; true: the parent's window colour.
    void SetUseParentColor(bool value);

    // The width a row gets: the box's width less a vertical scroll bar's, so
    // rows keep their width whether the bar shows or not; never negative.
    int RowWidth() const;

signals:
    // The visible area changed its size.
    void ViewportResized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitContent();

    QWidget* FContent = nullptr;
    int FContentHeight = 0;
};

} // namespace pyrax
