#pragma once
// What screen readers learn about the kit's painted controls: buttons are
// buttons, toggles and styled check boxes are check boxes with their checked
// state, drop-downs are menu buttons. Names come from the caption, else
// from the accessible name the control set (its hint).

class QWidget;

namespace pyrax {

// Installs the kit's accessibility factory once; the controls call it as
// they are created.
void InstallKitAccessibility();

// Tells assistive tools that the checked state of `control` changed.
void NotifyCheckedChanged(QWidget* control, bool checked);

} // namespace pyrax
