#pragma once
// The item model of the action tree: one row per action of the engine's
// action list, nested as the actions are, with the action's caption, its
// operation symbol and a check box for its checked flag.
//
// The engine's list owns the actions and changes them; the model is a mirror.
// It keeps a tree of its own nodes that name the actions and hold what the
// view shows, so that rows, parents and texts never reach into an action
// that the engine may already have freed. Sync() brings the mirror to the
// engine's tree after every change (the action list window calls it on the
// engine's messages): rows of actions that are gone or moved to another
// group are removed, rows are moved within a group and inserted, then every
// changed caption, symbol and check state is reported. Persistent indexes of
// actions that stay in their group survive a sync.
//
// The model changes nothing itself: a check box clicked, a caption edited and
// an action dropped are handed out as signals, and the receiver asks the
// engine, whose messages lead to the next Sync().
//
// Dragging: mimeData() carries the dragged action and a token of this model,
// and drops are accepted only with this model's token, so only the tree
// itself is a drag source. A drop is accepted where the engine's drop
// decision accepts it and it would change something.
//
// Main thread only.

#include "engine/actions/actionlist.h"
#include "runtime/system/translation.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace pyrax {

class TImageList;

class TActionTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The MIME type of a dragged action.
    static const QString kMimeType;

    // An empty model; it shows `list` after the first Sync().
    explicit TActionTreeModel(TOpActionList* list, QObject* parent = nullptr);
    ~TActionTreeModel() override;

    // The list shown; null shows nothing from the next Sync() on.
    void SetList(TOpActionList* list);
    TOpActionList* List() const { return FList; }
    // The operation symbols (not owned) and the language that chooses the
    // lines symbol; the symbols follow at the next Sync().
    void SetImages(TImageList* images);
    void SetLanguage(TLanguageType language) { FLanguage = language; }

    // Brings the rows to the engine's tree (see the header comment).
    void Sync();

    // The action of a row; null for the root and for an index of another model.
    TSerInfo* ActionAt(const QModelIndex& index) const;
    // The row of `action`; invalid when the model has no row for it.
    QModelIndex IndexOf(const TSerInfo* action) const;
    // The number of actions the model shows (every depth).
    int NodeCount() const { return static_cast<int>(FNodes.size()); }

    // Where a drop with the view's numbers (a row of `parent`, -1 onto
    // `parent`) lands: the target action and the drop mode; dmNowhere onto
    // the empty area.
    struct TDropSpot {
        TSerInfo* Target = nullptr;
        TDropMode Mode = TDropMode::dmNowhere;
    };
    TDropSpot DropSpotOf(int row, const QModelIndex& parent) const;
    // The action a drag of this model carries; null for another source.
    TSerInfo* DraggedAction(const QMimeData* data) const;
    // Whether dropping `dragged` on the spot is allowed and moves it.
    bool CanDrop(const TSerInfo* dragged, const TDropSpot& spot) const;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // The user ticked or unticked the box of `action`.
    void CheckRequested(TSerInfo* action, bool checked);
    // The user edited the caption of `action`.
    void RenameRequested(TSerInfo* action, const QString& caption);
    // The user dropped `dragged` on `target` with `mode` (already allowed).
    void DropRequested(TSerInfo* dragged, TSerInfo* target, TDropMode mode);

private:
    struct TNode;

    TNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(const TNode* node) const;
    std::unique_ptr<TNode> NewNode(TSerInfo* action, TNode* parent);
    void Forget(TNode* node);
    void SyncChildren(TNode* node, const std::vector<TTextAction*>& wanted);
    void Prune(TNode* node, const QHash<const TSerInfo*, const TSerInfo*>& parents);
    void Refresh(TNode* node);

    QPointer<TImageList> FImages;
    TOpActionList* FList;
    TLanguageType FLanguage = TLanguageType::lngDe;
    std::unique_ptr<TNode> FRoot;
    QHash<const TSerInfo*, TNode*> FNodes;
    quint64 FToken;
};

} // namespace pyrax
