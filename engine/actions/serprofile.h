#pragma once
// Actions and profile files. A TSerInfo is one action: a node of the action
// tree (runtime/text/actions.h) with its operation, caption, checked flag and
// the settings data of its left and right part. A TSerInfoList is the ordered
// list of top-level actions together with the profile settings (file filter)
// that belong to it, and reads and writes the profile file (".PyxProfile"):
//
//   <Profile>
//     <Info><Version>3</Version></Info>
//     <General/>
//     <Filter>
//       <Item0><FileProperty>sokName</FileProperty><CompareType>cmpContainsStr</CompareType>
//         <SizeUnit>suByte</SizeUnit><Text>Base64</Text>
//         <CharType>..</CharType><WholeWordsOnly>..</WholeWordsOnly><IgnoreCase>..</IgnoreCase></Item0>
//     </Filter>
//     <Actions>
//       <Item><OpType>otLineFilter</OpType><Caption>plain text</Caption>
//         <Checked>True</Checked><ActionType>tatLineFilter</ActionType>
//         <FrameL><TLineFilterData>...</TLineFilterData></FrameL>
//         <Item>... a child action, nested to any depth ...</Item>
//       </Item>
//     </Actions>
//   </Profile>
//
// Filter items are found by name ("Item" + index) for each index below the
// number of element children of "Filter", so gaps in the numbering skip
// items. CharType, WholeWordsOnly and IgnoreCase of a criterion follow its
// four first elements; files without them read with the defaults.
//
// Ownership: the tree nodes do not own their children (actions.h); whoever
// builds a tree owns all its nodes. Loaded and copied actions belong to the
// caller: free a whole tree with DeleteChildren and delete, or hold it in a
// TSerInfoTree.

#include "engine/actions/profile.h"
#include "engine/operations/operationtypes.h"
#include "engine/operations/sertypes.h"
#include "runtime/system/enumnames.h"
#include "runtime/text/actions.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace pyrax {

// Which part of an action is meant.
#define PYRAX_FRAME_TYPE_MEMBERS(X) X(tftLeft) X(tftRight) X(tftBoth)
PYRAX_ENUM(TFrameType, PYRAX_FRAME_TYPE_MEMBERS)

class TSerInfo;

// Frees an action together with all its descendants.
struct TSerInfoTreeDeleter {
    void operator()(TSerInfo* info) const;
};
// An action that owns its descendants.
using TSerInfoTree = std::unique_ptr<TSerInfo, TSerInfoTreeDeleter>;

// One action. Stored properties, in this order: OpType, Caption, Checked,
// ActionType (the last is fixed at creation and written, never set by reading).
class TSerInfo : public TTextAction {
public:
    // No settings data; checked and valid.
    explicit TSerInfo(TTextActionType actionType = TTextActionType::tatAction);
    // Frees the settings data of both parts; the children are only detached.
    ~TSerInfo() override;

    TOperationType OpType() const { return FOpType; }
    void SetOpType(TOperationType value) { FOpType = value; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    // Whether the action takes part in processing.
    bool Checked() const { return FChecked; }
    void SetChecked(bool value) { FChecked = value; }
    // Not stored; copied with the action.
    bool Valid() const { return FValid; }
    void SetValid(bool value) { FValid = value; }

    // The settings data of the left / right part, or null (owned by the action).
    TSerData* FrameLeft() const { return FFrameLeft.get(); }
    TSerData* FrameRight() const { return FFrameRight.get(); }
    // Replaces that part's settings data (the old object is freed).
    void SetFrameLeft(std::unique_ptr<TSerData> data) { FFrameLeft = std::move(data); }
    void SetFrameRight(std::unique_ptr<TSerData> data) { FFrameRight = std::move(data); }
    // The part type stored for a side whose part could not be read (a type
    // unknown to this version or one the operation does not take); empty
    // when nothing was stored or the part was read. Not stored, not copied.
    const QString& UnusablePart(TPartSide side) const
    {
        return side == TPartSide::Left ? FUnusableLeft : FUnusableRight;
    }
    void SetUnusablePart(TPartSide side, const QString& name)
    {
        (side == TPartSide::Left ? FUnusableLeft : FUnusableRight) = name;
    }
    // The right part's data for tftRight, else the left part's; null when none.
    TSerData* GetFrameData(TFrameType frameType) const;

    // The child action at `index` (0 <= index < ChildCount()).
    TSerInfo* Child(qsizetype index) const;
    // Frees every child and, recursively, their children; the list becomes empty.
    void DeleteChildren();

    // A new action of the same action type and original-data reference (no
    // parent until it is added to one), Checked, Valid, operation and caption,
    // break point off, with copies of the settings data (same part types). The
    // copy has no children.
    TSerInfoTree GetCopyWithoutChildren() const;
    // A deep copy (children copied in order, to any depth). The copy of
    // `selSerInfo` (this action or a descendant) gets the break point in
    // `debugMode`; every other copy has it off. A worker thread passes the
    // value it took on the main thread instead of reading the settings meanwhile.
    TSerInfoTree GetCopy(const TSerInfo* selSerInfo, bool debugMode) const;

    // The editing type of an operation.
    static TEditingType GetEditingType(TOperationType op);
    // The editing type of the action's own operation.
    TEditingType GetEditingType() const { return GetEditingType(FOpType); }

    // The four stored property names in order.
    QStringList GetPropertiesToSerialize() const override;
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }

private:
    std::unique_ptr<TSerData> FFrameRight;
    QString FCaption;
    TOperationType FOpType = TOperationType::otUnknown;
    std::unique_ptr<TSerData> FFrameLeft;
    bool FChecked = true;
    bool FValid = true;
    QString FUnusableLeft;
    QString FUnusableRight;
};

// The top-level actions of an action list (not owned) and the profile
// settings that belong to them (owned).
class TSerInfoList {
public:
#define PYRAX_LOAD_RESULT_MEMBERS(X) X(ldrOk) X(ldrIncompatible) X(ldrError) X(ldrIncompatibleExtOp)
    PYRAX_NESTED_ENUM(TLoadResult, PYRAX_LOAD_RESULT_MEMBERS)

    TSerInfoList() = default;
    TSerInfoList(const TSerInfoList&) = delete;
    TSerInfoList& operator=(const TSerInfoList&) = delete;
    // Frees the profile settings; the listed actions are not freed.
    ~TSerInfoList() = default;

    // The top-level actions in order.
    std::vector<TSerInfo*>& List()
    {
        return FList;
    }
    const std::vector<TSerInfo*>& List() const
    {
        return FList;
    }
    qsizetype Count() const
    {
        return static_cast<qsizetype>(FList.size());
    }
    // Appends an action (not taken over).
    void Add(TSerInfo* info)
    {
        FList.push_back(info);
    }
    // Empties the list without freeing the actions.
    void Clear()
    {
        FList.clear();
    }
    // Frees every listed action with its descendants and empties the list
    // (for a holder that owns the loaded actions itself, such as a run
    // without a window, or a test).
    void FreeActions();

    // The profile settings (file filter) that belong to the list.
    TProfile& SerProfile()
    {
        return FSerProfile;
    }
    const TProfile& SerProfile() const
    {
        return FSerProfile;
    }

    // The lock that guards the list while it changes or is copied (a reader
    // that copies the actions holds it, as does every structural change).
    std::recursive_mutex& Monitor() const
    {
        return FMonitor;
    }

    // Appends the actions of the profile file and replaces the profile's filter
    // items by the file's (when the file has a "Filter"). The loaded actions
    // belong to the caller.
    //   ldrError         the file is missing, empty, unreadable or no
    //                    well-formed XML; nothing changed
    //   ldrIncompatible  "Info"/"Version" missing or below 3 (nothing read),
    //                    or an action with an unknown operation was left out
    //                    with its children (the rest is loaded)
    //   ldrOk            everything was read
    TLoadResult Load(const QString& fileName);
    // Writes the actions and the filter as a profile file (the folder is made
    // when missing; an existing file is replaced atomically). The actions and
    // the filter keep their plain values. False, after the save-error message
    // (not in a command-line run), when the folder cannot be made or the file
    // cannot be written.
    bool Save(const QString& fileName) const;

private:
    std::vector<TSerInfo*> FList;
    TProfile FSerProfile;
    mutable std::recursive_mutex FMonitor;
};

} // namespace pyrax
