#include "kit/rowlists/rowlistview.h"

#include "kit/base/dpi.h"
#include "kit/buttons/lvbutton.h"
#include "runtime/gui/fonts.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace pyrax {

namespace {

// Whether `w` takes part in Tab: Qt passes by what has no focus policy.
bool TakesFocus(const QWidget* w)
{
    return w->focusPolicy() != Qt::NoFocus;
}

// The first and the last widget of the row's part of the focus chain that
// take focus; the part starts at the row, its widgets follow in their order.
QWidget* FirstFocusableOf(const TListRow* row)
{
    for (QWidget* w = row->nextInFocusChain(); w && w != row && row->isAncestorOf(w); w = w->nextInFocusChain())
        if (TakesFocus(w) && !w->focusProxy())
            return w;
    return nullptr;
}

QWidget* LastFocusableOf(const TListRow* row)
{
    QWidget* last = nullptr;
    for (QWidget* w = row->nextInFocusChain(); w && w != row && row->isAncestorOf(w); w = w->nextInFocusChain())
        if (TakesFocus(w))
            last = w;
    return last;
}

// The widget before `widget`'s part of the focus chain that takes focus and
// lies outside it; null when there is none.
QWidget* FocusableBefore(const QWidget* widget)
{
    for (QWidget* w = widget->previousInFocusChain(); w && w != widget; w = w->previousInFocusChain())
        if (TakesFocus(w) && !widget->isAncestorOf(w))
            return w;
    return nullptr;
}

// Moves the row's whole part of the focus chain behind `anchor`. A row's
// widgets are made after the window's last widget, so a new row stands at the
// window's end: moving its controls one by one would leave the row's panels
// and the frames of its composite edits there, and a frame whose focus goes
// to its edit is a stop for Tab, one that leads back into the list. Qt moves a
// composite widget with its whole part of the chain; for the move the row is
// one, its first control standing in for it. Never for the row that holds the
// focus (setting the stand-in would move the focus to it).
void MoveRowBehind(QWidget* anchor, TListRow* row)
{
    QWidget* first = FirstFocusableOf(row);
    if (!anchor || !first || anchor == row || row->isAncestorOf(anchor))
        return;
    if (anchor->nextInFocusChain() == row)
        return;
    const Qt::FocusPolicy policy = row->focusPolicy();
    QWidget* const proxy = row->focusProxy();
    // Without a stand-in first, so that the policy stays the row's own.
    row->setFocusPolicy(Qt::TabFocus);
    row->setFocusProxy(first);
    QWidget::setTabOrder(anchor, row);
    row->setFocusProxy(proxy);
    row->setFocusPolicy(policy);
}

} // namespace

// ---------------------------------------------------------------------------
// TListRow

TListRow::TListRow(QWidget* parent) : TGradientPanel(parent)
{
}

bool TListRow::ShowDelBtn() const
{
    return FDelButton && !FDelButton->isHidden();
}

void TListRow::SetShowDelBtn(bool value)
{
    if (FDelButton)
        FDelButton->setHidden(!value);
}

QList<QWidget*> TListRow::TabControls() const
{
    // The row's part of the window's focus chain keeps the order its
    // controls were created or arranged in.
    QList<QWidget*> controls;
    for (QWidget* w = nextInFocusChain(); w && w != this && isAncestorOf(w); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            controls << w;
    }
    // Children created before the row was put into the chain can stand
    // elsewhere in it; take the rest in creation order.
    for (QWidget* w : findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !controls.contains(w))
            controls << w;
    }
    return controls;
}

void TListRow::CreateAddDelButtons(QWidget* parent)
{
    FAddButton = new TLvButton(TLvButtonKind::lbkPlus, parent);
    FAddButton->setObjectName(QStringLiteral("btnAdd"));
    FDelButton = new TLvButton(TLvButtonKind::lbkMinus, parent);
    FDelButton->setObjectName(QStringLiteral("btnDelete"));
    connect(FAddButton, &TMouseEventPanel::Click, this, &TListRow::BtnAddClick);
    connect(FDelButton, &TMouseEventPanel::Click, this, &TListRow::BtnDelClick);
}

TLvButton* TListRow::CreateMoveButton(QWidget* parent, bool up)
{
    auto* button = new TLvButton(up ? TLvButtonKind::lbkUp : TLvButtonKind::lbkDown, parent);
    button->setObjectName(up ? QStringLiteral("btnUp") : QStringLiteral("btnDown"));
    connect(button, &TMouseEventPanel::Click, this, up ? &TListRow::BtnUpClick : &TListRow::BtnDownClick);
    return button;
}

// ---------------------------------------------------------------------------
// TRowListView

TRowListView::TRowListView(int rowGap, QWidget* parent) : TBasicScrollBox(parent), FRowGap(rowGap)
{
    connect(this, &TBasicScrollBox::ViewportResized, this, &TRowListView::UpdatePositions);
}

TListRow* TRowListView::RowAt(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return FRows[static_cast<size_t>(index)];
}

int TRowListView::IndexOf(const TListRow* row) const
{
    const auto it = std::find(FRows.begin(), FRows.end(), row);
    return it == FRows.end() ? -1 : static_cast<int>(it - FRows.begin());
}

void TRowListView::Clear()
{
    std::vector<TListRow*> removed;
    removed.swap(FRows);
    for (TListRow* row : removed) {
        // Out of the list at once; freed later, since Clear may run inside
        // one of the row's own signals.
        disconnect(row, nullptr, this, nullptr);
        row->hide();
        row->deleteLater();
    }
    Adopt(NewRow(), 0);
    UpdateDelButtons();
    UpdatePositions();
}

void TRowListView::UpdatePositions()
{
    if (FPlacing)
        return;
    FPlacing = true;
    // The box is never narrower than its widest row needs, so no row
    // clips its texts; the window's layout follows the minimum.
    int rowMinimum = 0;
    for (const TListRow* row : FRows)
        rowMinimum = std::max(rowMinimum, row->minimumSizeHint().width());
    const int boxMinimum = rowMinimum + 2 * frameWidth() + GetVScrollBarWidth();
    if (minimumWidth() != boxMinimum)
        setMinimumWidth(boxMinimum);
    const int width = std::max(RowWidth(), rowMinimum);
    const int gap = ScaleForDpi(FRowGap);
    int top = 0;
    for (TListRow* row : FRows) {
        row->setGeometry(0, top, width, row->RowHeight());
        top += row->height() + gap;
    }
    SetContentHeight(FRows.empty() ? 0 : top - gap);
    FPlacing = false;
}

void TRowListView::HandleAdd(TListRow* row)
{
    InsertRow(AddsAtTheEnd() ? Count() : IndexOf(row) + 1);
}

void TRowListView::HandleDelete(TListRow* row)
{
    if (Count() < 2) {
        Clear();
    } else {
        RemoveRow(row);
        UpdateDelButtons();
        UpdatePositions();
    }
    emit Change();
}

void TRowListView::HandleMove(TListRow* row, int delta)
{
    const int from = IndexOf(row);
    const int to = from + delta;
    if (to < 0 || to >= Count())
        return;
    std::swap(FRows[static_cast<size_t>(from)], FRows[static_cast<size_t>(to)]);
    // The two rows trade places in the focus chain too; the one that does
    // not hold the focus moves.
    TListRow* upper = FRows[static_cast<size_t>(std::min(from, to))];
    TListRow* lower = FRows[static_cast<size_t>(std::max(from, to))];
    if (lower->isAncestorOf(QApplication::focusWidget()))
        MoveRowBehind(FocusableBefore(lower), upper);
    else
        MoveRowBehind(LastFocusableOf(upper), lower);
    UpdatePositions();
    emit Change();
}

TListRow* TRowListView::InsertRow(int index, bool notify)
{
    TListRow* row = NewRow();
    Adopt(row, std::clamp(index, 0, Count()));
    UpdateDelButtons();
    UpdatePositions();
    if (notify)
        emit Change();
    return row;
}

void TRowListView::RemoveRow(TListRow* row)
{
    const int index = IndexOf(row);
    if (index < 0)
        return;
    const bool hadFocus = row->isAncestorOf(QApplication::focusWidget());
    FRows.erase(FRows.begin() + index);
    disconnect(row, nullptr, this, nullptr);
    // Queued actions run from the event loop, never inside the row's own
    // handlers, so the row can go at once.
    delete row;
    if (hadFocus && !FRows.empty()) {
        TListRow* next = FRows[static_cast<size_t>(std::min(index, Count() - 1))];
        const QList<QWidget*> controls = next->TabControls();
        if (!controls.isEmpty())
            controls.first()->setFocus(Qt::OtherFocusReason);
    }
}

void TRowListView::UpdateDelButtons()
{
    const bool show = Count() > 1 || SingleRowKeepsDelBtn();
    for (TListRow* row : FRows)
        row->SetShowDelBtn(show);
}

void TRowListView::Post(TListRow* row, void (TRowListView::*action)(TListRow*))
{
    QMetaObject::invokeMethod(
        this,
        [this, guard = QPointer<TListRow>(row), action] {
            TListRow* target = guard.data();
            if (!target || IndexOf(target) < 0)
                return;
            (this->*action)(target);
        },
        Qt::QueuedConnection);
}

void TRowListView::Adopt(TListRow* row, int index)
{
    FRows.insert(FRows.begin() + index, row);
    row->show();
    // Into the focus chain at its place: behind the row before it, or for the
    // first row behind what comes before the list.
    MoveRowBehind(index > 0 ? LastFocusableOf(FRows[static_cast<size_t>(index - 1)]) : FocusableBefore(this), row);
    connect(row, &TListRow::BtnAddClick, this, [this, row] { Post(row, &TRowListView::HandleAdd); });
    connect(row, &TListRow::BtnDelClick, this, [this, row] { Post(row, &TRowListView::HandleDelete); });
    connect(row, &TListRow::BtnUpClick, this, [this, row] { Post(row, &TRowListView::MoveUp); });
    connect(row, &TListRow::BtnDownClick, this, [this, row] { Post(row, &TRowListView::MoveDown); });
    connect(row, &TListRow::Change, this, &TRowListView::Change);
    connect(row, &TListRow::HeightChanged, this, &TRowListView::UpdatePositions);
}

} // namespace pyrax
