#pragma once
// The text finder behind each find bar of the preview: finds every hit of a
// term in an editor's text, has the editor mark them, counts them and steps
// through them.
//
// The search runs over the program's UTF-16 text:
// - a plain term is compared unit by unit (ignoring case through the per-unit
//   upper-case mapping); a regular expression is the program's own (PCRE2,
//   runtime/text/regex.h, "^" and "$" at every line), an invalid one finds
//   nothing;
// - whole words follow the program's rule: no letter or digit continues the
//   hit on either side (IsWholeWord);
// - each search goes on behind the end of the last hit, so every hit is found
//   once; a pattern's empty match ("x*" between two letters, a bare "^") is
//   no hit (nothing could be marked or selected) and the search moves one
//   character on, so every search ends.
// The editor behind IFindTarget converts the hits to its own positions.
//
// Main thread only.

#include "engine/events/messages.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <vector>

namespace pyrax {

// Which side of the preview an editor shows.
enum class TEditCtrlType { ectOriginal, ectPreview };

struct TFindOptions {
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool Regex = false;
};

// One hit: 0-based UTF-16 start and end (behind its last unit).
struct TTextHit {
    qsizetype Start = 0;
    qsizetype End = 0;
    bool operator==(const TTextHit&) const = default;
};

// A text to search; its upper-cased form is made once, when a search that
// ignores case first needs it.
class TFindSubject {
public:
    explicit TFindSubject(QString text = {}) : FText(std::move(text)) {}
    const QString& Text() const { return FText; }
    // The text upper-cased unit by unit (same length).
    const QString& UpperText() const;

private:
    QString FText;
    mutable QString FUpper;
    mutable bool FHasUpper = false;
};

// Every hit of `term` in the subject, in text order; none for an empty term
// or an invalid pattern, and no empty match of a pattern.
std::vector<TTextHit> FindTextHits(const TFindSubject& subject, const QString& term, const TFindOptions& options);

// The editor a finder searches.
class IFindTarget {
public:
    virtual ~IFindTarget() = default;
    // The whole text the editor shows.
    virtual QString SearchText() = 0;
    // Marks exactly these hits (none: removes every mark).
    virtual void ShowHits(const std::vector<TTextHit>& hits) = 0;
    // Selects the hit and scrolls it into view.
    virtual void SelectHit(const TTextHit& hit) = 0;
};

class TTextFinder : public QObject, public IReceiveMessages {
    Q_OBJECT

public:
    // Inactive, no term, no options; registers with the messenger.
    explicit TTextFinder(QObject* owner = nullptr);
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

    // Searches `term` from the start: the current hit becomes the first, every
    // hit is marked, none is selected. Then Change.
    void Find(const QString& term);
    // The next hit, unless the current one is the last: selected. Then Change.
    void Next();
    // The previous hit, unless the current one is the first: selected. Then Change.
    void Prev();
    // The first hit: selected. Then Change.
    void Restart();
    // The first hit becomes current; no hits and no marks.
    void Reset();
    // Searches the stored term again and selects its first hit. Then Change.
    void Update();
    // The texts were shown anew: an active finder searches its term again
    // (nothing selected). Then Change.
    void OnTextChanged();

    // "%s1 von %s2" in the current language: the current hit counted from 1
    // (at most the count) and the number of hits.
    QString GetOccurenceString() const;

    const QString& Term() const { return FText; }
    const std::vector<TTextHit>& Hits() const { return FRangeList; }
    qsizetype CurrentIndex() const { return FCurIndex; }

    // MSG_PREVIEW_TEXTS_SHOWN: OnTextChanged.
    void OnMessage(const TMsgInfo& msg) override;

signals:
    // The hits, the current hit or an option changed.
    void Change();

private:
    // Selects the current hit and tells the preview which side scrolled.
    void SelectCurrent();
    void ClearHits();

    QString FText;
    qsizetype FCurIndex = 0;
    TFindOptions FOptions;
    IFindTarget* FTarget = nullptr;
    TEditCtrlType FType = TEditCtrlType::ectOriginal;
    std::vector<TTextHit> FRangeList;
    bool FActive = false;
};

// Registers the finder's German texts.
void RegisterTextFinderTexts();

} // namespace pyrax
