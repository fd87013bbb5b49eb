/*
 * Creates and fills a temporary folder for one test, and finds dot-prefixed files below any
 * folder. writeFile and readFile both resolve through filePath, so every relative path lands
 * inside the one folder that QTemporaryDir removes.
 */
#include "testing/tempdir.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace pyrax::testing {

// QTemporaryDir replaces the trailing XXXXXX with random characters, so tests running at the same
// time get separate folders.
TTempDir::TTempDir() : FDir(QDir::tempPath() + QStringLiteral("/pyrax-test-XXXXXX"))
{
}

QString TTempDir::filePath(const QString& relative) const
{
    return FDir.filePath(relative);
}

QString TTempDir::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString full = filePath(relative);
    // Creates the missing parent folders, so "a/b/c.txt" can be written into an empty folder.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return full;
}

QByteArray TTempDir::readFile(const QString& relative) const
{
    QFile file(filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList HiddenFilesBelow(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // The Hidden and System filters only widen what is listed; this dot test keeps just the
        // hidden names.
        if (info.fileName().startsWith(u'.'))
            found.append(info.filePath());
    }
    return found;
}

} // namespace pyrax::testing
