#pragma once
// The text finder behind each find bar of the preview: searches a term in an
// editor's text (ui/preview/textsearch.h), has the editor mark the hits it
// shows, counts them and steps through them.
//
// A 40 MB text with millions of hits answers each typed letter at once: the
// finder keeps no list of hits. The editor marks the hits of the lines it
// shows (and again as its view moves); the count runs on a worker, which
// reports in batches and is canceled by the next term, and only every
// 1,024th hit's start is kept, for stepping back and for finding a numbered
// hit. A short text is counted at once. "Next" walks on from the current hit;
// "previous" walks from the kept start before it.
//
// Main thread only.

#include "engine/events/messages.h"
#include "ui/preview/textsearch.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace pyrax {

// Which side of the preview an editor shows.
enum class TEditCtrlType { ectOriginal, ectPreview };

// The editor a finder searches.
class IFindTarget {
public:
    virtual ~IFindTarget() = default;
    // The whole text the editor shows.
    virtual QString SearchText() = 0;
    // Marks the hits of `search` that the editor shows, and keeps marking
    // them as its view moves; null removes every mark.
    virtual void ShowHits(std::shared_ptr<const TTextSearch> search) = 0;
    // Selects the hit and scrolls it into view.
    virtual void SelectHit(const TTextHit& hit) = 0;
};

class TTextFinder : public QObject, public IReceiveMessages {
    Q_OBJECT

public:
    // Inactive, no term, no options; registers with the messenger.
    explicit TTextFinder(QObject* owner = nullptr);
    // Cancels a running count.
    ~TTextFinder() override;

    // The editor to search and its side (only stored; not owned).
    void SetEdit(IFindTarget* target, TEditCtrlType type);
    IFindTarget* Target() const { return FTarget; }
    TEditCtrlType Type() const { return FType; }

    // Stores the state and removes the marks; an active finder searches its
    // term again and selects its first hit. Then Change.
    void SetActive(bool value);
    bool Active() const { return FActive; }
    // Store the option and search again (Update).
    void SetCaseSensitive(bool value);
    void SetWholeWords(bool value);
    void SetRegex(bool value);
    const TFindOptions& Options() const { return FOptions; }

    // Searches `term` from the start: the current hit becomes the first, the
    // hits on screen are marked, none is selected, and the count begins (a
    // count still running for the term before is canceled). Then Change.
    void Find(const QString& term);
    // The next hit, unless the current one is the last: selected. Then Change.
    void Next();
    // The previous hit, unless the current one is the first: selected. Then Change.
    void Prev();
    // The first hit: selected. Then Change.
    void Restart();
    // The first hit becomes current; no hits, no marks, no count.
    void Reset();
    // Searches the stored term again and selects its first hit (as soon as
    // the count has found it). Then Change.
    void Update();
    // The texts were shown anew: an active finder searches its term again
    // (nothing selected). Then Change.
    void OnTextChanged();

    // "%s1 von %s2" in the current language: the current hit counted from 1
    // (at most the count) and the number of hits; while the count runs,
    // "%s1 von %s2 (zählt …)" with the hits counted so far.
    QString GetOccurenceString() const;

    const QString& Term() const { return FText; }
    // The hits counted so far (all of them once IsCounting is false).
    qsizetype Count() const { return FCount.Count; }
    bool IsCounting() const;
    qsizetype CurrentIndex() const { return FCurIndex; }
    // The current hit; none when there is none.
    std::optional<TTextHit> CurrentHit();

    // MSG_PREVIEW_TEXTS_SHOWN: OnTextChanged.
    void OnMessage(const TMsgInfo& msg) override;

    // How much of a text is counted at once on the calling thread (units
    // searched, hits found) before a worker counts the rest; for tests.
    void SetCountAtOnce(qsizetype units, qsizetype hits);

    struct TCountRun;
    struct TCountReport;

signals:
    // The hits, the current hit, the count or an option changed.
    void Change();

private:
    // Selects the current hit and tells the preview which side scrolled.
    void SelectCurrent();
    void StartCount();
    void CancelCount();
    void TakeCountReport(const TCountRun* run, const TCountReport& report);

    QString FText;
    qsizetype FCurIndex = 0;
    std::optional<TTextHit> FCurrent;
    TFindOptions FOptions;
    IFindTarget* FTarget = nullptr;
    TEditCtrlType FType = TEditCtrlType::ectOriginal;
    bool FActive = false;
    std::shared_ptr<const TTextSearch> FSearch;
    THitCount FCount;
    std::shared_ptr<TCountRun> FRun;
    // Update wants the first hit selected, which the count has not found yet.
    bool FSelectFirstWhenFound = false;
    qsizetype FCountAtOnceUnits;
    qsizetype FCountAtOnceHits;
};

// Registers the finder's German texts.
void RegisterTextFinderTexts();

} // namespace pyrax
