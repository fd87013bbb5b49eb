#include "runtime/text/fastreplace.h"

#include "runtime/text/stringutils.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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
    return flags.contains(TReplaceFlag::rfReplaceAll)
        || flags.contains(TReplaceFlag::rfReplaceFirstOfAll);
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
        const qsizetype hit = text.indexOf(term, from);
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

std::vector<qsizetype> FindTermHitsCased(QStringView text, QStringView term,
                                         TReplaceFlags flags)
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

// An Aho-Corasick automaton over the terms' characters. Characters are mapped
// to dense classes (0 = a character no term holds) so that the transition table
// stays small; when the full table would still be too large, the automaton
// follows failure links over sorted child lists instead.
class TTermAutomaton {
public:
    TTermAutomaton(const std::vector<QString>& keys, bool ignoreCase);

    bool IsEmpty() const { return FDepth.size() <= 1; }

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
    const std::int32_t* TermsBegin(std::int32_t state) const
    {
        return FTerms.data() + FTermsBegin[state];
    }
    const std::int32_t* TermsEnd(std::int32_t state) const
    {
        return FTerms.data() + FTermsBegin[state + 1];
    }

private:
    static constexpr std::size_t kMaxDenseEntries = std::size_t{ 1 } << 22;

    std::int32_t ClassOfMapped(char16_t c) const
    {
        const auto it = std::lower_bound(FAlphabet.begin(), FAlphabet.end(), c);
        if (it == FAlphabet.end() || *it != c)
            return 0;
        return static_cast<std::int32_t>(it - FAlphabet.begin()) + 1;
    }
    std::int32_t Child(std::int32_t state, std::int32_t cls) const
    {
        const auto& children = FChildren[state];
        const auto it = std::lower_bound(children.begin(), children.end(),
                                         std::pair<std::int32_t, std::int32_t>{ cls, -1 });
        return it != children.end() && it->first == cls ? it->second : -1;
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

    bool FIgnoreCase = false;
    std::vector<char16_t> FAlphabet;
    std::array<std::int32_t, 256> FLowClass{};
    std::int32_t FClassCount = 1;
    int FRowShift = 0;
    std::vector<std::uint8_t> FHasOutput;
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> FChildren;
    std::vector<std::int32_t> FFail;
    std::vector<std::int32_t> FDepth;
    std::vector<std::int32_t> FDictLink;
    std::vector<std::int32_t> FTermsBegin;
    std::vector<std::int32_t> FTerms;
    std::vector<std::int32_t> FDense;
};

TTermAutomaton::TTermAutomaton(const std::vector<QString>& keys, bool ignoreCase)
    : FIgnoreCase(ignoreCase)
{
    for (const QString& key : keys) {
        for (QChar c : key)
            FAlphabet.push_back(c.unicode());
    }
    std::sort(FAlphabet.begin(), FAlphabet.end());
    FAlphabet.erase(std::unique(FAlphabet.begin(), FAlphabet.end()), FAlphabet.end());
    FClassCount = static_cast<std::int32_t>(FAlphabet.size()) + 1;
    for (int c = 0; c < 256; ++c) {
        const char16_t mapped = ignoreCase ? QChar::toUpper(static_cast<char16_t>(c))
                                           : static_cast<char16_t>(c);
        FLowClass[c] = ClassOfMapped(mapped);
    }

    // The trie; the terms ending in a node are collected per node first.
    FChildren.emplace_back();
    FDepth.push_back(0);
    std::vector<std::vector<std::int32_t>> nodeTerms(1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].isEmpty())
            continue;
        std::int32_t node = 0;
        for (QChar c : keys[i]) {
            const std::int32_t cls = ClassOfMapped(c.unicode());
            auto& children = FChildren[node];
            const auto it = std::lower_bound(children.begin(), children.end(),
                                             std::pair<std::int32_t, std::int32_t>{ cls, -1 });
            if (it != children.end() && it->first == cls) {
                node = it->second;
                continue;
            }
            const auto created = static_cast<std::int32_t>(FDepth.size());
            children.insert(it, { cls, created });
            FChildren.emplace_back();
            FDepth.push_back(FDepth[node] + 1);
            nodeTerms.emplace_back();
            node = created;
        }
        nodeTerms[node].push_back(static_cast<std::int32_t>(i));
    }

    const std::size_t count = FDepth.size();
    FTermsBegin.assign(count + 1, 0);
    for (std::size_t v = 0; v < count; ++v) {
        FTermsBegin[v + 1] = FTermsBegin[v] + static_cast<std::int32_t>(nodeTerms[v].size());
        FTerms.insert(FTerms.end(), nodeTerms[v].begin(), nodeTerms[v].end());
    }

    // Failure and output links, breadth first so that shorter states come first.
    FFail.assign(count, 0);
    FDictLink.assign(count, -1);
    std::vector<std::int32_t> order;
    order.reserve(count);
    order.push_back(0);
    for (std::size_t head = 0; head < order.size(); ++head) {
        const std::int32_t v = order[head];
        for (const auto& [cls, u] : FChildren[v]) {
            if (v != 0) {
                const std::int32_t f = SparseStep(FFail[v], cls);
                FFail[u] = f;
                FDictLink[u] = FTermsBegin[f] != FTermsBegin[f + 1] ? f : FDictLink[f];
            }
            order.push_back(u);
        }
    }

    FHasOutput.resize(count);
    for (std::size_t v = 0; v < count; ++v)
        FHasOutput[v] = FirstOutput(static_cast<std::int32_t>(v)) >= 0 ? 1 : 0;

    // Rows of a power of two, so that a step needs no multiplication.
    while ((std::size_t{ 1 } << FRowShift) < static_cast<std::size_t>(FClassCount))
        ++FRowShift;
    const std::size_t rowSize = std::size_t{ 1 } << FRowShift;
    if (count * rowSize <= kMaxDenseEntries) {
        FDense.assign(count * rowSize, 0);
        for (const std::int32_t v : order) {
            std::int32_t* row = FDense.data() + (static_cast<std::size_t>(v) << FRowShift);
            if (v != 0) {
                const std::int32_t* failRow
                    = FDense.data() + (static_cast<std::size_t>(FFail[v]) << FRowShift);
                std::copy(failRow, failRow + rowSize, row);
            }
            for (const auto& [cls, u] : FChildren[v])
                row[cls] = u;
        }
    }
}

// Whether the hit [start, start + length) of the searched text is a whole word;
// with ignoreCase the characters are looked at upper-cased, as they are searched.
bool IsWholeWordHit(const QChar* text, qsizetype size, qsizetype start, qsizetype length,
                    bool ignoreCase)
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
qsizetype RunToOutput(const TTermAutomaton& automaton, const char16_t* units, qsizetype pos,
                      qsizetype size, std::int32_t& state)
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
std::vector<THit> FindMultiHits(QStringView text, const std::vector<QString>& keys,
                                const TTermAutomaton& automaton, TReplaceFlags flags)
{
    std::vector<THit> hits;
    const bool ignoreCase = flags.contains(TReplaceFlag::rfIgnoreCase);
    const bool wholeWords = flags.contains(TReplaceFlag::rfWholeWordsOnly);
    const bool firstOfAll = flags.contains(TReplaceFlag::rfReplaceFirstOfAll);
    const bool repeat = Repeats(flags);

    if (automaton.IsEmpty() || text.isEmpty())
        return hits;

    std::vector<char> active(keys.size(), 1);
    std::size_t activeCount
        = std::count_if(keys.begin(), keys.end(), [](const QString& k) { return !k.isEmpty(); });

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
            active[best.Term] = 0;
            if (--activeCount == 0) {
                done = true;
                return;
            }
        }
        while (!candidates.empty()
               && (candidates.front().Start < cursor || !active[candidates.front().Term]))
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
        for (std::int32_t out = automaton.FirstOutput(state); out >= 0;
             out = automaton.NextOutput(out)) {
            const qsizetype length = automaton.Depth(out);
            const qsizetype start = pos + 1 - length;
            if (start < cursor)
                continue;
            if (wholeWords && !IsWholeWordHit(data, size, start, length, ignoreCase))
                continue;
            for (const std::int32_t* t = automaton.TermsBegin(out); t != automaton.TermsEnd(out);
                 ++t) {
                if (!active[*t])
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

QString FastStringReplace(const QString& text, QStringView oldText, QStringView newText,
                          TReplaceFlags flags)
{
    const std::vector<qsizetype> hits = FindTermHitsCased(text, oldText, flags);
    if (hits.empty())
        return text;
    const qsizetype oldLen = oldText.size();
    const qsizetype count = static_cast<qsizetype>(hits.size());
    QString result(text.size() + count * (newText.size() - oldLen), Qt::Uninitialized);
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

struct TMultiReplacer::TData {
    std::vector<QString> Keys;
    TTermAutomaton Automaton;
    QStringList NewTexts;
    TReplaceFlags Flags;

    static std::vector<QString> MakeKeys(const QStringList& oldTexts, bool ignoreCase)
    {
        std::vector<QString> keys;
        keys.reserve(oldTexts.size());
        for (const QString& old : oldTexts)
            keys.push_back(ignoreCase ? UpCaseUnits(old) : old);
        return keys;
    }

    TData(const QStringList& oldTexts, const QStringList& newTexts, TReplaceFlags flags)
        : Keys(MakeKeys(oldTexts, flags.contains(TReplaceFlag::rfIgnoreCase)))
        , Automaton(Keys, flags.contains(TReplaceFlag::rfIgnoreCase))
        , NewTexts(newTexts)
        , Flags(flags)
    {
    }
};

TMultiReplacer::TMultiReplacer(const QStringList& oldTexts, const QStringList& newTexts,
                               TReplaceFlags flags)
    : FData(std::make_unique<const TData>(oldTexts, newTexts, flags))
{
}

TMultiReplacer::~TMultiReplacer() = default;

QString TMultiReplacer::Replace(const QString& text) const
{
    const std::vector<THit> hits = FindMultiHits(text, FData->Keys, FData->Automaton, FData->Flags);
    if (hits.empty())
        return text;

    const QStringList& newTexts = FData->NewTexts;
    const QString empty;
    auto newTextOf = [&](std::int32_t term) -> const QString& {
        if (term < newTexts.size())
            return newTexts[term];
        return newTexts.isEmpty() ? empty : newTexts.last();
    };
    qsizetype length = text.size();
    for (const THit& hit : hits)
        length += newTextOf(hit.Term).size() - hit.Length;
    QString result(length, Qt::Uninitialized);
    QChar* dst = result.data();
    qsizetype from = 0;
    for (const THit& hit : hits) {
        dst = Put(dst, QStringView(text).sliced(from, hit.Start - from));
        dst = Put(dst, newTextOf(hit.Term));
        from = hit.Start + hit.Length;
    }
    Put(dst, QStringView(text).sliced(from));
    return result;
}

QString FastMultiReplace(const QString& text, const QStringList& oldTexts,
                         const QStringList& newTexts, TReplaceFlags flags)
{
    return TMultiReplacer(oldTexts, newTexts, flags).Replace(text);
}

} // namespace pyrax
