/*
 * Builds the part shared by the character-type frames: a row with a label and a drop-down of
 * character types, inside a vertical layout. A subclass inserts its occurrence widget below the
 * row through SetOccurrencePart. The drop-down's text id holds the chosen type; picking an item
 * sets it and calls ValuesChanged. Reset, load and save handle the type here and pass the
 * occurrence on to the subclass's ResetOcr, SetOcrInfo and OcrInfo.
 */
#include "ui/frames/chartypeframe.h"

#include "ui/frames/termitems.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/text/chartypes.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {

TCharTypeFrame::TCharTypeFrame(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    RegisterTermItemTexts();
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("pnlType"));
    auto* label = new QLabel(QStringLiteral("Zeichentyp:"), row);
    label->setObjectName(QStringLiteral("lblType"));
    FType = new TVYXDropDownButton(row);
    FType->setObjectName(QStringLiteral("dbtnType"));
    FType->SetAutosize(true);
    label->setBuddy(FType);
    const int gap = ScaleForDpi(6);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(gap);
    rowLayout->addWidget(label);
    rowLayout->addWidget(FType);
    rowLayout->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(row);
    layout->addStretch(1);

    connect(FType, &TBasicButton::ItemClick, this, [this](int id) {
        FType->SetTextId(id);
        ValuesChanged();
    });
}

void TCharTypeFrame::SetOccurrencePart(TSubFrame* part)
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Index 1 places the part between the type row at 0 and the trailing stretch, keeping it
    // directly under the row.
    layout->insertWidget(1, part);
    ReportChanges(part);
}

void TCharTypeFrame::FillItemLists()
{
    // ItemsChanged follows the fill so the button takes up its new list.
    FillPartCharTypeItems(FType->Items());
    FType->ItemsChanged();
}

void TCharTypeFrame::ResetData()
{
    FType->SetTextId(static_cast<int>(TCharType::chtDigitGroup));
    ResetOcr();
}

void TCharTypeFrame::LoadData(const TTextTypeData& stored)
{
    FType->SetTextId(static_cast<int>(stored.FCharType));
    // The type and the occurrence load independently; the occurrence goes to the subclass as a
    // type and index pair.
    SetOcrInfo({ stored.FOcrType, stored.FOcrIndex });
}

void TCharTypeFrame::SaveData(TTextTypeData& stored)
{
    stored.FCharType = static_cast<TCharType>(FType->TextId());
    const TOccurenceInfo occurrence = OcrInfo();
    stored.FOcrType = occurrence.FOcrType;
    stored.FOcrIndex = occurrence.FOcrIndex;
}

} // namespace pyrax
