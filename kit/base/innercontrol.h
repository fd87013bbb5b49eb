#pragma once
// Inner parts of the kit's composite controls (the edit inside a bordered
// edit, a spin edit's arrows). The hint hook names the composite control, not
// its parts, so it steps from an inner part to its parent.

class QWidget;

namespace pyrax {

// Answered by a widget that is an inner part of a composite control; it has
// no operations.
class IAmInnerControl {
public:
    virtual ~IAmInnerControl() = default;
};

// True when `widget` answers IAmInnerControl, or is one of Qt's own inner
// widgets (named "qt_...": a scroll area's viewport, the line edit inside a
// spin box) or an unnamed widget inside one (a scroll area's scroll bar),
// which stand for their parent in the same way.
bool IsInnerControl(const QWidget* widget);

} // namespace pyrax
