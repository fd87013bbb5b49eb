/*
 * Describes one row of the file-property filter list as plain values, with no widgets involved.
 * CriterionOperators lists the operators a property offers. CriterionRowParts uses that list to
 * decide which links and which value editor a row shows. CriterionRowValuesOf and CriterionOf
 * convert between a stored fileprops::TFilterItem and a row's choices, and both go through
 * CriterionRowParts, so a criterion keeps only what an editor shows. The last two functions
 * prepare the locale and the date format for the date and time pickers.
 */
#include "kit/rowlists/criterionrow.h"

#include "kit/rowlists/filterrowitems.h"
#include "runtime/fileprops/date.h"
#include "runtime/text/textfilter.h"

#include <QtCore/QRegularExpression>

namespace pyrax {

namespace {

using C = TCompareType;

// Only these six compares take a value of the property's own kind, so only they reach
// ValueEditorOf.
bool IsValueCompare(TCompareType type)
{
    switch (type) {
    case C::cmpIsEqual:
    case C::cmpIsUnequal:
    case C::cmpLessThan:
    case C::cmpLessThanOrEqual:
    case C::cmpGreaterThan:
    case C::cmpGreaterThanOrEqual:
        return true;
    default:
        return false;
    }
}

// pvkNone maps to ceNone, so a value compare on a property without a value kind shows no editor.
TCriterionEditor ValueEditorOf(TFilePropertyValueKind kind)
{
    switch (kind) {
    case TFilePropertyValueKind::pvkNumber:
        return TCriterionEditor::ceNumber;
    case TFilePropertyValueKind::pvkSize:
        return TCriterionEditor::ceSize;
    case TFilePropertyValueKind::pvkDate:
        return TCriterionEditor::ceDateTime;
    // The filter compares a text property's value compares as texts.
    case TFilePropertyValueKind::pvkText:
        return TCriterionEditor::ceText;
    case TFilePropertyValueKind::pvkNone:
        break;
    }
    return TCriterionEditor::ceNone;
}

} // namespace

// Walking every ordinal and keeping the offered ones gives ordinal order whatever order the set
// holds. Yes/no properties get an empty list, which CriterionRowParts reads as "no operator link".
std::vector<TCompareType> CriterionOperators(TFileProperty property)
{
    std::vector<TCompareType> types;
    if (IsYesNoFileProperty(property))
        return types;
    const TCompareTypes offered = GetCompareTypesOfValueKind(GetFilePropertyValueKind(property), {});
    for (int i = 0; i < EnumCount<TCompareType>(); ++i) {
        const auto type = static_cast<TCompareType>(i);
        if (offered.contains(type))
            types.push_back(type);
    }
    return types;
}

// The branches are tried in order, and cmpUnknown matches none of them, so it ends with the
// operator link alone.
TCriterionRowParts CriterionRowParts(TFileProperty property, TCompareType op, bool typeEntry)
{
    TCriterionRowParts parts;
    if (IsYesNoFileProperty(property) || CriterionOperators(property).empty())
        return parts;
    parts.OperatorLink = true;
    // A stored character-type compare is shown as its text counterpart with the link on the type
    // entry. For example, cmpEndsType becomes its text counterpart with typeEntry true, and the
    // branch below then picks ceCharType.
    if (IsCharTypeCompare(op)) {
        op = TextCounterpart(op);
        typeEntry = true;
    }
    if (IsRegexCompareType(op)) {
        parts.Editor = TCriterionEditor::ceText;
    } else if (IsTextCompareType(op) || IsEmptinessCompareType(op)) {
        // The link shows only for operators that have a character-type counterpart. For equality,
        // typeEntry is ignored and the text editor stays, as the tests show.
        parts.TextOrTypeLink = HasCharTypeCounterpart(op);
        if (parts.TextOrTypeLink && typeEntry)
            parts.Editor = TCriterionEditor::ceCharType;
        else if (!IsEmptinessCompareType(op))
            parts.Editor = TCriterionEditor::ceText;
    } else if (IsValueCompare(op)) {
        // For a text property this is ceText, so cmpIsEqual on a name compares with the text edit.
        parts.Editor = ValueEditorOf(GetFilePropertyValueKind(property));
    }
    return parts;
}

TCriterionRowValues CriterionRowValuesOf(const fileprops::TFilterItem& item)
{
    TCriterionRowValues values;
    values.Property = item.FileProperty();
    // Rows always hold the text form of the operator; the character-type choice moves into
    // TypeEntry on the next line.
    values.Operator = TextCounterpart(item.CompareType());
    values.TypeEntry = item.ComparesCharType();
    values.CharType = item.CharType();
    values.Text = item.Text();
    bool isNumber = false;
    // Text that is no integer reads as 0. For example, "1,5" fails to parse and Number becomes 0
    // while Text keeps "1,5".
    const qlonglong number = item.Text().trimmed().toLongLong(&isNumber);
    values.Number = isNumber ? number : 0;
    values.SizeUnit = item.SizeUnit();
    // DateTime stays empty unless Text is a valid compact stamp, and CriterionOf then falls back
    // to its default.
    if (IsCompactDateTimeStr(item.Text())) {
        const QDateTime stamp = CompactStrToDateTime(item.Text());
        if (stamp != MinDateTime()) // an impossible date such as 20240230T...
            values.DateTime = stamp;
    }
    values.WholeWordsOnly = item.WholeWordsOnly();
    values.IgnoreCase = item.IgnoreCase();
    return values;
}

std::unique_ptr<fileprops::TFilterItem> CriterionOf(const TCriterionRowValues& values, const QDateTime& defaultDateTime)
{
    const TCriterionRowParts parts = CriterionRowParts(values.Property, values.Operator, values.TypeEntry);
    auto item = std::make_unique<fileprops::TFilterItem>();
    item->SetFileProperty(values.Property);
    TCompareType type = values.Operator;
    // The compare turns back into its character-type form only when the type editor actually
    // shows. A stale TypeEntry on an equality operator therefore keeps the text compare.
    if (parts.Editor == TCriterionEditor::ceCharType)
        type = CharTypeCounterpart(type);
    item->SetCompareType(type);
    // What no editor shows is not kept: the character type only with the
    // type entry, the size unit only beside a size's number.
    item->SetCharType(parts.Editor == TCriterionEditor::ceCharType ? values.CharType : TCharType::chtDigit);
    item->SetSizeUnit(parts.Editor == TCriterionEditor::ceSize ? values.SizeUnit : TSizeUnit::suByte);
    item->SetWholeWordsOnly(values.WholeWordsOnly);
    item->SetIgnoreCase(values.IgnoreCase);
    switch (parts.Editor) {
    case TCriterionEditor::ceText:
        item->SetText(values.Text);
        break;
    case TCriterionEditor::ceNumber:
    case TCriterionEditor::ceSize:
        item->SetText(QString::number(values.Number));
        break;
    case TCriterionEditor::ceDateTime:
        item->SetText(DateTimeToCompactStr(values.DateTime.value_or(defaultDateTime)));
        break;
    // With no editor or the character type, Text is never set and keeps the fresh item's default.
    case TCriterionEditor::ceNone:
    case TCriterionEditor::ceCharType:
        break;
    }
    return item;
}

QLocale PickerLocale(TLanguageType language, const QLocale& system)
{
    // Any language other than German gets English.
    const QLocale::Language wanted = language == TLanguageType::lngDe ? QLocale::German : QLocale::English;
    // A system locale of the same language is kept, so the user's territory formats (for example
    // Swiss German dates) still apply.
    if (system.language() == wanted)
        return system;
    return wanted == QLocale::German ? QLocale(QLocale::German, QLocale::Germany)
                                     : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString FourDigitYearDateFormat(const QString& format)
{
    // A format that already has a four-digit year is returned unchanged.
    if (format.contains(QLatin1String("yyyy")))
        return format;
    // The lookarounds match only a standalone pair of y, so "dd.MM.yy" becomes "dd.MM.yyyy" while
    // a longer run of y is left alone.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString widened = format;
    widened.replace(twoDigitYear, QStringLiteral("yyyy"));
    return widened;
}

} // namespace pyrax
