/*
 * Turns the option text into the absolute path of an executable file, or empty. A name containing
 * '/' is taken as a path; a bare name is looked up on PATH.
 */
#include "ui/shell/texteditor.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace pyrax {

QString TextEditorProgram(const QString& option)
{
    const QString name = option.trimmed();
    if (name.isEmpty())
        return {};
    // Example: "  vim " trims to "vim", which has no slash, so findExecutable searches PATH for
    // it.
    const QString program = name.contains(u'/') ? name : QStandardPaths::findExecutable(name);
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isFile() || !info.isExecutable())
        return {};
    // A relative path with a slash becomes absolute against the working folder.
    return info.absoluteFilePath();
}

} // namespace pyrax
