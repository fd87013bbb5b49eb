#pragma once
// The one regular-expression layer: PCRE2's 16-bit library working directly on
// QString data, so match offsets are UTF-16 positions.
//
// - Patterns are compiled once per pattern and option set (a shared cache) and
//   JIT-compiled where possible; compiled patterns are safe to share between
//   threads.
// - An invalid pattern never matches and is never reported as an error to the
//   caller of a search.
// - A search that hits the match or depth limit (a pattern that backtracks
//   catastrophically on a long text) cannot tell whether there is a match:
//   Search() answers that as its own failure, rxfLimit. Every other search
//   ends there as if nothing further matched and notes the limit on the
//   thread's TRegexLimitWatch, through which the run over a text learns that
//   it must fail that text rather than go on with a wrong result.
// - Successive matches: each search goes on behind the previous match, and one
//   character further after an empty match, so every loop ends.
// - Replacement templates use PCRE2's substitution syntax: $0, $1, ${1},
//   ${name}, $$ for a dollar sign.

#include "runtime/system/result.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace pyrax {

// One match: 0-based start and end (behind the last character) in the subject.
struct TRegexMatch {
    qsizetype Start = 0;
    qsizetype End = 0;

    qsizetype Length() const { return End - Start; }
    bool operator==(const TRegexMatch&) const = default;
};

// Why a search could not answer.
enum class TRegexFailure : std::uint8_t {
    rxfNone,
    rxfLimit, // the match or depth limit was hit
};

class TRegex {
public:
    struct TOptions {
        bool IgnoreCase = false;
        // "^" and "$" match at every line start and end.
        bool MultiLine = false;
        bool operator==(const TOptions&) const = default;
    };

    // Compiles `pattern`. Prefer Get(), which shares compiled patterns.
    TRegex(const QString& pattern, TOptions options);
    ~TRegex();
    TRegex(const TRegex&) = delete;
    TRegex& operator=(const TRegex&) = delete;

    // The compiled pattern for `pattern` and `options` from the program-wide
    // cache; never null. An invalid pattern gives an object that never matches.
    static std::shared_ptr<const TRegex> Get(const QString& pattern, TOptions options);

    // True when the pattern compiled.
    bool IsValid() const { return FCode != nullptr; }
    // The compiler's message for an invalid pattern; empty when valid.
    QString ErrorText() const { return FError; }
    const QString& Pattern() const { return FPattern; }
    // Why `replacementTemplate` cannot be expanded for matches of this
    // pattern (a group it does not have, a brace left open); empty when it
    // can, and for an invalid pattern.
    QString TemplateError(const QString& replacementTemplate) const;

    // The first match starting at or after the 0-based `from`: the match, or
    // nothing when there is none or the pattern is invalid; rxfLimit when a
    // limit was hit before the search could tell.
    TResult<std::optional<TRegexMatch>, TRegexFailure> Search(QStringView subject, qsizetype from = 0) const;

    // The same, with a limit noted on the thread's watch and answered as nothing.
    std::optional<TRegexMatch> FindFrom(QStringView subject, qsizetype from = 0) const;

    // True when the subject holds a match.
    bool Matches(QStringView subject) const { return FindFrom(subject).has_value(); }

    // Calls `visit` for each successive match from the start of the subject,
    // until it returns false. Returns the number of matches visited.
    qsizetype ForEachMatch(QStringView subject, const std::function<bool(const TRegexMatch&)>& visit) const;

    // The number of successive matches.
    qsizetype CountMatches(QStringView subject) const;

    // The n-th successive match (n from 1); nothing when there are fewer.
    std::optional<TRegexMatch> FindNth(QStringView subject, qsizetype n) const;

    // Replaces the first match, or every match with `all`, by the expanded
    // template. `count` receives the number of replacements. An invalid
    // template leaves the subject unchanged and counts 0.
    QString Replace(QStringView subject, const QString& replacementTemplate, bool all,
                    qsizetype* count = nullptr) const;

    // The same as Replace(subject, replacementTemplate, true, count), with
    // the subject searched in pieces of `chunkUnits` on several threads and
    // the pieces' matches joined into exactly the matches of one search from
    // the start. Replace() does this itself for large subjects; a pattern
    // whose matches depend on where a search starts (\G, verbs such as
    // (*COMMIT)) is searched in one piece, and so is a text where a piece
    // hits a limit or a match needs PCRE2 to expand the template.
    // `inPieces` tells whether the pieces' result was taken.
    QString ReplaceAllInChunks(QStringView subject, const QString& replacementTemplate, qsizetype chunkUnits,
                               qsizetype* count = nullptr, bool* inPieces = nullptr) const;

    // Replaces only the n-th successive match (n from 1); `found` tells
    // whether it existed.
    QString ReplaceNth(QStringView subject, const QString& replacementTemplate, qsizetype n,
                       bool* found = nullptr) const;

    // Replaces every match by `map` applied to the matched text.
    QString ReplaceWithFunction(QStringView subject, const std::function<QString(QStringView)>& map,
                                qsizetype* count = nullptr) const;

private:
    struct TMatcher;
    struct TWalk {
        qsizetype Visited = 0; // matches visited
        bool LimitHit = false; // the walk ended at a limit
    };
    // Runs successive matches; `visit` gets each match and the matcher state
    // (for template expansion).
    TWalk Walk(QStringView subject, qsizetype from,
               const std::function<bool(const TRegexMatch&, TMatcher&)>& visit) const;
    // Walk(), with a limit noted on the thread's watch.
    qsizetype WalkNoting(QStringView subject, qsizetype from,
                         const std::function<bool(const TRegexMatch&, TMatcher&)>& visit) const;
    QString Substitute(QStringView subject, const QString& replacementTemplate,
                       const std::function<bool(qsizetype index)>& take, qsizetype* count) const;

    // The pattern compiled once more so that a search can be held to starts
    // before an offset (for searching in pieces); made on first use, null
    // when it cannot be.
    void* LimitCode() const;

    QString FPattern;
    QString FError;
    void* FCode = nullptr;         // pcre2_code_16*
    void* FMatchContext = nullptr; // pcre2_match_context_16*
    std::uint32_t FCompileFlags = 0;
    mutable std::once_flag FLimitOnce;
    mutable void* FLimitCode = nullptr; // pcre2_code_16*, see LimitCode()
};

// While it exists, notes whether a search on its thread hit the match or depth
// limit (see the top of this file). Watches nest: a hit is noted in every
// watch of the thread. A run over one text (the processing of a file, the
// search in one file) keeps one and fails that text when it was hit.
class TRegexLimitWatch {
public:
    TRegexLimitWatch();
    ~TRegexLimitWatch();
    TRegexLimitWatch(const TRegexLimitWatch&) = delete;
    TRegexLimitWatch& operator=(const TRegexLimitWatch&) = delete;

    // True once a search hit a limit.
    bool Hit() const { return FHit; }
    // The pattern of the first search that hit a limit.
    const QString& Pattern() const { return FPattern; }
    // The user's reason (translated): a regular expression too complex for the text.
    QString Text() const;

    // Notes a limit hit by `pattern` on every watch of the calling thread.
    static void NoteLimit(const QString& pattern);

private:
    TRegexLimitWatch* FOuter;
    bool FHit = false;
    QString FPattern;
};

// Registers the texts of the regular-expression layer (once).
void RegisterRegexTexts();

} // namespace pyrax
