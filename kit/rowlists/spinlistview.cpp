/*
 * Builds the spin list's rows and the view that holds them. A settings object carries the look,
 * the value limits and the captions; each row takes them in ApplySettings, and the view passes its
 * own settings to every row it creates. A row lays out its move buttons stacked on the left, two
 * captioned spin edits, and the add and delete buttons at the right end; spin edit changes come
 * out as the row's Change. A new row continues the pair of the row that was last, through
 * NextSpinPair, clamped to the limits.
 */
#include "kit/rowlists/spinlistview.h"

#include "kit/base/dpi.h"
#include "kit/buttons/lvbutton.h"
#include "kit/edits/spinedit.h"
#include "kit/panels/label.h"
#include "kit/rowlists/spinpairs.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pyrax {

namespace {

// The font colour of both captions in every row.
const QColor kCaptionColor(64, 88, 113);

// Turns the gradient on as well, so a gradient set up here is drawn.
void SetGradientColors(TGradient& gradient, QColor start, QColor end, int heightPerc)
{
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
    gradient.SetHeightPerc(heightPerc);
    gradient.SetEnabled(true);
}

TVYXLabel* NewCaption(QWidget* parent, const QString& name)
{
    auto* label = new TVYXLabel(parent);
    label->setObjectName(name);
    label->SetKind(TLabelKind::lkCustom);
    label->SetFontColor(kCaptionColor);
    label->SetHorzTextPadding(0);
    label->SetVertTextPadding(0);
    // The caption is never cut: the row (and the list) grows for it.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Italic, to set the caption apart from the values.
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    return label;
}

TVYXSpinEdit* NewSpin(QWidget* parent, const QString& name)
{
    auto* spin = new TVYXSpinEdit(parent);
    spin->setObjectName(name);
    // At least 60 scaled for the DPI, or the spin edit's own size hint when that is wider.
    spin->setMinimumWidth(std::max(ScaleForDpi(60), spin->sizeHint().width()));
    return spin;
}

} // namespace

// ---------------------------------------------------------------------------
// TSpinItemSettings

TSpinItemSettings::TSpinItemSettings()
{
    SetGradientColors(BgGradient, QColor(236, 240, 242), QColor(166, 202, 240), 80);
    Border.SetRounded(true);
    Border.SetColor(QColor(190, 205, 222));
    // Taken from the application palette when the settings are built; a later palette change does
    // not reach it.
    BgColor = QApplication::palette().color(QPalette::Button);
    SetGradientColors(BtnGradients.Inactive(), QColor(242, 245, 249), QColor(237, 240, 246), 90);
    SetGradientColors(BtnGradients.Active(), QColor(235, 241, 250), QColor(200, 224, 244), 90);
    // The pressed gradient runs the hover gradient's colours in reverse, so a pressed button looks
    // inverted.
    SetGradientColors(BtnGradients.Down(), QColor(200, 224, 244), QColor(235, 241, 250), 90);
}

void TSpinItemSettings::Assign(const TSpinItemSettings& source)
{
    // Guards against assigning to itself.
    if (&source == this)
        return;
    BgGradient.Assign(source.BgGradient);
    Border.Assign(source.Border);
    UseParentColor = source.UseParentColor;
    BgColor = source.BgColor;
    BtnGradients.Assign(source.BtnGradients);
    MinValue = source.MinValue;
    MaxValue = source.MaxValue;
    Caption1 = source.Caption1;
    Caption2 = source.Caption2;
}

// ---------------------------------------------------------------------------
// TSpinItem

TSpinItem::TSpinItem(const TSpinItemSettings& settings, QWidget* parent) : TListRow(parent)
{
    // Created in the order Tab visits them: the values, then the buttons.
    FLabel1 = NewCaption(this, QStringLiteral("lblCaption1"));
    FSpin1 = NewSpin(this, QStringLiteral("spnValue1"));
    FLabel2 = NewCaption(this, QStringLiteral("lblCaption2"));
    FSpin2 = NewSpin(this, QStringLiteral("spnValue2"));
    CreateAddDelButtons(this);
    FUp = CreateMoveButton(this, true);
    FDown = CreateMoveButton(this, false);

    // Up and down stacked without spacing in a nested layout, so they take one column of the row.
    auto* moves = new QVBoxLayout;
    moves->setContentsMargins(0, 0, 0, 0);
    moves->setSpacing(0);
    moves->addWidget(FUp);
    moves->addWidget(FDown);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(ScaleForDpi(3));
    layout->addLayout(moves);
    layout->addSpacing(ScaleForDpi(4));
    layout->addWidget(FLabel1);
    layout->addWidget(FSpin1);
    layout->addSpacing(ScaleForDpi(6));
    layout->addWidget(FLabel2);
    layout->addWidget(FSpin2);
    // The stretch keeps the add and delete buttons at the row's right end whatever the captions'
    // widths.
    layout->addStretch(1);
    layout->addWidget(AddButton());
    layout->addWidget(DelButton());

    for (TVYXSpinEdit* spin : { FSpin1, FSpin2 })
        connect(spin, &TCustomSpinEdit::Change, this, &TListRow::Change);
    // Limits come first, so MinValue lies within range when both values are set to it.
    ApplySettings(settings);
    SetValue1(settings.MinValue);
    SetValue2(settings.MinValue);
}

int TSpinItem::Value1() const
{
    return FSpin1->Value();
}

void TSpinItem::SetValue1(int value)
{
    // Skips the write when the value is already there.
    if (value != FSpin1->Value())
        FSpin1->SetValue(value);
}

int TSpinItem::Value2() const
{
    return FSpin2->Value();
}

void TSpinItem::SetValue2(int value)
{
    if (value != FSpin2->Value())
        FSpin2->SetValue(value);
}

QString TSpinItem::Caption1() const
{
    return FLabel1->Caption();
}

void TSpinItem::SetCaption1(const QString& value)
{
    FLabel1->SetCaption(value);
    // The caption before each number names it for assistive tools.
    FSpin1->Edit()->setAccessibleName(value);
}

QString TSpinItem::Caption2() const
{
    return FLabel2->Caption();
}

void TSpinItem::SetCaption2(const QString& value)
{
    FLabel2->SetCaption(value);
    FSpin2->Edit()->setAccessibleName(value);
}

void TSpinItem::ApplySettings(const TSpinItemSettings& settings)
{
    SetGradient(settings.BgGradient);
    SetBorder(settings.Border);
    // With UseParentColor the row shows the list's colour and BgColor is ignored.
    if (settings.UseParentColor)
        SetUseParentColor(true);
    else
        SetBgColor(settings.BgColor);
    // SetBgColor makes the colour the gradient's end: the settings' gradient wins.
    SetGradient(settings.BgGradient);
    // All four row buttons share the settings' button gradients.
    for (TLvButton* button : { AddButton(), DelButton(), FUp, FDown })
        button->SetGradients(settings.BtnGradients);
    for (TVYXSpinEdit* spin : { FSpin1, FSpin2 }) {
        spin->SetMinValue(settings.MinValue);
        spin->SetMaxValue(settings.MaxValue);
    }
    SetCaption1(settings.Caption1);
    SetCaption2(settings.Caption2);
}

int TSpinItem::RowHeight() const
{
    // At least 30 scaled for the DPI, more when the layout needs it, for example for larger
    // caption fonts.
    return std::max(ScaleForDpi(30), layout()->minimumSize().height());
}

// ---------------------------------------------------------------------------
// TSpinListView

TSpinListView::TSpinListView(QWidget* parent) : TRowListView(3, parent)
{
    // Clear builds the first row from the settings as they are now, with both values MinValue.
    SetUseParentColor(true);
    Clear();
}

TSpinItem* TSpinListView::AddItem()
{
    return static_cast<TSpinItem*>(InsertRow(Count()));
}

void TSpinListView::UpdateLanguage()
{
    for (int i = 0; i < Count(); ++i) {
        Item(i)->SetCaption1(FItemSettings.Caption1);
        Item(i)->SetCaption2(FItemSettings.Caption2);
    }
    // New captions can change a row's width, and the box's minimum width follows the widest row.
    UpdatePositions();
}

TListRow* TSpinListView::NewRow()
{
    // Read before the new row is taken in, so this is still the row that was last; without a row
    // the new one keeps MinValue on both values.
    const TSpinItem* previous = Last();
    auto* row = new TSpinItem(FItemSettings, Content());
    if (previous) {
        // For example (7, 8) differs by one and gives (9, 10), while (5, 5) gives (6, 6); both
        // values are then clamped to the limits.
        const TSpinPair next =
            NextSpinPair({ previous->Value1(), previous->Value2() }, FItemSettings.MinValue, FItemSettings.MaxValue);
        row->SetValue1(next.Value1);
        row->SetValue2(next.Value2);
    }
    return row;
}

} // namespace pyrax
