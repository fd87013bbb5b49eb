#pragma once
// What the window benchmark reads besides the time: how long the window's
// thread stayed silent, the process's CPU time and resident memory, and when
// a control last painted or its model last changed.

#include "bench/window/script.h"

#include <QtCore/QObject>

#include <atomic>
#include <functional>
#include <thread>

class QAbstractItemModel;
class QWidget;

namespace pyrax::windowbench {

// The window thread's silence: a thread of its own posts a queued call to the
// window's thread every 10 ms; the longest time from a post to its run is the
// longest the window could not answer.
class TSilenceProbe {
public:
    TSilenceProbe();
    ~TSilenceProbe();
    TSilenceProbe(const TSilenceProbe&) = delete;
    TSilenceProbe& operator=(const TSilenceProbe&) = delete;

    // Forgets what was measured so far. Calls posted before still wait in
    // the queue when the window's thread was busy just before (the row's own
    // work between two waits): they do not count.
    void Reset()
    {
        FLongestUs.store(0);
        FLongestFrom.store(TClock::time_point());
        FSince.store(TClock::now());
    }
    double LongestMs() const { return static_cast<double>(FLongestUs.load()) / 1000.0; }
    // When the longest silence began (the post that waited longest).
    TClock::time_point LongestFrom() const { return FLongestFrom.load(); }

private:
    void PostCalls();

    // Made on the window's thread: the calls run there, and those still
    // queued go with it.
    QObject FReceiver;
    std::atomic<bool> FStop{ false };
    std::atomic<int64_t> FLongestUs{ 0 };
    std::atomic<TClock::time_point> FLongestFrom{ TClock::time_point() };
    std::atomic<TClock::time_point> FSince{ TClock::time_point() };
    std::thread FThread;
};

// User and system time of the whole process (every thread), in seconds.
double ProcessCpuSeconds();
// The resident set now and its peak since the last ResetPeakResident (or
// the process start), in MiB.
double ResidentMiB();
double PeakResidentMiB();
// Starts the peak anew at the current resident set (Linux: clear_refs).
void ResetPeakResident();

// Notes when `widget` last began to paint (a scroll area: pass its viewport)
// and, with `shown`, what it showed then (at first: what it shows when the
// watch begins).
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(QWidget* widget, std::function<QString()> shown = {});
    TClock::time_point LastPaint() const { return FLastPaint; }
    // Whether it painted after `moment`.
    bool PaintedAfter(TClock::time_point moment) const { return FLastPaint > moment; }
    // What `shown` answered at the last paint.
    const QString& LastShown() const { return FLastShown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QString()> FShown;
    TClock::time_point FLastPaint;
    QString FLastShown;
};

// Notes when the rows of `model` last changed in any way.
class TModelWatch : public QObject {
public:
    explicit TModelWatch(QAbstractItemModel* model);
    TClock::time_point LastChange() const { return FLastChange; }
    // Whether what changed after `moment` has been painted on `paint` since.
    bool ShownSince(const TPaintWatch& paint, TClock::time_point moment) const
    {
        return FLastChange <= moment || paint.LastPaint() > FLastChange;
    }

private:
    void Note() { FLastChange = TClock::now(); }
    TClock::time_point FLastChange;
};

} // namespace pyrax::windowbench
