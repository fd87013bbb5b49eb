#pragma once
// The frame of "vor/hinter jedem der Zeichen": a set of characters and
// whether text goes before, after or on both sides of each. It edits only
// the characters and the side of its data; the search settings stay.

#include "ui/frames/settingsframe.h"

namespace pyrax {

class TVYXDropDownButton;
class TVYXEdit;

class TFrameRelChars : public TSettingsFrameOf<TTextPartWordData> {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameRelChars(TOperationPartType partType);

    TVYXDropDownButton* TypeButton() const { return FType; }
    TVYXEdit* CharsEdit() const { return FChars; }

protected:
    void FillItemLists() override;
    // "vor", no characters.
    void ResetData() override;
    void LoadData(const TTextPartWordData& stored) override;
    void SaveData(TTextPartWordData& stored) override;

private:
    TVYXDropDownButton* FType;
    TVYXEdit* FChars;
};

} // namespace pyrax
