#pragma once
// A watcher in the place of the assistive tools, for tests: it gets every
// event that NotifyNameChanged and NotifyChoiceChanged (kit/base/accessibility.h)
// send, also where no tool listens and no platform bridge runs (the offscreen
// platform has none, so Qt would drop them). Main thread only.

#include <functional>

class QAccessibleEvent;

namespace pyrax {

using TAccessibleEventWatcher = std::function<void(QAccessibleEvent& event)>;

// Installs `watcher` (an empty one removes it).
void SetAccessibleEventWatcher(TAccessibleEventWatcher watcher);

} // namespace pyrax
