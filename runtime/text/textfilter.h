#pragma once
// The text filter of a content-filter group: the actions inside the group run
// only when the text (or a variable's content) passes its one condition.
// TFilterCondition is the test itself, shared with the line filter
// (linefilter.h), which differs only in how it reads the value.

#include "runtime/storage/properties.h"
#include "runtime/text/chartypes.h"
#include "runtime/text/fastreplace.h"
#include "runtime/text/filterutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <memory>
#include <vector>

namespace pyrax {

class TRegex;

// A filter condition made ready for testing many texts: its terms are split
// and upper-cased and its pattern compiled when it is built, never per test.
// Immutable once built, so one condition may be tested from several threads.
class TFilterCondition {
public:
    // How a condition reads its value.
    struct TRules {
        // The value holds alternatives, one per line (split at CR LF, CR or
        // LF; empty ones dropped); otherwise the whole value is one term.
        bool SplitAlternatives = false;
        // Patterns ignore case when rfIgnoreCase is set; otherwise they always
        // match case-sensitively.
        bool RegexFollowsIgnoreCase = false;
    };

    // A condition that rejects every text.
    TFilterCondition() = default;
    // The condition `compareType` with the class `charType`, the terms or
    // pattern `value` and the flags (rfIgnoreCase, rfWholeWordsOnly).
    TFilterCondition(TCompareType compareType, TCharType charType, const QString& value, TReplaceFlags flags,
                     TRules rules);

    // Whether `text` passes. Term and pattern compares reject every text when
    // the value holds no term or the pattern is invalid.
    bool Accepts(QStringView text) const;

    // The terms as they are compared (alternatives, without empty ones).
    const QStringList& Terms() const { return FTerms; }

private:
    enum class TTermTest { Contains, Starts, Ends };
    bool AnyTermMatches(QStringView text, TTermTest test) const;
    bool AnyTermEquals(QStringView text) const;
    bool MatchesCharType(QStringView text) const;

    TCompareType FCompareType = TCompareType::cmpUnknown;
    TCharType FCharType = TCharType::chtDigit;
    bool FIgnoreCase = false;
    bool FWholeWords = false;
    QStringList FTerms;                   // exact terms, for the equality compares
    QStringList FSearchTerms;             // upper-cased with FIgnoreCase, else FTerms
    std::shared_ptr<const TRegex> FRegex; // regular-expression compares only
};

// The four stored values of a text or line condition (CompareType, CharType,
// Value, Flags) with their prepared test, rebuilt by every setter. The text
// filter and the line filter's item differ only in the test's rules.
class TConditionSettings : public IAmXmlSerializable {
public:
    TCompareType CompareType() const { return FCompareType; }
    void SetCompareType(TCompareType value);
    TCharType CharType() const { return FCharType; }
    void SetCharType(TCharType value);
    const QString& Value() const { return FValue; }
    void SetValue(const QString& value);
    TReplaceFlags Flags() const { return FFlags; }
    void SetFlags(TReplaceFlags value);
    // The rfIgnoreCase bit.
    bool GetIgnoreCase() const;
    void SetIgnoreCase(bool value);
    // The rfWholeWordsOnly bit.
    bool GetWholeWordsOnly() const;
    void SetWholeWordsOnly(bool value);

    // True for cmpContainsType to cmpEndsNotType.
    bool ComparesCharType() const;
    // The compare types offered for text and line conditions.
    static TCompareTypes GetCompareTypeSet();
    // The prepared test, for callers that test many texts.
    const TFilterCondition& Condition() const { return FCondition; }

    // CompareType, CharType, Value, Flags.
    QStringList GetPropertiesToSerialize() const override;

protected:
    // Contains, class digit, empty value, ignore case and whole words.
    explicit TConditionSettings(TFilterCondition::TRules rules);
    TConditionSettings(const TConditionSettings&) = default;
    TConditionSettings& operator=(const TConditionSettings&) = default;

    // Copies the four values and the prepared test from `other`.
    void AssignCondition(const TConditionSettings& other);
    // The four stored properties, for the tables of the derived classes.
    static std::vector<TPropertyInfo> ConditionProperties();

private:
    void Prepare();

    TFilterCondition::TRules FRules;
    TCompareType FCompareType = TCompareType::cmpContainsStr;
    TCharType FCharType = TCharType::chtDigit;
    QString FValue;
    TReplaceFlags FFlags{ TReplaceFlag::rfIgnoreCase, TReplaceFlag::rfWholeWordsOnly };
    TFilterCondition FCondition;
};

// The condition of a content filter: one term or a pattern, never cut into
// alternatives; patterns follow rfIgnoreCase.
class TTextFilter : public TConditionSettings {
public:
    TTextFilter();
    TTextFilter(const TTextFilter&) = default;
    TTextFilter& operator=(const TTextFilter&) = default;

    // A new filter with the four values of `source`.
    static std::unique_ptr<TTextFilter> CreateAndAssign(const TTextFilter& source);
    // Copies compare type, class, value and flags when `source` is a
    // TTextFilter; does nothing for any other class.
    void Assign(const TStoredObject& source);

    // Whether the whole `text` passes the condition.
    bool IsValid(QStringView text) const { return Condition().Accepts(text); }

    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// True for cmpContainsType to cmpEndsNotType.
bool IsCharTypeCompare(TCompareType compareType);

// The compare types offered for text and line conditions: cmpContainsStr to
// cmpIsUnequalToStr, cmpIsEmpty, cmpIsNotEmpty, cmpMatchesRegex and
// cmpDoesNotContainRegex.
TCompareTypes FilterCompareTypeSet();

} // namespace pyrax
