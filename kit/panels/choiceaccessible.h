#pragma once
// What screen readers learn about drop-downs, in the form Qt's AT-SPI bridge
// passes on: the name is the label, the chosen entry is the object's text
// (the Text interface: the bridge sends the Value text nowhere), and the
// entries are children, as in Qt's own combo box: a list whose items carry
// the selected state, there also while the menu is open. The painted
// drop-downs (IDropDownControl) use the parts below in the kit's interface
// of painted controls (kit/panels/kitaccessible.cpp); every QComboBox gets
// CreateComboBoxAccessible.

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QAccessible>
#include <QtWidgets/QWidget>

#include <map>
#include <vector>

class QComboBox;

namespace pyrax {

class IDropDownControl;

// The drop-down `control` is, or null: asked at every query, so a control
// being destroyed (no drop-down any more) is never reached through a part
// that is gone.
IDropDownControl* DropDownOf(QWidget* control);

// A read-only text without caret or selection: the entry a drop-down shows.
class TShownTextInterface : public QAccessibleTextInterface {
public:
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override;
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    virtual QString ShownEntry() const = 0;
};

// The objects of a painted drop-down's entries: the list, which is the
// control's one child, and in it an item per entry (an entry with a submenu
// holds its entries as items). Made on first use; registered with Qt until
// this goes with the control's interface.
class TDropDownNodes {
public:
    explicit TDropDownNodes(QWidget* control) : FControl(control) {}
    ~TDropDownNodes();
    TDropDownNodes(const TDropDownNodes&) = delete;
    TDropDownNodes& operator=(const TDropDownNodes&) = delete;

    // Where an entry stands: its index on each level; empty for the list.
    using TPath = std::vector<int>;

    QAccessibleInterface* List() const { return Node({}); }
    QAccessibleInterface* Node(const TPath& path) const;
    // Whether `face` is this control's list.
    bool IsList(const QAccessibleInterface* face) const;
    QWidget* Control() const { return FControl; }

private:
    QPointer<QWidget> FControl;
    mutable std::map<TPath, QAccessible::Id> FIds;
};

// The interface of a drop-down list.
QAccessibleInterface* CreateComboBoxAccessible(QComboBox* combo);

} // namespace pyrax
