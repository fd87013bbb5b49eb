#include "ui/frames/placeholderframe.h"

namespace pyrax {
namespace {

// The data class of `partType`, as CreateSerData makes it; TSerData when it
// makes none (the table gives such part types no frame).
std::type_index dataTypeOf(TOperationPartType partType)
{
    const std::unique_ptr<TSerData> data = CreateSerData(partType);
    return data ? std::type_index(typeid(*data)) : std::type_index(typeid(TSerData));
}

} // namespace

TPlaceholderFrame::TPlaceholderFrame(TOperationPartType partType, TFrameClass frameClass)
    : TSettingsFrame(partType), FFrameClass(frameClass), FDataType(dataTypeOf(partType))
{
}

bool TPlaceholderFrame::IsOwnData(const TSerData& partData) const
{
    return std::type_index(typeid(partData)) == FDataType;
}

} // namespace pyrax
