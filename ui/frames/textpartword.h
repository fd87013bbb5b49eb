#pragma once
// The frame of a text part located by search terms: before, up to, from or
// after one term (with its occurrence), or between two terms and from one to
// the other (each term on its own page, with its occurrence, and where
// offered the page "Fortsetzen" for the following matching parts).

#include "ui/frames/settingsframe.h"

namespace pyrax {

class TFrameOcrComplete;
class TFrameOcrSimple;
class TFrameRelTextPos;
class TFrameTextOcrSimple;
class TTwoTermPager;

class TFrameTextPartWord : public TSettingsFrameOf<TTextPartWordData> {
    Q_OBJECT
public:
    // A frame of `partType`, its terms in memos with `multiLine`, the page
    // "Fortsetzen" with `showRepetitionTab`. Inserting before or after a text
    // offers only "vor" and "hinter" and all occurrences; moving there only
    // "vor" and "hinter". Not reset.
    TFrameTextPartWord(TOperationPartType partType, bool multiLine, bool showRepetitionTab);

    TFrameRelTextPos* RelTextPos() const { return FRelPos; }
    TFrameOcrSimple* OcrSimple() const { return FOcrSimple; }
    TFrameOcrComplete* OcrComplete() const { return FOcrComplete; }
    TFrameTextOcrSimple* FirstTerm() const { return FTerm1; }
    TFrameTextOcrSimple* SecondTerm() const { return FTerm2; }
    TTwoTermPager* Pager() const { return FPager; }

    void UpdateLanguage() override;

protected:
    // "vor", empty terms, first occurrences, no continuation.
    void ResetData() override;
    void LoadData(const TTextPartWordData& stored) override;
    void SaveData(TTextPartWordData& stored) override;
    void UpdateVisibility() override;
    void AdjustOnChange() override;

private:
    // Part types whose single term may count all occurrences.
    bool OffersAllOccurrences() const;
    void UpdateLayout();

    TFrameRelTextPos* FRelPos;
    TFrameOcrSimple* FOcrSimple;
    TFrameOcrComplete* FOcrComplete;
    TFrameTextOcrSimple* FTerm1;
    TFrameTextOcrSimple* FTerm2;
    TTwoTermPager* FPager;
};

} // namespace pyrax
