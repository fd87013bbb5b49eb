#pragma once
// The frame of the repeater group: the actions inside run a fixed number of
// times, or again while they change the text, allowing a number of passes
// without a change.

#include "ui/frames/settingsframe.h"

class QCheckBox;
class QRadioButton;

namespace pyrax {

class TVYXSpinEdit;

class TFrameRepeater : public TSettingsFrameOf<TRepetitionData> {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameRepeater(TOperationPartType partType);

    QRadioButton* RepeatWhileButton() const { return FRepeatWhile; }
    QCheckBox* AllowNoChangesBox() const { return FAllowNoChanges; }

protected:
    void LoadData(const TRepetitionData& stored) override;
    // The count only when repeating a fixed number of times (else 1); the
    // passes without a change only when allowed (else 0).
    void SaveData(TRepetitionData& stored) override;

private:
    QRadioButton* FRepeatFor;
    TVYXSpinEdit* FRepetitions;
    QRadioButton* FRepeatWhile;
    QCheckBox* FAllowNoChanges;
    TVYXSpinEdit* FNoChanges;
};

} // namespace pyrax
