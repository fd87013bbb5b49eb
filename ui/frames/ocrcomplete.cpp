/*
 * Lays out a row made of the main drop-down (one occurrence or all) and a panel holding the number
 * field and the direction drop-down. A pick on either drop-down goes through SetState with number
 * 1. SetState sets both buttons, writes the number with its signal blocked, hides the panel for
 * "all" and emits Change once. Edits in the number field forward Change directly. OcrInfo reads
 * the type back from the two buttons' IDs and the number from the field.
 */
#include "ui/frames/ocrcomplete.h"

#include "kit/base/accessibility.h"
#include "ui/frames/occurrenceitems.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/spinedit.h"
#include "kit/panels/gradientpanel.h"
#include "runtime/system/translation.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QHBoxLayout>

namespace pyrax {
namespace {

constexpr int kMaxIndex = 10000;
// The entries of the main button: one occurrence (its direction chosen
// beside it) or all of them.
constexpr int kOneOccurrence = 0;
// The "all" entry uses octAll's own number (2, as the tests check). The "one occurrence" entry
// uses 0, the same as octIndexFromStart. Because of this, an ID picked from either button can be
// cast straight to a TOccurrenceType.
constexpr int kAllOccurrences = static_cast<int>(TOccurrenceType::octAll);

} // namespace

TFrameOcrComplete::TFrameOcrComplete(QWidget* parent) : TSubFrame(parent)
{
    // Registering first makes the captions that FillItems translates known to the manager.
    RegisterOccurrenceTexts();
    setObjectName(QStringLiteral("FrameOcrComplete"));

    FMainType = new TVYXDropDownButton(this);
    FMainType->setObjectName(QStringLiteral("dbtnMainType"));
    FMainType->SetAutosize(true);
    FOccurrences = new TVYXPanel(this);
    FOccurrences->setObjectName(QStringLiteral("pnlOccurrences"));
    FOccurrences->Border().SetEnabled(false);
    FIndex = new TVYXSpinEdit(FOccurrences);
    FIndex->setObjectName(QStringLiteral("spedtIndex"));
    FIndex->SetMinValue(1);
    FIndex->SetMaxValue(kMaxIndex);
    FIndex->SetValue(1);
    // The drop-down before it shows "Vorkommen Nr.:" as its choice.
    SetTranslatedAccessibleName(FIndex, QStringLiteral("Nummer des Vorkommens"));
    FSubType = new TVYXDropDownButton(FOccurrences);
    FSubType->setObjectName(QStringLiteral("dbtnSubType"));
    FSubType->SetAutosize(true);
    SetTranslatedAccessibleName(FSubType, QString::fromUtf16(kDirectionName));

    const int gap = ScaleForDpi(6);
    auto* occurrences = new QHBoxLayout(FOccurrences);
    occurrences->setContentsMargins(0, 0, 0, 0);
    occurrences->setSpacing(gap);
    occurrences->addWidget(FIndex);
    occurrences->addWidget(FSubType);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    row->addWidget(FMainType);
    row->addWidget(FOccurrences);
    row->addStretch(1);

    connect(FIndex, &TCustomSpinEdit::Change, this, &TSubFrame::Change);
    // Both buttons share this handler, and every pick restarts the count at 1. Picking "Vorkommen
    // Nr.:" (ID 0) therefore lands on the first occurrence from the start, while picking a
    // direction keeps "one occurrence".
    const auto choose = [this](int id) { SetState(static_cast<TOccurrenceType>(id), 1); };
    connect(FMainType, &TBasicButton::ItemClick, this, choose);
    connect(FSubType, &TBasicButton::ItemClick, this, choose);
    // The entries must be filled before SetState selects IDs in them; Reset does both.
    Reset();
}

void TFrameOcrComplete::FillItems()
{
    TPmItemDataList& main = FMainType->Items();
    main.Clear();
    main.Add(kOneOccurrence, Tr(QStringLiteral("Vorkommen Nr.:")));
    main.Add(kAllOccurrences, Tr(QStringLiteral("Alle Vorkommen")));
    FillOccurrenceDirectionItems(FSubType->Items());
}

void TFrameOcrComplete::SetState(TOccurrenceType type, int index)
{
    const bool all = type == TOccurrenceType::octAll;
    const bool fromEnd = type == TOccurrenceType::octIndexFromEnd;
    FMainType->SetTextId(all ? kAllOccurrences : kOneOccurrence);
    // For octAll the hidden direction button falls back to "vom Anfang", so that is what shows
    // when a later pick brings the panel back.
    FSubType->SetTextId(
        static_cast<int>(fromEnd ? TOccurrenceType::octIndexFromEnd : TOccurrenceType::octIndexFromStart));
    FMainType->ItemsChanged();
    FSubType->ItemsChanged();
    {
        // Type and number change together: one report for both.
        const QSignalBlocker quiet(FIndex);
        FIndex->SetValue(index);
    }
    // The panel holds both the number and the direction, so hiding it hides them together; the
    // number still keeps its value.
    FOccurrences->setVisible(!all);
    emit Change();
}

TOccurenceInfo TFrameOcrComplete::OcrInfo() const
{
    // The main button alone decides "all". Otherwise the direction button's ID (0 or 1) is the
    // type itself.
    const TOccurrenceType type = FMainType->TextId() == kAllOccurrences
                                     ? TOccurrenceType::octAll
                                     : static_cast<TOccurrenceType>(FSubType->TextId());
    return { type, FIndex->Value() };
}

void TFrameOcrComplete::SetOcrInfo(const TOccurenceInfo& info)
{
    // Filling again picks up the current language before the state is shown.
    FillItems();
    SetState(info.FOcrType, info.FOcrIndex);
}

void TFrameOcrComplete::Reset()
{
    FillItems();
    SetState(TOccurrenceType::octIndexFromStart, 1);
}

} // namespace pyrax
