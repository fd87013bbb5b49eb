#include "runtime/text/regex.h"

#include "runtime/system/hugepages.h"
#include "runtime/system/parallel.h"
#include "runtime/system/translation.h"

#include <pcre2.h>

#include <QtCore/QHash>
#include <QtCore/QMutex>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace pyrax {

namespace {

// Bounds that keep a pathological pattern from hanging a run; hitting one
// fails the search (see regex.h).
constexpr uint32_t kMatchLimit = 5'000'000;
constexpr uint32_t kDepthLimit = 100'000;
constexpr int kCacheLimit = 512;

constexpr const char16_t* kLimitText =
    u"Der reguläre Ausdruck \"%s1\" ist für diesen Text zu aufwendig (Suchgrenze erreicht).";

// The innermost limit watch of this thread.
thread_local TRegexLimitWatch* tInnermostWatch = nullptr;

bool IsLimit(int rc)
{
    return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT;
}

pcre2_code_16* Code(void* p)
{
    return static_cast<pcre2_code_16*>(p);
}

const PCRE2_UCHAR16* Units(QStringView s)
{
    return reinterpret_cast<const PCRE2_UCHAR16*>(s.utf16());
}

// An empty view may have no data pointer; PCRE2 needs a valid one.
const PCRE2_UCHAR16* SubjectUnits(QStringView s)
{
    static const char16_t empty[1] = { 0 };
    return s.isEmpty() ? reinterpret_cast<const PCRE2_UCHAR16*>(empty) : Units(s);
}

struct TCacheKey {
    QString Pattern;
    bool IgnoreCase;
    bool MultiLine;
    bool operator==(const TCacheKey&) const = default;
};

size_t qHash(const TCacheKey& key, size_t seed = 0)
{
    return ::qHash(key.Pattern, seed) ^ (key.IgnoreCase ? 0x9e37u : 0u) ^ (key.MultiLine ? 0x7f4au : 0u);
}

// One piece of a replacement template: text, or the text of a group.
struct TTemplatePiece {
    QString Text;
    int Group = -1;
};

// The pieces of a template made only of text, "$$" and group numbers ("$1",
// "${1}"), read as PCRE2 reads them (the digits after "$" all belong to the
// number). False for any other template ("$name", "$*MARK", a lone "$"),
// which PCRE2 expands itself.
bool ParseNumberedTemplate(QStringView text, std::vector<TTemplatePiece>& pieces)
{
    pieces.clear();
    QString literal;
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c != u'$') {
            literal.append(c);
            ++i;
            continue;
        }
        if (i + 1 >= text.size())
            return false;
        qsizetype j = i + 1;
        const bool braced = text[j] == u'{';
        if (!braced && text[j] == u'$') {
            literal.append(u'$');
            i += 2;
            continue;
        }
        if (braced)
            ++j;
        int group = 0;
        const qsizetype digits = j;
        while (j < text.size() && isDigit(text[j])) {
            group = group * 10 + (text[j].unicode() - u'0');
            if (group > 65535)
                return false;
            ++j;
        }
        if (j == digits || (braced && (j >= text.size() || text[j] != u'}')))
            return false;
        if (braced)
            ++j;
        if (!literal.isEmpty())
            pieces.push_back({ std::move(literal), -1 });
        literal = QString();
        pieces.push_back({ QString(), group });
        i = j;
    }
    if (!literal.isEmpty())
        pieces.push_back({ std::move(literal), -1 });
    return true;
}

// How a walk over successive matches ended.
enum class TWalkEnd : std::uint8_t {
    weStopped, // the visitor asked to stop
    weNoMatch, // no further match (within the offset limit, where one is set)
    weLimit,   // the match or depth limit was hit
};

// The search offset behind `match`: its end, or one character further after
// an empty match, never between the halves of a surrogate pair.
qsizetype OffsetBehind(QStringView subject, const TRegexMatch& match)
{
    qsizetype offset = match.End > match.Start ? match.End : match.End + 1;
    if (offset < subject.size() && subject.at(offset).isLowSurrogate() && subject.at(offset - 1).isHighSurrogate())
        ++offset;
    return offset;
}

// Successive matches from the search offset `offset`, which is left at the
// offset of the search that ended the walk. `visit(match, searchOffset)`
// answers whether to go on. Every walk in this file goes through here, so a
// walk's matches depend only on where it starts.
template <class Visit>
TWalkEnd RunWalk(pcre2_code_16* code, pcre2_match_context_16* context, pcre2_match_data_16* data, QStringView subject,
                 qsizetype& offset, Visit&& visit)
{
    const PCRE2_SPTR16 units = SubjectUnits(subject);
    const auto size = static_cast<PCRE2_SIZE>(subject.size());
    while (offset <= subject.size()) {
        int rc = pcre2_match_16(code, units, size, static_cast<PCRE2_SIZE>(offset), 0, data, context);
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
            // The JIT's small stack is no bound of ours: the interpreter, with
            // the match and depth limits, decides.
            rc = pcre2_match_16(code, units, size, static_cast<PCRE2_SIZE>(offset), PCRE2_NO_JIT, data, context);
        }
        if (rc < 0)
            return IsLimit(rc) ? TWalkEnd::weLimit : TWalkEnd::weNoMatch;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data);
        TRegexMatch match{ static_cast<qsizetype>(ovector[0]), static_cast<qsizetype>(ovector[1]) };
        if (match.End < match.Start) // \K in a lookahead can do this; treat as empty
            match.End = match.Start;
        // With ANYCRLF, "$" also holds between the CR and the LF of a CR LF.
        // A line break is one unit of text here: an empty match inside it is
        // no match, or replacing "$" would split the break.
        if (match.Start == match.End && match.Start > 0 && match.Start < subject.size()
            && subject.at(match.Start - 1) == QLatin1Char('\r') && subject.at(match.Start) == QLatin1Char('\n')) {
            offset = match.Start + 1;
            continue;
        }
        if (!visit(match, offset))
            return TWalkEnd::weStopped;
        offset = OffsetBehind(subject, match);
    }
    return TWalkEnd::weNoMatch;
}

} // namespace

// Match data blocks are reused per thread: a search over a million lines would
// otherwise allocate one per line. Blocks are taken from and returned to a
// per-thread stack, so nested searches on one thread never share a block.
constexpr uint32_t kPooledPairs = 32;

class TMatchDataPool {
public:
    ~TMatchDataPool()
    {
        for (pcre2_match_data_16* data : FFree)
            pcre2_match_data_free_16(data);
    }
    pcre2_match_data_16* Take()
    {
        if (FFree.empty())
            return pcre2_match_data_create_16(kPooledPairs, nullptr);
        pcre2_match_data_16* data = FFree.back();
        FFree.pop_back();
        return data;
    }
    void Give(pcre2_match_data_16* data) { FFree.push_back(data); }

private:
    std::vector<pcre2_match_data_16*> FFree;
};

TMatchDataPool& MatchDataPool()
{
    thread_local TMatchDataPool pool;
    return pool;
}

struct TRegex::TMatcher {
    pcre2_match_data_16* Data = nullptr;
    bool Pooled = false;
    qsizetype Offset = 0; // the start offset of the last match call
    explicit TMatcher(void* compiled)
    {
        uint32_t captures = 0;
        pcre2_pattern_info_16(Code(compiled), PCRE2_INFO_CAPTURECOUNT, &captures);
        Pooled = captures + 1 <= kPooledPairs;
        Data = Pooled ? MatchDataPool().Take() : pcre2_match_data_create_from_pattern_16(Code(compiled), nullptr);
    }
    ~TMatcher()
    {
        if (Pooled)
            MatchDataPool().Give(Data);
        else
            pcre2_match_data_free_16(Data);
    }
    TMatcher(const TMatcher&) = delete;
    TMatcher& operator=(const TMatcher&) = delete;
};

TRegex::TRegex(const QString& pattern, TOptions options) : FPattern(pattern)
{
    pcre2_compile_context_16* compileContext = pcre2_compile_context_create_16(nullptr);
    pcre2_set_newline_16(compileContext, PCRE2_NEWLINE_ANYCRLF);
    uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if (options.IgnoreCase)
        flags |= PCRE2_CASELESS;
    if (options.MultiLine)
        flags |= PCRE2_MULTILINE;
    FCompileFlags = flags;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code_16* compiled = pcre2_compile_16(SubjectUnits(pattern), static_cast<PCRE2_SIZE>(pattern.size()), flags,
                                               &errorCode, &errorOffset, compileContext);
    pcre2_compile_context_free_16(compileContext);
    if (!compiled) {
        PCRE2_UCHAR16 buffer[256];
        const int length = pcre2_get_error_message_16(errorCode, buffer, 256);
        FError = length > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length)
                            : QStringLiteral("invalid pattern");
        return;
    }
    pcre2_jit_compile_16(compiled, PCRE2_JIT_COMPLETE); // falls back to the interpreter
    FCode = compiled;
    pcre2_match_context_16* matchContext = pcre2_match_context_create_16(nullptr);
    pcre2_set_match_limit_16(matchContext, kMatchLimit);
    pcre2_set_depth_limit_16(matchContext, kDepthLimit);
    FMatchContext = matchContext;
}

TRegex::~TRegex()
{
    pcre2_match_context_free_16(static_cast<pcre2_match_context_16*>(FMatchContext));
    pcre2_code_free_16(Code(FCode));
    pcre2_code_free_16(Code(FLimitCode));
}

void* TRegex::LimitCode() const
{
    std::call_once(FLimitOnce, [this] {
        if (!FCode)
            return;
        pcre2_compile_context_16* compileContext = pcre2_compile_context_create_16(nullptr);
        pcre2_set_newline_16(compileContext, PCRE2_NEWLINE_ANYCRLF);
        int errorCode = 0;
        PCRE2_SIZE errorOffset = 0;
        pcre2_code_16* compiled =
            pcre2_compile_16(SubjectUnits(FPattern), static_cast<PCRE2_SIZE>(FPattern.size()),
                             FCompileFlags | PCRE2_USE_OFFSET_LIMIT, &errorCode, &errorOffset, compileContext);
        pcre2_compile_context_free_16(compileContext);
        if (compiled)
            pcre2_jit_compile_16(compiled, PCRE2_JIT_COMPLETE);
        FLimitCode = compiled;
    });
    return FLimitCode;
}

std::shared_ptr<const TRegex> TRegex::Get(const QString& pattern, TOptions options)
{
    static QMutex mutex;
    static QHash<TCacheKey, std::shared_ptr<const TRegex>> cache;
    const TCacheKey key{ pattern, options.IgnoreCase, options.MultiLine };
    QMutexLocker lock(&mutex);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it.value();
    if (cache.size() >= kCacheLimit)
        cache.clear(); // holders keep their shared copies alive
    auto compiled = std::make_shared<const TRegex>(pattern, options);
    cache.insert(key, compiled);
    return compiled;
}

TRegex::TWalk TRegex::Walk(QStringView subject, qsizetype from,
                           const std::function<bool(const TRegexMatch&, TMatcher&)>& visit) const
{
    TWalk walk;
    if (!FCode || from < 0 || from > subject.size())
        return walk;
    TMatcher matcher(FCode);
    qsizetype offset = from;
    const TWalkEnd end = RunWalk(Code(FCode), static_cast<pcre2_match_context_16*>(FMatchContext), matcher.Data,
                                 subject, offset, [&](const TRegexMatch& match, qsizetype searchOffset) {
                                     matcher.Offset = searchOffset;
                                     ++walk.Visited;
                                     return visit(match, matcher);
                                 });
    walk.LimitHit = end == TWalkEnd::weLimit;
    return walk;
}

qsizetype TRegex::WalkNoting(QStringView subject, qsizetype from,
                             const std::function<bool(const TRegexMatch&, TMatcher&)>& visit) const
{
    const TWalk walk = Walk(subject, from, visit);
    if (walk.LimitHit)
        TRegexLimitWatch::NoteLimit(FPattern);
    return walk.Visited;
}

TResult<std::optional<TRegexMatch>, TRegexFailure> TRegex::Search(QStringView subject, qsizetype from) const
{
    std::optional<TRegexMatch> found;
    const TWalk walk = Walk(subject, from, [&](const TRegexMatch& m, TMatcher&) {
        found = m;
        return false;
    });
    if (walk.LimitHit) {
        RegisterRegexTexts();
        return Fail(TRegexFailure::rxfLimit,
                    TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kLimitText), FPattern));
    }
    return found;
}

std::optional<TRegexMatch> TRegex::FindFrom(QStringView subject, qsizetype from) const
{
    std::optional<TRegexMatch> found;
    WalkNoting(subject, from, [&](const TRegexMatch& m, TMatcher&) {
        found = m;
        return false;
    });
    return found;
}

qsizetype TRegex::ForEachMatch(QStringView subject, const std::function<bool(const TRegexMatch&)>& visit) const
{
    return WalkNoting(subject, 0, [&](const TRegexMatch& m, TMatcher&) { return visit(m); });
}

qsizetype TRegex::CountMatches(QStringView subject) const
{
    return WalkNoting(subject, 0, [](const TRegexMatch&, TMatcher&) { return true; });
}

std::optional<TRegexMatch> TRegex::FindNth(QStringView subject, qsizetype n) const
{
    if (n < 1)
        return std::nullopt;
    std::optional<TRegexMatch> found;
    qsizetype index = 0;
    WalkNoting(subject, 0, [&](const TRegexMatch& m, TMatcher&) {
        if (++index == n) {
            found = m;
            return false;
        }
        return true;
    });
    return found;
}

QString TRegex::TemplateError(const QString& replacementTemplate) const
{
    if (!FCode || !replacementTemplate.contains(QLatin1Char('$')))
        return {};
    // "(?:pattern)?" keeps the groups and their names and matches the empty
    // subject, so the template is expanded once with every group unset.
    const QString optional = QStringLiteral("(?:") + FPattern + QStringLiteral(")?");
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code_16* code = pcre2_compile_16(SubjectUnits(optional), static_cast<PCRE2_SIZE>(optional.size()),
                                           PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &errorCode, &errorOffset, nullptr);
    if (!code)
        return {}; // the pattern does not nest (a leading option verb): nothing to tell
    const char16_t empty = 0;
    PCRE2_UCHAR16 buffer[64];
    PCRE2_SIZE length = 64;
    const int rc = pcre2_substitute_16(code, reinterpret_cast<PCRE2_SPTR16>(&empty), 0, 0,
                                       PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, nullptr,
                                       nullptr, SubjectUnits(replacementTemplate),
                                       static_cast<PCRE2_SIZE>(replacementTemplate.size()), buffer, &length);
    pcre2_code_free_16(code);
    if (rc >= 0 || rc == PCRE2_ERROR_NOMEMORY)
        return {};
    PCRE2_UCHAR16 message[256];
    const int size = pcre2_get_error_message_16(rc, message, 256);
    return size > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(message), size)
                    : QStringLiteral("invalid replacement");
}

QString TRegex::Substitute(QStringView subject, const QString& replacementTemplate,
                           const std::function<bool(qsizetype index)>& take, qsizetype* count) const
{
    const bool literal = !replacementTemplate.contains(QLatin1Char('$'));
    // A template of numbered groups is expanded here from the match's
    // offsets; whatever PCRE2 would refuse (a group that is not set, or
    // that the pattern does not have) still goes to PCRE2 below.
    std::vector<TTemplatePiece> pieces;
    uint32_t captures = 0;
    const bool numbered = !literal && FCode && ParseNumberedTemplate(replacementTemplate, pieces)
                          && pcre2_pattern_info_16(Code(FCode), PCRE2_INFO_CAPTURECOUNT, &captures) == 0;
    QString result;
    qsizetype copied = 0; // subject characters already in the result
    qsizetype replaced = 0;
    qsizetype index = 0;
    bool failed = false;
    std::vector<PCRE2_UCHAR16> buffer;
    WalkNoting(subject, 0, [&](const TRegexMatch& m, TMatcher& matcher) {
        ++index;
        if (!take(index))
            return true;
        // A view of the expansion: into the reused buffer, so no match costs an allocation.
        QStringView expanded;
        const auto byPieces = [&]() {
            if (!numbered)
                return false;
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(matcher.Data);
            const uint32_t pairs = pcre2_get_ovector_count_16(matcher.Data);
            for (const TTemplatePiece& piece : pieces) {
                if (piece.Group < 0)
                    continue;
                const auto g = static_cast<uint32_t>(piece.Group);
                if (g > captures || g >= pairs || ovector[2 * g] == PCRE2_UNSET || ovector[2 * g] > ovector[2 * g + 1])
                    return false;
            }
            return true;
        };
        if (literal) {
            expanded = replacementTemplate;
        } else if (byPieces()) {
            if (result.isEmpty() && copied == 0)
                result.reserve(subject.size() + replacementTemplate.size());
            result.append(subject.mid(copied, m.Start - copied));
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(matcher.Data);
            for (const TTemplatePiece& piece : pieces) {
                if (piece.Group < 0) {
                    result.append(piece.Text);
                } else {
                    const auto g = static_cast<size_t>(piece.Group);
                    result.append(subject.sliced(static_cast<qsizetype>(ovector[2 * g]),
                                                 static_cast<qsizetype>(ovector[2 * g + 1] - ovector[2 * g])));
                }
            }
            copied = m.End;
            ++replaced;
            return true;
        } else {
            PCRE2_SIZE length = buffer.size();
            const uint32_t options =
                PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
            int rc = pcre2_substitute_16(Code(FCode), SubjectUnits(subject), static_cast<PCRE2_SIZE>(subject.size()),
                                         static_cast<PCRE2_SIZE>(matcher.Offset), options, matcher.Data, nullptr,
                                         SubjectUnits(replacementTemplate),
                                         static_cast<PCRE2_SIZE>(replacementTemplate.size()), buffer.data(), &length);
            if (rc == PCRE2_ERROR_NOMEMORY) {
                buffer.resize(length + 1);
                length = buffer.size();
                rc = pcre2_substitute_16(Code(FCode), SubjectUnits(subject), static_cast<PCRE2_SIZE>(subject.size()),
                                         static_cast<PCRE2_SIZE>(matcher.Offset), options, matcher.Data, nullptr,
                                         SubjectUnits(replacementTemplate),
                                         static_cast<PCRE2_SIZE>(replacementTemplate.size()), buffer.data(), &length);
            }
            if (rc < 0) {
                failed = true; // an invalid template: leave the subject alone
                return false;
            }
            expanded = QStringView(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<qsizetype>(length));
        }
        if (result.isEmpty() && copied == 0)
            result.reserve(subject.size() + expanded.size());
        result.append(subject.mid(copied, m.Start - copied));
        result.append(expanded);
        copied = m.End;
        ++replaced;
        return true;
    });
    if (failed || replaced == 0) {
        if (count)
            *count = 0;
        return subject.toString();
    }
    result.append(subject.mid(copied));
    if (count)
        *count = replaced;
    return result;
}

// --- Searching in pieces -------------------------------------------------------

namespace {

// Below this many units a subject is searched in one piece.
constexpr qsizetype kChunkedReplaceMinUnits = qsizetype{ 1 } << 20;
// The smallest piece worth a thread of its own.
constexpr qsizetype kMinChunkUnits = qsizetype{ 1 } << 18;
// The first matches of a piece that a walk coming from the piece before can meet.
constexpr std::size_t kMeetingMatches = 64;

// True when a match at a position cannot depend on where the search started:
// no \G (the start of the search) and no verb such as (*COMMIT) or (*SKIP)
// that ends or steers a whole search. A "\G" or "(*" that is only text counts
// too: such a pattern is merely searched in one piece.
bool MatchesArePositionFree(const QString& pattern)
{
    return !pattern.contains(u"\\G") && !pattern.contains(u"(*");
}

// A template of text and numbered groups, measured and written straight
// from a match's offsets.
class TDirectExpansion {
public:
    // False when PCRE2 has to expand the template (names, other forms) or
    // it names a group the pattern does not have.
    bool Prepare(const QString& replacementTemplate, uint32_t captures)
    {
        if (!ParseNumberedTemplate(replacementTemplate, FPieces))
            return false;
        for (const TTemplatePiece& piece : FPieces) {
            if (piece.Group > static_cast<int>(captures))
                return false;
            FTextLength += piece.Text.size();
        }
        return true;
    }

    // The length of the expansion for the match in `data`; -1 when a group
    // it takes is not set (PCRE2 decides those).
    qsizetype Length(pcre2_match_data_16* data) const
    {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data);
        const uint32_t pairs = pcre2_get_ovector_count_16(data);
        qsizetype length = FTextLength;
        for (const TTemplatePiece& piece : FPieces) {
            if (piece.Group < 0)
                continue;
            const auto g = static_cast<uint32_t>(piece.Group);
            if (g >= pairs || ovector[2 * g] == PCRE2_UNSET || ovector[2 * g] > ovector[2 * g + 1])
                return -1;
            length += static_cast<qsizetype>(ovector[2 * g + 1] - ovector[2 * g]);
        }
        return length;
    }

    // Writes the expansion (of a length Length() measured) to `dst`.
    void Write(QStringView subject, pcre2_match_data_16* data, char16_t* dst) const
    {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data);
        for (const TTemplatePiece& piece : FPieces) {
            QStringView part = piece.Text;
            if (piece.Group >= 0) {
                const auto g = static_cast<size_t>(piece.Group);
                part = subject.sliced(static_cast<qsizetype>(ovector[2 * g]),
                                      static_cast<qsizetype>(ovector[2 * g + 1] - ovector[2 * g]));
            }
            if (!part.isEmpty())
                std::memcpy(dst, part.utf16(), static_cast<size_t>(part.size()) * sizeof(char16_t));
            dst += part.size();
        }
    }

private:
    std::vector<TTemplatePiece> FPieces;
    qsizetype FTextLength = 0; // the text pieces together
};

// A copy of a match context that holds matches to starts at or before `limit`.
class TLimitedContext {
public:
    TLimitedContext(void* context, PCRE2_SIZE limit)
        : FContext(pcre2_match_context_copy_16(static_cast<pcre2_match_context_16*>(context)))
    {
        if (FContext)
            pcre2_set_offset_limit_16(FContext, limit);
    }
    ~TLimitedContext() { pcre2_match_context_free_16(FContext); }
    TLimitedContext(const TLimitedContext&) = delete;
    TLimitedContext& operator=(const TLimitedContext&) = delete;
    pcre2_match_context_16* Get() const { return FContext; }

private:
    pcre2_match_context_16* FContext;
};

struct TPieceMatch {
    qsizetype Start = 0;
    qsizetype End = 0;
    qsizetype LengthThrough = 0; // output units of the walk up to and with this match
};

// One walk over a piece of the subject: the matches that start inside it,
// from a search offset on, and the output they give.
struct TPieceWalk {
    qsizetype From = 0;    // the search offset the walk starts at
    qsizetype Copied = 0;  // where the walk's output starts in the subject
    qsizetype LastEnd = 0; // the end of its last match (Copied when none)
    qsizetype Length = 0;  // output units from Copied through its last match
    qsizetype Matches = 0;
    qsizetype FinalOffset = 0;      // the offset of the search that found no further match
    std::vector<TPieceMatch> First; // its first matches
    bool Failed = false;            // a limit was hit, or a match PCRE2 must expand
};

// Walks from `walk.From` and measures the output from `walk.Copied` on. With
// `meet`, a walk over the same piece from another offset: at the first match
// both found, the two walks go on alike, so the rest is taken from `meet`.
void MeasureWalk(pcre2_code_16* code, pcre2_match_context_16* context, pcre2_match_data_16* data, QStringView subject,
                 const TDirectExpansion& expansion, TPieceWalk& walk, const TPieceWalk* meet)
{
    walk.LastEnd = walk.Copied;
    qsizetype offset = walk.From;
    bool met = false;
    const TWalkEnd end = RunWalk(code, context, data, subject, offset, [&](const TRegexMatch& m, qsizetype) {
        const qsizetype expanded = expansion.Length(data);
        if (expanded < 0 || m.Start < walk.LastEnd) {
            walk.Failed = true;
            return false;
        }
        walk.Length += (m.Start - walk.LastEnd) + expanded;
        walk.LastEnd = m.End;
        ++walk.Matches;
        if (walk.First.size() < kMeetingMatches)
            walk.First.push_back({ m.Start, m.End, walk.Length });
        if (meet) {
            const auto it = std::lower_bound(meet->First.cbegin(), meet->First.cend(), m.Start,
                                             [](const TPieceMatch& p, qsizetype start) { return p.Start < start; });
            if (it != meet->First.cend() && it->Start == m.Start && it->End == m.End) {
                walk.Length += meet->Length - it->LengthThrough;
                walk.Matches += meet->Matches - (it - meet->First.cbegin() + 1);
                walk.LastEnd = meet->LastEnd;
                walk.FinalOffset = meet->FinalOffset;
                met = true;
                return false;
            }
        }
        return true;
    });
    if (end == TWalkEnd::weLimit)
        walk.Failed = true;
    if (!met)
        walk.FinalOffset = offset;
}

// Writes the output of `walk` and the subject behind it up to `until` into
// exactly [dst, dst + length); false (and nothing beyond) when the walk
// would not fill exactly that.
bool WriteWalk(pcre2_code_16* code, pcre2_match_context_16* context, pcre2_match_data_16* data, QStringView subject,
               const TDirectExpansion& expansion, const TPieceWalk& walk, qsizetype until, char16_t* dst,
               qsizetype length)
{
    qsizetype written = 0;
    qsizetype copied = walk.Copied;
    qsizetype matches = 0;
    bool fits = true;
    const auto copyUpTo = [&](qsizetype to) {
        const qsizetype units = to - copied;
        if (units < 0 || units > length - written)
            return false;
        if (units > 0)
            std::memcpy(dst + written, subject.utf16() + copied, static_cast<size_t>(units) * sizeof(char16_t));
        written += units;
        return true;
    };
    qsizetype offset = walk.From;
    const TWalkEnd end = RunWalk(code, context, data, subject, offset, [&](const TRegexMatch& m, qsizetype) {
        const qsizetype expanded = expansion.Length(data);
        if (matches == walk.Matches || expanded < 0 || !copyUpTo(m.Start) || expanded > length - written) {
            fits = false;
            return false;
        }
        expansion.Write(subject, data, dst + written);
        written += expanded;
        copied = m.End;
        ++matches;
        return true;
    });
    return fits && end == TWalkEnd::weNoMatch && matches == walk.Matches && copyUpTo(until) && written == length;
}

} // namespace

QString TRegex::ReplaceAllInChunks(QStringView subject, const QString& replacementTemplate, qsizetype chunkUnits,
                                   qsizetype* count, bool* inPieces) const
{
    if (inPieces)
        *inPieces = false;
    const auto inOnePiece = [&] {
        return Substitute(
            subject, replacementTemplate, [](qsizetype) { return true; }, count);
    };
    uint32_t captures = 0;
    TDirectExpansion expansion;
    if (!FCode || chunkUnits < 1 || subject.size() <= chunkUnits || !MatchesArePositionFree(FPattern)
        || pcre2_pattern_info_16(Code(FCode), PCRE2_INFO_CAPTURECOUNT, &captures) != 0
        || !expansion.Prepare(replacementTemplate, captures))
        return inOnePiece();
    void* limitCode = LimitCode();
    if (!limitCode)
        return inOnePiece();
    pcre2_code_16* code = Code(limitCode);
    const qsizetype size = subject.size();

    // The pieces' borders, never between the halves of a surrogate pair.
    std::vector<qsizetype> borders{ 0 };
    for (qsizetype at = chunkUnits; at < size; at += chunkUnits) {
        qsizetype border = at;
        if (subject.at(border).isLowSurrogate() && subject.at(border - 1).isHighSurrogate())
            ++border;
        if (border > borders.back() && border < size)
            borders.push_back(border);
    }
    borders.push_back(size);
    const auto pieces = static_cast<qsizetype>(borders.size()) - 1;
    // A piece's walks find the matches that start inside it; the last piece's
    // reach the end.
    const auto limitOf = [&](qsizetype piece) {
        return piece + 1 < pieces ? static_cast<PCRE2_SIZE>(borders[static_cast<size_t>(piece) + 1] - 1) : PCRE2_UNSET;
    };

    // Each piece is walked from its own start, all at once; small pieces
    // (tests cut tiny ones) share a thread.
    TParallelOptions parallel;
    parallel.MinItemsPerThread = std::max<qsizetype>(1, kMinChunkUnits / chunkUnits);
    std::vector<TPieceWalk> walks(static_cast<size_t>(pieces));
    ParallelFor(
        pieces,
        [&](qsizetype piece) {
            TPieceWalk& walk = walks[static_cast<size_t>(piece)];
            walk.From = walk.Copied = borders[static_cast<size_t>(piece)];
            const TLimitedContext context(FMatchContext, limitOf(piece));
            TMatcher matcher(limitCode);
            if (!context.Get())
                walk.Failed = true;
            else
                MeasureWalk(code, context.Get(), matcher.Data, subject, expansion, walk, nullptr);
        },
        parallel);
    if (std::any_of(walks.cbegin(), walks.cend(), [](const TPieceWalk& w) { return w.Failed; }))
        return inOnePiece(); // a limit, or a template PCRE2 must expand: as one search would

    // Joined in order: where the previous piece's last match reaches past a
    // border, the one search would go on from its end, so the piece is
    // walked again from there until that walk meets one of the piece's own
    // matches. Otherwise the piece's walk is that of the one search, which
    // found nothing between the previous match and the border.
    qsizetype offset = 0;
    qsizetype lastEnd = 0;
    for (qsizetype piece = 0; piece < pieces; ++piece) {
        TPieceWalk& walk = walks[static_cast<size_t>(piece)];
        if (offset > walk.From) {
            TPieceWalk again;
            again.From = offset;
            again.Copied = lastEnd;
            const TLimitedContext context(FMatchContext, limitOf(piece));
            TMatcher matcher(limitCode);
            if (!context.Get())
                return inOnePiece();
            MeasureWalk(code, context.Get(), matcher.Data, subject, expansion, again, &walk);
            if (again.Failed)
                return inOnePiece();
            walk = std::move(again);
        }
        offset = walk.FinalOffset;
        lastEnd = walk.LastEnd;
    }

    // Each piece's share of the output: its walk, then the subject up to the
    // next piece's share.
    std::vector<qsizetype> outputStart(static_cast<size_t>(pieces) + 1, 0);
    qsizetype matches = 0;
    for (qsizetype piece = 0; piece < pieces; ++piece) {
        const TPieceWalk& walk = walks[static_cast<size_t>(piece)];
        const qsizetype until = piece + 1 < pieces ? walks[static_cast<size_t>(piece) + 1].Copied : size;
        if (until < walk.LastEnd)
            return inOnePiece();
        outputStart[static_cast<size_t>(piece) + 1] =
            outputStart[static_cast<size_t>(piece)] + walk.Length + (until - walk.LastEnd);
        matches += walk.Matches;
    }
    if (matches == 0) {
        if (count)
            *count = 0;
        if (inPieces)
            *inPieces = true;
        return subject.toString();
    }

    QString result(outputStart.back(), Qt::Uninitialized);
    AdviseHugePages(result.data(), static_cast<std::size_t>(result.size()) * sizeof(char16_t));
    char16_t* const out = reinterpret_cast<char16_t*>(result.data());
    std::atomic<bool> written{ true };
    ParallelFor(
        pieces,
        [&](qsizetype piece) {
            const auto index = static_cast<size_t>(piece);
            const qsizetype until = piece + 1 < pieces ? walks[index + 1].Copied : size;
            const TLimitedContext context(FMatchContext, limitOf(piece));
            TMatcher matcher(limitCode);
            if (!context.Get()
                || !WriteWalk(code, context.Get(), matcher.Data, subject, expansion, walks[index], until,
                              out + outputStart[index], outputStart[index + 1] - outputStart[index]))
                written = false;
        },
        parallel);
    if (!written)
        return inOnePiece();
    if (count)
        *count = matches;
    if (inPieces)
        *inPieces = true;
    return result;
}

QString TRegex::Replace(QStringView subject, const QString& replacementTemplate, bool all, qsizetype* count) const
{
    if (all && subject.size() >= kChunkedReplaceMinUnits) {
        const int threads = ParallelThreadCount(subject.size() / kMinChunkUnits);
        if (threads > 1)
            return ReplaceAllInChunks(subject, replacementTemplate,
                                      std::max(kMinChunkUnits, subject.size() / (4 * qsizetype{ threads })), count);
    }
    bool done = false;
    return Substitute(
        subject, replacementTemplate,
        [&](qsizetype) {
            if (done)
                return false;
            done = !all;
            return true;
        },
        count);
}

QString TRegex::ReplaceNth(QStringView subject, const QString& replacementTemplate, qsizetype n, bool* found) const
{
    qsizetype count = 0;
    QString result = n < 1 ? subject.toString()
                           : Substitute(
                               subject, replacementTemplate, [n](qsizetype index) { return index == n; }, &count);
    if (found)
        *found = count > 0;
    return result;
}

QString TRegex::ReplaceWithFunction(QStringView subject, const std::function<QString(QStringView)>& map,
                                    qsizetype* count) const
{
    QString result;
    qsizetype copied = 0;
    const qsizetype replaced = WalkNoting(subject, 0, [&](const TRegexMatch& m, TMatcher&) {
        result.append(subject.mid(copied, m.Start - copied));
        result.append(map(subject.mid(m.Start, m.Length())));
        copied = m.End;
        return true;
    });
    if (count)
        *count = replaced;
    if (replaced == 0)
        return subject.toString();
    result.append(subject.mid(copied));
    return result;
}

// --- TRegexLimitWatch --------------------------------------------------------------

TRegexLimitWatch::TRegexLimitWatch() : FOuter(tInnermostWatch)
{
    tInnermostWatch = this;
}

TRegexLimitWatch::~TRegexLimitWatch()
{
    tInnermostWatch = FOuter;
}

QString TRegexLimitWatch::Text() const
{
    RegisterRegexTexts();
    return TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kLimitText), FPattern);
}

void TRegexLimitWatch::NoteLimit(const QString& pattern)
{
    for (TRegexLimitWatch* watch = tInnermostWatch; watch; watch = watch->FOuter) {
        if (!watch->FHit) {
            watch->FHit = true;
            watch->FPattern = pattern;
        }
    }
}

void RegisterRegexTexts()
{
    static const bool registered = (RegisterText(QString::fromUtf16(kLimitText)), true);
    (void)registered;
}

} // namespace pyrax
