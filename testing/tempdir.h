#pragma once
// A temporary folder for one test, removed with its content when the test ends.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

namespace pyrax::testing {

class TTempDir {
public:
    TTempDir();

    // True when the folder could be created.
    bool isValid() const { return FDir.isValid(); }
    // The folder's absolute path, without a trailing "/".
    QString path() const { return FDir.path(); }
    // The absolute path of `relative` inside the folder.
    QString filePath(const QString& relative) const;
    // Writes `bytes` to `relative`, creating the folders above it; returns the absolute path.
    QString writeFile(const QString& relative, const QByteArray& bytes) const;
    // The bytes of `relative`, or an empty array when it cannot be read.
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir FDir;
};

// The hidden files (a run's temporary files start with a dot) anywhere below
// `folder`.
QStringList HiddenFilesBelow(const QString& folder);

} // namespace pyrax::testing
