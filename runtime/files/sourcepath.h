#pragma once
// The absolute form of a path that a user named (on the command line, in a
// list, by a drop), as the system finds it. "." and repeated "/" are only
// text and go; ".." is no text operation: "link/../w" is the "w" beside the
// folder the link leads to, so a ".." is resolved through the file system,
// never by cutting the name before it.

#include <QtCore/QString>

namespace pyrax {

// `path` made absolute against the current folder, "." and empty names
// removed, and everything up to its last ".." replaced by the canonical path
// the system resolves it to (links included); the names after the last ".."
// stay as they are (a link named last stays a link). When the part up to the
// last ".." cannot be resolved (it does not exist), the path keeps its ".."
// names, so that whoever opens it meets what the system meets. Empty for an
// empty or blank path.
QString ResolveSourcePath(const QString& path);

} // namespace pyrax
