#pragma once
// Exact search of a term in a text, unit by unit (letter case counts). The
// same answers as QStringView::indexOf for a start at or after 0, faster on
// ordinary texts: candidates are found 8 units at a time by the term's first
// and last unit, and only they are compared whole.

#include <QtCore/QStringView>

namespace pyrax {

// The first position at or after `from` where `term` occurs in `text`; -1
// when there is none or `from` lies beyond the text. An empty term is found
// at `from` itself (when from <= text.size()). A negative `from` counts as 0.
qsizetype FindUnits(QStringView text, QStringView term, qsizetype from = 0);

} // namespace pyrax
