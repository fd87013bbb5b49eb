#pragma once
// The frame of the list views whose rows the user adds and deletes with a
// plus and a minus button on each row (the spin list, the line-filter list,
// the file-property filter list).
//
// A row button never changes the list while its click runs: the click is
// queued, and the view acts when control is back in the event loop, so a row
// can remove itself. A queued action checks that its row still exists and
// still belongs to the view; two quick clicks on one delete button delete
// the row once. Every view holds at least one row.
//
// Rows are placed by coordinates, one below the other, as wide as the box
// less a scroll bar; a row's height is its own (RowHeight). In the window's
// focus chain each row's widgets stay together, in the rows' order, where the
// list stands: Tab and Shift+Tab leave the list at its ends.

#include "kit/panels/basicscrollbox.h"
#include "kit/panels/gradientpanel.h"

#include <QtCore/QList>

#include <vector>

namespace pyrax {

class TLvButton;

// One row of a row list view.
class TListRow : public TGradientPanel {
    Q_OBJECT

public:
    explicit TListRow(QWidget* parent = nullptr);

    // The add and the delete button; null until a derived row made them.
    TLvButton* AddButton() const { return FAddButton; }
    TLvButton* DelButton() const { return FDelButton; }
    // Whether the delete button is shown (its own flag, not the window's).
    bool ShowDelBtn() const;
    void SetShowDelBtn(bool value);

    // The height the row wants now.
    virtual int RowHeight() const = 0;
    // The row's controls that Tab reaches, in their order.
    QList<QWidget*> TabControls() const;

signals:
    // A row button was clicked (the view acts later, see the header comment).
    void BtnAddClick();
    void BtnDelClick();
    void BtnUpClick();
    void BtnDownClick();
    // A value of the row changed.
    void Change();
    // RowHeight() changed; the view lays its rows out again.
    void HeightChanged();

protected:
    // Creates the add and the delete button on `parent` (the row or one of
    // its bars); their clicks emit BtnAddClick and BtnDelClick.
    void CreateAddDelButtons(QWidget* parent);
    // Creates a button whose clicks emit `clicked`.
    TLvButton* CreateMoveButton(QWidget* parent, bool up);

private:
    TLvButton* FAddButton = nullptr;
    TLvButton* FDelButton = nullptr;
};

class TRowListView : public TBasicScrollBox {
    Q_OBJECT

public:
    // The number of rows.
    int Count() const { return static_cast<int>(FRows.size()); }
    // The row at a 0-based index; null outside the list.
    TListRow* RowAt(int index) const;
    // The last row; null without rows (which happens only inside Clear).
    TListRow* LastRow() const { return FRows.empty() ? nullptr : FRows.back(); }
    // The row's index; -1 for a row that is not (or no longer) in the view.
    int IndexOf(const TListRow* row) const;

    // Removes every row and adds one fresh row; raises no Change. Removed
    // rows are freed when control returns to the event loop, so Clear may be
    // called from a row's own signal.
    void Clear();
    // Places the rows one below the other; the box's minimum width becomes
    // what its widest row needs. (Each row takes its place in the focus
    // chain, with all its widgets, when it is added or moved.)
    void UpdatePositions();

signals:
    // A row was added, deleted or moved, or a row's value changed.
    void Change();

protected:
    // `rowGap`: design pixels between two rows.
    TRowListView(int rowGap, QWidget* parent);

    // A new row on Content(), set up with the view's settings; the view
    // takes it into the list afterwards. LastRow() is still the row that
    // was last before it.
    virtual TListRow* NewRow() = 0;
    // True when a single row keeps its delete button (to reset it).
    virtual bool SingleRowKeepsDelBtn() const { return false; }
    // True when an add button appends at the end instead of inserting
    // after its row.
    virtual bool AddsAtTheEnd() const { return false; }

    // The queued actions of the row buttons; `row` is in the list.
    virtual void HandleAdd(TListRow* row);
    virtual void HandleDelete(TListRow* row);
    virtual void HandleMove(TListRow* row, int delta);

    // Adds a new row at `index` (clamped), shows every delete button, lays
    // out and, with `notify`, raises Change; returns the row.
    TListRow* InsertRow(int index, bool notify = true);
    // Takes `row` out of the list and frees it; focus that was in it moves
    // to the row now at its place. Neither lays out nor raises Change.
    void RemoveRow(TListRow* row);
    // Shows or hides the delete buttons as the number of rows asks.
    void UpdateDelButtons();

private:
    // Queues `action` for `row`; it runs only if the row is still in the view.
    void Post(TListRow* row, void (TRowListView::*action)(TListRow*));
    void Adopt(TListRow* row, int index);
    void MoveUp(TListRow* row) { HandleMove(row, -1); }
    void MoveDown(TListRow* row) { HandleMove(row, 1); }

    std::vector<TListRow*> FRows;
    int FRowGap;
    bool FPlacing = false;
};

} // namespace pyrax
