/*
 * Builds the sub-frame that places a text part relative to a search term: a row holding a label,
 * the position drop-down and the term's label, with a term editor below it. Choosing a position
 * refills the entries, shows the choice, updates visibility and then emits Change; edits to the
 * term and regex toggles also emit Change. RemoveIncludingItems switches every later fill to the
 * reduced entry list. The constructor ends with Reset, so the frame starts at "vor" with an empty
 * term.
 */
#include "ui/frames/reltextpos.h"

#include "ui/frames/termeditor.h"
#include "ui/frames/termitems.h"
#include "ui/frames/twotermpager.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {

void TFrameRelTextPos::RegisterTexts()
{
    RegisterTermItemTexts();
}

TFrameRelTextPos::TFrameRelTextPos(QWidget* parent) : TSubFrame(parent)
{
    RegisterTexts();
    setObjectName(QStringLiteral("FrameRelTextPos1"));
    FRow = new QWidget(this);
    FRow->setObjectName(QStringLiteral("pnlMain"));
    FDescr = new QLabel(QStringLiteral("Bereich:"), FRow);
    FDescr->setObjectName(QStringLiteral("lblDescr"));
    FType = new TVYXDropDownButton(FRow);
    FType->setObjectName(QStringLiteral("dbtnType"));
    FType->SetAutosize(true);
    FSearchWord = new QLabel(QStringLiteral("Suchbegriff:"), FRow);
    FSearchWord->setObjectName(QStringLiteral("lblSearchWord"));
    auto* row = new QHBoxLayout(FRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ScaleForDpi(6));
    row->addWidget(FDescr);
    row->addWidget(FType);
    row->addWidget(FSearchWord);
    row->addStretch(1);

    FTerm = new TTermEditor(this);
    FTerm->setObjectName(QStringLiteral("pnlSearchPhrase"));
    // This is a first buddy only; UpdateVisibility chooses again between the memo and the
    // single-line edit.
    FSearchWord->setBuddy(FTerm->SingleEdit());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScaleForDpi(6));
    layout->addWidget(FRow);
    // Stretch 1 gives any extra height to the term editor and none to the row.
    layout->addWidget(FTerm, 1);

    // The position is applied before Change is emitted, so listeners read the new position with
    // the term already shown or hidden to match.
    connect(FType, &TBasicButton::ItemClick, this, [this](int id) {
        SetRelativePos(static_cast<TRelativePosition>(id));
        emit Change();
    });
    connect(FTerm, &TTermEditor::Edited, this, &TSubFrame::Change);
    connect(FTerm, &TTermEditor::RegexChanged, this, &TSubFrame::Change);
    // Reset runs last because it needs FType and FTerm to exist. It emits no Change itself.
    Reset();
}

void TFrameRelTextPos::FillItems()
{
    // FRemIncluding selects the reduced list, and it stays in force for every later fill.
    FillRelativePositionItems(FType->Items(), FRemIncluding);
}

void TFrameRelTextPos::RemoveIncludingItems()
{
    // The flag is set before the refill, so the refill already builds the reduced list.
    FRemIncluding = true;
    FDescr->setHidden(true);
    FillItems();
    FType->ItemsChanged();
}

TRelativePosition TFrameRelTextPos::RelativePos() const
{
    return static_cast<TRelativePosition>(FType->TextId());
}

void TFrameRelTextPos::SetRelativePos(TRelativePosition position)
{
    // Refilling first means the id set next belongs to the list as it stands now, in the current
    // language.
    FillItems();
    FType->SetTextId(static_cast<int>(position));
    FType->ItemsChanged();
    UpdateVisibility();
}

void TFrameRelTextPos::Reset()
{
    SetRelativePos(TRelativePosition::repBefore);
    FTerm->Clear();
    // Visibility is updated again after clearing, so the term label's buddy follows the cleared
    // term's line mode.
    UpdateVisibility();
}

void TFrameRelTextPos::UpdateVisibility()
{
    // Between two terms the term editor is hidden here, because the owner shows both terms on its
    // own pages.
    const bool oneTerm = !IsTwoTermPosition(RelativePos());
    FSearchWord->setHidden(!oneTerm);
    FTerm->setHidden(!oneTerm);
    // The label points at whichever editor the term uses; the cast gives both branches the common
    // type QWidget*.
    FSearchWord->setBuddy(FTerm->MultiLine() ? static_cast<QWidget*>(FTerm->Memo()) : FTerm->SingleEdit());
}

} // namespace pyrax
