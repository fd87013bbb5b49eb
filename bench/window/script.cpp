/*
 * Runs benchmark coroutines on the window's thread from one precise 1 ms timer instead of a nested
 * event loop. TWait and TAct hand their coroutine handle, a condition, a deadline and a cut flag
 * to the TStepper singleton. The stepper holds one waiting entry at a time, and each Wait replaces
 * the last. Poll checks that entry on every tick, and ResumeWaiting resumes the handle, marking it
 * cut when the deadline came first. Run starts the top task, and ended is called once that task is
 * done, either right away or after a later resume.
 */
#include "bench/window/script.h"

#include <QtCore/QCoreApplication>

namespace pyrax::windowbench {

double MsBetween(TClock::time_point from, TClock::time_point to)
{
    // A double-based millisecond duration keeps fractions: two points 1500 µs apart give 1.5.
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double MsSince(TClock::time_point from)
{
    return MsBetween(from, TClock::now());
}

// --- TStepper ---------------------------------------------------------------------------

TStepper& TStepper::Instance()
{
    // Built on the first call, so its QTimer belongs to the thread that makes that call.
    static TStepper stepper;
    return stepper;
}

TStepper::TStepper()
{
    FTimer.setTimerType(Qt::PreciseTimer);
    FTimer.setInterval(1);
    connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
}

void TStepper::Wait(std::coroutine_handle<> handle, std::function<bool()> condition, TClock::time_point deadline,
                    bool* cut)
{
    // Overwrites any earlier entry: the stepper tracks a single waiter.
    FWaiting = TWaiting{ handle, std::move(condition), deadline, cut };
    if (!FTimer.isActive())
        FTimer.start();
}

void TStepper::Run(TTask& top, std::function<void()> ended)
{
    // Only the address is kept, so `top` must stay alive until `ended` has run.
    FTop = &top;
    FEnded = std::move(ended);
    FResuming = true;
    top.Start();
    FResuming = false;
    // A task that ends without ever suspending gets no timer tick, so `ended` is called here.
    if (top.Done() && FEnded)
        FEnded();
}

void TStepper::Poll()
{
    // A nested event loop inside the task's own step (which the task must
    // never start) would bring the timer back here: the task is running.
    if (FResuming || !FWaiting)
        return;
    // The condition is checked before the deadline, so a condition that holds on the deadline's
    // own tick does not cut.
    if (FWaiting->Condition())
        ResumeWaiting(false);
    else if (TClock::now() >= FWaiting->Deadline)
        ResumeWaiting(true);
}

void TStepper::ResumeWaiting(bool cut)
{
    // The entry is cleared and the timer stopped before the resume. The resumed task's next Wait
    // then finds the slot empty and restarts the timer; stopping it afterwards would silence that
    // new wait.
    TWaiting waiting = std::move(*FWaiting);
    FWaiting.reset();
    FTimer.stop();
    // Set before resuming so that await_resume reads it.
    if (waiting.Cut)
        *waiting.Cut = cut;
    FResuming = true;
    waiting.Handle.resume();
    FResuming = false;
    if (FTop && FTop->Done() && FEnded) {
        // Moved to a local and cleared first, so this path calls it only once even though later
        // resumes pass the same check.
        const std::function<void()> ended = std::move(FEnded);
        FEnded = nullptr;
        ended();
    }
}

// --- Awaitables ---------------------------------------------------------------------------

TWait::TWait(std::function<bool()> condition, double seconds, QString what)
    : FCondition(std::move(condition))
    , FSeconds(seconds)
    , FWhat(std::move(what))
{
}

void TWait::await_suspend(std::coroutine_handle<> handle)
{
    // Seconds become clock ticks, so 0.5 gives 500 ms.
    const auto limit = std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(FSeconds));
    TStepper::Instance().Wait(handle, FCondition, TClock::now() + limit, &FCut);
}

void TWait::await_resume() const
{
    // For example "the search window (waited 30 s)".
    if (FCut)
        throw TCut(QStringLiteral("%1 (waited %2 s)").arg(FWhat).arg(FSeconds).toStdString());
}

TWait WaitUntil(std::function<bool()> condition, double seconds, QString what)
{
    return TWait(std::move(condition), seconds, std::move(what));
}

TWait Pause(double ms)
{
    // Milliseconds become whole microseconds, so 2.5 ms gives 2500 µs.
    const TClock::time_point end = TClock::now() + std::chrono::microseconds(static_cast<int64_t>(ms * 1000));
    // The limit is the pause plus 60 s, so a 500 ms pause may wait up to 60.5 s before it counts
    // as cut.
    return TWait([end] { return TClock::now() >= end; }, ms / 1000 + 60, QStringLiteral("a pause"));
}

// The state is shared because the posted lambda can run after this awaitable is gone.
TAct::TAct(std::function<void()> action) : FAction(std::move(action)), FState(std::make_shared<TState>())
{
}

void TAct::await_suspend(std::coroutine_handle<> handle)
{
    const std::shared_ptr<TState> state = FState;
    // Queued, so the action runs later from whichever event loop is running, not inside the task's
    // step.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state, action = std::move(FAction)] {
            // Began is set before the action runs. The wait can then end while the action is still
            // blocked, for instance in a modal dialog's loop that then drives Poll.
            state->Began = TClock::now();
            // An exception must not reach the program's event loop, whose
            // guard would show the crash window.
            try {
                action();
            } catch (...) {
                if (!state->Error)
                    state->Error = std::current_exception();
            }
        },
        Qt::QueuedConnection);
    TStepper::Instance().Wait(
        handle, [state] { return state->Began != TClock::time_point(); }, TClock::now() + std::chrono::seconds(120),
        &FCut);
}

TActed TAct::await_resume() const
{
    // An exception from the action takes precedence over a cut.
    if (FState->Error)
        std::rethrow_exception(FState->Error);
    if (FCut)
        throw TCut("a posted action never ran (waited 120 s)");
    return TActed{ FState->Began };
}

TAct Act(std::function<void()> action)
{
    return TAct(std::move(action));
}

} // namespace pyrax::windowbench
