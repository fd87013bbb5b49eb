#pragma once
// The find bar over each editor of the preview (TFrameFindText): a search
// edit, the count of hits ("1 von 3"), buttons to the first, previous and
// next hit, and the switches for case, whole words and regular expressions.
// Its text finder (ui/preview/textfinder.h) does the searching; the editor is
// reached through TEditorFindTarget, which converts the finder's UTF-16
// positions to the editor's UTF-8 ones (ui/preview/textfinderpositions.h) and
// marks the hits with the search indicator.

#include "ui/preview/textfinder.h"

#include <QtWidgets/QWidget>

#include <memory>

class QsciScintilla;

namespace pyrax {

class TTextCheckBox;
class TVYXEdit;
class TVYXImageButton;
class TVYXLabel;
class TVYXPanel;

// The editor indicator that marks search hits.
inline constexpr int kFindHitIndicator = 8;

// An editor as the finder sees it. Marks are set only on the lines on
// screen (and again as the view moves), so that a term with a million hits
// costs no more than one with ten.
class TEditorFindTarget : public QObject, public IFindTarget {
    Q_OBJECT

public:
    // `editor` must outlive the target.
    explicit TEditorFindTarget(QsciScintilla* editor, QObject* parent = nullptr);

    QString SearchText() override;
    void ShowHits(const std::vector<TTextHit>& hits) override;
    void SelectHit(const TTextHit& hit) override;

private:
    // Sets the marks of the hits on the lines on screen.
    void MarkVisibleHits();
    // The editor's range of the hit (converted again when the text changed).
    TTextHit ToEditor(const TTextHit& hit);

    QsciScintilla* FEditor;
    QString FText; // the editor's text, read once per change
    bool FTextKnown = false;
    std::vector<TTextHit> FHits;
    std::vector<TTextHit> FEditorHits;
    qsizetype FMarkedFrom = 0; // the byte range marked last
    qsizetype FMarkedTo = 0;
};

class TFrameFindText : public QWidget {
    Q_OBJECT

public:
    explicit TFrameFindText(QWidget* parent = nullptr);
    ~TFrameFindText() override;

    // Binds the finder to `edit` (its side `type`) and refreshes the count.
    void SetEdit(QsciScintilla* edit, TEditCtrlType type);
    // Hands the state to the finder; when active, the search edit takes the
    // focus at the next turn of the event loop.
    void SetActive(bool active);

    // Texts set in code (the count, accessible names) in the current language.
    void AfterLanguageChanged();

    TTextFinder& TextFinder() { return *FTextFinder; }
    TVYXEdit* FindTermEdit() const { return FEdtFindTerm; }

private:
    void BuildBar();
    void RefreshOccurrences();

    TTextFinder* FTextFinder = nullptr;
    std::unique_ptr<TEditorFindTarget> FTarget;
    TVYXPanel* FPnlFind = nullptr;
    TVYXEdit* FEdtFindTerm = nullptr;
    TVYXLabel* FLblOccurences = nullptr;
    TVYXImageButton* FBtnFindFirst = nullptr;
    TVYXImageButton* FBtnFindPrev = nullptr;
    TVYXImageButton* FBtnFindNext = nullptr;
    TTextCheckBox* FChkFindCaseSensitive = nullptr;
    TTextCheckBox* FChkFindWholeWords = nullptr;
    TTextCheckBox* FChkFindRegex = nullptr;
};

// Registers the find bar's German texts.
void RegisterFindBarTexts();

} // namespace pyrax
