/*
 * Builds the sub-frame that places a text part relative to a character type: one row with a label,
 * a position drop-down and a character-type drop-down. Either choice goes through its setter,
 * which refills both lists, and then emits Change. Only SetRelativePos updates visibility, hiding
 * the character type for the two-type positions. The constructor ends with Reset, so it starts at
 * "vor" the digit group.
 */
#include "ui/frames/reltypepos.h"

#include "ui/frames/termitems.h"
#include "ui/frames/twotermpager.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace pyrax {

TFrameRelTypePos::TFrameRelTypePos(QWidget* parent) : TSubFrame(parent)
{
    // The texts are registered for the position entries that FillRelativePositionItems fills, as
    // TFrameRelTextPos does.
    RegisterTermItemTexts();
    setObjectName(QStringLiteral("FrameRelTypePos1"));
    FDescr = new QLabel(QStringLiteral("Bereich:"), this);
    FDescr->setObjectName(QStringLiteral("lblDescr"));
    FPosition = new TVYXDropDownButton(this);
    FPosition->setObjectName(QStringLiteral("dbtnOcrType"));
    FPosition->SetAutosize(true);
    FCharType = new TVYXDropDownButton(this);
    FCharType->setObjectName(QStringLiteral("dbtnCharType"));
    FCharType->SetAutosize(true);
    FDescr->setBuddy(FPosition);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ScaleForDpi(6));
    row->addWidget(FDescr);
    row->addWidget(FPosition);
    row->addWidget(FCharType);
    row->addStretch(1);

    // The setter runs before Change is emitted, so listeners see the new position and the updated
    // visibility.
    connect(FPosition, &TBasicButton::ItemClick, this, [this](int id) {
        SetRelativePos(static_cast<TRelativePosition>(id));
        emit Change();
    });
    connect(FCharType, &TBasicButton::ItemClick, this, [this](int id) {
        SetCharType(static_cast<TCharType>(id));
        emit Change();
    });
    Reset();
}

// Both lists are refilled and both buttons refreshed together, so calling either setter renews
// both buttons.
void TFrameRelTypePos::FillItems()
{
    FillRelativePositionItems(FPosition->Items(), FRemIncluding);
    FillPartCharTypeItems(FCharType->Items());
    FPosition->ItemsChanged();
    FCharType->ItemsChanged();
}

void TFrameRelTypePos::RemoveIncludingItems()
{
    FRemIncluding = true;
    FDescr->setHidden(true);
    // There is no separate ItemsChanged call here, because FillItems already refreshes both
    // buttons.
    FillItems();
}

TRelativePosition TFrameRelTypePos::RelativePos() const
{
    return static_cast<TRelativePosition>(FPosition->TextId());
}

void TFrameRelTypePos::SetRelativePos(TRelativePosition position)
{
    FillItems();
    FPosition->SetTextId(static_cast<int>(position));
    UpdateVisibility();
}

TCharType TFrameRelTypePos::CharType() const
{
    return static_cast<TCharType>(FCharType->TextId());
}

void TFrameRelTypePos::SetCharType(TCharType type)
{
    FillItems();
    FCharType->SetTextId(static_cast<int>(type));
}

void TFrameRelTypePos::Reset()
{
    // The type is set first and the position last, because only SetRelativePos runs
    // UpdateVisibility, which needs the final position.
    SetCharType(TCharType::chtDigitGroup);
    SetRelativePos(TRelativePosition::repBefore);
}

void TFrameRelTypePos::UpdateVisibility()
{
    // Positions between two types hide the type button; the owner shows the two types elsewhere.
    FCharType->setHidden(IsTwoTermPosition(RelativePos()));
}

} // namespace pyrax
