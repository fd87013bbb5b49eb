#pragma once
// Test helpers: an action list that owns its actions, with short ways to add
// the actions the processing tests use.

#include "engine/actions/serprofile.h"
#include "engine/operations/sertypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pyrax::testing_actions {

using O = TOperationType;
using P = TOperationPartType;

// A new settings part of `type`, filled by `fill`.
template <class T>
inline std::unique_ptr<TSerData> Part(P type, const std::function<void(T&)>& fill = {})
{
    std::unique_ptr<TSerData> data = CreateSerData(type);
    T* typed = dynamic_cast<T*>(data.get());
    EXPECT_NE(typed, nullptr);
    if (!typed)
        return nullptr;
    typed->FOpPartType = type;
    if (fill)
        fill(*typed);
    return data;
}

inline std::unique_ptr<TSerData> Text(P type, const QString& text)
{
    return Part<TTextOcsData>(type, [&](TTextOcsData& d) {
        d.FText = text;
        d.FOcrType = TOccurrenceType::octAll;
    });
}

// An action list that owns its actions.
class TActionList : public TSerInfoList {
public:
    ~TActionList() { FreeActions(); }

    // A new action, appended to `parent` or to the list.
    TSerInfo* Add(O op, std::unique_ptr<TSerData> left, std::unique_ptr<TSerData> right = nullptr,
                  TSerInfo* parent = nullptr)
    {
        auto* info = new TSerInfo(GetActionType(op));
        info->SetOpType(op);
        info->SetFrameLeft(std::move(left));
        info->SetFrameRight(std::move(right));
        if (parent)
            parent->AddChild(info);
        else
            TSerInfoList::Add(info);
        return info;
    }
    TSerInfo* Replace(const QString& from, const QString& to, TSerInfo* parent = nullptr)
    {
        return Add(O::otTextReplace, Text(P::optReplaceText, from), Text(P::optReplaceTextWithText, to), parent);
    }
    TSerInfo* LineBreaks(TLineBreak kind)
    {
        return Add(O::otChangeLineBreaks,
                   Part<TLineBreakData>(P::optChangeLineBreaks, [kind](TLineBreakData& d) { d.FLineBreak = kind; }));
    }
    TSerInfo* Encoding(std::uint32_t codePage, bool writeBom)
    {
        return Add(O::otChangeEncoding, Part<TEncodingData>(P::optChangeEncoding, [&](TEncodingData& d) {
                       d.FCodePage = codePage;
                       d.FWriteBOM = writeBom;
                   }));
    }
    // Saves the processed file's name into variable `index`.
    TSerInfo* SaveFileNameTo(int index)
    {
        return Add(
            O::otSaveToVariableFileInfo,
            Part<TFileInfoData>(P::optSaveFileInfo, [](TFileInfoData& d) { d.FFileProperty = TFileProperty::sokName; }),
            Part<TVariableData>(P::optSaveToVariable, [index](TVariableData& d) { d.FValue = index; }));
    }
    // A line filter that shows the lines containing `term`, and removes them.
    TSerInfo* RemoveLinesWith(const QString& term)
    {
        TSerInfo* filter = Add(O::otLineFilter, Part<TLineFilterData>(P::optLineFilter, [&](TLineFilterData& d) {
                                   TFilterItem* item = d.FList.Add();
                                   item->SetCompareType(TCompareType::cmpContainsStr);
                                   item->SetValue(term);
                                   d.EncodeValues();
                               }));
        Add(O::otLinesRemove, Part<TSerData>(P::optRemoveLinesAllLines), nullptr, filter);
        return filter;
    }
    // A line filter that shows the lines containing `term`, and in them removes `text`.
    TSerInfo* RemoveInLinesWith(const QString& term, const QString& text)
    {
        TSerInfo* filter = Add(O::otLineFilter, Part<TLineFilterData>(P::optLineFilter, [&](TLineFilterData& d) {
                                   TFilterItem* item = d.FList.Add();
                                   item->SetCompareType(TCompareType::cmpContainsStr);
                                   item->SetValue(term);
                                   d.EncodeValues();
                               }));
        Add(O::otLineTextRemove, Text(P::optRemoveLineText, text), nullptr, filter);
        return filter;
    }
};

} // namespace pyrax::testing_actions
