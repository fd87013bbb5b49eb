/*
 * Provides the machinery behind bound frames: choice tables that are registered and translated, a
 * column layout whose rows sit above one final stretch, control makers that report their changes,
 * and labels whose German text is re-translated in UpdateLanguage. FillItemLists first updates
 * these labels, then runs the item fillers in the order they were added. The free access functions
 * at the end are what the template bindings call to put values into controls and read them back.
 */
#include "ui/frames/boundframe.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/pmitemdata.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"
#include "kit/edits/spinedit.h"
#include "kit/panels/gradientpanel.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {

// Recurses into children, so submenu captions are registered too; ButtonText is optional and
// skipped when null.
void RegisterChoiceTexts(std::span<const TChoiceItem> items)
{
    for (const TChoiceItem& item : items) {
        RegisterText(QString::fromUtf16(item.Caption));
        if (item.ButtonText)
            RegisterText(QString::fromUtf16(item.ButtonText));
        RegisterChoiceTexts(item.Children);
    }
}

namespace {

// An entry with children becomes a submenu filled recursively, and its Id is not used. Captions
// are translated at fill time, so each fill uses the current language.
void AddChoiceItems(TPmItemDataList& list, std::span<const TChoiceItem> items)
{
    for (const TChoiceItem& item : items) {
        if (!item.Children.empty()) {
            AddChoiceItems(list.AddSubMenu(Tr(QString::fromUtf16(item.Caption))).List, item.Children);
            continue;
        }
        TPmItemData& added = list.Add(item.Id, Tr(QString::fromUtf16(item.Caption)));
        if (item.ButtonText)
            added.CbText = Tr(QString::fromUtf16(item.ButtonText));
    }
}

} // namespace

void FillChoiceItems(TPmItemDataList& list, std::span<const TChoiceItem> items)
{
    // Cleared first, so refilling on every Load or Reset does not duplicate entries.
    list.Clear();
    AddChoiceItems(list, items);
}

TBoundFrame::TBoundFrame(TOperationPartType partType) : TSettingsFrame(partType)
{
    FColumn = new QVBoxLayout(this);
    FColumn->setContentsMargins(0, 0, 0, 0);
    FColumn->setSpacing(ScaleForDpi(6));
    // The stretch goes in first; AddWidget always inserts at count() - 1, just above it.
    FColumn->addStretch(1);
}

void TBoundFrame::UpdateLanguage()
{
    for (const TFixedText& fixed : FFixedTexts)
        fixed.Label->setText(Tr(fixed.German) + fixed.Suffix);
}

QLabel* TBoundFrame::NewLabel(const QString& name, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    return label;
}

TVYXDropDownButton* TBoundFrame::NewChoice(const QString& name)
{
    auto* button = new TVYXDropDownButton(this);
    button->setObjectName(name);
    button->SetAutosize(true);
    // Shows the chosen entry before reporting, so a save reads the new id.
    connect(button, &TBasicButton::ItemClick, this, [this, button](int id) {
        button->SetTextId(id);
        ValuesChanged();
    });
    return button;
}

TVYXSpinEdit* TBoundFrame::NewNumber(const QString& name, int min, int max)
{
    auto* edit = new TVYXSpinEdit(this);
    edit->setObjectName(name);
    edit->SetMinValue(min);
    edit->SetMaxValue(max);
    edit->SetValue(min);
    ReportChanges(edit, &TCustomSpinEdit::Change);
    return edit;
}

TVYXEdit* TBoundFrame::NewEdit(const QString& name)
{
    auto* edit = new TVYXEdit(this);
    edit->setObjectName(name);
    ReportChanges(edit, &TBorderedEdit::Change);
    return edit;
}

TSynEditMemo* TBoundFrame::NewMemo(const QString& name)
{
    auto* memo = new TSynEditMemo(this);
    memo->setObjectName(name);
    memo->setMinimumHeight(ScaleForDpi(48));
    // Every text edit in the memo reports through textChanged.
    ReportChanges(memo, &QsciScintilla::textChanged);
    return memo;
}

QCheckBox* TBoundFrame::NewCheck(const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    ReportChanges(box, &QCheckBox::toggled);
    return box;
}

QPushButton* TBoundFrame::NewButton(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    return button;
}

QPushButton* TBoundFrame::NewResetButton(const QString& name)
{
    QPushButton* button = NewButton(name, QStringLiteral("Zurücksetzen"));
    // One report after the reset, so the reset values are saved.
    connect(button, &QPushButton::clicked, this, [this] {
        Reset();
        ValuesChanged();
    });
    return button;
}

QWidget* TBoundFrame::AddRow(const QString& name, std::initializer_list<QWidget*> controls, bool stretchLast)
{
    auto* row = new QWidget(this);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScaleForDpi(6));
    int index = 0;
    bool grows = stretchLast;
    for (QWidget* control : controls) {
        // Any Expanding control, or stretchLast, already takes the spare width, and then no
        // trailing stretch is added.
        grows = grows || control->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding;
        control->setParent(row);
        // Example with three controls: index reaches 3 on the third one, which is the last.
        const bool last = ++index == static_cast<int>(controls.size());
        layout->addWidget(control, last && stretchLast ? 1 : 0);
    }
    if (!grows)
        layout->addStretch(1);
    AddWidget(row);
    return row;
}

void TBoundFrame::AddWidget(QWidget* control, int stretch)
{
    control->setParent(this);
    // Before the final stretch.
    FColumn->insertWidget(FColumn->count() - 1, control, stretch);
    if (stretch > 0) {
        // A growing row takes the room the stretch below would have taken.
        if (QLayoutItem* tail = FColumn->itemAt(FColumn->count() - 1); tail && tail->spacerItem())
            FColumn->setStretch(FColumn->count() - 1, 0);
    }
}

void TBoundFrame::SetFixedText(QLabel* label, const QString& german, const QString& suffix)
{
    // The label is not changed here; its text changes at the next UpdateLanguage.
    RegisterText(german);
    // The label keeps its form text until UpdateLanguage, so the translation
    // walk records that one.
    FFixedTexts.push_back({ label, german, suffix });
}

void TBoundFrame::SetChoiceItems(TVYXDropDownButton* button, std::span<const TChoiceItem> items)
{
    RegisterChoiceTexts(items);
    // The span refers to the caller's table without copying it, so the table must live as long as
    // the frame.
    AddItemFiller([button, items] {
        FillChoiceItems(button->Items(), items);
        button->ItemsChanged();
    });
}

void TBoundFrame::AddItemFiller(std::function<void()> filler)
{
    FFillers.push_back(std::move(filler));
}

void TBoundFrame::FillItemLists()
{
    // Fixed labels first, then the fillers in the order they were added; bound values are loaded
    // after this.
    UpdateLanguage();
    for (const auto& filler : FFillers)
        filler();
}

void SetChoice(TVYXDropDownButton* button, int id)
{
    button->SetTextId(id);
}

int ChoiceOf(const TVYXDropDownButton* button)
{
    return button->TextId();
}

void SetNumber(TVYXSpinEdit* edit, int value)
{
    edit->SetValue(value);
}

int NumberOf(const TVYXSpinEdit* edit)
{
    return edit->Value();
}

void SetEditText(TVYXEdit* edit, const QString& text)
{
    // Unchanged text is not set again.
    if (edit->Text() != text)
        edit->SetText(text);
}

QString EditText(const TVYXEdit* edit)
{
    return edit->Text();
}

void SetMemoText(TSynEditMemo* memo, const QString& text)
{
    if (memo->text() != text)
        memo->setText(text);
}

QString MemoText(const TSynEditMemo* memo)
{
    // Line breaks are converted to CR LF before saving.
    return TextWithCrLf(memo->text());
}

void SetChecked(QCheckBox* box, bool checked)
{
    box->setChecked(checked);
}

bool IsChecked(const QCheckBox* box)
{
    return box->isChecked();
}

} // namespace pyrax
