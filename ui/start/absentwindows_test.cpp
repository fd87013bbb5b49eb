// The stand-in for windows that are not built yet.

#include "ui/start/absentwindows.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

// Each window-owned state maps to its window, while a state such as AddItems, owned by none, gives
// nullopt.
TEST(AbsentWindows, KnowsWhichWindowCarriesOutWhichState)
{
    using Id = TActionStateId;
    EXPECT_EQ(TAbsentWindowStates::OwnerOf(Id::FillFileLv), TFormId::fiFiles);
    EXPECT_EQ(TAbsentWindowStates::OwnerOf(Id::ClearFileLv), TFormId::fiFiles);
    EXPECT_EQ(TAbsentWindowStates::OwnerOf(Id::UpdateDescrControls), TFormId::fiFiles);
    EXPECT_EQ(TAbsentWindowStates::OwnerOf(Id::FillFilteredLv), TFormId::fiFileFilter);
    EXPECT_EQ(TAbsentWindowStates::OwnerOf(Id::UpdatePreview), TFormId::fiPreview);
    EXPECT_EQ(TAbsentWindowStates::OwnerOf(Id::AddItems), std::nullopt);
}

TEST(AbsentWindows, CompletesTheStatesOfAWindowThatDoesNotExist)
{
    // Handed out by the program-wide scheduler, driven tick by tick.
    TActionStates& program = TActionStates::Instance();
    // Registered with the handler for this test only; its destructor removes it again.
    TAbsentWindowStates standIn;
    program.UpdatePreview().MarkAsPlanned();
    const int64_t before = program.UpdatePreview().Executed();
    // At most five ticks run; the loop ends as soon as the executed count passes the value read
    // before, which the expectation below then requires.
    TActionHandler::Instance().StartTimer();
    for (int i = 0; i < 5 && program.UpdatePreview().Executed() == before; ++i)
        TActionHandler::Instance().Tick();
    TActionHandler::Instance().StopTimer();
    EXPECT_GT(program.UpdatePreview().Executed(), before);
}

} // namespace
} // namespace pyrax
