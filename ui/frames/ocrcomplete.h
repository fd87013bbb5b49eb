#pragma once
// The sub-frame that chooses one occurrence or all of them:
// [Vorkommen Nr.: | Alle Vorkommen] and, unless all are chosen, [number]
// [vom Anfang | vom Ende]. Frames of text parts embed it and bind its Change
// signal to their ValuesChanged.

#include "ui/frames/settingsframe.h"

#include "runtime/text/types.h"

namespace pyrax {

class TVYXDropDownButton;
class TVYXPanel;
class TVYXSpinEdit;

class TFrameOcrComplete : public TSubFrame {
    Q_OBJECT
public:
    // Shows the first occurrence from the start.
    explicit TFrameOcrComplete(QWidget* parent = nullptr);

    // The occurrence shown: octAll when "Alle Vorkommen" is chosen, else the
    // chosen direction; the number is the one in the number field, also when
    // it is hidden.
    TOccurenceInfo OcrInfo() const;
    // Fills the entries anew (current language) and shows `info`; one Change.
    void SetOcrInfo(const TOccurenceInfo& info);
    // Fills the entries anew and shows the first occurrence from the start;
    // one Change.
    void Reset();

    TVYXDropDownButton* MainTypeButton() const { return FMainType; }
    TVYXPanel* OccurrencesPanel() const { return FOccurrences; }
    TVYXSpinEdit* IndexEdit() const { return FIndex; }
    TVYXDropDownButton* SubTypeButton() const { return FSubType; }

private:
    void FillItems();
    // Shows (type, index), shows the number and the direction unless all
    // occurrences are meant, and reports one Change.
    void SetState(TOccurrenceType type, int index);

    TVYXDropDownButton* FMainType;
    TVYXPanel* FOccurrences;
    TVYXSpinEdit* FIndex;
    TVYXDropDownButton* FSubType;
};

} // namespace pyrax
