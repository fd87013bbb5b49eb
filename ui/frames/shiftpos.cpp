/*
 * Builds the shift frame: a direction drop-down and a distance spin edit in one row, followed by a
 * label for places or lines. The direction items carry TMoveToOperation values as ids, so the
 * chosen id is stored as the move type directly. In line mode mtoMoveToRight reads "abwärts" and
 * mtoMoveToLeft reads "aufwärts". Both an item click and a distance change report through
 * ValuesChanged.
 */
#include "ui/frames/shiftpos.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/spinedit.h"
#include "runtime/system/translation.h"
#include "runtime/text/textoperationtypes.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

// Upper bound of the distance; the spin edit takes 1 to 1000000.
constexpr int kMaxDistance = 1000000;

} // namespace

TFrameShiftPos::TFrameShiftPos(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    RegisterTexts({ u"vorwärts", u"rückwärts", u"aufwärts", u"abwärts", u"Zeilen" });
    auto* descr = new QLabel(QStringLiteral("Richtung:"), this);
    descr->setObjectName(QStringLiteral("lblEditDescr"));
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("pnlMain"));
    FType = new TVYXDropDownButton(main);
    FType->setObjectName(QStringLiteral("dbtnType"));
    FType->SetAutosize(true);
    descr->setBuddy(FType);
    auto* occurrences = new QWidget(main);
    occurrences->setObjectName(QStringLiteral("pnlOccurrences"));
    auto* by = new QLabel(QStringLiteral("um"), occurrences);
    by->setObjectName(QStringLiteral("lblBy"));
    FDistance = new TVYXSpinEdit(occurrences);
    FDistance->setObjectName(QStringLiteral("spedtPos"));
    FDistance->SetMinValue(1);
    FDistance->SetMaxValue(kMaxDistance);
    FDistance->SetValue(1);
    by->setBuddy(FDistance->Edit());
    // The part type is fixed for the frame's life, so the unit label is chosen once here.
    FPlaces = new QLabel(LineMode() ? QStringLiteral("Zeilen") : QStringLiteral("Stellen"), main);
    FPlaces->setObjectName(QStringLiteral("lblPlaces"));

    // A design gap of 6, scaled for the screen like every size the frame builds.
    const int gap = ScaleForDpi(6);
    auto* distance = new QHBoxLayout(occurrences);
    distance->setContentsMargins(0, 0, 0, 0);
    distance->setSpacing(gap);
    distance->addWidget(by);
    distance->addWidget(FDistance);
    auto* row = new QHBoxLayout(main);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    row->addWidget(FType);
    row->addWidget(occurrences);
    row->addWidget(FPlaces);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(descr);
    layout->addWidget(main);
    layout->addStretch(1);

    // The clicked id becomes the shown choice before ValuesChanged, so a Save triggered by the
    // report reads the new direction.
    connect(FType, &TBasicButton::ItemClick, this, [this](int id) {
        FType->SetTextId(id);
        ValuesChanged();
    });
    ReportChanges(FDistance, &TCustomSpinEdit::Change);
}

bool TFrameShiftPos::LineMode() const
{
    return GetOpPartType() == TOperationPartType::optMoveLinesToUpDown;
}

void TFrameShiftPos::FillItemLists()
{
    // The list is cleared and rebuilt on each Load and Reset, so it never holds duplicates and its
    // words follow the current language.
    const bool lines = LineMode();
    TPmItemDataList& items = FType->Items();
    items.Clear();
    items.Add(static_cast<int>(TMoveToOperation::mtoMoveToRight),
              Tr(lines ? QStringLiteral("abwärts") : QStringLiteral("vorwärts")));
    items.Add(static_cast<int>(TMoveToOperation::mtoMoveToLeft),
              Tr(lines ? QStringLiteral("aufwärts") : QStringLiteral("rückwärts")));
    FType->ItemsChanged();
}

void TFrameShiftPos::ResetData()
{
    // The first item with distance 1, matching the spin edit's start value.
    FType->SetTextId(static_cast<int>(TMoveToOperation::mtoMoveToRight));
    FDistance->SetValue(1);
}

void TFrameShiftPos::LoadData(const TShiftData& stored)
{
    FType->SetTextId(static_cast<int>(stored.FMoveToType));
    FDistance->SetValue(stored.FValue);
}

void TFrameShiftPos::SaveData(TShiftData& stored)
{
    stored.FValue = FDistance->Value();
    // The id is cast back to the enum; it is valid because FillItemLists uses enum values as ids.
    stored.FMoveToType = static_cast<TMoveToOperation>(FType->TextId());
}

} // namespace pyrax
