#include "runtime/text/fastreplace.h"

#include "runtime/text/findunits.h"
#include "runtime/text/largestring.h"
#include "runtime/text/stringutils.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

namespace pyrax {

namespace {

struct THit {
    qsizetype Start = 0;
    qsizetype Length = 0;
    std::int32_t Term = 0;
};

bool Repeats(TReplaceFlags flags)
{
    return flags.contains(TReplaceFlag::rfReplaceAll) || flags.contains(TReplaceFlag::rfReplaceFirstOfAll);
}

// The non-overlapping hits of `term` in `text` (both already upper-cased when
// case is ignored), from the left.
std::vector<qsizetype> FindTermHits(QStringView text, QStringView term, TReplaceFlags flags)
{
    std::vector<qsizetype> hits;
    if (term.isEmpty())
        return hits;
    const bool repeat = Repeats(flags);
    const bool wholeWords = flags.contains(TReplaceFlag::rfWholeWordsOnly);
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = FindUnits(text, term, from);
        if (hit < 0)
            break;
        if (wholeWords && !IsWholeWord(term, text, hit + 1)) {
            from = hit + 1;
            continue;
        }
        hits.push_back(hit);
        if (!repeat)
            break;
        from = hit + term.size();
    }
    return hits;
}

std::vector<qsizetype> FindTermHitsCased(QStringView text, QStringView term, TReplaceFlags flags)
{
    if (term.isEmpty() || term.size() > text.size())
        return {};
    if (!flags.contains(TReplaceFlag::rfIgnoreCase))
        return FindTermHits(text, term, flags);
    return FindTermHits(UpCaseUnits(text), UpCaseUnits(term), flags);
}

// Copies `src` to `dst` and returns the position behind it.
QChar* Put(QChar* dst, QStringView src)
{
    if (!src.isEmpty())
        std::memcpy(static_cast<void*>(dst), src.data(), sizeof(QChar) * src.size());
    return dst + src.size();
}

// --- The automaton over many terms -------------------------------------------

// An Aho-Corasick automaton over the old terms of pairs (already upper-cased
// when case is ignored). Characters are mapped to dense classes (0 = a
// character no term holds) so that the transition table stays small; when the
// full table would still be too large, the automaton follows failure links
// over sorted child ranges instead.
//
// Millions of terms (a CSV file) make millions of states, so a state is a row
// of flat arrays (about 23 bytes), never an object of its own: states are
// numbered breadth first, the children of a state are consecutive, sorted by
// class, and the range of each is given by the first child of the next state.
class TTermAutomaton {
public:
    TTermAutomaton(const TTermPairs& pairs, bool ignoreCase);

    bool IsEmpty() const { return FDepth.size() <= 1; }
    // The number of terms and of those that are not empty.
    qsizetype TermCount() const { return FTermCount; }
    qsizetype NonEmptyCount() const { return FNonEmptyCount; }

    // The class of a text character (after upper-casing when case is ignored).
    std::int32_t ClassOf(char16_t c) const
    {
        if (c < 256)
            return FLowClass[c];
        if (FIgnoreCase)
            c = QChar::toUpper(c);
        return ClassOfMapped(c);
    }
    // The state after reading a character of class `cls` in `state`.
    std::int32_t Step(std::int32_t state, std::int32_t cls) const
    {
        if (!FDense.empty())
            return FDense[(static_cast<std::size_t>(state) << FRowShift) | cls];
        return SparseStep(state, cls);
    }
    // The full transition table (rows of 1 << RowShift() entries), or null.
    const std::int32_t* DenseTable() const { return FDense.empty() ? nullptr : FDense.data(); }
    int RowShift() const { return FRowShift; }
    const std::int32_t* LowClasses() const { return FLowClass.data(); }
    // Per state: whether some term ends in it or in a suffix of it.
    const std::uint8_t* HasOutput() const { return FHasOutput.data(); }
    std::int32_t Depth(std::int32_t state) const { return FDepth[state]; }
    // The first state on the suffix chain of `state` that ends terms, or -1.
    std::int32_t FirstOutput(std::int32_t state) const
    {
        return FTermsBegin[state] != FTermsBegin[state + 1] ? state : FDictLink[state];
    }
    std::int32_t NextOutput(std::int32_t state) const { return FDictLink[state]; }
    // The term indexes (ascending) that end in `state`.
    const std::int32_t* TermsBegin(std::int32_t state) const { return FTerms.data() + FTermsBegin[state]; }
    const std::int32_t* TermsEnd(std::int32_t state) const { return FTerms.data() + FTermsBegin[state + 1]; }

private:
    static constexpr std::size_t kMaxDenseEntries = std::size_t{ 1 } << 22;

    std::int32_t ClassOfMapped(char16_t c) const
    {
        const auto it = std::lower_bound(FAlphabet.begin(), FAlphabet.end(), c);
        if (it == FAlphabet.end() || *it != c)
            return 0;
        return static_cast<std::int32_t>(it - FAlphabet.begin()) + 1;
    }
    // The child of `state` reached by class `cls`, or -1.
    std::int32_t Child(std::int32_t state, std::int32_t cls) const
    {
        if (cls == 0)
            return -1;
        const auto label = static_cast<std::uint16_t>(cls - 1);
        const auto first = FLabel.begin() + FFirstChild[state];
        const auto last = FLabel.begin() + FFirstChild[state + 1];
        const auto it = std::lower_bound(first, last, label);
        return it != last && *it == label ? static_cast<std::int32_t>(it - FLabel.begin()) : -1;
    }
    std::int32_t SparseStep(std::int32_t state, std::int32_t cls) const
    {
        for (;;) {
            const std::int32_t next = Child(state, cls);
            if (next >= 0)
                return next;
            if (state == 0)
                return 0;
            state = FFail[state];
        }
    }
    void BuildTrie(const TTermPairs& pairs);
    void BuildLinks();
    void BuildDenseTable();

    bool FIgnoreCase = false;
    qsizetype FTermCount = 0;
    qsizetype FNonEmptyCount = 0;
    std::vector<char16_t> FAlphabet;
    std::array<std::int32_t, 256> FLowClass{};
    std::int32_t FClassCount = 1;
    int FRowShift = 0;
    // Per state (FFirstChild and FTermsBegin one more, closing the last range).
    std::vector<std::uint32_t> FFirstChild;
    std::vector<std::uint16_t> FLabel; // class - 1 of the edge into the state
    std::vector<std::int32_t> FDepth;
    std::vector<std::int32_t> FFail;
    std::vector<std::int32_t> FDictLink;
    std::vector<std::int32_t> FTermsBegin;
    std::vector<std::uint8_t> FHasOutput;
    std::vector<std::int32_t> FTerms;
    std::vector<std::int32_t> FDense;
};

TTermAutomaton::TTermAutomaton(const TTermPairs& pairs, bool ignoreCase)
    : FIgnoreCase(ignoreCase)
    , FTermCount(pairs.Count())
{
    // The alphabet: the characters the terms hold, ascending.
    std::vector<bool> present(std::size_t{ 1 } << 16);
    for (qsizetype i = 0; i < FTermCount; ++i)
        for (const QChar c : pairs.OldText(i))
            present[c.unicode()] = true;
    for (std::size_t c = 0; c < present.size(); ++c)
        if (present[c])
            FAlphabet.push_back(static_cast<char16_t>(c));
    FClassCount = static_cast<std::int32_t>(FAlphabet.size()) + 1;
    for (int c = 0; c < 256; ++c) {
        const char16_t mapped = ignoreCase ? QChar::toUpper(static_cast<char16_t>(c)) : static_cast<char16_t>(c);
        FLowClass[c] = ClassOfMapped(mapped);
    }
    BuildTrie(pairs);
    BuildLinks();
    BuildDenseTable();
}

// The trie level by level over the terms sorted by their characters (equal
// terms by index): the terms below a state are a range of the sorted order,
// the terms that end in it lead that range, and the rest splits into the
// children's ranges by the character at the state's depth.
void TTermAutomaton::BuildTrie(const TTermPairs& pairs)
{
    std::vector<std::uint32_t> order;
    for (qsizetype i = 0; i < FTermCount; ++i)
        if (!pairs.OldText(i).isEmpty())
            order.push_back(static_cast<std::uint32_t>(i));
    FNonEmptyCount = static_cast<qsizetype>(order.size());
    const auto key = [&pairs](std::uint32_t i) {
        const QStringView term = pairs.OldText(i);
        return std::u16string_view(term.utf16(), static_cast<std::size_t>(term.size()));
    };
    std::sort(order.begin(), order.end(), [&key](std::uint32_t a, std::uint32_t b) {
        const int compared = key(a).compare(key(b));
        return compared < 0 || (compared == 0 && a < b);
    });

    struct TRange {
        std::uint32_t Begin;
        std::uint32_t End;
    };
    std::vector<TRange> level{ { 0, static_cast<std::uint32_t>(order.size()) } };
    std::vector<TRange> next;
    FLabel.push_back(0);
    FDepth.push_back(0);
    FTermsBegin.push_back(0);
    for (std::int32_t depth = 0; !level.empty(); ++depth) {
        next.clear();
        for (TRange range : level) {
            while (range.Begin < range.End && key(order[range.Begin]).size() == static_cast<std::size_t>(depth))
                FTerms.push_back(static_cast<std::int32_t>(order[range.Begin++]));
            FTermsBegin.push_back(static_cast<std::int32_t>(FTerms.size()));
            FFirstChild.push_back(static_cast<std::uint32_t>(FDepth.size()));
            while (range.Begin < range.End) {
                const char16_t c = key(order[range.Begin])[static_cast<std::size_t>(depth)];
                std::uint32_t end = range.Begin + 1;
                while (end < range.End && key(order[end])[static_cast<std::size_t>(depth)] == c)
                    ++end;
                if (FDepth.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
                    throw std::bad_alloc();
                FLabel.push_back(static_cast<std::uint16_t>(ClassOfMapped(c) - 1));
                FDepth.push_back(depth + 1);
                next.push_back({ range.Begin, end });
                range.Begin = end;
            }
        }
        level.swap(next);
    }
    FFirstChild.push_back(static_cast<std::uint32_t>(FDepth.size()));
}

// Failure and output links; states are numbered breadth first, so a state's
// failure state (shallower) is done before it.
void TTermAutomaton::BuildLinks()
{
    const std::size_t count = FDepth.size();
    FFail.assign(count, 0);
    FDictLink.assign(count, -1);
    for (std::size_t v = 1; v < count; ++v) {
        for (std::uint32_t u = FFirstChild[v]; u < FFirstChild[v + 1]; ++u) {
            const std::int32_t f = SparseStep(FFail[v], FLabel[u] + 1);
            FFail[u] = f;
            FDictLink[u] = FTermsBegin[f] != FTermsBegin[f + 1] ? f : FDictLink[f];
        }
    }
    FHasOutput.resize(count);
    for (std::size_t v = 0; v < count; ++v)
        FHasOutput[v] = FirstOutput(static_cast<std::int32_t>(v)) >= 0 ? 1 : 0;
}

// Rows of a power of two, so that a step needs no multiplication.
void TTermAutomaton::BuildDenseTable()
{
    while ((std::size_t{ 1 } << FRowShift) < static_cast<std::size_t>(FClassCount))
        ++FRowShift;
    const std::size_t rowSize = std::size_t{ 1 } << FRowShift;
    const std::size_t count = FDepth.size();
    if (count * rowSize > kMaxDenseEntries)
        return;
    FDense.assign(count * rowSize, 0);
    for (std::size_t v = 0; v < count; ++v) {
        std::int32_t* row = FDense.data() + (v << FRowShift);
        if (v != 0) {
            const std::int32_t* failRow = FDense.data() + (static_cast<std::size_t>(FFail[v]) << FRowShift);
            std::copy(failRow, failRow + rowSize, row);
        }
        for (std::uint32_t u = FFirstChild[v]; u < FFirstChild[v + 1]; ++u)
            row[FLabel[u] + 1] = static_cast<std::int32_t>(u);
    }
}

// Whether the hit [start, start + length) of the searched text is a whole word;
// with ignoreCase the characters are looked at upper-cased, as they are searched.
bool IsWholeWordHit(const QChar* text, qsizetype size, qsizetype start, qsizetype length, bool ignoreCase)
{
    auto isWordChar = [&](qsizetype i) {
        char16_t c = text[i].unicode();
        if (ignoreCase)
            c = QChar::toUpper(c);
        return IsLetterOrDigitUnit(c);
    };
    const qsizetype last = start + length - 1;
    if (start > 0 && isWordChar(start - 1) && isWordChar(start))
        return false;
    return !(last + 1 < size && isWordChar(last + 1) && isWordChar(last));
}

// Walks the full table from `pos` up to the first position whose state ends a
// term; returns that position (or `size`) and leaves the state in `state`.
qsizetype RunToOutput(const TTermAutomaton& automaton, const char16_t* units, qsizetype pos, qsizetype size,
                      std::int32_t& state)
{
    const std::int32_t* dense = automaton.DenseTable();
    const int rowShift = automaton.RowShift();
    const std::int32_t* lowClasses = automaton.LowClasses();
    const std::uint8_t* hasOutput = automaton.HasOutput();
    std::int32_t s = state;
    for (; pos < size; ++pos) {
        const char16_t c = units[pos];
        const std::int32_t cls = c < 256 ? lowClasses[c] : automaton.ClassOf(c);
        s = dense[(static_cast<std::size_t>(s) << rowShift) | cls];
        if (hasOutput[s])
            break;
    }
    state = s;
    return pos;
}

// The winning hits of the terms in one pass over the text.
std::vector<THit> FindMultiHits(QStringView text, const TTermAutomaton& automaton, TReplaceFlags flags)
{
    std::vector<THit> hits;
    const bool ignoreCase = flags.contains(TReplaceFlag::rfIgnoreCase);
    const bool wholeWords = flags.contains(TReplaceFlag::rfWholeWordsOnly);
    const bool firstOfAll = flags.contains(TReplaceFlag::rfReplaceFirstOfAll);
    const bool repeat = Repeats(flags);

    if (automaton.IsEmpty() || text.isEmpty())
        return hits;

    // Only the first of all hits of a term puts the term out of play; the
    // marks are made for that case alone, as a replacer over millions of terms
    // serves every line of a file.
    std::vector<char> spent(firstOfAll ? static_cast<std::size_t>(automaton.TermCount()) : 0, 0);
    qsizetype activeCount = automaton.NonEmptyCount();
    const auto active = [&](std::int32_t term) { return !firstOfAll || !spent[static_cast<std::size_t>(term)]; };

    // Candidates: hits of active terms that begin at or behind the cursor, in a
    // heap with the best one (leftmost, then earliest term) on top. It is taken
    // as soon as no later character can produce a hit that begins at or before
    // it. Every candidate enters and leaves the heap once.
    std::vector<THit> candidates;
    qsizetype cursor = 0;
    bool done = false;

    auto worse = [](const THit& a, const THit& b) {
        return a.Start > b.Start || (a.Start == b.Start && a.Term > b.Term);
    };
    auto popBest = [&] {
        std::pop_heap(candidates.begin(), candidates.end(), worse);
        candidates.pop_back();
    };
    auto takeBest = [&] {
        const THit best = candidates.front();
        popBest();
        hits.push_back(best);
        if (!repeat) {
            done = true;
            return;
        }
        cursor = best.Start + best.Length;
        if (firstOfAll) {
            spent[static_cast<std::size_t>(best.Term)] = 1;
            if (--activeCount == 0) {
                done = true;
                return;
            }
        }
        while (!candidates.empty() && (candidates.front().Start < cursor || !active(candidates.front().Term)))
            popBest();
    };

    const QChar* data = text.data();
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    const bool dense = automaton.DenseTable() != nullptr;
    const std::uint8_t* hasOutput = automaton.HasOutput();
    std::int32_t state = 0;
    for (qsizetype pos = 0; pos < size && !done; ++pos) {
        if (dense && candidates.empty()) {
            // Nothing pending: run the table alone up to the next state that
            // ends a term.
            pos = RunToOutput(automaton, units, pos, size, state);
            if (pos == size)
                break;
        } else {
            state = automaton.Step(state, automaton.ClassOf(units[pos]));
            if (!hasOutput[state] && candidates.empty())
                continue;
        }
        for (std::int32_t out = automaton.FirstOutput(state); out >= 0; out = automaton.NextOutput(out)) {
            const qsizetype length = automaton.Depth(out);
            const qsizetype start = pos + 1 - length;
            if (start < cursor)
                continue;
            if (wholeWords && !IsWholeWordHit(data, size, start, length, ignoreCase))
                continue;
            for (const std::int32_t* t = automaton.TermsBegin(out); t != automaton.TermsEnd(out); ++t) {
                if (!active(*t))
                    continue;
                const THit hit{ start, length, *t };
                candidates.push_back(hit);
                std::push_heap(candidates.begin(), candidates.end(), worse);
            }
        }
        const qsizetype earliestNext = pos + 1 - automaton.Depth(state);
        while (!done && !candidates.empty() && candidates.front().Start < earliestNext)
            takeBest();
    }
    while (!done && !candidates.empty())
        takeBest();
    return hits;
}

} // namespace

QString FastStringReplace(const QString& text, QStringView oldText, QStringView newText, TReplaceFlags flags)
{
    const std::vector<qsizetype> hits = FindTermHitsCased(text, oldText, flags);
    if (hits.empty())
        return text;
    const qsizetype oldLen = oldText.size();
    const qsizetype count = static_cast<qsizetype>(hits.size());
    // A whole edited file: on huge pages, its first writing is not one fault per 4 KiB.
    QString result = NewUninitializedString(text.size() + count * (newText.size() - oldLen));
    QChar* dst = result.data();
    qsizetype from = 0;
    for (const qsizetype hit : hits) {
        dst = Put(dst, QStringView(text).sliced(from, hit - from));
        dst = Put(dst, newText);
        from = hit + oldLen;
    }
    Put(dst, QStringView(text).sliced(from));
    return result;
}

qsizetype CountTermHits(QStringView text, QStringView oldText, TReplaceFlags flags)
{
    return static_cast<qsizetype>(FindTermHitsCased(text, oldText, flags).size());
}

void TTermPairs::Reserve(qsizetype units)
{
    FOldUnits.reserve(static_cast<std::size_t>(units));
    FNewUnits.reserve(static_cast<std::size_t>(units));
}

namespace {

void AppendTerm(std::vector<char16_t>& units, std::vector<std::uint32_t>& ends, QStringView term)
{
    if (units.size() + static_cast<std::size_t>(term.size()) > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    units.insert(units.end(), term.utf16(), term.utf16() + term.size());
    ends.push_back(static_cast<std::uint32_t>(units.size()));
}

} // namespace

void TTermPairs::Append(QStringView oldText, QStringView newText)
{
    AppendTerm(FOldUnits, FOldEnds, oldText);
    AppendTerm(FNewUnits, FNewEnds, newText);
}

struct TMultiReplacer::TData {
    TData(TTermPairs& pairs, TReplaceFlags flags)
        : Automaton(pairs, flags.contains(TReplaceFlag::rfIgnoreCase))
        , Flags(flags)
    {
    }

    TTermAutomaton Automaton;
    TTermPairs Pairs; // the new terms only
    TReplaceFlags Flags;
};

namespace {

// The pairs of the lists: oldTexts[i] with newTexts[i], or with the last new
// text when newTexts is shorter (the empty text when it is empty).
TTermPairs PairsOf(const QStringList& oldTexts, const QStringList& newTexts)
{
    TTermPairs pairs;
    for (qsizetype i = 0; i < oldTexts.size(); ++i) {
        const QStringView newText = i < newTexts.size()  ? QStringView(newTexts[i])
                                    : newTexts.isEmpty() ? QStringView()
                                                         : QStringView(newTexts.last());
        pairs.Append(oldTexts[i], newText);
    }
    return pairs;
}

} // namespace

TMultiReplacer::TMultiReplacer(const QStringList& oldTexts, const QStringList& newTexts, TReplaceFlags flags)
    : TMultiReplacer(PairsOf(oldTexts, newTexts), flags)
{
}

TMultiReplacer::TMultiReplacer(TTermPairs pairs, TReplaceFlags flags)
{
    if (flags.contains(TReplaceFlag::rfIgnoreCase)) {
        // The per-unit upper-case mapping keeps lengths, so the buffer is mapped in place.
        UpCaseUnitsInPlace(pairs.FOldUnits.data(), static_cast<qsizetype>(pairs.FOldUnits.size()));
    }
    auto data = std::make_unique<TData>(pairs, flags);
    // The automaton holds all that is needed of the old terms.
    std::vector<char16_t>().swap(pairs.FOldUnits);
    std::vector<std::uint32_t>().swap(pairs.FOldEnds);
    data->Pairs = std::move(pairs);
    FData = std::move(data);
}

TMultiReplacer::~TMultiReplacer() = default;

QString TMultiReplacer::Replace(const QString& text) const
{
    const std::vector<THit> hits = FindMultiHits(text, FData->Automaton, FData->Flags);
    if (hits.empty())
        return text;

    const TTermPairs& pairs = FData->Pairs;
    qsizetype length = text.size();
    for (const THit& hit : hits)
        length += pairs.NewText(hit.Term).size() - hit.Length;
    QString result = NewUninitializedString(length);
    QChar* dst = result.data();
    qsizetype from = 0;
    for (const THit& hit : hits) {
        dst = Put(dst, QStringView(text).sliced(from, hit.Start - from));
        dst = Put(dst, pairs.NewText(hit.Term));
        from = hit.Start + hit.Length;
    }
    Put(dst, QStringView(text).sliced(from));
    return result;
}

QString FastMultiReplace(const QString& text, const QStringList& oldTexts, const QStringList& newTexts,
                         TReplaceFlags flags)
{
    return TMultiReplacer(oldTexts, newTexts, flags).Replace(text);
}

} // namespace pyrax
