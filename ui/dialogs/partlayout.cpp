#include "ui/dialogs/partlayout.h"

#include "kit/dpi.h"

#include <algorithm>

namespace pyrax {
namespace {

bool inRange(TOperationType op, int first, int last)
{
    const int ordinal = static_cast<int>(op);
    return ordinal >= first && ordinal <= last;
}

} // namespace

TPartLayout PartLayoutOf(TOperationType op)
{
    using OT = TOperationType;
    TPartLayout layout;
    if (IsReservedOperation(op)) {
        layout.Empty = true;
        layout.LeftTypeRow = layout.LeftVerb = layout.RightVerb = false;
        return layout;
    }
    if (op == OT::otTextMultiReplace || op == OT::otTextCsvReplace || op == OT::otLineTextMultiReplace
        || op == OT::otLineTextCsvReplace || inRange(op, 35, 42))
        layout.LeftTypeRow = false;
    if (inRange(op, 30, 34))
        layout.LeftVerb = false;
    if (inRange(op, 27, 34))
        layout.RightVerb = false;
    return layout;
}

int LeftPartWidth(TOperationType op, int windowWidth, double pixelsPerInch)
{
    using OT = TOperationType;
    int width = windowWidth / 2 - 4;
    // The wide panels are scaled once, then kept inside the window.
    if (op == OT::otTextMultiReplace || op == OT::otLineTextMultiReplace)
        width = std::min(ScaleForDpiAt(pixelsPerInch, 1200), windowWidth - 2);
    else if (op == OT::otTextCsvReplace || op == OT::otLineTextCsvReplace)
        width = std::min(ScaleForDpiAt(pixelsPerInch, 790), windowWidth - 2);
    return std::max(width, 0);
}

} // namespace pyrax
