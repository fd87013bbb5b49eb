#pragma once
// The sub-frame of one border of an edit area: the condition that finds the
// border line ("Zeile Nr. X", "Zeile enthält", ...), its text with the
// toggles "Aa" and "W" where the condition compares with a text, and which
// matching line is meant (for "Zeile Nr. X": the line number). Choosing
// another condition starts again at the first line from the start.

#include "ui/frames/settingsframe.h"

#include "runtime/text/areafilter.h"

class QLabel;

namespace pyrax {

class TVYXDropDownButton;
class TVYXEdit;
class TVYXSpinEdit;
class TVYXTextCheckBox;

class TFrameAreaPart : public TSubFrame {
    Q_OBJECT
public:
    // "Zeile Nr. X", line 1 from the start.
    explicit TFrameAreaPart(QWidget* parent = nullptr);

    // The border shown (its adjustment is the caller's); the text only where
    // the condition compares with one.
    TWorkAreaRestrictionInfo Value() const;
    // Fills the entries anew (current language) and shows `info`.
    void SetValue(const TWorkAreaRestrictionInfo& info);
    // Fills the entries anew; empty text, toggles off, the chosen condition
    // kept ("Zeile Nr. X" when none), line 1 from the start.
    void Reset();

    TVYXDropDownButton* ConditionButton() const { return FOps; }
    TVYXEdit* LineTextEdit() const { return FLineText; }
    TVYXTextCheckBox* CaseBox() const { return FCase; }
    TVYXTextCheckBox* WholeWordsBox() const { return FWholeWords; }
    QLabel* NumberLabel() const { return FNumber; }
    TVYXSpinEdit* NumberEdit() const { return FOcrNumber; }
    TVYXDropDownButton* OcrTypeButton() const { return FOcrType; }

    // Registers the sub-frame's texts (once is enough; safe to call again).
    static void RegisterTexts();

private:
    void FillItems();
    // Shows the text and its toggles only for a text condition, and places
    // the number above (line number) or below (occurrence).
    void UpdateLayout();
    TWorkAreaRestriction Restriction() const;
    // Raises Change unless the sub-frame fills its own controls.
    void Changed();

    bool FFilling = false;
    TVYXDropDownButton* FOps;
    QWidget* FTextRow;
    TVYXEdit* FLineText;
    QWidget* FTextOptions;
    TVYXTextCheckBox* FCase;
    TVYXTextCheckBox* FWholeWords;
    QWidget* FOccurrence;
    QLabel* FNumber;
    TVYXSpinEdit* FOcrNumber;
    TVYXDropDownButton* FOcrType;
};

} // namespace pyrax
