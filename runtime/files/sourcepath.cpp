/*
 * Turns a user-given path into an absolute one. A relative path gets the current folder put in
 * front, and "." and empty names are dropped as text. The part up to the last ".." goes to
 * realpath, so a ".." after a link lands where the system puts it; names after it are appended
 * unchanged.
 */
#include "runtime/files/sourcepath.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <climits>
#include <cstdlib>

namespace pyrax {

QString ResolveSourcePath(const QString& path)
{
    if (path.trimmed().isEmpty())
        return {};
    // Most paths (every path a walk gives) are already in this form.
    if (path.startsWith(u'/') && !path.contains(u"/.") && !path.contains(u"//")
        && (path.size() == 1 || !path.endsWith(u'/')))
        return path;
    const QString absolute = path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path;
    QStringList names;
    // The index of the last ".." in names: "/a/b/../c" gives a, b, .., c with lastUp 2, so head is
    // "/a/b/.." and tail is "c".
    qsizetype lastUp = -1;
    for (const QStringView name : QStringView(absolute).tokenize(u'/', Qt::SkipEmptyParts)) {
        if (name == u".")
            continue;
        if (name == u"..")
            lastUp = names.size();
        names.append(name.toString());
    }
    if (lastUp < 0)
        return u'/' + names.join(u'/');
    const QString head = u'/' + names.mid(0, lastUp + 1).join(u'/');
    const QStringList tail = names.mid(lastUp + 1);
    char resolved[PATH_MAX];
    // When the head cannot be resolved, for instance because a part is missing, the joined names
    // keep their "..".
    if (!::realpath(QFile::encodeName(head).constData(), resolved))
        return u'/' + names.join(u'/');
    QString result = QFile::decodeName(resolved);
    for (const QString& name : tail) {
        // realpath returns "/" for the root, which already ends in a slash.
        if (!result.endsWith(u'/'))
            result += u'/';
        result += name;
    }
    return result;
}

} // namespace pyrax
