/*
 * Holds the three line-break frames. Inserting and removing are bound frames: their drop-down ids
 * are the enum values, written into TLineBreakData by Bind. Converting uses three radio buttons
 * and maps them to FLineBreak by hand in LoadData and SaveData.
 */
#include "ui/frames/linebreakframes.h"

#include "kit/base/dpi.h"
#include "kit/base/focusorder.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/spinedit.h"
#include "runtime/text/stringutils.h"
#include "runtime/text/textoperationtypes.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace pyrax {
namespace {

constexpr int kMaxCount = 10000;

// Each id is a TLineBreak value, so the bound field gets the chosen kind directly.
constexpr TChoiceItem kLineBreakItems[] = {
    { static_cast<int>(TLineBreak::lbrAuto), u"Automatisch (wie im Text)" },
    { static_cast<int>(TLineBreak::lbr1310), u"CR LF (Windows, DOS, ...)" },
    { static_cast<int>(TLineBreak::lbr10), u"LF (Linux, Mac OS X, ...)" },
    { static_cast<int>(TLineBreak::lbr13), u"CR (Mac OS 9)" },
};

constexpr TChoiceItem kRemoveItems[] = {
    { static_cast<int>(TDeleteOperation::deoDeleteLineBreaks), u"Alle Zeilenumbrüche" },
    { static_cast<int>(TDeleteOperation::deoDeleteTrailingLineBreak), u"Abschließenden Zeilenumbruch" },
};

} // namespace

TFrameLineBreak::TFrameLineBreak(TOperationPartType partType) : TBoundFrameOf(partType)
{
    QLabel* typeLabel = NewLabel(QStringLiteral("lblType"), QStringLiteral("Zeilenumbruchszeichen:"));
    FType = NewChoice(QStringLiteral("dbtnType"));
    SetChoiceItems(FType, kLineBreakItems);
    Bind(FType, &TLineBreakData::FLineBreak);
    QLabel* countLabel = NewLabel(QStringLiteral("lblCount"), QStringLiteral("Anzahl:"));
    // At least one break is inserted, at most kMaxCount.
    FCount = NewNumber(QStringLiteral("spedtCount"), 1, kMaxCount);
    Bind(FCount, &TLineBreakData::FCount);
    typeLabel->setBuddy(FType);
    countLabel->setBuddy(FCount->Edit());
    AddWidget(typeLabel);
    AddRow(QStringLiteral("pnlType"), { FType });
    AddRow(QStringLiteral("pnlCount"), { countLabel, FCount });
}

TFrameRemoveLineBreaks::TFrameRemoveLineBreaks(TOperationPartType partType) : TBoundFrameOf(partType)
{
    QLabel* typeLabel = NewLabel(QStringLiteral("lblType"), QStringLiteral("Zeilenumbruchszeichen:"));
    FType = NewChoice(QStringLiteral("dbtnType"));
    SetChoiceItems(FType, kRemoveItems);
    Bind(FType, &TLineBreakData::FDeleteOperation);
    typeLabel->setBuddy(FType);
    AddWidget(typeLabel);
    AddRow(QStringLiteral("pnlType"), { FType });
}

void TFrameRemoveLineBreaks::ResetData()
{
    // Only the choice is reset: "all line breaks", the first item in kRemoveItems.
    FType->SetTextId(static_cast<int>(TDeleteOperation::deoDeleteLineBreaks));
}

TFrameConvertLineBreaks::TFrameConvertLineBreaks(TOperationPartType partType) : TBoundFrameOf(partType)
{
    AddWidget(NewLabel(QStringLiteral("lblDescr"), QStringLiteral("Neue Zeilenumbruchskodierung:")));
    // Each button is made, named, hooked to the change report and added below the label, in the
    // order of the calls.
    const auto radio = [this](const QString& name, const QString& caption) {
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(name);
        // One report per choice: only the button that gets checked reports.
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                ValuesChanged();
        });
        AddWidget(button);
        return button;
    };
    FCrLf = radio(QStringLiteral("rbtnCRLF"), QStringLiteral("Windows (CR + LF)"));
    FLf = radio(QStringLiteral("rbtnLF"), QStringLiteral("Unix, Linux, Mac OS X (LF)"));
    FCr = radio(QStringLiteral("rbtnCR"), QStringLiteral("Mac OS bis Version 9 (CR)"));
    EnterRadioGroupAtChecked({ FCrLf, FLf, FCr });
}

void TFrameConvertLineBreaks::LoadData(const TLineBreakData& stored)
{
    // Any kind other than CR or LF shows CR LF. For example lbrAuto, which this frame does not
    // offer, loads as CR LF.
    switch (stored.FLineBreak) {
    case TLineBreak::lbr13:
        FCr->setChecked(true);
        break;
    case TLineBreak::lbr10:
        FLf->setChecked(true);
        break;
    default:
        FCrLf->setChecked(true);
        break;
    }
}

void TFrameConvertLineBreaks::SaveData(TLineBreakData& stored)
{
    // The CR LF button is never read: it is the fallback for everything that is not LF or CR.
    if (FLf->isChecked())
        stored.FLineBreak = TLineBreak::lbr10;
    else if (FCr->isChecked())
        stored.FLineBreak = TLineBreak::lbr13;
    else
        stored.FLineBreak = TLineBreak::lbr1310;
}

} // namespace pyrax
