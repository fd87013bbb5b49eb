#include "ui/actions/partlayout.h"

#include "engine/operations/operationcatalogue.h"
#include "kit/base/dpi.h"

#include <algorithm>

namespace pyrax {
namespace {

// A left part with a single part type and no right part beside it offers
// nothing to choose: the frame alone shows (multi-replace, CSV replace, the
// file and group actions).
bool HasSingleOption(const TOperationInfo& info)
{
    return info.Left.Count() == 1 && info.Right.Empty();
}

// The save-to-variable actions: their right part only names the variable.
bool SavesToVariable(const TOperationInfo& info)
{
    return info.Right == TPartTypeRange{ TOperationPartType::optSaveToVariable, TOperationPartType::optSaveToVariable };
}

// The save-to-variable actions of a fixed source (variable, constant, file
// information, file content, date): their one left part type is the source.
bool SavesFixedSource(const TOperationInfo& info)
{
    return SavesToVariable(info) && info.Left.Count() == 1;
}

} // namespace

TPartLayout PartLayoutOf(TOperationType op)
{
    TPartLayout layout;
    if (IsReservedOperation(op)) {
        layout.Empty = true;
        layout.LeftTypeRow = layout.LeftVerb = layout.RightVerb = false;
        return layout;
    }
    const TOperationInfo& info = GetOperationInfo(op);
    if (HasSingleOption(info))
        layout.LeftTypeRow = false;
    if (SavesFixedSource(info))
        layout.LeftVerb = false;
    if (SavesToVariable(info))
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
