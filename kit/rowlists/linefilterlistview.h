#pragma once
// The line-filter list view: the conditions of a line filter, one row each
// (an operator link, for the six operators that can compare with a
// character type a text-or-type link, then the terms with the "W" and "Aa"
// switches, or a character type). A row shows only what its operator needs
// and grows or shrinks with it (kit/rowlists/linefilterrow.h).
//
//     view->SetFilterItems(filter);           // rows for the conditions, no Change
//     connect(view, &TRowListView::Change, frame, [&] {
//         TFilterItemList edited = view->FilterItems();
//     });
//
// Row by row, as a frame may also do it: Clear(), AddItem() for each further
// condition, Item(i)->SetFilterItem(...); Item(i)->FilterItem() reads one.

#include "kit/base/graphictypes.h"
#include "kit/rowlists/linefilterrow.h"
#include "kit/rowlists/rowlistview.h"
#include "runtime/text/linefilter.h"

#include <QtGui/QColor>

#include <memory>

namespace pyrax {

class TBasicLabel;
class TRowBar;
class TSynEditMemo;
class TVYXDropDownButton;
class TVYXTextCheckBox;

// The look every row of a line-filter list view shares.
class TLineFilterItemSettings {
public:
    // The row look of the kit, the row buttons' gradients, the character-type
    // button's gradients and border colour (183, 201, 208).
    TLineFilterItemSettings();
    TLineFilterItemSettings(const TLineFilterItemSettings&) = delete;
    TLineFilterItemSettings& operator=(const TLineFilterItemSettings&) = delete;

    void Assign(const TLineFilterItemSettings& source);

    TGradient BgGradient;
    // Its colour frames the rows (drawn square) and underlines the top bar.
    TBorder Border;
    bool UseParentColor = false;
    QColor BgColor;
    // The add and delete buttons and the two switches.
    TGradients BtnGradients;
    // The character-type button.
    TGradients DbtnGradients;
    // Its colour is the character-type button's border colour.
    TBorder CtrlsBorder;
    // Stored only.
    int DefaultTextId = 0;
};

// One condition row.
class TLineFilterItem : public TListRow {
    Q_OBJECT

public:
    // A "Zeile enthält" row with the text entry and no terms.
    TLineFilterItem(const TLineFilterItemSettings& settings, QWidget* parent);

    // The condition the row stands for (the caller owns it).
    std::unique_ptr<TFilterItem> FilterItem() const;
    // Shows `item`; raises no Change.
    void SetFilterItem(const TFilterItem& item);

    // The row's choices as plain values, and the parts that show for them.
    TLineFilterRowValues Values() const;
    TLineFilterRowParts Parts() const;
    // True while the row shows a condition; changes raise no Change then.
    bool IsLoading() const { return FLoading; }

    TBasicLabel* OperatorLink() const { return FOperator; }
    TBasicLabel* TextOrTypeLink() const { return FTextOrType; }
    TSynEditMemo* TermsEditor() const { return FTerms; }
    TVYXTextCheckBox* WholeWordsSwitch() const { return FWholeWords; }
    TVYXTextCheckBox* CaseSwitch() const { return FCaseSensitive; }
    TVYXDropDownButton* CharTypeButton() const { return FCharType; }
    TRowBar* TermsArea() const { return FTermsArea; }
    TRowBar* SideBar() const { return FSideBar; }
    TRowBar* CharTypeBar() const { return FCharTypeBar; }

    int RowHeight() const override;

private:
    void ApplySettings(const TLineFilterItemSettings& settings);
    // Shows and hides the parts for the current choices.
    void ShowParts();
    // A user's choice or edit: parts follow, then Change unless loading.
    void Changed(bool partsFollow);

    TRowBar* FTopBar;
    TBasicLabel* FOperator;
    TBasicLabel* FTextOrType;
    TRowBar* FTermsArea;
    TSynEditMemo* FTerms;
    TRowBar* FSideBar;
    TVYXTextCheckBox* FWholeWords;
    TVYXTextCheckBox* FCaseSensitive;
    TRowBar* FCharTypeBar;
    TVYXDropDownButton* FCharType;
    bool FLoading = false;
};

class TLineFilterListView : public TRowListView {
    Q_OBJECT

public:
    // Takes its parent's colour; holds one fresh row.
    explicit TLineFilterListView(QWidget* parent = nullptr);

    // Appends a fresh row, shows every delete button and raises Change.
    TLineFilterItem* AddItem();
    TLineFilterItem* Item(int index) const { return static_cast<TLineFilterItem*>(RowAt(index)); }
    TLineFilterItem* Last() const { return static_cast<TLineFilterItem*>(LastRow()); }

    // One row per condition of `items` (one fresh row for none); raises no Change.
    void SetFilterItems(const TFilterItemList& items);
    // The conditions of the rows, in row order.
    TFilterItemList FilterItems() const;

    TLineFilterItemSettings& ItemSettings() { return FItemSettings; }

protected:
    TListRow* NewRow() override;

private:
    TLineFilterItemSettings FItemSettings;
};

// The placed line-filter list view.
class TVYXLineFilterListView : public TLineFilterListView {
    Q_OBJECT

public:
    using TLineFilterListView::TLineFilterListView;
};

// The hint of the terms editor (registered by RegisterLineFilterListTexts).
QString LineFilterTermsHint();

// The rows' own German texts (besides RowListTexts and FilterRowTexts).
QStringList LineFilterListTexts();
// Registers the rows' texts, all three lists, with the translation manager (once).
void RegisterLineFilterListTexts();

} // namespace pyrax
