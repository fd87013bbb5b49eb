#pragma once
// The one regular-expression layer: PCRE2's 16-bit library working directly on
// QString data, so match offsets are UTF-16 positions.
//
// - Patterns are compiled once per pattern and option set (a shared cache) and
//   JIT-compiled where possible; compiled patterns are safe to share between
//   threads.
// - An invalid pattern never matches and is never reported as an error to the
//   caller of a search; hitting the match or depth limit counts as no match.
// - Successive matches: each search goes on behind the previous match, and one
//   character further after an empty match, so every loop ends.
// - Replacement templates use PCRE2's substitution syntax: $0, $1, ${1},
//   ${name}, $$ for a dollar sign.

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <functional>
#include <memory>
#include <optional>

namespace pyrax {

// One match: 0-based start and end (behind the last character) in the subject.
struct TRegexMatch {
    qsizetype Start = 0;
    qsizetype End = 0;

    qsizetype Length() const { return End - Start; }
    bool operator==(const TRegexMatch&) const = default;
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

    // The first match starting at or after the 0-based `from`; nothing when
    // there is none, the pattern is invalid or a limit was hit.
    std::optional<TRegexMatch> FindFrom(QStringView subject, qsizetype from = 0) const;

    // True when the subject holds a match.
    bool Matches(QStringView subject) const { return FindFrom(subject).has_value(); }

    // Calls `visit` for each successive match from the start of the subject,
    // until it returns false. Returns the number of matches visited.
    qsizetype ForEachMatch(QStringView subject,
                           const std::function<bool(const TRegexMatch&)>& visit) const;

    // The number of successive matches.
    qsizetype CountMatches(QStringView subject) const;

    // The n-th successive match (n from 1); nothing when there are fewer.
    std::optional<TRegexMatch> FindNth(QStringView subject, qsizetype n) const;

    // Replaces the first match, or every match with `all`, by the expanded
    // template. `count` receives the number of replacements. An invalid
    // template leaves the subject unchanged and counts 0.
    QString Replace(QStringView subject, const QString& replacementTemplate, bool all,
                    qsizetype* count = nullptr) const;

    // Replaces only the n-th successive match (n from 1); `found` tells
    // whether it existed.
    QString ReplaceNth(QStringView subject, const QString& replacementTemplate, qsizetype n,
                       bool* found = nullptr) const;

    // Replaces every match by `map` applied to the matched text.
    QString ReplaceWithFunction(QStringView subject,
                                const std::function<QString(QStringView)>& map,
                                qsizetype* count = nullptr) const;

private:
    struct TMatcher;
    // Runs successive matches; `visit` gets each match and the matcher state
    // (for template expansion). Returns the number of matches visited.
    qsizetype Walk(QStringView subject, qsizetype from,
                   const std::function<bool(const TRegexMatch&, TMatcher&)>& visit) const;
    QString Substitute(QStringView subject, const QString& replacementTemplate,
                       const std::function<bool(qsizetype index)>& take, qsizetype* count) const;

    QString FPattern;
    QString FError;
    void* FCode = nullptr;        // pcre2_code_16*
    void* FMatchContext = nullptr; // pcre2_match_context_16*
};

} // namespace pyrax
