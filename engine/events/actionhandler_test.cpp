/*
 * Tests for a scheduler that, on each Tick, picks one action state from TActionStates, publishes
 * its name through ActionToExecute and tells every registered IReadStateInfo receiver through
 * OnStateChanged. TRig bundles the states, the scheduler and a fake set of owners (TOwners) that
 * start and end the handed-out work from inside the notification. Tests drive Tick by hand, mark
 * states planned, started, executed or canceled directly, and compare the sequence of handed-out
 * names. SchedulerTest installs a fake clock for the stamps and removes it on teardown. The tests
 * cover precedence, cancelling, list-update pending, the timer interval, idle reporting, stopping,
 * and receiver bookkeeping.
 */
#include "engine/events/actionhandler.h"

#include "engine/events/messages.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using Id = TActionStateId;

// Time returned by FakeClock; tests assign it to control stamps, and it is never reset, so a later
// test sees the last value set.
int64_t GFakeNow = 1000;
// Once installed with SetActionStateClock, stamps come from here;
// StampsFollowTheClockAndNeverRepeat shows that two stamps taken without the clock moving still
// differ.
int64_t FakeClock()
{
    return GFakeNow;
}

// Plays the owners of all states: records every name handed out (also the
// empty one) and, depending on the mode, starts and ends the work at once.
class TOwners : public IReadStateInfo {
public:
    // Execute starts and ends the work at once; StartOnly only starts it, so the state stays
    // running as if a worker thread still had it; Ignore records the name and touches nothing,
    // leaving the state unstarted.
    enum class TMode { Execute, StartOnly, Ignore };

    // Holds a reference, so the states must outlive this object.
    explicit TOwners(TActionStates& states) : FStates(states) {}

    // An empty name means the last hand-out ended; it is recorded in Told but there is no state to
    // mark.
    void OnStateChanged() override
    {
        const QString name = FStates.ActionToExecute();
        Told << name;
        if (name.isEmpty() || Mode == TMode::Ignore)
            return;
        TActionState& state = StateNamed(name);
        state.MarkAsStarted();
        if (Mode == TMode::Execute)
            state.MarkAsExecuted();
    }

    // Linear search over every id, matching by Description, which is the string the scheduler
    // hands out. On a miss the test is failed, and the ReportIdle state is returned only so the
    // caller still gets a reference.
    TActionState& StateNamed(const QString& name)
    {
        for (int i = 0; i < ActionStateCount; ++i) {
            TActionState& state = FStates.State(static_cast<Id>(i));
            if (state.Description() == name)
                return state;
        }
        ADD_FAILURE() << "no state " << name.toStdString();
        return FStates.ReportIdle();
    }

    // May be switched between ticks; it affects only the next notification.
    TMode Mode = TMode::Execute;
    // Every name told, in order, empty ones included, so tests can check both what was handed out
    // and when the end was reported.
    QStringList Told;

private:
    TActionStates& FStates;
};

// Run is Start followed by Execute, i.e. a complete pass of the work.
enum class TOpKind { Plan, Start, Execute, Cancel, Run };
struct TOp {
    TOpKind Kind;
    Id State;
};
// Shorthand for marking a state planned.
TOp Plan(Id id)
{
    return { TOpKind::Plan, id };
}
// Shorthand for a finished run, as if the state was started and executed.
TOp Done(Id id)
{
    return { TOpKind::Run, id };
}

// A scheduler with its states and owners.
class TRig {
public:
    // Members are built in declaration order, so States exists before Handler and Owners bind to
    // it; the owners are registered only after all three are built.
    TRig() { Handler.AddReceiver(&Owners); }

    // The description is what ActionToExecute reports, so expected names are built from it.
    QString Name(Id id) { return States.State(id).Description(); }

    // Marks are applied in the given order, and each mark takes a newer stamp, so the order of ops
    // decides which mark counts as latest.
    void Apply(const std::vector<TOp>& ops)
    {
        for (const TOp& op : ops) {
            TActionState& state = States.State(op.State);
            switch (op.Kind) {
            case TOpKind::Plan:
                state.MarkAsPlanned();
                break;
            case TOpKind::Start:
                state.MarkAsStarted();
                break;
            case TOpKind::Execute:
                state.MarkAsExecuted();
                break;
            case TOpKind::Cancel:
                state.MarkAsCanceled();
                break;
            case TOpKind::Run:
                state.MarkAsStarted();
                state.MarkAsExecuted();
                break;
            }
        }
    }

    // Ticks with owners that do every piece of work at once, until a tick hands
    // out nothing; returns the names handed out.
    QStringList Drain()
    {
        // Names handed out by each tick, excluding the final empty one that marks rest.
        QStringList handedOut;
        // The cap of 100 ticks turns a scheduler that keeps handing out work into a test failure
        // instead of an endless loop.
        for (int i = 0; i < 100; ++i) {
            Handler.Tick();
            if (States.ActionToExecute().isEmpty())
                return handedOut;
            handedOut << States.ActionToExecute();
        }
        // Reached only if 100 ticks in a row each handed out something.
        ADD_FAILURE() << "the scheduler never came to rest";
        return handedOut;
    }

    // Everything done once, and both list views cleared, so that no clearing
    // comes first.
    void SettleWithViewsCleared()
    {
        // Draining fills both list views; marking their clearings done afterwards makes the clear
        // stamps newer than the fill stamps, so the views no longer count as filled.
        Drain();
        Apply({ Done(Id::ClearFileLv), Done(Id::ClearFilteredLv) });
        // Forgets the names from settling so tests see only what follows.
        Owners.Told.clear();
    }

    // One tick whose hand-out nobody takes; returns the name handed out.
    QString PeekNext()
    {
        // With Ignore, the hand-out stays unstarted, so the scheduler's choice can be read without
        // any work being done.
        Owners.Mode = TOwners::TMode::Ignore;
        Handler.Tick();
        // Restores the default mode even though the caller may have set another.
        Owners.Mode = TOwners::TMode::Execute;
        return States.ActionToExecute();
    }

    // Declared before Handler and Owners, which both take a reference to it.
    TActionStates States;
    TActionHandler Handler{ States };
    TOwners Owners{ States };
};

// Inherits TRig so each test uses the rig members directly.
class SchedulerTest : public ::testing::Test, public TRig {
protected:
    // Every stamp in the tests comes from GFakeNow unless a test removes the clock.
    SchedulerTest() { SetActionStateClock(&FakeClock); }
    // Passing nullptr removes the fake clock so it does not reach beyond this fixture.
    ~SchedulerTest() override { SetActionStateClock(nullptr); }
};

TEST_F(SchedulerTest, StampsFollowTheClockAndNeverRepeat)
{
    // A fresh state has no plan and no start, so it neither needs an update nor runs.
    TActionState& state = States.AddItems();
    EXPECT_FALSE(state.NeedsUpdate());
    EXPECT_FALSE(state.IsRunning());
    GFakeNow = 5000;
    state.MarkAsStarted();
    state.MarkAsPlanned(); // within the same millisecond
    EXPECT_GE(state.Started(), 5000);
    // The plan is stamped later than the start, so the state needs an update and is still running
    // (started, not executed).
    EXPECT_GT(state.Planned(), state.Started());
    EXPECT_TRUE(state.NeedsUpdate());
    EXPECT_TRUE(state.IsRunning());
    // Canceling sets the executed stamp to the start stamp, so the run ends, but the later plan
    // still asks for another run.
    state.MarkAsCanceled();
    EXPECT_EQ(state.Executed(), state.Started());
    EXPECT_FALSE(state.IsRunning());
    EXPECT_TRUE(state.NeedsUpdate());
    GFakeNow = 9000;
    // Executing takes the clock's time, here 9000, which is newer than the plan at about 5000, so
    // nothing more is due.
    state.MarkAsExecuted();
    EXPECT_EQ(state.Executed(), 9000);
    // Marking states hands out nothing; only a Tick sets ActionToExecute.
    EXPECT_EQ(States.ActionToExecute(), QString());
    EXPECT_EQ(Name(Id::CheckFileParameters), u"CheckFileParameters");
}

TEST_F(SchedulerTest, StampsWrittenByAWorkerThreadAreSeenWhole)
{
    // This test works without the fake clock; the fixture's destructor clears it again anyway.
    SetActionStateClock(nullptr);
    TActionState& state = States.CalculateFullPreview();
    state.MarkAsPlanned();
    // The worker stamps start and end; join makes those writes visible to this thread before the
    // checks below.
    std::thread worker([&] {
        state.MarkAsStarted();
        state.MarkAsExecuted();
    });
    worker.join();
    EXPECT_GT(state.Executed(), state.Started());
    EXPECT_GT(state.Started(), state.Planned());
    // Executed is newer than Planned, so nothing is due.
    EXPECT_FALSE(state.NeedsUpdate());
}

TEST_F(SchedulerTest, AtStartTheEmptyPreviewIsShownOnce)
{
    // The only work due on a fresh scheduler is one showing of the empty preview; Drain stops at
    // the following empty hand-out.
    EXPECT_EQ(Drain(), QStringList({ u"UpdatePreview"_s }));
}

TEST_F(SchedulerTest, OrderOfPrecedence)
{
    // In each case the state planned last is the one expected, so the order shown comes from
    // precedence, not from plan time; Done entries show work that a finished state brings after
    // it.
    struct Case {
        const char* name;
        std::vector<TOp> ops; // applied to a settled scheduler with cleared views
        Id expected;
    };
    const Case cases[] = {
        { "clearing the list before canceling the adding",
          { Plan(Id::CancelAddItems), Plan(Id::ClearList) },
          Id::ClearList },
        { "canceling the adding before adding", { Plan(Id::AddItems), Plan(Id::CancelAddItems) }, Id::CancelAddItems },
        { "adding before the file check", { Plan(Id::CheckFileParameters), Plan(Id::AddItems) }, Id::AddItems },
        { "the file check before removing",
          { Plan(Id::DelItems), Plan(Id::CheckFileParameters) },
          Id::CheckFileParameters },
        { "adding is followed by a file check", { Done(Id::AddItems) }, Id::CheckFileParameters },
        { "writing is followed by a file check", { Done(Id::WriteFiles) }, Id::CheckFileParameters },
        { "after writing, clearing the list comes first",
          { Done(Id::WriteFiles), Plan(Id::ClearList) },
          Id::ClearList },
        { "after writing, canceling the adding comes first",
          { Done(Id::WriteFiles), Plan(Id::CancelAddItems) },
          Id::CancelAddItems },
        { "after writing, adding comes first", { Done(Id::WriteFiles), Plan(Id::AddItems) }, Id::AddItems },
        { "removing before updating the list", { Plan(Id::UpdateList), Plan(Id::DelItems) }, Id::DelItems },
        { "a file check is followed by removing", { Done(Id::CheckFileParameters) }, Id::DelItems },
        { "updating the list before filling the file view",
          { Plan(Id::FillFileLv), Plan(Id::UpdateList) },
          Id::UpdateList },
        { "removing is followed by updating the list", { Done(Id::DelItems) }, Id::UpdateList },
        { "a full preview is followed by updating the list", { Done(Id::CalculateFullPreview) }, Id::UpdateList },
        { "the file view before the filtered view",
          { Plan(Id::FillFilteredLv), Plan(Id::FillFileLv) },
          Id::FillFileLv },
        { "the filtered view before the selected file's preview",
          { Plan(Id::CalculateSelPreview), Plan(Id::FillFilteredLv) },
          Id::FillFilteredLv },
        { "the selected file's preview before the free text's",
          { Plan(Id::CalculateTextPreview), Plan(Id::CalculateSelPreview) },
          Id::CalculateSelPreview },
        { "the free text's preview before the full preview",
          { Plan(Id::CalculateFullPreview), Plan(Id::CalculateTextPreview) },
          Id::CalculateTextPreview },
        { "showing a computed selected preview before the full preview",
          { Done(Id::CalculateSelPreview), Plan(Id::CalculateFullPreview) },
          Id::UpdatePreview },
        { "showing a computed free-text preview before the full preview",
          { Done(Id::CalculateTextPreview), Plan(Id::CalculateFullPreview) },
          Id::UpdatePreview },
        { "the full preview before the display states",
          { Plan(Id::UpdateDisplayStates), Plan(Id::CalculateFullPreview) },
          Id::CalculateFullPreview },
        { "the display states before writing",
          { Plan(Id::WriteFiles), Plan(Id::UpdateDisplayStates) },
          Id::UpdateDisplayStates },
        { "a shown selected preview is followed by the display states",
          { Done(Id::CalculateSelPreview), Done(Id::UpdatePreview) },
          Id::UpdateDisplayStates },
        { "the description controls follow the display states, before writing",
          { Done(Id::UpdateDisplayStates), Plan(Id::WriteFiles) },
          Id::UpdateDescrControls },
        { "writing before the processing state",
          { Plan(Id::CheckProcessingState), Plan(Id::WriteFiles) },
          Id::WriteFiles },
        { "the processing state", { Plan(Id::CheckProcessingState) }, Id::CheckProcessingState },
    };
    // Each case uses a fresh rig, so no stamp or run from one case leaks into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRig rig;
        rig.SettleWithViewsCleared();
        // SelectNext returns an empty optional when nothing is due, which proves the settled rig
        // starts from rest.
        ASSERT_FALSE(rig.Handler.SelectNext().has_value());
        rig.Apply(c.ops);
        // PeekNext leaves the chosen state unstarted, so only the choice is compared.
        EXPECT_EQ(rig.PeekNext(), rig.Name(c.expected));
    }
}

TEST_F(SchedulerTest, FilledViewsAreClearedFirst)
{
    // Draining fills both views, so every kind of work below except CancelAddItems must first hand
    // out the two clearings.
    Drain(); // the views count as filled: never cleared since their last filling
    struct Case {
        const char* name;
        Id planned;
        QStringList handedOut;
    };
    const Case cases[] = {
        { "clearing the list", Id::ClearList, { u"ClearFileLv"_s, u"ClearFilteredLv"_s, u"ClearList"_s } },
        { "adding", Id::AddItems, { u"ClearFileLv"_s, u"ClearFilteredLv"_s, u"AddItems"_s } },
        { "the file check",
          Id::CheckFileParameters,
          { u"ClearFileLv"_s, u"ClearFilteredLv"_s, u"CheckFileParameters"_s } },
        { "removing", Id::DelItems, { u"ClearFileLv"_s, u"ClearFilteredLv"_s, u"DelItems"_s } },
        { "updating the list", Id::UpdateList, { u"ClearFileLv"_s, u"ClearFilteredLv"_s, u"UpdateList"_s } },
        { "canceling the adding (no clearing)", Id::CancelAddItems, { u"CancelAddItems"_s } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refills both views each round, since the previous round cleared them.
        Apply({ Done(Id::FillFileLv), Done(Id::FillFilteredLv) });
        States.State(c.planned).MarkAsPlanned();
        QStringList handedOut;
        // Ticks exactly as often as names are expected, so a missing or extra clearing shows up as
        // a mismatched list.
        for (int i = 0; i < c.handedOut.size(); ++i) {
            Handler.Tick();
            handedOut << States.ActionToExecute();
        }
        EXPECT_EQ(handedOut, c.handedOut);
        // Finishes the chain started by the planned state so the next round starts from rest.
        Drain();
    }
}

TEST_F(SchedulerTest, AddingFilesWalksTheWholeChain)
{
    Drain();
    Apply({ Plan(Id::AddItems) });
    const QStringList clearViews{ u"ClearFileLv"_s, u"ClearFilteredLv"_s };
    // After the full preview, UpdateList is due again, and because the views were filled in the
    // first pass, both clearings come before the second UpdateList.
    const QStringList expected =
        clearViews + QStringList{ u"AddItems"_s,
                                  u"CheckFileParameters"_s,
                                  u"DelItems"_s,
                                  u"UpdateList"_s,
                                  u"FillFileLv"_s,
                                  u"FillFilteredLv"_s,
                                  u"CalculateSelPreview"_s,
                                  u"UpdatePreview"_s,
                                  u"CalculateFullPreview"_s }
        + clearViews + QStringList{ u"UpdateList"_s,          u"FillFileLv"_s,          u"FillFilteredLv"_s,
                                    u"UpdateDisplayStates"_s, u"UpdateDescrControls"_s, u"CheckProcessingState"_s };
    EXPECT_EQ(Drain(), expected);
}

TEST_F(SchedulerTest, OnlyOneStateRunsAtATime)
{
    // Settling first keeps clearings out of the hand-out, so WriteFiles is chosen at once.
    SettleWithViewsCleared();
    Apply({ Plan(Id::WriteFiles) });
    // WriteFiles stays running across the next ticks.
    Owners.Mode = TOwners::TMode::StartOnly; // the work goes on in a thread
    Handler.Tick();
    ASSERT_EQ(States.ActionToExecute(), u"WriteFiles");
    Apply({ Plan(Id::CheckProcessingState), Plan(Id::FillFileLv) });
    // Three ticks while the write runs: none may hand out the newly planned states.
    for (int i = 0; i < 3; ++i)
        Handler.Tick();
    EXPECT_EQ(Owners.Told, QStringList({ u"WriteFiles"_s }));
    // Neither CheckProcessingState nor FillFileLv cancels a running write, matching the
    // CancelRules table.
    EXPECT_FALSE(States.IsCanceled());
    // Only Execute, since the state was already started.
    Apply({ { TOpKind::Execute, Id::WriteFiles } });
    Owners.Mode = TOwners::TMode::Execute;
    Handler.Tick();
    // The file check that follows a write outranks both states planned during the write.
    EXPECT_EQ(States.ActionToExecute(), u"CheckFileParameters"); // follows every writing
}

TEST_F(SchedulerTest, CancelRules)
{
    struct Case {
        Id running;
        Id planned;
        bool cancels;
    };
    // For a running state and a newly planned one, whether planning raises the cancel flag.
    const Case cases[] = {
        { Id::AddItems, Id::ClearList, true },
        { Id::AddItems, Id::CancelAddItems, true },
        { Id::AddItems, Id::AddItems, false },
        { Id::AddItems, Id::DelItems, false },
        { Id::AddItems, Id::CheckFileParameters, false },
        { Id::CheckFileParameters, Id::AddItems, true },
        { Id::CheckFileParameters, Id::ClearList, true },
        { Id::CheckFileParameters, Id::CancelAddItems, false },
        { Id::CheckFileParameters, Id::DelItems, false },
        { Id::CheckFileParameters, Id::CheckFileParameters, false },
        { Id::UpdateList, Id::AddItems, true },
        { Id::UpdateList, Id::DelItems, true },
        { Id::UpdateList, Id::ClearList, true },
        { Id::UpdateList, Id::CheckFileParameters, true },
        { Id::UpdateList, Id::UpdateList, false },
        { Id::UpdateList, Id::CancelAddItems, false },
        { Id::UpdateList, Id::CalculateFullPreview, false },
        { Id::DelItems, Id::ClearList, false },
        { Id::CancelAddItems, Id::ClearList, false },
        { Id::ClearList, Id::AddItems, false },
        { Id::WriteFiles, Id::ClearList, false },
        { Id::WriteFiles, Id::AddItems, false },
        { Id::WriteFiles, Id::WriteFiles, false },
        { Id::FillFileLv, Id::ClearList, false },
        { Id::UpdatePreview, Id::CalculateSelPreview, false },
        { Id::CheckProcessingState, Id::AddItems, false },
    };
    // Adds, for each of the three previews: canceled by adding, removing, clearing, the file check
    // or its own replanning; not by the others listed. The three lines after the loop add that no
    // preview cancels another kind of preview.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const Id preview : { Id::CalculateFullPreview, Id::CalculateSelPreview, Id::CalculateTextPreview }) {
        for (const Id planned : { Id::AddItems, Id::DelItems, Id::ClearList, Id::CheckFileParameters, preview })
            all.push_back({ preview, planned, true });
        for (const Id planned :
             { Id::CancelAddItems, Id::UpdateList, Id::WriteFiles, Id::FillFileLv, Id::UpdateDisplayStates })
            all.push_back({ preview, planned, false });
    }
    all.push_back({ Id::CalculateFullPreview, Id::CalculateSelPreview, false });
    all.push_back({ Id::CalculateSelPreview, Id::CalculateTextPreview, false });
    all.push_back({ Id::CalculateTextPreview, Id::CalculateFullPreview, false });

    for (const Case& c : all) {
        SCOPED_TRACE((Name(c.running) + u" running, planned: "_s + Name(c.planned)).toStdString());
        // A scheduler without receivers, so nothing is started or ended except by the marks below.
        TActionStates states;
        TActionHandler handler(states);
        handler.Tick(); // hands out the start's preview showing; nobody takes it
        // Marked as running directly, since no owner takes hand-outs here.
        states.State(c.running).MarkAsStarted();
        // Nothing planned yet, so a tick with a running state must not cancel.
        handler.Tick();
        EXPECT_FALSE(states.IsCanceled());
        states.State(c.planned).MarkAsPlanned();
        handler.Tick();
        EXPECT_EQ(states.IsCanceled(), c.cancels);
        // A state is still running, so the scheduler stays at the busy interval whether or not it
        // canceled.
        EXPECT_EQ(handler.Interval(), TActionHandler::BusyInterval);
    }
}

// Writing waits while the shown list is due to change: from the moment rows
// are booked for removal, a filter change plans a rebuild or a file check
// ends, until the rebuild has landed; never for work that leaves the list as
// it is.
TEST_F(SchedulerTest, AListUpdateIsPendingFromItsCauseUntilTheRebuildLands)
{
    const struct {
        const char* Name;
        std::vector<TOp> Ops;
        bool Pending;
    } cases[] = {
        { "at rest", {}, false },
        { "rows booked for removal", { Plan(Id::DelItems) }, true },
        { "rows removed, no rebuild yet", { Plan(Id::DelItems), Done(Id::DelItems) }, true },
        { "rebuild planned (filter)", { Plan(Id::UpdateList) }, true },
        { "rebuild running", { Plan(Id::UpdateList), { TOpKind::Start, Id::UpdateList } }, true },
        { "file check ended", { Done(Id::CheckFileParameters) }, true },
        { "files written", { Done(Id::WriteFiles) }, true },
        { "full preview ended", { Done(Id::CalculateFullPreview) }, true },
        { "rebuild landed", { Plan(Id::DelItems), Done(Id::DelItems), Done(Id::UpdateList) }, false },
        { "preview planned", { Plan(Id::CalculateSelPreview), Plan(Id::UpdatePreview) }, false },
        { "writing planned", { Plan(Id::WriteFiles) }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRig rig;
        rig.SettleWithViewsCleared();
        // A settled rig has no list change due, which each case builds on.
        ASSERT_FALSE(rig.Handler.IsListUpdatePending());
        rig.Apply(c.Ops);
        EXPECT_EQ(rig.Handler.IsListUpdatePending(), c.Pending);
        // Whatever was due, the scheduler's own work ends it (a rebuild
        // running on its worker lands first).
        if (rig.States.UpdateList().IsRunning())
            rig.States.UpdateList().MarkAsExecuted();
        // Drain runs whatever the case planned, with owners that finish each piece at once.
        rig.Drain();
        // After the drain, the scheduler's own work has landed the rebuild.
        EXPECT_FALSE(rig.Handler.IsListUpdatePending());
    }
}

TEST_F(SchedulerTest, AStatePlannedAgainWhileItRunsIsHandedOutAgain)
{
    SettleWithViewsCleared();
    // Covers both ways a run can end: canceled and executed.
    for (const bool canceled : { true, false }) {
        SCOPED_TRACE(canceled ? "run ends canceled" : "run ends executed");
        Apply({ Plan(Id::CalculateSelPreview) });
        // The preview stays running so it can be planned again mid-run.
        Owners.Mode = TOwners::TMode::StartOnly;
        Handler.Tick();
        ASSERT_EQ(States.ActionToExecute(), u"CalculateSelPreview");
        // Planning twice during a run still leads to a single new hand-out below.
        Apply({ Plan(Id::CalculateSelPreview), Plan(Id::CalculateSelPreview) });
        Handler.Tick();
        // Replanning a running preview cancels it, as in CancelRules.
        EXPECT_TRUE(States.IsCanceled());
        // The thread sees the flag and ends.
        Apply({ { canceled ? TOpKind::Cancel : TOpKind::Execute, Id::CalculateSelPreview } });
        // The old run has ended, so this tick hands the state out again; the owner, still in
        // StartOnly, starts the new run.
        Handler.Tick();
        EXPECT_EQ(States.ActionToExecute(), u"CalculateSelPreview");
        EXPECT_FALSE(States.IsCanceled()); // lowered for the new run
        Owners.Mode = TOwners::TMode::Execute;
        // Ends the new run that was started at the previous tick.
        Apply({ { TOpKind::Execute, Id::CalculateSelPreview } });
        // Brings the scheduler to rest before the next case plans again.
        Drain();
    }
}

TEST_F(SchedulerTest, AStateNobodyStartsIsHandedOutAgain)
{
    SettleWithViewsCleared();
    Apply({ Plan(Id::WriteFiles) });
    // An unstarted hand-out keeps its plan newer than its executed stamp, so it is handed out
    // again on the next tick.
    EXPECT_EQ(PeekNext(), u"WriteFiles");
    EXPECT_EQ(PeekNext(), u"WriteFiles");
}

TEST_F(SchedulerTest, TimerIntervalFollowsTheWork)
{
    // Before StartTimer the timer is off and the interval starts at the idle value.
    EXPECT_FALSE(Handler.TimerActive());
    EXPECT_EQ(Handler.Interval(), TActionHandler::IdleInterval);
    Handler.StartTimer();
    EXPECT_TRUE(Handler.TimerActive());
    EXPECT_EQ(Handler.Interval(), TActionHandler::IdleInterval);

    struct Step {
        const char* name;
        std::vector<TOp> before;
        TOwners::TMode mode;
        int interval;
        QString handedOut;
    };
    // The literals 30 and 50 are the intervals expected after a busy tick and an idle tick; the
    // interval changes at the first tick that finds no work.
    const Step steps[] = {
        { "hands out work", {}, TOwners::TMode::StartOnly, 30, u"UpdatePreview"_s },
        { "finds work running", {}, TOwners::TMode::Execute, 30, u"UpdatePreview"_s },
        { "first tick with nothing to do",
          { { TOpKind::Execute, Id::UpdatePreview } },
          TOwners::TMode::Execute,
          50,
          QString() },
        { "idle", {}, TOwners::TMode::Execute, 50, QString() },
        { "hands out work again", { Plan(Id::WriteFiles) }, TOwners::TMode::Execute, 30, u"WriteFiles"_s },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Apply(step.before);
        Owners.Mode = step.mode;
        Handler.Tick();
        EXPECT_TRUE(Handler.TimerActive());
        EXPECT_EQ(Handler.Interval(), step.interval);
        EXPECT_EQ(States.ActionToExecute(), step.handedOut);
    }
}

TEST_F(SchedulerTest, TickSoonBringsTheNextTickForward)
{
    SettleWithViewsCleared();
    Apply({ Plan(Id::WriteFiles) });
    // A scheduler ticked by hand (its timer never started) is left alone.
    Handler.TickSoon();
    // Two turns of the event loop give a posted tick the chance to run, and none must come.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Owners.Told.isEmpty());

    // With the timer running, asked from a worker thread (twice: one tick),
    // the tick comes as soon as the event loop turns rather than after the
    // interval.
    Handler.StartTimer();
    // Requested from another thread, twice; the single name expected below shows the two requests
    // make one tick.
    std::thread worker([this] {
        Handler.TickSoon();
        Handler.TickSoon();
    });
    worker.join();
    // Up to five turns, stopping as soon as the tick has told the owners.
    for (int turn = 0; turn < 5 && Owners.Told.isEmpty(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(Owners.Told, QStringList{ u"WriteFiles"_s });
    // The early tick handed out work, so the interval is the busy one, as after any tick.
    EXPECT_EQ(Handler.Interval(), TActionHandler::BusyInterval) << "the tick set the timer as usual";
}

TEST_F(SchedulerTest, TheEndOfTheWorkIsToldWithAnEmptyName)
{
    Drain();
    // The tick after UpdatePreview ended tells the empty name once.
    EXPECT_EQ(Owners.Told, QStringList({ u"UpdatePreview"_s, QString() }));
    Handler.Tick(); // an idle tick tells nobody
    // A tick that finds nothing and had nothing before tells no one.
    EXPECT_EQ(Owners.Told.size(), 2);
}

TEST_F(SchedulerTest, IdlenessIsReportedAfterExactly50IdleTicks)
{
    Drain();
    Owners.Told.clear();
    // Two rounds show that the count restarts after each report.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Each idle tick adds one, from 1 to 50, with nothing handed out.
        for (int tick = 1; tick <= 50; ++tick) {
            Handler.Tick();
            ASSERT_EQ(Handler.IdleCount(), tick);
            ASSERT_TRUE(States.ActionToExecute().isEmpty());
        }
        // The 51st idle tick hands out ReportIdle and resets the count to 0.
        Handler.Tick();
        EXPECT_EQ(States.ActionToExecute(), u"ReportIdle");
        EXPECT_EQ(Handler.IdleCount(), 0);
        // The owners executed the report at once, so this tick tells the end; it does not count as
        // idle.
        Handler.Tick(); // the report ended: the empty name is told
        EXPECT_EQ(Owners.Told, QStringList({ u"ReportIdle"_s, QString() }));
        EXPECT_EQ(Handler.IdleCount(), 0);
        Owners.Told.clear();
    }
}

TEST_F(SchedulerTest, IdleReportNobodyTakesIsNotRepeated)
{
    Drain();
    for (int tick = 0; tick < 50; ++tick)
        Handler.Tick();
    // The 51st tick hands out ReportIdle, which Ignore leaves unstarted.
    EXPECT_EQ(PeekNext(), u"ReportIdle");
    // Unlike an unstarted WriteFiles, the idle report is not handed out again.
    EXPECT_EQ(PeekNext(), QString());
    EXPECT_EQ(Handler.IdleCount(), 0);
}

TEST_F(SchedulerTest, WorkRestartsTheIdleCount)
{
    Drain();
    // 30 idle ticks, short of the 50 that would report idleness.
    for (int tick = 0; tick < 30; ++tick)
        Handler.Tick();
    Apply({ Plan(Id::CheckProcessingState) });
    Drain();
    // The tick that tells the end of the work leaves the count at 0, as the report test above
    // shows.
    EXPECT_EQ(Handler.IdleCount(), 0);
}

TEST_F(SchedulerTest, StoppingCancelsEveryRunningStateAndHandsOutNothing)
{
    // Repeats for every state id, each with its own states and scheduler; Name uses the fixture's
    // states only for the description.
    for (int i = 0; i < ActionStateCount; ++i) {
        const Id running = static_cast<Id>(i);
        SCOPED_TRACE(Name(running).toStdString());
        TActionStates states;
        TActionHandler handler(states);
        TOwners owners(states);
        handler.AddReceiver(&owners);
        handler.StartTimer();
        states.State(running).MarkAsStarted();
        // Stopping disables the scheduler and raises the cancel flag because a state is running.
        handler.StopTimer();
        EXPECT_FALSE(handler.Enabled());
        EXPECT_TRUE(states.IsCanceled());
        // Lowered only to show that the next tick raises it again while the work still runs.
        states.LowerCancel(); // the tick raises it again while the work runs
        states.State(Id::AddItems).MarkAsPlanned();
        handler.Tick();
        EXPECT_TRUE(states.IsCanceled());
        // The timer stays active while stopped work is still running.
        EXPECT_TRUE(handler.TimerActive());
        // The planned AddItems is not handed out while stopped.
        EXPECT_TRUE(owners.Told.isEmpty());
        states.State(running).MarkAsCanceled();
        handler.Tick();
        // Once the run has ended, the stopped scheduler still hands out nothing and tells no one.
        EXPECT_TRUE(states.ActionToExecute().isEmpty());
        EXPECT_TRUE(owners.Told.isEmpty());
    }
}

TEST_F(SchedulerTest, AfterStoppingTheLastNameIsClearedSilentlyAndTheTimerEnds)
{
    SettleWithViewsCleared();
    Apply({ Plan(Id::CalculateFullPreview) });
    Owners.Mode = TOwners::TMode::StartOnly;
    Handler.StartTimer();
    Handler.Tick();
    ASSERT_EQ(States.ActionToExecute(), u"CalculateFullPreview");
    Handler.StopTimer();
    // Stopped with the preview still running: the tick raises the cancel flag.
    Handler.Tick();
    EXPECT_TRUE(States.IsCanceled());
    Apply({ { TOpKind::Cancel, Id::CalculateFullPreview } });
    // The run ended canceled; this tick clears the name without telling anyone and ends the timer.
    Handler.Tick();
    EXPECT_TRUE(States.ActionToExecute().isEmpty());
    EXPECT_FALSE(Handler.TimerActive());
    EXPECT_EQ(Owners.Told, QStringList({ u"CalculateFullPreview"_s }));
}

TEST_F(SchedulerTest, StartingAgainAfterStoppingHandsOutStatesAgain)
{
    SettleWithViewsCleared();
    Handler.StartTimer();
    // Start then stop, so the tick below runs on a disabled scheduler.
    Handler.StopTimer();
    Apply({ Plan(Id::AddItems) });
    Handler.Tick();
    // AddItems is planned, yet a stopped scheduler tells no one.
    EXPECT_TRUE(Owners.Told.isEmpty());
    // Starting again re-enables hand-outs, and the next tick gives out AddItems.
    Handler.StartTimer();
    EXPECT_TRUE(Handler.Enabled());
    Handler.Tick();
    EXPECT_EQ(Owners.Told, QStringList({ u"AddItems"_s }));
}

TEST_F(SchedulerTest, ReceiversAreToldInOrderAndMayUnregisterWhileTold)
{
    // Owners, then one that unregisters itself and the last one, then second, third.
    struct TRemover : IReadStateInfo {
        TActionHandler* Handler = nullptr;
        IReadStateInfo* Victim = nullptr;
        int Calls = 0;
        // Removes itself and the victim while being told; the tick must go on to the remaining
        // receivers.
        void OnStateChanged() override
        {
            ++Calls;
            Handler->RemoveReceiver(this);
            Handler->RemoveReceiver(Victim);
        }
    } remover;
    TOwners second(States), third(States);
    // Only Owners starts and ends the work, so the state is never marked twice in one tick.
    second.Mode = third.Mode = TOwners::TMode::Ignore;
    remover.Handler = &Handler;
    remover.Victim = &third;
    // Registration order: Owners, remover, second, third.
    Handler.AddReceiver(&remover);
    Handler.AddReceiver(&second);
    Handler.AddReceiver(&third);
    Handler.Tick();
    // Owners were told first and executed UpdatePreview.
    EXPECT_EQ(Owners.Told, QStringList({ u"UpdatePreview"_s }));
    EXPECT_EQ(second.Told, QStringList({ u"UpdatePreview"_s }));
    // third was removed while the tick was telling receivers, before its turn, so it never hears
    // the name.
    EXPECT_TRUE(third.Told.isEmpty());
    // The first of these ticks tells the end of UpdatePreview; the second is idle and tells no
    // one.
    Handler.Tick();
    Handler.Tick();
    // The remover was unregistered by its own call, so it was told only once.
    EXPECT_EQ(remover.Calls, 1);
    EXPECT_EQ(second.Told, QStringList({ u"UpdatePreview"_s, QString() }));
}

TEST_F(SchedulerTest, NoReceiverIsToldWhileTheApplicationIsDestroyed)
{
    // The flag is cleared right after the tick so it does not reach later tests.
    SetApplicationDestroying(true);
    Handler.Tick();
    SetApplicationDestroying(false);
    // The tick still chose and published UpdatePreview; only the notification was skipped.
    EXPECT_EQ(States.ActionToExecute(), u"UpdatePreview");
    EXPECT_TRUE(Owners.Told.isEmpty());
}

TEST_F(SchedulerTest, ATickFromInsideAReceiverDoesNothing)
{
    struct TReentrant : IReadStateInfo {
        TActionHandler* Handler;
        int Calls = 0;
        void OnStateChanged() override
        {
            ++Calls;
            // A Tick called while receivers are being told returns without telling again, so Calls
            // stays at 1.
            Handler->Tick();
        }
    } reentrant;
    reentrant.Handler = &Handler;
    Handler.AddReceiver(&reentrant);
    Handler.Tick();
    EXPECT_EQ(reentrant.Calls, 1);
    // Unregistered before this local receiver goes out of scope, since the fixture's scheduler
    // outlives it.
    Handler.RemoveReceiver(&reentrant);
}

} // namespace
} // namespace pyrax
