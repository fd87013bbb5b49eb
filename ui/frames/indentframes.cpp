/*
 * Builds the indent settings: a reusable amount part of three controls (kind, number, tabs or
 * spaces) and a base frame that puts a label and that part into each of four bound frames. The
 * part keeps two flags, loading and resetting, so that only user edits of its controls reach its
 * Change signal. Loading runs the base's bound controls first, then the part; saving runs in the
 * same order. The three frames that indent like another line leave "Genau" out and start the
 * number at 0; the plain frame offers it and starts at 1.
 */
#include "ui/frames/indentframes.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/edit.h"
#include "kit/edits/spinedit.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace pyrax {
namespace {

constexpr int kMaxAmount = 10000;
constexpr int kMaxLine = 10000;

// "Genau" must stay the first entry: FillItems drops exactly one leading item to hide it.
constexpr TChoiceItem kAmountItems[] = {
    { static_cast<int>(TAmountType::amtExactly), u"Genau" },
    { static_cast<int>(TAmountType::amtPlus), u"Plus" },
    { static_cast<int>(TAmountType::amtMinus), u"Minus" },
};

constexpr TChoiceItem kWhiteSpaceItems[] = {
    { static_cast<int>(TWhiteSpace::wstTab), u"Tabs" },
    { static_cast<int>(TWhiteSpace::wstSpace), u"Leerzeichen" },
};

constexpr TChoiceItem kRelItems[] = {
    { static_cast<int>(TRelativePosition::repAbove), u"darüber" },
    { static_cast<int>(TRelativePosition::repBeyond), u"darunter" },
};

// Sets the flag for the guard's scope. The destructor writes false rather than the earlier value,
// so two guards on the same flag must not nest, or the outer one would lose its effect early.
class TFlag {
public:
    explicit TFlag(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFlag() { FFlag = false; }
    TFlag(const TFlag&) = delete;
    TFlag& operator=(const TFlag&) = delete;

private:
    bool& FFlag;
};

} // namespace

// --- TFrameIndentPart --------------------------------------------------------

TFrameIndentPart::TFrameIndentPart(QWidget* parent) : TSubFrame(parent)
{
    // The part runs a full Reset at the end of this constructor, with the defaults "Genau"
    // included and number 1; the owning frame changes those settings and resets again.
    setObjectName(QStringLiteral("FrameIndentPart1"));
    RegisterChoiceTexts(kAmountItems);
    RegisterChoiceTexts(kWhiteSpaceItems);
    FAmount = new TVYXDropDownButton(this);
    FAmount->setObjectName(QStringLiteral("dbtnAmount"));
    FAmount->SetAutosize(true);
    FValue = new TVYXSpinEdit(this);
    FValue->setObjectName(QStringLiteral("spedtAmount"));
    FValue->SetMinValue(0);
    // The number stays between 0 and kMaxAmount.
    FValue->SetMaxValue(kMaxAmount);
    FWhiteSpace = new TVYXDropDownButton(this);
    FWhiteSpace->setObjectName(QStringLiteral("dbtnWhiteSpace"));
    FWhiteSpace->SetAutosize(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScaleForDpi(6));
    layout->addWidget(FAmount);
    layout->addWidget(FValue);
    layout->addWidget(FWhiteSpace);
    layout->addStretch(1);
    for (TVYXDropDownButton* button : { FAmount, FWhiteSpace }) {
        // The lambda shows the clicked item's text before reporting, so a later AssignValueTo
        // reads the new id.
        connect(button, &TBasicButton::ItemClick, this, [this, button](int id) {
            button->SetTextId(id);
            Changed();
        });
    }
    // This hookup comes before Reset, but the SetValue calls made while resetting are held back by
    // FResetting in Changed.
    connect(FValue, &TCustomSpinEdit::Change, this, &TFrameIndentPart::Changed);
    Reset();
}

void TFrameIndentPart::Changed()
{
    // Programmatic fills (Reset, AssignValueFrom) set controls that emit their own change signals;
    // the flags keep those out of Change.
    if (!FLoading && !FResetting)
        emit Change();
}

void TFrameIndentPart::FillItems()
{
    std::span<const TChoiceItem> amounts(kAmountItems);
    // With the exclusion, the offered kinds are "Plus" and "Minus" only.
    if (FExcludeExactly)
        amounts = amounts.subspan(1);
    FillChoiceItems(FAmount->Items(), amounts);
    FAmount->ItemsChanged();
    FillChoiceItems(FWhiteSpace->Items(), kWhiteSpaceItems);
    FWhiteSpace->ItemsChanged();
}

void TFrameIndentPart::Reset()
{
    // The guard covers the refill too, since refilling the items may make the buttons report.
    TFlag resetting(FResetting);
    FillItems();
    FAmount->SetTextId(static_cast<int>(TAmountType::amtPlus));
    FValue->SetValue(FDefaultValue);
    FWhiteSpace->SetTextId(static_cast<int>(TWhiteSpace::wstTab));
}

void TFrameIndentPart::AssignValueFrom(const TIndentPartInfo& info)
{
    // Reset refills the items first, so the ids set below exist in the buttons.
    Reset();
    TFlag loading(FLoading);
    // A stored "Genau" cannot be shown when it is left out; "Plus" stands in. Saving then writes
    // "Plus", e.g. Genau 4 Tabs is loaded and saved as Plus 4 Tabs.
    const bool hidden = FExcludeExactly && info.FAmount == TAmountType::amtExactly;
    FAmount->SetTextId(static_cast<int>(hidden ? TAmountType::amtPlus : info.FAmount));
    FValue->SetValue(info.FValue);
    FWhiteSpace->SetTextId(static_cast<int>(info.FWhitespace));
}

void TFrameIndentPart::AssignValueTo(TIndentPartInfo& info) const
{
    // The button ids are the enum values from the item tables, so casting them back gives the
    // enum.
    info.FAmount = static_cast<TAmountType>(FAmount->TextId());
    info.FValue = FValue->Value();
    info.FWhitespace = static_cast<TWhiteSpace>(FWhiteSpace->TextId());
}

// --- TIndentFrameBase ----------------------------------------------------------

TIndentFrameBase::TIndentFrameBase(TOperationPartType partType, bool likeLine) : TBoundFrameOf(partType)
{
    QLabel* descr = NewLabel(QStringLiteral("lblDescr"), QStringLiteral("Einrückung:"));
    AddWidget(descr);
    FIndentPart = new TFrameIndentPart(this);
    // These settings must come before the Reset below, which refills the kinds and shows the
    // default number; the part's own constructor reset used the defaults.
    FIndentPart->SetExcludeExactly(likeLine);
    FIndentPart->SetDefaultValue(likeLine ? 0 : 1);
    FIndentPart->Reset();
    // Alt+key on the label focuses the kind drop-down, the first control of the part.
    descr->setBuddy(FIndentPart->AmountButton());
    // The amount is the indent's number; the label names the drop-down before it.
    SetTranslatedAccessibleName(FIndentPart->findChild<TVYXSpinEdit*>(QStringLiteral("spedtAmount")),
                                QStringLiteral("Anzahl der Einrückungszeichen"));
    // The part's Change reports become changes of this frame.
    ReportChanges(FIndentPart);
}

void TIndentFrameBase::AddIndentPart()
{
    // The part lands where this call comes among the frame's AddWidget and AddRow calls, so each
    // derived constructor picks its place.
    AddWidget(FIndentPart);
}

void TIndentFrameBase::LoadData(const TIndentData& stored)
{
    TBoundFrameOf::LoadData(stored);
    FIndentPart->AssignValueFrom(stored.FPartInfo);
}

void TIndentFrameBase::SaveData(TIndentData& stored)
{
    TBoundFrameOf::SaveData(stored);
    FIndentPart->AssignValueTo(stored.FPartInfo);
}

void TIndentFrameBase::ResetData()
{
    // A default TIndentData puts the bound controls back to their start values; the part is not
    // bound and resets itself.
    TBoundFrameOf::LoadData(TIndentData());
    FIndentPart->Reset();
}

// --- the four frames -------------------------------------------------------------

TFrameIndent::TFrameIndent(TOperationPartType partType) : TIndentFrameBase(partType, false)
{
    AddIndentPart();
}

TFrameIndentLikeLineX::TFrameIndentLikeLineX(TOperationPartType partType) : TIndentFrameBase(partType, true)
{
    QLabel* like = NewLabel(QStringLiteral("lblLike"), QStringLiteral("wie Zeile Nr.:"));
    // The line number runs from 1 to kMaxLine.
    FLine = NewNumber(QStringLiteral("spedtLine"), 1, kMaxLine);
    like->setBuddy(FLine->Edit());
    Bind(FLine, &TIndentData::FIntValue);
    AddIndentPart();
    AddRow(QStringLiteral("pnlLine"), { like, FLine });
}

TFrameIndentLikeLineRel::TFrameIndentLikeLineRel(TOperationPartType partType) : TIndentFrameBase(partType, true)
{
    QLabel* like = NewLabel(QStringLiteral("lblLike"), QStringLiteral("wie"));
    FRelType = NewChoice(QStringLiteral("dbtnRelType"));
    SetChoiceItems(FRelType, kRelItems);
    FLine = NewNumber(QStringLiteral("spedtLine"), 1, kMaxLine);
    QLabel* lines = NewLabel(QStringLiteral("lblLines"), QStringLiteral("Zeilen"));
    like->setBuddy(FRelType);
    lines->setBuddy(FLine);
    // Shown in this order: the line number, then the direction.
    Bind(FLine, &TIndentData::FIntValue);
    Bind(FRelType, &TIndentData::FRelPos);
    AddIndentPart();
    // The row reads like a phrase: "wie", the direction, the number, "Zeilen".
    AddRow(QStringLiteral("pnlLine"), { like, FRelType, FLine, lines });
}

TFrameIndentLikeLineWithTxt::TFrameIndentLikeLineWithTxt(TOperationPartType partType) : TIndentFrameBase(partType, true)
{
    QLabel* like = NewLabel(QStringLiteral("lblLike"), QStringLiteral("wie 1. Zeile"));
    FRelType = NewChoice(QStringLiteral("dbtnRelType"));
    SetChoiceItems(FRelType, kRelItems);
    QLabel* withText = NewLabel(QStringLiteral("lblWithText"), QStringLiteral("mit Text"));
    FLineText = NewEdit(QStringLiteral("edtLineText"));
    FLineText->setMinimumWidth(ScaleForDpi(120));
    like->setBuddy(FRelType);
    withText->setBuddy(FLineText->Edit());
    Bind(FLineText, &TIndentData::FTextValue);
    Bind(FRelType, &TIndentData::FRelPos);
    AddIndentPart();
    AddRow(QStringLiteral("pnlLine"), { like, FRelType, withText, FLineText }, true);
}

} // namespace pyrax
