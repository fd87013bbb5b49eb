#pragma once
// A pager (tab widget) whose tabs have a height of the window's choosing, so
// that a tab can carry a check box beside its caption.

#include <QtWidgets/QTabWidget>

namespace pyrax {

class TPager : public QTabWidget {
    Q_OBJECT
public:
    explicit TPager(QWidget* parent = nullptr);

    // Tabs are at least `height` pixels high (0: the style's height).
    void SetTabHeight(int height);
};

} // namespace pyrax
