#pragma once
// What screen readers learn about the kit's controls, through Qt's
// accessibility interfaces (a factory installed with the first kit control):
// - painted buttons are buttons with a press action, toggles and styled check
//   boxes check boxes with their state and a toggle action, drop-downs (the
//   button and the link label) menu buttons that show their menu;
// - painted labels are static texts named by their caption, clickable link
//   labels links with a press action;
// - drop-down lists (QComboBox) are named by their label, their chosen entry
//   is their value;
// - memos and editors expose their text with every character's place
//   (kit/edits/memoaccessible.h, installed by the memos).
// The names follow the rules of kit/base/accessibility.h.

namespace pyrax {

// Installs the kit's accessibility factory once; the controls call it as
// they are created, the program before its first window.
void InstallKitAccessibility();

} // namespace pyrax
