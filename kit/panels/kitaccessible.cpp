#include "kit/panels/kitaccessible.h"

#include "kit/base/accessibility.h"
#include "kit/base/dropdowncontrol.h"
#include "kit/panels/choiceaccessible.h"
#include "kit/panels/label.h"
#include "kit/panels/mouseeventpanel.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

namespace pyrax {

namespace {

// Carries out an assistive tool's press once its call has returned, as Qt's
// push button does: what the click opens (a modal window with a loop of its
// own) must not hold the tool's call until it closes. Dropped when the
// control goes first.
template <class TControl>
void ClickLater(TControl* control)
{
    QMetaObject::invokeMethod(
        control, [control] { control->ClickByKeyboard(); }, Qt::QueuedConnection);
}

// A painted control. A drop-down (the button and the link label) answers as
// a combo box while it shows a choice, as a menu button while its caption is
// its name, with the list of its entries as its child; the
// other controls answer through the Own... hooks. Whether the control is a
// drop-down is asked at every query: the interface may be made while the
// control is still being built.
class TPaintedAccessible : public QAccessibleWidget, public TShownTextInterface {
public:
    TPaintedAccessible(QWidget* control, QAccessible::Role role) : QAccessibleWidget(control, role), FNodes(control) {}

    QAccessible::Role role() const final
    {
        if (IDropDownControl* dropDown = DropDown())
            return TellsChoice(*dropDown) ? QAccessible::ComboBox : QAccessible::ButtonMenu;
        return OwnRole();
    }

    QAccessible::State state() const final
    {
        QAccessible::State state = OwnState();
        if (IDropDownControl* dropDown = DropDown()) {
            state.readOnly = false;
            state.hasPopup = true;
            state.expandable = true;
            state.expanded = dropDown->MenuVisible();
        }
        return state;
    }

    using TShownTextInterface::text;
    QString text(QAccessible::Text kind) const final
    {
        if (!DropDown())
            return OwnText(kind);
        if (kind == QAccessible::Name) {
            const QString name = KitControlName(*this);
            return name.isEmpty() ? ShownEntry() : name;
        }
        if (kind == QAccessible::Description)
            return KitControlDescription(*this);
        if (kind == QAccessible::Value)
            return ShownEntry();
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) final
    {
        if (type == QAccessible::TextInterface)
            return role() == QAccessible::ComboBox ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const final { return DropDown() ? 1 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const final
    {
        if (DropDown())
            return index == 0 ? FNodes.List() : nullptr;
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const final
    {
        if (DropDown())
            return FNodes.IsList(child) ? 0 : -1;
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const final
    {
        return DropDown() ? nullptr : QAccessibleWidget::childAt(x, y);
    }

    QStringList actionNames() const final
    {
        QStringList names;
        if (widget()->isEnabled()) {
            if (DropDown())
                names << showMenuAction() << pressAction();
            else
                names << OwnActionNames();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) final
    {
        if (!widget()->isEnabled())
            return;
        if (IDropDownControl* dropDown = DropDown()) {
            if (action == showMenuAction() || action == pressAction()) {
                // The menu is a popup: opening it returns at once.
                if (!dropDown->MenuVisible())
                    dropDown->OpenMenu();
                return;
            }
        } else if (DoOwnAction(action)) {
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const final
    {
        if (action == pressAction() || action == toggleAction())
            return { QStringLiteral("Space") };
        if (action == showMenuAction())
            return { QStringLiteral("Alt+Down") };
        return QAccessibleWidget::keyBindingsForAction(action);
    }

protected:
    virtual QAccessible::Role OwnRole() const = 0;
    virtual QAccessible::State OwnState() const { return QAccessibleWidget::state(); }
    virtual QString OwnText(QAccessible::Text kind) const = 0;
    virtual QStringList OwnActionNames() const = 0;
    // Runs `action` when it is the control's own; false otherwise.
    virtual bool DoOwnAction(const QString& action) = 0;

    QString ShownEntry() const override
    {
        IDropDownControl* dropDown = DropDown();
        return dropDown ? dropDown->ShownText() : QString();
    }

private:
    IDropDownControl* DropDown() const { return DropDownOf(widget()); }

    // A drop-down is a combo box while it shows its choice, or a fixed
    // caption that says more than its name (a state beside its label); one
    // whose caption is its name is a menu button.
    bool TellsChoice(IDropDownControl& dropDown) const
    {
        if (dropDown.ShowsChoice())
            return true;
        const QString shown = dropDown.ShownText();
        return !shown.isEmpty() && shown != KitControlName(*this);
    }

    TDropDownNodes FNodes;
};

// The painted buttons, toggles and check boxes.
class TKitButtonAccessible : public TPaintedAccessible {
public:
    explicit TKitButtonAccessible(TMouseEventPanel* button) : TPaintedAccessible(button, RoleOf(button)) {}

protected:
    QAccessible::Role OwnRole() const override { return RoleOf(Button()); }

    QAccessible::State OwnState() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const TMouseEventPanel* control = Button();
        if (control->isCheckable()) {
            state.checkable = true;
            state.checked = control->isChecked();
        }
        state.pressed = control->isDown();
        return state;
    }

    QString OwnText(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return KitControlName(*this);
        if (kind == QAccessible::Description)
            return KitControlDescription(*this);
        return QAccessibleWidget::text(kind);
    }

    QStringList OwnActionNames() const override
    {
        if (Button()->isCheckable())
            return { toggleAction(), pressAction() };
        return { pressAction() };
    }

    bool DoOwnAction(const QString& action) override
    {
        if (action != pressAction() && action != toggleAction())
            return false;
        ClickLater(Button());
        return true;
    }

private:
    static QAccessible::Role RoleOf(const TMouseEventPanel* button)
    {
        return button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    TMouseEventPanel* Button() const { return static_cast<TMouseEventPanel*>(widget()); }
};

// The painted labels: a text, or a link that acts on a press.
class TKitLabelAccessible : public TPaintedAccessible {
public:
    explicit TKitLabelAccessible(TCustomVYXLabel* label) : TPaintedAccessible(label, RoleOf(label)) {}

protected:
    // A label becomes a link once a window connects its Click.
    QAccessible::Role OwnRole() const override { return RoleOf(Label()); }

    QAccessible::State OwnState() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (OwnRole() == QAccessible::StaticText)
            state.readOnly = true;
        return state;
    }

    QString OwnText(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            if (Label()->property(kAccessibleNameTextProperty).isValid())
                return Label()->accessibleName();
            QString name = Label()->property(kLabelNameProperty).toString();
            if (name.isEmpty())
                name = QAccessibleWidget::text(kind);
            return name.isEmpty() ? Label()->Caption() : name;
        }
        if (kind == QAccessible::Description) {
            const QString description = QAccessibleWidget::text(kind);
            if (!description.isEmpty() || Label()->toolTip() == Label()->Caption())
                return description;
            return Label()->toolTip();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList OwnActionNames() const override
    {
        if (OwnRole() == QAccessible::Link)
            return { pressAction() };
        return {};
    }

    bool DoOwnAction(const QString& action) override
    {
        auto* link = qobject_cast<TVYXLabel*>(widget());
        if (!link || action != pressAction())
            return false;
        ClickLater(link);
        return true;
    }

private:
    static QAccessible::Role RoleOf(const TCustomVYXLabel* label)
    {
        const auto* link = qobject_cast<const TVYXLabel*>(label);
        return link && link->IsClickable() ? QAccessible::Link : QAccessible::StaticText;
    }

    TCustomVYXLabel* Label() const { return static_cast<TCustomVYXLabel*>(widget()); }
};

// The page control that shows `widget` as a page, and its tab; null and -1
// for any other widget.
std::pair<QTabWidget*, int> PageTabOf(QWidget* widget)
{
    auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(widget) : -1;
    return { index >= 0 ? tabs : nullptr, index };
}

// A plain widget that no other interface claims. Qt presents it as a client
// area, which the bus shows as a "filler": a top-level window is a window
// (a frame, named by its title); a panel marked as a group and a page of a
// page control are groups, a page named by its tab; a container whose focus
// goes to another control (a page control to its tabs) is no focus stop of
// its own. Asked at every query: a panel may be marked after it was made.
class TPlainWidgetAccessible : public QAccessibleWidget {
public:
    explicit TPlainWidgetAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}

    QAccessible::Role role() const override
    {
        QWidget* w = widget();
        if (w->isWindow() && w->windowType() == Qt::Window)
            return QAccessible::Window;
        if (w->property(kAccessibleGroupProperty).toBool() || PageTabOf(w).first)
            return QAccessible::Grouping;
        return QAccessibleWidget::role();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->focusProxy())
            state.focusable = false;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || !text.isEmpty())
            return text;
        if (const auto [tabs, index] = PageTabOf(widget()); tabs) {
            // As Qt reads a caption: a single "&" marks the shortcut.
            text = tabs->tabText(index);
            text.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
        }
        return text;
    }
};

QAccessibleInterface* KitAccessible(const QString& className, QObject* object)
{
    // Asked for each class of an object, the most derived first: a widget
    // reaches "QWidget" only when no interface claimed a class of its own.
    if (className == QLatin1String("QWidget") && object->isWidgetType())
        return new TPlainWidgetAccessible(static_cast<QWidget*>(object));
    if (auto* button = qobject_cast<TMouseEventPanel*>(object))
        return new TKitButtonAccessible(button);
    if (auto* label = qobject_cast<TCustomVYXLabel*>(object))
        return new TKitLabelAccessible(label);
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return CreateComboBoxAccessible(combo);
    return nullptr;
}

} // namespace

void InstallKitAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(KitAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace pyrax
