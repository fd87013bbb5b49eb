#pragma once
// The work scheduler. Every piece of work on the file list, the previews and
// the writing of files is a named action state with three time stamps (last
// planned, started, executed). Components plan work by stamping the planned
// time; on a timer of the main thread the scheduler picks the next due state by
// a fixed chain of precedence and tells every registered IReadStateInfo. The
// receiver that owns the handed-out state marks it started (within that call),
// does the work on the main thread or in a worker thread, and marks it
// executed or canceled. Only one state runs at a time. While a state runs, the
// scheduler raises the one shared cancel flag when a state is planned that
// makes the running work useless.
//
// Threads: ticks, selection, receiver calls and ActionToExecute() belong to the
// main thread. Worker threads read the cancel flag and stamp their own state;
// each stamp is one atomic 64-bit value.

#include "engine/events/receivers.h"

#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pyrax {

// The millisecond clock of the stamps. Monotonic; GetNowMSecs() by default.
using TMSecsClock = int64_t (*)();

// Points the stamps' clock at `clock`; nullptr restores the default clock.
void SetActionStateClock(TMSecsClock clock);
// The current time of the stamps' clock in milliseconds.
int64_t ActionStateClockNow();

// Hands out stamps: the clock's time, but always later than every stamp handed
// out before, so that "planned after started" and the like reflect the order of
// events even within one millisecond.
class TStampSource {
public:
    // A new stamp: max(clock, last stamp + 1). Thread-safe.
    int64_t Next();

private:
    std::atomic<int64_t> FLast{ 0 };
};

class TActionState {
public:
    // A state named `description`, stamped by `stamps` (which must outlive it).
    TActionState(QString description, TStampSource& stamps);
    TActionState(const TActionState&) = delete;
    TActionState& operator=(const TActionState&) = delete;

    // Stamp the planned, started or executed time with a new stamp.
    void MarkAsPlanned();
    void MarkAsStarted();
    void MarkAsExecuted();
    // Ends the run without a new stamp (executed := started): the state stays
    // due when it was planned again meanwhile.
    void MarkAsCanceled();

    // Planned later than started.
    bool NeedsUpdate() const { return Planned() > Started(); }
    // Started later than executed.
    bool IsRunning() const { return Started() > Executed(); }

    int64_t Planned() const { return FPlanned.load(); }
    int64_t Started() const { return FStarted.load(); }
    int64_t Executed() const { return FExecuted.load(); }
    // The state's name ("AddItems").
    const QString& Description() const { return FDescription; }

private:
    std::atomic<int64_t> FPlanned{ 0 };
    std::atomic<int64_t> FStarted{ 0 };
    std::atomic<int64_t> FExecuted{ 0 };
    QString FDescription;
    TStampSource& FStamps;
};

// The named states in the order of their fields; each name is the state's
// Description().
// clang-format off
#define PYRAX_ACTION_STATE_LIST(X)                                                  \
    X(DelItems) X(AddItems) X(UpdateList) X(ClearList) X(ClearFileLv) X(FillFileLv) \
    X(ClearFilteredLv) X(FillFilteredLv) X(CalculateFullPreview)                    \
    X(CalculateSelPreview) X(CalculateTextPreview) X(UpdateDisplayStates)          \
    X(UpdateDescrControls) X(CancelAddItems) X(UpdatePreview) X(WriteFiles)        \
    X(ReportIdle) X(CheckProcessingState) X(CheckFileParameters)
// clang-format on

#define PYRAX_ACTION_STATE_ID_(name) name,
enum class TActionStateId : int { PYRAX_ACTION_STATE_LIST(PYRAX_ACTION_STATE_ID_) };
#undef PYRAX_ACTION_STATE_ID_
#define PYRAX_ACTION_STATE_COUNT_(name) +1
inline constexpr int ActionStateCount = 0 PYRAX_ACTION_STATE_LIST(PYRAX_ACTION_STATE_COUNT_);
#undef PYRAX_ACTION_STATE_COUNT_

class TActionStates {
public:
    TActionStates();
    TActionStates(const TActionStates&) = delete;
    TActionStates& operator=(const TActionStates&) = delete;

    // The program-wide set of states.
    static TActionStates& Instance();

    // The state `id`.
    TActionState& State(TActionStateId id) { return *FStates[static_cast<int>(id)]; }
    const TActionState& State(TActionStateId id) const { return *FStates[static_cast<int>(id)]; }

// clang-format off
#define PYRAX_ACTION_STATE_GETTER_(name) \
    TActionState& name() { return State(TActionStateId::name); }
    // clang-format on
    PYRAX_ACTION_STATE_LIST(PYRAX_ACTION_STATE_GETTER_)
#undef PYRAX_ACTION_STATE_GETTER_

    // The name of the state handed out by the last tick, or empty (main thread).
    const QString& ActionToExecute() const
    {
        return FActionToExecute;
    }
    // True when the last tick handed out `state`.
    bool IsToExecute(const TActionState& state) const
    {
        return !FActionToExecute.isEmpty() && FActionToExecute == state.Description();
    }

    // The shared cancel flag; work checks it before each file and each action.
    bool IsCanceled() const
    {
        return FCancel.load();
    }
    // Raise or lower the cancel flag.
    void RaiseCancel()
    {
        FCancel.store(true);
    }
    void LowerCancel()
    {
        FCancel.store(false);
    }

    // True when any state is running (for instance to wait for the end of the
    // work at closing).
    bool IsAnyRunning() const;

private:
    friend class TActionHandler;

    TStampSource FStamps;
    std::array<std::unique_ptr<TActionState>, ActionStateCount> FStates;
    QString FActionToExecute;
    std::atomic<bool> FCancel{ false };
};

// A receiver of the scheduler's hand-outs.
class IReadStateInfo {
public:
    virtual ~IReadStateInfo() = default;
    // A tick handed out TActionStates::ActionToExecute() (empty: the work in hand
    // has ended). Called on the main thread.
    virtual void OnStateChanged() = 0;
};

class TActionHandler {
public:
    static constexpr int BusyInterval = 30; // ms after a tick with work
    static constexpr int IdleInterval = 50; // ms after a tick without work
    static constexpr int IdleTicksToReport = 50;

    // A scheduler of `states` (which must outlive it); the timer is off, its
    // interval 50 ms.
    explicit TActionHandler(TActionStates& states);
    ~TActionHandler();
    TActionHandler(const TActionHandler&) = delete;
    TActionHandler& operator=(const TActionHandler&) = delete;

    // The program-wide scheduler (of TActionStates::Instance()); first used on
    // the main thread, which owns its timer.
    static TActionHandler& Instance();

    // Appends `receiver` to the receiver list.
    void AddReceiver(IReadStateInfo* receiver);
    // Removes the first registration of `receiver`; nothing when none.
    void RemoveReceiver(IReadStateInfo* receiver);

    // Turns the timer on with the current interval. After StopTimer, states
    // are handed out again (the program's windows started anew in the same
    // process, as the window tests and the picture gallery do).
    void StartTimer();
    // At closing: no state is handed out any more and every running state is
    // told to cancel (the cancel flag is raised now and by every later tick
    // that finds a state running). The timer keeps ticking while work runs.
    // Does not wait: the closing code waits for TActionStates::IsAnyRunning()
    // to turn false.
    void StopTimer();

    // One tick: what the timer runs. Public so that tests drive the scheduler
    // tick by tick. A tick started from inside a receiver's call does nothing.
    void Tick();
    // Brings the running timer's next tick forward to the moment the main
    // thread's event loop is free, for work the user waits for (a preview
    // just planned or just ended): the interval's wait would come on top of
    // it. Nothing before StartTimer (tests that tick by hand).
    // Thread-safe; requests before that tick make one.
    void TickSoon();

    // The state that the rules select now, if any (no side effects).
    std::optional<TActionStateId> SelectNext() const;
    // The first running state in the order of the running-state search, if any.
    std::optional<TActionStateId> FindRunning() const;
    // True while the shown file list is due to change (rows removed and not
    // yet taken out, a rebuild planned or running): until the new list
    // lands, the old one still holds files that left it. Writing waits.
    bool IsListUpdatePending() const;
    // True when the running state `running` is to be canceled now.
    bool CancelRuleHolds(TActionStateId running) const;

    bool Enabled() const { return FEnabled; }
    // True while a tick tells the receivers (main thread): what runs now runs
    // inside a receiver's call, as work done on the main thread does.
    bool IsTellingReceivers() const { return FInTick; }
    bool TimerActive() const { return FTimer.isActive(); }
    // The timer's current interval in ms.
    int Interval() const { return FTimer.interval(); }
    int IdleCount() const { return FIdleCount; }
    TActionStates& States() { return FStates; }

private:
    const TActionState& S(TActionStateId id) const { return FStates.State(id); }
    TActionStateId ClearFirst(TActionStateId id) const;
    void TellReceivers();
    void RestartTimer(int interval);

    TActionStates& FStates;
    TReceiverRegistry<IReadStateInfo> FReceivers;
    QTimer FTimer;
    bool FEnabled = true;
    // StartTimer was called: the timer drives the ticks (main thread only).
    bool FTimerStarted = false;
    int32_t FIdleCount = 0;
    bool FInTick = false;
    std::atomic<bool> FTickSoonAsked{ false };
};

} // namespace pyrax
