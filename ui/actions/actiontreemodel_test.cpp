/*
 * Tests the action tree model against the engine's action list provided by the ActionWindowsTest
 * base. Each test builds a tree through the list's commands, syncs the model and compares the
 * engine's tree with the model's rows as caption strings. A QAbstractItemModelTester watches every
 * model signal and fails fatally on an inconsistent one. The three tests cover mirroring through
 * moves, drops, copies, pastes, deletes and clears; what a row shows and which flags and signals
 * it has; and how drop positions, drop decisions and drag payloads are resolved.
 */
#include "ui/actions/actiontreemodel.h"

#include "ui/actions/actionimages.h"
#include "ui/actions/actionwindows_test.h"

#include "engine/operations/operationtexts.h"
#include "kit/base/imagelist.h"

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
        // The model mirrors the fixture's list; rows appear only after the first Sync().
        Model = std::make_unique<TActionTreeModel>(&List());
        // Checks every signal of the model against its rows as it goes.
        Tester = std::make_unique<QAbstractItemModelTester>(Model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        // The tester is dropped first because it watches the model, then the model, before the
        // base tears down the list the model mirrors.
        Tester.reset();
        Model.reset();
        ActionWindowsTest::TearDown();
    }

    // Adds an action of `op` captioned `caption` as the add command does.
    TSerInfo* Add(OT op, const char* caption)
    {
        TSerInfo* action = List().InsertNewAction(op);
        List().RenameAction(QString::fromLatin1(caption), action);
        return action;
    }
    void Select(TSerInfo* action) { List().SelectAction(action); }

    // The captions of the engine's tree, children in brackets.
    static QString EngineShape(const std::vector<TTextAction*>& list)
    {
        QStringList parts;
        for (TTextAction* node : list) {
            auto* action = static_cast<TSerInfo*>(node);
            QString part = action->Caption();
            if (action->ChildCount() > 0)
                part += QLatin1Char('(') + EngineShape(action->Children()) + QLatin1Char(')');
            parts << part;
        }
        return parts.join(QLatin1Char(' '));
    }
    QString EngineShape() const
    {
        return EngineShape(std::vector<TTextAction*>(List().Actions().begin(), List().Actions().end()));
    }
    // The same read from the model's rows, with "-" after an unticked row.
    QString ModelShape(const QModelIndex& parent = {}) const
    {
        QStringList parts;
        for (int row = 0; row < Model->rowCount(parent); ++row) {
            const QModelIndex index = Model->index(row, 0, parent);
            QString part = index.data().toString();
            if (index.data(Qt::CheckStateRole).toInt() != Qt::Checked)
                part += QLatin1Char('-');
            if (Model->rowCount(index) > 0)
                part += QLatin1Char('(') + ModelShape(index) + QLatin1Char(')');
            parts << part;
        }
        return parts.join(QLatin1Char(' '));
    }
    // Syncs and compares with the engine (check marks aside).
    void ExpectMirror(const char* shape)
    {
        Model->Sync();
        EXPECT_EQ(EngineShape(), QString::fromLatin1(shape));
        // The unticked markers are removed so that only the shape and captions are compared, since
        // the engine string carries no check marks.
        EXPECT_EQ(ModelShape().remove(QLatin1Char('-')), QString::fromLatin1(shape));
    }

    std::unique_ptr<TActionTreeModel> Model;
    std::unique_ptr<QAbstractItemModelTester> Tester;
};

TEST_F(ActionTreeModel, MirrorsTheEngineThroughEveryCommand)
{
    // Per the expected shapes, an action added after a group goes inside it, and after Select(d)
    // the next one goes under d.
    TSerInfo* a = Add(OT::otTextReplace, "a");
    TSerInfo* b = Add(OT::otAreaLimiter, "b");
    ExpectMirror("a b");
    TSerInfo* c = Add(OT::otLineTextReplace, "c");
    TSerInfo* d = Add(OT::otLineFilter, "d");
    ExpectMirror("a b(c d)");
    Select(d);
    TSerInfo* e = Add(OT::otLineTextRemove, "e");
    ExpectMirror("a b(c d(e))");

    // Rows that stay in their group keep their persistent indexes.
    const QPersistentModelIndex rowOfC = Model->IndexOf(c);
    const QPersistentModelIndex rowOfE = Model->IndexOf(e);
    List().MoveAction(c, TMoveDirection::mdDown);
    ExpectMirror("a b(d(e) c)");
    EXPECT_EQ(Model->ActionAt(rowOfC), c);
    // c went from row 0 to row 1 of b, and its persistent index followed it.
    EXPECT_EQ(rowOfC.row(), 1);
    EXPECT_EQ(Model->ActionAt(rowOfE), e);

    // mdDownLeft takes c out of b to the row after b; mdDownRight puts a into the group below it
    // as its first child.
    List().MoveAction(c, TMoveDirection::mdDownLeft);
    ExpectMirror("a b(d(e)) c");
    List().MoveAction(a, TMoveDirection::mdDownRight);
    ExpectMirror("b(a d(e)) c");
    List().DropAction(e, b, M::dmAbove);
    ExpectMirror("e b(a d) c");
    // A refused engine drop changes nothing, so the model still has exactly the five actions e, b,
    // a, d and c.
    EXPECT_FALSE(List().DropAction(b, c, M::dmOnNode)) << "a line-text replace takes no children";
    ExpectMirror("e b(a d) c");
    EXPECT_EQ(Model->NodeCount(), 5);
    List().DropAction(c, e, M::dmAbove);
    ExpectMirror("c e b(a d)");
    List().DropAction(b, c, M::dmBelow);
    ExpectMirror("c b(a d) e");

    // Copies, pastes and deletes.
    TSerInfo* copy = List().CopyAction(b);
    List().RenameAction(QStringLiteral("B"), copy);
    ExpectMirror("c b(a d) B(a d) e");
    const TSerInfoTree kept = CopyActionTree(*d);
    Select(a);
    List().PasteAction(*kept);
    ExpectMirror("c b(a d d) B(a d) e");
    List().DeleteAction(b);
    ExpectMirror("c B(a d) e");

    // Check states follow.
    List().SetActionChecked(copy, false);
    Model->Sync();
    // Unticking B shows B and both of its children unticked, so the children's Checked() reads
    // false after the group is unticked.
    EXPECT_EQ(ModelShape(), QStringLiteral("c B-(a- d-) e"));

    List().ClearList();
    // Clearing the list prunes every row, and FNodes empties with them.
    ExpectMirror("");
    EXPECT_EQ(Model->NodeCount(), 0);
}

TEST_F(ActionTreeModel, RowsShowCaptionSymbolAndCheckBox)
{
    // The image list is parented to the model; the model holds it only through a QPointer.
    TImageList* images = CreateOperationImages(Model.get());
    Model->SetImages(images);
    TSerInfo* area = Add(OT::otAreaLimiter, "Bereich");
    // Per the parent check below, this plain action lands inside the area limiter added just
    // before it.
    TSerInfo* plain = Add(OT::otTextReplace, "Ersetzen");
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
    // setData() defaults to EditRole, which emits a rename request; the action keeps its caption
    // because the model applies nothing itself.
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
    TSerInfo* a = Add(OT::otTextReplace, "a");
    TSerInfo* b = Add(OT::otAreaLimiter, "b");
    TSerInfo* c = Add(OT::otLineTextReplace, "c");
    TSerInfo* d = Add(OT::otLineTextRemove, "d");
    // With nothing selected, e is added at the top level instead of inside b.
    Select(nullptr);
    TSerInfo* e = Add(OT::otLineFilter, "e");
    Model->Sync();
    ASSERT_EQ(ModelShape(), QStringLiteral("a b(c d) e"));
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
    // Row -1 onto b with this model's own payload resolves to c onto b, which the table above
    // allows.
    EXPECT_TRUE(Model->canDropMimeData(own.get(), Qt::MoveAction, -1, 0, rowB));
    // A second model on the same list has its own random token, so its payload is refused even
    // though it names the same action.
    TActionTreeModel other(&List());
    other.Sync();
    std::unique_ptr<QMimeData> foreign(other.mimeData({ other.IndexOf(c) }));
    EXPECT_EQ(Model->DraggedAction(foreign.get()), nullptr);
    EXPECT_FALSE(Model->canDropMimeData(foreign.get(), Qt::MoveAction, -1, 0, rowB));
    QMimeData plainText;
    plainText.setText(QStringLiteral("c"));
    // A payload without the model's MIME format is refused before any decoding.
    EXPECT_FALSE(Model->canDropMimeData(&plainText, Qt::MoveAction, -1, 0, rowB));

    // A drop is handed out with its target and mode.
    std::vector<std::tuple<TSerInfo*, TSerInfo*, M>> requested;
    QObject::connect(Model.get(), &TActionTreeModel::DropRequested, [&](TSerInfo* dragged, TSerInfo* target, M mode) {
        requested.emplace_back(dragged, target, mode);
    });
    // Row 3 of the top level resolves to below e, so c leaves b for the end of the top level. Row
    // -1 onto the root resolves to dmNowhere and is refused, so only one request is recorded.
    EXPECT_TRUE(Model->dropMimeData(own.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_FALSE(Model->dropMimeData(own.get(), Qt::MoveAction, -1, 0, {}));
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0], std::make_tuple(c, e, M::dmBelow));
}

} // namespace
} // namespace pyrax
