#pragma once
// The file-property filter list view: the criteria of a file filter, one row
// each. A row has three bars: the file property (a link whose entries the
// window gives, DataList), the compare operator (with, for the six text
// compares that have one, a choice between a text and a character type), and
// the value editor that fits the property's kind and the operator
// (kit/rowlists/criterionrow.h): a text, a number with the property's unit, a size
// with a size unit, a date and a time, or a character type. Yes/no
// properties need neither operator nor value.
//
//     view->DataList() = ...;                  // one entry per property, ID = TFileProperty
//     view->UpdateLanguage();                  // the rows take the entries
//     view->SetFilterItemList(profileFilter);  // rows for the criteria; raises Change
//     connect(view, &TRowListView::Change, window, [&] {
//         const fileprops::TFilterItemList& edited = view->FilterItemList();
//     });
//
// Deleting the only criterion, or all but one that names no property,
// leaves one fresh row; a single row keeps its delete button to reset it.

#include "kit/buttons/pmitemdata.h"
#include "kit/rowlists/criterionrow.h"
#include "kit/rowlists/rowlistview.h"
#include "runtime/fileprops/filepropertyfilter.h"
#include "runtime/fileprops/filterlines.h"

#include <QtGui/QColor>

#include <memory>

class QDateEdit;
class QTimeEdit;

namespace pyrax {

class TBasicLabel;
class TVYXDropDownButton;
class TVYXEdit;
class TVYXLabel;
class TVYXPanel;
class TVYXSpinEdit;

// The look and the default property every row of a filter list view shares.
class TFilterListItemSettings {
public:
    TFilterListItemSettings() = default;
    TFilterListItemSettings(const TFilterListItemSettings&) = delete;
    TFilterListItemSettings& operator=(const TFilterListItemSettings&) = delete;

    void Assign(const TFilterListItemSettings& source);

    QColor InnerBorder{ 203, 215, 226 }; // under the property and operator bars
    QColor OuterBorder{ 186, 202, 218 }; // the row's rounded border
    QColor CtrlBorder{ 169, 179, 190 };  // the buttons and value editors
    QColor BgColor1{ 237, 242, 245 };    // the property bar
    QColor BgColor2{ 247, 249, 248 };    // the operator bar
    QColor BgColor3{ 242, 243, 244 };    // the row and its value bar
    // The file property (a TFileProperty ordinal) of a new row.
    int DefaultTextId = 0;
    // The add and delete buttons; the size-unit and character-type buttons.
    TGradients BtnGradients;
    TGradients DBtnGradients;
};

// One criterion row.
class TFilterListItem : public TListRow {
    Q_OBJECT

public:
    // A row with a copy of `properties` as its property entries; it shows
    // the criterion `settings.DefaultTextId` / cmpContainsStr.
    TFilterListItem(const TFilterListItemSettings& settings, const TPmItemDataList& properties, QWidget* parent);

    // The criterion the row stands for (the caller owns it).
    std::unique_ptr<fileprops::TFilterItem> FilterItem() const;
    // Shows `item`; raises no Change.
    void SetFilterItem(const fileprops::TFilterItem& item);

    // The property link's entries and chosen property.
    TPmItemDataList& CriteriaDataList();
    int CriteriaTextId() const;
    // The operator link's entries and chosen compare type.
    TPmItemDataList& CompareDataList();
    int CompareTextId() const;
    // True while the row shows a criterion; changes raise no Change then.
    bool IsLoading() const { return FLoading; }

    // The row's choices as plain values, and the parts that show for them.
    TCriterionRowValues Values() const;
    TCriterionRowParts Parts() const;

    // Fresh property entries (the chosen property stays) and every other
    // text in the current language.
    void UpdateLanguage(const TPmItemDataList& properties);

    TBasicLabel* PropertyLink() const { return FProperty; }
    TBasicLabel* OperatorLink() const { return FOperator; }
    TBasicLabel* TextOrTypeLink() const { return FTextOrType; }
    TVYXEdit* TextEdit() const { return FText; }
    TVYXSpinEdit* NumberEdit() const { return FNumber; }
    TVYXLabel* UnitLabel() const { return FUnit; }
    TVYXDropDownButton* SizeUnitButton() const { return FSizeUnit; }
    TVYXDropDownButton* CharTypeButton() const { return FCharType; }
    QDateEdit* DatePicker() const { return FDate; }
    QTimeEdit* TimePicker() const { return FTime; }

    int RowHeight() const override;

protected:
    // A wheel over a picker that has no focus scrolls the list instead of
    // changing the date unseen.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplySettings(const TFilterListItemSettings& settings);
    // The pickers' locale and date format in the program's language.
    void ApplyPickerLocale();
    // The operators of the chosen property, the first chosen; the text entry.
    void OfferOperators();
    // Shows the editors the current choices need.
    void UpdateEditors();
    void TranslateTexts();
    void Changed();

    TVYXPanel* FPropertyBar;
    TBasicLabel* FProperty;
    TVYXPanel* FOperatorBar;
    TBasicLabel* FOperator;
    TBasicLabel* FTextOrType;
    TVYXPanel* FValueBar;
    TVYXEdit* FText;
    TVYXSpinEdit* FNumber;
    TVYXLabel* FUnit;
    TVYXDropDownButton* FSizeUnit;
    TVYXDropDownButton* FCharType;
    QDateEdit* FDate;
    QTimeEdit* FTime;
    // Kept from the shown criterion: no control shows them.
    bool FWholeWordsOnly = false;
    bool FIgnoreCase = true;
    bool FLoading = false;
};

class TFilterListView : public TRowListView {
    Q_OBJECT

public:
    // Takes its parent's colour; holds one fresh row.
    explicit TFilterListView(QWidget* parent = nullptr);

    // Appends a fresh row, shows every delete button and raises Change.
    TFilterListItem* AddItem();
    TFilterListItem* Item(int index) const { return static_cast<TFilterListItem*>(RowAt(index)); }
    TFilterListItem* Last() const { return static_cast<TFilterListItem*>(LastRow()); }

    // The property entries the rows offer; the window fills them, then
    // calls UpdateLanguage. New rows take a copy.
    TPmItemDataList& DataList() { return FDataList; }

    // The view's own list, refilled from the rows (one criterion per row, in
    // row order); the view keeps it.
    const fileprops::TFilterItemList& FilterItemList();
    // One row per criterion of `items` (one fresh row for none); raises Change.
    void SetFilterItemList(const fileprops::TFilterItemList& items);

    // The criteria of the rows as lines (runtime/fileprops/filterlines.h);
    // nothing in the program stores them so, profiles keep the filter as XML.
    QStringList SaveToStringList();
    // One row per criterion read from `lines` and Change, as
    // SetFilterItemList; lines that cannot be read leave the rows as they were.
    TResult<void, TFilterLinesFailure> LoadFromStringList(const QStringList& lines);

    // Every row gets a fresh copy of DataList (its property stays), its
    // texts in the current language and its pickers in that language's
    // formats; the rows are laid out.
    void UpdateLanguage();

    TFilterListItemSettings& ItemSettings() { return FItemSettings; }

protected:
    TListRow* NewRow() override;
    bool SingleRowKeepsDelBtn() const override { return true; }
    void HandleDelete(TListRow* row) override;

private:
    TFilterListItemSettings FItemSettings;
    TPmItemDataList FDataList;
    fileprops::TFilterItemList FFilterItemList;
};

// The placed filter list view.
class TVYXFilter : public TFilterListView {
    Q_OBJECT

public:
    using TFilterListView::TFilterListView;
};

// The rows' own German texts (besides RowListTexts and FilterRowTexts).
QStringList FilterListTexts();
// Registers the rows' texts, all three lists, with the translation manager (once).
void RegisterFilterListTexts();

} // namespace pyrax
