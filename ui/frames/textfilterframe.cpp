/*
 * Builds the filter frame: an optional variable drop-down and the comparison drop-down in one row,
 * then a multi-line term editor whose regex box is kept hidden. Choosing a comparison stores its
 * ID as the button's text ID, updates which term controls show and reports a change. FillItemLists
 * rebuilds both drop-downs while keeping the chosen IDs, and LoadData and SaveData map the
 * controls onto TTextFilterData, where FVariable decides whether a variable or the text is
 * compared. TFrameVariableFilter differs only by passing withVariable as true.
 */
#include "ui/frames/textfilterframe.h"

#include "kit/base/accessibility.h"
#include "ui/frames/termeditor.h"

#include "engine/actions/actionlist.h"
#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/edits/memo.h"
#include "runtime/system/translation.h"
#include "runtime/text/filterutils.h"
#include "runtime/text/textfilter.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

using C = TCompareType;
// Number of variables offered, with IDs 0 to 19.
constexpr int kVariableCount = 20;

// The emptiness tests need no term, so the editor is hidden for them.
bool HidesTerm(C compareType)
{
    return compareType == C::cmpIsEmpty || compareType == C::cmpIsNotEmpty;
}

// The two regex comparisons, for which the whole-words box is hidden.
bool IsPattern(C compareType)
{
    return compareType == C::cmpMatchesRegex || compareType == C::cmpDoesNotContainRegex;
}

} // namespace

QString VariableFilterCaption(int index, const QString& name)
{
    // For index 0 the parameter is " 1", which fills %s1; a name such as "Summe" then appends "
    // (Summe)".
    QString caption =
        TLanguageManager::Instance().GetWithParam(QStringLiteral("Variable %s1"), u' ' + QString::number(index + 1));
    if (!name.isEmpty())
        caption += QStringLiteral(" (") + name + u')';
    return caption;
}

TFrameTextFilter::TFrameTextFilter(TOperationPartType partType) : TFrameTextFilter(partType, false)
{
}

TFrameTextFilter::TFrameTextFilter(TOperationPartType partType, bool withVariable) : TSettingsFrameOf(partType)
{
    // The variable captions are built from this template at fill time, so it is registered by hand
    // here.
    RegisterText(QStringLiteral("Variable %s1"));
    const int gap = ScaleForDpi(6);
    auto* choices = new QWidget(this);
    choices->setObjectName(QStringLiteral("pnlChoices"));
    auto* choicesLayout = new QHBoxLayout(choices);
    choicesLayout->setContentsMargins(0, 0, 0, 0);
    choicesLayout->setSpacing(gap);
    // FVariable stays nullptr unless withVariable is set; every later step tests the pointer
    // instead of a flag.
    if (withVariable) {
        FVariable = new TVYXDropDownButton(choices);
        FVariable->setObjectName(QStringLiteral("dbtnVariable"));
        FVariable->SetAutosize(true);
        choicesLayout->addWidget(FVariable);
    }
    FFilterType = new TVYXDropDownButton(choices);
    FFilterType->setObjectName(QStringLiteral("dbtnFilterType"));
    FFilterType->SetAutosize(true);
    choicesLayout->addWidget(FFilterType);
    choicesLayout->addStretch(1);
    FTextLabel = new QLabel(QStringLiteral("Zu bearbeitender Text:"), this);
    FTextLabel->setObjectName(QStringLiteral("lblText"));
    FTerm = new TTermEditor(this);
    FTerm->setObjectName(QStringLiteral("pnlText"));
    FTerm->SetMultiLine(true);
    // Whole words is not tied to the regex switch and the regex box is hidden: whether the term is
    // a pattern comes from the comparison type.
    FTerm->SetWholeWordsFollowsRegex(false);
    FTerm->RegexBox()->setHidden(true);
    FTerm->Memo()->setObjectName(QStringLiteral("edtText"));
    // The terms the lines are compared with.
    SetTranslatedAccessibleName(FTerm->Memo(), QStringLiteral("Suchbegriff:"));
    // The label's buddy is the first drop-down of the row, the variable one when present.
    FTextLabel->setBuddy(FVariable ? FVariable : FFilterType);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(FTextLabel);
    layout->addWidget(choices);
    layout->addWidget(FTerm, 1);
    layout->addStretch(0);

    // The ID is set before UpdateVisibility, which reads it back through TextId.
    connect(FFilterType, &TBasicButton::ItemClick, this, [this](int id) {
        FFilterType->SetTextId(id);
        UpdateVisibility();
        ValuesChanged();
    });
    if (FVariable) {
        connect(FVariable, &TBasicButton::ItemClick, this, [this](int id) {
            FVariable->SetTextId(id);
            ValuesChanged();
        });
    }
    ReportChanges(FTerm, &TTermEditor::Edited);
}

void TFrameTextFilter::FillItemLists()
{
    // The chosen ID is saved before Clear and restored afterwards; a negative ID means nothing was
    // chosen and is not restored.
    const int chosen = FFilterType->TextId();
    TPmItemDataList& items = FFilterType->Items();
    items.Clear();
    // Only comparison types in TTextFilter's set are offered, in enum order, with their ordinals
    // as IDs, so skipped types leave gaps in the IDs.
    const TCompareTypes offered = TTextFilter::GetCompareTypeSet();
    for (int id = 0; id < EnumCount<C>(); ++id) {
        if (offered.contains(static_cast<C>(id)))
            items.Add(id, GetCompareTypeTextLowCase(static_cast<C>(id)));
    }
    FFilterType->ItemsChanged();
    if (chosen >= 0)
        FFilterType->SetTextId(chosen);
    if (!FVariable)
        return;
    const int variable = FVariable->TextId();
    TPmItemDataList& variables = FVariable->Items();
    variables.Clear();
    // Without an action list every caption gets an empty name, so only the numbered caption shows.
    const TOpActionList* list = TOpActionList::Instance();
    for (int index = 0; index < kVariableCount; ++index)
        variables.Add(index, VariableFilterCaption(index, list ? list->GetCurrentVariableName(index) : QString()));
    FVariable->ItemsChanged();
    if (variable >= 0)
        FVariable->SetTextId(variable);
}

void TFrameTextFilter::LoadData(const TTextFilterData& stored)
{
    FTerm->SetText(stored.FText);
    FTerm->SetCaseSensitive(!stored.FIgnoreCase);
    FTerm->SetWholeWords(stored.FWholeWords);
    FFilterType->SetTextId(static_cast<int>(stored.FCompareType));
    if (FVariable)
        FVariable->SetTextId(stored.FVarIndex);
}

void TFrameTextFilter::SaveData(TTextFilterData& stored)
{
    // The compare object follows the kind of frame, not the loaded data.
    stored.FCompareObjectType =
        FVariable ? TTextFilterData::TCompareObjectType::cotVariable : TTextFilterData::TCompareObjectType::cotText;
    stored.FText = FTerm->Text();
    stored.FIgnoreCase = !FTerm->CaseSensitive();
    // The tick counts only while its box is shown, so a tick hidden by UpdateVisibility is saved
    // as off.
    stored.FWholeWords = FTerm->WholeWords() && IsShown(FTerm->WholeWordsBox());
    // The ID is the comparison ordinal, matching the IDs that FillItemLists gives.
    stored.FCompareType = static_cast<C>(FFilterType->TextId());
    if (FVariable)
        stored.FVarIndex = FVariable->TextId();
}

void TFrameTextFilter::UpdateVisibility()
{
    const auto chosen = static_cast<C>(FFilterType->TextId());
    // Only visibility changes here; SaveData still writes the editor's text for the emptiness
    // tests.
    FTerm->setHidden(HidesTerm(chosen));
    FTerm->WholeWordsBox()->setHidden(IsPattern(chosen));
}

TFrameVariableFilter::TFrameVariableFilter(TOperationPartType partType) : TFrameTextFilter(partType, true)
{
}

} // namespace pyrax
