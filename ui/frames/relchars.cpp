/*
 * Builds the frame that puts text before, after or on both sides of each of a set of characters: a
 * drop-down for the side and an edit for the characters, mapped to FRelativePos and FSearchWord of
 * TTextPartWordData. The drop-down's entry ids are TRelativePosition values, so LoadData and
 * SaveData cast between id and enum directly. Clicking an entry shows it and reports one change,
 * and edits of the characters report through ReportChanges. The constructor does not reset, so the
 * frame holds data only after a load or reset.
 */
#include "ui/frames/relchars.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/edit.h"
#include "runtime/system/translation.h"
#include "runtime/text/types.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {

TFrameRelChars::TFrameRelChars(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    // These are the same strings that FillItemLists passes to Tr, so the two places must stay in
    // step.
    RegisterTexts({ u"vor", u"hinter", u"vor und hinter" });
    auto* descr = new QLabel(QStringLiteral("Zeichen:"), this);
    descr->setObjectName(QStringLiteral("lblEditDescr"));
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("VYXPanel7"));
    FType = new TVYXDropDownButton(row);
    FType->setObjectName(QStringLiteral("dbtnType"));
    FType->SetAutosize(true);
    FChars = new TVYXEdit(row);
    FChars->setObjectName(QStringLiteral("edtChars"));
    // The buddy is the inner edit, so the label's shortcut puts the focus where the characters are
    // typed.
    descr->setBuddy(FChars->Edit());

    const int gap = ScaleForDpi(6);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(gap);
    rowLayout->addWidget(FType);
    // Stretch 1 gives the edit all the width left beside the auto-sized button.
    rowLayout->addWidget(FChars, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(descr);
    layout->addWidget(row);
    layout->addStretch(1);

    // The entry is shown with SetTextId before ValuesChanged, so a save made on the report reads
    // the clicked id.
    connect(FType, &TBasicButton::ItemClick, this, [this](int id) {
        FType->SetTextId(id);
        ValuesChanged();
    });
    ReportChanges(FChars, &TBorderedEdit::Change);
}

void TFrameRelChars::FillItemLists()
{
    // Cleared first, so a repeated fill replaces the entries rather than adding to them.
    TPmItemDataList& items = FType->Items();
    items.Clear();
    items.Add(static_cast<int>(TRelativePosition::repBefore), Tr(QStringLiteral("vor")));
    items.Add(static_cast<int>(TRelativePosition::repAfter), Tr(QStringLiteral("hinter")));
    items.Add(static_cast<int>(TRelativePosition::repSurround), Tr(QStringLiteral("vor und hinter")));
    FType->ItemsChanged();
}

void TFrameRelChars::ResetData()
{
    FType->SetTextId(static_cast<int>(TRelativePosition::repBefore));
    FChars->SetText(QString());
}

void TFrameRelChars::LoadData(const TTextPartWordData& stored)
{
    FChars->SetText(stored.FSearchWord);
    // The stored position is shown as an entry id, so it must be one of the three ids that
    // FillItemLists adds.
    FType->SetTextId(static_cast<int>(stored.FRelativePos));
}

void TFrameRelChars::SaveData(TTextPartWordData& stored)
{
    // Only these two fields are written; the search settings of the data keep their values, as the
    // test with FSearchWord2, FIgnoreCase and FOcrIndex shows.
    stored.FSearchWord = FChars->Text();
    stored.FRelativePos = static_cast<TRelativePosition>(FType->TextId());
}

} // namespace pyrax
