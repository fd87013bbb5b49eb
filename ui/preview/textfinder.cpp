#include "ui/preview/textfinder.h"

#include "runtime/system/translation.h"
#include "runtime/text/regex.h"
#include "runtime/text/stringutils.h"

#include <algorithm>

namespace pyrax {
namespace {

constexpr const char16_t* kOccurrences = u"%s1 von %s2";

// The position after `position` where a search may start again: one unit
// on, or two when that would split a surrogate pair.
qsizetype NextStart(QStringView text, qsizetype position)
{
    ++position;
    if (position < text.size() && text[position].isLowSurrogate() && text[position - 1].isHighSurrogate())
        ++position;
    return position;
}

bool WholeWordAt(QStringView text, qsizetype start, qsizetype end)
{
    return IsWholeWord(text.mid(start, end - start), text, start + 1);
}

std::vector<TTextHit> FindPlain(const TFindSubject& subject, const QString& term, const TFindOptions& options)
{
    std::vector<TTextHit> hits;
    const QString& text = options.CaseSensitive ? subject.Text() : subject.UpperText();
    const QString needle = options.CaseSensitive ? term : UpCaseUnits(term);
    const qsizetype length = needle.size();
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = QStringView(text).indexOf(needle, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        if (options.WholeWords && !WholeWordAt(text, at, at + length)) {
            from = NextStart(text, at);
            continue;
        }
        hits.push_back({ at, at + length });
        from = at + length;
    }
    return hits;
}

std::vector<TTextHit> FindRegex(const TFindSubject& subject, const QString& pattern, const TFindOptions& options)
{
    std::vector<TTextHit> hits;
    TRegex::TOptions regexOptions;
    regexOptions.IgnoreCase = !options.CaseSensitive;
    regexOptions.MultiLine = true;
    const std::shared_ptr<const TRegex> regex = TRegex::Get(pattern, regexOptions);
    if (!regex->IsValid())
        return hits;
    const QStringView text = subject.Text();
    qsizetype from = 0;
    while (from <= text.size()) {
        const std::optional<TRegexMatch> match = regex->FindFrom(text, from);
        if (!match)
            break;
        // An empty match is no hit: it could be neither marked nor selected,
        // and "x*" would count one per character. The search moves on by one.
        if (match->End == match->Start) {
            from = NextStart(text, match->End);
            continue;
        }
        if (options.WholeWords && !WholeWordAt(text, match->Start, match->End)) {
            from = NextStart(text, match->Start);
            continue;
        }
        hits.push_back({ match->Start, match->End });
        from = match->End;
    }
    return hits;
}

} // namespace

void RegisterTextFinderTexts()
{
    static const bool done = [] {
        RegisterTexts({ kOccurrences });
        return true;
    }();
    (void)done;
}

const QString& TFindSubject::UpperText() const
{
    if (!FHasUpper) {
        FUpper = UpCaseUnits(FText);
        FHasUpper = true;
    }
    return FUpper;
}

std::vector<TTextHit> FindTextHits(const TFindSubject& subject, const QString& term, const TFindOptions& options)
{
    if (term.isEmpty())
        return {};
    return options.Regex ? FindRegex(subject, term, options) : FindPlain(subject, term, options);
}

// --- TTextFinder -----------------------------------------------------------------

TTextFinder::TTextFinder(QObject* owner) : QObject(owner)
{
    RegisterTextFinderTexts();
    TMessenger::Instance().AddReceiver(this);
}

TTextFinder::~TTextFinder()
{
    TMessenger::Instance().RemoveReceiver(this);
}

void TTextFinder::SetEdit(IFindTarget* target, TEditCtrlType type)
{
    FTarget = target;
    FType = type;
}

void TTextFinder::ClearHits()
{
    FRangeList.clear();
    if (FTarget)
        FTarget->ShowHits(FRangeList);
}

void TTextFinder::Find(const QString& term)
{
    FText = term;
    FCurIndex = 0;
    FRangeList.clear();
    if (FTarget) {
        if (!term.isEmpty()) {
            const TFindSubject subject(FTarget->SearchText());
            FRangeList = FindTextHits(subject, term, FOptions);
        }
        // One call clears the old marks and sets the new ones.
        FTarget->ShowHits(FRangeList);
    }
    emit Change();
}

void TTextFinder::SelectCurrent()
{
    if (FCurIndex < 0 || FCurIndex >= static_cast<qsizetype>(FRangeList.size()) || !FTarget)
        return;
    FTarget->SelectHit(FRangeList[static_cast<std::size_t>(FCurIndex)]);
    TMessenger::Instance().InformReceivers(FType == TEditCtrlType::ectOriginal ? MSG_ORIGINAL_SCROLLED
                                                                               : MSG_EDITED_SCROLLED);
}

void TTextFinder::Next()
{
    if (FCurIndex < static_cast<qsizetype>(FRangeList.size()) - 1)
        ++FCurIndex;
    SelectCurrent();
    emit Change();
}

void TTextFinder::Prev()
{
    if (FCurIndex > 0)
        --FCurIndex;
    SelectCurrent();
    emit Change();
}

void TTextFinder::Restart()
{
    FCurIndex = 0;
    SelectCurrent();
    emit Change();
}

void TTextFinder::Reset()
{
    FCurIndex = 0;
    ClearHits();
}

void TTextFinder::Update()
{
    Find(FText);
    Prev();
    emit Change();
}

void TTextFinder::SetCaseSensitive(bool value)
{
    FOptions.CaseSensitive = value;
    Update();
}

void TTextFinder::SetWholeWords(bool value)
{
    FOptions.WholeWords = value;
    Update();
}

void TTextFinder::SetRegex(bool value)
{
    FOptions.Regex = value;
    Update();
}

void TTextFinder::SetActive(bool value)
{
    FActive = value;
    Reset();
    if (value)
        Update();
    emit Change();
}

void TTextFinder::OnTextChanged()
{
    if (!FActive)
        return;
    Find(FText);
    emit Change();
}

QString TTextFinder::GetOccurenceString() const
{
    const qsizetype count = static_cast<qsizetype>(FRangeList.size());
    return TLanguageManager::Instance().GetWithParam(
        QString::fromUtf16(kOccurrences), QString::number(std::min(count, FCurIndex + 1)), QString::number(count));
}

void TTextFinder::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg == MSG_PREVIEW_TEXTS_SHOWN)
        OnTextChanged();
}

} // namespace pyrax
