#pragma once
// Small text frames: repeated lines (a text and a count), a list of terms
// inserted line by line (with prefix, suffix and repetition), and the new
// encoding of a file.

#include "ui/frames/boundframe.h"

namespace pyrax {

class TFrameTextAndCount : public TBoundFrameOf<TTextAndCountData> {
    Q_OBJECT
public:
    // Not reset. For repeated lines the labels read "Text:" and "Max. Zeilen:".
    explicit TFrameTextAndCount(TOperationPartType partType);
    TVYXEdit* TextEdit() const { return FText; }
    TVYXSpinEdit* CountEdit() const { return FCount; }

private:
    TVYXEdit* FText;
    TVYXSpinEdit* FCount;
};

class TFrameLinesAsColumn : public TBoundFrameOf<TLinesAsColumnData> {
    Q_OBJECT
public:
    explicit TFrameLinesAsColumn(TOperationPartType partType);
    TVYXEdit* PrefixEdit() const { return FPrefix; }
    TVYXEdit* SuffixEdit() const { return FSuffix; }
    QCheckBox* RepeatBox() const { return FRepeat; }

protected:
    // Prefix and suffix go into every line: a line break there would make
    // one term two lines, so it is dropped.
    void SaveData(TLinesAsColumnData& stored) override;

private:
    TSynEditMemo* FTerms;
    TVYXEdit* FPrefix;
    TVYXEdit* FSuffix;
    QCheckBox* FRepeat;
};

class TFrameEncoding : public TBoundFrameOf<TEncodingData> {
    Q_OBJECT
public:
    explicit TFrameEncoding(TOperationPartType partType);
    TVYXDropDownButton* TypeButton() const { return FType; }
    QCheckBox* BomBox() const { return FBom; }

    static constexpr int kUtf8 = 65001;

protected:
    // The BOM box: visible only for UTF-8, saved false for every other page.
    void SaveData(TEncodingData& stored) override;
    void UpdateVisibility() override;
    void AdjustOnChange() override { UpdateVisibility(); }

private:
    void FillItems();

    TVYXDropDownButton* FType;
    QCheckBox* FBom;
};

} // namespace pyrax
