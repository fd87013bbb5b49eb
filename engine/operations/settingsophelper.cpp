/*
 * Implements the helper's answers to the action tree. Operation queries pass the action's
 * settings, taken from the derived GetSettings, to the operation factories together with the run's
 * variables. Group queries copy a group action's left settings part into the caller's filter, area
 * or repetition object, and each one goes through GroupData. GroupData gives null when the action
 * type or the class of the left part does not match, so a mismatched action leaves the caller's
 * object untouched, or yields an empty list or -1. Variable reads and writes go straight to the
 * shared FVariables.
 */
#include "engine/operations/settingsophelper.h"

#include "engine/operations/sertypes.h"
#include "engine/operations/variables.h"
#include "runtime/text/areafilter.h"
#include "runtime/text/linefilter.h"
#include "runtime/text/lines.h"
#include "runtime/text/repeater.h"
#include "runtime/text/textfilter.h"

namespace pyrax {

template <class T>
const T* TSettingsOpHelper::GroupData(const TTextAction& action, TTextActionType type) const
{
    // The type is compared first, so the cast runs only for the matching group. A left part of
    // some other class still comes back as null from the dynamic_cast.
    if (action.ActionType() != type)
        return nullptr;
    return dynamic_cast<const T*>(GetSettings(action).Left);
}

TEditingType TSettingsOpHelper::GetEditingType(const TTextAction& action)
{
    return pyrax::GetEditingType(GetSettings(action).Operation);
}

std::unique_ptr<IAmTextOperation> TSettingsOpHelper::GetTextOperation(const TTextAction& action, TLineBreak lineBreak)
{
    return CreateTextOperation(GetSettings(action), lineBreak, FVariables);
}

std::unique_ptr<IAmLineOperation> TSettingsOpHelper::GetLineOperation(const TTextAction& action)
{
    return CreateLineOperation(GetSettings(action), FVariables);
}

std::unique_ptr<IAmVariableOperation> TSettingsOpHelper::GetVariableOperation(const TTextAction& action)
{
    // FRunContext is passed as it stands at this moment. The factory writes the variable right
    // away, so the run must have set FileInfo and the program permissions before this call.
    return CreateVariableOperation(GetSettings(action), FVariables, FRunContext);
}

TFilterItemList TSettingsOpHelper::GetLineFilter(const TTextAction& action)
{
    const auto* data = GroupData<TLineFilterData>(action, TTextActionType::tatLineFilter);
    if (!data)
        return {};
    // An undecoded list is returned as a plain copy of FList.
    if (!data->FValuesEncoded)
        return data->FList;
    // The action's own data stays as it is: other runs may read it at the same time.
    TLineFilterData copy;
    copy.Assign(*data);
    copy.EnsureDecoded();
    // The decoded list is moved out of the local copy, which avoids copying it a second time.
    return std::move(copy.FList);
}

void TSettingsOpHelper::AssignAreaFilter(const TTextAction& action, TWorkAreaInfo& area)
{
    const auto* data = GroupData<TAreaFilterData>(action, TTextActionType::tatAreaLimiter);
    if (!data)
        return;
    area.FBeginInfo.Assign(data->FStartInfo);
    area.FEndInfo.Assign(data->FEndInfo);
    area.FRepetition = data->FRepetition;
    area.FRepetitionCount = data->FRepetitionCount;
}

void TSettingsOpHelper::AssignRepeater(const TTextAction& action, TRepetitionInfo& info)
{
    const auto* data = GroupData<TRepetitionData>(action, TTextActionType::tatRepeater);
    if (!data)
        return;
    info.SetAllowedNumberOfNoChanges(data->FAllowedNumberOfNoChanges);
    info.SetRepetitionType(data->FRepetitionType);
    info.SetRepetitionCount(data->FRepetitionCount);
}

void TSettingsOpHelper::AssignTextFilter(const TTextAction& action, TTextFilter& filter, QString& textToTest)
{
    const auto* data = GroupData<TTextFilterData>(action, TTextActionType::tatContentFilter);
    if (!data)
        return;
    // textToTest is replaced only for a variable comparison. For any other compare object the
    // caller's text stays as it was passed in.
    if (data->FCompareObjectType == TTextFilterData::TCompareObjectType::cotVariable)
        textToTest = FVariables.GetText(data->FVarIndex, 0, TEditingType::editText).Text;
    filter.SetValue(data->FText);
    filter.SetCompareType(data->FCompareType);
    filter.SetIgnoreCase(data->FIgnoreCase);
    filter.SetWholeWordsOnly(data->FWholeWords);
}

int TSettingsOpHelper::GetVariableData(const TTextAction& action, QString& text)
{
    const auto* data = GroupData<TVariableData>(action, TTextActionType::tatVariableLimiter);
    // An invalid index is handled like a wrong action type: the text is cleared and -1 is
    // returned, so callers need to test only the return value.
    if (!data || !TVariables::IsValidIndex(data->FValue)) {
        text.clear();
        return -1;
    }
    text = FVariables.GetText(data->FValue, 0, TEditingType::editText).Text;
    return data->FValue;
}

int TSettingsOpHelper::GetVariableData(const TTextAction& action, TLines& lines)
{
    const auto* data = GroupData<TVariableData>(action, TTextActionType::tatVariableLimiter);
    // Unlike the QString overload, this one leaves `lines` as it was when it returns -1.
    if (!data || !TVariables::IsValidIndex(data->FValue))
        return -1;
    lines.SimpleCopyFromList(FVariables.GetLines(data->FValue));
    return data->FValue;
}

void TSettingsOpHelper::SetVariableData(int index, const QString& text)
{
    // The text is wrapped in a TLines, so both overloads store the variable as lines.
    FVariables.SetVariableContent(index, TLines(text));
}

void TSettingsOpHelper::SetVariableData(int index, const TLines& lines)
{
    FVariables.SetVariableContent(index, lines);
}

} // namespace pyrax
