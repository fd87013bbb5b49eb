#pragma once
// What screen readers learn about the kit's controls, through Qt's
// accessibility interfaces (a factory installed with the first kit control):
// - painted buttons are buttons with a press action, toggles and styled check
//   boxes check boxes with their state and a toggle action; a press clicks
//   once the tool's call has returned, as Qt's push button does, so a modal
//   window the click opens never holds the call;
// - painted labels are static texts named by their caption, clickable link
//   labels links with a press action (clicking the same way);
// - drop-downs (the painted button and link label, and every QComboBox)
//   are combo boxes named by their label, with the chosen entry as their
//   text and their entries as a list of items, the chosen one selected
//   (kit/panels/choiceaccessible.h); a painted one with a fixed caption is a
//   menu button;
// - memos and editors expose their text with every character's place
//   (kit/edits/memoaccessible.h, installed by the memos).
// The names follow the rules of kit/base/accessibility.h.

namespace pyrax {

// Installs the kit's accessibility factory once; the controls call it as
// they are created, the program before its first window.
void InstallKitAccessibility();

} // namespace pyrax
