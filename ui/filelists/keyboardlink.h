#pragma once
// Link labels that the keyboard reaches: Tab stops on them, Space, Enter and
// Return click them, and a focus mark shows while they have the focus by
// keyboard. For windows whose link labels run a command.

namespace pyrax {

class TVYXLabel;

// Makes `label` reachable and clickable by keyboard (see above); assistive
// tools name it by its caption, in the current language. The label owns
// what this adds.
void MakeLinkKeyboardReachable(TVYXLabel* label);

} // namespace pyrax
