/*
 * Answers questions about operations and part types by reading catalogue rows: each operation
 * lookup returns one field of GetOperationInfo's row, GetSpecialDataType one field of
 * GetPartTypeInfo's row, and the validity checks go through EnumOrdinalValid.
 */
#include "engine/operations/operationtypes.h"

#include "engine/operations/operationcatalogue.h"
#include "engine/operations/partcatalogue.h"

namespace pyrax {
namespace {

using OT = TOperationType;
using OPT = TOperationPartType;

} // namespace

std::optional<TOperationType> OperationTypeFromOrdinal(int ordinal)
{
    // Checked before the cast, so an ordinal read from a file never becomes a TOperationType that
    // is no member.
    if (!EnumOrdinalValid<OT>(ordinal))
        return std::nullopt;
    return static_cast<OT>(ordinal);
}

bool IsValidOperationType(TOperationType op)
{
    return EnumOrdinalValid<OT>(static_cast<int>(op));
}

bool IsValidOpPartType(TOperationPartType part)
{
    return EnumOrdinalValid<OPT>(static_cast<int>(part));
}

TTextActionType GetActionType(TOperationType op)
{
    return GetOperationInfo(op).ActionType;
}

TEditingType GetEditingType(TOperationType op)
{
    return GetOperationInfo(op).EditingType;
}

TPartTypeRange GetLeftPartTypes(TOperationType op)
{
    return GetOperationInfo(op).Left;
}

TPartTypeRange GetRightPartTypes(TOperationType op)
{
    return GetOperationInfo(op).Right;
}

TPartTypeRange GetPartTypes(TOperationType op, TPartSide side)
{
    // Any side other than Left reads the right part.
    return side == TPartSide::Left ? GetLeftPartTypes(op) : GetRightPartTypes(op);
}

bool HasRightPart(TOperationType op)
{
    return !GetOperationInfo(op).Right.Empty();
}

bool IsPartTypeOf(TOperationType op, TPartSide side, TOperationPartType part)
{
    // Contains is false for an empty range, so no part belongs to a side the operation lacks.
    return GetPartTypes(op, side).Contains(part);
}

bool IsReservedOperation(TOperationType op)
{
    return op == OT::otTextAdjustLbPos;
}

QString GetOpPartTypeName(TOperationPartType part)
{
    return EnumToName(part);
}

TOperationPartType GetOpPartTypeFromName(QStringView name)
{
    // An empty or unknown name falls back to optUnKnown.
    return EnumFromName<OPT>(name).value_or(OPT::optUnKnown);
}

TSpecialDataInfo GetSpecialDataType(TOperationPartType part)
{
    return GetPartTypeInfo(part).Special;
}

} // namespace pyrax
