#pragma once
// The buffer a top-level window is painted into before the window system
// shows it. Its pages are fresh memory, shared with the display server; on a
// machine whose page faults are dear, taking them one by one while the first
// paint of a big window writes them costs tens of milliseconds on the
// window's thread.

class QWidget;

namespace pyrax {

// Gives the shown top-level `window`'s buffer its size now (as its first
// paint would) and has its pages backed on a worker thread, without changing
// what they hold, before that paint comes. Does nothing for a window that
// is not shown or whose buffer is no plain image.
void PrepareWindowBuffer(QWidget* window);

} // namespace pyrax
