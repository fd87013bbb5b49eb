/*
 * A tab widget whose tabs are at least a chosen height. The constructor installs its own tab bar,
 * and SetTabHeight stores the height there and makes the bar and pager measure again.
 */
#include "ui/shell/pager.h"

#include <QtWidgets/QTabBar>

namespace pyrax {
namespace {

class TPagerTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    // Minimum tab height in pixels; 0 never raises the style's hint because of qMax.
    int FHeight = 0;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        size.setHeight(qMax(size.height(), FHeight));
        return size;
    }
};

} // namespace

TPager::TPager(QWidget* parent) : QTabWidget(parent)
{
    auto* bar = new TPagerTabBar(this);
    bar->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    setTabBar(bar);
}

void TPager::SetTabHeight(int height)
{
    // The cast relies on the bar the constructor installed.
    auto* bar = static_cast<TPagerTabBar*>(tabBar());
    // An unchanged height skips the relayout.
    if (bar->FHeight == height)
        return;
    bar->FHeight = height;
    // The bar measures its tabs again when their look changes.
    bar->setIconSize(bar->iconSize());
    // Bar and pager both drop their cached size hints, so the new tab height reaches the layout.
    bar->updateGeometry();
    updateGeometry();
}

} // namespace pyrax
