#include "kit/panels/basicscrollbox.h"

#include "kit/base/dpi.h"
#include "runtime/gui/fonts.h"

#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace pyrax {

TBasicScrollBox::TBasicScrollBox(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The rows' controls take the focus, not the box: no unnamed stop for
    // Tab; the box scrolls to the control that has the focus.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(true);
    FContent = new QWidget;
    FContent->setObjectName(QStringLiteral("pnlRows"));
    FContent->setAutoFillBackground(true);
    setWidget(FContent);
    SetUseParentColor(false);
    resize(ScaleForDpi(185), ScaleForDpi(41));
    FitContent();
}

void TBasicScrollBox::SetContentHeight(int height)
{
    FContentHeight = std::max(0, height);
    FitContent();
}

void TBasicScrollBox::SetUseParentColor(bool value)
{
    if (value) {
        setPalette(QPalette());
        setBackgroundRole(QPalette::Window);
        FContent->setBackgroundRole(QPalette::Window);
    } else {
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        white.setColor(QPalette::Base, Qt::white);
        setPalette(white);
        setBackgroundRole(QPalette::Base);
        FContent->setBackgroundRole(QPalette::Base);
    }
    viewport()->setBackgroundRole(backgroundRole());
}

int TBasicScrollBox::RowWidth() const
{
    return std::max(0, width() - 2 * frameWidth() - GetVScrollBarWidth());
}

void TBasicScrollBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    FitContent();
    emit ViewportResized();
}

void TBasicScrollBox::FitContent()
{
    // The content is never lower than the visible area, so its background
    // fills the box.
    const QSize area = maximumViewportSize();
    const bool barNeeded = FContentHeight > area.height();
    const int barWidth = barNeeded ? verticalScrollBar()->sizeHint().width() : 0;
    FContent->resize(std::max(0, area.width() - barWidth), std::max(FContentHeight, area.height()));
}

} // namespace pyrax
