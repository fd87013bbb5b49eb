#include "kit/panels/indicatorkeeper.h"

#include "kit/base/indicatorcolors.h"
#include "kit/panels/gradientpanel.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>

#include <array>
#include <vector>

namespace pyrax {

namespace {

// The roles the keeper set on a control, as a QPalette.
constexpr const char* kSetColors = "pyraxIndicatorColors";
// Set on the views whose items' check boxes the keeper watches.
constexpr const char* kItemIndicators = "pyraxItemIndicators";

constexpr std::array kColorGroups = { QPalette::Active, QPalette::Inactive, QPalette::Disabled };
constexpr std::array kRoles = { QPalette::Base, QPalette::Text, QPalette::Window };

bool IsIndicatorControl(const QObject* object)
{
    return qobject_cast<const QCheckBox*>(object) || qobject_cast<const QRadioButton*>(object)
           || (object->isWidgetType() && object->property(kItemIndicators).toBool());
}

class TIndicatorKeeper : public QObject {
public:
    explicit TIndicatorKeeper(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

    void Adjust(QWidget& control)
    {
        if (FAdjusting)
            return;
        FAdjusting = true;
        QPalette colors = control.palette();
        // Give back the roles set last time that still hold their colour,
        // so the palette holds what the control takes from its parent.
        const QPalette set = control.property(kSetColors).value<QPalette>();
        QPalette::ResolveMask own = 0;
        for (const QPalette::ColorGroup group : kColorGroups) {
            for (const QPalette::ColorRole role : kRoles) {
                const QPalette::ResolveMask bit = RoleBit(group, role);
                if ((set.resolveMask() & bit) && (colors.resolveMask() & bit)
                    && colors.color(group, role) == set.color(group, role))
                    own |= bit;
            }
        }
        if (own != 0) {
            colors.setResolveMask(colors.resolveMask() & ~own);
            control.setPalette(colors);
            colors = control.palette();
        }
        const QPalette changed = ReadableIndicatorColors(colors, Grounds(control, colors));
        for (const QPalette::ColorGroup group : kColorGroups) {
            for (const QPalette::ColorRole role : kRoles) {
                if (changed.resolveMask() & RoleBit(group, role))
                    colors.setColor(group, role, changed.color(group, role));
            }
        }
        if (changed.resolveMask() != 0)
            control.setPalette(colors);
        control.setProperty(kSetColors, changed.resolveMask() != 0 ? QVariant::fromValue(changed) : QVariant());
        FAdjusting = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::PaletteChange:
        case QEvent::ParentChange:
            if (IsIndicatorControl(watched))
                Adjust(*static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static QPalette::ResolveMask RoleBit(QPalette::ColorGroup group, QPalette::ColorRole role)
    {
        QPalette probe;
        probe.setResolveMask(0);
        probe.setColor(group, role, Qt::black);
        return probe.resolveMask();
    }

    // What lies around the indicators: a view's items lie on its Base, a
    // tab's button on the tab the style paints in the bar's window and
    // button colours, any other button on its backdrop (both ends of a
    // gradient).
    static std::vector<QColor> Grounds(const QWidget& control, const QPalette& colors)
    {
        if (control.property(kItemIndicators).toBool())
            return { colors.color(QPalette::Base) };
        if (const auto* bar = qobject_cast<const QTabBar*>(control.parentWidget()))
            return { bar->palette().color(QPalette::Window), bar->palette().color(QPalette::Button) };
        const TBackdrop backdrop = FindBackdrop(&control);
        if (backdrop.TopColor.isValid() && backdrop.BottomColor.isValid())
            return { backdrop.TopColor, backdrop.BottomColor };
        return { backdrop.Color };
    }

    bool FAdjusting = false;
};

QPointer<TIndicatorKeeper> gIndicatorKeeper;

TIndicatorKeeper& Keeper()
{
    if (!gIndicatorKeeper)
        gIndicatorKeeper = new TIndicatorKeeper(qApp);
    return *gIndicatorKeeper;
}

} // namespace

void KeepIndicatorsReadable()
{
    if (!qApp)
        return;
    TIndicatorKeeper& keeper = Keeper();
    // Controls made before: the ones shown or polished already.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (IsIndicatorControl(widget))
            keeper.Adjust(*widget);
    }
}

void KeepItemIndicatorsReadable(QAbstractItemView& view)
{
    view.setProperty(kItemIndicators, true);
    if (qApp)
        Keeper().Adjust(view);
}

} // namespace pyrax
