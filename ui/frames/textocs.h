#pragma once
// The frame of a search term with its switches and occurrence (the
// "einen Text" options of replace, remove, move, swap and case change, and
// the replacement or inserted text). Which switches and which occurrence
// choice it offers, and whether the term is one line or a memo, is fixed
// when it is made.

#include "ui/frames/frametable.h"
#include "ui/frames/settingsframe.h"

class QLabel;

namespace pyrax {

class TFrameOcrComplete;
class TFrameOcrSimple;
class TTermEditor;

class TFrameTextOcs : public TSettingsFrameOf<TTextOcsData> {
    Q_OBJECT
public:
    // A frame of `partType` offering the controls of `type`, the term in a
    // memo for tolMultiLine. Reset.
    TFrameTextOcs(TOperationPartType partType, TTextOcsType type, TTextOcsLines lines);

    TTermEditor* Term() const { return FTerm; }
    TFrameOcrComplete* OcrComplete() const { return FOcrComplete; }
    TFrameOcrSimple* OcrSimple() const { return FOcrSimple; }

protected:
    // Empty term, nothing ticked, the first occurrence from the start.
    void ResetData() override;
    void LoadData(const TTextOcsData& stored) override;
    void SaveData(TTextOcsData& stored) override;
    void UpdateVisibility() override;

private:
    const TTextOcsType FType;
    QLabel* FDescr;
    TTermEditor* FTerm;
    TFrameOcrComplete* FOcrComplete;
    TFrameOcrSimple* FOcrSimple;
};

} // namespace pyrax
