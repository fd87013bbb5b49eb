#include "ui/dialogs/partlayout.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using OT = TOperationType;

TEST(PartLayout, RowsAndVerbsByOperation)
{
    const struct {
        OT Op;
        TPartLayout Layout;
    } cases[] = {
        { OT::otTextReplace, { false, true, true, true } },
        { OT::otLinesIndent, { false, true, true, true } },
        { OT::otTextMultiReplace, { false, false, true, true } },
        { OT::otLineTextCsvReplace, { false, false, true, true } },
        { OT::otChangeEncoding, { false, false, true, true } },
        { OT::otRepeater, { false, false, true, true } },
        { OT::otSaveToVariableText, { false, true, true, false } },       // the source is chosen
        { OT::otSaveToVariableLines, { false, true, true, false } },
        { OT::otSaveToVariableVariable, { false, true, false, false } },  // a fixed source
        { OT::otSaveToVariableCurrentDateTime, { false, true, false, false } },
        // The reserved operation shows nothing to set.
        { OT::otTextAdjustLbPos, { true, false, false, false } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartLayoutOf(c.Op), c.Layout) << static_cast<int>(c.Op);
}

TEST(PartLayout, LeftPartWidth)
{
    const struct {
        OT Op;
        int Window;
        double Dpi;
        int Left;
    } cases[] = {
        { OT::otTextReplace, 1000, 96, 496 },          // half the window, less 4
        { OT::otTextReplace, 1001, 144, 496 },
        { OT::otTextReplace, 3, 96, 0 },               // never below 0
        { OT::otTextMultiReplace, 2000, 115, 1200 },   // 1200 design pixels
        { OT::otLineTextMultiReplace, 2000, 96, 1002 },
        { OT::otTextMultiReplace, 900, 115, 898 },     // ... but inside the window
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

} // namespace
} // namespace pyrax
