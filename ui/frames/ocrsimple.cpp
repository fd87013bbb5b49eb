/*
 * Lays out a label, a number field and a direction drop-down in one row. A pick in the drop-down
 * goes through SetState with number 1. SetState sets the button's ID, writes the number with its
 * signal blocked and emits one Change. Edits in the number field forward Change directly. OcrInfo
 * casts the button's ID straight to the type, so a loaded type the drop-down does not offer, such
 * as octAll, comes back unchanged.
 */
#include "ui/frames/ocrsimple.h"

#include "kit/base/accessibility.h"
#include "ui/frames/occurrenceitems.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/spinedit.h"
#include "runtime/system/translation.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace pyrax {
namespace {

constexpr int kMaxIndex = 10000;

} // namespace

TFrameOcrSimple::TFrameOcrSimple(QWidget* parent) : TSubFrame(parent)
{
    RegisterOccurrenceTexts();
    setObjectName(QStringLiteral("FrameOcrSimple"));

    FNumberLabel = new QLabel(Tr(QStringLiteral("Vorkommen Nr.:")), this);
    FNumberLabel->setObjectName(QStringLiteral("lblNumber"));
    FIndex = new TVYXSpinEdit(this);
    FIndex->setObjectName(QStringLiteral("spedtIndex"));
    FIndex->SetMinValue(1);
    FIndex->SetMaxValue(kMaxIndex);
    FIndex->SetValue(1);
    // The buddy is the spin edit's inner editor, so the label's shortcut focuses the text that
    // takes the number.
    FNumberLabel->setBuddy(FIndex->Edit());
    FOcrType = new TVYXDropDownButton(this);
    FOcrType->setObjectName(QStringLiteral("dbtnOcrType"));
    FOcrType->SetAutosize(true);
    SetTranslatedAccessibleName(FOcrType, QString::fromUtf16(kDirectionName));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ScaleForDpi(6));
    row->addWidget(FNumberLabel);
    row->addWidget(FIndex);
    row->addWidget(FOcrType);
    row->addStretch(1);

    connect(FIndex, &TCustomSpinEdit::Change, this, &TSubFrame::Change);
    connect(FOcrType, &TBasicButton::ItemClick, this,
            [this](int id) { SetState(static_cast<TOccurrenceType>(id), 1); });
    Reset();
}

void TFrameOcrSimple::FillItems()
{
    FillOccurrenceDirectionItems(FOcrType->Items());
    // This must follow FillOccurrenceDirectionItems, which clears and rebuilds the entries. Only
    // the first entry (ID 0) gets the custom caption, translated like the others.
    if (!FStartCaption.isEmpty())
        FOcrType->Items()[0].Caption = Tr(FStartCaption);
}

void TFrameOcrSimple::SetState(TOccurrenceType type, int index)
{
    // No check is made against the offered entries: an ID with no entry is kept as it is, which is
    // how octAll survives a round trip.
    FOcrType->SetTextId(static_cast<int>(type));
    FOcrType->ItemsChanged();
    {
        // The number and the direction change together: one report for both.
        const QSignalBlocker quiet(FIndex);
        FIndex->SetValue(index);
    }
    emit Change();
}

TOccurenceInfo TFrameOcrSimple::OcrInfo() const
{
    return { static_cast<TOccurrenceType>(FOcrType->TextId()), FIndex->Value() };
}

void TFrameOcrSimple::SetOcrInfo(const TOccurenceInfo& info)
{
    FillItems();
    SetState(info.FOcrType, info.FOcrIndex);
}

void TFrameOcrSimple::Reset()
{
    FillItems();
    SetState(TOccurrenceType::octIndexFromStart, 1);
}

} // namespace pyrax
