/*
 * Builds the frame for removing blank lines: four radio buttons in rows of their own, each
 * followed by the fields its operation needs. LoadData checks the button of the stored FOperation
 * and fills its fields after ResetData; SaveData maps the checked button back to the operation.
 * The occurrence number is shown counting from 1 and stored counting from 0. The "surrounding"
 * button has no caption, so its accessible name follows the chosen trim entry.
 */
#include "ui/frames/blanklines.h"

#include "kit/base/accessibility.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/spinedit.h"
#include "runtime/text/lineoperationtypes.h"
#include "runtime/text/types.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace pyrax {
namespace {

using L = TLineDeleteOperation;
// Upper bound of both spin edits; their lower bound is 1.
constexpr int kMaxNumber = 1000000;

// Ids are enumeration values, so SaveData casts TextId straight back to TTrimType or
// TOccurrenceType.
constexpr TChoiceItem kTrimItems[] = {
    { static_cast<int>(TTrimType::trtBoth), u"am Anfang und Ende" },
    { static_cast<int>(TTrimType::trtBegin), u"am Anfang" },
    { static_cast<int>(TTrimType::trtEnd), u"am Ende" },
};

constexpr TChoiceItem kOcrItems[] = {
    { static_cast<int>(TOccurrenceType::octIndexFromStart), u"vom Anfang" },
    { static_cast<int>(TOccurrenceType::octIndexFromEnd), u"vom Ende" },
};

} // namespace

TFrameRemoveBlankLines::TFrameRemoveBlankLines(TOperationPartType partType) : TBoundFrameOf(partType)
{
    AddWidget(NewLabel(QStringLiteral("lblDescr"), QStringLiteral("Leerzeilen:")));
    // The buttons sit in rows of their own, so a group makes them exclusive.
    auto* group = new QButtonGroup(this);
    // Only the button that becomes checked reports. A switch unchecks one button and checks
    // another, and that gives one ValuesChanged, not two.
    const auto radio = [this, group](const QString& name, const QString& caption) {
        auto* button = new QRadioButton(caption, this);
        group->addButton(button);
        button->setObjectName(name);
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (!checked)
                return;
            ValuesChanged();
        });
        return button;
    };
    FAll = radio(QStringLiteral("rbtnAll"), QStringLiteral("alle"));
    AddRow(QStringLiteral("pnlAll"), { FAll });

    FMaxInARow = radio(QStringLiteral("rbtnMaxInARow"), QStringLiteral("mehr als"));
    FMax = NewNumber(QStringLiteral("spedtMax"), 1, kMaxNumber);
    QLabel* inARow = NewLabel(QStringLiteral("lblInARow"), QStringLiteral("aufeinanderfolgende"));
    // The button before it is "mehr als".
    SetTranslatedAccessibleName(FMax, QStringLiteral("Anzahl aufeinanderfolgender Leerzeilen"));
    AddRow(QStringLiteral("pnlMaxInARow"), { FMaxInARow, FMax, inARow });

    FSurrounding = radio(QStringLiteral("rbtnSurrounding"), QString());
    FTrimType = NewChoice(QStringLiteral("dbtnTrimType"));
    SetChoiceItems(FTrimType, kTrimItems);
    SetTranslatedAccessibleName(FTrimType, QStringLiteral("Lage der Leerzeilen"));
    // The button without a caption of its own is named by the choice beside it.
    connect(FTrimType, &TBasicButton::ItemClick, this, [this] { NameSurrounding(); });
    AddRow(QStringLiteral("pnlSurrounding"), { FSurrounding, FTrimType });

    FOccurrence = radio(QStringLiteral("rbtnOccurrence"), QStringLiteral("Nr.:"));
    FOccurrenceIndex = NewNumber(QStringLiteral("spedtOccurrence"), 1, kMaxNumber);
    SetTranslatedAccessibleName(FOccurrenceIndex, QStringLiteral("Nummer des Vorkommens"));
    FOcrType = NewChoice(QStringLiteral("dbtnOcrType"));
    SetChoiceItems(FOcrType, kOcrItems);
    AddRow(QStringLiteral("pnlOccurrence"), { FOccurrence, FOccurrenceIndex, FOcrType });
}

void TFrameRemoveBlankLines::ResetData()
{
    // Default operation: trim blank lines at both ends; the other fields get their minimum of 1
    // and the start direction.
    FSurrounding->setChecked(true);
    FTrimType->SetTextId(static_cast<int>(TTrimType::trtBoth));
    FMax->SetValue(1);
    FOccurrenceIndex->SetValue(1);
    FOcrType->SetTextId(static_cast<int>(TOccurrenceType::octIndexFromStart));
    NameSurrounding();
}

void TFrameRemoveBlankLines::LoadData(const TBlankLineData& stored)
{
    // The other operations' fields show their empty state.
    ResetData();
    // Any other operation falls through and leaves the reset state, with "surrounding" checked.
    switch (stored.FOperation) {
    case L::ldoDeleteBlanksAllLines:
        FAll->setChecked(true);
        break;
    case L::ldoDeleteBlanksMoreThanXLines:
        FMaxInARow->setChecked(true);
        FMax->SetValue(stored.FValue);
        break;
    case L::ldoDeleteBlanksSurroundingLines:
        FSurrounding->setChecked(true);
        FTrimType->SetTextId(static_cast<int>(stored.FTrimType));
        break;
    case L::ldoDeleteBlanksLineNumber:
        FOccurrence->setChecked(true);
        // Stored from 0, shown from 1. Example: FOcrIndex 2 shows 3.
        FOccurrenceIndex->SetValue(stored.FOcrIndex + 1);
        FOcrType->SetTextId(static_cast<int>(stored.FOcrType));
        break;
    default:
        break;
    }
    // Run after the trim type may have changed, so the name matches the loaded entry.
    NameSurrounding();
}

void TFrameRemoveBlankLines::NameSurrounding()
{
    FSurrounding->setAccessibleName(FTrimType->ShownText());
}

void TFrameRemoveBlankLines::SaveData(TBlankLineData& stored)
{
    // Every operation except "mehr als" saves FValue 1; that branch overwrites it with the spin
    // value.
    stored.FValue = 1;
    if (FAll->isChecked()) {
        stored.FOperation = L::ldoDeleteBlanksAllLines;
    } else if (FMaxInARow->isChecked()) {
        stored.FOperation = L::ldoDeleteBlanksMoreThanXLines;
        stored.FValue = FMax->Value();
    } else if (FSurrounding->isChecked()) {
        stored.FOperation = L::ldoDeleteBlanksSurroundingLines;
        stored.FTrimType = static_cast<TTrimType>(FTrimType->TextId());
    } else if (FOccurrence->isChecked()) {
        stored.FOperation = L::ldoDeleteBlanksLineNumber;
        // Shown 3 is stored as 2; the spin minimum of 1 keeps the stored index at 0 or above.
        stored.FOcrIndex = FOccurrenceIndex->Value() - 1;
        stored.FOcrType = static_cast<TOccurrenceType>(FOcrType->TextId());
    }
}

} // namespace pyrax
