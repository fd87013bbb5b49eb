/*
 * Shows the line filter as a list of conditions, plus one of two occurrence choosers or none,
 * depending on the part type. The chooser is chosen once in the constructor, and LoadData and
 * SaveData use the same mapping, so they only touch the shown one. Conditions go to and from the
 * stored data in encoded form.
 */
#include "ui/frames/linefilterframe.h"

#include "ui/frames/ocrcomplete.h"
#include "ui/frames/ocrsimple.h"

#include "kit/base/dpi.h"
#include "kit/rowlists/linefilterlistview.h"

#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

using P = TOperationPartType;

enum class TOcrChoice { None, Simple, Full };

// Only the plain line filter shows none, the two moves by filter show the simple one, and every
// other part type shows the full one.
TOcrChoice OcrChoiceOf(TOperationPartType partType)
{
    switch (partType) {
    case P::optLineFilter:
        return TOcrChoice::None;
    case P::optMoveLinesToBeforeLineByFilter:
    case P::optMoveLinesToAfterLineByFilter:
        return TOcrChoice::Simple;
    default:
        return TOcrChoice::Full;
    }
}

} // namespace

TFrameLineFilter::TFrameLineFilter(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    RegisterLineFilterListTexts();
    FFilter = new TVYXLineFilterListView(this);
    FFilter->setObjectName(QStringLiteral("lvFilter"));
    FOcrComplete = new TFrameOcrComplete(this);
    FOcrComplete->setObjectName(QStringLiteral("FrameOcrComplete1"));
    FOcrSimple = new TFrameOcrSimple(this);
    FOcrSimple->setObjectName(QStringLiteral("FrameOcrSimple1"));
    const TOcrChoice choice = OcrChoiceOf(partType);
    // Both choosers are always made; the one that is not used only stays hidden.
    FOcrComplete->setHidden(choice != TOcrChoice::Full);
    FOcrSimple->setHidden(choice != TOcrChoice::Simple);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScaleForDpi(6));
    layout->addWidget(FFilter, 1);
    layout->addWidget(FOcrComplete);
    layout->addWidget(FOcrSimple);

    // Resetting before the change hookups keeps the first fill from being reported.
    Reset();
    ReportChanges(FFilter, &TRowListView::Change);
    ReportChanges(FOcrComplete);
    ReportChanges(FOcrSimple);
}

void TFrameLineFilter::ResetData()
{
    FFilter->Clear();
    // A new line filter means all matching lines.
    const TLineFilterData fresh;
    // The full chooser gets the values of a default TLineFilterData rather than a reset of its
    // own.
    FOcrComplete->SetOcrInfo({ fresh.FOcrType, fresh.FOcrIndex });
    FOcrSimple->Reset();
}

void TFrameLineFilter::LoadData(const TLineFilterData& stored)
{
    // The stored text is the valid form unless the list was set after it.
    TLineFilterData conditions;
    // A copy is taken because the stored data is const and decoding changes it.
    conditions.Assign(stored);
    // Decodes when the values are still encoded, or when no list was set, so that the stored text
    // is used.
    if (conditions.FValuesEncoded || conditions.FList.IsEmpty())
        conditions.DecodeValues();
    FFilter->SetFilterItems(conditions.FList);
    const TOccurenceInfo occurrence{ stored.FOcrType, stored.FOcrIndex };
    switch (OcrChoiceOf(GetOpPartType())) {
    case TOcrChoice::Full:
        FOcrComplete->SetOcrInfo(occurrence);
        break;
    case TOcrChoice::Simple:
        FOcrSimple->SetOcrInfo(occurrence);
        break;
    case TOcrChoice::None:
        break;
    }
}

void TFrameLineFilter::SaveData(TLineFilterData& stored)
{
    stored.FList = FFilter->FilterItems();
    const TOcrChoice choice = OcrChoiceOf(GetOpPartType());
    if (choice != TOcrChoice::None) {
        // With no chooser shown, the stored occurrence fields keep what they held.
        const TOccurenceInfo occurrence = choice == TOcrChoice::Full ? FOcrComplete->OcrInfo() : FOcrSimple->OcrInfo();
        stored.FOcrType = occurrence.FOcrType;
        stored.FOcrIndex = occurrence.FOcrIndex;
    }
    // Encoding comes last, after the list has been replaced.
    stored.EncodeValues();
}

} // namespace pyrax
