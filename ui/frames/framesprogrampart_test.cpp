// The settings frames' cache lives with the window run.

#include "engine/actions/actionlist.h"
#include "testing/widgets.h"
#include "ui/frames/framemanager.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/programrun.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

// The frames cache must exist and be coupled to the action list only while a program run is alive.
TEST(FramesInTheProgram, TheCacheIsCoupledWhileTheProgramRuns)
{
    testing::TFakeDesktop desktop;
    // Pins the DPI so the frames are built at a fixed scale.
    testing::TPinnedDpi dpi(96);
    {
        TProgramRun program({});
        program.Start();
        // ASSERT ends the test here if Start made no cache, so the coupling check below runs only
        // against a live instance.
        ASSERT_NE(TFrames::Instance(), nullptr);
        EXPECT_EQ(TOpActionList::Instance()->FrameProvider(), TFrames::Instance());
    }
    // Destroying the run at the end of the block must free the cache.
    EXPECT_EQ(TFrames::Instance(), nullptr);
}

} // namespace
} // namespace pyrax
