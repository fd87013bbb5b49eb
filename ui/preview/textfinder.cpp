#include "ui/preview/textfinder.h"

#include "runtime/system/translation.h"

#include <QtCore/QThreadPool>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace pyrax {
namespace {

constexpr const char16_t* kOccurrences = u"%s1 von %s2";
constexpr const char16_t* kOccurrencesCounting = u"%s1 von %s2 (zählt …)";

// Counted at once on the window's thread: a few milliseconds at most.
constexpr qsizetype kCountAtOnceUnits = 256 * 1024;
constexpr qsizetype kCountAtOnceHits = 4096;
// A worker's steps between two looks at the clock and the cancel flag.
constexpr qsizetype kStepUnits = 4 * 1024 * 1024;
constexpr qsizetype kStepHits = 64 * 1024;
// How often a worker reports a growing count.
constexpr std::chrono::milliseconds kReportEvery(50);

} // namespace

// One count on a worker. The finder lets go of it (Receiver null) when it
// starts another or is destroyed; the worker posts only while holding the lock.
struct TTextFinder::TCountRun {
    std::atomic<bool> Canceled{ false };
    std::mutex Lock;
    TTextFinder* Receiver = nullptr;
};

// What a worker reports: the count so far and the starts kept since its last report.
struct TTextFinder::TCountReport {
    qsizetype Count = 0;
    std::vector<qsizetype> NewCheckpoints;
    bool Done = false;
};

void RegisterTextFinderTexts()
{
    static const bool done = [] {
        RegisterTexts({ kOccurrences, kOccurrencesCounting });
        return true;
    }();
    (void)done;
}

TTextFinder::TTextFinder(QObject* owner)
    : QObject(owner)
    , FCountAtOnceUnits(kCountAtOnceUnits)
    , FCountAtOnceHits(kCountAtOnceHits)
{
    RegisterTextFinderTexts();
    FCount.Done = true;
    TMessenger::Instance().AddReceiver(this);
}

TTextFinder::~TTextFinder()
{
    CancelCount();
    TMessenger::Instance().RemoveReceiver(this);
}

void TTextFinder::SetEdit(IFindTarget* target, TEditCtrlType type)
{
    FTarget = target;
    FType = type;
}

void TTextFinder::SetCountAtOnce(qsizetype units, qsizetype hits)
{
    FCountAtOnceUnits = units;
    FCountAtOnceHits = hits;
}

bool TTextFinder::IsCounting() const
{
    return FSearch && !FCount.Done;
}

void TTextFinder::Find(const QString& term)
{
    CancelCount();
    FText = term;
    FCurIndex = 0;
    FCurrent.reset();
    FSelectFirstWhenFound = false;
    FSearch.reset();
    FCount = THitCount();
    FCount.Done = true;
    if (FTarget) {
        if (!term.isEmpty())
            FSearch = std::make_shared<const TTextSearch>(FTarget->SearchText(), term, FOptions);
        // One call clears the old marks and sets the new ones.
        FTarget->ShowHits(FSearch);
        if (FSearch)
            StartCount();
    }
    emit Change();
}

void TTextFinder::StartCount()
{
    FCount.Done = false;
    CountHitsOn(*FSearch, FCount, FCountAtOnceUnits, FCountAtOnceHits);
    if (FCount.Done)
        return;
    auto run = std::make_shared<TCountRun>();
    run->Receiver = this;
    FRun = run;
    QThreadPool::globalInstance()->start([run, search = FSearch, count = FCount]() mutable {
        using TClock = std::chrono::steady_clock;
        TClock::time_point reported = TClock::now();
        std::size_t reportedCheckpoints = count.Checkpoints.size();
        bool hadHit = count.Count > 0;
        while (!count.Done) {
            CountHitsOn(*search, count, kStepUnits, kStepHits, &run->Canceled);
            if (run->Canceled.load(std::memory_order_relaxed))
                return;
            const TClock::time_point now = TClock::now();
            // The first hit at once: a selection may wait for it.
            if (!count.Done && hadHit == (count.Count > 0) && now - reported < kReportEvery)
                continue;
            hadHit = count.Count > 0;
            reported = now;
            TCountReport report;
            report.Count = count.Count;
            report.NewCheckpoints.assign(count.Checkpoints.begin() + static_cast<std::ptrdiff_t>(reportedCheckpoints),
                                         count.Checkpoints.end());
            report.Done = count.Done;
            reportedCheckpoints = count.Checkpoints.size();
            const std::lock_guard<std::mutex> lock(run->Lock);
            if (!run->Receiver)
                return;
            TTextFinder* receiver = run->Receiver;
            QMetaObject::invokeMethod(
                receiver, [receiver, run, report = std::move(report)] { receiver->TakeCountReport(run.get(), report); },
                Qt::QueuedConnection);
        }
    });
}

void TTextFinder::CancelCount()
{
    if (!FRun)
        return;
    FRun->Canceled = true;
    {
        const std::lock_guard<std::mutex> lock(FRun->Lock);
        FRun->Receiver = nullptr;
    }
    FRun.reset();
}

void TTextFinder::TakeCountReport(const TCountRun* run, const TCountReport& report)
{
    // A report of a count that was canceled meanwhile.
    if (run != FRun.get())
        return;
    FCount.Count = report.Count;
    FCount.Checkpoints.insert(FCount.Checkpoints.end(), report.NewCheckpoints.begin(), report.NewCheckpoints.end());
    FCount.Done = report.Done;
    if (report.Done)
        FRun.reset();
    if (FSelectFirstWhenFound && (FCount.Count > 0 || FCount.Done)) {
        FSelectFirstWhenFound = false;
        SelectCurrent();
    }
    emit Change();
}

std::optional<TTextHit> TTextFinder::CurrentHit()
{
    if (!FCurrent && FSearch && (FCurIndex < FCount.Count || !FCount.Done))
        FCurrent = FindHitAt(*FSearch, FCount.Checkpoints, FCurIndex);
    return FCurrent;
}

void TTextFinder::SelectCurrent()
{
    if (!FTarget)
        return;
    const std::optional<TTextHit> hit = CurrentHit();
    if (!hit)
        return;
    FTarget->SelectHit(*hit);
    TMessenger::Instance().InformReceivers(FType == TEditCtrlType::ectOriginal ? MSG_ORIGINAL_SCROLLED
                                                                               : MSG_EDITED_SCROLLED);
}

void TTextFinder::Next()
{
    FSelectFirstWhenFound = false;
    const bool lastKnown = FCount.Done && FCurIndex >= FCount.Count - 1;
    if (!lastKnown && FSearch) {
        if (const std::optional<TTextHit> current = CurrentHit()) {
            // The walk goes on behind the current hit, as the count's walk did.
            THitWalker walker(*FSearch, current->End);
            if (const std::optional<TTextHit> next = walker.Next()) {
                ++FCurIndex;
                FCurrent = next;
            }
        }
    }
    SelectCurrent();
    emit Change();
}

void TTextFinder::Prev()
{
    FSelectFirstWhenFound = false;
    if (FCurIndex > 0 && FSearch) {
        if (const std::optional<TTextHit> previous = FindHitAt(*FSearch, FCount.Checkpoints, FCurIndex - 1)) {
            --FCurIndex;
            FCurrent = previous;
        }
    }
    SelectCurrent();
    emit Change();
}

void TTextFinder::Restart()
{
    FSelectFirstWhenFound = false;
    if (FCurIndex != 0) {
        FCurIndex = 0;
        FCurrent.reset();
    }
    SelectCurrent();
    emit Change();
}

void TTextFinder::Reset()
{
    CancelCount();
    FCurIndex = 0;
    FCurrent.reset();
    FSelectFirstWhenFound = false;
    FSearch.reset();
    FCount = THitCount();
    FCount.Done = true;
    if (FTarget)
        FTarget->ShowHits(nullptr);
}

void TTextFinder::Update()
{
    Find(FText);
    // The first hit is selected: at once when it is known, else when the
    // count finds it (the window's thread does not walk a long text for it).
    if (FCount.Count > 0 || !FSearch)
        Prev();
    else if (IsCounting())
        FSelectFirstWhenFound = true;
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
    // While the count runs, "next" may have gone beyond the hits counted.
    const qsizetype count = IsCounting() && FCurrent ? std::max(FCount.Count, FCurIndex + 1) : FCount.Count;
    return TLanguageManager::Instance().GetWithParam(
        QString::fromUtf16(IsCounting() ? kOccurrencesCounting : kOccurrences),
        QString::number(std::min(count, FCurIndex + 1)), QString::number(count));
}

void TTextFinder::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg == MSG_PREVIEW_TEXTS_SHOWN)
        OnTextChanged();
}

} // namespace pyrax
