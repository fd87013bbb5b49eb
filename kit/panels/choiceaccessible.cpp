/*
 * Builds the screen-reader view of drop-downs. For painted drop-downs, TDropDownNodes hands out
 * one registered TDropDownNodeAccessible per path of entry indices, and each node rebuilds its
 * entry from the control at every query, so a gone control or entry turns into an invalid node
 * instead of a stale one. For QComboBox, TComboBoxAccessible names the box by its label, reports
 * the shown entry through TShownTextInterface, and keeps the list's selection on the chosen entry.
 * That sync starts the first time a tool asks for the list.
 */
#include "kit/panels/choiceaccessible.h"

#include "kit/base/accessibility.h"
#include "kit/base/dropdowncontrol.h"

#include <QtCore/QRect>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <optional>
#include <utility>

namespace pyrax {

namespace {

// The list of a painted drop-down's entries (the empty path) or one entry.
// It reads the entries anew at every query, so a tool never meets an entry
// that is gone: an item whose entry went is invalid, and Qt's bridge then
// answers with nothing.
class TDropDownNodeAccessible : public QAccessibleInterface {
public:
    // `nodes` deletes every node it registered when it goes, so FNodes stays valid for as long as
    // this node is registered.
    TDropDownNodeAccessible(const TDropDownNodes* nodes, TDropDownNodes::TPath path)
        : FNodes(nodes)
        , FPath(std::move(path))
    {
    }

    bool isValid() const override { return Entry().has_value(); }
    // No QObject stands behind a node, so window() supplies the window from the control instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        const QWidget* control = FNodes->Control();
        return control && control->window() ? control->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // The list's parent is the control's own interface. An item's parent is the path without its
    // last index, e.g. {2,0} leads to {2}; that slice is reached only for a non-empty path.
    QAccessibleInterface* parent() const override
    {
        if (FPath.empty())
            return FNodes->Control() ? QAccessible::queryAccessibleInterface(FNodes->Control()) : nullptr;
        return FNodes->Node(TDropDownNodes::TPath(FPath.begin(), FPath.end() - 1));
    }
    // The bound comes from a fresh entry lookup. For example, from {1}, index 3 gives the node
    // {1,3} only while entry 1 still has at least four sub-entries.
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        TDropDownNodes::TPath path = FPath;
        path.push_back(index);
        return FNodes->Node(path);
    }
    int childCount() const override
    {
        const std::optional<TDropDownEntry> entry = Entry();
        return entry ? static_cast<int>(entry->Entries.size()) : 0;
    }
    // Only a node of the same control exactly one level deeper with the same leading indices
    // counts. For example, {2,5} under {2} gives 5, or -1 once entry 2 has five or fewer
    // sub-entries.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* node = dynamic_cast<const TDropDownNodeAccessible*>(child);
        if (!node || node->FNodes != FNodes || node->FPath.size() != FPath.size() + 1
            || !std::equal(FPath.begin(), FPath.end(), node->FPath.begin()))
            return -1;
        return node->FPath.back() < childCount() ? node->FPath.back() : -1;
    }
    // The list itself has no name; an item is named by its entry's text.
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || FPath.empty())
            return {};
        const std::optional<TDropDownEntry> entry = Entry();
        return entry ? entry->Text : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return FPath.empty() ? QAccessible::List : QAccessible::ListItem; }
    // A node is invalid once the control is no drop-down or the path leads nowhere. Both the list
    // and its items are invisible while the menu is closed or the control is hidden. Only enabled
    // entries without a submenu are selectable.
    QAccessible::State state() const override
    {
        QAccessible::State state;
        QWidget* control = FNodes->Control();
        IDropDownControl* dropDown = DropDownOf(control);
        const std::optional<TDropDownEntry> entry = Entry();
        if (!dropDown || !entry) {
            state.invalid = true;
            return state;
        }
        state.invisible = !dropDown->MenuVisible() || !control->isVisible();
        if (FPath.empty())
            return state;
        state.disabled = !entry->Enabled;
        state.expandable = !entry->Entries.empty();
        state.selectable = entry->Enabled && entry->Entries.empty();
        state.selected = entry->Chosen;
        return state;
    }

private:
    // The entry at the path (for the list: one holding the top level); none
    // once the control is gone or the path leads nowhere.
    std::optional<TDropDownEntry> Entry() const
    {
        // Copies the control's entries at each call and walks down the path. For path {1,0}, it
        // takes top-level entry 1, then that entry's entry 0.
        IDropDownControl* dropDown = DropDownOf(FNodes->Control());
        if (!dropDown)
            return std::nullopt;
        TDropDownEntry entry;
        entry.Entries = dropDown->Entries();
        for (const int index : FPath) {
            if (index < 0 || index >= static_cast<int>(entry.Entries.size()))
                return std::nullopt;
            // The element is moved into `inner` before `entry` is overwritten, because assigning
            // an element of `entry.Entries` straight to `entry` would read from the vector being
            // replaced.
            TDropDownEntry inner = std::move(entry.Entries[static_cast<size_t>(index)]);
            entry = std::move(inner);
        }
        return entry;
    }

    const TDropDownNodes* FNodes;
    TDropDownNodes::TPath FPath;
};

// The chosen entry of `combo` is the selected item of its list also while
// the list is closed (Qt selects it only as the list opens). Only the
// selection: moving the list's current item would report a highlight.
void SelectShownEntry(QComboBox* combo)
{
    // While the list is open, the list's own selection is left alone; without a view, selection
    // model or model there is nothing to sync.
    QAbstractItemView* view = combo->view();
    if (!view || view->isVisible() || !view->selectionModel() || !combo->model())
        return;
    const QModelIndex shown =
        combo->model()->index(combo->currentIndex(), combo->modelColumn(), combo->rootModelIndex());
    QItemSelectionModel* selection = view->selectionModel();
    // A currentIndex of -1 gives an invalid index, so the selection is cleared.
    if (!shown.isValid())
        selection->clearSelection();
    else if (!selection->isSelected(shown) || selection->selectedIndexes().size() != 1)
        selection->select(shown, QItemSelectionModel::ClearAndSelect);
}

// A drop-down list: named by its label (on Linux Qt names it by its value
// and leaves the label to a relation, which a name-only reader misses), its
// chosen entry the text; its list and, when editable, its edit are its
// children, as in Qt's own interface.
class TComboBoxAccessible : public QAccessibleWidget, public TShownTextInterface {
public:
    explicit TComboBoxAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = ListOpen();
        state.editable = Combo()->isEditable();
        return state;
    }

    using TShownTextInterface::text;
    // The name is Qt's own name, else the label stored in kLabelNameProperty, else the shown
    // entry. The Value text is the shown entry.
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            QString name = QAccessibleWidget::text(kind);
            if (name.isEmpty())
                name = Combo()->property(kLabelNameProperty).toString();
            return name.isEmpty() ? ShownEntry() : name;
        }
        if (kind == QAccessible::Value)
            return ShownEntry();
        return QAccessibleWidget::text(kind);
    }

    // Hands out the TShownTextInterface base as the text interface; every other type goes to Qt.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The list is always child 0; an editable box adds its line edit as child 1.
    int childCount() const override { return Editor() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        // Asking for the list also starts the watch and syncs the selection before the list's
        // interface is returned.
        if (index == 0) {
            QComboBox* combo = Combo();
            WatchShownEntry();
            SelectShownEntry(combo);
            return QAccessible::queryAccessibleInterface(combo->view());
        }
        if (index == 1 && Editor())
            return QAccessible::queryAccessibleInterface(Editor());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Children are matched by their QObject, so an interface without one is never a child
        // here.
        if (!child || !child->object())
            return -1;
        if (child->object() == Combo()->view())
            return 0;
        if (Editor() && child->object() == Editor())
            return 1;
        return -1;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A disabled box offers no actions of its own; Qt's are appended either way.
        if (widget()->isEnabled())
            names << showMenuAction() << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // Both actions only open the list, and only while it is closed; other actions go to Qt.
        if (action == showMenuAction() || action == pressAction()) {
            // The list is a popup: opening it returns at once.
            if (widget()->isEnabled() && !ListOpen())
                Combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

protected:
    // When editable, this is the edit's text, which can differ from currentText while the user
    // types.
    QString ShownEntry() const override { return Editor() ? Editor()->text() : Combo()->currentText(); }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
    QLineEdit* Editor() const { return Combo()->isEditable() ? Combo()->lineEdit() : nullptr; }
    bool ListOpen() const { return Combo()->view() && Combo()->view()->isVisible(); }

    // From the first time a tool asks for the list on, its selection follows
    // the chosen entry.
    void WatchShownEntry() const
    {
        // The flag is mutable because child() is const; it keeps the handler from being connected
        // twice. The connection uses `combo` as context, so it goes with the box.
        if (FWatching)
            return;
        FWatching = true;
        QComboBox* combo = Combo();
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { SelectShownEntry(combo); });
    }

    mutable bool FWatching = false;
};

} // namespace

IDropDownControl* DropDownOf(QWidget* control)
{
    // A null control, or one that does not implement IDropDownControl, gives null.
    return dynamic_cast<IDropDownControl*>(control);
}

// No selection exists, so any requested offsets are 0; null pointers are skipped.
void TShownTextInterface::selection(int, int* startOffset, int* endOffset) const
{
    if (startOffset)
        *startOffset = 0;
    if (endOffset)
        *endOffset = 0;
}

QString TShownTextInterface::text(int startOffset, int endOffset) const
{
    const QString shown = ShownEntry();
    // Offsets are clamped into the text, and a negative end means the end of the text. For
    // "Apple", (2, 10) gives "ple"; (7, 9) gives "".
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, shown.size());
    const qsizetype end = endOffset < 0 ? shown.size() : std::clamp<qsizetype>(endOffset, start, shown.size());
    return shown.mid(start, end - start);
}

int TShownTextInterface::characterCount() const
{
    return static_cast<int>(ShownEntry().size());
}

QRect TShownTextInterface::characterRect(int) const
{
    return {};
}

QString TShownTextInterface::attributes(int, int* startOffset, int* endOffset) const
{
    // One run covering the whole text, with no attributes.
    if (startOffset)
        *startOffset = 0;
    if (endOffset)
        *endOffset = characterCount();
    return {};
}

TDropDownNodes::~TDropDownNodes()
{
    // Drops every interface this control registered, by id.
    for (const auto& [path, id] : FIds)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* TDropDownNodes::Node(const TPath& path) const
{
    // A path gets one node, made and registered on first use; later calls return the same
    // registered interface.
    if (const auto found = FIds.find(path); found != FIds.end())
        return QAccessible::accessibleInterface(found->second);
    auto* node = new TDropDownNodeAccessible(this, path);
    FIds[path] = QAccessible::registerAccessibleInterface(node);
    return node;
}

bool TDropDownNodes::IsList(const QAccessibleInterface* face) const
{
    // False until the list has been made at least once.
    const auto found = FIds.find(TPath());
    return face && found != FIds.end() && QAccessible::accessibleInterface(found->second) == face;
}

QAccessibleInterface* CreateComboBoxAccessible(QComboBox* combo)
{
    return new TComboBoxAccessible(combo);
}

} // namespace pyrax
