/*
 * Drives the action list window through its real widgets and checks the result in the engine's
 * list, the tree's rows, the current row, the commands' enabled state and the messages recorded
 * since the last Take. The widgets used are the add button's menu, mouse clicks on rows and check
 * boxes, keys on the tree, the window's buttons and raw drag events. The fixture shows one window
 * per test and keeps its tree and model. Helpers turn the tree into a short string and rename
 * actions through the engine so those strings stay readable. Tests empty the recorder just before
 * the step they check, so only that step's messages are compared.
 */
#include "ui/actions/actionlistwindow.h"

#include "ui/actions/actiontreemodel.h"
#include "ui/actions/actiontreeview.h"
#include "ui/actions/actionwindows_test.h"

#include "kit/buttons/cmdimage.h"
#include "kit/buttons/dropdownbutton.h"
#include "testing/widgets.h"

#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <functional>

namespace pyrax {
namespace {

using OT = TOperationType;
using C = TActionListCommand;
using testing::ActionWindowsTest;
using testing::FindChildByName;
using testing::Msgs;
using testing::TMessageRecorder;

class ActionListWindow : public ActionWindowsTest {
protected:
    void SetUp() override
    {
        ActionWindowsTest::SetUp();
        Window = Make<TFormActionList>();
        Window->resize(420, 420);
        // The window must be shown and laid out before rows have valid visual rectangles for the
        // mouse helpers to click.
        ASSERT_TRUE(testing::ShowAndWait(Window));
        Tree = Window->Tree();
        Model = Window->Model();
        // The recorder is made after the window is shown, so messages sent while building and
        // showing the window are not in it.
        Recorder = std::make_unique<TMessageRecorder>();
    }
    void TearDown() override
    {
        // Released before the base class tears down, the reverse of the order in SetUp.
        Recorder.reset();
        ActionWindowsTest::TearDown();
    }

    // Chooses `op` in the add menu as the user does.
    TSerInfo* Add(OT op)
    {
        // The menu item's id is the operation type's integer value; the function returns whatever
        // the engine has selected afterwards, which the tests check is the new action.
        EXPECT_TRUE(Window->AddButton()->TriggerMenuItem(static_cast<int>(op))) << static_cast<int>(op);
        return List().SelInfo();
    }
    // Clicks the row of `action`.
    void ClickRow(const TSerInfo* action)
    {
        // The click point is a quarter of the row's width right of its centre; the rectangle is
        // valid only for a row that is laid out and visible.
        const QRect rect = Tree->visualRect(Model->IndexOf(action));
        ASSERT_TRUE(rect.isValid());
        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          rect.center() + QPoint(rect.width() / 4, 0));
    }
    void Key(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The keys are commands on the tree, so the tree takes the focus before the key is sent to
        // it.
        Tree->setFocus();
        QTest::keyClick(Tree, static_cast<Qt::Key>(keyCode), modifiers);
    }
    // The tree's rows: captions, children in brackets, "-" after an unticked row.
    QString Rows(const QModelIndex& parent = {}) const
    {
        // Example: a group "r" holding an unticked "x" and a ticked "y", followed by a ticked "z",
        // gives "r(x- y) z".
        QStringList parts;
        for (int row = 0; row < Model->rowCount(parent); ++row) {
            const QModelIndex index = Model->index(row, 0, parent);
            QString part = index.data().toString();
            // Any state other than fully Checked, partial included, is written as unticked.
            if (index.data(Qt::CheckStateRole).toInt() != Qt::Checked)
                part += QLatin1Char('-');
            if (Model->rowCount(index) > 0)
                part += QLatin1Char('(') + Rows(index) + QLatin1Char(')');
            parts << part;
        }
        return parts.join(QLatin1Char(' '));
    }
    // Renames `action` through the engine, so the rows are easy to read.
    void Name(TSerInfo* action, const char* caption)
    {
        // The model is synced right away so the following Rows call reads the new caption.
        List().RenameAction(QString::fromLatin1(caption), action);
        Model->Sync();
    }
    // Clicks the window's button `name`.
    void ClickButton(const char* name)
    {
        auto* button = FindChildByName<TVYXImageButton>(Window, QString::fromLatin1(name));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Null when the tree has no current index, as after the last row is deleted.
    TSerInfo* Current() const { return Model->ActionAt(Tree->currentIndex()); }
    bool Enabled(C command) const { return Window->Command(command)->isEnabled(); }

    TFormActionList* Window = nullptr;
    TActionTreeView* Tree = nullptr;
    TActionTreeModel* Model = nullptr;
    std::unique_ptr<TMessageRecorder> Recorder;
};

TEST_F(ActionListWindow, AddsEachGroupKindAndAChildIntoIt)
{
    // The six group kinds; each is added to an emptied list and must take a line action as its
    // child.
    const OT groups[] = { OT::otLineFilter,  OT::otTextFilter,      OT::otVariableFilter,
                          OT::otAreaLimiter, OT::otVariableLimiter, OT::otRepeater };
    for (const OT group : groups) {
        SCOPED_TRACE(static_cast<int>(group));
        List().ClearList();
        // Drops the messages of clearing, so only those of the add are compared.
        Recorder->Take();
        TSerInfo* parent = Add(group);
        ASSERT_TRUE(parent);
        EXPECT_EQ(Recorder->Take(), (Msgs{ kTree, kList, kSel, kPreview, kPreview }));
        EXPECT_EQ(Current(), parent);
        // Adding through the menu leaves the keyboard focus in the tree.
        EXPECT_TRUE(Tree->hasFocus());

        // With the group selected, the add menu puts the new action into it.
        TSerInfo* child = Add(OT::otLineTextReplace);
        EXPECT_EQ(child->Parent(), parent);
        EXPECT_EQ(Recorder->Take(), (Msgs{ kTree, kList, kSel, kPreview, kPreview }));
        EXPECT_EQ(Current(), child);
        // The group is expanded, so its new child is visible.
        EXPECT_TRUE(Tree->isExpanded(Model->IndexOf(parent)));
        EXPECT_EQ(Model->IndexOf(child).parent(), Model->IndexOf(parent));
        // Both rows are ticked after an add, so the string has no "-".
        EXPECT_EQ(Rows(), GetOperationTypeText(group) + QStringLiteral("(")
                              + GetOperationTypeText(OT::otLineTextReplace) + QStringLiteral(")"));
    }
    // A whole-text action does not go into a line filter: it goes after it.
    List().ClearList();
    // The whole-text action is added while the filter is selected, yet it lands at top level with
    // the filter still first.
    TSerInfo* filter = Add(OT::otLineFilter);
    TSerInfo* text = Add(OT::otTextReplace);
    EXPECT_EQ(text->Parent(), nullptr);
    EXPECT_EQ(List().Actions().front(), filter);
}

TEST_F(ActionListWindow, SelectingARowAnnouncesIt)
{
    TSerInfo* a = Add(OT::otTextReplace);
    TSerInfo* b = Add(OT::otTextInsert);
    ASSERT_EQ(Current(), b);
    // Empties the recorder so only the click's messages are compared.
    Recorder->Take();
    ClickRow(a);
    EXPECT_EQ(List().SelInfo(), a);
    // Selection from the tree goes through the engine: the click and the Down key below each give
    // the same four messages.
    EXPECT_EQ(Recorder->Take(), (Msgs{ kTree, kList, kSel, kPreview }));
    Key(Qt::Key_Down);
    EXPECT_EQ(List().SelInfo(), b);
    EXPECT_EQ(Recorder->Take(), (Msgs{ kTree, kList, kSel, kPreview }));
}

TEST_F(ActionListWindow, NoRowIsRenamedInPlace)
{
    // Renaming is the rename window's job (tested with the program); the
    // row itself never turns into an edit, by key or by double click.
    TSerInfo* action = Add(OT::otTextReplace);
    Key(Qt::Key_F2);
    QCoreApplication::processEvents();
    // An in-place editor would be a QLineEdit child of the viewport.
    EXPECT_EQ(Tree->viewport()->findChild<QLineEdit*>(), nullptr);
    const QRect rect = Tree->visualRect(Model->IndexOf(action));
    const QPoint at = rect.center() + QPoint(rect.width() / 4, 0);
    // A single click first makes the row current, so the double click hits a selected row, as a
    // user's would.
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(Tree->viewport()->findChild<QLineEdit*>(), nullptr);
    // The caption is still the operation's default text.
    EXPECT_EQ(action->Caption(), GetOperationTypeText(OT::otTextReplace));
}

TEST_F(ActionListWindow, DuplicatesCopiesAndPastes)
{
    TSerInfo* group = Add(OT::otRepeater);
    TSerInfo* inner = Add(OT::otTextReplace);
    Name(group, "r");
    Name(inner, "x");
    // The child is unticked through the engine, so the copies show that the check state is copied
    // too.
    List().SetActionChecked(inner, false);
    Model->Sync();
    // The group is selected, so Ctrl+D duplicates the whole group with its child.
    ClickRow(group);
    Recorder->Take();

    Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Recorder->Take(), (Msgs{ kTree, kList, kSel, kPreview }));
    // The duplicate sits right after the original, with the same captions and the child still
    // unticked.
    EXPECT_EQ(Rows(), QStringLiteral("r(x-) r(x-)"));
    TSerInfo* copy = Current();
    EXPECT_NE(copy, group);
    EXPECT_TRUE(Tree->isExpanded(Model->IndexOf(copy))) << "the copied group shows what it holds";
    EXPECT_EQ(List().Actions()[1], copy);

    // Copy the inner action, paste it while the copy is selected: into the copy.
    ClickRow(inner);
    // Paste stays disabled until something has been copied to the window's clipboard.
    EXPECT_FALSE(Enabled(C::acPaste));
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Enabled(C::acPaste));
    ClickRow(copy);
    Recorder->Take();
    // With the copied group current, paste puts the clipboard action into it, after its existing
    // child.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Recorder->Take(), (Msgs{ kTree, kList, kSel, kPreview }));
    EXPECT_EQ(Rows(), QStringLiteral("r(x-) r(x- x-)"));
    EXPECT_EQ(Current()->Parent(), copy);

    // The clipboard is a copy of its own: deleting the original leaves it.
    List().DeleteAction(group);
    // The clipboard still holds its own copy, so pasting again adds a third child to the remaining
    // group.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Rows(), QStringLiteral("r(x- x- x-)"));
}

TEST_F(ActionListWindow, DeletesAndFocusesANeighbour)
{
    TSerInfo* group = Add(OT::otAreaLimiter);
    TSerInfo* child = Add(OT::otTextRemove);
    // The line action went into the area limiter because the limiter was selected when it was
    // added.
    ASSERT_EQ(child->Parent(), group);
    Recorder->Take();
    // Deleting the child makes its parent the current row.
    Key(Qt::Key_Delete);
    EXPECT_EQ(Recorder->Take(), (Msgs{ kTree, kList, kSel, kPreview, kPreview }));
    EXPECT_EQ(Current(), group);
    EXPECT_EQ(Model->rowCount(Model->IndexOf(group)), 0);

    // The button deletes the now empty group; with the list empty the sequence has no kSel, and
    // Delete and Clear are disabled.
    ClickButton("btnDeleteAction");
    EXPECT_EQ(Recorder->Take(), (Msgs{ kTree, kList, kPreview, kPreview }));
    EXPECT_EQ(Model->rowCount(), 0);
    EXPECT_FALSE(Current());
    EXPECT_FALSE(Enabled(C::acDelete));
    EXPECT_FALSE(Enabled(C::acClear));
}

TEST_F(ActionListWindow, ChecksAndUnchecksWholeGroups)
{
    TSerInfo* area = Add(OT::otAreaLimiter);
    TSerInfo* filter = Add(OT::otLineFilter);
    TSerInfo* leaf = Add(OT::otLineTextReplace);
    ASSERT_EQ(leaf->Parent(), filter);
    // Deselecting before the next add keeps "other" out of the groups, at top level.
    List().SelectAction(nullptr);
    TSerInfo* other = Add(OT::otTextInsert);
    Name(area, "a");
    Name(filter, "f");
    Name(leaf, "l");
    Name(other, "o");
    Recorder->Take();

    // A click on the box unticks the subtree and leaves the selection where it is.
    const QRect box = Tree->CheckBoxRect(Model->IndexOf(area));
    ASSERT_TRUE(box.isValid());
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    // Ticking sends only kPreview; the tree messages do not follow.
    EXPECT_EQ(Recorder->Take(), (Msgs{ kPreview }));
    // Unticking a group unticks its whole subtree, and the selection stays on "o".
    EXPECT_EQ(Rows(), QStringLiteral("a-(f-(l-)) o"));
    EXPECT_FALSE(leaf->Checked());
    EXPECT_EQ(Current(), other);
    EXPECT_EQ(List().SelInfo(), other);

    // A second click on the same box ticks the whole subtree again.
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    EXPECT_EQ(Rows(), QStringLiteral("a(f(l)) o"));

    // Space ticks the current row.
    ClickRow(filter);
    Recorder->Take();
    // Space acts on the current row: "f" and its child are unticked while the parent "a" stays
    // ticked.
    Key(Qt::Key_Space);
    EXPECT_EQ(Recorder->Take(), (Msgs{ kPreview }));
    EXPECT_EQ(Rows(), QStringLiteral("a(f-(l-)) o"));
    EXPECT_TRUE(area->Checked());
}

TEST_F(ActionListWindow, ClearsAfterAskingWhenTheOptionSaysSo)
{
    Add(OT::otTextReplace);
    Add(OT::otTextInsert);
    Recorder->Take();

    // The answerer gives this answer to the confirmation and records its text; No leaves both rows
    // and sends nothing.
    Desktop.Answerer->Answer = kIdNo;
    Window->Run(C::acClear);
    EXPECT_EQ(Desktop.Answerer->Messages, QStringList{ QStringLiteral("Alle Aktionen aus der Liste entfernen?") });
    EXPECT_EQ(Model->rowCount(), 2);
    EXPECT_TRUE(Recorder->Take().empty());

    Desktop.Answerer->Answer = kIdYes;
    ClickButton("btnClearList");
    EXPECT_EQ(Model->rowCount(), 0);
    // Clearing sends MSG_ACTION_LIST_LOADING and MSG_ACTION_TREE_CLEARED before the tree sequence,
    // and no kSel follows.
    EXPECT_EQ(Recorder->Take(), (Msgs{ MSG_ACTION_LIST_LOADING, MSG_ACTION_TREE_CLEARED, kTree, kList, kPreview }));

    Add(OT::otTextReplace);
    // With the option off, the list is cleared without any question.
    TOptions::Instance()->FConfirmClearActionList = false;
    Desktop.Answerer->Messages.clear();
    Window->Run(C::acClear);
    EXPECT_TRUE(Desktop.Answerer->Messages.isEmpty());
    EXPECT_EQ(Model->rowCount(), 0);
}

TEST_F(ActionListWindow, MovesOnlyWhereTheGroupsTakeTheAction)
{
    TSerInfo* a = Add(OT::otTextReplace);
    TSerInfo* b = Add(OT::otAreaLimiter);
    // Deselecting keeps "c" out of the area limiter "b", so the three actions are siblings.
    List().SelectAction(nullptr);
    TSerInfo* c = Add(OT::otTextInsert);
    Name(a, "a");
    Name(b, "b");
    Name(c, "c");
    ASSERT_EQ(Rows(), QStringLiteral("a b c"));
    // At the top the upward moves are off, while "a" can go down or into the group below it; the
    // acUp button follows its command.
    ClickRow(a);
    EXPECT_FALSE(Enabled(C::acUp));
    EXPECT_FALSE(Enabled(C::acUpLeft));
    EXPECT_TRUE(Enabled(C::acDown));
    EXPECT_TRUE(Enabled(C::acDownRight));
    EXPECT_FALSE(FindChildByName<TVYXImageButton>(Window, QStringLiteral("btnActionUp"))->isEnabled());

    Recorder->Take();
    // "a" becomes the child of "b", the group below it, and stays current.
    Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier); // into the group below
    EXPECT_EQ(Rows(), QStringLiteral("b(a) c"));
    EXPECT_EQ(Recorder->Take(), (Msgs{ kTree, kList, kSel, kPreview }));
    EXPECT_TRUE(Tree->isExpanded(Model->IndexOf(b)));
    EXPECT_EQ(Current(), a);
    ClickRow(c);
    // "c" goes into the group above it, after "a".
    ClickButton("btnActionUpRight");
    EXPECT_EQ(Rows(), QStringLiteral("b(a c)"));
    // Ctrl+Up swaps "c" with its sibling above, inside the group.
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Rows(), QStringLiteral("b(c a)"));
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Rows(), QStringLiteral("b(a c)"));
    // Ctrl+Shift+Left takes "c" out of the group and places it after the group.
    Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier); // out of the group, after it
    EXPECT_EQ(Rows(), QStringLiteral("b(a) c"));
    ClickRow(a);
    // Ctrl+Left takes "a" out and places it before the group.
    Key(Qt::Key_Left, Qt::ControlModifier); // out of the group, before it
    EXPECT_EQ(Rows(), QStringLiteral("a b c"));

    // Out of a group is refused where the outer group cannot run the action:
    // a whole-text action inside a variable limiter inside a line filter.
    List().ClearList();
    TSerInfo* filter = Add(OT::otLineFilter);
    TSerInfo* limiter = Add(OT::otVariableLimiter);
    ASSERT_EQ(limiter->Parent(), filter);
    TSerInfo* text = Add(OT::otTextReplace);
    ASSERT_EQ(text->Parent(), limiter);
    // The limiter's parent is a line filter, which does not take whole-text actions, so both
    // out-of-group moves are disabled.
    EXPECT_FALSE(Enabled(C::acUpLeft));
    EXPECT_FALSE(Enabled(C::acDownLeft));
    Recorder->Take();
    // The key does nothing while the command is disabled: no move and no message.
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(text->Parent(), limiter);
    EXPECT_TRUE(Recorder->Take().empty());
}

TEST_F(ActionListWindow, ShowsALoadedProfileAsItsTree)
{
#ifdef PYRAX_EXAMPLES_DIR
    TProfileLoadInfo info;
    info.ProfileType = TProfileType::proParam;
    info.Name = QStringLiteral("Dateiname als erste Zeile");
    info.ParamFilename = QStringLiteral(PYRAX_EXAMPLES_DIR "/lngDe/Profiles/Dateiname als erste Zeile.PyxProfile");
    // The list is not empty before the load; afterwards it must hold exactly two actions, shown in
    // the same order and with the same captions.
    Add(OT::otTextReplace);
    ASSERT_EQ(List().LoadList(info), TSerInfoList::TLoadResult::ldrOk);
    ASSERT_EQ(List().Actions().size(), 2u);
    EXPECT_EQ(Model->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(Model->index(row, 0).data().toString(), List().Actions()[static_cast<size_t>(row)]->Caption());
    }
    // After the load the first action is current and Delete is enabled.
    EXPECT_EQ(Current(), List().Actions().front());
    EXPECT_TRUE(Enabled(C::acDelete));
#else
    GTEST_SKIP() << "no example profiles";
#endif
}

TEST_F(ActionListWindow, ContextMenuOffersEveryCommand)
{
    Add(OT::otTextReplace);
    std::unique_ptr<QMenu> menu(Window->CreateContextMenu());
    QStringList names;
    // Submenus are written as "menu" and separators give empty names, which show as double spaces
    // in the expected string.
    for (QAction* action : menu->actions())
        names << (action->menu() ? QStringLiteral("menu") : action->objectName());
    EXPECT_EQ(names.join(u' '), QStringLiteral("menu  acRename acCopy acCopyToClipboard acPaste  acUp acDown "
                                               "acUpLeft acDownLeft acUpRight acDownRight  acDelete acClear"));
    QMenu* addMenu = menu->actions().front()->menu();
    ASSERT_TRUE(addMenu);
    EXPECT_EQ(addMenu->actions().size(), 9); // six groups, three separators
    // The command texts are the German ones the window registers.
    EXPECT_EQ(Window->Command(C::acDelete)->text(), QStringLiteral("Aktion löschen"));
    EXPECT_EQ(Window->Command(C::acDelete)->shortcut(), QKeySequence(Qt::Key_Delete));
}

// One whole drag through the tree's viewport, with the events Qt sends.
TEST_F(ActionListWindow, DropsThroughDragEvents)
{
    // Each SelectAction(nullptr) makes the next add a top-level action, so the three are siblings.
    TSerInfo* area = Add(OT::otAreaLimiter);
    List().SelectAction(nullptr);
    TSerInfo* filter = Add(OT::otLineFilter);
    List().SelectAction(nullptr);
    TSerInfo* text = Add(OT::otTextReplace);
    Name(area, "a");
    Name(filter, "f");
    Name(text, "t");
    ASSERT_EQ(Rows(), QStringLiteral("a f t"));
    Recorder->Take();

    QWidget* viewport = Tree->viewport();
    // Sends enter, move and drop with the same mime data at the target row's centre, and returns
    // whether the move event was accepted, that is, whether the tree would take the drop there.
    const auto drag = [&](TSerInfo* dragged, TSerInfo* target) {
        std::unique_ptr<QMimeData> data(Model->mimeData({ Model->IndexOf(dragged) }));
        const QPoint pos = Tree->visualRect(Model->IndexOf(target)).center();
        QDragEnterEvent enter(pos, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(pos, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        const bool accepted = move.isAccepted();
        QDropEvent drop(QPointF(pos), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        return accepted;
    };
    // A whole-text action onto the line filter: refused, nothing moves.
    EXPECT_FALSE(drag(text, filter));
    // A drop at a row's centre counts as a drop onto the node.
    EXPECT_EQ(Tree->LastDropMode(), TDropMode::dmOnNode);
    EXPECT_EQ(Rows(), QStringLiteral("a f t"));
    // The refused drop changes nothing, so no message is sent.
    EXPECT_TRUE(Recorder->Take().empty());

    // Onto the area limiter: its last child, selected and in view.
    EXPECT_TRUE(drag(text, area));
    // Dropped onto the area limiter, the text action becomes its child.
    EXPECT_EQ(Rows(), QStringLiteral("a(t) f"));
    EXPECT_EQ(Recorder->Take(), (Msgs{ kTree, kList, kSel, kPreview }));
    EXPECT_EQ(Current(), text);
    EXPECT_TRUE(Tree->isExpanded(Model->IndexOf(area)));
    // The drop through the engine marks the list as changed.
    EXPECT_TRUE(List().Changed());
}

} // namespace
} // namespace pyrax
