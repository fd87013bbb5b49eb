#pragma once
// Searching one term in one text, as the preview's find bars do, without a
// list of every hit: a walker goes from hit to hit, the hits of a range are
// found on their own, and counting keeps only every 1,024th hit's start.
//
// The search runs over the program's UTF-16 text:
// - a plain term is compared unit by unit (ignoring case through the per-unit
//   upper-case mapping, without upper-casing the text); a regular expression
//   is the program's own (PCRE2, runtime/text/regex.h, "^" and "$" at every
//   line), an invalid one finds nothing;
// - whole words follow the program's rule: no letter or digit continues the
//   hit on either side (IsWholeWord);
// - each search goes on behind the end of the last hit, so every hit is found
//   once; a pattern's empty match ("x*" between two letters, a bare "^") is
//   no hit (nothing could be marked or selected) and the search moves one
//   character on, so every search ends.
// The hits are a sequence that depends only on where a search goes on, so a
// walk from the start of a hit (or from a line start that no hit crosses)
// finds exactly the hits a walk from the text's start finds from there on.

#include <QtCore/QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace pyrax {

class TFindUnitsIgnoringCase;
class TRegex;
struct THitCount;

struct TFindOptions {
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool Regex = false;
};

// One hit: 0-based UTF-16 start and end (behind its last unit).
struct TTextHit {
    qsizetype Start = 0;
    qsizetype End = 0;
    bool operator==(const TTextHit&) const = default;
};

// One term in one text. Nothing changes once it is made, so the window's
// thread and a counting worker use it at once; it shares the text's data.
class TTextSearch {
public:
    TTextSearch(QString text, QString term, TFindOptions options);
    ~TTextSearch();

    const QString& Text() const { return FText; }
    const QString& Term() const { return FTerm; }
    const TFindOptions& Options() const { return FOptions; }
    // False for an empty term or an invalid pattern, which find nothing.
    bool CanFind() const { return FCanFind; }

    // The hits a walk from `from` finds that start before `to`. From a line
    // start that no hit crosses (any line start, for a plain term without a
    // line break) they are exactly the text's hits in that range. The walk
    // looks no further than a little beyond the end of the line at `to`.
    std::vector<TTextHit> FindHitsIn(qsizetype from, qsizetype to) const;

private:
    friend class THitWalker;
    friend void CountHitsOn(const TTextSearch& search, THitCount& count, qsizetype units, qsizetype hits,
                            const std::atomic<bool>* canceled);

    QString FText;
    QString FTerm;
    QString FNeedle;                                        // the term as compared: upper-cased when case is ignored
    std::shared_ptr<const TFindUnitsIgnoringCase> FUncased; // its search, when case is ignored
    TFindOptions FOptions;
    std::shared_ptr<const TRegex> FRegex;
    bool FCanFind = false;
};

// Goes from hit to hit of a search, in text order, from a point where a walk
// may start (see above). Used on one thread at a time.
class THitWalker {
public:
    // `search` must outlive the walker. The walk sees the text up to
    // `subjectEnd` (-1: the whole text); a pattern then takes that as the
    // text's end.
    explicit THitWalker(const TTextSearch& search, qsizetype from = 0, qsizetype subjectEnd = -1);

    // The next hit that starts before `limit` (-1: anywhere). None when there
    // is none; the walk then stands at `limit`, from where it can go on. A
    // raised `canceled` flag (see SetCanceled) also ends it with none.
    std::optional<TTextHit> Next(qsizetype limit = -1);
    // Where the walk goes on.
    qsizetype Position() const { return FPosition; }
    // Checked between pieces of the text (a million units and less).
    void SetCanceled(const std::atomic<bool>* canceled) { FCanceled = canceled; }
    bool Canceled() const { return FCanceled && FCanceled->load(std::memory_order_relaxed); }

private:
    std::optional<TTextHit> FindNextPlain(qsizetype limit);
    std::optional<TTextHit> FindNextPattern(qsizetype limit);
    // The first place at or after `from`, before `limit`, where the needle
    // stands; -1 when there is none.
    qsizetype FindNeedle(qsizetype from, qsizetype limit);
    bool IsWholeWordAt(qsizetype start, qsizetype end) const;

    const TTextSearch& FSearch;
    qsizetype FPosition;
    qsizetype FEnd;
    const std::atomic<bool>* FCanceled = nullptr;
};

// Every hit of `term` in `text`, in text order (for small texts and tests;
// the find bars never keep such a list).
std::vector<TTextHit> FindTextHits(const QString& text, const QString& term, const TFindOptions& options);

// A count of the hits of a search, as far as it got.
struct THitCount {
    // Every this many hits, the start of one is kept (hit 0, 1024, 2048, ...).
    static constexpr qsizetype kStride = 1024;

    qsizetype Count = 0;
    // The starts of hits 0, kStride, 2 * kStride, ... counted so far.
    std::vector<qsizetype> Checkpoints;
    // Where the count goes on.
    qsizetype Position = 0;
    bool Done = false;
};

// Counts on from where `count` stands, until the text's end, or until about
// `units` more units were searched or `hits` more hits found, or `canceled`
// (may be null) is raised.
void CountHitsOn(const TTextSearch& search, THitCount& count, qsizetype units, qsizetype hits,
                 const std::atomic<bool>* canceled = nullptr);

// The hit with the 0-based number `index`, walking from the nearest kept
// start before it; none when the text has fewer hits.
std::optional<TTextHit> FindHitAt(const TTextSearch& search, const std::vector<qsizetype>& checkpoints,
                                  qsizetype index);

} // namespace pyrax
