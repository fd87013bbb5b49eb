#pragma once
// The common part of the frames that address text by one character type and
// an occurrence of it: "Zeichentyp:" with the type list, and below it an
// occurrence choice that each frame supplies.

#include "ui/frames/settingsframe.h"

#include "runtime/text/types.h"

namespace pyrax {

class TVYXDropDownButton;

class TCharTypeFrame : public TSettingsFrameOf<TTextTypeData> {
    Q_OBJECT
public:
    TVYXDropDownButton* TypeButton() const { return FType; }

protected:
    // The type row; the subclass adds its occurrence choice with
    // SetOccurrencePart and resets itself.
    explicit TCharTypeFrame(TOperationPartType partType);
    // Places `part` below the type row and reports its changes.
    void SetOccurrencePart(TSubFrame* part);

    void FillItemLists() override;
    // The digit group, the first occurrence from the start (not the data
    // class's single digit).
    void ResetData() override;
    void LoadData(const TTextTypeData& stored) override;
    void SaveData(TTextTypeData& stored) override;

    virtual TOccurenceInfo OcrInfo() const = 0;
    virtual void SetOcrInfo(const TOccurenceInfo& info) = 0;
    virtual void ResetOcr() = 0;

private:
    TVYXDropDownButton* FType;
};

} // namespace pyrax
