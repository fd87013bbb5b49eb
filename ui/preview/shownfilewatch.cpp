#include "ui/preview/shownfilewatch.h"

#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QTimer>

namespace pyrax {

TShownFileWatch::TShownFileWatch(QObject* parent)
    : QObject(parent)
    , FWatcher(new QFileSystemWatcher(this))
    , FSettle(new QTimer(this))
{
    FSettle->setSingleShot(true);
    FSettle->setInterval(kSettleMs);
    connect(FSettle, &QTimer::timeout, this, &TShownFileWatch::ReportChange);
    connect(FWatcher, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        if (path == FPath)
            NoteChange();
    });
    // Only watched while the file is missing: it may come back.
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (QFileInfo::exists(FPath))
            NoteChange();
    });
}

void TShownFileWatch::Watch(const QString& path)
{
    if (path == FPath)
        return;
    RemoveWatches();
    FSettle->stop();
    FPath = path;
    AddWatches();
}

void TShownFileWatch::RemoveWatches()
{
    const QStringList watched = FWatcher->files() + FWatcher->directories();
    if (!watched.isEmpty())
        FWatcher->removePaths(watched);
}

void TShownFileWatch::AddWatches()
{
    if (FPath.isEmpty())
        return;
    const QFileInfo info(FPath);
    if (info.exists())
        FWatcher->addPath(FPath);
    else
        FWatcher->addPath(info.absolutePath());
}

void TShownFileWatch::NoteChange()
{
    FSettle->start();
}

void TShownFileWatch::ReportChange()
{
    // Watched anew: the name may lead to another file now, whose changes the
    // old watch would not see.
    RemoveWatches();
    AddWatches();
    emit Changed(FPath);
}

} // namespace pyrax
