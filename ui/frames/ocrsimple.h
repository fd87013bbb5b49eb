#pragma once
// The sub-frame that chooses one occurrence, counted from the start or from
// the end: "Vorkommen Nr.:" [number] [vom Anfang | vom Ende]. Frames of text
// parts embed it and bind its Change signal to their ValuesChanged.

#include "ui/frames/settingsframe.h"

#include "runtime/text/types.h"

class QLabel;

namespace pyrax {

class TVYXDropDownButton;
class TVYXSpinEdit;

class TFrameOcrSimple : public TSubFrame {
    Q_OBJECT
public:
    // Shows the first occurrence from the start.
    explicit TFrameOcrSimple(QWidget* parent = nullptr);

    // The occurrence shown: the chosen direction and the number.
    TOccurenceInfo OcrInfo() const;
    // Fills the entries anew (current language) and shows `info`; one Change.
    // A type this choice does not offer (octAll) shows no direction and is
    // kept as it is, so that saving gives back what was loaded.
    void SetOcrInfo(const TOccurenceInfo& info);
    // Fills the entries anew and shows the first occurrence from the start;
    // one Change.
    void Reset();
    // The German caption of the direction "from the start" (ID 0), "vom
    // Anfang" unless set; a second term counts "hinter Text 1". Takes effect
    // at the next filling of the entries.
    void SetStartCaption(const QString& german) { FStartCaption = german; }

    QLabel* NumberLabel() const { return FNumberLabel; }
    TVYXSpinEdit* IndexEdit() const { return FIndex; }
    TVYXDropDownButton* TypeButton() const { return FOcrType; }

private:
    void FillItems();
    // Shows (type, index) and reports one Change.
    void SetState(TOccurrenceType type, int index);

    QString FStartCaption;
    QLabel* FNumberLabel;
    TVYXSpinEdit* FIndex;
    TVYXDropDownButton* FOcrType;
};

} // namespace pyrax
