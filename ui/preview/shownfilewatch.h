#pragma once
// Watches the one file the preview shows, so that the preview follows it when
// another program changes it. A file saved by replacing it (a new file renamed
// over the old one) is watched again under its name, and a file that was
// removed is noticed when it comes back. A burst of writes is reported once,
// when it has settled.
//
// Main thread only.

#include <QtCore/QObject>
#include <QtCore/QString>

class QFileSystemWatcher;
class QTimer;

namespace pyrax {

class TShownFileWatch : public QObject {
    Q_OBJECT

public:
    explicit TShownFileWatch(QObject* parent = nullptr);

    // Watches `path` (empty: none) in place of the file watched before.
    void Watch(const QString& path);
    const QString& Path() const { return FPath; }

    // How long the file must stay quiet before a change is reported.
    static constexpr int kSettleMs = 150;

signals:
    // The watched file was written, replaced, removed or created again.
    void Changed(const QString& path);

private:
    // Watches the file, or its folder while the file is missing.
    void AddWatches();
    void RemoveWatches();
    void NoteChange();
    void ReportChange();

    QFileSystemWatcher* FWatcher;
    QTimer* FSettle;
    QString FPath;
};

} // namespace pyrax
