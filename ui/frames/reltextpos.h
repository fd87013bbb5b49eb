#pragma once
// The sub-frame that places a text part relative to a search term: the
// position ("vor", "bis", "ab", "hinter", "zwischen", "von/bis") and, for the
// one-term positions, the term with its toggles. Between two terms it shows
// only the position; the owner shows the terms on its pages.

#include "ui/frames/settingsframe.h"

#include "runtime/text/types.h"

class QLabel;

namespace pyrax {

class TTermEditor;
class TVYXDropDownButton;

class TFrameRelTextPos : public TSubFrame {
    Q_OBJECT
public:
    // "vor" with an empty one-line term.
    explicit TFrameRelTextPos(QWidget* parent = nullptr);

    // Offers only "vor" and "hinter" from now on and hides "Bereich:".
    void RemoveIncludingItems();
    bool OnlyBeforeAfter() const { return FRemIncluding; }

    TRelativePosition RelativePos() const;
    // Fills the entries anew (current language) and shows `position`.
    void SetRelativePos(TRelativePosition position);
    // "vor", an empty term, nothing ticked.
    void Reset();
    // The term's label and editor are shown unless the position is between
    // two terms.
    void UpdateVisibility();

    TTermEditor* Term() const { return FTerm; }
    TVYXDropDownButton* TypeButton() const { return FType; }
    QLabel* DescrLabel() const { return FDescr; }

    // Registers the texts of the position entries; safe to call again.
    static void RegisterTexts();

private:
    void FillItems();

    bool FRemIncluding = false;
    QWidget* FRow;
    QLabel* FDescr;
    TVYXDropDownButton* FType;
    QLabel* FSearchWord;
    TTermEditor* FTerm;
};

} // namespace pyrax
