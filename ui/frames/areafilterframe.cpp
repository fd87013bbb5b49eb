/*
 * Builds and fills the settings frame of an area filter: tab pages for the line where the area
 * begins and the line where it ends, an "Erweitert" page that shifts either end up or down by a
 * number of lines, and a "Fortsetzen" page for repetition. The constructor wires every editing
 * widget so that a change calls ValuesChanged. LoadData copies stored filter data into the widgets
 * and SaveData writes it back, with the shifts of the "Erweitert" page stored inside the begin and
 * end information. FillItemLists fills the two direction drop-downs, whose item ids are
 * TVertDirection values. The repeat page is visible only when the repeat type allows repetition.
 */
#include "ui/frames/areafilterframe.h"

#include "kit/base/accessibility.h"
#include "ui/frames/areapart.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/spinedit.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

// The name of a count and of the choice beside it, for assistive tools.
constexpr const char16_t* kTimesName = u"X mal";
// Registered in the constructor and passed through SetTranslatedAccessibleName, so the names
// follow the current language.
constexpr const char16_t* kCountName = u"Anzahl der Wiederholungen";

// The upper bound of every count edit: both shifts and the repetition count.
constexpr int kMaxLines = 1000000;
// The repeat page is the fourth tab, added after the begin, end and "Erweitert" pages; this index
// must change if the order of the pages changes.
constexpr int kRepeatPage = 3;

// Each page gets a vertical layout with margins scaled for the screen's DPI; the constructor casts
// page layouts back to QVBoxLayout, so this layout type must stay.
QWidget* NewPage(QTabWidget* pages, const QString& name, const QString& caption)
{
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    const int margin = ScaleForDpi(6);
    layout->setContentsMargins(margin, margin, margin, margin);
    pages->addTab(page, caption);
    return page;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Only the minimum and the starting value differ between the count edits; the maximum is always
// kMaxLines.
TVYXSpinEdit* NewCountEdit(QWidget* parent, const QString& name, int minValue, int value)
{
    auto* edit = new TVYXSpinEdit(parent);
    edit->setObjectName(name);
    edit->SetMinValue(minValue);
    edit->SetMaxValue(kMaxLines);
    edit->SetValue(value);
    return edit;
}

// The item ids are the TVertDirection values, so LoadData can pass the stored direction as a text
// id and SaveData can cast TextId back. The list is cleared first so that a repeated call does not
// add the two items twice.
void FillDirectionItems(TVYXDropDownButton* button)
{
    TPmItemDataList& items = button->Items();
    items.Clear();
    items.Add(static_cast<int>(TVertDirection::vdUp), Tr(QStringLiteral("nach oben")));
    items.Add(static_cast<int>(TVertDirection::vdDown), Tr(QStringLiteral("nach unten")));
    button->ItemsChanged();
}

} // namespace

TFrameAreaFilter::TFrameAreaFilter(TOperationPartType partType, TRepeatType repeatType) : TSettingsFrameOf(partType)
{
    // Registers the texts passed to Tr and to the accessible names, so they can be translated.
    RegisterTexts({ u"nach oben", u"nach unten", kTimesName, kCountName });
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("pcParts"));
    FPages->setDocumentMode(true);
    QWidget* beginPage = NewPage(FPages, QStringLiteral("tbsBegin"), QStringLiteral("Von Zeile"));
    FBegin = new TFrameAreaPart(beginPage);
    FBegin->setObjectName(QStringLiteral("FrameAreaBegin"));
    beginPage->layout()->addWidget(FBegin);
    QWidget* endPage = NewPage(FPages, QStringLiteral("tbsEnd"), QStringLiteral("Bis Zeile"));
    FEnd = new TFrameAreaPart(endPage);
    FEnd->setObjectName(QStringLiteral("FrameAreaEnd"));
    endPage->layout()->addWidget(FEnd);

    const int gap = ScaleForDpi(6);
    QWidget* otherPage = NewPage(FPages, QStringLiteral("tbsOther"), QStringLiteral("Erweitert"));
    auto* shifts = new QGridLayout;
    shifts->setHorizontalSpacing(gap);
    shifts->setVerticalSpacing(gap);
    // Both amounts stand before "Zeilen": each is named by its row.
    const auto addShift = [&](int row, const QString& suffix, const QString& caption, const QString& amountName,
                              TVYXDropDownButton*& direction, TVYXSpinEdit*& amount) {
        QLabel* label = NewLabel(otherPage, QStringLiteral("lbl") + suffix, caption);
        direction = new TVYXDropDownButton(otherPage);
        direction->setObjectName(QStringLiteral("dbtn") + suffix + QStringLiteral("VDir"));
        direction->SetAutosize(true);
        amount = NewCountEdit(otherPage, QStringLiteral("spedt") + suffix, 0, 0);
        // The caption's buddy is the direction, so the caption's shortcut moves the focus to the
        // drop-down.
        label->setBuddy(direction);
        shifts->addWidget(label, row * 2, 0, 1, 5);
        shifts->addWidget(direction, row * 2 + 1, 0);
        shifts->addWidget(
            NewLabel(otherPage, QStringLiteral("lbl") + suffix + QStringLiteral("By"), QStringLiteral("um")),
            row * 2 + 1, 1);
        shifts->addWidget(amount, row * 2 + 1, 2);
        QLabel* lines =
            NewLabel(otherPage, QStringLiteral("lbl") + suffix + QStringLiteral("Lines"), QStringLiteral("Zeilen"));
        SetTranslatedAccessibleName(amount, amountName);
        shifts->addWidget(lines, row * 2 + 1, 3);
    };
    addShift(0, QStringLiteral("Begin"), QStringLiteral("Bereichsbeginn verschieben:"),
             QStringLiteral("Zeilen (Bereichsbeginn)"), FBeginDir, FBeginShift);
    addShift(1, QStringLiteral("End"), QStringLiteral("Bereichsende verschieben:"),
             QStringLiteral("Zeilen (Bereichsende)"), FEndDir, FEndShift);
    // Column 4 takes the free width, so the controls stay packed on the left.
    shifts->setColumnStretch(4, 1);
    auto* otherLayout = static_cast<QVBoxLayout*>(otherPage->layout());
    otherLayout->addLayout(shifts);
    otherLayout->addStretch(1);

    FRepeatPage = NewPage(FPages, QStringLiteral("tbsRepeat"), QStringLiteral("Fortsetzen"));
    FRepeat = new QCheckBox(QStringLiteral("nachfolgende passende Bereiche finden:"), FRepeatPage);
    FRepeat->setObjectName(QStringLiteral("chkRepeat"));
    FAll = new QRadioButton(QStringLiteral("alle"), FRepeatPage);
    FAll->setObjectName(QStringLiteral("rbtnAll"));
    FXTimes = new QRadioButton(FRepeatPage);
    FXTimes->setObjectName(QStringLiteral("rbtnXTimes"));
    // The group makes "alle" and the count choice exclusive; "alle" is checked by default.
    auto* group = new QButtonGroup(this);
    group->addButton(FAll);
    group->addButton(FXTimes);
    FAll->setChecked(true);
    // The repetition count ranges from 0 to kMaxLines and starts at 1.
    FCount = NewCountEdit(FRepeatPage, QStringLiteral("spedtRepetitionCount"), 0, 1);
    // The choice of a count ("X mal") and the count itself.
    SetTranslatedAccessibleName(FXTimes, QString::fromUtf16(kTimesName));
    SetTranslatedAccessibleName(FCount, QString::fromUtf16(kCountName));
    auto* repeatLayout = static_cast<QVBoxLayout*>(FRepeatPage->layout());
    repeatLayout->addWidget(FRepeat);
    auto* choices = new QGridLayout;
    choices->setContentsMargins(ScaleForDpi(20), 0, 0, 0);
    choices->setHorizontalSpacing(gap);
    choices->addWidget(FAll, 0, 0);
    choices->addWidget(FXTimes, 1, 0);
    choices->addWidget(FCount, 1, 1, Qt::AlignLeft);
    choices->setColumnStretch(2, 1);
    repeatLayout->addLayout(choices);
    repeatLayout->addStretch(1);
    // When repetition is not allowed the tab is hidden; RepetitionShown reports this state.
    FPages->setTabVisible(kRepeatPage, repeatType == TRepeatType::rptAllowRepeat);
    FPages->setCurrentIndex(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPages);

    ReportChanges(FBegin);
    ReportChanges(FEnd);
    for (TVYXDropDownButton* direction : { FBeginDir, FEndDir }) {
        // A picked item becomes the button's text id before the change is reported, so SaveData
        // reads the new direction.
        connect(direction, &TBasicButton::ItemClick, this, [this, direction](int id) {
            direction->SetTextId(id);
            ValuesChanged();
        });
    }
    for (TVYXSpinEdit* edit : { FBeginShift, FEndShift, FCount })
        ReportChanges(edit, &TCustomSpinEdit::Change);
    ReportChanges(FRepeat, &QCheckBox::toggled);
    // One report per choice: the button that becomes checked reports it.
    for (QRadioButton* button : { FAll, FXTimes }) {
        // toggled fires for both the button that becomes unchecked and the one that becomes
        // checked; reporting only on checked gives a single report per switch.
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                ValuesChanged();
        });
    }
}

bool TFrameAreaFilter::RepetitionShown() const
{
    return FPages->isTabVisible(kRepeatPage);
}

void TFrameAreaFilter::FillItemLists()
{
    FillDirectionItems(FBeginDir);
    FillDirectionItems(FEndDir);
}

void TFrameAreaFilter::LoadData(const TAreaFilterData& stored)
{
    // The directions and shifts come from the adjustment part of the begin and end information;
    // the remaining begin and end values go to the two part frames.
    FBeginDir->SetTextId(static_cast<int>(stored.FStartInfo.FAdjustmentInfo.FVertDirection));
    FBeginShift->SetValue(stored.FStartInfo.FAdjustmentInfo.FValue);
    FEndDir->SetTextId(static_cast<int>(stored.FEndInfo.FAdjustmentInfo.FVertDirection));
    FEndShift->SetValue(stored.FEndInfo.FAdjustmentInfo.FValue);
    FBegin->SetValue(stored.FStartInfo);
    FEnd->SetValue(stored.FEndInfo);
    // Every repetition other than none checks the box; only warXTimes selects the count choice,
    // and any other value selects "alle". The count is loaded whatever the choice, and the first
    // page is shown again.
    FRepeat->setChecked(stored.FRepetition != TWorkAreaRepetition::warNone);
    if (stored.FRepetition == TWorkAreaRepetition::warXTimes)
        FXTimes->setChecked(true);
    else
        FAll->setChecked(true);
    FCount->SetValue(stored.FRepetitionCount);
    FPages->setCurrentIndex(0);
}

void TFrameAreaFilter::SaveData(TAreaFilterData& stored)
{
    // The parts' values are taken first and their adjustment is then overwritten with the
    // direction and shift from the "Erweitert" page before being assigned to the stored data.
    TWorkAreaRestrictionInfo begin = FBegin->Value();
    begin.FAdjustmentInfo.FVertDirection = static_cast<TVertDirection>(FBeginDir->TextId());
    begin.FAdjustmentInfo.FValue = FBeginShift->Value();
    stored.FStartInfo.Assign(begin);
    TWorkAreaRestrictionInfo end = FEnd->Value();
    end.FAdjustmentInfo.FVertDirection = static_cast<TVertDirection>(FEndDir->TextId());
    end.FAdjustmentInfo.FValue = FEndShift->Value();
    stored.FEndInfo.Assign(end);
    // With the box unchecked the repetition is none, whichever choice is selected. The count is
    // stored in every case, even when it is not used.
    if (!FRepeat->isChecked())
        stored.FRepetition = TWorkAreaRepetition::warNone;
    else
        stored.FRepetition = FAll->isChecked() ? TWorkAreaRepetition::warAll : TWorkAreaRepetition::warXTimes;
    stored.FRepetitionCount = FCount->Value();
}

} // namespace pyrax
