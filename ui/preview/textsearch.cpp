#include "ui/preview/textsearch.h"

#include "runtime/text/findunits.h"
#include "runtime/text/regex.h"
#include "runtime/text/stringutils.h"

#include <algorithm>

namespace pyrax {
namespace {

// The piece of the text a plain search looks at before it asks for a cancel.
constexpr qsizetype kPiece = 1024 * 1024;
// How far a walk over a range looks beyond the line at its end.
constexpr qsizetype kRangeLookahead = 4096;

// The position after `position` where a search may start again: one unit
// on, or two when that would split a surrogate pair.
qsizetype NextStart(QStringView text, qsizetype position)
{
    ++position;
    if (position < text.size() && text[position].isLowSurrogate() && text[position - 1].isHighSurrogate())
        ++position;
    return position;
}

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

} // namespace

// --- TTextSearch ---------------------------------------------------------------------

TTextSearch::TTextSearch(QString text, QString term, TFindOptions options)
    : FText(std::move(text))
    , FTerm(std::move(term))
    , FOptions(options)
{
    if (FTerm.isEmpty())
        return;
    if (FOptions.Regex) {
        TRegex::TOptions regexOptions;
        regexOptions.IgnoreCase = !FOptions.CaseSensitive;
        regexOptions.MultiLine = true;
        FRegex = TRegex::Get(FTerm, regexOptions);
        FCanFind = FRegex->IsValid();
    } else {
        FNeedle = FOptions.CaseSensitive ? FTerm : UpCaseUnits(FTerm);
        if (!FOptions.CaseSensitive)
            FUncased = std::make_shared<const TFindUnitsIgnoringCase>(FNeedle);
        FCanFind = true;
    }
}

TTextSearch::~TTextSearch() = default;

std::vector<TTextHit> TTextSearch::FindHitsIn(qsizetype from, qsizetype to) const
{
    std::vector<TTextHit> hits;
    if (!FCanFind)
        return hits;
    from = std::clamp<qsizetype>(from, 0, FText.size());
    to = std::clamp<qsizetype>(to, from, FText.size());
    // The walk sees the line at `to` to its break and a little more: a hit
    // that starts in the range is whole, and no search runs to the text's end.
    qsizetype subjectEnd = to;
    const qsizetype lookLimit = std::min(FText.size(), to + kRangeLookahead);
    while (subjectEnd < lookLimit && !IsLineBreak(FText[subjectEnd]))
        ++subjectEnd;
    while (subjectEnd < lookLimit && IsLineBreak(FText[subjectEnd]))
        ++subjectEnd;
    if (!FOptions.Regex)
        subjectEnd = std::min(FText.size(), std::max(subjectEnd, to + FNeedle.size()));
    THitWalker walker(*this, from, subjectEnd);
    while (const std::optional<TTextHit> hit = walker.Next(to))
        hits.push_back(*hit);
    return hits;
}

// --- THitWalker ----------------------------------------------------------------------

THitWalker::THitWalker(const TTextSearch& search, qsizetype from, qsizetype subjectEnd)
    : FSearch(search)
    , FPosition(std::max<qsizetype>(from, 0))
{
    const qsizetype size = search.FText.size();
    FEnd = subjectEnd < 0 ? size : std::min(subjectEnd, size);
}

std::optional<TTextHit> THitWalker::Next(qsizetype limit)
{
    if (!FSearch.FCanFind)
        return std::nullopt;
    limit = limit < 0 ? FEnd : std::min(limit, FEnd);
    return FSearch.FOptions.Regex ? FindNextPattern(limit) : FindNextPlain(limit);
}

bool THitWalker::IsWholeWordAt(qsizetype start, qsizetype end) const
{
    const QStringView text(FSearch.FText);
    return IsWholeWord(text.mid(start, end - start), text, start + 1);
}

qsizetype THitWalker::FindNeedle(qsizetype from, qsizetype limit)
{
    const QStringView text(FSearch.FText);
    const qsizetype length = FSearch.FNeedle.size();
    qsizetype position = from;
    while (position < limit && position + length <= FEnd) {
        if (Canceled())
            return -1;
        // Starts in [position, pieceLimit): the walk asks for a cancel
        // between pieces.
        const qsizetype pieceLimit = std::min(limit, position + kPiece);
        const QStringView piece = text.first(std::min(FEnd, pieceLimit + length - 1));
        const qsizetype at = FSearch.FOptions.CaseSensitive ? FindUnits(piece, FSearch.FNeedle, position)
                                                            : FSearch.FUncased->FindIn(piece, position);
        if (at >= 0)
            return at;
        position = pieceLimit;
    }
    return -1;
}

std::optional<TTextHit> THitWalker::FindNextPlain(qsizetype limit)
{
    const qsizetype length = FSearch.FNeedle.size();
    for (;;) {
        const qsizetype at = FindNeedle(FPosition, limit);
        if (at < 0) {
            if (!Canceled())
                FPosition = std::max(FPosition, limit);
            return std::nullopt;
        }
        if (FSearch.FOptions.WholeWords && !IsWholeWordAt(at, at + length)) {
            FPosition = NextStart(FSearch.FText, at);
            continue;
        }
        FPosition = at + length;
        return TTextHit{ at, at + length };
    }
}

std::optional<TTextHit> THitWalker::FindNextPattern(qsizetype limit)
{
    const QStringView subject = QStringView(FSearch.FText).first(FEnd);
    while (FPosition <= FEnd) {
        if (FPosition >= limit)
            return std::nullopt;
        if (Canceled())
            return std::nullopt;
        const std::optional<TRegexMatch> match = FSearch.FRegex->FindFrom(subject, FPosition);
        if (!match) {
            FPosition = std::max(FPosition, limit);
            return std::nullopt;
        }
        if (match->Start >= limit) {
            // Not taken: a walk on from `limit` finds it again.
            FPosition = limit;
            return std::nullopt;
        }
        // An empty match is no hit: it could be neither marked nor selected,
        // and "x*" would count one per character. The search moves on by one.
        if (match->End == match->Start) {
            FPosition = NextStart(subject, match->End);
            continue;
        }
        if (FSearch.FOptions.WholeWords && !IsWholeWordAt(match->Start, match->End)) {
            FPosition = NextStart(subject, match->Start);
            continue;
        }
        FPosition = match->End;
        return TTextHit{ match->Start, match->End };
    }
    return std::nullopt;
}

// --- Lists, counts and numbered hits ------------------------------------------------------

std::vector<TTextHit> FindTextHits(const QString& text, const QString& term, const TFindOptions& options)
{
    const TTextSearch search(text, term, options);
    std::vector<TTextHit> hits;
    THitWalker walker(search);
    while (const std::optional<TTextHit> hit = walker.Next())
        hits.push_back(*hit);
    return hits;
}

void CountHitsOn(const TTextSearch& search, THitCount& count, qsizetype units, qsizetype hits,
                 const std::atomic<bool>* canceled)
{
    if (count.Done)
        return;
    if (!search.CanFind()) {
        count.Done = true;
        return;
    }
    const qsizetype size = search.Text().size();
    const qsizetype limit = units >= size - count.Position ? size : count.Position + units;
    if (search.FUncased && !search.Options().WholeWords) {
        // A plain term ignoring case, the find bar's usual search: counted in
        // one sweep rather than hit by hit, a piece at a time between
        // cancels.
        qsizetype found = 0;
        while (count.Position < limit && found < hits) {
            if (canceled && canceled->load(std::memory_order_relaxed))
                return;
            const qsizetype pieceLimit = std::min(limit, count.Position + kPiece);
            const TFindUnitsIgnoringCase::TCount piece =
                search.FUncased->CountIn(search.Text(), count.Position, pieceLimit, hits - found, [&](qsizetype at) {
                    if (count.Count % THitCount::kStride == 0)
                        count.Checkpoints.push_back(at);
                    ++count.Count;
                });
            found += piece.Hits;
            count.Position = piece.Position;
        }
        count.Done = count.Position >= size;
        return;
    }
    THitWalker walker(search, count.Position);
    walker.SetCanceled(canceled);
    for (qsizetype found = 0; found < hits; ++found) {
        const std::optional<TTextHit> hit = walker.Next(limit);
        if (!hit)
            break;
        if (count.Count % THitCount::kStride == 0)
            count.Checkpoints.push_back(hit->Start);
        ++count.Count;
    }
    // Canceled, the walk stands behind the last hit it counted.
    count.Position = walker.Position();
    count.Done = !walker.Canceled() && count.Position >= size;
}

std::optional<TTextHit> FindHitAt(const TTextSearch& search, const std::vector<qsizetype>& checkpoints, qsizetype index)
{
    if (index < 0 || !search.CanFind())
        return std::nullopt;
    const qsizetype kept = static_cast<qsizetype>(checkpoints.size());
    const qsizetype checkpoint = std::min(index / THitCount::kStride, kept - 1);
    qsizetype number = 0;
    qsizetype from = 0;
    if (checkpoint >= 0) {
        number = checkpoint * THitCount::kStride;
        from = checkpoints[static_cast<std::size_t>(checkpoint)];
    }
    THitWalker walker(search, from);
    for (;;) {
        const std::optional<TTextHit> hit = walker.Next();
        if (!hit || number == index)
            return hit;
        ++number;
    }
}

} // namespace pyrax
