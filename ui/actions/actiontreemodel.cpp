/*
 * Mirrors the engine's nested action list as a one-column Qt tree model whose rows hold a cached
 * caption, operation text, image index and check state per action. Sync() drives everything: it
 * collects each action's current parent, then Prune() drops rows that are gone or have changed
 * group, and SyncChildren() moves and inserts rows group by group, refreshing each row's cached
 * texts as it goes. FNodes maps every mirrored action to its node. Lookups, drag payloads and drop
 * checks all go through FNodes, so they never read an action that has no row. Edits, checks and
 * drops only emit signals; rows change only on the next Sync().
 */
#include "ui/actions/actiontreemodel.h"

#include "engine/operations/operationtexts.h"
#include "kit/base/imagelist.h"
#include "ui/actions/actionimages.h"

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>
#include <QtCore/QMimeData>
#include <QtCore/QRandomGenerator>

#include <algorithm>

namespace pyrax {

// The only format offered by mimeTypes() and read by DraggedAction(); its payload is a token and
// an address, not the action's data.
const QString TActionTreeModel::kMimeType = QStringLiteral("application/x-pyrax-action");

// One row: the action it names and what the view shows of it, taken at the
// last sync.
struct TActionTreeModel::TNode {
    TSerInfo* Action = nullptr; // null for the root
    TNode* Parent = nullptr;
    // Owned children in row order; a child's row is its position here.
    std::vector<std::unique_ptr<TNode>> Children;
    QString Caption;
    QString Operation;
    // -1 until the first Refresh(); data() shows an icon only when the image list accepts the
    // index.
    int Image = -1;
    bool Checked = true;
    bool IsGroup = false;

    // A linear search of the parent's children. A node that is not yet placed in them gets the
    // children's count, and Refresh() relies on that to skip a node still being built.
    int Row() const
    {
        if (!Parent)
            return 0;
        const auto& siblings = Parent->Children;
        const auto it =
            std::find_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; });
        return static_cast<int>(it - siblings.begin());
    }
};

namespace {

// Every type other than the two plain action types counts as a group, which takes drops onto it in
// flags().
bool IsGroupType(TTextActionType type)
{
    return type != TTextActionType::tatAction && type != TTextActionType::tatFileAction;
}

// Each action of the tree with its parent (null at the top level).
void CollectParents(const std::vector<TTextAction*>& list, const TSerInfo* parent,
                    QHash<const TSerInfo*, const TSerInfo*>& parents)
{
    for (TTextAction* node : list) {
        const auto* action = static_cast<const TSerInfo*>(node);
        parents.insert(action, parent);
        CollectParents(action->Children(), action, parents);
    }
}

// A null list gives no top-level actions, so the next Sync() prunes every row.
std::vector<TTextAction*> TopLevelOf(const TOpActionList* list)
{
    if (!list)
        return {};
    return std::vector<TTextAction*>(list->Actions().begin(), list->Actions().end());
}

} // namespace

// A random token per model instance, written into every drag payload so that drops carrying
// another model's token are refused.
TActionTreeModel::TActionTreeModel(TOpActionList* list, QObject* parent)
    : QAbstractItemModel(parent)
    , FList(list)
    , FRoot(std::make_unique<TNode>())
    , FToken(QRandomGenerator::global()->generate64())
{
}

TActionTreeModel::~TActionTreeModel() = default;

void TActionTreeModel::SetList(TOpActionList* list)
{
    FList = list;
}

void TActionTreeModel::SetImages(TImageList* images)
{
    FImages = images;
}

// --- Mirror ------------------------------------------------------------------------

std::unique_ptr<TActionTreeModel::TNode> TActionTreeModel::NewNode(TSerInfo* action, TNode* parent)
{
    // The node is entered in FNodes before Refresh() runs, and its whole subtree is built before
    // it is returned. The caller's single insert-rows notice therefore covers the subtree, and
    // Refresh() emits nothing for these new nodes.
    auto node = std::make_unique<TNode>();
    node->Action = action;
    node->Parent = parent;
    FNodes.insert(action, node.get());
    for (TTextAction* child : action->Children())
        node->Children.push_back(NewNode(static_cast<TSerInfo*>(child), node.get()));
    Refresh(node.get());
    return node;
}

// Only removes the map entries of the subtree. It must run before the owning unique_ptr is erased,
// because afterwards the node and its children are freed.
void TActionTreeModel::Forget(TNode* node)
{
    for (const auto& child : node->Children)
        Forget(child.get());
    FNodes.remove(node->Action);
}

void TActionTreeModel::Sync()
{
    const std::vector<TTextAction*> top = TopLevelOf(FList);
    // Maps each action to its parent action, with null for the top level, matching the root node's
    // null Action.
    QHash<const TSerInfo*, const TSerInfo*> parents;
    CollectParents(top, nullptr, parents);
    // Rows of actions that are gone, or now stand in another group, go first,
    // so that no action has two rows while the rest is put in order.
    Prune(FRoot.get(), parents);
    SyncChildren(FRoot.get(), top);
}

// Walks backwards so that erasing row i does not shift rows still to be visited. Kept children are
// pruned recursively; removed ones take their subtree with them.
void TActionTreeModel::Prune(TNode* node, const QHash<const TSerInfo*, const TSerInfo*>& parents)
{
    for (int i = static_cast<int>(node->Children.size()) - 1; i >= 0; --i) {
        TNode* child = node->Children[static_cast<size_t>(i)].get();
        const auto it = parents.constFind(child->Action);
        // At the top level node->Action is null, which equals the null parent recorded for
        // top-level actions.
        if (it == parents.constEnd() || it.value() != node->Action) {
            // The index is taken while the row still exists, and the removal is announced before
            // the node is forgotten and freed.
            beginRemoveRows(IndexOfNode(node), i, i);
            Forget(child);
            node->Children.erase(node->Children.begin() + i);
            endRemoveRows();
        } else {
            Prune(child, parents);
        }
    }
}

// Puts the children in wanted order one position at a time. For example, with kids a b c and
// wanted b a c: at i=0, b is found at row 1 and moved to row 0. Positions 1 and 2 then already
// match. After the loop, any leftover rows are removed, and each kid is refreshed and recursed
// into.
void TActionTreeModel::SyncChildren(TNode* node, const std::vector<TTextAction*>& wanted)
{
    const QModelIndex parentIndex = IndexOfNode(node);
    auto& kids = node->Children;
    for (size_t i = 0; i < wanted.size(); ++i) {
        auto* action = static_cast<TSerInfo*>(wanted[i]);
        if (i < kids.size() && kids[i]->Action == action)
            continue;
        // Rows before i already hold wanted[0..i-1], so the search starts at i; the min keeps the
        // start inside the vector when kids is shorter.
        const auto found = std::find_if(kids.begin() + static_cast<std::ptrdiff_t>(std::min(i, kids.size())),
                                        kids.end(), [action](const auto& n) { return n->Action == action; });
        const int row = static_cast<int>(i);
        if (found != kids.end()) {
            const int from = static_cast<int>(found - kids.begin());
            // Here from is greater than row, since a match at row i was skipped above, so the
            // destination row is one that Qt's move rules accept.
            beginMoveRows(parentIndex, from, from, parentIndex, row);
            std::unique_ptr<TNode> moved = std::move(*found);
            kids.erase(found);
            kids.insert(kids.begin() + row, std::move(moved));
            endMoveRows();
        } else {
            beginInsertRows(parentIndex, row, row);
            kids.insert(kids.begin() + row, NewNode(action, node));
            endInsertRows();
        }
    }
    if (kids.size() > wanted.size()) {
        // Pruning leaves only wanted rows; this keeps the mirror whole anyway.
        beginRemoveRows(parentIndex, static_cast<int>(wanted.size()), static_cast<int>(kids.size()) - 1);
        for (size_t i = wanted.size(); i < kids.size(); ++i)
            Forget(kids[i].get());
        kids.resize(wanted.size());
        endRemoveRows();
    }
    // Runs after this level is in order. Children of a node inserted above were built in order
    // already, so for them the recursion changes nothing.
    for (const auto& kid : kids) {
        Refresh(kid.get());
        SyncChildren(kid.get(), kid->Action->Children());
    }
}

// Recomputes the shown values from the action and stores them. It emits dataChanged only when one
// of them differs from the cache, so a Sync() with nothing changed sends no data notices.
void TActionTreeModel::Refresh(TNode* node)
{
    const TSerInfo* action = node->Action;
    const QString caption = action->Caption();
    const QString operation = GetOperationTypeText(action->OpType());
    const int image = OperationImageIndex(action->OpType(), FLanguage);
    const bool checked = action->Checked();
    const bool group = IsGroupType(action->ActionType());
    if (caption == node->Caption && operation == node->Operation && image == node->Image && checked == node->Checked
        && group == node->IsGroup)
        return;
    node->Caption = caption;
    node->Operation = operation;
    node->Image = image;
    node->Checked = checked;
    node->IsGroup = group;
    // A node being built has no row yet; its insertion reports it.
    if (node->Parent && FNodes.value(action) == node && node->Row() < static_cast<int>(node->Parent->Children.size())) {
        const QModelIndex index = IndexOfNode(node);
        emit dataChanged(index, index);
    }
}

// --- Lookup ------------------------------------------------------------------------

TActionTreeModel::TNode* TActionTreeModel::NodeOf(const QModelIndex& index) const
{
    // An invalid index or one from another model stands for the root, so index() and rowCount()
    // treat it as the top level.
    if (!index.isValid() || index.model() != this)
        return FRoot.get();
    return static_cast<TNode*>(index.internalPointer());
}

QModelIndex TActionTreeModel::IndexOfNode(const TNode* node) const
{
    if (!node || !node->Parent)
        return {};
    // The index's internal pointer is the node itself, which NodeOf() reads back.
    return createIndex(node->Row(), 0, const_cast<TNode*>(node));
}

TSerInfo* TActionTreeModel::ActionAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return NodeOf(index)->Action;
}

QModelIndex TActionTreeModel::IndexOf(const TSerInfo* action) const
{
    // FNodes.value() yields null for an action without a row, giving an invalid index.
    const TNode* node = FNodes.value(action);
    return node ? IndexOfNode(node) : QModelIndex();
}

// --- QAbstractItemModel ------------------------------------------------------------------

QModelIndex TActionTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const TNode* node = NodeOf(parent);
    // Only column 0 exists, and a row outside the parent's children yields an invalid index.
    if (column != 0 || row < 0 || row >= static_cast<int>(node->Children.size()))
        return {};
    return createIndex(row, 0, node->Children[static_cast<size_t>(row)].get());
}

QModelIndex TActionTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return IndexOfNode(NodeOf(child)->Parent);
}

int TActionTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children; other columns report none.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(NodeOf(parent)->Children.size());
}

int TActionTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TActionTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TNode* node = NodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->Caption;
    case Qt::ToolTipRole:
        return node->Operation;
    case Qt::DecorationRole:
        // The image list is held by QPointer, so after it is destroyed no icon is returned.
        if (FImages && FImages->IsValidIndex(node->Image))
            return FImages->Icon(node->Image);
        return {};
    case Qt::CheckStateRole:
        return node->Checked ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool TActionTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TSerInfo* action = ActionAt(index);
    if (!action)
        return false;
    switch (role) {
    case Qt::CheckStateRole:
        // The cached Checked flag is left as it is; it changes only when a later Sync() reads the
        // engine's new state.
        emit CheckRequested(action, static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
        return true;
    case Qt::EditRole:
        emit RenameRequested(action, value.toString());
        return true;
    default:
        return false;
    }
}

Qt::ItemFlags TActionTreeModel::flags(const QModelIndex& index) const
{
    // The top level takes every action, so the root takes drops.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Every action row can be dragged, renamed and ticked; drops onto it are added below for
    // groups only.
    Qt::ItemFlags result =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    // Only groups show the "onto" drop mark; beside a plain action it is
    // above or below.
    if (NodeOf(index)->IsGroup)
        result |= Qt::ItemIsDropEnabled;
    return result;
}

// --- Drag and drop --------------------------------------------------------------------

Qt::DropActions TActionTreeModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions TActionTreeModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList TActionTreeModel::mimeTypes() const
{
    return { kMimeType };
}

QMimeData* TActionTreeModel::mimeData(const QModelIndexList& indexes) const
{
    // Only the first index that names an action is carried, so a drag of several rows moves one
    // action.
    const TSerInfo* action = nullptr;
    for (const QModelIndex& index : indexes)
        if ((action = ActionAt(index)))
            break;
    if (!action)
        return nullptr;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The payload is the model's token followed by the action's address as a quint64, read back in
    // the same order by DraggedAction().
    stream << FToken << quint64(reinterpret_cast<quintptr>(action));
    auto* data = new QMimeData();
    data->setData(kMimeType, bytes);
    return data;
}

TSerInfo* TActionTreeModel::DraggedAction(const QMimeData* data) const
{
    if (!data || !data->hasFormat(kMimeType))
        return nullptr;
    QDataStream stream(data->data(kMimeType));
    quint64 token = 0;
    quint64 address = 0;
    stream >> token >> address;
    // A short or unreadable payload leaves the stream status other than Ok, and a payload with
    // another token is refused.
    if (stream.status() != QDataStream::Ok || token != FToken)
        return nullptr;
    // Only an action that has a row now: one freed meanwhile has none.
    const TNode* node = FNodes.value(reinterpret_cast<const TSerInfo*>(static_cast<quintptr>(address)));
    return node ? node->Action : nullptr;
}

TActionTreeModel::TDropSpot TActionTreeModel::DropSpotOf(int row, const QModelIndex& parent) const
{
    // For example, with top-level rows a b e: row -1 onto b gives b with dmOnNode, row 0 gives a
    // with dmAbove, and row 3 gives e with dmBelow. Row -1 onto the empty area, or any row in a
    // group with no children, gives dmNowhere.
    if (row < 0) {
        if (TSerInfo* target = ActionAt(parent))
            return { target, TDropMode::dmOnNode };
        return {};
    }
    const TNode* node = NodeOf(parent);
    const int count = static_cast<int>(node->Children.size());
    if (row < count)
        return { node->Children[static_cast<size_t>(row)]->Action, TDropMode::dmAbove };
    if (count > 0)
        return { node->Children.back()->Action, TDropMode::dmBelow };
    return {};
}

bool TActionTreeModel::CanDrop(const TSerInfo* dragged, const TDropSpot& spot) const
{
    if (!FList || !dragged)
        return false;
    // The engine's PlanDrop decides whether the drop is allowed and yields the parent and index
    // the action would get.
    const std::optional<TActionPlace> place = PlanDrop(FList->Actions(), dragged, spot.Target, spot.Mode);
    if (!place)
        return false;
    // A drop that leaves the action where it stands changes nothing.
    const TNode* node = FNodes.value(dragged);
    // For example, dropping the last child of b onto b plans b as parent and that same row, so the
    // drop is refused. The root's null Action matches a top-level place.
    return !(node && place->Parent == node->Parent->Action && place->Index == node->Row());
}

bool TActionTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                       const QModelIndex& parent) const
{
    return CanDrop(DraggedAction(data), DropSpotOf(row, parent));
}

bool TActionTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent)
{
    TSerInfo* dragged = DraggedAction(data);
    const TDropSpot spot = DropSpotOf(row, parent);
    if (!CanDrop(dragged, spot))
        return false;
    // Only the request is emitted; the rows change when the receiver's change to the engine leads
    // to the next Sync().
    emit DropRequested(dragged, spot.Target, spot.Mode);
    return true;
}

} // namespace pyrax
