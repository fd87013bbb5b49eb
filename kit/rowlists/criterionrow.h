#pragma once
// What a row of the file-property filter list view shows, as plain values:
// the operators a property offers, the value editor that fits the property's
// kind and the operator, and the mapping between a row's choices and a
// criterion of the file filter (fileprops::TFilterItem).

#include "runtime/fileprops/fileproperties.h"
#include "runtime/fileprops/filepropertyfilter.h"
#include "runtime/fileprops/size.h"
#include "runtime/system/enumnames.h"
#include "runtime/system/translation.h"
#include "runtime/text/chartypes.h"
#include "runtime/text/filterutils.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pyrax {

// The value editor of a criterion row: none, a text edit, a character type,
// a number with the property's unit, a number with a size unit, or a date
// and a time.
#define PYRAX_CRITERION_EDITOR_MEMBERS(X) X(ceNone) X(ceText) X(ceCharType) X(ceNumber) X(ceSize) X(ceDateTime)
PYRAX_ENUM(TCriterionEditor, PYRAX_CRITERION_EDITOR_MEMBERS)

// The parts of a row that show.
struct TCriterionRowParts {
    bool OperatorLink = false;
    bool TextOrTypeLink = false;
    TCriterionEditor Editor = TCriterionEditor::ceNone;
    bool operator==(const TCriterionRowParts&) const = default;
};

// The operators offered for `property`, in ordinal order (none for yes/no
// properties and properties without a value).
std::vector<TCompareType> CriterionOperators(TFileProperty property);

// The parts for `property` with the operator `op` and the text-or-type link
// on the type entry (`typeEntry`):
// - a yes/no property, or one without operators: neither operator nor value;
// - cmpUnknown: the operator alone;
// - a regular expression: the text;
// - a text compare: the text, or the character type when the link (offered
//   only for the six operators with a character-type counterpart) is on the
//   type entry; cmpIsEmpty and cmpIsNotEmpty: nothing more;
// - a value compare, by the property's kind: number, size, date and time;
//   a text property compares with the text.
TCriterionRowParts CriterionRowParts(TFileProperty property, TCompareType op, bool typeEntry);

// The choices of one row.
struct TCriterionRowValues {
    TFileProperty Property = TFileProperty::sokNone;
    // The character-type compares are shown as their text counterparts
    // with the type entry.
    TCompareType Operator = TCompareType::cmpUnknown;
    bool TypeEntry = false;
    TCharType CharType = TCharType::chtDigit;
    QString Text;            // the text edit
    std::int64_t Number = 0; // the number of a number or size
    TSizeUnit SizeUnit = TSizeUnit::suByte;
    // The date and time pickers (to the second); none: the row's default.
    std::optional<QDateTime> DateTime;
    // No control shows these two; a row keeps what its criterion held.
    bool WholeWordsOnly = false;
    bool IgnoreCase = true;
    bool operator==(const TCriterionRowValues&) const = default;
};

// The row's choices for a stored criterion. Everything the criterion holds
// is taken, so a row read back gives the criterion again (apart from a
// character type or size unit that nothing shows): the number is
// Text read as a 64-bit integer (0 when it is none), the date and time the
// compact stamp in Text (none when Text is no valid stamp).
TCriterionRowValues CriterionRowValuesOf(const fileprops::TFilterItem& item);

// The criterion a row with `values` stands for. Its Text is the shown
// editor's value: the text, the number in decimal, the compact stamp of
// the date and time (`defaultDateTime` when the row has none), or empty.
// The character type and the size unit are taken only where they show
// (chtDigit and suByte otherwise); whole words and ignore case, which no
// control shows, are kept as the row got them.
std::unique_ptr<fileprops::TFilterItem> CriterionOf(const TCriterionRowValues& values,
                                                    const QDateTime& defaultDateTime);

// The locale of the date and time pickers for the program's `language`:
// `system` when it speaks that language (its territory's formats), else the
// language's own (German for Germany, English for the United States).
QLocale PickerLocale(TLanguageType language, const QLocale& system);

// A date format with a four-digit year: `format` (a Qt date format) with a
// two-digit year widened, so the pickers can show every year of a stamp.
QString FourDigitYearDateFormat(const QString& format);

} // namespace pyrax
