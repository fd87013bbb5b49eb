#include "kit/panels/indicatorkeeper.h"

#include "kit/base/contrast.h"
#include "kit/base/indicatorcolors.h"
#include "kit/panels/gradientpanel.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeView>

#include <array>
#include <vector>

namespace pyrax {

namespace {

// The roles the keeper set on a control, as a QPalette.
constexpr const char* kSetColors = "pyraxIndicatorColors";
// Set on the trees whose branch arrows the keeper coloured, as a QPalette.
constexpr const char* kSetArrows = "pyraxBranchArrowColors";
// The style draws a tree's branch arrows in its window text colour on its
// Base: a tree with a dark Base on a light panel would get dark arrows.
constexpr double kArrowsShow = 3.0;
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

    // Gives a tree's branch arrows its item text colour where its window
    // text does not read on its Base; its header keeps the window text it
    // had (it stands on the button colours).
    void AdjustArrows(QTreeView& tree)
    {
        if (FAdjusting)
            return;
        FAdjusting = true;
        GiveBackWindowText(tree);
        QHeaderView* header = tree.header();
        if (header)
            GiveBackWindowText(*header);
        QPalette colors = tree.palette();
        const QPalette before = colors;
        QPalette arrows;
        arrows.setResolveMask(0);
        // A disabled tree's arrows are dim on purpose.
        for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
            const QColor base = colors.color(group, QPalette::Base);
            if (ContrastRatio(colors.color(group, QPalette::WindowText), base) >= kArrowsShow)
                continue;
            const QColor arrow = ReadableTextColor(colors.color(group, QPalette::Text), { base });
            colors.setColor(group, QPalette::WindowText, arrow);
            arrows.setColor(group, QPalette::WindowText, arrow);
        }
        if (arrows.resolveMask() != 0) {
            tree.setPalette(colors);
            if (header) {
                QPalette headerColors = header->palette();
                QPalette kept;
                kept.setResolveMask(0);
                for (const QPalette::ColorGroup group : kColorGroups) {
                    headerColors.setColor(group, QPalette::WindowText, before.color(group, QPalette::WindowText));
                    kept.setColor(group, QPalette::WindowText, before.color(group, QPalette::WindowText));
                }
                header->setPalette(headerColors);
                header->setProperty(kSetArrows, QVariant::fromValue(kept));
            }
        }
        tree.setProperty(kSetArrows, arrows.resolveMask() != 0 ? QVariant::fromValue(arrows) : QVariant());
        FAdjusting = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::PaletteChange:
        case QEvent::ParentChange:
            // Arrows first: the indicators are worked out on the final colours.
            if (auto* tree = qobject_cast<QTreeView*>(watched))
                AdjustArrows(*tree);
            if (IsIndicatorControl(watched))
                Adjust(*static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Takes back the window text colours the keeper gave `widget` that it
    // still holds, so it shows what it takes from its parent again.
    static void GiveBackWindowText(QWidget& widget)
    {
        const QPalette set = widget.property(kSetArrows).value<QPalette>();
        if (set.resolveMask() == 0)
            return;
        QPalette colors = widget.palette();
        QPalette::ResolveMask own = 0;
        for (const QPalette::ColorGroup group : kColorGroups) {
            const QPalette::ResolveMask bit = RoleBit(group, QPalette::WindowText);
            if ((set.resolveMask() & bit) && (colors.resolveMask() & bit)
                && colors.color(group, QPalette::WindowText) == set.color(group, QPalette::WindowText))
                own |= bit;
        }
        widget.setProperty(kSetArrows, QVariant());
        if (own == 0)
            return;
        colors.setResolveMask(colors.resolveMask() & ~own);
        widget.setPalette(colors);
    }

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
        // Arrows first: the indicators are worked out on the final colours.
        if (auto* tree = qobject_cast<QTreeView*>(widget))
            keeper.AdjustArrows(*tree);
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
