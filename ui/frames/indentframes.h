#pragma once
// The indent frames: by a given amount, or like another line (by its number,
// relative to the line, or the first line with a text). Each embeds the
// indent amount (TFrameIndentPart).

#include "ui/frames/boundframe.h"

namespace pyrax {

// The indent amount: exactly, plus or minus a number of tabs or spaces.
// Reports every change of its controls with Change unless it is loading or
// resetting.
class TFrameIndentPart : public TSubFrame {
    Q_OBJECT
public:
    // "Genau" offered, default amount 1; reset.
    explicit TFrameIndentPart(QWidget* parent = nullptr);

    // Leaves "Genau" out of the amount kinds (a stored "Genau" shows "Plus").
    void SetExcludeExactly(bool exclude) { FExcludeExactly = exclude; }
    // The number Reset shows.
    void SetDefaultValue(int value) { FDefaultValue = value; }

    // Refills the kinds; "Plus", the default number, tabs.
    void Reset();
    // Reset, then shows `info`.
    void AssignValueFrom(const TIndentPartInfo& info);
    // Writes kind, number and white space into `info`.
    void AssignValueTo(TIndentPartInfo& info) const;

    TVYXDropDownButton* AmountButton() const { return FAmount; }
    TVYXSpinEdit* AmountEdit() const { return FValue; }

private:
    void FillItems();
    void Changed();

    TVYXDropDownButton* FAmount;
    TVYXSpinEdit* FValue;
    TVYXDropDownButton* FWhiteSpace;
    bool FExcludeExactly = false;
    int FDefaultValue = 1;
    bool FLoading = false;
    bool FResetting = false;
};

// Common base of the four indent frames: the label "Einrückung:" and the
// indent amount below the frame's own row.
class TIndentFrameBase : public TBoundFrameOf<TIndentData> {
    Q_OBJECT
public:
    TFrameIndentPart* IndentPart() const { return FIndentPart; }

protected:
    // `likeLine`: the frames that indent like another line ("Genau" left out,
    // default amount 0).
    TIndentFrameBase(TOperationPartType partType, bool likeLine);
    // Adds the indent amount below the rows added so far.
    void AddIndentPart();

    // The bound controls, then the amount.
    void LoadData(const TIndentData& stored) override;
    void SaveData(TIndentData& stored) override;
    // A new TIndentData, then the amount's own reset.
    void ResetData() override;

    TFrameIndentPart* FIndentPart;
};

class TFrameIndent : public TIndentFrameBase {
    Q_OBJECT
public:
    explicit TFrameIndent(TOperationPartType partType);
};

class TFrameIndentLikeLineX : public TIndentFrameBase {
    Q_OBJECT
public:
    explicit TFrameIndentLikeLineX(TOperationPartType partType);
    TVYXSpinEdit* LineEdit() const { return FLine; }

private:
    TVYXSpinEdit* FLine;
};

class TFrameIndentLikeLineRel : public TIndentFrameBase {
    Q_OBJECT
public:
    explicit TFrameIndentLikeLineRel(TOperationPartType partType);
    TVYXDropDownButton* RelTypeButton() const { return FRelType; }
    TVYXSpinEdit* LineEdit() const { return FLine; }

private:
    TVYXDropDownButton* FRelType;
    TVYXSpinEdit* FLine;
};

class TFrameIndentLikeLineWithTxt : public TIndentFrameBase {
    Q_OBJECT
public:
    explicit TFrameIndentLikeLineWithTxt(TOperationPartType partType);
    TVYXDropDownButton* RelTypeButton() const { return FRelType; }
    TVYXEdit* LineTextEdit() const { return FLineText; }

private:
    TVYXDropDownButton* FRelType;
    TVYXEdit* FLineText;
};

} // namespace pyrax
