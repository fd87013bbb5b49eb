#pragma once
// The spin list view: rows of two captions and two spin edits (the CSV
// frame's pairs of column numbers, old and new) that the user adds, deletes
// and moves up and down (kit/rowlists/rowlistview.h).
//
//     view->ItemSettings().Caption1 = Tr("Spalte (alt)");
//     view->ItemSettings().Caption2 = Tr("Spalte (neu)");
//     view->UpdateLanguage();                 // the rows take the captions
//     view->Clear();                          // one row with 1 and 1
//     view->Last()->SetValue1(3); ...         // further rows: AddItem()
//     connect(view, &TRowListView::Change, frame, ...);

#include "kit/base/graphictypes.h"
#include "kit/rowlists/rowlistview.h"

#include <QtCore/QString>
#include <QtGui/QColor>

namespace pyrax {

class TLvButton;
class TVYXLabel;
class TVYXSpinEdit;

// The look and the limits every row of a spin list view shares.
class TSpinItemSettings {
public:
    // The row look of the kit (gradient over 80 per cent from (236, 240, 242)
    // to (166, 202, 240), rounded border (190, 205, 222)), the row buttons'
    // gradients, values 1 to 16500 (the CSV frame's column numbers), the
    // captions "Caption1" and "Caption2".
    TSpinItemSettings();
    TSpinItemSettings(const TSpinItemSettings&) = delete;
    TSpinItemSettings& operator=(const TSpinItemSettings&) = delete;

    // Copies every value.
    void Assign(const TSpinItemSettings& source);

    TGradient BgGradient;
    TBorder Border;
    // Rows take the list's colour instead of BgColor.
    bool UseParentColor = false;
    QColor BgColor;
    TGradients BtnGradients;
    // The values of a first row; both spin edits keep their values within
    // MinValue..MaxValue.
    int MinValue = 1;
    int MaxValue = 16500;
    QString Caption1 = QStringLiteral("Caption1");
    QString Caption2 = QStringLiteral("Caption2");
};

// One row: caption, spin edit, caption, spin edit; move, add and delete buttons.
class TSpinItem : public TListRow {
    Q_OBJECT

public:
    TSpinItem(const TSpinItemSettings& settings, QWidget* parent);

    int Value1() const;
    // Writes the first spin edit (kept within the settings' limits); a
    // changed value raises Change.
    void SetValue1(int value);
    int Value2() const;
    void SetValue2(int value);
    QString Caption1() const;
    void SetCaption1(const QString& value);
    QString Caption2() const;
    void SetCaption2(const QString& value);

    TVYXSpinEdit* SpinEdit1() const { return FSpin1; }
    TVYXSpinEdit* SpinEdit2() const { return FSpin2; }
    TLvButton* UpButton() const { return FUp; }
    TLvButton* DownButton() const { return FDown; }

    // Takes look, limits and captions from `settings`.
    void ApplySettings(const TSpinItemSettings& settings);

    int RowHeight() const override;

private:
    TVYXLabel* FLabel1;
    TVYXLabel* FLabel2;
    TVYXSpinEdit* FSpin1;
    TVYXSpinEdit* FSpin2;
    TLvButton* FUp;
    TLvButton* FDown;
};

class TSpinListView : public TRowListView {
    Q_OBJECT

public:
    // Takes its parent's colour; holds one row with both values MinValue.
    explicit TSpinListView(QWidget* parent = nullptr);

    // Appends a row that continues the last one (NextSpinPair), shows every
    // delete button and raises Change.
    TSpinItem* AddItem();
    // The row at a 0-based index; null outside the list.
    TSpinItem* Item(int index) const { return static_cast<TSpinItem*>(RowAt(index)); }
    TSpinItem* Last() const { return static_cast<TSpinItem*>(LastRow()); }

    TSpinItemSettings& ItemSettings() { return FItemSettings; }

    // Every row's captions become the settings' Caption1 and Caption2.
    void UpdateLanguage();

protected:
    TListRow* NewRow() override;
    bool AddsAtTheEnd() const override { return true; }

private:
    TSpinItemSettings FItemSettings;
};

// The placed spin list view.
class TVYXSpinListView : public TSpinListView {
    Q_OBJECT

public:
    using TSpinListView::TSpinListView;
};

} // namespace pyrax
