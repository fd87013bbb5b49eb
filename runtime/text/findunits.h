#pragma once
// Exact search of a term in a text, unit by unit (letter case counts). The
// same answers as QStringView::indexOf for a start at or after 0, faster on
// ordinary texts: candidates are found 8 units at a time by the term's first
// and last unit, and only they are compared whole.

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <array>
#include <functional>

namespace pyrax {

// The first position at or after `from` where `term` occurs in `text`; -1
// when there is none or `from` lies beyond the text. An empty term is found
// at `from` itself (when from <= text.size()). A negative `from` counts as 0.
qsizetype FindUnits(QStringView text, QStringView term, qsizetype from = 0);

// The same search ignoring letter case as the program does: the text matches
// where its units, each upper-cased on its own (UpCaseUnit), equal the term's
// upper-cased units. Without upper-casing the text: candidates are found 8
// units at a time among the units whose upper case is the term's first and
// last unit (a letter's two cases, and the few others that map there, such
// as the long s to "S"); only they are compared whole.
class TFindUnitsIgnoringCase {
public:
    // `upperTerm` is the term upper-cased (UpCaseUnits).
    explicit TFindUnitsIgnoringCase(QStringView upperTerm);
    // The first position at or after `from` where the term occurs in `text`,
    // as FindUnits(UpCaseUnits(text), upperTerm, from) finds it.
    qsizetype FindIn(QStringView text, qsizetype from = 0) const;

    struct TCount {
        qsizetype Hits = 0;
        qsizetype Position = 0; // where a search goes on
    };
    // Counts the occurrences that start in [from, startLimit), each searched
    // behind the end of the one before (the occurrences repeated FindIn calls
    // from each end find), up to `maxHits` of them; `onHit` gets each one's
    // start. The text may go on behind `startLimit`, so that an occurrence
    // starting before it is whole. Position: behind the last occurrence once
    // `maxHits` were found, else behind the last one or `startLimit`,
    // whichever is further.
    TCount CountIn(QStringView text, qsizetype from, qsizetype startLimit, qsizetype maxHits,
                   const std::function<void(qsizetype)>& onHit) const;

private:
    // The units whose upper case is the term's first (last) unit; a unit
    // with fewer such units repeats its first.
    static constexpr int kVariants = 4;
    using TVariants = std::array<char16_t, kVariants>;
    QString FTerm; // a copy: the finder may outlive the caller's term
    TVariants FFirst{};
    TVariants FLast{};
    bool FFewVariants = true; // false: some end has more than kVariants
};

} // namespace pyrax
