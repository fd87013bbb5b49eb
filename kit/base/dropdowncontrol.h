#pragma once
// A control that opens a menu of choices and shows the chosen one: the
// drop-down button and the drop-down link label. The kit's accessible
// interfaces (kit/panels/kitaccessible.h) read and open it through this, below
// the floor the two controls live on.

#include <QtCore/QString>

#include <vector>

namespace pyrax {

// One entry of the menu as an assistive tool lists it.
struct TDropDownEntry {
    // The text the menu shows (translated as the menu translates it).
    QString Text;
    bool Enabled = true;
    // The entry the control shows as chosen.
    bool Chosen = false;
    // A submenu's entries.
    std::vector<TDropDownEntry> Entries;
};

class IDropDownControl {
public:
    virtual ~IDropDownControl() = default;

    // The text the control shows for the chosen entry.
    virtual QString ShownText() const = 0;
    // Whether the control shows the chosen entry (a choice, as a combo box)
    // rather than a fixed caption (a menu button).
    virtual bool ShowsChoice() const = 0;
    // The entries the menu holds now, separators and title left out.
    virtual std::vector<TDropDownEntry> Entries() const = 0;
    // Whether the menu of choices is open.
    virtual bool MenuVisible() const = 0;
    // Opens the menu of choices below the control.
    virtual void OpenMenu() = 0;
};

} // namespace pyrax
