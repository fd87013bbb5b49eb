/*
 * Carries out the work scheduler: a replaceable millisecond clock feeds a stamp source whose
 * stamps only rise, every action state is stamped from it, and TActionHandler runs Tick on a
 * single-shot timer. A tick first looks for a running state and raises the shared cancel flag when
 * CancelRuleHolds says so. Otherwise SelectNext walks a fixed chain of rules that compare the
 * states' stamps, and the chosen state's name is published before the receivers are told. When
 * nothing is due, the name is cleared once and idle ticks are counted until ReportIdle is due.
 * Each tick re-arms the timer itself, at 30 ms after work and 50 ms when idle.
 */
#include "engine/events/actionhandler.h"

#include "engine/events/messages.h"
#include "runtime/system/system.h"

#include <QtCore/QMutexLocker>

#include <algorithm>
#include <limits>

namespace pyrax {

namespace {

int64_t ProgramClockMSecs()
{
    return GetNowMSecs();
}

// An atomic function pointer, because worker threads stamp their states through it while tests may
// swap the clock.
std::atomic<TMSecsClock> GClock{ &ProgramClockMSecs };

using Id = TActionStateId;

// The order in which a tick looks for the running state.
constexpr Id RunningSearchOrder[] = {
    Id::AddItems,
    Id::CancelAddItems,
    Id::DelItems,
    Id::CheckFileParameters,
    Id::ClearList,
    Id::UpdateList,
    Id::CalculateFullPreview,
    Id::CalculateSelPreview,
    Id::CalculateTextPreview,
    Id::ClearFileLv,
    Id::FillFileLv,
    Id::ClearFilteredLv,
    Id::FillFilteredLv,
    Id::UpdateDisplayStates,
    Id::UpdateDescrControls,
    Id::UpdatePreview,
    Id::WriteFiles,
    Id::CheckProcessingState,
    Id::ReportIdle,
};
// Keeps the search order in step with the state list, so every state is found when it runs.
static_assert(std::size(RunningSearchOrder) == ActionStateCount);

// Resets a flag when the scope ends, also when a receiver throws.
struct TFlagGuard {
    bool& Flag;
    explicit TFlagGuard(bool& flag) : Flag(flag) { Flag = true; }
    ~TFlagGuard() { Flag = false; }
};

} // namespace

void SetActionStateClock(TMSecsClock clock)
{
    GClock.store(clock ? clock : &ProgramClockMSecs);
}

int64_t ActionStateClockNow()
{
    return GClock.load()();
}

// The compare-exchange loop makes the stamps rise strictly across threads. With a clock of 100 and
// a last stamp of 100, the stamp is 101; with a clock of 105 and a last stamp of 101, it is 105.
// On a lost race, last is reloaded and the stamp is worked out again.
int64_t TStampSource::Next()
{
    const int64_t now = ActionStateClockNow();
    int64_t last = FLast.load();
    int64_t stamp;
    do {
        stamp = std::max(now, last + 1);
    } while (!FLast.compare_exchange_weak(last, stamp));
    return stamp;
}

TActionState::TActionState(QString description, TStampSource& stamps)
    : FDescription(std::move(description))
    , FStamps(stamps)
{
}

void TActionState::MarkAsPlanned()
{
    FPlanned.store(FStamps.Next());
}

void TActionState::MarkAsStarted()
{
    FStarted.store(FStamps.Next());
}

void TActionState::MarkAsExecuted()
{
    FExecuted.store(FStamps.Next());
}

// Executed becomes equal to Started, so IsRunning turns false, while Planned is left alone and a
// later plan keeps NeedsUpdate true.
void TActionState::MarkAsCanceled()
{
    FExecuted.store(FStarted.load());
}

TActionStates::TActionStates()
{
// Each state is stored at the index of its enum value and shares the one FStamps, so stamps of
// different states can be compared with each other.
#define PYRAX_ACTION_STATE_CREATE_(name)                                                                               \
    FStates[static_cast<int>(TActionStateId::name)] = std::make_unique<TActionState>(QStringLiteral(#name), FStamps);
    PYRAX_ACTION_STATE_LIST(PYRAX_ACTION_STATE_CREATE_)
#undef PYRAX_ACTION_STATE_CREATE_
}

TActionStates& TActionStates::Instance()
{
    static TActionStates instance;
    return instance;
}

bool TActionStates::IsAnyRunning() const
{
    return std::any_of(FStates.begin(), FStates.end(), [](const auto& state) { return state->IsRunning(); });
}

TActionHandler::TActionHandler(TActionStates& states) : FStates(states)
{
    FTimer.setSingleShot(true);
    FTimer.setInterval(IdleInterval);
    // The timer is the connection's context object, so Tick runs in the timer's thread.
    QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this]() { Tick(); });
}

TActionHandler::~TActionHandler()
{
    FTimer.stop();
}

TActionHandler& TActionHandler::Instance()
{
    static TActionHandler instance(TActionStates::Instance());
    return instance;
}

void TActionHandler::AddReceiver(IReadStateInfo* receiver)
{
    FReceivers.Add(receiver);
}

void TActionHandler::RemoveReceiver(IReadStateInfo* receiver)
{
    FReceivers.Remove(receiver);
}

void TActionHandler::StartTimer()
{
    FEnabled = true;
    FTimerStarted = true;
    FTimer.start();
}

void TActionHandler::StopTimer()
{
    FEnabled = false;
    // The timer is not stopped: later ticks keep raising cancel while work runs.
    FStates.RaiseCancel();
}

void TActionHandler::RestartTimer(int interval)
{
    // start(interval) sets the new interval and restarts the single-shot timer.
    FTimer.start(interval);
}

void TActionHandler::TellReceivers()
{
    // Receivers may unregister themselves or others while they are told; a
    // registration removed before its turn is skipped.
    FReceivers.ForEach([](IReadStateInfo* receiver) {
        // Once the application is being destroyed, receivers are no longer called.
        if (IsApplicationDestroying())
            return false;
        receiver->OnStateChanged();
        return true;
    });
}

void TActionHandler::Tick()
{
    // A receiver may run a nested event loop (a modal window, waiting for
    // written files); the timer is off meanwhile, and a tick started from
    // inside one does nothing.
    if (FInTick)
        return;
    // The guard clears FInTick even if a receiver throws, so later ticks are not locked out.
    TFlagGuard inTick(FInTick);
    // Stopped for the whole tick, so a nested event loop inside a receiver gets no timer tick.
    FTimer.stop();

    // While a state runs, nothing new is handed out: this is what lets only one state run at a
    // time.
    if (const auto running = FindRunning()) {
        if (CancelRuleHolds(*running))
            FStates.RaiseCancel();
        FIdleCount = 0;
        RestartTimer(BusyInterval);
        return;
    }

    if (const auto next = SelectNext()) {
        FStates.FActionToExecute = S(*next).Description();
        // The flag is lowered before receivers are told, so the new work does not start out
        // canceled.
        FStates.LowerCancel();
        TellReceivers();
        FIdleCount = 0;
        RestartTimer(BusyInterval);
        return;
    }

    // Nothing is due but a name is still published: it is cleared and told once. When disabled,
    // the tick returns without re-arming, so the single-shot timer stays off.
    if (!FStates.FActionToExecute.isEmpty()) {
        FStates.FActionToExecute.clear();
        if (!FEnabled)
            return;
        // The empty name tells progress displays that the work in hand ended.
        TellReceivers();
        RestartTimer(IdleInterval);
        return;
    }

    // Counts up to the int32 maximum and stays there; SelectNext hands out ReportIdle only when
    // the count equals IdleTicksToReport.
    if (FIdleCount < std::numeric_limits<int32_t>::max())
        ++FIdleCount;
    RestartTimer(IdleInterval);
}

void TActionHandler::TickSoon()
{
    // exchange merges repeated requests into one queued call until that call clears the flag.
    if (FTickSoonAsked.exchange(true))
        return;
    QMetaObject::invokeMethod(
        &FTimer,
        [this] {
            FTickSoonAsked = false;
            // A test that ticks by hand leaves the timer armed by its ticks,
            // but never started it: its ticks stay its own.
            if (FTimerStarted && FTimer.isActive())
                FTimer.start(0);
        },
        Qt::QueuedConnection);
}

std::optional<TActionStateId> TActionHandler::FindRunning() const
{
    for (const Id id : RunningSearchOrder)
        if (S(id).IsRunning())
            return id;
    return std::nullopt;
}

// Before the file store changes, a list view that has been filled since its last clear is cleared
// first. If ClearFileLv was executed at 100 and FillFileLv at 150, ClearFileLv comes first; at
// start both are 0, and 0 <= 0 also picks the clear.
TActionStateId TActionHandler::ClearFirst(TActionStateId id) const
{
    if (S(Id::ClearFileLv).Executed() <= S(Id::FillFileLv).Executed())
        return Id::ClearFileLv;
    if (S(Id::ClearFilteredLv).Executed() <= S(Id::FillFilteredLv).Executed())
        return Id::ClearFilteredLv;
    return id;
}

std::optional<TActionStateId> TActionHandler::SelectNext() const
{
    if (!FEnabled)
        return std::nullopt;

    const auto E = [this](Id id) { return S(id).Executed(); };
    const auto P = [this](Id id) { return S(id).Planned(); };
    const auto NU = [this](Id id) { return S(id).NeedsUpdate(); };

    // The latest change of the file store.
    const int64_t M = std::max({ E(Id::WriteFiles), E(Id::ClearList), E(Id::AddItems), E(Id::CancelAddItems),
                                 E(Id::DelItems), E(Id::CheckFileParameters), E(Id::UpdateList) });

    // Earlier rules take precedence: clearing the list comes before canceling the adding, which
    // comes before adding.
    if (NU(Id::ClearList))
        return ClearFirst(Id::ClearList);
    if (NU(Id::CancelAddItems))
        return Id::CancelAddItems;
    if (NU(Id::AddItems))
        return ClearFirst(Id::AddItems);
    // Every adding and every writing of files is followed by a file check ...
    if (NU(Id::CheckFileParameters) || E(Id::CheckFileParameters) < E(Id::AddItems)
        || E(Id::CheckFileParameters) < E(Id::WriteFiles))
        return ClearFirst(Id::CheckFileParameters);
    // ... and every file check by removing the rejected files.
    if (E(Id::DelItems) < E(Id::CheckFileParameters) || NU(Id::DelItems))
        return ClearFirst(Id::DelItems);
    // The list is rebuilt after any change to the store and after every full preview.
    if (E(Id::UpdateList) < M || E(Id::UpdateList) < E(Id::CalculateFullPreview) || NU(Id::UpdateList))
        return ClearFirst(Id::UpdateList);
    if (E(Id::FillFileLv) < M || NU(Id::FillFileLv))
        return Id::FillFileLv;
    if (E(Id::FillFilteredLv) < M || NU(Id::FillFilteredLv))
        return Id::FillFilteredLv;
    if (E(Id::CalculateSelPreview) < E(Id::AddItems) || NU(Id::CalculateSelPreview))
        return Id::CalculateSelPreview;
    if (NU(Id::CalculateTextPreview))
        return Id::CalculateTextPreview;
    // The planned stamps count here as well, and the test is <=. If a selection preview was
    // executed at 200 and UpdatePreview at 200 too, UpdatePreview is due again.
    if (E(Id::UpdatePreview) <= std::max(E(Id::CalculateSelPreview), P(Id::CalculateSelPreview))
        || E(Id::UpdatePreview) <= std::max(E(Id::CalculateTextPreview), P(Id::CalculateTextPreview)))
        return Id::UpdatePreview;
    if (E(Id::CalculateFullPreview) < E(Id::AddItems) || NU(Id::CalculateFullPreview))
        return Id::CalculateFullPreview;
    if (E(Id::UpdateDisplayStates) < M || E(Id::UpdateDisplayStates) < E(Id::CalculateFullPreview)
        || E(Id::UpdateDisplayStates) < E(Id::CalculateSelPreview) || NU(Id::UpdateDisplayStates))
        return Id::UpdateDisplayStates;
    if (E(Id::UpdateDescrControls) < E(Id::UpdateDisplayStates))
        return Id::UpdateDescrControls;
    if (NU(Id::WriteFiles))
        return Id::WriteFiles;
    if (E(Id::CheckProcessingState) < M || NU(Id::CheckProcessingState))
        return Id::CheckProcessingState;
    // The test is ==, so ReportIdle is due only on the tick whose count is exactly
    // IdleTicksToReport.
    if (FIdleCount == IdleTicksToReport)
        return Id::ReportIdle;
    return std::nullopt;
}

// Uses the DelItems and UpdateList rules of SelectNext, and also counts those two states as
// pending while they are planned or running.
bool TActionHandler::IsListUpdatePending() const
{
    const auto E = [this](Id id) { return S(id).Executed(); };
    const auto Due = [this](Id id) { return S(id).NeedsUpdate() || S(id).IsRunning(); };
    // The rules of SelectNext() that lead to removing rows and rebuilding
    // the lists, and those two states planned or running.
    const int64_t M = std::max({ E(Id::WriteFiles), E(Id::ClearList), E(Id::AddItems), E(Id::CancelAddItems),
                                 E(Id::DelItems), E(Id::CheckFileParameters), E(Id::UpdateList) });
    return Due(Id::DelItems) || Due(Id::UpdateList) || E(Id::DelItems) < E(Id::CheckFileParameters)
           || E(Id::UpdateList) < M || E(Id::UpdateList) < E(Id::CalculateFullPreview);
}

bool TActionHandler::CancelRuleHolds(TActionStateId running) const
{
    // Once disabled, any running work is to be canceled.
    if (!FEnabled)
        return true;
    const auto NU = [this](Id id) { return S(id).NeedsUpdate(); };
    switch (running) {
    case Id::AddItems:
        return NU(Id::ClearList) || NU(Id::CancelAddItems);
    case Id::CheckFileParameters:
        return NU(Id::AddItems) || NU(Id::ClearList);
    case Id::UpdateList:
        return NU(Id::AddItems) || NU(Id::DelItems) || NU(Id::ClearList) || NU(Id::CheckFileParameters);
    case Id::CalculateFullPreview:
    case Id::CalculateSelPreview:
    case Id::CalculateTextPreview:
        // Previews are also canceled when they themselves are planned again, so a newer request
        // replaces the running one.
        return NU(Id::AddItems) || NU(Id::DelItems) || NU(Id::ClearList) || NU(Id::CheckFileParameters) || NU(running);
    default:
        // Any other work runs to its end.
        return false;
    }
}

} // namespace pyrax
