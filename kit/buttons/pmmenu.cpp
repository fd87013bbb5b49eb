/*
 * Turns a tree of menu entries into a QMenu and helps drop-down controls open it and read back the
 * choice. Every chooseable action carries its entry's number as data and reports it through a
 * callback; separators, submenu actions and the heading carry -1, so lookup by number skips them.
 * PmMenuEntries gives the same tree as plain entries without separators, and DropDownMenuPosition
 * keeps the menu inside the screen. TDropDownMenu reuses one parentless menu across builds,
 * forwards choices as its Chosen signal and watches presses to mark the one that closed the menu
 * on its owner.
 */
#include "kit/buttons/pmmenu.h"

#include "kit/base/imagelist.h"
#include "runtime/system/translation.h"

#include <QtGui/QActionGroup>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace pyrax {

namespace {

const QString kDelimiter = QStringLiteral("-");

// A caption as QAction shows it literally.
QString LiteralText(const QString& text)
{
    // Doubles each ampersand so QAction does not take it as a mnemonic marker: "A&B" becomes
    // "A&&B".
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The caption the menu shows for `item`.
QString MenuCaption(const TPmItemData& item)
{
    return item.Literal ? item.Caption : Tr(item.Caption);
}

// The test is made on the caption as shown, after any translation; literal captions are never
// separators.
bool IsMenuDelimiter(const TPmItemData& item, const QString& caption)
{
    return !item.Literal && caption == kDelimiter;
}

void FillLevel(QMenu& menu, const TPmItemDataList& items, const TImageList* images,
               const std::function<void(int)>& choose)
{
    // One exclusive group per menu level, created at the first radio entry and owned by the menu;
    // every radio entry of the level joins it, even across separators.
    QActionGroup* radios = nullptr;
    for (const TPmItemData& item : items) {
        const QString caption = MenuCaption(item);
        if (IsMenuDelimiter(item, caption)) {
            menu.addSeparator()->setData(-1);
            continue;
        }
        // Any entry with sub-entries becomes a submenu whatever its Kind, ID or Checked, and its
        // children are filled recursively with the same images and callback.
        if (!item.List.IsEmpty()) {
            QMenu* sub = menu.addMenu(LiteralText(caption));
            sub->menuAction()->setData(-1);
            sub->setEnabled(item.Enabled);
            if (images && images->IsValidIndex(item.ImageIndex))
                sub->setIcon(images->Icon(item.ImageIndex));
            FillLevel(*sub, item.List, images, choose);
            continue;
        }
        QAction* action = menu.addAction(LiteralText(caption));
        action->setData(item.ID);
        action->setEnabled(item.Enabled);
        switch (item.Kind) {
        case TPMItemKind::itkStandard:
            if (images && images->IsValidIndex(item.ImageIndex))
                action->setIcon(images->Icon(item.ImageIndex));
            break;
        case TPMItemKind::itkCheckbox:
            action->setCheckable(true);
            action->setChecked(item.Checked);
            break;
        case TPMItemKind::itkRadio:
            if (!radios) {
                radios = new QActionGroup(&menu);
                radios->setExclusive(true);
            }
            action->setCheckable(true);
            action->setChecked(item.Checked);
            radios->addAction(action);
            break;
        }
        const int id = item.ID;
        // The callback and number are captured by value, and the menu is the connection's context,
        // so the connection ends when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, &menu, [choose, id] {
            if (choose)
                choose(id);
        });
    }
}

} // namespace

void FillPmMenu(QMenu& menu, const TPmItemDataList& items, const QString& title, const TImageList* images,
                const std::function<void(int id)>& choose)
{
    menu.clear();
    // Submenus and radio groups of the previous build are children of the
    // menu; clear() leaves them.
    for (QObject* child : menu.children()) {
        if (qobject_cast<QMenu*>(child) || qobject_cast<QActionGroup*>(child))
            child->deleteLater();
    }
    menu.setSeparatorsCollapsible(false);
    if (!title.isEmpty()) {
        QAction* heading = menu.addAction(LiteralText(Tr(title)));
        // The heading carries -1 and is disabled, so it can never be found or triggered by number.
        heading->setData(-1);
        heading->setEnabled(false);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    FillLevel(menu, items, images, choose);
}

std::vector<TDropDownEntry> PmMenuEntries(const TPmItemDataList& items, const TPmItemData* chosen)
{
    std::vector<TDropDownEntry> entries;
    for (const TPmItemData& item : items) {
        TDropDownEntry entry;
        entry.Text = MenuCaption(item);
        if (IsMenuDelimiter(item, entry.Text))
            continue;
        entry.Enabled = item.Enabled;
        // Chosen compares addresses, so `chosen` must point into this very list; an equal entry of
        // a copy never matches.
        entry.Chosen = &item == chosen;
        entry.Entries = PmMenuEntries(item.List, chosen);
        entries.push_back(std::move(entry));
    }
    return entries;
}

QAction* FindPmAction(const QMenu& menu, int id)
{
    if (id == -1)
        return nullptr;
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindPmAction(*sub, id))
                return found;
            continue;
        }
        // Actions without data are skipped; submenu actions are searched into and never matched
        // themselves.
        if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

bool TriggerPmAction(QMenu* menu, int id)
{
    QAction* action = menu ? FindPmAction(*menu, id) : nullptr;
    if (!action || !action->isEnabled())
        return false;
    // The menu is hidden before the action fires, so the choice's handlers run with the menu
    // already closed.
    menu->hide();
    action->trigger();
    return true;
}

bool IsDropDownOpenKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
}

QPoint DropDownMenuPosition(const QRect& control, const QRect& available, QSize menuSize)
{
    // Below the control if it fits, otherwise from the control's middle downward or ending there,
    // then clamped into the area. Control at y 500, 20 high, area 1040 high, menu 200 by 600: 520
    // leaves 520, middle 510 leaves 530, so y = 510 - 600 = -90, clamped to 0; x = min(100, 1920 -
    // 200) = 100 for a control at x 100 in a 1920-wide area.
    const int availableBottom = available.y() + available.height();
    int y = control.y() + control.height();
    if (availableBottom - y < menuSize.height()) {
        const int middle = control.y() + control.height() / 2;
        y = availableBottom - middle >= menuSize.height() ? middle : middle - menuSize.height();
    }
    y = std::max(y, available.y());
    const int availableRight = available.x() + available.width();
    int x = std::min(control.x(), availableRight - menuSize.width());
    x = std::max(x, available.x());
    return QPoint(x, y);
}

TDropDownMenu::TDropDownMenu(QWidget* owner) : FOwner(owner)
{
}

TDropDownMenu::~TDropDownMenu()
{
    // The owner may be deleted from a handler of the choice, while the menu
    // is still delivering the event that chose.
    if (FMenu) {
        FMenu->hide();
        FMenu->deleteLater();
    }
}

QMenu* TDropDownMenu::Build(const TPmItemDataList& items, const QString& title, const TImageList* images)
{
    if (!FMenu) {
        // Without a parent, so that the menu outlives an owner deleted
        // while the menu delivers an event.
        FMenu = new QMenu;
        FMenu->setObjectName(QStringLiteral("pmDropDown"));
    }
    // The callback holds a guarded pointer, so a choice delivered after this object is destroyed
    // emits nothing.
    QPointer<TDropDownMenu> self(this);
    FillPmMenu(*FMenu, items, title, images, [self](int id) {
        if (self)
            emit self->Chosen(id);
    });
    FMenu->installEventFilter(this);
    for (QMenu* sub : FMenu->findChildren<QMenu*>())
        sub->installEventFilter(this);
    return FMenu;
}

void TDropDownMenu::OpenBelowOwner()
{
    if (!FMenu)
        return;
    const QRect global(FOwner->mapToGlobal(QPoint(0, 0)), FOwner->size());
    QScreen* screen = FOwner->screen();
    // Without a screen, the area starts at the owner's own top-left, so the menu is only kept from
    // reaching left of or above that point.
    const QRect available = screen ? screen->availableGeometry() : QRect(global.topLeft(), QSize(4096, 4096));
    FMenu->popup(DropDownMenuPosition(global, available, FMenu->sizeHint()));
}

void TDropDownMenu::OpenAt(QPoint global)
{
    if (FMenu)
        FMenu->popup(global);
}

bool TDropDownMenu::IsClosingPress(const QMouseEvent* press) const
{
    // Lets the owner recognise, by timestamp and global position, the press that the filter
    // recorded as closing the menu.
    return FHasClosingPress && press->timestamp() == FClosingPressTime && press->globalPosition() == FClosingPressPos;
}

bool TDropDownMenu::eventFilter(QObject* watched, QEvent* event)
{
    auto* popup = qobject_cast<QMenu*>(watched);
    if (popup && event->type() == QEvent::Show) {
        // Each time a menu shows, replay is switched back on, so a press that closed an earlier
        // opening does not affect the next one.
        popup->setAttribute(Qt::WA_NoMouseReplay, false);
    } else if (popup && event->type() == QEvent::MouseButtonPress) {
        // A press outside the open menu closes it. On the owner, Qt must not
        // hand the press on, or the owner would open the menu again.
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint global = press->globalPosition().toPoint();
        const QRect owner(FOwner->mapToGlobal(QPoint(0, 0)), FOwner->size());
        if (!popup->rect().contains(popup->mapFromGlobal(global)) && owner.contains(global)) {
            popup->setAttribute(Qt::WA_NoMouseReplay, true);
            FHasClosingPress = true;
            FClosingPressTime = press->timestamp();
            FClosingPressPos = press->globalPosition();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pyrax
