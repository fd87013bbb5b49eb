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
    // The wide panels: multi-replace scales the smaller of 1200 and the
    // window width less 2, so on a screen below 115 DPI the right part keeps
    // a share of a narrow window. Scaling the window's own width can make
    // the panel wider than the window above 115 DPI, which would push the
    // right part out of it: both panels stay inside the window.
    if (op == OT::otTextMultiReplace || op == OT::otLineTextMultiReplace)
        width = std::min(ScaleForDpiAt(pixelsPerInch, std::min(1200, windowWidth - 2)), windowWidth - 2);
    else if (op == OT::otTextCsvReplace || op == OT::otLineTextCsvReplace)
        width = std::min(ScaleForDpiAt(pixelsPerInch, 790), windowWidth - 2);
    return std::max(width, 0);
}

int PartsLeftWidth(int ruleWidth, int areaWidth, int leftMinimum, int rightMinimum)
{
    if (areaWidth <= 0)
        return 0;
    const int rule = std::clamp(ruleWidth, 0, areaWidth);
    leftMinimum = std::max(leftMinimum, 0);
    rightMinimum = std::max(rightMinimum, 0);
    const long long needed = static_cast<long long>(leftMinimum) + rightMinimum;
    if (needed > areaWidth)
        return static_cast<int>(static_cast<long long>(areaWidth) * leftMinimum / needed);
    return std::clamp(rule, leftMinimum, areaWidth - rightMinimum);
}

} // namespace pyrax
