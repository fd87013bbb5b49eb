#pragma once
// Waiting for the program's work scheduler in tests of whole windows: work is
// planned, picked on a timer and run on workers, so a test waits with
// QTest::qWaitFor until nothing is left.
//
//   ASSERT_TRUE(QTest::qWaitFor([] { return testing::SchedulerSettled() && Done(); }, 10000));

#include "engine/events/actionhandler.h"

namespace pyrax::testing {

// True when no work waits to be handed out or runs, and the scheduler would
// pick none next.
inline bool SchedulerSettled()
{
    const TActionStates& states = TActionStates::Instance();
    return states.ActionToExecute().isEmpty() && !states.IsAnyRunning() && !TActionHandler::Instance().SelectNext();
}

} // namespace pyrax::testing
