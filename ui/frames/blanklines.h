#pragma once
// The frame that removes blank lines: all of them, runs longer than a number,
// those at the start and end, or one by its number.

#include "ui/frames/boundframe.h"

class QRadioButton;

namespace pyrax {

class TFrameRemoveBlankLines : public TBoundFrameOf<TBlankLineData> {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameRemoveBlankLines(TOperationPartType partType);

    QRadioButton* AllButton() const { return FAll; }
    QRadioButton* MaxInARowButton() const { return FMaxInARow; }
    QRadioButton* OccurrenceButton() const { return FOccurrence; }
    TVYXSpinEdit* MaxEdit() const { return FMax; }
    TVYXDropDownButton* TrimTypeButton() const { return FTrimType; }
    TVYXSpinEdit* OccurrenceEdit() const { return FOccurrenceIndex; }
    TVYXDropDownButton* OcrTypeButton() const { return FOcrType; }

protected:
    // Start and end; more than 1; number 1 from the start.
    void ResetData() override;
    // Checks the stored operation's button and shows only its fields; another
    // operation changes nothing.
    void LoadData(const TBlankLineData& stored) override;
    // The first checked button decides; none checked keeps the operation.
    void SaveData(TBlankLineData& stored) override;

private:
    // The button without a caption is named by the chosen trim entry.
    void NameSurrounding();

    QRadioButton* FAll;
    QRadioButton* FMaxInARow;
    QRadioButton* FSurrounding;
    QRadioButton* FOccurrence;
    TVYXSpinEdit* FMax;
    TVYXDropDownButton* FTrimType;
    TVYXSpinEdit* FOccurrenceIndex;
    TVYXDropDownButton* FOcrType;
};

} // namespace pyrax
