#pragma once
// The frame of a text part located by character types: before, up to, from
// or after one type (with its occurrence), or between two types and from one
// to the other (each type on its own page, and where offered the page
// "Fortsetzen" for the following matching parts).

#include "ui/frames/settingsframe.h"

namespace pyrax {

class TFrameOcrComplete;
class TFrameOcrSimple;
class TFrameRelTypePos;
class TFrameTypeOcrSimple;
class TTwoTermPager;

class TFrameTextPartType : public TSettingsFrameOf<TTextPartTypeData> {
    Q_OBJECT
public:
    // A frame of `partType`, the page "Fortsetzen" with `showRepetitionTab`.
    // Inserting before or after a type offers only "vor" and "hinter" and
    // all occurrences; moving there only "vor" and "hinter". Not reset.
    TFrameTextPartType(TOperationPartType partType, bool showRepetitionTab);

    TFrameRelTypePos* RelTypePos() const { return FRelPos; }
    TFrameOcrSimple* OcrSimple() const { return FOcrSimple; }
    TFrameOcrComplete* OcrComplete() const { return FOcrComplete; }
    TFrameTypeOcrSimple* FirstType() const { return FType1; }
    TFrameTypeOcrSimple* SecondType() const { return FType2; }
    TTwoTermPager* Pager() const { return FPager; }

    void UpdateLanguage() override;

protected:
    // "vor" the digit group, first occurrences, no continuation.
    void ResetData() override;
    void LoadData(const TTextPartTypeData& stored) override;
    void SaveData(TTextPartTypeData& stored) override;
    void UpdateVisibility() override;
    void AdjustOnChange() override;

private:
    bool OffersAllOccurrences() const;
    void UpdateLayout();

    TFrameRelTypePos* FRelPos;
    TFrameOcrSimple* FOcrSimple;
    TFrameOcrComplete* FOcrComplete;
    TFrameTypeOcrSimple* FType1;
    TFrameTypeOcrSimple* FType2;
    TTwoTermPager* FPager;
};

} // namespace pyrax
