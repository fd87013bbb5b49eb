#include "runtime/text/regex.h"

#include "runtime/system/translation.h"

#include <pcre2.h>

#include <QtCore/QHash>
#include <QtCore/QMutex>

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
        Data = Pooled ? MatchDataPool().Take()
                      : pcre2_match_data_create_from_pattern_16(Code(compiled), nullptr);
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

TRegex::TRegex(const QString& pattern, TOptions options)
    : FPattern(pattern)
{
    pcre2_compile_context_16* compileContext = pcre2_compile_context_create_16(nullptr);
    pcre2_set_newline_16(compileContext, PCRE2_NEWLINE_ANYCRLF);
    uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if (options.IgnoreCase)
        flags |= PCRE2_CASELESS;
    if (options.MultiLine)
        flags |= PCRE2_MULTILINE;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code_16* compiled = pcre2_compile_16(SubjectUnits(pattern),
                                               static_cast<PCRE2_SIZE>(pattern.size()), flags,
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
    auto* context = static_cast<pcre2_match_context_16*>(FMatchContext);
    qsizetype offset = from;
    while (offset <= subject.size()) {
        matcher.Offset = offset;
        int rc = pcre2_match_16(Code(FCode), SubjectUnits(subject), static_cast<PCRE2_SIZE>(subject.size()),
                                static_cast<PCRE2_SIZE>(offset), 0, matcher.Data, context);
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
            // The JIT's small stack is no bound of ours: the interpreter, with
            // the match and depth limits, decides.
            rc = pcre2_match_16(Code(FCode), SubjectUnits(subject), static_cast<PCRE2_SIZE>(subject.size()),
                                static_cast<PCRE2_SIZE>(offset), PCRE2_NO_JIT, matcher.Data, context);
        }
        if (rc < 0) {
            // No further match; a limit leaves that open, and the caller must know.
            walk.LimitHit = IsLimit(rc);
            break;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(matcher.Data);
        TRegexMatch match{ static_cast<qsizetype>(ovector[0]), static_cast<qsizetype>(ovector[1]) };
        if (match.End < match.Start) // \K in a lookahead can do this; treat as empty
            match.End = match.Start;
        // With ANYCRLF, "$" also holds between the CR and the LF of a CR LF.
        // A line break is one unit of text here: an empty match inside it is
        // no match, or replacing "$" would split the break.
        if (match.Start == match.End && match.Start > 0 && match.Start < subject.size()
            && subject.at(match.Start - 1) == QLatin1Char('\r')
            && subject.at(match.Start) == QLatin1Char('\n')) {
            offset = match.Start + 1;
            continue;
        }
        ++walk.Visited;
        if (!visit(match, matcher))
            break;
        offset = match.End > match.Start ? match.End : match.End + 1;
        // After an empty match, never start between the halves of a surrogate pair.
        if (offset < subject.size() && subject.at(offset).isLowSurrogate()
            && subject.at(offset - 1).isHighSurrogate())
            ++offset;
    }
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

qsizetype TRegex::ForEachMatch(QStringView subject,
                               const std::function<bool(const TRegexMatch&)>& visit) const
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
                                       PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH,
                                       nullptr, nullptr, SubjectUnits(replacementTemplate),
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
                           const std::function<bool(qsizetype index)>& take,
                           qsizetype* count) const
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
                if (g > captures || g >= pairs || ovector[2 * g] == PCRE2_UNSET
                    || ovector[2 * g] > ovector[2 * g + 1])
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
            const uint32_t options = PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY
                                     | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
            int rc = pcre2_substitute_16(Code(FCode), SubjectUnits(subject),
                                         static_cast<PCRE2_SIZE>(subject.size()),
                                         static_cast<PCRE2_SIZE>(matcher.Offset), options,
                                         matcher.Data, nullptr, SubjectUnits(replacementTemplate),
                                         static_cast<PCRE2_SIZE>(replacementTemplate.size()),
                                         buffer.data(), &length);
            if (rc == PCRE2_ERROR_NOMEMORY) {
                buffer.resize(length + 1);
                length = buffer.size();
                rc = pcre2_substitute_16(Code(FCode), SubjectUnits(subject),
                                         static_cast<PCRE2_SIZE>(subject.size()),
                                         static_cast<PCRE2_SIZE>(matcher.Offset), options,
                                         matcher.Data, nullptr, SubjectUnits(replacementTemplate),
                                         static_cast<PCRE2_SIZE>(replacementTemplate.size()),
                                         buffer.data(), &length);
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

QString TRegex::Replace(QStringView subject, const QString& replacementTemplate, bool all,
                        qsizetype* count) const
{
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

QString TRegex::ReplaceNth(QStringView subject, const QString& replacementTemplate, qsizetype n,
                           bool* found) const
{
    qsizetype count = 0;
    QString result = n < 1 ? subject.toString()
                           : Substitute(subject, replacementTemplate,
                                        [n](qsizetype index) { return index == n; }, &count);
    if (found)
        *found = count > 0;
    return result;
}

QString TRegex::ReplaceWithFunction(QStringView subject,
                                    const std::function<QString(QStringView)>& map,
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

TRegexLimitWatch::TRegexLimitWatch()
    : FOuter(tInnermostWatch)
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
