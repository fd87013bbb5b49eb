#pragma once
// The frame of a range given by positions: the first or last X characters
// (or lines), or from position X to an exact length or to a position counted
// from the end. The part types whose positions count lines (CountsLines in
// their row of partcatalogue.cpp) speak of lines.

#include "ui/frames/settingsframe.h"

class QLabel;

namespace pyrax {

class TVYXDropDownButton;
class TVYXSpinEdit;

class TFrameRelCharPos : public TSettingsFrameOf<TRelCharPosData> {
    Q_OBJECT
public:
    // A frame of `partType`, speaking of lines for the line ranges. Reset.
    explicit TFrameRelCharPos(TOperationPartType partType);

    // True when the frame speaks of lines.
    bool LineWording() const { return FLines; }

    TVYXDropDownButton* TypeButton() const { return FType; }
    TVYXDropDownButton* StartPosButton() const { return FStartPos; }
    TVYXDropDownButton* EndTypeButton() const { return FEndType; }
    TVYXSpinEdit* StartEdit() const { return FStart; }
    TVYXSpinEdit* EndEdit() const { return FEnd; }
    QLabel* UnitLabel() const { return FChars; }
    QLabel* ToCharLabel() const { return FToChar; }

    void UpdateLanguage() override;

protected:
    void FillItemLists() override;
    // The first character (line), ending after it.
    void ResetData() override;
    void LoadData(const TRelCharPosData& stored) override;
    void SaveData(TRelCharPosData& stored) override;
    // The end row and the start direction only for "von ... bis".
    void UpdateVisibility() override;

private:
    // The German word of the unit, plural: "Zeilen" or "Zeichen".
    QString UnitText() const;

    const bool FLines;
    TVYXDropDownButton* FType;
    TVYXDropDownButton* FStartPos;
    TVYXSpinEdit* FStart;
    QLabel* FChars;
    QWidget* FEndRow;
    TVYXDropDownButton* FEndType;
    TVYXSpinEdit* FEnd;
    QLabel* FToChar;
};

} // namespace pyrax
