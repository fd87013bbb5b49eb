#pragma once
// The frame of an edit area from a begin line to an end line: a pager with
// the pages "Von Zeile" and "Bis Zeile" (one border each), "Erweitert" (how
// far each border is moved up or down) and, where the part allows it,
// "Fortsetzen" (go on with the following matching areas: all, or X times).

#include "ui/frames/frametable.h"
#include "ui/frames/settingsframe.h"

class QCheckBox;
class QRadioButton;
class QTabWidget;

namespace pyrax {

class TFrameAreaPart;
class TVYXDropDownButton;
class TVYXSpinEdit;

class TFrameAreaFilter : public TSettingsFrameOf<TAreaFilterData> {
    Q_OBJECT
public:
    // The page "Fortsetzen" is shown for rptAllowRepeat. Not reset (the
    // action list loads or resets it).
    TFrameAreaFilter(TOperationPartType partType, TRepeatType repeatType);

    QTabWidget* Pages() const { return FPages; }
    TFrameAreaPart* BeginPart() const { return FBegin; }
    QCheckBox* RepeatBox() const { return FRepeat; }
    QRadioButton* AllButton() const { return FAll; }
    QRadioButton* XTimesButton() const { return FXTimes; }
    TVYXSpinEdit* CountEdit() const { return FCount; }
    // True while the page "Fortsetzen" is offered.
    bool RepetitionShown() const;

protected:
    void FillItemLists() override;
    void LoadData(const TAreaFilterData& stored) override;
    // The repetition is saved also where its page is hidden.
    void SaveData(TAreaFilterData& stored) override;

private:
    QTabWidget* FPages;
    TFrameAreaPart* FBegin;
    TFrameAreaPart* FEnd;
    TVYXDropDownButton* FBeginDir;
    TVYXSpinEdit* FBeginShift;
    TVYXDropDownButton* FEndDir;
    TVYXSpinEdit* FEndShift;
    QWidget* FRepeatPage;
    QCheckBox* FRepeat;
    QRadioButton* FAll;
    QRadioButton* FXTimes;
    TVYXSpinEdit* FCount;
};

} // namespace pyrax
