#pragma once
// The menu of the drop-down controls: built from their entries each time it
// opens, placed below the control, and reporting the number of the chosen
// entry.
//
// Each menu action carries its entry's ID in QAction::data(); parent entries
// of submenus, separators and the title carry -1. Captions and the title are
// translated as the menu is built; a "&" in a caption is shown as written
// (entries are data, never mnemonics).

#include "kit/base/dropdowncontrol.h"
#include "kit/buttons/pmitemdata.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtWidgets/QMenu>

#include <functional>

class QKeyEvent;
class QMouseEvent;

namespace pyrax {

class TImageList;

// Empties `menu` (its submenus go too) and fills it: a bold, disabled title
// when `title` is not empty, then one action per entry in order. Standard
// entries show their picture from `images`; check-box entries are checkable,
// radio entries checkable in one exclusive group per menu level; each shows
// Checked. Every entry that can be chosen (no sub-entries, not "-") calls
// `choose` with its ID when triggered.
void FillPmMenu(QMenu& menu, const TPmItemDataList& items, const QString& title, const TImageList* images,
                const std::function<void(int id)>& choose);

// The entries as the menu FillPmMenu builds shows them, for assistive tools:
// captions translated, separators left out; `chosen` (an entry of `items`
// or null) is marked as the chosen one.
std::vector<TDropDownEntry> PmMenuEntries(const TPmItemDataList& items, const TPmItemData* chosen);

// The action of the entry `id` that can be chosen, depth first through the
// submenus; null for -1 and when there is none.
QAction* FindPmAction(const QMenu& menu, int id);

// Chooses the entry `id` of `menu` as a pick does: the menu closes, then the
// entry's action triggers. False, and nothing happens, when there is no such
// entry or it is disabled.
bool TriggerPmAction(QMenu* menu, int id);

// Whether `event` is a key that opens a drop-down at once (Alt+Down, F4).
bool IsDropDownOpenKey(const QKeyEvent* event);

// Where a drop-down menu of `menuSize` opens for a control at `control`
// (global coordinates) on a screen whose work area is `available`: at the
// control's lower left corner when the menu fits below it; else from the
// control's vertical middle, downwards when it fits there, else upwards
// from it; never above the work area's top. Horizontally it starts at the
// control's left edge, moved left as far as needed to stay on the screen.
QPoint DropDownMenuPosition(const QRect& control, const QRect& available, QSize menuSize);

// The menu of one drop-down control. It tells apart the mouse press that
// closes the menu on its own control: that press (and its release) must not
// open the menu again.
class TDropDownMenu : public QObject {
    Q_OBJECT

public:
    // A menu for `owner` (which holds this object as a member); the menu
    // itself is built on first use.
    explicit TDropDownMenu(QWidget* owner);
    ~TDropDownMenu() override;

    // Rebuilds the menu from the entries (FillPmMenu) and returns it.
    QMenu* Build(const TPmItemDataList& items, const QString& title, const TImageList* images);
    // The menu last built; null before.
    QMenu* Menu() const { return FMenu; }
    bool IsOpen() const { return FMenu && FMenu->isVisible(); }

    // Opens the built menu below the owner (DropDownMenuPosition).
    void OpenBelowOwner();
    // Opens the built menu with its top-left corner at `global`.
    void OpenAt(QPoint global);

    // For the owner's mouse press handler: true when `press` is the press
    // that just closed the menu, should the platform hand it on to the
    // owner; the owner then ignores it and its release.
    bool IsClosingPress(const QMouseEvent* press) const;

signals:
    // An entry was chosen.
    void Chosen(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FOwner;
    QPointer<QMenu> FMenu;
    // The press on the owner that closed the menu.
    bool FHasClosingPress = false;
    quint64 FClosingPressTime = 0;
    QPointF FClosingPressPos;
};

} // namespace pyrax
