#pragma once
// Filling in the placeholders "%s1" to "%s4" of a user text.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pyrax {

// `text` with the first "%s1" replaced by the first parameter, then the first
// "%s2" by the second, and so on (case-sensitive, in that order, so a
// placeholder inside an earlier parameter is replaced too). At most four.
QString ReplaceTextParams(const QString& text, const QStringList& params);

} // namespace pyrax
