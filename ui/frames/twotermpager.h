#pragma once
// The part the text-part frames share for the positions between two terms
// ("zwischen", "von/bis"): a pager with one page per term and the page
// "Fortsetzen" (go on with the following matching parts: all, or X times),
// and the switch between the one-term and the two-term layout.

#include "ui/frames/settingsframe.h"

#include "runtime/text/areafilter.h"
#include "runtime/text/types.h"

#include <cstdint>

class QCheckBox;
class QRadioButton;
class QTabWidget;

namespace pyrax {

class TVYXSpinEdit;

// True for the positions that place a part between two terms.
bool IsTwoTermPosition(TRelativePosition position);

// Shows `pager` in two-term mode and `oneTermPart` (the occurrence choice of a
// single term) otherwise; `unused` (an occurrence choice the frame does not
// offer, may be null) stays hidden.
void ShowTermMode(bool twoTerms, QWidget* pager, QWidget* oneTermPart, QWidget* unused);

class TTwoTermPager : public TSubFrame {
    Q_OBJECT
public:
    // Pages for `firstTerm` and `secondTerm` (which it takes over), and
    // "Fortsetzen". `termCaption` is the German caption of a term page with
    // "%s1" for its number ("Text %s1"); the term pages get their captions
    // from SetCaptions, so the translation walk never records them.
    TTwoTermPager(QWidget* firstTerm, QWidget* secondTerm, const QString& termCaption, QWidget* parent = nullptr);

    // Shows or hides the page "Fortsetzen".
    void SetRepetitionShown(bool value);
    bool RepetitionShown() const;

    // The continuation shown: warNone when "nachfolgende passende Bereiche
    // finden" is not ticked, else warAll or warXTimes by the chosen button.
    TWorkAreaRepetition Repetition() const;
    int RepetitionCount() const;
    // Ticks the box for anything but warNone, chooses "alle" for warNone and
    // warAll, and shows `count`.
    void SetRepetition(TWorkAreaRepetition repetition, int count);
    // Writes the continuation into `repetition`, and `count` only for warXTimes.
    void SaveRepetition(TWorkAreaRepetition& repetition, std::int32_t& count) const;

    // Captions the term pages for `position`: "<term> 1", "<term> 2" for
    // "zwischen"; "von (<term> 1)", "bis (<term> 2)" for "von/bis"; in the
    // current language.
    void SetCaptions(TRelativePosition position);

    QTabWidget* Pages() const { return FPages; }
    QCheckBox* RepeatBox() const { return FRepeat; }
    QRadioButton* AllButton() const { return FAll; }
    QRadioButton* XTimesButton() const { return FXTimes; }
    TVYXSpinEdit* CountEdit() const { return FCount; }

    // Registers the captions with the translation manager; safe to call again.
    static void RegisterTexts();

private:
    QString FTermCaption;
    QTabWidget* FPages;
    QWidget* FRepeatPage;
    QCheckBox* FRepeat;
    QRadioButton* FAll;
    QRadioButton* FXTimes;
    TVYXSpinEdit* FCount;
};

} // namespace pyrax
