/*
 * Builds the position frame: a spin edit for the position and a drop-down for the counting
 * direction, under a label. UpdateDescr switches that label to the line wording when the part
 * type's catalogue entry counts lines. The label is set again on each item fill and each language
 * change, so it follows the current language. The position and the occurrence type map one to one
 * onto TSimplePosData.
 */
#include "ui/frames/simplepos.h"

#include "ui/frames/occurrenceitems.h"

#include "engine/operations/partcatalogue.h"
#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/spinedit.h"
#include "runtime/system/translation.h"
#include "runtime/text/types.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

// Positions run from 1 to 10000.
constexpr int kMaxPos = 10000;

} // namespace

TFrameSimplePos::TFrameSimplePos(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    RegisterOccurrenceTexts();
    RegisterText(QStringLiteral("Zeile Nr."));
    // The line wording is set in code (UpdateDescr), so the form's text is
    // the one the translation walk records.
    FDescr = new QLabel(QStringLiteral("Position:"), this);
    FDescr->setObjectName(QStringLiteral("lblEditDescr"));
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("VYXPanel7"));
    FPos = new TVYXSpinEdit(row);
    FPos->setObjectName(QStringLiteral("spedtPos"));
    FPos->SetMinValue(1);
    FPos->SetMaxValue(kMaxPos);
    FPos->SetValue(1);
    FOcrType = new TVYXDropDownButton(row);
    FOcrType->setObjectName(QStringLiteral("dbtnOcrType"));
    FOcrType->SetAutosize(true);
    // The label's buddy is the spin's inner edit, so the label's mnemonic puts the focus on the
    // number itself.
    FDescr->setBuddy(FPos->Edit());

    const int gap = ScaleForDpi(6);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(gap);
    rowLayout->addWidget(FPos);
    rowLayout->addWidget(FOcrType);
    rowLayout->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(FDescr);
    layout->addWidget(row);
    layout->addStretch(1);

    // The clicked id is shown before ValuesChanged, so a save that follows the report reads the
    // new direction.
    connect(FOcrType, &TBasicButton::ItemClick, this, [this](int id) {
        FOcrType->SetTextId(id);
        ValuesChanged();
    });
    ReportChanges(FPos, &TCustomSpinEdit::Change);
}

void TFrameSimplePos::UpdateDescr()
{
    // Only line-counting part types change the label; the others keep the form's "Position:" text.
    if (GetPartTypeInfo(GetOpPartType()).CountsLines)
        FDescr->setText(Tr(QStringLiteral("Zeile Nr.")) + u':');
}

void TFrameSimplePos::UpdateLanguage()
{
    UpdateDescr();
}

void TFrameSimplePos::FillItemLists()
{
    // Refreshing the label here brings it into the current language on every Load and Reset, not
    // only on a language change.
    UpdateDescr();
    FillOccurrenceDirectionItems(FOcrType->Items());
    FOcrType->ItemsChanged();
}

void TFrameSimplePos::ResetData()
{
    FPos->SetValue(1);
    // Position 1 counted from the start.
    FOcrType->SetTextId(static_cast<int>(TOccurrenceType::octIndexFromStart));
}

void TFrameSimplePos::LoadData(const TSimplePosData& stored)
{
    FPos->SetValue(stored.FPos);
    FOcrType->SetTextId(static_cast<int>(stored.FPosType));
}

void TFrameSimplePos::SaveData(TSimplePosData& stored)
{
    stored.FPos = FPos->Value();
    // The id is cast back to TOccurrenceType; the ids come from FillOccurrenceDirectionItems.
    stored.FPosType = static_cast<TOccurrenceType>(FOcrType->TextId());
}

} // namespace pyrax
