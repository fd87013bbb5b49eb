#pragma once
// Strings of tens of megabytes that are written once, right after they are
// made (a whole edited text, a joined list of lines). Such a string gets its
// memory fresh from the system, and every 4 KiB page costs a fault when it is
// first written; on huge pages that cost is one fault per 2 MiB.

#include <QtCore/QString>

namespace pyrax {

// A string of `size` characters, not yet written. A large one starts on a huge
// page boundary and its last huge page lies inside it, so that writing it
// costs one page fault per huge page, and those faults are taken on all
// cores before it is returned.
QString NewUninitializedString(qsizetype size);

} // namespace pyrax
