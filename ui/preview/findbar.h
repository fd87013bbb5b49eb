#pragma once
// The find bar over each editor of the preview (TFrameFindText): a search
// edit, the count of hits ("1 von 3"), buttons to the first, previous and
// next hit, and the switches for case, whole words and regular expressions.
// Its text finder (ui/preview/textfinder.h) does the searching; the editor is
// reached through TEditorFindTarget, which converts the finder's UTF-16
// positions to the editor's UTF-8 ones (ui/preview/textfinderpositions.h) and
// marks the hits with the search indicator.

#include "ui/preview/textfinder.h"
#include "ui/preview/textfinderpositions.h"

#include <QtWidgets/QWidget>

#include <functional>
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
// screen and a screen above and below (and again as the view moves), so that
// a term with a million hits costs no more than one with ten.
class TEditorFindTarget : public QObject, public IFindTarget {
    Q_OBJECT

public:
    // `editor` must outlive the target. `textSource`, when given, answers
    // the text the editor shows (a window that keeps it spares a 40 MB copy
    // out of the editor); otherwise the editor's text is read once per change.
    explicit TEditorFindTarget(QsciScintilla* editor, std::function<QString()> textSource = {},
                               QObject* parent = nullptr);
    ~TEditorFindTarget() override;

    QString SearchText() override;
    void ShowHits(std::shared_ptr<const TTextSearch> search) override;
    void SelectHit(const TTextHit& hit) override;

private:
    // Sets the marks of the hits on the lines on screen.
    void MarkVisibleHits();
    // The position converter of the searched text (made for each new text).
    TUtf8Positions& Positions();

    QsciScintilla* FEditor;
    std::function<QString()> FTextSource;
    QString FText; // the editor's text, read once per change (without a source)
    bool FTextKnown = false;
    std::shared_ptr<const TTextSearch> FSearch;
    QString FPositionsText; // the text FPositions converts (shares its data)
    std::unique_ptr<TUtf8Positions> FPositions;
    // The editor's text changed since the search was made: no marks until
    // the finder searches the new text.
    bool FStale = false;
    qsizetype FMarkedFrom = 0; // the byte range marked last
    qsizetype FMarkedTo = 0;
};

class TFrameFindText : public QWidget {
    Q_OBJECT

public:
    explicit TFrameFindText(QWidget* parent = nullptr);
    ~TFrameFindText() override;

    // Binds the finder to `edit` (its side `type`) and refreshes the count;
    // `textSource`, when given, answers the text `edit` shows.
    void SetEdit(QsciScintilla* edit, TEditCtrlType type, std::function<QString()> textSource = {});
    // Hands the state to the finder; when active, the search edit takes the
    // focus at the next turn of the event loop.
    void SetActive(bool active);

    // Texts set in code (the count, accessible names) in the current language.
    void AfterLanguageChanged();

    TTextFinder& TextFinder() { return *FTextFinder; }
    TVYXEdit* FindTermEdit() const { return FEdtFindTerm; }

protected:
    // Enter in the search edit goes to the next hit, Shift+Enter to the one
    // before, as the buttons do.
    bool eventFilter(QObject* watched, QEvent* event) override;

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
