/*
 * Builds the two bound frames over a TVariableData: one picks a variable by id, the other also
 * shows that variable's current name and takes a new one. Both fill their drop-down through
 * FillVariableItems, handed to AddItemFiller, which asks the action list for each current name.
 * The save frame keeps FShownVariable, so AdjustOnChange rewrites the shown current name only when
 * another variable has been chosen.
 */
#include "ui/frames/variableframes.h"

#include "engine/actions/actionlist.h"
#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/pmitemdata.h"
#include "kit/edits/edit.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QLabel>

#include <algorithm>

namespace pyrax {
namespace {

constexpr int kVariableCount = 20;
const QString kVariableCaption = QStringLiteral("Variable %s1");

// Empty when no action list exists, so the entry then shows without a name.
QString CurrentNameOf(int index)
{
    const TOpActionList* list = TOpActionList::Instance();
    return list ? list->GetCurrentVariableName(index) : QString();
}

} // namespace

void RegisterVariableItemTexts()
{
    RegisterText(kVariableCaption);
}

void FillVariableItems(TPmItemDataList& items)
{
    items.Clear();
    // Translated at each fill, so a language change shows at the next filling.
    const QString caption = Tr(kVariableCaption);
    for (int index = 0; index < kVariableCount; ++index) {
        QString text = caption;
        text.replace(QStringLiteral("%s1"), u' ' + QString::number(index + 1));
        if (const QString name = CurrentNameOf(index); !name.isEmpty())
            text += QStringLiteral(" (") + name + u')';
        // A name is the user's: shown as written.
        items.Add(index, text).Literal = true;
    }
}

// --- TFrameVariable ------------------------------------------------------------

TFrameVariable::TFrameVariable(TOperationPartType partType) : TBoundFrameOf(partType)
{
    RegisterVariableItemTexts();
    QLabel* descr = NewLabel(QStringLiteral("lblDescr"), QStringLiteral("Variable:"));
    FType = NewChoice(QStringLiteral("dbtnType"));
    descr->setBuddy(FType);
    AddItemFiller([this] {
        FillVariableItems(FType->Items());
        FType->ItemsChanged();
    });
    AddWidget(descr);
    AddRow(QStringLiteral("pnlMain"), { FType });
}

void TFrameVariable::ResetData()
{
    // Id 0 is the first entry, variable 1.
    FType->SetTextId(0);
}

void TFrameVariable::LoadData(const TVariableData& stored)
{
    FType->SetTextId(stored.FValue);
}

void TFrameVariable::SaveData(TVariableData& stored)
{
    stored.FValue = FType->TextId();
}

// --- TFrameSaveToVariable ------------------------------------------------------

TFrameSaveToVariable::TFrameSaveToVariable(TOperationPartType partType) : TBoundFrameOf(partType)
{
    RegisterVariableItemTexts();
    QLabel* descr = NewLabel(QStringLiteral("lblDescr"), QStringLiteral("Variable:"));
    FType = NewChoice(QStringLiteral("dbtnType"));
    descr->setBuddy(FType);
    AddItemFiller([this] {
        FillVariableItems(FType->Items());
        FType->ItemsChanged();
    });
    QLabel* currentLabel = NewLabel(QStringLiteral("lblCurrentName"), QStringLiteral("Aktueller Name:"));
    // Shows a name; reports nothing.
    FCurrentName = new TVYXEdit(this);
    FCurrentName->setObjectName(QStringLiteral("edtCurrentName"));
    FCurrentName->SetReadOnly(true);
    currentLabel->setBuddy(FCurrentName->Edit());
    QLabel* newLabel = NewLabel(QStringLiteral("lblNewName"), QStringLiteral("Neuer Name:"));
    FNewName = NewEdit(QStringLiteral("edtNewName"));
    newLabel->setBuddy(FNewName->Edit());
    // One width for both labels, so the two edits start in one column.
    int labelWidth = ScaleForDpi(110);
    // Both labels get the widest of the scaled minimum and their own hints: a scaled minimum of
    // 110 with hints of 90 and 130 gives both labels 130.
    for (QLabel* label : { currentLabel, newLabel })
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel* label : { currentLabel, newLabel })
        label->setMinimumWidth(labelWidth);
    AddWidget(descr);
    AddRow(QStringLiteral("pnlMain"), { FType });
    AddRow(QStringLiteral("pnlCurrentName"), { currentLabel, FCurrentName }, true);
    AddRow(QStringLiteral("pnlNewName"), { newLabel, FNewName }, true);
}

void TFrameSaveToVariable::ShowCurrentName()
{
    // The id is recorded first, so AdjustOnChange can tell a newly chosen variable from any other
    // change.
    FShownVariable = FType->TextId();
    FCurrentName->SetText(CurrentNameOf(FShownVariable));
}

void TFrameSaveToVariable::AdjustOnChange()
{
    // Only a newly chosen variable brings its name; typing keeps it.
    if (FType->TextId() != FShownVariable)
        ShowCurrentName();
}

void TFrameSaveToVariable::ResetData()
{
    FType->SetTextId(0);
    // Set to 0 along with the id, so the first AdjustOnChange after a reset keeps the empty
    // current name rather than reading variable 1's.
    FShownVariable = 0;
    FCurrentName->SetText(QString());
    FNewName->SetText(QString());
}

void TFrameSaveToVariable::LoadData(const TVariableData& stored)
{
    FType->SetTextId(stored.FValue);
    // The current name comes from the action list before the stored FName is placed in the
    // new-name edit.
    ShowCurrentName();
    FNewName->SetText(stored.FName);
}

void TFrameSaveToVariable::SaveData(TVariableData& stored)
{
    stored.FValue = FType->TextId();
    const QString newName = FNewName->Text();
    // A save with nothing typed keeps the name FCurrentName shows; a non-blank new name is stored
    // as typed, untrimmed.
    stored.FName = newName.trimmed().isEmpty() ? FCurrentName->Text() : newName;
}

} // namespace pyrax
