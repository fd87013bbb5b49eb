#include "ui/actions/partlayout.h"

#include "engine/operations/operationcatalogue.h"

#include <gtest/gtest.h>

#include <map>

namespace pyrax {
namespace {

using OT = TOperationType;

TEST(PartLayout, RowsAndVerbsByOperation)
{
    const struct {
        OT Op;
        TPartLayout Layout;
    } cases[] = {
        { OT::otTextMultiReplace, { false, false, true, true } },
        { OT::otLineTextCsvReplace, { false, false, true, true } },
        { OT::otChangeEncoding, { false, false, true, true } },
        { OT::otRepeater, { false, false, true, true } },
        { OT::otSaveToVariableText, { false, true, true, false } }, // the source is chosen
        { OT::otSaveToVariableLines, { false, true, true, false } },
        { OT::otSaveToVariableVariable, { false, true, false, false } }, // a fixed source
        { OT::otSaveToVariableCurrentDateTime, { false, true, false, false } },
        // The reserved operation shows nothing to set.
        { OT::otTextAdjustLbPos, { true, false, false, false } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartLayoutOf(c.Op), c.Layout) << static_cast<int>(c.Op);
}

// Every operation of the catalogue: those written down here by name lack a
// row or a verb; every other one shows both parts in full. The layout follows
// from what the catalogue says about the parts.
TEST(PartLayout, EveryOperationOfTheCatalogue)
{
    const std::map<OT, TPartLayout> exceptions = {
        { OT::otTextMultiReplace, { false, false, true, true } },
        { OT::otTextCsvReplace, { false, false, true, true } },
        { OT::otTextAdjustLbPos, { true, false, false, false } },
        { OT::otLineTextMultiReplace, { false, false, true, true } },
        { OT::otLineTextCsvReplace, { false, false, true, true } },
        { OT::otSaveToVariableText, { false, true, true, false } },
        { OT::otSaveToVariableLineText, { false, true, true, false } },
        { OT::otSaveToVariableLines, { false, true, true, false } },
        { OT::otSaveToVariableVariable, { false, true, false, false } },
        { OT::otSaveToVariableConstant, { false, true, false, false } },
        { OT::otSaveToVariableFileInfo, { false, true, false, false } },
        { OT::otSaveToVariableFileContent, { false, true, false, false } },
        { OT::otSaveToVariableCurrentDateTime, { false, true, false, false } },
        { OT::otChangeLineBreaks, { false, false, true, true } },
        { OT::otChangeEncoding, { false, false, true, true } },
        { OT::otLineFilter, { false, false, true, true } },
        { OT::otTextFilter, { false, false, true, true } },
        { OT::otVariableFilter, { false, false, true, true } },
        { OT::otAreaLimiter, { false, false, true, true } },
        { OT::otVariableLimiter, { false, false, true, true } },
        { OT::otRepeater, { false, false, true, true } },
    };
    for (const TOperationInfo& row : OperationCatalogue()) {
        const auto found = exceptions.find(row.Op);
        const TPartLayout expected = found == exceptions.end() ? TPartLayout() : found->second;
        EXPECT_EQ(PartLayoutOf(row.Op), expected) << EnumToName(row.Op).toStdString();
    }
    // A value that is no member gets the plain layout.
    EXPECT_EQ(PartLayoutOf(static_cast<OT>(-1)), TPartLayout());
    EXPECT_EQ(PartLayoutOf(static_cast<OT>(EnumCount<OT>())), TPartLayout());
}

TEST(PartLayout, LeftPartWidth)
{
    const struct {
        OT Op;
        int Window;
        double Dpi;
        int Left;
    } cases[] = {
        { OT::otTextReplace, 1000, 96, 496 }, // half the window, less 4
        { OT::otTextReplace, 1001, 144, 496 },
        { OT::otTextReplace, 3, 96, 0 },             // never below 0
        { OT::otTextMultiReplace, 2000, 115, 1200 }, // 1200 design pixels
        { OT::otLineTextMultiReplace, 2000, 96, 1002 },
        { OT::otTextMultiReplace, 900, 115, 898 }, // ... but inside the window
        // A narrower window's width less 2 is what is scaled: below 115 DPI
        // the right part keeps a share.
        { OT::otTextMultiReplace, 1000, 96, 833 },
        { OT::otLineTextMultiReplace, 1100, 96, 917 },
        { OT::otTextMultiReplace, 1202, 96, 1002 },
        { OT::otTextMultiReplace, 1000, 115, 998 },
        // Scaled once: at 144 DPI 1200 design pixels are 1503, more than the window.
        { OT::otTextMultiReplace, 1400, 144, 1398 },
        { OT::otTextMultiReplace, 1600, 144, 1503 },
        { OT::otTextCsvReplace, 2000, 115, 790 },
        { OT::otLineTextCsvReplace, 600, 115, 598 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeftPartWidth(c.Op, c.Window, c.Dpi), c.Left)
            << static_cast<int>(c.Op) << " " << c.Window << " " << c.Dpi;
}

TEST(PartLayout, APartGetsTheWidthItsControlsNeedWhileTheOtherHasRoom)
{
    const struct {
        const char* What;
        int Rule, Area, LeftMinimum, RightMinimum, Left;
    } cases[] = {
        { "both fit at the rule", 346, 700, 300, 300, 346 },
        { "the left part needs more, the right has room", 346, 700, 420, 250, 420 },
        { "the right part needs more, the left has room", 346, 700, 200, 400, 300 },
        { "the right part needs more, the left gives what it can spare", 346, 700, 280, 420, 280 },
        { "a wide left part still leaves the right its minimum", 998, 1000, 300, 250, 750 },
        { "no right part", 346, 700, 420, 0, 420 },
        { "neither fits: shares in proportion to the minimums", 346, 700, 600, 400, 420 },
        { "an area of no width", 10, 0, 100, 100, 0 },
        { "a rule beyond the area", 900, 700, 0, 0, 700 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartsLeftWidth(c.Rule, c.Area, c.LeftMinimum, c.RightMinimum), c.Left) << c.What;
}

} // namespace
} // namespace pyrax
