/*
 * Tests for TOpActionList as a model without widgets. Each test gets a fresh list, a Recorder that
 * logs every message number, a CountingAnswerer in place of message boxes, and newly created
 * profile-history and profile singletons. The tests then check tree shapes, the selection, the
 * Changed flag, message sequences and the profile files on disk. Build puts top-level actions in
 * directly and sends nothing. Add goes through the add command, which selects the new action and
 * places it by the current selection. Shape turns the tree into one string of captions, so a whole
 * layout can be compared in a single expectation.
 */
#include "engine/actions/actionlist.h"

#include "engine/actions/profilehistory.h"
#include "engine/config/options.h"
#include "engine/config/parammanager.h"
#include "engine/config/pathes.h"
#include "engine/operations/sertypes.h"
#include "runtime/system/messagedialog.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <atomic>
#include <thread>

namespace pyrax {
namespace {

using OT = TOperationType;
using PT = TOperationPartType;
using Msgs = std::vector<int32_t>;

// ProfileType keeps its default proUser, so this names a user profile in that category folder.
TProfileLoadInfo UserProfile(const QString& category, const QString& name)
{
    TProfileLoadInfo info;
    info.Category = category;
    info.Name = name;
    return info;
}

// Records every message it is told.
class Recorder : public IReceiveMessages {
public:
    // Registers with the messenger while it lives. TearDown destroys it before the list, so
    // anything sent while the list is destroyed is not recorded.
    Recorder() { TMessenger::Instance().AddReceiver(this); }
    ~Recorder() override { TMessenger::Instance().RemoveReceiver(this); }
    void OnMessage(const TMsgInfo& msg) override { FMsgs.push_back(msg.Msg); }
    // The messages recorded since the last call.
    Msgs Take() { return std::exchange(FMsgs, {}); }
    // Message numbers in the order they arrived; Take empties the vector, so each expectation sees
    // only the messages of the step before it.
    Msgs FMsgs;
};

// Counts the boxes shown.
class CountingAnswerer : public IMessageAnswerer {
public:
    // Every box is answered with kIdOk, and its text is kept so tests can count the boxes shown
    // and check their wording.
    int AskMessageBox(const QString& text, const QString&, TMsgDlgType, TMsgButtonKind) override
    {
        FTexts << text;
        return kIdOk;
    }
    // Records the text like a box and gives back a default-constructed answer.
    TApplyToAllAnswer AskApplyToAll(const QString& text, TMsgDlgButtons, const QString&) override
    {
        FTexts << text;
        return {};
    }
    QStringList FTexts;
};

// A settings frame that writes a fixed text into search-term data.
class FakeFrame : public IAmOpFrame {
public:
    // Records which part type it claims to edit. SaveAction and CoupleFrame compare this against
    // the action's data.
    explicit FakeFrame(TOperationPartType part) : FPart(part) {}
    void Load(const TSerData&) override { ++FLoads; }
    // Only search-term data gets the fixed text; any other data is left as it is, but the save is
    // still counted.
    void Save(TSerData& data) override
    {
        if (auto* ocs = dynamic_cast<TTextOcsData*>(&data))
            ocs->FText = FText;
        ++FSaves;
    }
    void Reset() override { ++FResets; }
    TOperationPartType GetOpPartType() const override { return FPart; }
    TOperationPartType FPart;
    // A text that new actions never hold, so finding it in an action's data proves that a frame
    // saved into it.
    QString FText = QStringLiteral("from frame");
    int FLoads = 0;
    int FSaves = 0;
    int FResets = 0;
};

class FakeFrames : public IOpFrameProvider {
public:
    // Creates one frame per part type on first request, keyed by the enum's integer value. Later
    // calls return the same frame, as cached frames would.
    IAmOpFrame* GetFrame(TOperationPartType part) override
    {
        auto& frame = FFrames[static_cast<int>(part)];
        if (!frame)
            frame = std::make_unique<FakeFrame>(part);
        return frame.get();
    }
    // Keeps the last host given for each frame. A null host is stored too, so after a decouple the
    // entry reads null.
    void PlaceFrame(IAmOpFrame* frame, QObject* host) override { FHosts[frame] = host; }
    // The provider owns its frames, so they die with it. This is why the list must drop its frame
    // references when the provider changes.
    std::map<int, std::unique_ptr<FakeFrame>> FFrames;
    std::map<IAmOpFrame*, QObject*> FHosts;
};

class ActionList : public ::testing::Test {
protected:
    // Deletes the profiles folder and the recently-used file so saves, loads and history counts
    // start from nothing. The answerer and both profile singletons exist before the list, because
    // LoadList and SaveList use them.
    void SetUp() override
    {
        QDir(GetProfilesFolder()).removeRecursively();
        QFile::remove(GetPathes().OfFile.RecentlyUsedProfiles);
        SetMessageAnswerer(FAnswerer);
        TProfileHistory::CreateInstance();
        TProfile::CreateInstance();
        FList = std::make_unique<TOpActionList>();
        FRecorder = std::make_unique<Recorder>();
    }
    // Tears down in reverse order of SetUp, then deletes the profile files again so nothing
    // carries over into the next test.
    void TearDown() override
    {
        FRecorder.reset();
        FList.reset();
        TProfile::FreeInstance();
        TProfileHistory::FreeInstance();
        SetMessageAnswerer(nullptr);
        QDir(GetProfilesFolder()).removeRecursively();
        QFile::remove(GetPathes().OfFile.RecentlyUsedProfiles);
    }
    // Adds an action of `op` as the add command does and forgets the messages.
    TSerInfo* Add(OT op)
    {
        // The add command also selects the new action. Repeated calls therefore nest under a group
        // once one is selected. It returns null when the operation cannot be made.
        TSerInfo* action = FList->InsertNewAction(op);
        FRecorder->Take();
        return action;
    }
    // The operations of the top level, "(" and ")" around children.
    QString Shape() const
    {
        // A std::function is used because the lambda calls itself on each level's children.
        // Captions are printed, not operations. For example, "b(a c)" means b holds a and then c.
        // Actions made by Add show their operation's display name.
        std::function<QString(const std::vector<TTextAction*>&)> walk = [&](const auto& list) {
            QStringList parts;
            for (TTextAction* node : list) {
                // Children() hands out TTextAction pointers; every node in this list is a
                // TSerInfo.
                auto* action = static_cast<TSerInfo*>(node);
                QString part = action->Caption();
                if (action->ChildCount() > 0)
                    part += QLatin1Char('(') + walk(action->Children()) + QLatin1Char(')');
                parts << part;
            }
            return parts.join(QLatin1Char(' '));
        };
        // Copies the top level into a vector of TTextAction pointers, so the walk takes one vector
        // type at every depth.
        return walk(std::vector<TTextAction*>(FList->Actions().begin(), FList->Actions().end()));
    }
    // Adds top-level actions captioned "a", "b", ... of `ops`.
    std::vector<TSerInfo*> Build(std::initializer_list<OT> ops)
    {
        // Inserts straight into the top level without a command. Nothing is sent and nothing is
        // selected, but AddAction sets Changed. The tests expect index -1 to append, so the order
        // is a, b, c, and so on.
        std::vector<TSerInfo*> result;
        char name = 'a';
        for (OT op : ops) {
            auto action = FList->AddAction(op);
            // Letters from 'a' upwards make Shape strings short and show each action's position.
            // The third op becomes "c".
            action->SetCaption(QString(QLatin1Char(name++)));
            // The pointer is kept before the move, because the list takes ownership of the action
            // from here on.
            result.push_back(action.get());
            EXPECT_TRUE(FList->InsertAction(std::move(action), nullptr, -1));
        }
        return result;
    }

    // Short names for the four messages the editing commands send, so expected sequences fit on
    // one line.
    static constexpr int32_t kTree = MSG_ACTION_TREE_CHANGED;
    static constexpr int32_t kList = MSG_ACTION_LIST_CHANGED;
    static constexpr int32_t kSel = MSG_SELECTED_ACTION_CHANGED;
    static constexpr int32_t kPreview = MSG_UPDATE_PREVIEW;

    // Shared with SetMessageAnswerer for the whole test and released again in TearDown.
    std::shared_ptr<CountingAnswerer> FAnswerer = std::make_shared<CountingAnswerer>();
    std::unique_ptr<TOpActionList> FList;
    std::unique_ptr<Recorder> FRecorder;
};

// Loops over every operation except the first enumerator, which is checked separately as otUnknown
// further down.
TEST_F(ActionList, NewActionsStartWithTheirDefaultParts)
{
    for (int i = 1; i < EnumCount<OT>(); ++i) {
        const OT op = static_cast<OT>(i);
        const auto action = FList->AddAction(op);
        ASSERT_TRUE(action) << i;
        EXPECT_EQ(action->OpType(), op);
        EXPECT_EQ(action->ActionType(), GetActionType(op));
        EXPECT_EQ(action->Caption(), GetOperationTypeText(op));
        EXPECT_TRUE(action->Checked());
        const TSerData* left = action->GetFrameData(TFrameType::tftLeft);
        const TSerData* right = action->GetFrameData(TFrameType::tftRight);
        // Reserved operations still give an action, but one with no settings data on either side.
        if (IsReservedOperation(op)) {
            EXPECT_FALSE(left);
            EXPECT_FALSE(right);
            continue;
        }
        ASSERT_TRUE(left) << i;
        EXPECT_TRUE(IsPartTypeOf(op, TPartSide::Left, left->FOpPartType)) << i;
        EXPECT_EQ(right != nullptr, HasRightPart(op)) << i;
        if (right) {
            EXPECT_TRUE(IsPartTypeOf(op, TPartSide::Right, right->FOpPartType)) << i;
        }
    }
    // A refused otUnknown yields null. Changed is already true from the earlier AddAction calls,
    // even though none of those actions was ever inserted.
    EXPECT_FALSE(FList->AddAction(OT::otUnknown));
    EXPECT_TRUE(FList->Changed());

    // Fixed default part types for a few operations; optUnKnown in the right column stands for "no
    // right part".
    const struct {
        OT Op;
        PT Left;
        PT Right;
    } cases[] = {
        { OT::otTextRemove, PT::optRemoveText, PT::optUnKnown },
        { OT::otLinesIndent, PT::optIndentLinesAllLines, PT::optIndentLinesLikeSpecified },
        { OT::otChangeLineBreaks, PT::optChangeLineBreaks, PT::optUnKnown },
        { OT::otChangeEncoding, PT::optChangeEncoding, PT::optUnKnown },
    };
    for (const auto& c : cases) {
        const auto action = FList->AddAction(c.Op);
        EXPECT_EQ(action->GetFrameData(TFrameType::tftLeft)->FOpPartType, c.Left);
        const TSerData* right = action->GetFrameData(TFrameType::tftRight);
        EXPECT_EQ(right ? right->FOpPartType : PT::optUnKnown, c.Right);
    }
}

// Every usable operation gets a left wording key, and gets a right key exactly when it has a right
// part.
TEST_F(ActionList, WordingKeysFollowTheOperation)
{
    for (int i = 1; i < EnumCount<OT>(); ++i) {
        const OT op = static_cast<OT>(i);
        if (IsReservedOperation(op))
            continue;
        FList->SetOpType(op);
        EXPECT_NE(FList->OpTxtTypeLeft(), TOperationTextType::ottUnknown) << i;
        EXPECT_EQ(FList->OpTxtTypeRight() != TOperationTextType::ottUnknown, HasRightPart(op)) << i;
    }
    // otTextAdjustLbPos keeps whatever keys were set before it. After otLinesIndent, both sides
    // still show the indent keys.
    FList->SetOpType(OT::otLinesIndent);
    FList->SetOpType(OT::otTextAdjustLbPos);
    EXPECT_EQ(FList->OpTxtTypeLeft(), TOperationTextType::ottLinesIndent);
    EXPECT_EQ(FList->OpTxtTypeRight(), TOperationTextType::ottLinesIndentLike);
    // otUnknown resets the left key.
    FList->SetOpType(OT::otUnknown);
    EXPECT_EQ(FList->OpTxtTypeLeft(), TOperationTextType::ottUnknown);
}

// The first add sends the full sequence and then one extra preview update, as the header lists for
// InsertNewAction.
TEST_F(ActionList, AddPlacesIntoTheNearestAcceptingGroup)
{
    TSerInfo* first = FList->InsertNewAction(OT::otTextReplace);
    EXPECT_EQ(FRecorder->Take(), (Msgs{ kTree, kList, kSel, kPreview, kPreview }));
    EXPECT_EQ(FList->SelInfo(), first);
    EXPECT_EQ(FList->OpType(), OT::otTextReplace);

    // The plain first action is still selected, has no ancestor, and refuses the limiter, so the
    // limiter lands at the top level.
    TSerInfo* area = Add(OT::otAreaLimiter);
    EXPECT_EQ(area->Parent(), nullptr); // a plain action takes no children
    // The selected area limiter accepts a line action, so the line action becomes its child.
    TSerInfo* inner = Add(OT::otLineTextReplace);
    EXPECT_EQ(inner->Parent(), area);
    // The selected plain action refuses the filter; its area limiter takes it.
    TSerInfo* filter = Add(OT::otLineFilter);
    EXPECT_EQ(filter->Parent(), area);
    EXPECT_EQ(area->Children().back(), filter);

    // Nothing selected: the end of the top level.
    FList->SelectAction(nullptr);
    TSerInfo* last = Add(OT::otTextInsert);
    EXPECT_EQ(FList->Actions().back(), last);
}

// Saving clears Changed, so the deletes below are shown to set it again.
TEST_F(ActionList, DeleteSelectsANeighbour)
{
    const auto nodes = Build({ OT::otTextReplace, OT::otAreaLimiter, OT::otTextInsert });
    FList->SelectAction(nodes[1]);
    TSerInfo* child = Add(OT::otTextRemove);
    ASSERT_EQ(child->Parent(), nodes[1]);
    FList->SaveList(UserProfile(QStringLiteral("C"), QStringLiteral("p")));
    EXPECT_FALSE(FList->Changed());

    // The only child of a group: the group gets the selection.
    FList->DeleteAction(child);
    // No next or previous sibling is left inside the group, so the parent is selected. The first
    // delete of a non-last action also sends the extra preview message.
    EXPECT_EQ(FRecorder->Take(), (Msgs{ kTree, kList, kSel, kPreview, kPreview }));
    EXPECT_EQ(FList->SelInfo(), nodes[1]);
    EXPECT_TRUE(FList->Changed());

    // The next sibling, else the previous one.
    FList->DeleteAction(nodes[1]);
    // b goes first, and its right-hand neighbour c takes the selection. When c goes, nothing
    // follows it, so a, the previous sibling, is selected. The name "p" survives while any action
    // remains.
    EXPECT_EQ(FList->SelInfo(), nodes[2]);
    FList->DeleteAction(nodes[2]);
    EXPECT_EQ(FList->SelInfo(), nodes[0]);
    EXPECT_EQ(FList->ListName(), QStringLiteral("p"));
    FRecorder->Take();

    // The last action: no selection, and the list is new again.
    FList->DeleteAction(nodes[0]);
    // Removing the last action sends no selection message, and the list falls back to the new-list
    // name.
    EXPECT_EQ(FRecorder->Take(), (Msgs{ kTree, kList, kPreview, kPreview }));
    EXPECT_EQ(FList->SelInfo(), nullptr);
    EXPECT_TRUE(FList->IsEmpty());
    EXPECT_EQ(FList->ListName(), QStringLiteral("Neue Aktionsliste"));
}

// The repeater is selected, so Add makes the replace action its child. The child is then unchecked
// so the copy can be seen to keep check states.
TEST_F(ActionList, CopyInsertsAnIndependentSubtreeAfterTheOriginal)
{
    const auto nodes = Build({ OT::otRepeater, OT::otTextInsert });
    FList->SelectAction(nodes[0]);
    TSerInfo* child = Add(OT::otTextReplace);
    FList->SetActionChecked(child, false);
    FRecorder->Take();

    TSerInfo* copy = FList->CopyAction(nodes[0]);
    // A copy sends one preview message, not the two of an add.
    EXPECT_EQ(FRecorder->Take(), (Msgs{ kTree, kList, kSel, kPreview }));
    ASSERT_TRUE(copy);
    EXPECT_EQ(FList->SelInfo(), copy);
    EXPECT_EQ(Shape(), QStringLiteral("a(%1) a(%1) b").arg(child->Caption()));
    auto* childCopy = static_cast<TSerInfo*>(copy->Children().front());
    EXPECT_NE(childCopy, child);
    EXPECT_FALSE(childCopy->Checked());
    // The copy is its own original, not a link back to the action it came from.
    EXPECT_EQ(copy->OriginalData(), copy);
    // Changing the copy leaves the original alone.
    auto* data = dynamic_cast<TTextOcsData*>(childCopy->GetFrameData(TFrameType::tftLeft));
    ASSERT_TRUE(data);
    // Editing the copied child's search-term text must not reach the original child. This shows
    // the data is duplicated, not shared.
    data->FText = QStringLiteral("changed");
    EXPECT_NE(dynamic_cast<TTextOcsData*>(child->GetFrameData(TFrameType::tftLeft))->FText, data->FText);
}

// kept is a deep copy that lives outside the list, like an action on a clipboard. Saving resets
// Changed, so the paste is shown to set it.
TEST_F(ActionList, PasteInsertsACopyWhereAnAddWouldGo)
{
    const auto nodes = Build({ OT::otLineFilter, OT::otAreaLimiter });
    FList->SelectAction(nodes[1]);
    TSerInfo* inner = Add(OT::otTextReplace);
    ASSERT_EQ(inner->Parent(), nodes[1]);
    const TSerInfoTree kept = CopyActionTree(*nodes[1]);
    EXPECT_EQ(kept->OriginalData(), kept.get());
    ASSERT_EQ(kept->ChildCount(), 1);
    FList->SaveList(UserProfile(QStringLiteral("C"), QStringLiteral("p")));

    // The selected line filter refuses an area limiter: the copy goes to the top level.
    FList->SelectAction(nodes[0]);
    FRecorder->Take();
    // The line filter and the top level are tried in turn. Only the top level accepts an area
    // limiter, so the copy goes to the end of the top level.
    TSerInfo* pasted = FList->PasteAction(*kept);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(FRecorder->Take(), (Msgs{ kTree, kList, kSel, kPreview }));
    EXPECT_EQ(FList->SelInfo(), pasted);
    EXPECT_TRUE(FList->Changed());
    EXPECT_EQ(Shape(), QStringLiteral("a b(%1) b(%1)").arg(inner->Caption()));
    EXPECT_NE(pasted, kept.get());
    EXPECT_EQ(pasted->OriginalData(), pasted);

    // A line action pasted while the area limiter is selected goes into it.
    TSerInfoTree line = CopyActionTree(*FList->AddAction(OT::otLineTextRemove));
    TSerInfo* child = FList->PasteAction(*line);
    ASSERT_TRUE(child);
    // After a paste the copy is selected, so the next paste goes into it as the nearest group that
    // accepts a line action.
    EXPECT_EQ(child->Parent(), pasted);
}

// A limiter holding a filter that holds a leaf gives three levels, to show the check flag reaches
// the whole depth.
TEST_F(ActionList, CheckingAGroupChecksItsSubtree)
{
    const auto nodes = Build({ OT::otAreaLimiter, OT::otTextInsert });
    FList->SelectAction(nodes[0]);
    TSerInfo* filter = Add(OT::otLineFilter);
    FList->SelectAction(filter);
    TSerInfo* leaf = Add(OT::otLineTextReplace);
    ASSERT_EQ(leaf->Parent(), filter);

    FList->SetActionChecked(nodes[0], false);
    // Checking sends only a preview update, because the tree and the selection are unchanged.
    EXPECT_EQ(FRecorder->Take(), (Msgs{ kPreview }));
    EXPECT_FALSE(nodes[0]->Checked());
    EXPECT_FALSE(filter->Checked());
    EXPECT_FALSE(leaf->Checked());
    EXPECT_TRUE(nodes[1]->Checked());
    // The unchecked limiter is left out entirely; only the checked top-level insert action is
    // copied.
    EXPECT_EQ(FList->CopyCheckedActions(false).size(), 1u);

    FList->SetActionChecked(nodes[0], true);
    EXPECT_TRUE(leaf->Checked());
    const std::vector<TSerInfoTree> copies = FList->CopyCheckedActions(false);
    ASSERT_EQ(copies.size(), 2u);
    // The copies are separate objects that carry their children with them.
    EXPECT_NE(copies[0].get(), nodes[0]);
    EXPECT_EQ(copies[0]->ChildCount(), 1);
}

TEST_F(ActionList, Moves)
{
    const auto n = Build({ OT::otTextReplace, OT::otAreaLimiter, OT::otTextInsert });
    const Msgs moved{ kTree, kList, kSel, kPreview };

    // The first top-level action has no previous sibling and no parent, so all three upward moves
    // fail and nothing is sent.
    EXPECT_FALSE(FList->MoveAction(n[0], TMoveDirection::mdUp));
    EXPECT_FALSE(FList->MoveAction(n[0], TMoveDirection::mdUpLeft));
    EXPECT_FALSE(FList->MoveAction(n[0], TMoveDirection::mdUpRight));
    EXPECT_TRUE(FRecorder->Take().empty());

    // "b(a) c" shows that a now sits inside b, the limiter, and that the selection follows the
    // moved action.
    EXPECT_TRUE(FList->MoveAction(n[0], TMoveDirection::mdDownRight)); // into the limiter, first
    EXPECT_EQ(FRecorder->Take(), moved);
    EXPECT_EQ(FList->SelInfo(), n[0]);
    EXPECT_EQ(Shape(), QStringLiteral("b(a) c"));
    // With a inside b, c's previous sibling is b, so up-right adds it at the end of b's children.
    EXPECT_TRUE(FList->MoveAction(n[2], TMoveDirection::mdUpRight)); // into the limiter, last
    EXPECT_EQ(Shape(), QStringLiteral("b(a c)"));
    EXPECT_TRUE(FList->MoveAction(n[2], TMoveDirection::mdUp));
    EXPECT_EQ(Shape(), QStringLiteral("b(c a)"));
    EXPECT_TRUE(FList->MoveAction(n[2], TMoveDirection::mdDown));
    EXPECT_EQ(Shape(), QStringLiteral("b(a c)"));
    // Up-left puts a before its group; down-left then puts c after the group, which restores the
    // flat order.
    EXPECT_TRUE(FList->MoveAction(n[0], TMoveDirection::mdUpLeft));
    EXPECT_EQ(Shape(), QStringLiteral("a b(c)"));
    EXPECT_TRUE(FList->MoveAction(n[2], TMoveDirection::mdDownLeft));
    EXPECT_EQ(Shape(), QStringLiteral("a b c"));
    // A plain action takes no children.
    EXPECT_FALSE(FList->MoveAction(n[1], TMoveDirection::mdUpRight));
    EXPECT_FALSE(FList->MoveAction(n[1], TMoveDirection::mdDownRight));
}

TEST_F(ActionList, FileActionsStayOutOfLineGroups)
{
    // A file action works on the whole file; a line filter refuses it.
    const auto n = Build({ OT::otLineFilter, OT::otChangeEncoding });
    // Both the button check and the drop refuse the move, and the drop sends nothing.
    EXPECT_FALSE(FList->CanMoveAction(n[1], TMoveDirection::mdUpRight));
    EXPECT_FALSE(FList->DropAction(n[1], n[0], TDropMode::dmOnNode));
    EXPECT_TRUE(FRecorder->Take().empty());
    EXPECT_EQ(Shape(), QStringLiteral("a b"));
}

TEST_F(ActionList, GroupsOnlyTakeWhatTheyCanRun)
{
    // A tree handed in whole is checked at every level.
    auto filter = FList->AddAction(OT::otLineFilter);
    auto encoding = FList->AddAction(OT::otChangeEncoding);
    filter->AddChild(encoding.release());
    EXPECT_FALSE(FList->InsertAction(std::move(filter), nullptr, -1));
    EXPECT_TRUE(FList->IsEmpty());

    // A hand-edited profile whose line filter holds a file action: the action
    // is left out and the profile reported as incompatible.
    const auto n = Build({ OT::otLineFilter });
    FList->SelectAction(n[0]);
    Add(OT::otLineTextRemove);
    // A legal profile is saved first, so the edit below can swap one operation name inside real
    // profile XML.
    ASSERT_TRUE(FList->SaveList(UserProfile(QStringLiteral("Cat"), QStringLiteral("p"))));
    const QString file = GetProfileFileName(QStringLiteral("Cat"), QStringLiteral("p"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    f.close();
    // Turns the filter's child into a file action, which the filter does not accept when the
    // profile is read.
    xml.replace("<OpType>otLineTextRemove</OpType>", "<OpType>otChangeEncoding</OpType>");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml);
    f.close();

    // The refused child is dropped, the filter "a" remains, and a single box reports the
    // incompatibility.
    EXPECT_EQ(FList->LoadList(UserProfile(QStringLiteral("Cat"), QStringLiteral("p"))),
              TSerInfoList::TLoadResult::ldrIncompatible);
    EXPECT_EQ(Shape(), QStringLiteral("a"));
    EXPECT_EQ(FAnswerer->FTexts.size(), 1);
}

// A reader thread copies the checked actions while the main thread keeps moving, copying, checking
// and deleting. Each copy it gets must be a complete, checked top-level action.
TEST_F(ActionList, CopiesOnOtherThreadsSeeWholeTrees)
{
    const auto n = Build({ OT::otAreaLimiter, OT::otTextReplace, OT::otTextInsert });
    std::atomic<bool> stop{ false };
    std::atomic<int> copies{ 0 };
    std::thread reader([&] {
        while (!stop) {
            for (const TSerInfoTree& copy : FList->CopyCheckedActions(false))
                EXPECT_TRUE(copy->Checked());
            ++copies;
        }
    });
    // Each pass moves b into a, copies it, toggles c, deletes the copy and moves b out again. This
    // undoes its own changes, so the final shape is "a b c".
    for (int i = 0; i < 200; ++i) {
        FList->MoveAction(n[1], TMoveDirection::mdUpRight);
        TSerInfo* copy = FList->CopyAction(n[1]);
        FList->SetActionChecked(n[2], i % 2 == 0);
        FList->DeleteAction(copy);
        FList->MoveAction(n[1], TMoveDirection::mdDownLeft);
    }
    // Waits until the reader has finished at least one copy, so the test has really run copies in
    // parallel before it stops.
    while (copies == 0)
        std::this_thread::yield();
    stop = true;
    reader.join();
    EXPECT_EQ(Shape(), QStringLiteral("a b c"));
}

TEST_F(ActionList, DragAndDrop)
{
    const auto n = Build({ OT::otAreaLimiter, OT::otRepeater, OT::otTextInsert });
    // Dropping on a node makes the dragged action its last child; here the area limiter a accepts
    // the repeater b.
    EXPECT_TRUE(FList->DropAction(n[1], n[0], TDropMode::dmOnNode));
    EXPECT_EQ(FRecorder->Take(), (Msgs{ kTree, kList, kSel, kPreview }));
    EXPECT_EQ(Shape(), QStringLiteral("a(b) c"));
    // Never onto itself or into its own subtree.
    EXPECT_FALSE(FList->DropAction(n[0], n[1], TDropMode::dmOnNode));
    EXPECT_FALSE(FList->DropAction(n[0], n[1], TDropMode::dmBelow));
    EXPECT_FALSE(FList->DropAction(n[0], n[0], TDropMode::dmAbove));
    EXPECT_FALSE(FList->DropAction(n[2], n[1], TDropMode::dmNowhere));
    EXPECT_TRUE(FRecorder->Take().empty());

    // Above b means inside a, b's parent group, in front of b.
    EXPECT_TRUE(FList->DropAction(n[2], n[1], TDropMode::dmAbove));
    EXPECT_EQ(Shape(), QStringLiteral("a(c b)"));
    // Below a puts c at the top level, right after a.
    EXPECT_TRUE(FList->DropAction(n[2], n[0], TDropMode::dmBelow));
    EXPECT_EQ(Shape(), QStringLiteral("a(b) c"));
    EXPECT_TRUE(FList->DropAction(n[1], n[0], TDropMode::dmAbove));
    EXPECT_EQ(Shape(), QStringLiteral("b a c"));
}

TEST_F(ActionList, Clear)
{
    Build({ OT::otTextReplace, OT::otTextInsert });
    FList->SelectAction(FList->Actions().front());
    FRecorder->Take();
    FList->ClearList();
    // Clearing sends the loading and tree-cleared messages first and never a selection message,
    // since nothing is left to select.
    EXPECT_EQ(FRecorder->Take(), (Msgs{ MSG_ACTION_LIST_LOADING, MSG_ACTION_TREE_CLEARED, kTree, kList, kPreview }));
    EXPECT_TRUE(FList->IsEmpty());
    EXPECT_EQ(FList->SelInfo(), nullptr);
    EXPECT_FALSE(FList->Changed());
    EXPECT_EQ(FList->ListName(), QStringLiteral("Neue Aktionsliste"));
}

// The filter is selected, so the added line action becomes its child. This gives the saved profile
// a nested tree.
TEST_F(ActionList, SaveAndLoad)
{
    const auto n = Build({ OT::otTextReplace, OT::otLineFilter });
    FList->SelectAction(n[1]);
    Add(OT::otLineTextRemove);
    const TProfileLoadInfo info = UserProfile(QStringLiteral("Cat"), QStringLiteral("Prof"));
    ASSERT_TRUE(FList->SaveList(info));
    EXPECT_FALSE(FList->Changed());
    EXPECT_EQ(FList->ListName(), QStringLiteral("Prof"));
    EXPECT_EQ(FList->ListCat(), QStringLiteral("Cat"));
    // A successful save records the profile as recently used, which gives one history entry.
    ASSERT_EQ(TProfileHistory::Instance()->GetCount(), 1);
    FRecorder->Take();

    FList->ClearList();
    FRecorder->Take();
    EXPECT_EQ(FList->LoadList(info), TSerInfoList::TLoadResult::ldrOk);
    // Loading a user profile applies its settings, which produces the profile-filter message
    // before the list is read, announced as loaded, and shown.
    EXPECT_EQ(FRecorder->Take(), (Msgs{ MSG_ACTION_LIST_LOADING, MSG_ACTION_TREE_CLEARED, MSG_PROFILE_FILTER_LOADED,
                                        MSG_ACTION_LIST_READ, MSG_ACTION_LIST_LOADED, kTree, kList, kSel, kPreview }));
    EXPECT_EQ(Shape(), QStringLiteral("a b(%1)").arg(GetOperationTypeText(OT::otLineTextRemove)));
    // After a load the first top-level action is selected.
    EXPECT_EQ(FList->SelInfo(), FList->Actions().front());
    EXPECT_EQ(FList->ListName(), QStringLiteral("Prof"));
    EXPECT_FALSE(FList->Changed());
    EXPECT_FALSE(FList->Loading());
}

TEST_F(ActionList, LoadingAMissingProfileLeavesANewList)
{
    Build({ OT::otTextReplace });
    FRecorder->Take();
    // A missing file gives ldrError. The earlier actions are gone, no box is shown and nothing is
    // recorded in the history.
    EXPECT_EQ(FList->LoadList(UserProfile(QStringLiteral("Cat"), QStringLiteral("none"))),
              TSerInfoList::TLoadResult::ldrError);
    EXPECT_EQ(FRecorder->Take(), (Msgs{ MSG_ACTION_LIST_LOADING, MSG_ACTION_TREE_CLEARED }));
    EXPECT_TRUE(FList->IsEmpty());
    EXPECT_EQ(FList->ListName(), QStringLiteral("Neue Aktionsliste"));
    EXPECT_TRUE(FAnswerer->FTexts.isEmpty());
    EXPECT_EQ(TProfileHistory::Instance()->GetCount(), 0);
}

TEST_F(ActionList, IncompatibleProfileIsReportedOutsideCommandMode)
{
    testing::TTempDir temp;
    // A profile whose version info marks it as incompatible, read as a command-line profile.
    const QString file = temp.writeFile(QStringLiteral("old.PyxProfile"),
                                        "<Profile><Info><Version>2</Version></Info><Actions/></Profile>");
    TProfileLoadInfo info;
    info.ProfileType = TProfileType::proParam;
    info.ParamFilename = file;
    EXPECT_EQ(FList->LoadList(info), TSerInfoList::TLoadResult::ldrIncompatible);
    EXPECT_EQ(FAnswerer->FTexts,
              QStringList{ QStringLiteral("Die Aktionsliste ist mit dieser Programmversion nicht kompatibel!") });

    FAnswerer->FTexts.clear();
    // The command-line switch is global, so it is turned back off right away so that later tests
    // show their boxes again.
    TParamManager::Instance().SetCmdMode(true);
    FList->LoadList(info);
    TParamManager::Instance().SetCmdMode(false);
    EXPECT_TRUE(FAnswerer->FTexts.isEmpty());
}

// The save already made one history entry; the loads below decide whether more are added.
TEST_F(ActionList, HistoryRecordsByOrigin)
{
    Build({ OT::otTextReplace });
    ASSERT_TRUE(FList->SaveList(UserProfile(QStringLiteral("Cat"), QStringLiteral("p"))));
    const QString file = GetProfileFileName(QStringLiteral("Cat"), QStringLiteral("p"));
    TProfileHistory& history = *TProfileHistory::Instance();

    // A command-line profile is never recorded.
    TProfileLoadInfo param;
    param.ProfileType = TProfileType::proParam;
    param.ParamFilename = file;
    param.Name = QStringLiteral("param");
    // A command-line profile loads fine but does not add to the history, so the count stays 1.
    ASSERT_EQ(FList->LoadList(param), TSerInfoList::TLoadResult::ldrOk);
    EXPECT_EQ(history.GetCount(), 1);

    // An example taken from the history: no settings, recorded as an example.
    const QString sample = GetSampleProfileFileName(QStringLiteral("ex"));
    // Makes the folder for example profiles and fills it with a copy of the saved profile.
    QDir().mkpath(QFileInfo(sample).absolutePath());
    ASSERT_TRUE(QFile::copy(file, sample));
    FRecorder->Take();
    TProfileLoadInfo fromHistory;
    fromHistory.ProfileType = TProfileType::proHistory;
    fromHistory.OriginalProfileType = TProfileType::proSample;
    fromHistory.Name = QStringLiteral("ex");
    fromHistory.UseSettings = false;
    EXPECT_EQ(FList->LoadList(fromHistory), TSerInfoList::TLoadResult::ldrOk);
    const Msgs msgs = FRecorder->Take();
    // An example with UseSettings false applies no settings, so no profile-filter message is sent.
    EXPECT_EQ(std::count(msgs.begin(), msgs.end(), MSG_PROFILE_FILTER_LOADED), 0);
    ASSERT_EQ(history.GetCount(), 2);
    // The new entry is stored at index 0 with the example's original type and its flag, not as a
    // history-type entry.
    EXPECT_EQ(history.GetItem(0)->FProfileType, TProfileType::proSample);
    EXPECT_FALSE(history.GetItem(0)->FUseSettings);
    // Removed here, since it is not part of what SetUp and TearDown delete.
    QFile::remove(sample);
}

TEST_F(ActionList, FailedSaveIsReportedAndKeepsTheChange)
{
    Build({ OT::otTextReplace });
    // A file stands where the category folder would be made.
    QDir().mkpath(GetProfilesFolder());
    QFile blocker(GetProfilesFolder() + QStringLiteral("Cat"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(FList->SaveList(UserProfile(QStringLiteral("Cat"), QStringLiteral("p"))));
    // A failed save changes nothing: Changed, the name and the history stay as they were, and one
    // box reports the failure.
    EXPECT_TRUE(FList->Changed());
    EXPECT_EQ(FAnswerer->FTexts.size(), 1);
    EXPECT_EQ(FList->ListName(), QStringLiteral("Neue Aktionsliste"));
    EXPECT_EQ(TProfileHistory::Instance()->GetCount(), 0);

    // An invalid name is reported the same way.
    EXPECT_FALSE(FList->SaveList(UserProfile(QStringLiteral("Cat"), QStringLiteral("a/b"))));
    EXPECT_EQ(FAnswerer->FTexts.size(), 2);
}

TEST_F(ActionList, CurrentVariableName)
{
    // Writes the variable index and name into the right-side data of a save-to-variable action;
    // fails the test if that data has another type.
    const auto setVariable = [](TSerInfo* action, int index, const QString& name) {
        auto* data = dynamic_cast<TVariableData*>(action->GetFrameData(TFrameType::tftRight));
        ASSERT_TRUE(data);
        data->FValue = index;
        data->FName = name;
    };
    const auto n =
        Build({ OT::otSaveToVariableConstant, OT::otSaveToVariableConstant, OT::otTextReplace, OT::otAreaLimiter });
    // Both actions save variable 3; the later one has an empty name.
    setVariable(n[0], 3, QStringLiteral("A"));
    setVariable(n[1], 3, QString());
    EXPECT_TRUE(FList->GetCurrentVariableName(3).isEmpty()); // nothing selected

    FList->SelectAction(n[2]);
    // The later of the two earlier siblings wins, and its empty name reads as "Unbenannt".
    // Variable 2 is saved by no one, so it gives an empty result.
    EXPECT_EQ(FList->GetCurrentVariableName(3), QStringLiteral("Unbenannt"));
    EXPECT_TRUE(FList->GetCurrentVariableName(2).isEmpty());

    // Inside a group, its earlier actions count; a closed branch does not.
    FList->SelectAction(n[3]);
    // Puts a save of variable 3 named "Inner" inside the limiter, followed by a later sibling of
    // it.
    TSerInfo* inner = Add(OT::otSaveToVariableConstant);
    setVariable(inner, 3, QStringLiteral("Inner"));
    FList->SelectAction(n[3]);
    TSerInfo* after = Add(OT::otTextInsert);
    ASSERT_EQ(after->Parent(), n[3]);
    FList->SelectAction(after);
    // From inside the limiter, the group's own earlier child comes after the top-level saves, so
    // its name wins.
    EXPECT_EQ(FList->GetCurrentVariableName(3), QStringLiteral("Inner"));
    FList->SelectAction(nullptr);
    TSerInfo* top = Add(OT::otTextInsert);
    FList->SelectAction(top);
    // A top-level action after the limiter cannot see the limiter's children, so it falls back to
    // n[1]'s unnamed save.
    EXPECT_EQ(FList->GetCurrentVariableName(3), QStringLiteral("Unbenannt"));
}

TEST_F(ActionList, SelectionQueries)
{
    // With nothing selected there is no part type, and the editing type defaults to editText.
    EXPECT_EQ(FList->GetSelOpPartType(TFrameType::tftBoth), PT::optUnKnown);
    EXPECT_EQ(FList->GetSelEditingType(), TEditingType::editText);
    const auto n = Build({ OT::otTextReplace });
    FList->SelectAction(n[0]);
    EXPECT_EQ(FList->GetSelOpPartType(TFrameType::tftLeft), PT::optReplaceText);
    EXPECT_EQ(FList->GetSelOpPartType(TFrameType::tftRight), PT::optReplaceTextWithText);
    // With the left data removed, tftBoth falls back to the right part and tftLeft answers
    // optUnKnown.
    n[0]->SetFrameLeft(nullptr);
    EXPECT_EQ(FList->GetSelOpPartType(TFrameType::tftBoth), PT::optReplaceTextWithText);
    EXPECT_EQ(FList->GetSelOpPartType(TFrameType::tftLeft), PT::optUnKnown);
}

TEST_F(ActionList, FramesSaveOnlyIntoTheirOwnPartType)
{
    FakeFrames frames;
    FList->SetFrameProvider(&frames);
    const auto n = Build({ OT::otTextReplace, OT::otTextReplace });
    FList->SelectAction(n[0]);
    QObject host;
    // The frame of part type 10 is coupled while the data is of another type.
    TSerData* left = n[0]->GetFrameData(TFrameType::tftLeft);
    // Null data makes the frame reset rather than load. Placing the frame still records the host.
    FList->CoupleFrame(TFrameType::tftLeft, nullptr, PT::optReplaceLineTextPartByText, &host);
    EXPECT_EQ(frames.FHosts[FList->OpFrameLeft()], &host);
    FList->SaveAction(n[0]);
    // The frame's part type does not match the left data's type, so SaveAction leaves that data
    // untouched.
    EXPECT_TRUE(dynamic_cast<TTextOcsData*>(left)->FText.isEmpty());

    // With matching types the frame loads the data once. The settings-changed message then makes
    // the list save the selected action from its frames.
    FList->CoupleFrame(TFrameType::tftLeft, left, PT::optReplaceText, &host);
    EXPECT_EQ(frames.FFrames[static_cast<int>(PT::optReplaceText)]->FLoads, 1);
    TMessenger::Instance().InformReceivers(MSG_ACTION_SETTINGS_CHANGED);
    EXPECT_EQ(dynamic_cast<TTextOcsData*>(left)->FText, QStringLiteral("from frame"));

    // Another selection drops the frames: they showed the previous action.
    FList->SelectAction(n[1]);
    EXPECT_EQ(FList->OpFrameLeft(), nullptr);
    // The frames were dropped when another action was selected, so this save has nothing to write.
    FList->SaveAction(n[1]);
    EXPECT_TRUE(dynamic_cast<TTextOcsData*>(n[1]->GetFrameData(TFrameType::tftLeft))->FText.isEmpty());

    // Leaving the provider drops its frames, which may be gone with it.
    FList->SelectAction(n[0]);
    FList->CoupleFrame(TFrameType::tftLeft, left, PT::optReplaceText, &host);
    ASSERT_NE(FList->OpFrameLeft(), nullptr);
    // Clearing the provider removes both the provider and the stored frame references, which may
    // point into the provider's frames.
    FList->SetFrameProvider(nullptr);
    EXPECT_EQ(FList->OpFrameLeft(), nullptr);
    EXPECT_EQ(FList->FrameProvider(), nullptr);
}

TEST_F(ActionList, RenameAndChangeParts)
{
    const auto n = Build({ OT::otTextReplace });
    // The save clears Changed, so the ignored rename can be seen to leave it false.
    FList->SaveList(UserProfile(QStringLiteral("C"), QStringLiteral("p")));
    FRecorder->Take();
    FList->RenameAction(QString(), n[0]);
    EXPECT_EQ(n[0]->Caption(), QStringLiteral("a"));
    EXPECT_FALSE(FList->Changed());
    FList->RenameAction(QStringLiteral("b"), n[0]);
    EXPECT_EQ(n[0]->Caption(), QStringLiteral("b"));
    EXPECT_TRUE(FList->Changed());
    EXPECT_TRUE(FRecorder->Take().empty());

    // Switching the right side to the variable part replaces its data with variable data of that
    // part type.
    FList->ChangeRightAction(PT::optReplaceTextWithVariable, n[0]);
    EXPECT_EQ(n[0]->GetFrameData(TFrameType::tftRight)->FOpPartType, PT::optReplaceTextWithVariable);
    EXPECT_TRUE(dynamic_cast<TVariableData*>(n[0]->GetFrameData(TFrameType::tftRight)));
    // A part type of another operation or side is refused.
    FList->ChangeLeftAction(PT::optInsertText, n[0]);
    FList->ChangeLeftAction(PT::optReplaceTextWithText, n[0]);
    EXPECT_EQ(n[0]->GetFrameData(TFrameType::tftLeft)->FOpPartType, PT::optReplaceText);
    FList->ChangeLeftAction(PT::optReplaceTextWholeText, n[0]);
    EXPECT_EQ(n[0]->GetFrameData(TFrameType::tftLeft)->FOpPartType, PT::optReplaceTextWholeText);
}

TEST_F(ActionList, ClosingEmptiesTheList)
{
    Build({ OT::otTextReplace });
    FRecorder->Take();
    // The list reacts to the closing message by emptying itself, the same way a clear does, but
    // without a preview update.
    TMessenger::Instance().InformReceivers(MSG_ACTION_LIST_CLOSING);
    // The closing message itself is recorded last. The list handles it before the recorder does,
    // and the list's own messages reach the recorder while the list is handling it.
    EXPECT_EQ(FRecorder->Take(),
              (Msgs{ MSG_ACTION_LIST_LOADING, MSG_ACTION_TREE_CLEARED, kTree, kList, MSG_ACTION_LIST_CLOSING }));
    EXPECT_TRUE(FList->IsEmpty());
}

} // namespace
} // namespace pyrax
