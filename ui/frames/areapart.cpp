/*
 * Builds the sub-frame that edits one border condition of an edit area: a condition drop-down, a
 * text row with "Aa" and "W" toggles, and an occurrence row with a number and a direction choice.
 * Reset and SetValue fill every control while FFilling is set, so the filling raises no Change.
 * UpdateLayout then shows or hides the rows for the chosen condition, moves the number row and
 * sets its caption. Value reads the controls back into a TWorkAreaRestrictionInfo; Restriction
 * falls back to "Zeile Nr. X" while no condition id is chosen.
 */
#include "ui/frames/areapart.h"

#include "ui/frames/occurrenceitems.h"
#include "ui/frames/termeditor.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/edits/edit.h"
#include "kit/edits/spinedit.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

using W = TWorkAreaRestriction;
// Upper bound of the number spin edit; the lower bound is 1.
constexpr int kMaxOcrNumber = 10000;
// Value kinds compared with GetRestrictionValueKind's answer; kNoValue is also passed as its
// second argument.
constexpr int kNoValue = 0;
constexpr int kTextValue = 1;
constexpr int kLineNumberValue = 2;

// Regex conditions hide the whole-words toggle in UpdateLayout; "Aa" stays visible for them.
bool IsRegexRestriction(W restriction)
{
    return restriction == W::warLineMatchesRegex || restriction == W::warLineDoesNotMatchRegex;
}

} // namespace

// Both captions that UpdateLayout switches between are registered here, so Tr finds them.
void TFrameAreaPart::RegisterTexts()
{
    RegisterOccurrenceTexts();
    RegisterWorkAreaTexts();
    pyrax::RegisterTexts({ u"Zeile Nr.", u"Vorkommen Nr." });
}

TFrameAreaPart::TFrameAreaPart(QWidget* parent) : TSubFrame(parent)
{
    // Registered before any control exists, because Reset at the end of the constructor already
    // calls Tr through UpdateLayout.
    RegisterTexts();
    const int gap = ScaleForDpi(6);
    FOps = new TVYXDropDownButton(this);
    FOps->setObjectName(QStringLiteral("dbtnOps"));
    FOps->SetAutosize(true);

    FTextRow = new QWidget(this);
    FTextRow->setObjectName(QStringLiteral("pnlText"));
    FLineText = new TVYXEdit(FTextRow);
    FLineText->setObjectName(QStringLiteral("edtLineText"));
    FTextOptions = new QWidget(FTextRow);
    FTextOptions->setObjectName(QStringLiteral("pnlTextOptions"));
    FCase = NewTermToggle(FTextOptions, QStringLiteral("chkCase"), QStringLiteral("Aa"),
                          QStringLiteral("Groß-/Kleinschreibung beachten"));
    FWholeWords = NewTermToggle(FTextOptions, QStringLiteral("chkWholeWords"), QStringLiteral("W"),
                                QStringLiteral("Nur ganze Wörter"));
    auto* toggles = new QHBoxLayout(FTextOptions);
    toggles->setContentsMargins(0, 0, 0, 0);
    toggles->setSpacing(ScaleForDpi(2));
    toggles->addWidget(FCase);
    toggles->addWidget(FWholeWords);
    auto* textRow = new QHBoxLayout(FTextRow);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setSpacing(gap);
    textRow->addWidget(FLineText, 1);
    textRow->addWidget(FTextOptions);

    FOccurrence = new QWidget(this);
    FOccurrence->setObjectName(QStringLiteral("pnlOccurrence"));
    // The caption follows the condition (UpdateLayout), so the form's text is
    // the one the translation walk records.
    FNumber = new QLabel(QStringLiteral("Vorkommen Nr.:"), FOccurrence);
    FNumber->setObjectName(QStringLiteral("lblNumber"));
    FOcrNumber = new TVYXSpinEdit(FOccurrence);
    FOcrNumber->setObjectName(QStringLiteral("spedtOcrNumber"));
    FOcrNumber->SetMinValue(1);
    FOcrNumber->SetMaxValue(kMaxOcrNumber);
    FOcrNumber->SetValue(1);
    // The buddy is the spin edit's inner edit, so the label's shortcut focuses the field that
    // takes input.
    FNumber->setBuddy(FOcrNumber->Edit());
    FOcrType = new TVYXDropDownButton(FOccurrence);
    FOcrType->setObjectName(QStringLiteral("dbtnOcrType"));
    FOcrType->SetAutosize(true);
    auto* occurrence = new QHBoxLayout(FOccurrence);
    occurrence->setContentsMargins(0, 0, 0, 0);
    occurrence->setSpacing(gap);
    occurrence->addWidget(FNumber);
    occurrence->addWidget(FOcrNumber);
    occurrence->addWidget(FOcrType);
    occurrence->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(FOps, 0, Qt::AlignLeft);
    layout->addWidget(FTextRow);
    layout->addWidget(FOccurrence);
    layout->addStretch(1);

    // FFilling keeps the number and type resets from raising their own Change; the lambda reports
    // once, after the layout matches the new condition.
    connect(FOps, &TBasicButton::ItemClick, this, [this](int id) {
        // One choice, one report: the number going back to 1 is part of it.
        FFilling = true;
        FOps->SetTextId(id);
        FOcrNumber->SetValue(1);
        FOcrType->SetTextId(static_cast<int>(TOccurrenceType::octIndexFromStart));
        UpdateLayout();
        FFilling = false;
        Changed();
    });
    // Only the text id changes here and no other control is touched, so the choice is reported
    // directly.
    connect(FOcrType, &TBasicButton::ItemClick, this, [this](int id) {
        FOcrType->SetTextId(id);
        Changed();
    });
    connect(FLineText, &TBorderedEdit::Change, this, &TFrameAreaPart::Changed);
    connect(FCase, &TTextCheckBox::CheckedChanged, this, &TFrameAreaPart::Changed);
    connect(FWholeWords, &TTextCheckBox::CheckedChanged, this, &TFrameAreaPart::Changed);
    connect(FOcrNumber, &TCustomSpinEdit::Change, this, &TFrameAreaPart::Changed);
    // Gives the controls their entries, condition and layout before the first show; FFilling is
    // set inside, so no Change is raised.
    Reset();
}

void TFrameAreaPart::Changed()
{
    if (!FFilling)
        emit Change();
}

TWorkAreaRestriction TFrameAreaPart::Restriction() const
{
    // Entries are numbered from 1 (FillItems), so TextId 0 or less means nothing is chosen.
    // Example: a fresh button with TextId 0 answers warLineNumberEquals.
    return FOps->TextId() >= 1 ? static_cast<W>(FOps->TextId()) : W::warLineNumberEquals;
}

void TFrameAreaPart::FillItems()
{
    FillOccurrenceDirectionItems(FOcrType->Items());
    FOcrType->ItemsChanged();
    TPmItemDataList& items = FOps->Items();
    items.Clear();
    // Only the restrictions offered for editing the text of lines become entries, in enumeration
    // order; id 0 is never added.
    const TWorkAreaRestrictions offered = GetRestrictionsOfGroup(TEditingType::editTextOfLines, {});
    for (int id = 1; id < EnumCount<W>(); ++id) {
        if (offered.contains(static_cast<W>(id)))
            items.Add(id, GetRestrictionCaption(static_cast<W>(id)));
    }
    FOps->ItemsChanged();
}

void TFrameAreaPart::UpdateLayout()
{
    const W chosen = Restriction();
    const int kind = GetRestrictionValueKind(chosen, kNoValue);
    FTextRow->setHidden(kind != kTextValue);
    FWholeWords->setHidden(IsRegexRestriction(chosen));
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Removing and reinserting moves the row. With FOps at 0 and the text row at 1, index 1 puts
    // the number right under the condition and index 2 puts it below the text row.
    layout->removeWidget(FOccurrence);
    // A line number belongs right under the condition; an occurrence below the text.
    layout->insertWidget(kind == kLineNumberValue ? 1 : 2, FOccurrence);
    // Translated on every layout update, so a language change shows after the next Reset or
    // choice.
    FNumber->setText(Tr(kind == kLineNumberValue ? QStringLiteral("Zeile Nr.") : QStringLiteral("Vorkommen Nr."))
                     + u':');
}

void TFrameAreaPart::Reset()
{
    FFilling = true;
    FillItems();
    // Restriction reads the id from before the refill, so the chosen condition is kept. With none
    // chosen, "Zeile Nr. X" is set explicitly.
    FOps->SetTextId(static_cast<int>(Restriction()));
    FLineText->SetText(QString());
    FCase->SetChecked(false);
    FWholeWords->SetChecked(false);
    FOcrNumber->SetValue(1);
    FOcrType->SetTextId(static_cast<int>(TOccurrenceType::octIndexFromStart));
    UpdateLayout();
    FFilling = false;
}

void TFrameAreaPart::SetValue(const TWorkAreaRestrictionInfo& info)
{
    // Reset first, so fields that info does not supply, such as the text of a non-text condition,
    // start empty.
    Reset();
    FFilling = true;
    FOcrType->SetTextId(static_cast<int>(info.FOcrType));
    FOcrNumber->SetValue(info.FOcrIndex);
    // An unknown restriction is shown as "Zeile Nr. X" rather than as an entry that does not
    // exist.
    FOps->SetTextId(static_cast<int>(info.FRestriction == W::warUnknown ? W::warLineNumberEquals : info.FRestriction));
    // The "Aa" toggle means "respect case", so it is the inverse of FIgnoreCase.
    FCase->SetChecked(!info.FIgnoreCase);
    FWholeWords->SetChecked(info.FWholeWords);
    // Restriction now answers the loaded condition; FValue of other conditions is dropped.
    if (GetRestrictionValueKind(Restriction(), kNoValue) == kTextValue)
        FLineText->SetText(info.FValue);
    UpdateLayout();
    FFilling = false;
}

TWorkAreaRestrictionInfo TFrameAreaPart::Value() const
{
    TWorkAreaRestrictionInfo info;
    info.FRestriction = Restriction();
    // For conditions without text, FValue keeps its default, whatever the hidden edit holds.
    if (GetRestrictionValueKind(info.FRestriction, kNoValue) == kTextValue)
        info.FValue = FLineText->Text();
    info.FIgnoreCase = !FCase->Checked();
    info.FWholeWords = FWholeWords->Checked();
    info.FOcrType = static_cast<TOccurrenceType>(FOcrType->TextId());
    // The number is stored as shown (line or occurrence from 1), with no offset.
    info.FOcrIndex = FOcrNumber->Value();
    return info;
}

} // namespace pyrax
