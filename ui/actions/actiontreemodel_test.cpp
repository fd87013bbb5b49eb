#include "ui/actions/actiontreemodel.h"

#include "ui/actions/actionimages.h"
#include "ui/actions/actionwindows_test.h"

#include "engine/operations/operationtexts.h"
#include "kit/imagelist.h"

#include <QtCore/QMimeData>
#include <QtTest/QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pyrax {
namespace {

using OT = TOperationType;
using M = TDropMode;
using testing::ActionWindowsTest;

class ActionTreeModel : public ActionWindowsTest {
protected:
    void SetUp() override
    {
        ActionWindowsTest::SetUp();
        Model = std::make_unique<TActionTreeModel>(&List());
        // Checks every signal of the model against its rows as it goes.
        Tester = std::make_unique<QAbstractItemModelTester>(Model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        Tester.reset();
        Model.reset();
        ActionWindowsTest::TearDown();
    }

    // Adds an action of `op` captioned `caption` as the add command does.
    TSerInfo* add(OT op, const char* caption)
    {
        TSerInfo* action = List().InsertNewAction(op);
        List().RenameAction(QString::fromLatin1(caption), action);
        return action;
    }
    void select(TSerInfo* action) { List().SelectAction(action); }

    // The captions of the engine's tree, children in brackets.
    static QString engineShape(const std::vector<TTextAction*>& list)
    {
        QStringList parts;
        for (TTextAction* node : list) {
            auto* action = static_cast<TSerInfo*>(node);
            QString part = action->Caption();
            if (action->ChildCount() > 0)
                part += QLatin1Char('(') + engineShape(action->Children()) + QLatin1Char(')');
            parts << part;
        }
        return parts.join(QLatin1Char(' '));
    }
    QString engineShape() const
    {
        return engineShape(std::vector<TTextAction*>(List().Actions().begin(), List().Actions().end()));
    }
    // The same read from the model's rows, with "-" after an unticked row.
    QString modelShape(const QModelIndex& parent = {}) const
    {
        QStringList parts;
        for (int row = 0; row < Model->rowCount(parent); ++row) {
            const QModelIndex index = Model->index(row, 0, parent);
            QString part = index.data().toString();
            if (index.data(Qt::CheckStateRole).toInt() != Qt::Checked)
                part += QLatin1Char('-');
            if (Model->rowCount(index) > 0)
                part += QLatin1Char('(') + modelShape(index) + QLatin1Char(')');
            parts << part;
        }
        return parts.join(QLatin1Char(' '));
    }
    // Syncs and compares with the engine (check marks aside).
    void expectMirror(const char* shape)
    {
        Model->Sync();
        EXPECT_EQ(engineShape(), QString::fromLatin1(shape));
        EXPECT_EQ(modelShape().remove(QLatin1Char('-')), QString::fromLatin1(shape));
    }

    std::unique_ptr<TActionTreeModel> Model;
    std::unique_ptr<QAbstractItemModelTester> Tester;
};

TEST_F(ActionTreeModel, MirrorsTheEngineThroughEveryCommand)
{
    TSerInfo* a = add(OT::otTextReplace, "a");
    TSerInfo* b = add(OT::otAreaLimiter, "b");
    expectMirror("a b");
    TSerInfo* c = add(OT::otLineTextReplace, "c");
    TSerInfo* d = add(OT::otLineFilter, "d");
    expectMirror("a b(c d)");
    select(d);
    TSerInfo* e = add(OT::otLineTextRemove, "e");
    expectMirror("a b(c d(e))");

    // Rows that stay in their group keep their persistent indexes.
    const QPersistentModelIndex rowOfC = Model->IndexOf(c);
    const QPersistentModelIndex rowOfE = Model->IndexOf(e);
    List().MoveAction(c, TMoveDirection::mdDown);
    expectMirror("a b(d(e) c)");
    EXPECT_EQ(Model->ActionAt(rowOfC), c);
    EXPECT_EQ(rowOfC.row(), 1);
    EXPECT_EQ(Model->ActionAt(rowOfE), e);

    List().MoveAction(c, TMoveDirection::mdDownLeft);
    expectMirror("a b(d(e)) c");
    List().MoveAction(a, TMoveDirection::mdDownRight);
    expectMirror("b(a d(e)) c");
    List().DropAction(e, b, M::dmAbove);
    expectMirror("e b(a d) c");
    EXPECT_FALSE(List().DropAction(b, c, M::dmOnNode)) << "a line-text replace takes no children";
    expectMirror("e b(a d) c");
    EXPECT_EQ(Model->NodeCount(), 5);
    List().DropAction(c, e, M::dmAbove);
    expectMirror("c e b(a d)");
    List().DropAction(b, c, M::dmBelow);
    expectMirror("c b(a d) e");

    // Copies, pastes and deletes.
    TSerInfo* copy = List().CopyAction(b);
    List().RenameAction(QStringLiteral("B"), copy);
    expectMirror("c b(a d) B(a d) e");
    const TSerInfoTree kept = CopyActionTree(*d);
    select(a);
    List().PasteAction(*kept);
    expectMirror("c b(a d d) B(a d) e");
    List().DeleteAction(b);
    expectMirror("c B(a d) e");

    // Check states follow.
    List().SetActionChecked(copy, false);
    Model->Sync();
    EXPECT_EQ(modelShape(), QStringLiteral("c B-(a- d-) e"));

    List().ClearList();
    expectMirror("");
    EXPECT_EQ(Model->NodeCount(), 0);
}

TEST_F(ActionTreeModel, RowsShowCaptionSymbolAndCheckBox)
{
    TImageList* images = CreateOperationImages(Model.get());
    Model->SetImages(images);
    TSerInfo* area = add(OT::otAreaLimiter, "Bereich");
    TSerInfo* plain = add(OT::otTextReplace, "Ersetzen");
    Model->Sync();
    const QModelIndex group = Model->IndexOf(area);
    const QModelIndex leaf = Model->IndexOf(plain);
    ASSERT_TRUE(group.isValid());
    ASSERT_EQ(leaf.parent(), group);
    EXPECT_EQ(leaf.data().toString(), QStringLiteral("Ersetzen"));
    EXPECT_EQ(leaf.data(Qt::ToolTipRole).toString(), GetOperationTypeText(OT::otTextReplace));
    EXPECT_FALSE(leaf.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(leaf.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Only groups take drops onto them; the top level takes every action.
    EXPECT_TRUE(Model->flags(group) & Qt::ItemIsDropEnabled);
    EXPECT_FALSE(Model->flags(leaf) & Qt::ItemIsDropEnabled);
    EXPECT_TRUE(Model->flags(QModelIndex()) & Qt::ItemIsDropEnabled);
    EXPECT_TRUE(Model->flags(leaf) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(Model->flags(leaf) & Qt::ItemIsEditable);

    // Edits and check boxes are handed out, never applied by the model.
    std::vector<QString> renamed;
    std::vector<bool> checked;
    QObject::connect(Model.get(), &TActionTreeModel::RenameRequested, [&](TSerInfo* action, const QString& caption) {
        EXPECT_EQ(action, plain);
        renamed.push_back(caption);
    });
    QObject::connect(Model.get(), &TActionTreeModel::CheckRequested, [&](TSerInfo* action, bool value) {
        EXPECT_EQ(action, area);
        checked.push_back(value);
    });
    EXPECT_TRUE(Model->setData(leaf, QStringLiteral("Neu")));
    EXPECT_TRUE(Model->setData(group, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(renamed, std::vector<QString>{ QStringLiteral("Neu") });
    EXPECT_EQ(checked, std::vector<bool>{ false });
    EXPECT_EQ(plain->Caption(), QStringLiteral("Ersetzen"));
    EXPECT_TRUE(area->Checked());
}

TEST_F(ActionTreeModel, DropSpotsAndDecisions)
{
    // a  b(c d)  e: a whole-text replace, an area limiter, a line filter.
    TSerInfo* a = add(OT::otTextReplace, "a");
    TSerInfo* b = add(OT::otAreaLimiter, "b");
    TSerInfo* c = add(OT::otLineTextReplace, "c");
    TSerInfo* d = add(OT::otLineTextRemove, "d");
    select(nullptr);
    TSerInfo* e = add(OT::otLineFilter, "e");
    Model->Sync();
    ASSERT_EQ(modelShape(), QStringLiteral("a b(c d) e"));
    const QModelIndex rowB = Model->IndexOf(b);

    // The view's numbers (a row of a parent, -1 onto the parent) as target and mode.
    const struct {
        int Row;
        QModelIndex Parent;
        TSerInfo* Target;
        M Mode;
    } spots[] = {
        { -1, {}, nullptr, M::dmNowhere }, // the empty area
        { -1, rowB, b, M::dmOnNode },      { 0, {}, a, M::dmAbove },
        { 2, {}, e, M::dmAbove },          { 3, {}, e, M::dmBelow }, // below the last row
        { 1, rowB, d, M::dmAbove },        { 2, rowB, d, M::dmBelow },
    };
    for (const auto& s : spots) {
        const TActionTreeModel::TDropSpot spot = Model->DropSpotOf(s.Row, s.Parent);
        EXPECT_EQ(spot.Target, s.Target) << s.Row;
        EXPECT_EQ(spot.Mode, s.Mode) << s.Row;
    }

    const struct {
        TSerInfo* Dragged;
        TSerInfo* Target;
        M Mode;
        bool Allowed;
    } decisions[] = {
        { c, b, M::dmOnNode, true },                                // first child becomes the last
        { d, b, M::dmOnNode, false },                               // already the last child: nothing would change
        { a, b, M::dmAbove, false },                                // already there
        { a, b, M::dmBelow, true },   { a, e, M::dmOnNode, false }, // a whole-text action into a line filter
        { c, e, M::dmOnNode, true },  { b, c, M::dmAbove, false },  // into its own subtree
        { e, e, M::dmOnNode, false }, { a, nullptr, M::dmNowhere, false },
    };
    for (const auto& t : decisions)
        EXPECT_EQ(Model->CanDrop(t.Dragged, { t.Target, t.Mode }), t.Allowed)
            << t.Dragged->Caption().toStdString() << " " << static_cast<int>(t.Mode);

    // Only drags of this model count: the token of another model is refused.
    std::unique_ptr<QMimeData> own(Model->mimeData({ Model->IndexOf(c) }));
    ASSERT_TRUE(own);
    EXPECT_EQ(Model->DraggedAction(own.get()), c);
    EXPECT_TRUE(Model->canDropMimeData(own.get(), Qt::MoveAction, -1, 0, rowB));
    TActionTreeModel other(&List());
    other.Sync();
    std::unique_ptr<QMimeData> foreign(other.mimeData({ other.IndexOf(c) }));
    EXPECT_EQ(Model->DraggedAction(foreign.get()), nullptr);
    EXPECT_FALSE(Model->canDropMimeData(foreign.get(), Qt::MoveAction, -1, 0, rowB));
    QMimeData plainText;
    plainText.setText(QStringLiteral("c"));
    EXPECT_FALSE(Model->canDropMimeData(&plainText, Qt::MoveAction, -1, 0, rowB));

    // A drop is handed out with its target and mode.
    std::vector<std::tuple<TSerInfo*, TSerInfo*, M>> requested;
    QObject::connect(Model.get(), &TActionTreeModel::DropRequested, [&](TSerInfo* dragged, TSerInfo* target, M mode) {
        requested.emplace_back(dragged, target, mode);
    });
    EXPECT_TRUE(Model->dropMimeData(own.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_FALSE(Model->dropMimeData(own.get(), Qt::MoveAction, -1, 0, {}));
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0], std::make_tuple(c, e, M::dmBelow));
}

} // namespace
} // namespace pyrax
