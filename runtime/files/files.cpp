#include "runtime/files/files.h"

#include "runtime/files/paths.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace pyrax {

namespace {

const char16_t* const kAskTrash = u"Soll \"%s1\" in den Papierkorb verschoben werden?";

// Makes sure the home trash exists. Without it, QFile::moveToTrash (Qt 6.4)
// falls back to a "files" folder below the current directory and still
// reports success.
bool EnsureHomeTrash()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        return false;
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QString trash = dataHome + QStringLiteral("/Trash");
    for (const QString& folder : { trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info") }) {
        if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder, ownerOnly))
            return false;
    }
    return true;
}

// True when `path` lies in the "files" folder of a freedesktop trash (the home
// trash or the ".Trash" / ".Trash-<uid>" folder at the top of a volume).
bool IsInTrash(const QString& path)
{
    const QDir files = QFileInfo(path).absoluteDir();
    if (files.dirName() != QLatin1String("files"))
        return false;
    QDir trash = files;
    if (!trash.cdUp())
        return false;
    const QString name = trash.dirName();
    if (name == QLatin1String("Trash") || name.startsWith(QLatin1String(".Trash-")))
        return true;
    return trash.cdUp() && trash.dirName() == QLatin1String(".Trash");
}

bool MoveToTrash(const QString& path)
{
    if (!EnsureHomeTrash())
        return false;
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return false;
    if (!IsInTrash(inTrash)) {
        // Landed somewhere else: put it back and report the failure.
        QFile::rename(inTrash, path);
        return false;
    }
    return true;
}

} // namespace

void RegisterFileTexts()
{
    static const bool registered = (RegisterText(QString::fromUtf16(kAskTrash)), true);
    (void)registered;
}

bool DeleteToRecycleBin(const QString& path, bool confirm)
{
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return false;
    if (confirm) {
        RegisterFileTexts();
        const QString question = TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kAskTrash), path);
        if (MessageDlgResult(question, TMsgDlgType::mtConfirmation, TMsgButtonKind::mbkYesNo) != kIdYes)
            return false;
    }
    return MoveToTrash(path);
}

bool RecycleFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    return MoveToTrash(path);
}

} // namespace pyrax
