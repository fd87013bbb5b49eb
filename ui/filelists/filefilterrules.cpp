/*
 * Decides whether a list of file filter criteria keeps any file out, and builds the property menu
 * that each criterion offers. HasActiveCriterion walks the criteria once and relies on
 * IsTextComparison to tell the comparisons that need a user text from those that filter without
 * one. FilterPropertyItems translates its captions, so it first calls RegisterFileFilterTexts,
 * which registers the German texts only on its first call.
 */
#include "ui/filelists/filefilterrules.h"

#include "runtime/system/translation.h"
#include "ui/filelists/filepropertygroups.h"

namespace pyrax {
namespace {

constexpr const char16_t* kChoose = u"Wählen...";
constexpr const char16_t* kReset = u"Zurücksetzen";

// The comparisons of a text with a text the user gives.
bool IsTextComparison(TCompareType compare)
{
    using C = TCompareType;
    switch (compare) {
    case C::cmpContainsStr:
    case C::cmpContainsNotStr:
    case C::cmpStartsStr:
    case C::cmpStartsNotStr:
    case C::cmpEndsStr:
    case C::cmpEndsNotStr:
    case C::cmpIsEqualToStr:
    case C::cmpIsUnequalToStr:
    case C::cmpMatchesRegex:
    case C::cmpDoesNotContainRegex:
        return true;
    default:
        return false;
    }
}

} // namespace

void RegisterFileFilterTexts()
{
    // A function-local static runs the lambda once, on the first call, so repeated calls never
    // register the texts twice.
    static const bool done = [] {
        RegisterTexts({ kChoose, kReset, u"Enthält", u"Enthält nicht" });
        return true;
    }();
    (void)done;
}

bool HasActiveCriterion(const fileprops::TFilterItemList& criteria)
{
    for (int i = 0; i < criteria.Count(); ++i) {
        const fileprops::TFilterItem& item = criteria.Item(i);
        // A row whose property is sokNone is a row left at "Wählen...", so it is skipped whatever
        // its comparison or text.
        if (item.FileProperty() == TFileProperty::sokNone)
            continue;
        if (IsYesNoFileProperty(item.FileProperty()))
            return true;
        const TCompareType compare = item.CompareType();
        if (compare == TCompareType::cmpUnknown)
            continue;
        // For example, cmpContainsStr with an empty text is skipped, while cmpGreaterThan with an
        // empty text counts.
        if (!IsTextComparison(compare) || !item.Text().isEmpty())
            return true;
    }
    return false;
}

TPmItemDataList FilterPropertyItems()
{
    // Tr is used below, so kReset and kChoose must be registered first.
    RegisterFileFilterTexts();
    TPmItemDataList items;
    for (const TFileProperty property : TFilePropertyGroups::Instance().GeneralList())
        items.Add(static_cast<int>(property), GetFilePropertyName(property));
    items.AddDelimiter();
    // CbText carries the translated "Wählen..." for a criterion that has no property yet.
    items.Add(static_cast<int>(TFileProperty::sokNone), Tr(QString::fromUtf16(kReset))).CbText =
        Tr(QString::fromUtf16(kChoose));
    return items;
}

} // namespace pyrax
