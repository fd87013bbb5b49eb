#pragma once
// The line-break frames: inserting line breaks (which kind, how many),
// removing them (all, or the one at the end) and converting them to one kind.

#include "ui/frames/boundframe.h"

class QRadioButton;

namespace pyrax {

class TFrameLineBreak : public TBoundFrameOf<TLineBreakData> {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameLineBreak(TOperationPartType partType);
    TVYXDropDownButton* TypeButton() const { return FType; }
    TVYXSpinEdit* CountEdit() const { return FCount; }

private:
    TVYXDropDownButton* FType;
    TVYXSpinEdit* FCount;
};

class TFrameRemoveLineBreaks : public TBoundFrameOf<TLineBreakData> {
    Q_OBJECT
public:
    explicit TFrameRemoveLineBreaks(TOperationPartType partType);
    TVYXDropDownButton* TypeButton() const { return FType; }

protected:
    // Every line break.
    void ResetData() override;

private:
    TVYXDropDownButton* FType;
};

class TFrameConvertLineBreaks : public TBoundFrameOf<TLineBreakData> {
    Q_OBJECT
public:
    explicit TFrameConvertLineBreaks(TOperationPartType partType);
    QRadioButton* CrLfButton() const { return FCrLf; }
    QRadioButton* LfButton() const { return FLf; }

protected:
    // CR shows CR, LF shows LF, every other kind (also "automatic") CR LF.
    void LoadData(const TLineBreakData& stored) override;
    // The checked kind; CR LF when none is checked.
    void SaveData(TLineBreakData& stored) override;

private:
    QRadioButton* FCrLf;
    QRadioButton* FLf;
    QRadioButton* FCr;
};

} // namespace pyrax
