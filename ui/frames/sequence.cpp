/*
 * Builds the sequence frame: a prefix, a format drop-down (numbers or letters) and a suffix, above
 * a start value and a step. Switching the format restricts the start edit to letters or digits and
 * sets the format's first value, and the whole switch counts as one change. The start edit has its
 * own change handler, which stays silent while loading or resetting. AdjustOnChange puts the first
 * value back whenever the start is left empty. SaveData also fills fields that have no control,
 * taking them from the part type.
 */
#include "ui/frames/sequence.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/edit.h"
#include "kit/edits/spinedit.h"
#include "runtime/system/translation.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

// This is the upper limit of the step; the lower limit is 1.
constexpr int kMaxIncrement = 10000;

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// The first value of each format: "AAAA" for letters and "0001" for numbers.
QString FirstValue(bool letters)
{
    return letters ? QStringLiteral("AAAA") : QStringLiteral("0001");
}

} // namespace

TFrameSequence::TFrameSequence(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    // These are the captions that FillItemLists fetches through the language manager.
    RegisterTexts({ u"Zahlen", u"Buchstaben" });
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    FPrefix = new TVYXEdit(top);
    FPrefix->setObjectName(QStringLiteral("edtPrefix"));
    FType = new TVYXDropDownButton(top);
    FType->setObjectName(QStringLiteral("dbtnType"));
    FType->SetAutosize(true);
    FSuffix = new TVYXEdit(top);
    FSuffix->setObjectName(QStringLiteral("edtSuffix"));
    auto* settings = new QWidget(this);
    settings->setObjectName(QStringLiteral("pnlSettings"));
    FStart = new TVYXEdit(settings);
    FStart->setObjectName(QStringLiteral("edtStart"));
    FIncrement = new TVYXSpinEdit(settings);
    FIncrement->setObjectName(QStringLiteral("spedtInc"));
    FIncrement->SetMinValue(1);
    FIncrement->SetMaxValue(kMaxIncrement);
    FIncrement->SetValue(1);

    const int gap = ScaleForDpi(6);
    const int wide = ScaleForDpi(15);
    // Each label stands above its control, so the two edits share the whole
    // width beside the format button: each gets half of what is left after
    // the button and the two gaps of 15 design pixels.
    auto* topLayout = new QGridLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setHorizontalSpacing(wide);
    topLayout->setVerticalSpacing(ScaleForDpi(2));
    topLayout->addWidget(NewLabel(top, QStringLiteral("lblPrefix"), QStringLiteral("Präfix:"), FPrefix->Edit()), 0, 0);
    topLayout->addWidget(FPrefix, 1, 0);
    topLayout->addWidget(NewLabel(top, QStringLiteral("lblUnit"), QStringLiteral("Typ:"), FType), 0, 1);
    topLayout->addWidget(FType, 1, 1);
    topLayout->addWidget(NewLabel(top, QStringLiteral("lblSuffix"), QStringLiteral("Suffix:"), FSuffix->Edit()), 0, 2);
    topLayout->addWidget(FSuffix, 1, 2);
    topLayout->setColumnStretch(0, 1);
    topLayout->setColumnStretch(2, 1);
    auto* settingsLayout = new QHBoxLayout(settings);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->setSpacing(gap);
    settingsLayout->addWidget(
        NewLabel(settings, QStringLiteral("lblStart"), QStringLiteral("Startwert:"), FStart->Edit()));
    settingsLayout->addWidget(FStart);
    // Together with the layout gap, this extra space makes the distance before "Schritt:" equal
    // the wide spacing; at 100 % scale that is 6 + 9 = 15.
    settingsLayout->addSpacing(wide - gap);
    settingsLayout->addWidget(
        NewLabel(settings, QStringLiteral("lblInc"), QStringLiteral("Schritt:"), FIncrement->Edit()));
    settingsLayout->addWidget(FIncrement);
    settingsLayout->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(top);
    layout->addWidget(settings);
    layout->addStretch(1);

    connect(FType, &TBasicButton::ItemClick, this, [this](int id) {
        // The entry is shown first because SwitchFormat reads the format back from FType through
        // Letters.
        FType->SetTextId(id);
        {
            // The new first value is part of the choice: one change.
            const QSignalBlocker quiet(FStart);
            SwitchFormat();
        }
        // One report for the whole choice, after the blocked start edit has taken its new first
        // value.
        ValuesChanged();
    });
    ReportChanges(FPrefix, &TBorderedEdit::Change);
    ReportChanges(FSuffix, &TBorderedEdit::Change);
    ReportChanges(FIncrement, &TCustomSpinEdit::Change);
    // The start edit has its own handler so that the text set by SwitchFormat and LoadData during
    // loading or resetting reports nothing.
    connect(FStart, &TBorderedEdit::Change, this, [this] {
        if (!IsLoading() && !IsResetting())
            ValuesChanged();
    });
}

bool TFrameSequence::Letters() const
{
    // Any id other than seqLetters counts as numbers.
    return FType->TextId() == static_cast<int>(TSequenceFormat::seqLetters);
}

void TFrameSequence::SwitchFormat()
{
    const bool useLetters = Letters();
    FStart->SetOnlyLetters(useLetters);
    FStart->SetOnlyNumbers(!useLetters);
    // Switching always replaces the start with the first value, so a start value typed in the old
    // format is discarded.
    FStart->SetText(FirstValue(useLetters));
}

void TFrameSequence::FillItemLists()
{
    const TLanguageManager& language = TLanguageManager::Instance();
    TPmItemDataList& items = FType->Items();
    items.Clear();
    // These captions come from the language manager's GetAsUpCase, not from Tr.
    items.Add(static_cast<int>(TSequenceFormat::seqNumber), language.GetAsUpCase(QStringLiteral("Zahlen")));
    items.Add(static_cast<int>(TSequenceFormat::seqLetters), language.GetAsUpCase(QStringLiteral("Buchstaben")));
    FType->ItemsChanged();
}

void TFrameSequence::ResetData()
{
    FType->SetTextId(static_cast<int>(TSequenceFormat::seqNumber));
    SwitchFormat();
    FPrefix->SetText(QString());
    FSuffix->SetText(QString());
    FIncrement->SetValue(1);
}

void TFrameSequence::LoadData(const TSequenceData& stored)
{
    FType->SetTextId(static_cast<int>(stored.FSequenceFormat));
    // The format is switched before the start is set, so the stored start value replaces the first
    // value and goes in under the stored format's restriction.
    SwitchFormat();
    FIncrement->SetValue(stored.FIncrement);
    FStart->SetText(stored.FStartValue);
    FPrefix->SetText(stored.FPrefix);
    FSuffix->SetText(stored.FSuffix);
}

void TFrameSequence::SaveData(TSequenceData& stored)
{
    stored.FIncrement = FIncrement->Value();
    // Restart flags are always cleared, because the frame has no control for them.
    stored.FRestartFlags = {};
    stored.FStartValue = FStart->Text();
    stored.FPrefix = FPrefix->Text();
    stored.FSuffix = FSuffix->Text();
    // The sequence type is not chosen in the frame; it follows from the part type's special data.
    stored.FSequenceType = GetSpecialDataType(GetOpPartType()).SequenceType;
    stored.FSequenceFormat = static_cast<TSequenceFormat>(FType->TextId());
}

void TFrameSequence::AdjustOnChange()
{
    // Only an empty start is refilled; for example, clearing the start in letters mode brings back
    // "AAAA".
    if (!FStart->Text().isEmpty())
        return;
    // The refill is blocked so that it does not report a second change on top of the one being
    // handled.
    const QSignalBlocker quiet(FStart);
    FStart->SetText(FirstValue(Letters()));
}

} // namespace pyrax
