#pragma once
// The line comparer: compares two texts line by line, held as TLines or as
// plain texts (cut into line ranges in place, CompareTexts), and yields the
// differences as pairs of half-open line ranges (which lines of the first
// text were replaced by which lines of the second).
//
// Method: find the longest run of equal lines in the current pair of ranges,
// split both ranges there and repeat on both sides. Among several longest runs
// a fixed tie rule decides (see TCustomTextComparer::Compare). The result is
// not always a minimal edit script, but it is always a correct one: the lines
// outside the differences are equal pairs in the same order, and two
// neighbouring differences are separated by at least one pair of equal lines.
//
// A line takes part as its text followed by a marker of its break kind, so two
// lines that differ only in the kind of break are different.
//
// Speed: every line is reduced once to an integer id of its equality class
// (hashing and the class tables on all cores), so the search compares
// integers; runs of one repeated line are handled as a whole, lines that are
// unique or rare in the other text narrow the candidates, and only pairs that
// start a diagonal of equal lines are measured. Where measuring runs still
// walks far (a group of five or more lines repeated throughout a text), the
// runs are measured in constant time through a common-prefix index of both
// texts, built once per comparison. Texts of millions of lines, also of one
// line or of a group of lines repeated throughout, take about a second at
// most, with exactly the result of the plain line-by-line search.

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace pyrax {

class TLines;

// A half-open range of zero-based line indexes: Start included, Stop excluded.
// An empty range (Start == Stop) still gives the position of an insertion or removal.
struct TRangeOfLines {
    std::int32_t Start = 0;
    std::int32_t Stop = 0;

    // Stop - Start.
    std::int32_t Count() const { return Stop - Start; }
    // True when Start == Stop.
    bool IsEmpty() const { return Start == Stop; }
    bool operator==(const TRangeOfLines&) const = default;
};

// Lines Left of the first text were replaced by lines Right of the second;
// at least one of the two ranges is non-empty.
struct TDifference {
    TRangeOfLines Left;
    TRangeOfLines Right;
    bool operator==(const TDifference&) const = default;
};

using TDifferenceArray = std::vector<TDifference>;

// Maps a line's text (with its break marker) to an unsigned 32-bit hash.
using TTextComparerHash = std::function<std::uint32_t(const QString& s)>;
// Tells whether two line texts are equal. Must be an equivalence relation, and
// lines it calls equal must have the same hash.
using TTextComparerCompare = std::function<bool(const QString& s1, const QString& s2)>;

// Raised by GetDifference for an index outside the differences.
class ETextComparerError : public std::runtime_error {
public:
    explicit ETextComparerError(const char* message) : std::runtime_error(message) {}
};

class TCustomTextComparer {
public:
    // No differences, capacity 0.
    TCustomTextComparer() = default;
    virtual ~TCustomTextComparer() = default;
    TCustomTextComparer(const TCustomTextComparer&) = delete;
    TCustomTextComparer& operator=(const TCustomTextComparer&) = delete;

    // Drops all differences and the capacity.
    void Clear();
    // Clears, then fills the differences of list1 (left) against list2 (right),
    // in text order. Uses OnHash/OnCompare when both are set, otherwise exact
    // equality of the lines (text and break kind).
    virtual void Compare(const TLines& list1, const TLines& list2);
    // The same as Compare of TLines(text1) and TLines(text2), without making
    // them: the texts are cut into lines as ranges (see lineranges.h) and
    // compared in place. The texts must stay unchanged during the call.
    virtual void CompareTexts(QStringView text1, QStringView text2);

    // The number of differences of the last comparison.
    int Count() const { return static_cast<int>(FDiffs.size()); }
    // The difference at `index`; throws ETextComparerError "Invalid item index"
    // when index < 0 or index >= Count().
    TDifference GetDifference(int index) const;
    // All differences of the last comparison, in text order.
    const TDifferenceArray& Differences() const { return FDiffs; }
    // The number of lines of the first and of the second text of the last comparison.
    std::int32_t LeftLineCount() const { return FLeftLineCount; }
    std::int32_t RightLineCount() const { return FRightLineCount; }
    // The capacity of the difference list, counted in steps of 32 entries.
    int Capacity() const { return FAlloc; }

    // 0: search every candidate for the longest block; above 0: take the first
    // block of at least that many lines. The program leaves it at 0.
    int Heuristic() const { return FHeuristic; }
    // Sets Heuristic().
    void SetHeuristic(int heuristic) { FHeuristic = heuristic; }
    // With this on, every run of empty lines that a non-empty line follows
    // takes part as the texts "1", "2", ... from its first line on (a run at
    // the end stays empty), so that blank lines pair by their place in their
    // run. Off on creation.
    bool NumberBlankRuns() const { return FNumberBlankRuns; }
    // Sets NumberBlankRuns().
    void SetNumberBlankRuns(bool value) { FNumberBlankRuns = value; }
    // The hash used when both hooks are set.
    const TTextComparerHash& OnHash() const { return FOnHash; }
    // Sets OnHash() (an empty function unsets it).
    void SetOnHash(TTextComparerHash hash) { FOnHash = std::move(hash); }
    // The equality used when both hooks are set.
    const TTextComparerCompare& OnCompare() const { return FOnCompare; }
    // Sets OnCompare() (an empty function unsets it).
    void SetOnCompare(TTextComparerCompare compare) { FOnCompare = std::move(compare); }

    // The built-in hash: the length in UTF-16 units, then hash * 19 + unit for
    // each unit, in wrapping unsigned 32-bit arithmetic.
    static std::uint32_t DefaultHash(QStringView s);
    // The text that a line takes part with: its text followed by its break marker.
    static QString LineKey(const TLines& lines, qsizetype index);

protected:
    // How lines are turned into keys for one comparison.
    struct TKeying {
        // Custom hash and equality (both set, or both empty for exact equality).
        TTextComparerHash Hash;
        TTextComparerCompare Equal;
    };
    // Clears, then compares with the given keying.
    void CompareWith(const TLines& list1, const TLines& list2, const TKeying& keying);
    // Clears, then compares the texts' lines (as CompareTexts) with the given keying.
    void CompareTextsWith(QStringView text1, QStringView text2, const TKeying& keying);
    // How many lines measuring runs may walk in one comparison before runs are
    // measured through a common-prefix index of both texts instead (same
    // result); negative (the default): in proportion to the texts' length.
    void SetRunIndexBudget(std::int64_t lines) { FRunIndexBudget = lines; }

private:
    void AddDifference(const TDifference& difference);
    // The OnHash/OnCompare hooks as a keying (empty unless both are set).
    TKeying HookKeying() const;

    TDifferenceArray FDiffs;
    int FAlloc = 0;
    int FHeuristic = 0;
    TTextComparerHash FOnHash;
    TTextComparerCompare FOnCompare;
    std::int64_t FRunIndexBudget = -1;
    bool FNumberBlankRuns = false;
    std::int32_t FLeftLineCount = 0;
    std::int32_t FRightLineCount = 0;
};

// The comparer of exact line equality.
class TStandardTextComparer : public TCustomTextComparer {
public:
    // Compares lines exactly; the OnHash/OnCompare hooks are not used and
    // stay as they were.
    void Compare(const TLines& list1, const TLines& list2) override;
    // CompareTexts with exact equality, as Compare.
    void CompareTexts(QStringView text1, QStringView text2) override;
};

} // namespace pyrax
