// Tab into a group of radio buttons: it lands on the checked one from either
// side, follows a new choice, and reaches the group at all when nothing in
// it is checked or the checked one is disabled.

#include "kit/base/focusorder.h"

#include "testing/widgets.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

// An edit, three radio buttons of one group, an edit.
struct TRadioWindow {
    TRadioWindow()
    {
        auto* layout = new QVBoxLayout(&Window);
        Before = new QLineEdit(&Window);
        layout->addWidget(Before);
        auto* group = new QButtonGroup(&Window);
        for (int i = 0; i < 3; ++i) {
            auto* radio = new QRadioButton(u"Wahl %1"_s.arg(i), &Window);
            layout->addWidget(radio);
            group->addButton(radio);
            Radios.append(radio);
        }
        After = new QLineEdit(&Window);
        layout->addWidget(After);
        Group = group;
    }

    // The control Tab (or Shift+Tab) reaches from `from`.
    QWidget* TabFrom(QWidget* from, bool forward)
    {
        from->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        return QApplication::focusWidget();
    }

    QWidget Window;
    QLineEdit* Before = nullptr;
    QLineEdit* After = nullptr;
    QButtonGroup* Group = nullptr;
    QList<QAbstractButton*> Radios;
};

QString NameOf(const QWidget* widget)
{
    if (const auto* radio = qobject_cast<const QRadioButton*>(widget))
        return radio->text();
    return widget ? QString::fromLatin1(widget->metaObject()->className()) : u"nothing"_s;
}

TEST(RadioGroupTabStop, TabFromEitherSideLandsOnTheCheckedButton)
{
    const struct {
        int Checked;   // -1: none
        bool Disabled; // the checked one is disabled
        int Expected;  // the button Tab and Shift+Tab land on
    } cases[] = {
        { 1, false, 1 },
        { 2, false, 2 },
        { 0, false, 0 },
        // Nothing to enter at: Qt's own rule, the first button (which keeps
        // the stop once it had the focus).
        { -1, false, 0 },
        // A disabled choice takes no focus: the group stays reachable.
        { 1, true, 0 },
    };
    for (const auto& c : cases) {
        TRadioWindow w;
        if (c.Checked >= 0) {
            w.Radios.at(c.Checked)->setChecked(true);
            w.Radios.at(c.Checked)->setEnabled(!c.Disabled);
        }
        EnterRadioGroupAtChecked(w.Group->buttons());
        ASSERT_TRUE(testing::ShowAndWait(&w.Window));
        w.Window.activateWindow();
        EXPECT_EQ(NameOf(w.TabFrom(w.Before, true)), NameOf(w.Radios.at(c.Expected))) << "checked " << c.Checked;
        EXPECT_EQ(NameOf(w.TabFrom(w.After, false)), NameOf(w.Radios.at(c.Expected))) << "checked " << c.Checked;
    }
}

TEST(RadioGroupTabStop, ANewChoiceByClickOrArrowBecomesTheStop)
{
    TRadioWindow w;
    w.Radios.at(0)->setChecked(true);
    EnterRadioGroupAtChecked(w.Group->buttons());
    ASSERT_TRUE(testing::ShowAndWait(&w.Window));
    w.Window.activateWindow();

    w.Radios.at(2)->click();
    ASSERT_TRUE(w.Radios.at(2)->isChecked());
    EXPECT_EQ(NameOf(w.TabFrom(w.Before, true)), NameOf(w.Radios.at(2)));

    // The arrows move the choice within the group; Tab leaves it.
    QTest::keyClick(w.Radios.at(2), Qt::Key_Up);
    ASSERT_TRUE(w.Radios.at(1)->isChecked());
    EXPECT_EQ(NameOf(w.TabFrom(w.After, false)), NameOf(w.Radios.at(1)));
    EXPECT_EQ(NameOf(w.TabFrom(w.Radios.at(1), true)), NameOf(w.After));
}

} // namespace
} // namespace pyrax
