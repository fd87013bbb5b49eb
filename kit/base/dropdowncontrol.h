#pragma once
// A control that opens a menu of choices and shows the chosen one: the
// drop-down button and the drop-down link label. The kit's accessible
// interfaces (kit/panels/kitaccessible.h) read and open it through this, below
// the floor the two controls live on.

#include <QtCore/QString>

namespace pyrax {

class IDropDownControl {
public:
    virtual ~IDropDownControl() = default;

    // The text the control shows for the chosen entry.
    virtual QString ShownText() const = 0;
    // Whether the menu of choices is open.
    virtual bool MenuVisible() const = 0;
    // Opens the menu of choices below the control.
    virtual void OpenMenu() = 0;
};

} // namespace pyrax
