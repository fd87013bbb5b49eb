/*
 * Builds and drives the settings frame for a text part placed by character types. A position frame
 * chooses the relative position and, for one-type positions, holds the character type; the
 * occurrence then comes from either the simple or the complete occurrence frame. For between and
 * from-to, two type-and-occurrence frames sit on the pages of a two-term pager, which also holds
 * the repetition. UpdateLayout picks what is shown from the current position and runs after
 * construction, reset, load, language change and every change. LoadData resets and then fills only
 * the controls of the stored mode, and SaveData writes back only that mode's fields.
 */
#include "ui/frames/textparttype.h"

#include "ui/frames/ocrcomplete.h"
#include "ui/frames/ocrsimple.h"
#include "ui/frames/reltypepos.h"
#include "ui/frames/twotermpager.h"
#include "ui/frames/typeocrsimple.h"

#include "kit/base/dpi.h"

#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

using P = TOperationPartType;

} // namespace

TFrameTextPartType::TFrameTextPartType(TOperationPartType partType, bool showRepetitionTab) : TSettingsFrameOf(partType)
{
    FRelPos = new TFrameRelTypePos(this);
    FType1 = new TFrameTypeOcrSimple;
    FType1->setObjectName(QStringLiteral("FrameTypeOcrSimple1"));
    FType2 = new TFrameTypeOcrSimple;
    FType2->setObjectName(QStringLiteral("FrameTypeOcrSimple2"));
    FType2->SetFirstPart(false);
    // "Typ %s1" is the caption template; SetCaptions fills in "1" and "2" for the two pages.
    FPager = new TTwoTermPager(FType1, FType2, QStringLiteral("Typ %s1"), this);
    FPager->SetRepetitionShown(showRepetitionTab);
    FOcrSimple = new TFrameOcrSimple(this);
    FOcrSimple->setObjectName(QStringLiteral("FrameOcrSimple1"));
    FOcrComplete = new TFrameOcrComplete(this);
    FOcrComplete->setObjectName(QStringLiteral("FrameOcrComplete1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScaleForDpi(6));
    layout->addWidget(FRelPos);
    layout->addWidget(FPager, 1);
    layout->addWidget(FOcrSimple);
    layout->addWidget(FOcrComplete);
    // This trailing stretch is the last layout item; UpdateLayout gives it the spare height in
    // one-type mode and none in two-type mode.
    layout->addStretch(0);

    // The two insert types and the two move-to-before-or-after-type types drop the including
    // positions from the position list.
    if (OffersAllOccurrences() || partType == P::optMoveTextToBeforeOrAfterType
        || partType == P::optMoveLineTextToBeforeOrAfterType)
        FRelPos->RemoveIncludingItems();
    // Each of the six sub frames, both type pages and the pager included, is handed to
    // ReportChanges.
    for (TSubFrame* part :
         std::initializer_list<TSubFrame*>{ FRelPos, FType1, FType2, FPager, FOcrSimple, FOcrComplete })
        ReportChanges(part);
    UpdateLayout();
}

bool TFrameTextPartType::OffersAllOccurrences() const
{
    // Only these two insert types use the complete occurrence frame; every other part type uses
    // the simple one.
    return GetOpPartType() == P::optInsertTextOnBeforeOrAfterType
           || GetOpPartType() == P::optInsertLineTextOnBeforeOrAfterType;
}

void TFrameTextPartType::UpdateLayout()
{
    const bool twoTypes = IsTwoTermPosition(FRelPos->RelativePos());
    // The pager shows only in two-type mode, the chosen occurrence frame only in one-type mode,
    // and the other occurrence frame is always hidden.
    if (OffersAllOccurrences())
        ShowTermMode(twoTypes, FPager, FOcrComplete, FOcrSimple);
    else
        ShowTermMode(twoTypes, FPager, FOcrSimple, FOcrComplete);
    if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout()))
        layout->setStretch(layout->count() - 1, twoTypes ? 0 : 1);
    if (twoTypes)
        FPager->SetCaptions(FRelPos->RelativePos());
    FRelPos->UpdateVisibility();
}

void TFrameTextPartType::UpdateLanguage()
{
    UpdateLayout();
}

void TFrameTextPartType::ResetData()
{
    FRelPos->Reset();
    FOcrSimple->Reset();
    FOcrComplete->Reset();
    FType1->Reset();
    FType2->Reset();
    // No continuation, with a count of 1 ready for "X times".
    FPager->SetRepetition(TWorkAreaRepetition::warNone, 1);
    UpdateLayout();
}

void TFrameTextPartType::LoadData(const TTextPartTypeData& stored)
{
    // Resetting first leaves the controls of the mode not loaded at their defaults instead of
    // earlier values.
    ResetData();
    FRelPos->SetRelativePos(stored.FRelativePos);
    const TOccurenceInfo first{ stored.FOcrType, stored.FOcrIndex };
    if (IsTwoTermPosition(stored.FRelativePos)) {
        FType1->SetCharType(stored.FCharType);
        FType1->SetOcrInfo(first);
        FType2->SetCharType(stored.FCharType2);
        FType2->SetOcrInfo({ stored.FOcrType2, stored.FOcrIndex2 });
        // The repetition is loaded only in two-type mode.
        FPager->SetRepetition(stored.FRepetition, stored.FRepetitionCount);
    } else {
        FRelPos->SetCharType(stored.FCharType);
        if (OffersAllOccurrences())
            FOcrComplete->SetOcrInfo(first);
        else
            FOcrSimple->SetOcrInfo(first);
    }
    UpdateLayout();
}

void TFrameTextPartType::SaveData(TTextPartTypeData& stored)
{
    stored.FRelativePos = FRelPos->RelativePos();
    if (IsTwoTermPosition(stored.FRelativePos)) {
        stored.FCharType = FType1->CharType();
        const TOccurenceInfo first = FType1->OcrInfo();
        stored.FOcrType = first.FOcrType;
        stored.FOcrIndex = first.FOcrIndex;
        stored.FCharType2 = FType2->CharType();
        const TOccurenceInfo second = FType2->OcrInfo();
        stored.FOcrType2 = second.FOcrType;
        stored.FOcrIndex2 = second.FOcrIndex;
        // SaveRepetition writes the count only for "X times"; otherwise the stored count is kept.
        FPager->SaveRepetition(stored.FRepetition, stored.FRepetitionCount);
        return;
    }
    // In one-type mode the second type's fields and the repetition are left as stored.
    stored.FCharType = FRelPos->CharType();
    const TOccurenceInfo occurrence = OffersAllOccurrences() ? FOcrComplete->OcrInfo() : FOcrSimple->OcrInfo();
    stored.FOcrType = occurrence.FOcrType;
    stored.FOcrIndex = occurrence.FOcrIndex;
}

void TFrameTextPartType::UpdateVisibility()
{
    UpdateLayout();
}

void TFrameTextPartType::AdjustOnChange()
{
    UpdateLayout();
}

} // namespace pyrax
