#include "kit/panels/kitaccessible.h"

#include "kit/base/accessibility.h"
#include "kit/base/dropdowncontrol.h"
#include "kit/panels/label.h"
#include "kit/panels/mouseeventpanel.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace pyrax {

namespace {

// The name a window gave the control, else the one its label gives it, else
// its own accessible name, else its caption, else its hint.
QString ControlName(const QAccessibleWidget& face, const QWidget* widget)
{
    if (widget->property(kAccessibleNameTextProperty).isValid())
        return widget->accessibleName();
    QString name = widget->property(kLabelNameProperty).toString();
    if (!name.isEmpty())
        return name;
    name = face.QAccessibleWidget::text(QAccessible::Name);
    if (name.isEmpty())
        name = widget->property("Caption").toString();
    if (name.isEmpty())
        name = widget->toolTip();
    return name;
}

// The hint as the description, unless it is the name already.
QString ControlDescription(const QAccessibleWidget& face, const QWidget* widget)
{
    QString description = face.QAccessibleWidget::text(QAccessible::Description);
    if (description.isEmpty() && widget->toolTip() != ControlName(face, widget))
        description = widget->toolTip();
    return description;
}

// The painted buttons, toggles, check boxes and the drop-down button.
class TKitButtonAccessible : public QAccessibleWidget {
public:
    explicit TKitButtonAccessible(TMouseEventPanel* button) : QAccessibleWidget(button, RoleOf(button)) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const TMouseEventPanel* control = Button();
        if (control->isCheckable()) {
            state.checkable = true;
            state.checked = control->isChecked();
        }
        state.pressed = control->isDown();
        if (role() == QAccessible::ButtonMenu)
            state.hasPopup = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return ControlName(*this, widget());
        if (kind == QAccessible::Description)
            return ControlDescription(*this, widget());
        if (kind == QAccessible::Value) {
            if (auto* dropDown = dynamic_cast<IDropDownControl*>(widget()))
                return dropDown->ShownText();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            if (role() == QAccessible::ButtonMenu)
                names << showMenuAction();
            else if (Button()->isCheckable())
                names << toggleAction();
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (!widget()->isEnabled())
            return;
        if (action == showMenuAction()) {
            if (auto* dropDown = dynamic_cast<IDropDownControl*>(widget()); dropDown && !dropDown->MenuVisible())
                dropDown->OpenMenu();
            return;
        }
        if (action == pressAction() || action == toggleAction()) {
            Button()->ClickByKeyboard();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction() || action == toggleAction())
            return { QStringLiteral("Space") };
        if (action == showMenuAction())
            return { QStringLiteral("Alt+Down") };
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    static QAccessible::Role RoleOf(const TMouseEventPanel* button)
    {
        if (dynamic_cast<const IDropDownControl*>(button))
            return QAccessible::ButtonMenu;
        return button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    TMouseEventPanel* Button() const { return static_cast<TMouseEventPanel*>(widget()); }
};

// The painted labels: a text, a link that acts on a press, or the drop-down
// link label.
class TKitLabelAccessible : public QAccessibleWidget {
public:
    explicit TKitLabelAccessible(TCustomVYXLabel* label) : QAccessibleWidget(label, RoleOf(label)) {}

    QAccessible::Role role() const override
    {
        // A label becomes a link once a window connects its Click.
        return RoleOf(Label());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (role() == QAccessible::ButtonMenu)
            state.hasPopup = true;
        if (role() == QAccessible::StaticText)
            state.readOnly = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            if (Label()->property(kAccessibleNameTextProperty).isValid())
                return Label()->accessibleName();
            QString name = Label()->property(kLabelNameProperty).toString();
            if (name.isEmpty())
                name = QAccessibleWidget::text(kind);
            return name.isEmpty() ? Label()->Caption() : name;
        }
        if (kind == QAccessible::Value) {
            if (auto* dropDown = dynamic_cast<IDropDownControl*>(widget()))
                return dropDown->ShownText();
        }
        if (kind == QAccessible::Description) {
            const QString description = QAccessibleWidget::text(kind);
            if (!description.isEmpty() || Label()->toolTip() == Label()->Caption())
                return description;
            return Label()->toolTip();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            if (role() == QAccessible::ButtonMenu)
                names << showMenuAction() << pressAction();
            else if (role() == QAccessible::Link)
                names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (!widget()->isEnabled())
            return;
        if (auto* dropDown = dynamic_cast<IDropDownControl*>(widget())) {
            if ((action == showMenuAction() || action == pressAction()) && !dropDown->MenuVisible()) {
                dropDown->OpenMenu();
                return;
            }
        } else if (auto* link = qobject_cast<TVYXLabel*>(widget()); link && action == pressAction()) {
            link->ClickByKeyboard();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    static QAccessible::Role RoleOf(const TCustomVYXLabel* label)
    {
        if (dynamic_cast<const IDropDownControl*>(label))
            return QAccessible::ButtonMenu;
        const auto* link = qobject_cast<const TVYXLabel*>(label);
        return link && link->IsClickable() ? QAccessible::Link : QAccessible::StaticText;
    }

    TCustomVYXLabel* Label() const { return static_cast<TCustomVYXLabel*>(widget()); }
};

// A drop-down list: named by its label (on Linux Qt names it by its value
// and leaves the label to a relation, which a name-only reader misses), its
// chosen entry the value.
class TComboBoxAccessible : public QAccessibleWidget {
public:
    explicit TComboBoxAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = Combo()->view() && Combo()->view()->isVisible();
        state.editable = Combo()->isEditable();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            QString name = QAccessibleWidget::text(kind);
            if (name.isEmpty())
                name = Combo()->property(kLabelNameProperty).toString();
            return name.isEmpty() ? ValueText() : name;
        }
        if (kind == QAccessible::Value)
            return ValueText();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << showMenuAction() << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if ((action == showMenuAction() || action == pressAction()) && widget()->isEnabled()) {
            Combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
    QString ValueText() const { return Combo()->isEditable() ? Combo()->lineEdit()->text() : Combo()->currentText(); }
};

QAccessibleInterface* KitAccessible(const QString&, QObject* object)
{
    if (auto* button = qobject_cast<TMouseEventPanel*>(object))
        return new TKitButtonAccessible(button);
    if (auto* label = qobject_cast<TCustomVYXLabel*>(object))
        return new TKitLabelAccessible(label);
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return new TComboBoxAccessible(combo);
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
