/*
 * Builds the repeater frame: a radio choice between a fixed number of repetitions and repeating
 * while the actions change the text, plus an optional allowance of passes without a change. Both
 * counts use spin edits limited to 1 through kMaxPasses. Only the radio that becomes checked
 * reports, so a switch gives one report; the spin edits and the checkbox report through
 * ReportChanges. SaveData writes a neutral value for whichever count is not in force. The
 * constructor does not reset, so loading or resetting is left to the owner.
 */
#include "ui/frames/repeaterframe.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/edits/spinedit.h"
#include "runtime/text/repeater.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

// The name of a count and of the choice beside it, for assistive tools.
constexpr const char16_t* kTimesName = u"X mal";
// kTimesName names the count choice, which has no caption of its own, and kCountName names its
// spin edit.
constexpr const char16_t* kCountName = u"Anzahl der Wiederholungen";

// This is the upper limit of both the repetition count and the allowed passes without a change.
constexpr int kMaxPasses = 2000000;

// The edit accepts 1 through kMaxPasses and starts at 1.
TVYXSpinEdit* NewPassesEdit(QWidget* parent, const QString& name)
{
    auto* edit = new TVYXSpinEdit(parent);
    edit->setObjectName(name);
    edit->SetMinValue(1);
    edit->SetMaxValue(kMaxPasses);
    edit->SetValue(1);
    return edit;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TFrameRepeater::TFrameRepeater(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    QLabel* title = NewLabel(this, QStringLiteral("lblRepeat"), QStringLiteral("Enthaltene Aktionen wiederholen:"));
    FRepeatFor = new QRadioButton(this);
    FRepeatFor->setObjectName(QStringLiteral("rbtnRepeatFor"));
    FRepetitions = NewPassesEdit(this, QStringLiteral("spedtRepetions"));
    FRepeatWhile = new QRadioButton(QStringLiteral("solange Änderungen hervorgerufen wurden"), this);
    FRepeatWhile->setObjectName(QStringLiteral("rbtnRepeatWhile"));
    auto* group = new QButtonGroup(this);
    group->addButton(FRepeatFor);
    group->addButton(FRepeatWhile);
    // One button is checked from the start, so the group never shows no choice at all.
    FRepeatFor->setChecked(true);
    FAllowNoChanges = new QCheckBox(QStringLiteral("Erlaube"), this);
    FAllowNoChanges->setObjectName(QStringLiteral("chkAllowNoChangesCount"));
    FNoChanges = NewPassesEdit(this, QStringLiteral("spedtNoChanges"));

    const int gap = ScaleForDpi(6);
    auto* grid = new QGridLayout;
    // The 12-pixel left margin indents the choices under the title.
    grid->setContentsMargins(ScaleForDpi(12), 0, 0, 0);
    grid->setHorizontalSpacing(gap);
    grid->setVerticalSpacing(gap);
    grid->addWidget(FRepeatFor, 0, 0);
    grid->addWidget(FRepetitions, 0, 1);
    grid->addWidget(NewLabel(this, QStringLiteral("lblTimes"), QStringLiteral("mal")), 0, 2);
    // The repeat-while button spans four columns, so its long caption does not widen column 0,
    // which it shares with FRepeatFor.
    grid->addWidget(FRepeatWhile, 1, 0, 1, 4);
    grid->addWidget(FAllowNoChanges, 2, 0);
    grid->addWidget(FNoChanges, 2, 1);
    QLabel* noChanges = NewLabel(this, QStringLiteral("lblNoChanges"), QStringLiteral("mal keine Änderung"));
    noChanges->setBuddy(FNoChanges);
    grid->addWidget(noChanges, 2, 2);
    // The choice of a count ("X mal") and the count itself.
    RegisterTexts({ kTimesName, kCountName });
    // FRepeatFor has an empty caption, so assistive tools get its name from here, as they do for
    // the count beside it.
    SetTranslatedAccessibleName(FRepeatFor, QString::fromUtf16(kTimesName));
    SetTranslatedAccessibleName(FRepetitions, QString::fromUtf16(kCountName));
    // Only column 3 stretches, which keeps the radio, count and "mal" columns compact at the left.
    grid->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addStretch(1);

    // One report per choice: the button that becomes checked reports it.
    for (QRadioButton* button : { FRepeatFor, FRepeatWhile }) {
        // A switch toggles both buttons, once off and once on; filtering on checked leaves a
        // single report.
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                ValuesChanged();
        });
    }
    ReportChanges(FRepetitions, &TCustomSpinEdit::Change);
    ReportChanges(FNoChanges, &TCustomSpinEdit::Change);
    ReportChanges(FAllowNoChanges, &QCheckBox::toggled);
}

void TFrameRepeater::LoadData(const TRepetitionData& stored)
{
    // Any repetition type other than artRepeatFor shows the repeat-while choice.
    if (stored.FRepetitionType == TActionRepetitionType::artRepeatFor)
        FRepeatFor->setChecked(true);
    else
        FRepeatWhile->setChecked(true);
    FRepetitions->SetValue(stored.FRepetitionCount);
    // The box is ticked only when the stored allowance is above zero.
    FAllowNoChanges->setChecked(stored.FAllowedNumberOfNoChanges > 0);
    FNoChanges->SetValue(stored.FAllowedNumberOfNoChanges);
}

void TFrameRepeater::SaveData(TRepetitionData& stored)
{
    const bool repeatFor = FRepeatFor->isChecked();
    stored.FRepetitionType = repeatFor ? TActionRepetitionType::artRepeatFor : TActionRepetitionType::artRepeatWhile;
    // For example, repeat-while with 5 in the count edit saves a count of 1, and an unticked
    // allowance with 3 in its edit saves 0.
    stored.FRepetitionCount = repeatFor ? FRepetitions->Value() : 1;
    stored.FAllowedNumberOfNoChanges = FAllowNoChanges->isChecked() ? FNoChanges->Value() : 0;
}

} // namespace pyrax
