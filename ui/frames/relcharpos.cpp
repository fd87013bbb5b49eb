/*
 * Edits a range of characters, or of lines when the part type's catalogue entry counts lines, as
 * one of three kinds: the first X, the last X, or from X to Y. The type button picks the kind;
 * only the from-to kind shows the start-direction button and the end row, where the end is either
 * an exact length or a position counted from the end. Every button click sets its own text id,
 * reruns UpdateVisibility and reports one change, while the two spin edits report through
 * ReportChanges. SaveData derives the start direction from the kind wherever the kind fixes it.
 */
#include "ui/frames/relcharpos.h"

#include "ui/frames/occurrenceitems.h"

#include "engine/operations/partcatalogue.h"
#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/spinedit.h"
#include "runtime/system/translation.h"
#include "runtime/text/types.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pyrax {
namespace {

// Upper bound of both position edits, whose range is 1 to 10000.
constexpr int kMaxPos = 10000;
// Ids of the end-type items; SaveData casts them straight to TOccurrenceType, so these numbers are
// what the saved FEndPosType holds.
constexpr int kExactLength = 0;
constexpr int kToPosFromEnd = 1;

// A position edit starts at 1, its lowest allowed value.
TVYXSpinEdit* NewPosEdit(QWidget* parent, const QString& name)
{
    auto* edit = new TVYXSpinEdit(parent);
    edit->setObjectName(name);
    edit->SetMinValue(1);
    edit->SetMaxValue(kMaxPos);
    edit->SetValue(1);
    return edit;
}

// Autosize lets the button's width follow its caption, and SizeChanged then lines the end button
// up with the type button.
TVYXDropDownButton* NewButton(QWidget* parent, const QString& name)
{
    auto* button = new TVYXDropDownButton(parent);
    button->setObjectName(name);
    button->SetAutosize(true);
    return button;
}

// The caption is what the drop-down list shows and CbText is what the button face shows, both
// passed through Tr.
void AddItem(TPmItemDataList& items, int id, const char16_t* caption, const char16_t* buttonText)
{
    items.Add(id, Tr(QString::fromUtf16(caption))).CbText = Tr(QString::fromUtf16(buttonText));
}

} // namespace

// FLines is fixed here for the frame's lifetime and picks every unit text and item list below.
TFrameRelCharPos::TFrameRelCharPos(TOperationPartType partType)
    : TSettingsFrameOf(partType)
    , FLines(GetPartTypeInfo(partType).CountsLines)
{
    // Every text this file hands to Tr appears here, in both its character and its line form.
    RegisterTexts({ u"die ersten",
                    u"die ersten X Zeichen",
                    u"die letzten",
                    u"die letzten X Zeichen",
                    u"von Zeichen",
                    u"von Zeichen X bis Zeichen Y",
                    u"vom Anfang",
                    u"vom Ende",
                    u"Zeichen",
                    u"die ersten X Zeilen",
                    u"die letzten X Zeilen",
                    u"von Zeile",
                    u"bis Zeile",
                    u"von Zeile X bis Zeile Y",
                    u"Zeilen",
                    u"genau X Zeichen",
                    u"bis Zeichen X vom Ende",
                    u"bis Zeichen",
                    u"genau",
                    u"genau X Zeilen",
                    u"bis Zeile X vom Ende" });
    auto* descr = new QLabel(QStringLiteral("Bereich:"), this);
    descr->setObjectName(QStringLiteral("lblDescr"));
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("pnlMain"));
    auto* startRow = new QWidget(main);
    startRow->setObjectName(QStringLiteral("pnlStartValue"));
    FType = NewButton(startRow, QStringLiteral("dbtnType"));
    FStartPos = NewButton(startRow, QStringLiteral("dbtnStartPos"));
    FStart = NewPosEdit(startRow, QStringLiteral("spedtStartPos"));
    // Named by the unit, so a start row reads, for example, "die ersten 5 Zeichen".
    FChars = new QLabel(Tr(UnitText()), startRow);
    FChars->setObjectName(QStringLiteral("lblChars"));
    FEndRow = new QWidget(main);
    FEndRow->setObjectName(QStringLiteral("pnlEndValue"));
    FEndType = NewButton(FEndRow, QStringLiteral("dbtnEndType"));
    FEnd = NewPosEdit(FEndRow, QStringLiteral("spedtEndPos"));
    // This untranslated first text is replaced by UpdateVisibility with the translated unit or
    // "vom Ende".
    FToChar = new QLabel(FLines ? QStringLiteral("bis Zeile") : QStringLiteral("bis Zeichen"), FEndRow);
    FToChar->setObjectName(QStringLiteral("lblToChar"));
    descr->setBuddy(FType);
    // The numbers are named by the unit that follows them.
    FChars->setBuddy(FStart);
    FToChar->setBuddy(FEnd);

    // One gap serves between controls in a row, between the two rows and below the label.
    const int gap = ScaleForDpi(6);
    auto* start = new QHBoxLayout(startRow);
    start->setContentsMargins(0, 0, 0, 0);
    start->setSpacing(gap);
    start->addWidget(FType);
    start->addWidget(FStartPos);
    start->addWidget(FStart);
    start->addWidget(FChars);
    // The stretch keeps each row's controls packed to the left.
    start->addStretch(1);
    auto* end = new QHBoxLayout(FEndRow);
    end->setContentsMargins(0, 0, 0, 0);
    end->setSpacing(gap);
    end->addWidget(FEndType);
    end->addWidget(FEnd);
    end->addWidget(FToChar);
    end->addStretch(1);
    auto* rows = new QVBoxLayout(main);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(gap);
    rows->addWidget(startRow);
    rows->addWidget(FEndRow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(descr);
    layout->addWidget(main);
    layout->addStretch(1);

    connect(FType, &TBasicButton::ItemClick, this, [this](int id) {
        FType->SetTextId(id);
        {
            // A new kind of range starts from the first position again; the
            // choice is one change.
            const QSignalBlocker quietStart(FStart);
            // The blockers end at the closing brace, before ValuesChanged, so the reset of both
            // edits yields no Change reports of its own.
            const QSignalBlocker quietEnd(FEnd);
            FStart->SetValue(1);
            FEnd->SetValue(1);
        }
        UpdateVisibility();
        ValuesChanged();
    });
    // The start-direction and end-type buttons share one handler; unlike the type button, they
    // leave the edit values as they are.
    for (TVYXDropDownButton* button : { FStartPos, FEndType }) {
        connect(button, &TBasicButton::ItemClick, this, [this, button](int id) {
            button->SetTextId(id);
            UpdateVisibility();
            ValuesChanged();
        });
    }
    // The two rows' buttons line up.
    connect(FType, &TBasicButton::SizeChanged, this,
            [this] { FEndType->setMinimumWidth(std::max(FType->width(), FType->sizeHint().width())); });
    // The edits report their own changes, so a typed value needs no handler here.
    ReportChanges(FStart, &TCustomSpinEdit::Change);
    ReportChanges(FEnd, &TCustomSpinEdit::Change);
    // Reset runs only after every widget exists and every handler is connected.
    Reset();
}

// Returns the German source text, which callers pass through Tr.
QString TFrameRelCharPos::UnitText() const
{
    return FLines ? QStringLiteral("Zeilen") : QStringLiteral("Zeichen");
}

void TFrameRelCharPos::FillItemLists()
{
    // The type ids are TRelativePosition values, so SaveData can cast TextId back to the kind.
    TPmItemDataList& types = FType->Items();
    types.Clear();
    if (FLines) {
        AddItem(types, static_cast<int>(TRelativePosition::repUntil), u"die ersten X Zeilen", u"die ersten");
        AddItem(types, static_cast<int>(TRelativePosition::repFrom), u"die letzten X Zeilen", u"die letzten");
        AddItem(types, static_cast<int>(TRelativePosition::repBetween), u"von Zeile X bis Zeile Y", u"von Zeile");
    } else {
        AddItem(types, static_cast<int>(TRelativePosition::repUntil), u"die ersten X Zeichen", u"die ersten");
        AddItem(types, static_cast<int>(TRelativePosition::repFrom), u"die letzten X Zeichen", u"die letzten");
        AddItem(types, static_cast<int>(TRelativePosition::repBetween), u"von Zeichen X bis Zeichen Y", u"von Zeichen");
    }
    FillOccurrenceDirectionItems(FStartPos->Items());
    TPmItemDataList& ends = FEndType->Items();
    ends.Clear();
    if (FLines) {
        AddItem(ends, kExactLength, u"genau X Zeilen", u"genau");
        AddItem(ends, kToPosFromEnd, u"bis Zeile X vom Ende", u"bis Zeile");
    } else {
        AddItem(ends, kExactLength, u"genau X Zeichen", u"genau");
        AddItem(ends, kToPosFromEnd, u"bis Zeichen X vom Ende", u"bis Zeichen");
    }
    // ItemsChanged runs only after all three lists are rebuilt.
    for (TVYXDropDownButton* button : { FType, FStartPos, FEndType })
        button->ItemsChanged();
}

// The default reads as "die ersten 1 Zeichen": the first kind, counted from the start, with an
// exact end length.
void TFrameRelCharPos::ResetData()
{
    FType->SetTextId(static_cast<int>(TRelativePosition::repUntil));
    FStartPos->SetTextId(static_cast<int>(TOccurrenceType::octIndexFromStart));
    FEndType->SetTextId(kExactLength);
    FStart->SetValue(1);
    FEnd->SetValue(1);
}

void TFrameRelCharPos::LoadData(const TRelCharPosData& stored)
{
    FStart->SetValue(stored.FStartPos);
    FStartPos->SetTextId(static_cast<int>(stored.FStartPosType));
    FEnd->SetValue(stored.FEndPos);
    FEndType->SetTextId(static_cast<int>(stored.FEndPosType));
    FType->SetTextId(static_cast<int>(stored.FRelativePos));
}

// For the first and last kinds the direction follows from the kind: repFrom with start 3 stores 3
// with octIndexFromEnd, whatever the hidden direction button shows. FEndPos and FEndPosType are
// saved for every kind.
void TFrameRelCharPos::SaveData(TRelCharPosData& stored)
{
    const auto type = static_cast<TRelativePosition>(FType->TextId());
    stored.FStartPos = FStart->Value();
    if (type == TRelativePosition::repUntil)
        stored.FStartPosType = TOccurrenceType::octIndexFromStart;
    else if (type == TRelativePosition::repFrom)
        stored.FStartPosType = TOccurrenceType::octIndexFromEnd;
    else
        stored.FStartPosType = static_cast<TOccurrenceType>(FStartPos->TextId());
    stored.FEndPos = FEnd->Value();
    stored.FEndPosType = static_cast<TOccurrenceType>(FEndType->TextId());
    stored.FRelativePos = type;
}

void TFrameRelCharPos::UpdateVisibility()
{
    // For the from-to kind the rows read, for example, "von Zeichen vom Anfang 5" and "bis Zeichen
    // 2 vom Ende"; the unit beside the start is hidden then, because the end row's label names it.
    const bool fromTo = FType->TextId() == static_cast<int>(TRelativePosition::repBetween);
    FEndRow->setHidden(!fromTo);
    FStartPos->setHidden(!fromTo);
    FChars->setHidden(fromTo);
    FChars->setText(Tr(UnitText()));
    FToChar->setText(FEndType->TextId() == kToPosFromEnd ? Tr(QStringLiteral("vom Ende")) : Tr(UnitText()));
}

// A language change retranslates only the labels set here; the item lists are not rebuilt by this
// method.
void TFrameRelCharPos::UpdateLanguage()
{
    UpdateVisibility();
}

} // namespace pyrax
