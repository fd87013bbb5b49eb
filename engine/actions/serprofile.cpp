/*
 * Reads and writes profile files: an XML document with a version, an empty General element, the
 * file filter's items and the action tree. Save writes each top-level action with SaveAction,
 * which writes the properties, both parts through SavePart and then the children, depth first.
 * Load checks the file and its version before touching anything. It then replaces the filter items
 * and hands the Actions element to TActionReader, which appends each usable Item and recurses into
 * nested ones. Tree nodes do not own their children, so GetCopy, DeleteChildren and
 * TSerInfoTreeDeleter build and free whole trees.
 */
#include "engine/actions/serprofile.h"

#include "engine/config/pathes.h"
#include "engine/operations/serutils.h"
#include "runtime/storage/xml.h"

#include <QtCore/QFileInfo>

#include <algorithm>

namespace pyrax {

namespace {

// Written into every saved file. Load answers ldrIncompatible for a file whose version is lower,
// before reading anything.
constexpr int kProfileVersion = 3;

// Deeper nesting than any list built by hand; a file nested deeper is damaged
// (and recursion over it could exhaust the stack).
constexpr int kMaxNesting = 200;

// Element names of the file layout, converted with ToXmlUtf8 when written and compared after
// FromXmlUtf8 when read.
constexpr QStringView kRoot = u"Profile";
constexpr QStringView kInfo = u"Info";
constexpr QStringView kVersion = u"Version";
constexpr QStringView kGeneral = u"General";
constexpr QStringView kFilter = u"Filter";
constexpr QStringView kActions = u"Actions";
constexpr QStringView kItem = u"Item";
constexpr QStringView kFrameLeft = u"FrameL";
constexpr QStringView kFrameRight = u"FrameR";
constexpr QStringView kActionType = u"ActionType";

// Appends an element named `name`, encoded as UTF-8, and returns the new node.
pugi::xml_node AppendElement(pugi::xml_node parent, QStringView name)
{
    return parent.append_child(ToXmlUtf8(name).constData());
}

// --- Writing -------------------------------------------------------------------

void SavePart(pugi::xml_node item, QStringView name, const TSerData* data)
{
    // A line filter whose items were changed without encoding them has a
    // stale stored text: store the current items instead.
    if (const auto* filter = dynamic_cast<const TLineFilterData*>(data);
        filter && !filter->FValuesEncoded && !filter->FList.IsEmpty()) {
        // Encodes a copy so the caller's filter keeps its plain items and its unencoded flag.
        TLineFilterData copy;
        copy.Assign(*filter);
        copy.EncodeValues();
        SaveSerDataToNode(item, name, &copy);
        return;
    }
    SaveSerDataToNode(item, name, data);
}

// Writes one action as an Item under `parent`. Properties come in GetPropertiesToSerialize order,
// with ActionType written by its enum name because it has no setter. FrameL and FrameR follow,
// then each child as a nested Item.
void SaveAction(pugi::xml_node parent, const TSerInfo& info)
{
    pugi::xml_node item = AppendElement(parent, kItem);
    for (const QString& name : info.GetPropertiesToSerialize()) {
        if (name == kActionType)
            SetXmlText(AppendElement(item, name), EnumToName(info.ActionType()));
        else
            WritePropertyToXml(item, info, name);
    }
    SavePart(item, kFrameLeft, info.FrameLeft());
    SavePart(item, kFrameRight, info.FrameRight());
    for (qsizetype i = 0; i < info.ChildCount(); ++i)
        SaveAction(item, *info.Child(i));
}

// Items are named Item0, Item1, … by position, which is how LoadFilter finds them again.
void SaveFilter(pugi::xml_node filter, const fileprops::TFilterItemList& list)
{
    for (int i = 0; i < list.Count(); ++i) {
        // Encode a copy: the list keeps its plain values.
        fileprops::TFilterItem item(list.Item(i));
        WriteEncodedToXml(AppendElement(filter, kItem.toString() + QString::number(i)), item);
    }
}

// --- Reading -------------------------------------------------------------------

void LoadFilter(pugi::xml_node filter, fileprops::TFilterItemList& list)
{
    // Cleared first, so the file's items replace the existing ones rather than adding to them.
    list.Clear();
    // The number of element children bounds the indices tried. With Item0 and Item2 as the only
    // children, indices 0 and 1 are tried: Item0 is read and Item1 is missing. Item2 is never
    // reached.
    const int count = CountChildElements(filter);
    for (int i = 0; i < count; ++i) {
        const pugi::xml_node element = ChildElement(filter, kItem.toString() + QString::number(i));
        if (!element)
            continue;
        auto item = std::make_unique<fileprops::TFilterItem>();
        ReadDecodedFromXml(element, *item);
        list.Add(std::move(item));
    }
}

// The settings data of one part: only a part type that the operation takes
// on that side is read; anything else gives no data, and `unusable` gets the
// stored part type's name (or the element's name when it has none).
std::unique_ptr<TSerData> LoadPart(pugi::xml_node item, QStringView name, TOperationType op, TPartSide side,
                                   QString& unusable)
{
    const pugi::xml_node part = ChildElement(item, name);
    // No element for this side gives no data and leaves `unusable` untouched.
    if (!part)
        return nullptr;
    const TOperationPartType partType = ReadOpPartType(part);
    std::unique_ptr<TSerData> data;
    // Only part types that `op` takes on `side` reach LoadSerDataFromPart. An unknown type, or
    // another operation's part, gives no data.
    if (partType != TOperationPartType::optUnKnown && IsPartTypeOf(op, side, partType))
        data = LoadSerDataFromPart(part);
    // Also covers parts LoadSerDataFromPart could not turn into data.
    if (!data) {
        const pugi::xml_node classElement = FirstChildElement(part);
        const QString stored = XmlText(classElement.child("OpPartType")).trimmed();
        // For example, a FrameL holding a TTextOcsData whose OpPartType is optNoSuchPart gives
        // "optNoSuchPart". An empty <FrameR/> has no class element and gives "FrameR".
        unusable = !stored.isEmpty() ? stored : classElement ? FromXmlUtf8(classElement.name()) : name.toString();
    }
    return data;
}

// Builds actions from nested Item elements. Top-level ones are appended to the given vector and
// the others are added to their parent. It records whether any Item was skipped.
class TActionReader {
public:
    // Keeps a reference, so the vector must outlive the reader.
    explicit TActionReader(std::vector<TSerInfo*>& topLevel) : FTopLevel(topLevel) {}

    // Reads every "Item" child of `element` as an action under `parent`
    // (null: the top level).
    void ReadItems(pugi::xml_node element, TSerInfo* parent, int depth)
    {
        // Non-element nodes and elements with other names, such as "Other", are ignored and do not
        // count as dropped.
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element && FromXmlUtf8(child.name()) == kItem)
                ReadItem(child, parent, depth);
        }
    }

    // True when an action was left out.
    bool Dropped() const { return FDropped; }

private:
    void ReadItem(pugi::xml_node item, TSerInfo* parent, int depth)
    {
        // A missing or unrecognised OpType reads as otUnknown.
        const TOperationType op =
            EnumFromName<TOperationType>(XmlText(ChildElement(item, u"OpType"))).value_or(TOperationType::otUnknown);
        // The Item is skipped together with everything nested in it, because its children are
        // never visited.
        if (op == TOperationType::otUnknown || depth >= kMaxNesting) {
            FDropped = true;
            return;
        }
        // The operation decides the kind of node; a stored action type that
        // disagrees with it would make a group of an editing action.
        auto* info = new TSerInfo(GetActionType(op));
        info->SetOpType(op);
        // Only Caption and Checked are read from the file. Missing ones keep the constructor's
        // values: checked and no caption.
        ReadPropertyFromXml(item, *info, u"Caption");
        ReadPropertyFromXml(item, *info, u"Checked");
        QString unusableLeft;
        QString unusableRight;
        // Each side is loaded on its own. A side that gives no data records its stored part type
        // name for UnusablePart.
        info->SetFrameLeft(LoadPart(item, kFrameLeft, op, TPartSide::Left, unusableLeft));
        info->SetFrameRight(LoadPart(item, kFrameRight, op, TPartSide::Right, unusableRight));
        info->SetUnusablePart(TPartSide::Left, unusableLeft);
        info->SetUnusablePart(TPartSide::Right, unusableRight);
        if (parent)
            parent->AddChild(info);
        else
            FTopLevel.push_back(info);
        // Each nested level adds one to `depth`, which the check against kMaxNesting caps.
        ReadItems(item, info, depth + 1);
    }

    // The vector that top-level actions are appended to; the reader does not own it.
    std::vector<TSerInfo*>& FTopLevel;
    // Set when any Item is skipped and never reset, so one bad Item anywhere makes the load report
    // it.
    bool FDropped = false;
};

// The file's "Info"/"Version"; 0 when missing or not a number.
int ReadVersion(pugi::xml_node root)
{
    // Reads "Version" inside "Info". A missing Info or Version yields empty text, which reads as
    // 0.
    const pugi::xml_node version = ChildElement(ChildElement(root, kInfo), kVersion);
    const auto number = IntegerFromText(XmlText(version));
    // Values outside 0 to one million count as no version, which keeps the int cast in range. For
    // example, "drei" gives 0, which is below 3 and so refused.
    if (!number || *number < 0 || *number > 1000000)
        return 0;
    return static_cast<int>(*number);
}

// Loads a profile document; false for a missing, empty, unreadable or
// malformed file.
bool LoadProfileDocument(const QString& fileName, pugi::xml_document& doc)
{
    const QFileInfo file(fileName);
    // Missing paths, folders and zero-length files fail before any parsing is tried.
    if (!file.isFile() || file.size() == 0)
        return false;
    return LoadXmlFile(fileName, doc).Ok();
}

} // namespace

// --- TSerInfo -------------------------------------------------------------------

void TSerInfoTreeDeleter::operator()(TSerInfo* info) const
{
    if (!info)
        return;
    // The destructor only detaches children, so they are freed first.
    info->DeleteChildren();
    delete info;
}

TSerInfo::TSerInfo(TTextActionType actionType) : TTextAction(actionType)
{
}

TSerInfo::~TSerInfo() = default;

TSerData* TSerInfo::GetFrameData(TFrameType frameType) const
{
    // tftLeft and tftBoth both give the left part.
    return frameType == TFrameType::tftRight ? FFrameRight.get() : FFrameLeft.get();
}

TSerInfo* TSerInfo::Child(qsizetype index) const
{
    // at() throws std::out_of_range for an index outside the child list.
    return static_cast<TSerInfo*>(Children().at(static_cast<std::size_t>(index)));
}

void TSerInfo::DeleteChildren()
{
    // Detach first: a child's destructor must not see a list being emptied.
    const std::vector<TTextAction*> children = Children();
    ClearChildren();
    for (TTextAction* child : children) {
        auto* info = static_cast<TSerInfo*>(child);
        // Recurses before deleting, so grandchildren at any depth are freed too.
        info->DeleteChildren();
        delete info;
    }
}

TSerInfoTree TSerInfo::GetCopyWithoutChildren() const
{
    // The copy gets its parent when it is added to one (GetCopy adds the
    // children's copies to the copy).
    TSerInfoTree copy(new TSerInfo(ActionType()));
    // The copy shares the original's original-data reference.
    copy->SetOriginalData(OriginalData());
    copy->FChecked = FChecked;
    copy->FValid = FValid;
    copy->FOpType = FOpType;
    copy->FCaption = FCaption;
    const auto copyPart = [](const TSerData* data) -> std::unique_ptr<TSerData> {
        if (!data)
            return nullptr;
        // A new object of the same part type's class receives the stored values. A part type
        // CreateSerData cannot build gives no copy.
        std::unique_ptr<TSerData> part = CreateSerData(data->FOpPartType);
        if (part)
            AssignSerData(*data, *part);
        return part;
    };
    copy->FFrameLeft = copyPart(FFrameLeft.get());
    copy->FFrameRight = copyPart(FFrameRight.get());
    return copy;
}

TSerInfoTree TSerInfo::GetCopy(const TSerInfo* selSerInfo, bool debugMode) const
{
    TSerInfoTree copy = GetCopyWithoutChildren();
    // Recursion passes the same `selSerInfo` down the tree. Only the copy of that node can get the
    // break point, and only in debug mode.
    copy->SetBreakPoint(debugMode && selSerInfo == this);
    for (qsizetype i = 0; i < ChildCount(); ++i)
        copy->AddChild(Child(i)->GetCopy(selSerInfo, debugMode).release());
    return copy;
}

TEditingType TSerInfo::GetEditingType(TOperationType op)
{
    // Forwards to the free function of the same name in the namespace.
    return pyrax::GetEditingType(op);
}

QStringList TSerInfo::GetPropertiesToSerialize() const
{
    // SaveAction writes the properties in this order.
    return { QStringLiteral("OpType"), QStringLiteral("Caption"), QStringLiteral("Checked"),
             QStringLiteral("ActionType") };
}

const TPropertyTable& TSerInfo::PropertyTable()
{
    using C = TSerInfo;
    // Built once on first use and chained to TTextAction's table. ActionType has only a getter, so
    // reading a file cannot set it.
    static const TPropertyTable table(u"TSerInfo", TTextAction::PropertyTable(),
                                      {
                                          Property<C>("OpType", &C::OpType, &C::SetOpType),
                                          Property<C>("Caption", &C::Caption, &C::SetCaption),
                                          Property<C>("Checked", &C::Checked, &C::SetChecked),
                                          ReadOnlyProperty<C>("ActionType", &C::ActionType),
                                      });
    return table;
}

// --- TSerInfoList -----------------------------------------------------------------

void TSerInfoList::FreeActions()
{
    std::vector<TSerInfo*> actions;
    // Swapped out first, so FList is already empty while the trees are freed.
    actions.swap(FList);
    for (TSerInfo* info : actions)
        TSerInfoTreeDeleter()(info);
}

TSerInfoList::TLoadResult TSerInfoList::Load(const QString& fileName)
{
    pugi::xml_document doc;
    // On this path neither the list nor the filter has changed.
    if (!LoadProfileDocument(fileName, doc))
        return TLoadResult::ldrError;
    const pugi::xml_node root = doc.document_element();
    // Checked before anything is read, so an old or versionless file changes neither the filter
    // nor the list.
    if (ReadVersion(root) < kProfileVersion)
        return TLoadResult::ldrIncompatible;

    // Without a Filter element the existing filter items stay as they are.
    if (const pugi::xml_node filter = ChildElement(root, kFilter))
        LoadFilter(filter, FSerProfile.FilterList());

    // Loaded actions are appended after any already in FList.
    TActionReader reader(FList);
    if (const pugi::xml_node actions = ChildElement(root, kActions))
        reader.ReadItems(actions, nullptr, 0);
    return reader.Dropped() ? TLoadResult::ldrIncompatible : TLoadResult::ldrOk;
}

bool TSerInfoList::Save(const QString& fileName) const
{
    pugi::xml_document doc;
    pugi::xml_node root = AppendElement(doc, kRoot);
    // The version written here is the one Load requires.
    SetXmlText(AppendElement(AppendElement(root, kInfo), kVersion), QString::number(kProfileVersion));
    AppendElement(root, kGeneral);
    SaveFilter(AppendElement(root, kFilter), FSerProfile.FilterList());
    pugi::xml_node actions = AppendElement(root, kActions);
    // Null entries in the list are skipped.
    for (const TSerInfo* info : FList) {
        if (info)
            SaveAction(actions, *info);
    }
    if (SaveDataXmlFile(doc, fileName))
        return true;
    // The error message is shown before false is returned.
    ShowSaveError();
    return false;
}

} // namespace pyrax
