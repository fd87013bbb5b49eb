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

#include <memory>

namespace pyrax {

// Stored as one byte: bit 0 to bit 3 in member order (TReplaceFlags::mask()).
#define PYRAX_REPLACE_FLAG_MEMBERS(X)                                                       \
    X(rfReplaceAll) X(rfIgnoreCase) X(rfReplaceFirstOfAll) X(rfWholeWordsOnly)
PYRAX_ENUM(TReplaceFlag, PYRAX_REPLACE_FLAG_MEMBERS)
using TReplaceFlags = TEnumSet<TReplaceFlag>;

// The text with the hits of oldText replaced by newText: every non-overlapping
// hit with rfReplaceAll or rfReplaceFirstOfAll, else the first one only; with
// rfWholeWordsOnly hits that are no whole word are skipped. An empty oldText
// never matches.
QString FastStringReplace(const QString& text, QStringView oldText, QStringView newText,
                          TReplaceFlags flags);

// The number of hits FastStringReplace would replace.
qsizetype CountTermHits(QStringView text, QStringView oldText, TReplaceFlags flags);

// The text with the hits of all oldTexts replaced in one pass. The hit nearest
// to the cursor wins (equal positions: the earlier term); the cursor then moves
// behind it. Without rfReplaceAll and rfReplaceFirstOfAll only the first winner
// is replaced; with rfReplaceFirstOfAll each term at most once. oldTexts[i] is
// replaced by newTexts[i], or by the last new text when newTexts is shorter
// (the empty text when it is empty). Empty old texts never match.
QString FastMultiReplace(const QString& text, const QStringList& oldTexts,
                         const QStringList& newTexts, TReplaceFlags flags);

// FastMultiReplace with the terms prepared once, for replacing in many texts
// (the lines of a file). Replace() is const and may run on several threads.
class TMultiReplacer {
public:
    TMultiReplacer(const QStringList& oldTexts, const QStringList& newTexts, TReplaceFlags flags);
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
