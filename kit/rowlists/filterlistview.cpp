/*
 * Provides the widgets of the file-property filter list. TFilterListItem is one row with three
 * stacked bars: the property, the operator with its text-or-type link, and the value editors.
 * Every value editor is created once and hidden, and UpdateEditors shows the set chosen by
 * CriterionRowParts. Values reads the widgets into TCriterionRowValues, FilterItem turns them into
 * a criterion, and SetFilterItem loads one with FLoading set so the load emits no Change.
 * TFilterListView owns the rows and converts between them, a fileprops::TFilterItemList and string
 * lines.
 */
#include "kit/rowlists/filterlistview.h"

#include "kit/base/dpi.h"
#include "kit/buttons/basiclabel.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/lvbutton.h"
#include "kit/edits/edit.h"
#include "kit/edits/spinedit.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"
#include "kit/rowlists/filterrowitems.h"
#include "runtime/system/translation.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pyrax {

namespace {

using L = TBorder::TEnabledLine;

// The size units a criterion offers: byte to terabyte.
constexpr int kSizeUnitCount = 5;

// These German words serve as keys to TLanguageManager; RegisterFilterListTexts adds them and
// Translated looks them up.
QString ValueWord()
{
    return QStringLiteral("Wert");
}

QString DateWord()
{
    return QStringLiteral("Datum");
}

QString TimeWord()
{
    return QStringLiteral("Uhrzeit");
}

QString Translated(const QString& german)
{
    return TLanguageManager::Instance().Get(german);
}

// Starts every bar flat, with no gradient and no border; Underline then adds only the bottom line
// where wanted.
TVYXPanel* NewBar(QWidget* parent, const QString& name, const QColor& color)
{
    auto* bar = new TVYXPanel(parent);
    bar->setObjectName(name);
    bar->SetBgColor(color);
    bar->Gradient().SetEnabled(false);
    bar->Border().SetRounded(false);
    bar->Border().SetEnabled(false);
    return bar;
}

void Underline(TVYXPanel* bar, const QColor& color)
{
    bar->Border().SetEnabled(true);
    bar->Border().SetEnabledLines({ L::elBottom });
    bar->Border().SetColor(color);
}

void SetButtonGradients(TBasicButton* button, const TGradients& gradients)
{
    button->SetGradientActive(gradients.Active());
    button->SetGradientInactive(gradients.Inactive());
    button->SetGradientDown(gradients.Down());
}

// Widget text ids are plain ints, so any id that is no valid ordinal of E falls back instead of
// being cast into an out-of-range enum.
template <class E>
E EnumOr(int ordinal, E fallback)
{
    return EnumOrdinalValid<E>(ordinal) ? static_cast<E>(ordinal) : fallback;
}

// Today at midnight: what the pickers show until a criterion gives a date.
QDateTime DefaultDateTime()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

} // namespace

// ---------------------------------------------------------------------------
// TFilterListItemSettings

void TFilterListItemSettings::Assign(const TFilterListItemSettings& source)
{
    // Guards against assigning a settings object to itself.
    if (&source == this)
        return;
    InnerBorder = source.InnerBorder;
    OuterBorder = source.OuterBorder;
    CtrlBorder = source.CtrlBorder;
    BgColor1 = source.BgColor1;
    BgColor2 = source.BgColor2;
    BgColor3 = source.BgColor3;
    DefaultTextId = source.DefaultTextId;
    BtnGradients.Assign(source.BtnGradients);
    DBtnGradients.Assign(source.DBtnGradients);
}

// ---------------------------------------------------------------------------
// TFilterListItem

TFilterListItem::TFilterListItem(const TFilterListItemSettings& settings, const TPmItemDataList& properties,
                                 QWidget* parent)
    : TListRow(parent)
{
    // Registering first ensures the words exist before TranslateTexts and the item fills look them
    // up.
    RegisterFilterListTexts();
    // Created in the order Tab visits them.
    FPropertyBar = NewBar(this, QStringLiteral("pnlProperty"), settings.BgColor1);
    Underline(FPropertyBar, settings.InnerBorder);
    FProperty = new TBasicLabel(FPropertyBar);
    FProperty->setObjectName(QStringLiteral("lblProperty"));
    FProperty->SetItems(properties);

    FOperatorBar = NewBar(this, QStringLiteral("pnlOperator"), settings.BgColor2);
    Underline(FOperatorBar, settings.InnerBorder);
    FOperator = new TBasicLabel(FOperatorBar);
    FOperator->setObjectName(QStringLiteral("lblOperator"));
    FOperator->CustomLinkColors() = { true, QColor(44, 147, 38), QColor(46, 107, 47), QColor(128, 128, 128) };
    FOperator->SetKind(TLabelKind::lkLink);
    FTextOrType = new TBasicLabel(FOperatorBar);
    FTextOrType->setObjectName(QStringLiteral("lblTextOrType"));
    FTextOrType->CustomLinkColors() = { true, QColor(90, 100, 110), QColor(100, 110, 120), QColor(128, 128, 128) };
    FTextOrType->SetKind(TLabelKind::lkLink);

    FValueBar = NewBar(this, QStringLiteral("pnlValue"), settings.BgColor3);
    FText = new TVYXEdit(FValueBar);
    FText->setObjectName(QStringLiteral("edtText"));
    FNumber = new TVYXSpinEdit(FValueBar);
    FNumber->setObjectName(QStringLiteral("spnNumber"));
    FNumber->SetWide(true); // sizes beyond 4 GB and every 64-bit number
    FNumber->setMinimumWidth(ScaleForDpi(110));
    FUnit = new TVYXLabel(FValueBar);
    FUnit->setObjectName(QStringLiteral("lblUnit"));
    FUnit->SetKind(TLabelKind::lkCustom);
    FUnit->SetFontColor(QColor(64, 88, 113));
    FUnit->SetCaption(QString());
    QFont italic = FUnit->font();
    italic.setItalic(true);
    FUnit->setFont(italic);
    FSizeUnit = new TVYXDropDownButton(FValueBar);
    FSizeUnit->setObjectName(QStringLiteral("ddbSizeUnit"));
    FSizeUnit->setMinimumWidth(ScaleForDpi(64));
    // Ids 0 to 4 are used directly as TSizeUnit ordinals, so the dropdown's ids read back through
    // EnumOr.
    for (int unit = 0; unit < kSizeUnitCount; ++unit)
        FSizeUnit->Items().Add(unit, GetSizeUnitName(static_cast<TSizeUnit>(unit)));
    FSizeUnit->SetTextId(static_cast<int>(TSizeUnit::suByte));
    FCharType = new TVYXDropDownButton(FValueBar);
    FCharType->setObjectName(QStringLiteral("ddbCharType"));
    FCharType->setMaximumWidth(ScaleForDpi(300));
    FillCharTypeItems(FCharType->Items());
    FCharType->SetTextId(static_cast<int>(TCharType::chtDigit));
    FDate = new QDateEdit(FValueBar);
    FDate->setObjectName(QStringLiteral("dtpDate"));
    FDate->setCalendarPopup(false);
    // Every year a stamp can hold, shown with four digits.
    FDate->setMinimumDate(QDate(100, 1, 1));
    FTime = new QTimeEdit(FValueBar);
    FTime->setObjectName(QStringLiteral("dtpTime"));
    FTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    ApplyPickerLocale();
    // StrongFocus together with the event filter keeps the mouse wheel from changing a date or
    // time the user has not clicked into.
    for (QWidget* picker : std::initializer_list<QWidget*>{ FDate, FTime }) {
        picker->setFocusPolicy(Qt::StrongFocus);
        picker->installEventFilter(this);
    }
    const QDateTime now = DefaultDateTime();
    FDate->setDate(now.date());
    FTime->setTime(now.time());

    CreateAddDelButtons(FPropertyBar);

    auto* propertyLayout = new QHBoxLayout(FPropertyBar);
    propertyLayout->setContentsMargins(ScaleForDpi(2), 1, 2, 2);
    propertyLayout->setSpacing(1);
    propertyLayout->addWidget(FProperty);
    propertyLayout->addStretch(1);
    propertyLayout->addWidget(AddButton());
    propertyLayout->addWidget(DelButton());
    const int edge = ScaleForDpi(25) - 4;
    AddButton()->setFixedSize(edge, edge);
    DelButton()->setFixedSize(edge, edge);

    auto* operatorLayout = new QHBoxLayout(FOperatorBar);
    operatorLayout->setContentsMargins(ScaleForDpi(2), 0, ScaleForDpi(2), 1);
    operatorLayout->addWidget(FOperator);
    operatorLayout->addStretch(1);
    operatorLayout->addWidget(FTextOrType);

    auto* valueLayout = new QHBoxLayout(FValueBar);
    valueLayout->setContentsMargins(ScaleForDpi(2), ScaleForDpi(3), ScaleForDpi(3), ScaleForDpi(3));
    valueLayout->setSpacing(ScaleForDpi(4));
    valueLayout->addWidget(FText, 1);
    valueLayout->addWidget(FNumber);
    valueLayout->addWidget(FUnit, 1);
    valueLayout->addWidget(FSizeUnit);
    valueLayout->addWidget(FCharType, 1);
    valueLayout->addWidget(FDate);
    valueLayout->addWidget(FTime);
    valueLayout->addStretch(0);
    // All editors start hidden; SetFilterItem at the end of the constructor calls UpdateEditors,
    // which shows the right ones.
    for (QWidget* editor : std::initializer_list<QWidget*>{ FText, FNumber, FUnit, FSizeUnit, FCharType, FDate, FTime })
        editor->hide();

    FPropertyBar->setFixedHeight(ScaleForDpi(25));
    FOperatorBar->setFixedHeight(ScaleForDpi(25));
    auto* bars = new QVBoxLayout(this);
    bars->setContentsMargins(1, 1, 1, 1);
    bars->setSpacing(0);
    bars->addWidget(FPropertyBar);
    bars->addWidget(FOperatorBar);
    bars->addWidget(FValueBar, 1);

    // A new property resets the operator list and link before the editors are chosen. The FLoading
    // check keeps this reset from running while SetFilterItem sets a loaded row's ids.
    connect(FProperty, &TBasicLabel::ItemClick, this, [this] {
        if (FLoading)
            return;
        OfferOperators();
        UpdateEditors();
        Changed();
    });
    for (TBasicLabel* link : { FOperator, FTextOrType }) {
        connect(link, &TBasicLabel::ItemClick, this, [this] {
            if (FLoading)
                return;
            UpdateEditors();
            Changed();
        });
    }
    connect(FText, &TBorderedEdit::Change, this, &TFilterListItem::Changed);
    connect(FNumber, &TCustomSpinEdit::Change, this, &TFilterListItem::Changed);
    connect(FSizeUnit, &TBasicButton::ItemClick, this, &TFilterListItem::Changed);
    connect(FCharType, &TBasicButton::ItemClick, this, &TFilterListItem::Changed);
    // setDate and setTime emit these signals even when called from code, and Changed drops them
    // while FLoading is set.
    connect(FDate, &QDateEdit::dateChanged, this, &TFilterListItem::Changed);
    connect(FTime, &QTimeEdit::timeChanged, this, &TFilterListItem::Changed);

    ApplySettings(settings);
    TranslateTexts();
    // A new row goes through the same loading path as a stored criterion. It uses the settings'
    // default property (sokNone when that id is invalid) with cmpContainsStr.
    fileprops::TFilterItem fresh;
    fresh.SetFileProperty(EnumOr(settings.DefaultTextId, TFileProperty::sokNone));
    fresh.SetCompareType(TCompareType::cmpContainsStr);
    SetFilterItem(fresh);
}

// Only colors and borders change here; nothing about the criterion itself.
void TFilterListItem::ApplySettings(const TFilterListItemSettings& settings)
{
    SetBgColor(settings.BgColor3);
    Gradient().SetEnabled(false);
    Border().SetEnabled(true);
    Border().SetRounded(true);
    Border().SetColor(settings.OuterBorder);
    for (TLvButton* button : { AddButton(), DelButton() }) {
        button->SetGradients(settings.BtnGradients);
        button->Border().SetColor(settings.CtrlBorder);
    }
    for (TVYXDropDownButton* button : { FSizeUnit, FCharType }) {
        SetButtonGradients(button, settings.DBtnGradients);
        button->Border().SetColor(settings.CtrlBorder);
    }
    FText->SetBorderColor(settings.CtrlBorder);
    FNumber->Border().SetColor(settings.CtrlBorder);
}

void TFilterListItem::ApplyPickerLocale()
{
    // The pickers speak the program's language, not the system's.
    const QLocale locale = PickerLocale(TLanguageManager::Instance().Language(), QLocale());
    FDate->setLocale(locale);
    FTime->setLocale(locale);
    FDate->setDisplayFormat(FourDigitYearDateFormat(locale.dateFormat(QLocale::ShortFormat)));
    // The format's length depends on the locale, so the width is the larger of a DPI-scaled floor
    // and the picker's own size hint.
    FDate->setMinimumWidth(std::max(ScaleForDpi(110), FDate->sizeHint().width()));
    FTime->setMinimumWidth(std::max(ScaleForDpi(90), FTime->sizeHint().width()));
}

void TFilterListItem::TranslateTexts()
{
    FText->Edit()->setAccessibleName(Translated(ValueWord()));
    FNumber->Edit()->setAccessibleName(Translated(ValueWord()));
    FDate->setAccessibleName(Translated(DateWord()));
    FTime->setAccessibleName(Translated(TimeWord()));
}

std::unique_ptr<fileprops::TFilterItem> TFilterListItem::FilterItem() const
{
    // Values always fills DateTime from the pickers, so the default given here is the same date
    // and time.
    return CriterionOf(Values(), QDateTime(FDate->date(), FTime->time()));
}

void TFilterListItem::SetFilterItem(const fileprops::TFilterItem& item)
{
    FLoading = true;
    const TCriterionRowValues values = CriterionRowValuesOf(item);
    // The property must be set before OfferOperators, which fills the operator list for it and
    // resets the operator. Only after that is the loaded operator set.
    FProperty->SetTextId(static_cast<int>(values.Property));
    OfferOperators();
    FOperator->SetTextId(static_cast<int>(values.Operator));
    FTextOrType->SetTextId(values.TypeEntry ? kTypeEntry : kTextEntry);
    FCharType->SetTextId(static_cast<int>(values.CharType));
    FSizeUnit->SetTextId(static_cast<int>(values.SizeUnit));
    FText->SetText(values.Text);
    FNumber->SetValue64(values.Number);
    // Without a stamp the pickers keep what they show, which is today at midnight on a new row;
    // FilterItem then saves that.
    if (values.DateTime) {
        FDate->setDate(values.DateTime->date());
        FTime->setTime(values.DateTime->time());
    }
    FWholeWordsOnly = values.WholeWordsOnly;
    FIgnoreCase = values.IgnoreCase;
    UpdateEditors();
    FLoading = false;
}

TPmItemDataList& TFilterListItem::CriteriaDataList()
{
    return FProperty->Items();
}

int TFilterListItem::CriteriaTextId() const
{
    return FProperty->TextId();
}

TPmItemDataList& TFilterListItem::CompareDataList()
{
    return FOperator->Items();
}

int TFilterListItem::CompareTextId() const
{
    return FOperator->TextId();
}

TCriterionRowValues TFilterListItem::Values() const
{
    TCriterionRowValues values;
    // Each id passes through EnumOr, so an empty or foreign selection becomes the neutral value
    // instead of an invalid enum.
    values.Property = EnumOr(FProperty->TextId(), TFileProperty::sokNone);
    values.Operator = EnumOr(FOperator->TextId(), TCompareType::cmpUnknown);
    values.TypeEntry = FTextOrType->TextId() == kTypeEntry;
    values.CharType = EnumOr(FCharType->TextId(), TCharType::chtDigit);
    values.Text = FText->Text();
    values.Number = FNumber->Value64();
    values.SizeUnit = EnumOr(FSizeUnit->TextId(), TSizeUnit::suByte);
    // Always set, so CriterionOf never uses its default on this path.
    values.DateTime = QDateTime(FDate->date(), FTime->time());
    values.WholeWordsOnly = FWholeWordsOnly;
    values.IgnoreCase = FIgnoreCase;
    return values;
}

TCriterionRowParts TFilterListItem::Parts() const
{
    const TCriterionRowValues values = Values();
    return CriterionRowParts(values.Property, values.Operator, values.TypeEntry);
}

void TFilterListItem::UpdateLanguage(const TPmItemDataList& properties)
{
    // Replacing the items would lose the selection, so the id is kept and set back.
    const int property = FProperty->TextId();
    FProperty->SetItems(properties);
    FProperty->SetTextId(property);
    // Only the captions are rebuilt from each entry's id, which keeps the offered operators, their
    // order and the selection.
    for (TPmItemData& entry : FOperator->Items())
        entry.Caption = GetCompareTypeText(static_cast<TCompareType>(entry.ID));
    FOperator->ItemsChanged();
    FillTextOrTypeItems(FTextOrType->Items());
    FTextOrType->ItemsChanged();
    FillCharTypeItems(FCharType->Items());
    FCharType->ItemsChanged();
    FUnit->SetCaption(GetFilePropertyUnit(EnumOr(property, TFileProperty::sokNone)));
    TranslateTexts();
    ApplyPickerLocale();
}

bool TFilterListItem::eventFilter(QObject* watched, QEvent* event)
{
    const bool picker = watched == FDate || watched == FTime;
    // An unfocused picker passes the wheel to the vertical scroll bar of the nearest
    // TBasicScrollBox ancestor. The event is consumed even when no such ancestor exists.
    if (picker && event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* box = qobject_cast<TBasicScrollBox*>(w)) {
                QCoreApplication::sendEvent(box->verticalScrollBar(), event);
                break;
            }
        }
        return true;
    }
    return TListRow::eventFilter(watched, event);
}

int TFilterListItem::RowHeight() const
{
    // The row is at least 89 DPI-scaled pixels high and grows with the layout.
    return std::max(ScaleForDpi(89), layout()->minimumSize().height());
}

void TFilterListItem::OfferOperators()
{
    const TFileProperty property = EnumOr(FProperty->TextId(), TFileProperty::sokNone);
    const std::vector<TCompareType> types = CriterionOperators(property);
    FillCompareTypeItems(FOperator->Items(), types, &GetCompareTypeText);
    // The first offered operator is chosen, or cmpUnknown when the property offers none.
    FOperator->SetTextId(types.empty() ? static_cast<int>(TCompareType::cmpUnknown) : static_cast<int>(types.front()));
    FillTextOrTypeItems(FTextOrType->Items());
    // A property change always starts on the text entry.
    FTextOrType->SetTextId(kTextEntry);
    FUnit->SetCaption(GetFilePropertyUnit(property));
}

void TFilterListItem::UpdateEditors()
{
    const TCriterionRowParts parts = Parts();
    const TCriterionEditor editor = parts.Editor;
    FOperator->setHidden(!parts.OperatorLink);
    FTextOrType->setHidden(!parts.TextOrTypeLink);
    FText->setHidden(editor != TCriterionEditor::ceText);
    // The spin edit serves both a plain number and a size. The unit caption follows only a number,
    // and the size dropdown only a size.
    FNumber->setHidden(editor != TCriterionEditor::ceNumber && editor != TCriterionEditor::ceSize);
    FUnit->setHidden(editor != TCriterionEditor::ceNumber);
    FSizeUnit->setHidden(editor != TCriterionEditor::ceSize);
    FCharType->setHidden(editor != TCriterionEditor::ceCharType);
    FDate->setHidden(editor != TCriterionEditor::ceDateTime);
    FTime->setHidden(editor != TCriterionEditor::ceDateTime);
    // Showing or hiding editors changes the row's minimum height, and HeightChanged lets the list
    // reposition its rows.
    layout()->invalidate();
    emit HeightChanged();
}

void TFilterListItem::Changed()
{
    if (!FLoading)
        emit Change();
}

// ---------------------------------------------------------------------------
// TFilterListView

TFilterListView::TFilterListView(QWidget* parent) : TRowListView(10, parent)
{
    SetUseParentColor(true);
    Clear();
}

TFilterListItem* TFilterListView::AddItem()
{
    // Appends the new row after the last one.
    return static_cast<TFilterListItem*>(InsertRow(Count()));
}

// The list is rebuilt from the rows on every call, so the returned reference reflects the rows at
// that moment.
const fileprops::TFilterItemList& TFilterListView::FilterItemList()
{
    FFilterItemList.Clear();
    for (int i = 0; i < Count(); ++i)
        FFilterItemList.Add(Item(i)->FilterItem());
    return FFilterItemList;
}

void TFilterListView::SetFilterItemList(const fileprops::TFilterItemList& items)
{
    // Clear leaves a fresh row, as HandleDelete relies on. Rows are then added until there is one
    // per criterion.
    Clear();
    FFilterItemList.Assign(items);
    while (Count() < FFilterItemList.Count())
        InsertRow(Count(), false);
    // For an empty list no criterion is loaded, so the row Clear left keeps its fresh criterion.
    if (!FFilterItemList.IsEmpty()) {
        for (int i = 0; i < Count(); ++i)
            Item(i)->SetFilterItem(FFilterItemList.Item(i));
    }
    UpdateDelButtons();
    UpdatePositions();
    emit Change();
}

QStringList TFilterListView::SaveToStringList()
{
    return SaveFilterItemsToStringList(FilterItemList());
}

TResult<void, TFilterLinesFailure> TFilterListView::LoadFromStringList(const QStringList& lines)
{
    fileprops::TFilterItemList items;
    // The rows are replaced only when every line was read. On a failure they stay as they were and
    // the failure is returned.
    TResult<void, TFilterLinesFailure> read = LoadFilterItemsFromStringList(items, lines);
    if (read)
        SetFilterItemList(items);
    return read;
}

void TFilterListView::UpdateLanguage()
{
    for (int i = 0; i < Count(); ++i)
        Item(i)->UpdateLanguage(FDataList);
    UpdatePositions();
}

TListRow* TFilterListView::NewRow()
{
    return new TFilterListItem(FItemSettings, FDataList, Content());
}

void TFilterListView::HandleDelete(TListRow* row)
{
    // The last row is never removed; deleting it resets the list to a fresh row.
    if (Count() < 2) {
        Clear();
    } else {
        RemoveRow(row);
        // A single criterion left that tests nothing gives way to a fresh row.
        if (Count() == 1 && Item(0)->CriteriaTextId() == static_cast<int>(TFileProperty::sokNone))
            Clear();
    }
    UpdateDelButtons();
    UpdatePositions();
    emit Change();
}

QStringList FilterListTexts()
{
    return { ValueWord(), DateWord(), TimeWord() };
}

void RegisterFilterListTexts()
{
    // The static initializer runs its lambda only once per program, so repeated row construction
    // adds no duplicate texts.
    static const bool once = [] {
        for (const QString& text : FilterListTexts())
            TLanguageManager::Instance().Add(text);
        RegisterFilterRowTexts();
        RegisterRowListTexts();
        return true;
    }();
    (void)once;
}

} // namespace pyrax
