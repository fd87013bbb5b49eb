#include "runtime/system/textparams.h"

#include <algorithm>
#include <utility>

namespace pyrax {

QString ReplaceTextParams(const QString& text, const QStringList& params)
{
    // The text is most often shared with a dictionary; each step builds a new
    // text instead of changing it in place.
    QString result = text;
    const int count = std::min<int>(4, static_cast<int>(params.size()));
    for (int i = 0; i < count; ++i) {
        const QString placeholder = QStringLiteral("%s") + QString::number(i + 1);
        const qsizetype at = result.indexOf(placeholder);
        if (at < 0)
            continue;
        const QStringView rest = QStringView(result).mid(at + placeholder.size());
        QString next;
        next.reserve(at + params.at(i).size() + rest.size());
        next.append(QStringView(result).left(at)).append(params.at(i)).append(rest);
        result = std::move(next);
    }
    return result;
}

} // namespace pyrax
