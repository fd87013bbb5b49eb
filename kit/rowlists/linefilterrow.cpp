/*
 * Converts between a stored line-filter condition and the choices shown in one list row.
 * LineFilterRowParts decides from the operator and the type-entry flag which parts of the row
 * show. LineFilterRowValuesOf reads a TFilterItem into row values, and LineFilterItemOf builds one
 * back, using the same parts to drop values the row hides.
 */
#include "kit/rowlists/linefilterrow.h"

#include "kit/rowlists/filterrowitems.h"

namespace pyrax {

std::vector<TCompareType> LineFilterOperators()
{
    // Walks the enum by its numeric values, so the menu order is the enum's declaration order,
    // filtered by the set TFilterItem offers.
    const TCompareTypes offered = TFilterItem::GetCompareTypeSet();
    std::vector<TCompareType> types;
    for (int i = 0; i < EnumCount<TCompareType>(); ++i) {
        const auto type = static_cast<TCompareType>(i);
        if (offered.contains(type))
            types.push_back(type);
    }
    return types;
}

TLineFilterRowParts LineFilterRowParts(TCompareType op, bool typeEntry)
{
    TLineFilterRowParts parts;
    if (IsRegexCompareType(op)) {
        parts.TermsArea = true;
        parts.WrapWords = true;
    } else if (IsTextCompareType(op)) {
        // Equality compares are text compares with no character-type counterpart: they get no
        // link, so typeEntry is ignored and they fall to the terms branch.
        parts.TextOrTypeLink = HasCharTypeCounterpart(op);
        if (parts.TextOrTypeLink && typeEntry) {
            parts.CharTypeBar = true;
        } else {
            parts.TermsArea = true;
            parts.SideBar = true;
        }
    }
    // For example, cmpContainsStr with typeEntry shows the type bar and gives 60. An operator that
    // matches neither branch shows nothing and keeps 28.
    parts.DesignHeight = parts.TermsArea ? 100 : parts.CharTypeBar ? 60 : 28;
    return parts;
}

TLineFilterRowValues LineFilterRowValuesOf(const TFilterItem& item)
{
    TLineFilterRowValues values;
    values.Operator = TextCounterpart(item.CompareType());
    values.TypeEntry = item.ComparesCharType();
    values.CharType = item.CharType();
    values.Terms = item.Value();
    values.WholeWords = item.GetWholeWordsOnly();
    values.CaseSensitive = !item.GetIgnoreCase();
    return values;
}

std::unique_ptr<TFilterItem> LineFilterItemOf(const TLineFilterRowValues& values)
{
    // The parts are recomputed here so that choices the row still holds but does not show are left
    // out of the condition.
    const TLineFilterRowParts parts = LineFilterRowParts(values.Operator, values.TypeEntry);
    auto item = std::make_unique<TFilterItem>();
    item->SetCompareType(parts.CharTypeBar ? CharTypeCounterpart(values.Operator) : values.Operator);
    // A character type the row does not show is not kept: after switching
    // back to the text entry the condition holds the default again.
    item->SetCharType(parts.CharTypeBar ? values.CharType : TCharType::chtDigit);
    item->SetValue(parts.TermsArea ? values.Terms : QString());
    item->SetIgnoreCase(!values.CaseSensitive);
    item->SetWholeWordsOnly(values.WholeWords);
    return item;
}

} // namespace pyrax
