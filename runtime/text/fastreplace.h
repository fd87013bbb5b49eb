#pragma once
// Replacing one term or many terms in one pass over a text.
//
// Many terms are found by one automaton over all of them, so the time does not
// grow with the number of terms: at each step the leftmost hit wins, and on
// equal positions the term earlier in the list. The result is built once.

#include "runtime/system/enumnames.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace pyrax {

// Stored as one byte: bit 0 to bit 3 in member order (TReplaceFlags::mask()).
#define PYRAX_REPLACE_FLAG_MEMBERS(X) X(rfReplaceAll) X(rfIgnoreCase) X(rfReplaceFirstOfAll) X(rfWholeWordsOnly)
PYRAX_ENUM(TReplaceFlag, PYRAX_REPLACE_FLAG_MEMBERS)
using TReplaceFlags = TEnumSet<TReplaceFlag>;

// The text with the hits of oldText replaced by newText: every non-overlapping
// hit with rfReplaceAll or rfReplaceFirstOfAll, else the first one only; with
// rfWholeWordsOnly hits that are no whole word are skipped. An empty oldText
// never matches.
QString FastStringReplace(const QString& text, QStringView oldText, QStringView newText, TReplaceFlags flags);

// The number of hits FastStringReplace would replace.
qsizetype CountTermHits(QStringView text, QStringView oldText, TReplaceFlags flags);

// The text with the hits of all oldTexts replaced in one pass. The hit nearest
// to the cursor wins (equal positions: the earlier term); the cursor then moves
// behind it. Without rfReplaceAll and rfReplaceFirstOfAll only the first winner
// is replaced; with rfReplaceFirstOfAll each term at most once. oldTexts[i] is
// replaced by newTexts[i], or by the last new text when newTexts is shorter
// (the empty text when it is empty). Empty old texts never match.
QString FastMultiReplace(const QString& text, const QStringList& oldTexts, const QStringList& newTexts,
                         TReplaceFlags flags);

// Pairs of an old and a new term, the terms of each side kept one behind the
// other in one buffer: millions of pairs (the rows of a CSV file) cost their
// characters and two offsets each, not a string object per term.
class TTermPairs {
public:
    // Room for pairs whose terms hold about `units` UTF-16 units on each side
    // (a hint: memory is only touched as pairs arrive).
    void Reserve(qsizetype units);
    // Appends a pair. Throws std::bad_alloc when memory runs out or a side
    // would hold more than 4 Gi units.
    void Append(QStringView oldText, QStringView newText);

    qsizetype Count() const { return static_cast<qsizetype>(FNewEnds.size()); }
    // The terms of pair `i` (0 <= i < Count()); views into the buffers, valid
    // until the next Append.
    QStringView OldText(qsizetype i) const { return Term(FOldUnits, FOldEnds, i); }
    QStringView NewText(qsizetype i) const { return Term(FNewUnits, FNewEnds, i); }

private:
    friend class TMultiReplacer;
    static QStringView Term(const std::vector<char16_t>& units, const std::vector<std::uint32_t>& ends, qsizetype i)
    {
        const std::uint32_t begin = i > 0 ? ends[static_cast<std::size_t>(i - 1)] : 0;
        return QStringView(units.data() + begin, ends[static_cast<std::size_t>(i)] - begin);
    }

    // Term i runs from the end of term i - 1 (or 0) to Ends[i].
    std::vector<char16_t> FOldUnits;
    std::vector<std::uint32_t> FOldEnds;
    std::vector<char16_t> FNewUnits;
    std::vector<std::uint32_t> FNewEnds;
};

// FastMultiReplace with the terms prepared once, for replacing in many texts
// (the lines of a file). Replace() is const and may run on several threads.
class TMultiReplacer {
public:
    TMultiReplacer(const QStringList& oldTexts, const QStringList& newTexts, TReplaceFlags flags);
    // The same replacer over the pairs, each old term replaced by the new term
    // of its pair. The old terms are let go once the automaton is built.
    TMultiReplacer(TTermPairs pairs, TReplaceFlags flags);
    ~TMultiReplacer();
    TMultiReplacer(const TMultiReplacer&) = delete;
    TMultiReplacer& operator=(const TMultiReplacer&) = delete;

    // The same result as FastMultiReplace(text, oldTexts, newTexts, flags).
    QString Replace(const QString& text) const;

private:
    struct TData;
    std::unique_ptr<const TData> FData;
};

} // namespace pyrax
