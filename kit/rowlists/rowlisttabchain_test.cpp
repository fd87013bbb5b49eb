// The keyboard never gets caught in a row list: after rows were added
// (inserted in the middle or appended), Tab from any row goes on to the
// window's control after the list and Shift+Tab back to the one before it,
// for every kind of row list a window holds.

#include "kit/buttons/lvbutton.h"
#include "kit/rowlists/filterlistview.h"
#include "kit/rowlists/linefilterlistview.h"
#include "kit/rowlists/spinlistview.h"
#include "runtime/fileprops/fileproperties.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <functional>
#include <memory>

namespace pyrax {
namespace {

using testing::RunPendingEvents;

// A window as the dialogs hold a row list: a button, the list, a button.
struct TListWindow {
    explicit TListWindow(TRowListView* list) : List(list)
    {
        // Created in their order, so that the focus chain runs button, list, button.
        auto* layout = new QVBoxLayout(&Window);
        Before = new QPushButton(QStringLiteral("Before"), &Window);
        layout->addWidget(Before);
        layout->addWidget(List, 1);
        After = new QPushButton(QStringLiteral("After"), &Window);
        layout->addWidget(After);
        Window.resize(520, 700);
    }

    // The control that gets the focus after `key` (with `modifiers`) on the focused one.
    QWidget* Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(Window.focusWidget(), key, modifiers);
        return Window.focusWidget();
    }

    // Whether Tab (forward) or Shift+Tab from `start` reaches `target` within
    // as many presses as the window has controls, so a cycle inside the list fails.
    bool Reaches(QWidget* start, QWidget* target, bool forward)
    {
        start->setFocus(Qt::TabFocusReason);
        if (Window.focusWidget() != start)
            return false;
        const qsizetype limit = Window.findChildren<QWidget*>().size() + 2;
        for (qsizetype i = 0; i < limit; ++i) {
            if (Press(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier) == target)
                return true;
        }
        return false;
    }

    QWidget Window;
    TRowListView* List;
    QPushButton* Before = nullptr;
    QPushButton* After = nullptr;
};

// One kind of row list: how to make it and how a user adds a row behind
// row `index` with its add button.
struct TListKind {
    const char* Name;
    std::function<TRowListView*()> Make;
    std::function<TListRow*(TRowListView*, int)> Row;
};

template <class TView>
TListKind KindOf(const char* name, std::function<void(TView*)> prepare = {})
{
    return { name,
             [prepare] {
                 auto* view = new TView();
                 if (prepare)
                     prepare(view);
                 return view;
             },
             [](TRowListView* view, int index) { return static_cast<TView*>(view)->Item(index); } };
}

std::vector<TListKind> Kinds()
{
    return {
        KindOf<TVYXFilter>("file filter criteria",
                           [](TVYXFilter* view) {
                               for (TFileProperty p : { TFileProperty::sokName, TFileProperty::sokSize,
                                                        TFileProperty::sokModificationDate })
                                   view->DataList().Add(static_cast<int>(p), GetFilePropertyName(p));
                               view->ItemSettings().DefaultTextId = static_cast<int>(TFileProperty::sokName);
                               view->Clear();
                               view->UpdateLanguage();
                           }),
        KindOf<TVYXLineFilterListView>("line filter"),
        KindOf<TVYXSpinListView>("spin list"),
    };
}

class RowListTabChain : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        kind = Kinds()[static_cast<std::size_t>(GetParam())];
        window = std::make_unique<TListWindow>(kind.Make());
        ASSERT_TRUE(testing::ShowAndWait(&window->Window));
        QApplication::setActiveWindow(&window->Window);
    }

    TListRow* Row(int index) const { return kind.Row(window->List, index); }
    // A user clicks the add button of row `index`; the row comes with the event loop.
    void ClickAdd(int index)
    {
        QTest::mouseClick(Row(index)->AddButton(), Qt::LeftButton, {}, QPoint(4, 4));
        RunPendingEvents();
    }
    // Tab and Shift+Tab from each row's first and last control leave the list.
    void ExpectNoTrap()
    {
        for (int i = 0; i < window->List->Count(); ++i) {
            const QList<QWidget*> controls = Row(i)->TabControls();
            ASSERT_FALSE(controls.isEmpty());
            for (QWidget* start : { controls.first(), controls.last() }) {
                if (!start->isVisibleTo(&window->Window))
                    continue;
                EXPECT_TRUE(window->Reaches(start, window->After, true))
                    << kind.Name << ": Tab from row " << i + 1 << " (" << start->objectName().toStdString()
                    << ") never reaches the button after the list";
                EXPECT_TRUE(window->Reaches(start, window->Before, false))
                    << kind.Name << ": Shift+Tab from row " << i + 1 << " (" << start->objectName().toStdString()
                    << ") never reaches the button before the list";
            }
        }
    }

    testing::TPinnedDpi dpi{ 115 };
    TListKind kind;
    std::unique_ptr<TListWindow> window;
};

TEST_P(RowListTabChain, TabLeavesTheListAfterRowsWereInsertedBehindTheFirst)
{
    ClickAdd(0);
    ClickAdd(0);
    ASSERT_EQ(window->List->Count(), 3);
    ExpectNoTrap();
}

TEST_P(RowListTabChain, TabLeavesTheListAfterRowsWereAppendedAndDeleted)
{
    ClickAdd(0);
    ClickAdd(1);
    ClickAdd(2);
    QTest::mouseClick(Row(1)->DelButton(), Qt::LeftButton, {}, QPoint(4, 4));
    RunPendingEvents();
    ASSERT_EQ(window->List->Count(), 3);
    ExpectNoTrap();
}

TEST_P(RowListTabChain, TabWalksTheRowsInTheirOrder)
{
    ClickAdd(0);
    ClickAdd(0);
    // From the button before the list, Tab meets every row, top to bottom, then the button after it.
    window->Before->setFocus(Qt::TabFocusReason);
    int row = 0;
    QWidget* w = window->Before;
    for (int presses = 0; presses < 200 && w != window->After; ++presses) {
        w = window->Press(Qt::Key_Tab);
        for (int i = 0; i < window->List->Count(); ++i) {
            if (Row(i)->isAncestorOf(w)) {
                EXPECT_GE(i, row) << kind.Name << ": Tab went back from row " << row + 1 << " to row " << i + 1;
                row = i;
            }
        }
    }
    EXPECT_EQ(w, window->After) << kind.Name;
    EXPECT_EQ(row, window->List->Count() - 1) << kind.Name << ": the last row was never reached";
}

INSTANTIATE_TEST_SUITE_P(EveryRowList, RowListTabChain, ::testing::Range(0, 3));

} // namespace
} // namespace pyrax
