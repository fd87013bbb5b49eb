/*
 * Implements the gauges on Linux. Memory comes from the Vm lines of /proc/self/status, and CPU
 * time from getrusage. A probe thread times how long queued calls wait before the window's thread
 * runs them. Two QObject watchers stamp each paint and each model change, and a model change
 * counts as shown only once a later paint follows it.
 */
#include "bench/window/gauges.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtWidgets/QWidget>

#include <sys/resource.h>

namespace pyrax::windowbench {
namespace {

// A "Vm…:" line of /proc/self/status, in MiB.
double StatusMiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line reads like "VmRSS:   12345 kB". The first word after the colon is in kB, so 12345
    // becomes about 12.06 MiB.
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    // -1 when the file can't be read or the key is absent. The report prints it as -1.
    return -1;
}

} // namespace

// FThread is the last member, so the receiver and the atomics exist before the thread starts
// posting.
TSilenceProbe::TSilenceProbe() : FThread([this] { PostCalls(); })
{
}

TSilenceProbe::~TSilenceProbe()
{
    FStop.store(true);
    FThread.join();
}

void TSilenceProbe::PostCalls()
{
    while (!FStop.load()) {
        const TClock::time_point posted = TClock::now();
        QMetaObject::invokeMethod(
            &FReceiver,
            [this, posted] {
                const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(TClock::now() - posted);
                // Runs on the window's thread only: no other writer.
                if (posted >= FSince.load() && waited.count() > FLongestUs.load()) {
                    FLongestUs.store(waited.count());
                    FLongestFrom.store(posted);
                }
            },
            Qt::QueuedConnection);
        // A silence is measured from the last post before it began, so it can read up to about 10
        // ms short.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // tv_usec is in microseconds, so 3 s and 500000 µs give 3.5.
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ResidentMiB()
{
    return StatusMiB("VmRSS");
}

double PeakResidentMiB()
{
    return StatusMiB("VmHWM");
}

void ResetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

TPaintWatch::TPaintWatch(QWidget* widget, std::function<QString()> shown) : FShown(std::move(shown))
{
    // What it shows now has been painted (it is watched on a calm window).
    if (FShown)
        FLastShown = FShown();
    widget->installEventFilter(this);
}

bool TPaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        FLastPaint = TClock::now();
        if (FShown)
            FLastShown = FShown();
    }
    // Passing the event on lets the widget still paint.
    return QObject::eventFilter(watched, event);
}

TModelWatch::TModelWatch(QAbstractItemModel* model)
{
    connect(model, &QAbstractItemModel::modelReset, this, [this] { Note(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { Note(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { Note(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { Note(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { Note(); });
}

} // namespace pyrax::windowbench
