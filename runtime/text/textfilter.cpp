/*
 * Turns a stored filter setting into a ready test and applies that test to texts.
 * TFilterCondition's constructor does the per-setting work once: for term compares it splits the
 * value into terms and upper-cases a search copy when case is ignored, and for pattern compares it
 * fetches a compiled pattern. Accepts then dispatches on the compare type for each text.
 * TConditionSettings holds the four stored values and rebuilds its TFilterCondition through
 * Prepare after every setter, so Condition() follows the current values. TTextFilter supplies
 * rules that keep the value as one term and let patterns follow the ignore-case flag, plus its
 * property table.
 */
#include "runtime/text/textfilter.h"

#include "runtime/text/regex.h"
#include "runtime/text/stringutils.h"

#include <algorithm>

namespace pyrax {

namespace {

using enum TCompareType;

// Texts up to this length are upper-cased into a per-thread buffer, so that a
// line filter over a million lines does not allocate per line; longer texts
// get a copy of their own, so no thread keeps a huge buffer.
constexpr qsizetype kReusedBufferLimit = 4096;

// `text` with every unit upper-cased, in the per-thread buffer or in `ownCopy`.
QStringView UpperCased(QStringView text, QString& ownCopy)
{
    // Long texts are upper-cased into ownCopy, which belongs to the caller, and the returned view
    // points into that copy.
    if (text.size() > kReusedBufferLimit) {
        ownCopy = UpCaseUnits(text);
        return ownCopy;
    }
    // One buffer per thread, reused across calls. The view returned below stays valid only until
    // the next short call on the same thread, so the caller must finish with it before then.
    thread_local QString buffer;
    buffer.resize(text.size());
    QChar* dst = buffer.data();
    const QChar* src = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = src[i].unicode();
        // ASCII skips the library call: a to z drop 0x20, so c (0x63) becomes C (0x43). Every
        // other unit goes through QChar::toUpper on its own, so each unit yields exactly one unit
        // and the length matches the input.
        if (c < 0x80)
            dst[i] = QChar(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c);
        else
            dst[i] = QChar(QChar::toUpper(c));
    }
    return QStringView(buffer);
}

bool IsTermCompare(TCompareType t)
{
    // Relies on the enum order: the term compares are the values from cmpContainsStr to
    // cmpIsUnequalToStr, so inserting another value into that range changes which compares build
    // terms.
    return t >= cmpContainsStr && t <= cmpIsUnequalToStr;
}

bool IsRegexCompare(TCompareType t)
{
    return t == cmpMatchesRegex || t == cmpDoesNotContainRegex;
}

QStringList SplitAlternatives(const QString& value)
{
    QStringList result;
    qsizetype start = 0;
    const qsizetype n = value.size();
    // The loop runs one step past the end so that the last piece is flushed when i equals n. For
    // foo CR LF bar: at i = 3 foo is taken, the LF is skipped, start becomes 5, and at i = 8 bar
    // is taken. Consecutive breaks leave i equal to start and add nothing.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && value[i] != u'\r' && value[i] != u'\n')
            continue;
        if (i > start)
            result.append(value.mid(start, i - start));
        if (i < n && value[i] == u'\r' && i + 1 < n && value[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return result;
}

} // namespace

bool IsCharTypeCompare(TCompareType compareType)
{
    // Also a range over the enum order, from cmpContainsType to cmpEndsNotType.
    return compareType >= cmpContainsType && compareType <= cmpEndsNotType;
}

TCompareTypes FilterCompareTypeSet()
{
    return TCompareTypes{ cmpContainsStr, cmpContainsNotStr, cmpStartsStr,    cmpStartsNotStr,
                          cmpEndsStr,     cmpEndsNotStr,     cmpIsEqualToStr, cmpIsUnequalToStr,
                          cmpIsEmpty,     cmpIsNotEmpty,     cmpMatchesRegex, cmpDoesNotContainRegex };
}

// --- TFilterCondition -----------------------------------------------------------

TFilterCondition::TFilterCondition(TCompareType compareType, TCharType charType, const QString& value,
                                   TReplaceFlags flags, TRules rules)
    : FCompareType(compareType)
    , FCharType(charType)
    , FIgnoreCase(flags.contains(TReplaceFlag::rfIgnoreCase))
    , FWholeWords(flags.contains(TReplaceFlag::rfWholeWordsOnly))
{
    // Without splitting, an empty value adds no term; with splitting, a value made only of breaks
    // gives none. Either way Accepts rejects every text.
    if (IsTermCompare(compareType)) {
        if (rules.SplitAlternatives)
            FTerms = SplitAlternatives(value);
        else if (!value.isEmpty())
            FTerms.append(value);
        // FTerms keeps the exact spelling for the equality compares. Only the search copy is
        // upper-cased, and that happens once here rather than for each text.
        FSearchTerms = FTerms;
        if (FIgnoreCase) {
            for (QString& term : FSearchTerms)
                term = UpCaseUnits(term);
        }
    } else if (IsRegexCompare(compareType) && !value.isEmpty()) {
        // Reached only with a non-empty pattern; an empty one leaves FRegex null, and Accepts
        // rejects on that.
        TRegex::TOptions options;
        // Both conditions must hold: with rules that do not follow the flag, the pattern matches
        // case-sensitively even when rfIgnoreCase is set.
        options.IgnoreCase = rules.RegexFollowsIgnoreCase && FIgnoreCase;
        FRegex = TRegex::Get(value, options);
    }
}

bool TFilterCondition::AnyTermMatches(QStringView text, TTermTest test) const
{
    QString ownCopy;
    // The text is upper-cased once per call rather than once per term, and the search terms were
    // upper-cased at construction, so both sides compare exactly. ownCopy must outlive the loop
    // because subject may point into it.
    const QStringView subject = FIgnoreCase ? UpperCased(text, ownCopy) : text;
    for (const QString& term : FSearchTerms) {
        // The subject is upper-cased already, so the routines compare exactly.
        bool hit = false;
        switch (test) {
        case TTermTest::Contains:
            hit = ContainsTerm(term, subject, false, FWholeWords);
            break;
        case TTermTest::Starts:
            hit = StartsWithTerm(term, subject, false, FWholeWords);
            break;
        case TTermTest::Ends:
            hit = EndsWithTerm(term, subject, false, FWholeWords);
            break;
        }
        // The first hit ends the scan, so the alternatives are combined with or.
        if (hit)
            return true;
    }
    return false;
}

bool TFilterCondition::AnyTermEquals(QStringView text) const
{
    // Equality uses the exact terms, so rfIgnoreCase and rfWholeWordsOnly have no effect here: abc
    // does not equal ABC.
    return std::any_of(FTerms.cbegin(), FTerms.cend(),
                       [text](const QString& term) { return QStringView(term) == text; });
}

bool TFilterCondition::MatchesCharType(QStringView text) const
{
    // An empty text has no character of any class, so the negated class compares accept it.
    if (text.isEmpty())
        return false;
    switch (FCompareType) {
    case cmpContainsType:
    case cmpContainsNotType:
        return std::any_of(text.begin(), text.end(), [this](QChar c) { return IsCharOfType(c, FCharType); });
    case cmpStartsType:
    case cmpStartsNotType:
        return IsCharOfType(text.front(), FCharType);
    // Of the class compares, only the two end compares reach this branch through Accepts.
    default:
        return IsCharOfType(text.back(), FCharType);
    }
}

bool TFilterCondition::Accepts(QStringView text) const
{
    switch (FCompareType) {
    case cmpIsEmpty:
        return text.isEmpty();
    case cmpIsNotEmpty:
        return !text.isEmpty();
    case cmpContainsType:
    case cmpStartsType:
    case cmpEndsType:
        return MatchesCharType(text);
    case cmpContainsNotType:
    case cmpStartsNotType:
    case cmpEndsNotType:
        return !MatchesCharType(text);
    case cmpMatchesRegex:
    case cmpDoesNotContainRegex: {
        // An invalid pattern rejects like an empty one: a mistyped pattern
        // must not let every text through "does not contain".
        if (!FRegex || !FRegex->IsValid())
            return false;
        // An empty text is never handed to the pattern, so even ^$ does not match it and the
        // negated compare accepts it.
        const bool matches = !text.isEmpty() && FRegex->Matches(text);
        return FCompareType == cmpMatchesRegex ? matches : !matches;
    }
    default:
        break;
    }
    // Term compares: a value without a term rejects every text.
    if (FTerms.isEmpty())
        return false;
    switch (FCompareType) {
    case cmpContainsStr:
        return AnyTermMatches(text, TTermTest::Contains);
    case cmpContainsNotStr:
        return !AnyTermMatches(text, TTermTest::Contains);
    case cmpStartsStr:
        return AnyTermMatches(text, TTermTest::Starts);
    case cmpStartsNotStr:
        return !AnyTermMatches(text, TTermTest::Starts);
    case cmpEndsStr:
        return AnyTermMatches(text, TTermTest::Ends);
    case cmpEndsNotStr:
        return !AnyTermMatches(text, TTermTest::Ends);
    case cmpIsEqualToStr:
        return AnyTermEquals(text);
    case cmpIsUnequalToStr:
        return !AnyTermEquals(text);
    // Ordering and unknown compares hold no terms and are rejected above; this branch covers any
    // other value.
    default:
        return false;
    }
}

// --- TConditionSettings ------------------------------------------------------------

TConditionSettings::TConditionSettings(TFilterCondition::TRules rules) : FRules(rules)
{
    // Builds the test at once, so Condition() matches the default values from the start.
    Prepare();
}

void TConditionSettings::AssignCondition(const TConditionSettings& other)
{
    // Self-assignment is skipped.
    if (&other == this)
        return;
    FCompareType = other.FCompareType;
    FCharType = other.FCharType;
    FValue = other.FValue;
    FFlags = other.FFlags;
    // The prepared test is copied rather than rebuilt, so the compiled pattern is shared through
    // the shared_ptr; FRules is not copied.
    FCondition = other.FCondition;
}

void TConditionSettings::SetCompareType(TCompareType value)
{
    FCompareType = value;
    Prepare();
}

void TConditionSettings::SetCharType(TCharType value)
{
    FCharType = value;
    Prepare();
}

void TConditionSettings::SetValue(const QString& value)
{
    FValue = value;
    Prepare();
}

void TConditionSettings::SetFlags(TReplaceFlags value)
{
    FFlags = value;
    Prepare();
}

bool TConditionSettings::GetIgnoreCase() const
{
    return FFlags.contains(TReplaceFlag::rfIgnoreCase);
}

void TConditionSettings::SetIgnoreCase(bool value)
{
    // Goes through SetFlags so that the condition is rebuilt with the changed bit.
    TReplaceFlags flags = FFlags;
    flags.set(TReplaceFlag::rfIgnoreCase, value);
    SetFlags(flags);
}

bool TConditionSettings::GetWholeWordsOnly() const
{
    return FFlags.contains(TReplaceFlag::rfWholeWordsOnly);
}

void TConditionSettings::SetWholeWordsOnly(bool value)
{
    TReplaceFlags flags = FFlags;
    flags.set(TReplaceFlag::rfWholeWordsOnly, value);
    SetFlags(flags);
}

bool TConditionSettings::ComparesCharType() const
{
    return IsCharTypeCompare(FCompareType);
}

TCompareTypes TConditionSettings::GetCompareTypeSet()
{
    return FilterCompareTypeSet();
}

QStringList TConditionSettings::GetPropertiesToSerialize() const
{
    // The names come from the most derived class's table, through the virtual StoredProperties.
    return StoredProperties().WrittenNames();
}

std::vector<TPropertyInfo> TConditionSettings::ConditionProperties()
{
    using C = TConditionSettings;
    // The list order is the order in which the four elements are written; reading them back calls
    // each setter, and each setter runs Prepare.
    return {
        Property<C>("CompareType", &C::CompareType, &C::SetCompareType),
        Property<C>("CharType", &C::CharType, &C::SetCharType),
        Property<C>("Value", &C::Value, &C::SetValue),
        Property<C>("Flags", &C::Flags, &C::SetFlags),
    };
}

void TConditionSettings::Prepare()
{
    // Every setter rebuilds the whole condition, splitting terms and fetching the pattern again,
    // so setting the four values in a row builds four conditions.
    FCondition = TFilterCondition(FCompareType, FCharType, FValue, FFlags, FRules);
}

// --- TTextFilter -------------------------------------------------------------------

namespace {

TFilterCondition::TRules TextFilterRules()
{
    TFilterCondition::TRules rules;
    // SplitAlternatives stays false: a content filter keeps its value as one term, CR LF included.
    rules.RegexFollowsIgnoreCase = true;
    return rules;
}

} // namespace

TTextFilter::TTextFilter() : TConditionSettings(TextFilterRules())
{
}

std::unique_ptr<TTextFilter> TTextFilter::CreateAndAssign(const TTextFilter& source)
{
    auto filter = std::make_unique<TTextFilter>();
    // Assign copies the four values and the prepared test into the new filter.
    filter->Assign(source);
    return filter;
}

void TTextFilter::Assign(const TStoredObject& source)
{
    // A source that is not a TTextFilter leaves this filter unchanged.
    if (const auto* other = dynamic_cast<const TTextFilter*>(&source))
        AssignCondition(*other);
}

const TPropertyTable& TTextFilter::PropertyTable()
{
    // Built once on the first call and shared by every TTextFilter.
    static const TPropertyTable table(u"TTextFilter", ConditionProperties());
    return table;
}

} // namespace pyrax
