/*
 * Tests the profile file and the action tree. It covers round trips of every part type, of a
 * nested tree with captions and a filter, and of a line filter. It loads hand-written files:
 * indented or compact, with missing sections, gaps, unknown operations, unusable parts and
 * excessive nesting. It checks files refused without changes, copying and freeing actions, and
 * TProfile's Assign and instance. TOwningList frees what a list holds, and ExpectSameAction
 * compares two trees recursively so each round trip is checked against the saved objects.
 */
#include "engine/actions/serprofile.h"

#include "engine/operations/serdatasample_test.h"
#include "runtime/storage/xml.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <set>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using OT = TOperationType;
using OPT = TOperationPartType;
using LR = TSerInfoList::TLoadResult;
using fileprops::TFilterItem;
using testing::FillSample;
using testing::TTempDir;

// A list whose loaded actions are freed with it.
struct TOwningList : TSerInfoList {
    // TSerInfoList's own destructor leaves its actions alive. Freeing them here keeps each test
    // from leaking what it built or loaded.
    ~TOwningList() { FreeActions(); }
};

// A new action whose action type follows from `op`, as on loading. An empty caption becomes the
// operation's name. The caller owns it.
TSerInfo* NewAction(OT op, const QString& caption = {})
{
    auto* info = new TSerInfo(GetActionType(op));
    info->SetOpType(op);
    info->SetCaption(caption.isEmpty() ? EnumToName(op) : caption);
    return info;
}

// Same sample object as in the defaults tests: stored properties changed from their defaults and
// tagged with `part`. It is null when the part type has no settings class.
std::unique_ptr<TSerData> SampleData(OPT part)
{
    std::unique_ptr<TSerData> data = CreateSerData(part);
    if (data) {
        FillSample(*data);
        data->FOpPartType = part;
    }
    return data;
}

// Compares two actions with their settings data and children, to any depth.
void ExpectSameAction(const TSerInfo& a, const TSerInfo& b)
{
    SCOPED_TRACE(a.Caption().toStdString());
    EXPECT_EQ(a.OpType(), b.OpType());
    EXPECT_EQ(a.Caption(), b.Caption());
    EXPECT_EQ(a.Checked(), b.Checked());
    EXPECT_EQ(a.ActionType(), b.ActionType());
    // tftBoth is left out because it returns the left part again.
    for (const TFrameType side : { TFrameType::tftLeft, TFrameType::tftRight }) {
        const TSerData* x = a.GetFrameData(side);
        const TSerData* y = b.GetFrameData(side);
        // Both actions must agree on having data before the properties are compared.
        ASSERT_EQ(x == nullptr, y == nullptr);
        if (x) {
            EXPECT_EQ(StoredPropertyDifferences(*x, *y), QStringList()) << EnumToName(side).toStdString();
        }
    }
    ASSERT_EQ(a.ChildCount(), b.ChildCount());
    for (qsizetype i = 0; i < a.ChildCount(); ++i)
        ExpectSameAction(*a.Child(i), *b.Child(i));
}

TSerInfoList::TLoadResult LoadText(TSerInfoList& list, const TTempDir& dir, const QByteArray& xml)
{
    // Every call writes the same file name in `dir`, replacing the earlier text.
    return list.Load(dir.writeFile(u"p.PyxProfile"_s, xml));
}

// --- Round trips --------------------------------------------------------------------

// Every part type's settings, with a non-default value in every stored
// property, saved in a profile and read back; the saved objects are unchanged.
TEST(SerProfile, EveryPartTypeRoundTrips)
{
    TTempDir dir;
    TOwningList list;
    std::set<OPT> covered;
    // For every operation from index 1 and every part type each side takes, builds one action with
    // that part filled.
    for (int o = 1; o < EnumCount<OT>(); ++o) {
        const OT op = static_cast<OT>(o);
        for (const TPartSide side : { TPartSide::Left, TPartSide::Right }) {
            const TPartTypeRange range = GetPartTypes(op, side);
            // range.Empty() skips sides that take no part type at all.
            for (int p = static_cast<int>(range.First); !range.Empty() && p <= static_cast<int>(range.Last); ++p) {
                const OPT part = static_cast<OPT>(p);
                // The caption adds XML special characters, a line break and a non-ASCII letter to
                // the part type's name.
                TSerInfo* info = NewAction(op, GetOpPartTypeName(part) + u" <&>\r\n\u0151"_s);
                if (side == TPartSide::Left)
                    info->SetFrameLeft(SampleData(part));
                else
                    info->SetFrameRight(SampleData(part));
                // Alternating with the part type's index saves both values of Checked.
                info->SetChecked(p % 2 == 0);
                list.Add(info);
                covered.insert(part);
            }
        }
    }
    // Every part type with a settings class must have been reached through some operation's side.
    for (int p = 1; p < EnumCount<OPT>(); ++p) {
        if (CreateSerData(static_cast<OPT>(p))) {
            EXPECT_TRUE(covered.count(static_cast<OPT>(p))) << p;
        }
    }

    // Keep copies to see that saving leaves the objects as they were.
    std::vector<TSerInfoTree> before;
    for (const TSerInfo* info : list.List())
        before.push_back(info->GetCopy(nullptr, false));

    // A nested folder that does not exist yet, so Save must create both levels.
    const QString path = dir.filePath(u"sub/folder/all.PyxProfile"_s);
    ASSERT_TRUE(list.Save(path));
    for (std::size_t i = 0; i < before.size(); ++i)
        ExpectSameAction(*before[i], *list.List()[i]);

    TOwningList loaded;
    ASSERT_EQ(loaded.Load(path), LR::ldrOk);
    ASSERT_EQ(loaded.Count(), list.Count());
    for (qsizetype i = 0; i < list.Count(); ++i)
        ExpectSameAction(*list.List()[i], *loaded.List()[i]);
}

// The tree, the caption's special characters, Checked and the filter with all
// seven values of each criterion come back; the filter stays plain in memory.
TEST(SerProfile, TreeCaptionsAndFilterRoundTrip)
{
    TTempDir dir;
    TOwningList list;
    // Markup characters, a CRLF line break and non-ASCII letters in the caption must survive
    // writing and reading.
    TSerInfo* group = NewAction(OT::otAreaLimiter, u"a < b & c\r\nzweite Zeile \u0151 \u65e5"_s);
    group->SetFrameLeft(SampleData(OPT::optAreaLimiter));
    TSerInfo* filter = NewAction(OT::otLineFilter);
    filter->SetChecked(false);
    TSerInfo* replace = NewAction(OT::otTextReplace);
    replace->SetFrameLeft(SampleData(OPT::optReplaceText));
    replace->SetFrameRight(SampleData(OPT::optReplaceTextWithText));
    // Builds group → filter → replace, with a remove action as the group's second child.
    filter->AddChild(replace);
    group->AddChild(filter);
    group->AddChild(NewAction(OT::otTextRemove));
    list.Add(group);
    // A caption of a single space must come back unchanged.
    list.Add(NewAction(OT::otChangeLineBreaks, u" "_s));

    // A filter item with non-default values in all seven properties; the second item is left at
    // its defaults.
    TFilterItem& item = list.SerProfile().FilterList().Add();
    item.SetFileProperty(TFileProperty::sokName);
    item.SetCompareType(TCompareType::cmpContainsType);
    item.SetSizeUnit(TSizeUnit::suMegaByte);
    item.SetText(u"*.txt\r\nGr\u00fc\u00dfe \u20ac|\u0151"_s);
    item.SetCharType(TCharType::chtAlpha);
    item.SetWholeWordsOnly(true);
    item.SetIgnoreCase(false);
    list.SerProfile().FilterList().Add();
    // Kept to check that Save does not encode the item in memory.
    const QString plainText = item.Text();

    const QString path = dir.filePath(u"tree.PyxProfile"_s);
    ASSERT_TRUE(list.Save(path));
    EXPECT_EQ(list.SerProfile().FilterList().Item(0).Text(), plainText);

    TOwningList loaded;
    ASSERT_EQ(loaded.Load(path), LR::ldrOk);
    ASSERT_EQ(loaded.Count(), 2);
    ExpectSameAction(*group, *loaded.List()[0]);
    ExpectSameAction(*list.List()[1], *loaded.List()[1]);
    // Loaded children are attached to their loaded parent.
    EXPECT_EQ(loaded.List()[0]->Child(0)->Parent(), loaded.List()[0]);
    const auto& filters = loaded.SerProfile().FilterList();
    ASSERT_EQ(filters.Count(), 2);
    EXPECT_EQ(StoredPropertyDifferences(filters.Item(0), item), QStringList());
    // The untouched second item reads back equal to a new TFilterItem.
    EXPECT_EQ(StoredPropertyDifferences(filters.Item(1), TFilterItem()), QStringList());

    // The file has the stored form: four elements per criterion first, the
    // caption as plain text, the filter text in Base64.
    pugi::xml_document doc;
    ASSERT_EQ(LoadXmlFile(path, doc).Reason(), TXmlLoadResult::xlrLoaded);
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "Profile");
    EXPECT_EQ(XmlText(root.child("Info").child("Version")), u"3"_s);
    EXPECT_TRUE(root.child("General"));
    const pugi::xml_node item0 = root.child("Filter").child("Item0");
    QStringList names;
    for (pugi::xml_node n = item0.first_child(); n; n = n.next_sibling())
        names << FromXmlUtf8(n.name());
    EXPECT_EQ(names, (QStringList{ u"FileProperty"_s, u"CompareType"_s, u"SizeUnit"_s, u"Text"_s, u"CharType"_s,
                                   u"WholeWordsOnly"_s, u"IgnoreCase"_s }));
    // The file holds the encoded form, not the plain text.
    EXPECT_NE(XmlText(item0.child("Text")), plainText);
    const pugi::xml_node action = root.child("Actions").child("Item");
    EXPECT_EQ(XmlText(action.child("Caption")), group->Caption());
    EXPECT_EQ(XmlText(action.child("ActionType")), u"tatAreaLimiter"_s);
    EXPECT_TRUE(action.child("FrameL").child("TAreaFilterData"));
    // An action without a right part gets no FrameR element.
    EXPECT_FALSE(action.child("FrameR"));
}

// A line filter whose items were set without encoding them stores its items.
TEST(SerProfile, LineFilterItemsAreStored)
{
    TTempDir dir;
    TOwningList list;
    TSerInfo* info = NewAction(OT::otLineFilter);
    auto data = std::make_unique<TLineFilterData>();
    data->FOpPartType = OPT::optLineFilter;
    // Added without encoding, so SavePart has to encode a copy to store the item.
    data->FList.Add()->SetValue(u"Zeile \u0151"_s);
    info->SetFrameLeft(std::move(data));
    list.Add(info);
    const QString path = dir.filePath(u"lf.PyxProfile"_s);
    ASSERT_TRUE(list.Save(path));

    TOwningList loaded;
    ASSERT_EQ(loaded.Load(path), LR::ldrOk);
    auto* read = dynamic_cast<TLineFilterData*>(loaded.List()[0]->FrameLeft());
    ASSERT_NE(read, nullptr);
    // The loaded filter comes back encoded; EnsureDecoded yields the plain items.
    EXPECT_TRUE(read->FValuesEncoded);
    ASSERT_TRUE(read->EnsureDecoded());
    ASSERT_EQ(read->FList.Count(), 1);
    EXPECT_EQ(read->FList[0].Value(), u"Zeile \u0151"_s);
}

// --- Hand-written files ------------------------------------------------------------

// An indented file with white space everywhere between elements, and texts
// in both stored forms (Windows-1252 bytes and the UTF-8 form).
constexpr const char* kIndented = R"(<?xml version="1.0" encoding="UTF-8"?>
<Profile>
    <Info>
        <Version>3</Version>
    </Info>
    <General/>
    <Filter>
        <Item0>
            <FileProperty>sokExtension</FileProperty>
            <CompareType>cmpIsEqualToStr</CompareType>
            <SizeUnit>suByte</SizeUnit>
            <Text>Ki50eHQ=</Text>
        </Item0>
        <Item1>
            <FileProperty>sokName</FileProperty>
            <CompareType>cmpContainsStr</CompareType>
            <SizeUnit>suKiloByte</SizeUnit>
            <Text>77u/0J/RgNC40LLQtdGCIMWR</Text>
        </Item1>
    </Filter>
    <Actions>
        <Item>
            <OpType>otLineFilter</OpType>
            <Caption>Filter &amp; mehr</Caption>
            <Checked>False</Checked>
            <ActionType>tatLineFilter</ActionType>
            <FrameL>
                <TLineFilterData>
                    <OpPartType>optLineFilter</OpPartType>
                    <OcrType>octAll</OcrType>
                </TLineFilterData>
            </FrameL>
            <Item>
                <OpType>otTextReplace</OpType>
                <Caption>Ersetzen</Caption>
                <Checked>True</Checked>
                <ActionType>tatAction</ActionType>
                <FrameL>
                    <TTextOcsData>
                        <OpPartType>optReplaceText</OpPartType>
                        <Text>R3L832UggA==</Text>
                        <IgnoreCase>False</IgnoreCase>
                    </TTextOcsData>
                </FrameL>
                <FrameR>
                    <TTextOcsData>
                        <OpPartType>optReplaceTextWithText</OpPartType>
                        <Text>77u/5pel5pys6Kqe</Text>
                        <OcrIndex>3</OcrIndex>
                    </TTextOcsData>
                </FrameR>
            </Item>
        </Item>
    </Actions>
</Profile>
)";

// Checks everything kIndented holds, so the indented and the compact form can be tested alike.
void ExpectIndentedContent(const TSerInfoList& list)
{
    const auto& filters = list.SerProfile().FilterList();
    ASSERT_EQ(filters.Count(), 2);
    EXPECT_EQ(filters.Item(0).FileProperty(), TFileProperty::sokExtension);
    EXPECT_EQ(filters.Item(0).CompareType(), TCompareType::cmpIsEqualToStr);
    EXPECT_EQ(filters.Item(0).Text(), u"*.txt"_s);
    // Elements the file does not have keep their defaults.
    EXPECT_EQ(filters.Item(0).CharType(), TFilterItem().CharType());
    EXPECT_EQ(filters.Item(0).IgnoreCase(), TFilterItem().IgnoreCase());
    EXPECT_EQ(filters.Item(1).SizeUnit(), TSizeUnit::suKiloByte);
    EXPECT_EQ(filters.Item(1).Text(), u"\u041f\u0440\u0438\u0432\u0435\u0442 \u0151"_s);

    ASSERT_EQ(list.Count(), 1);
    const TSerInfo& group = *list.List()[0];
    EXPECT_EQ(group.OpType(), OT::otLineFilter);
    EXPECT_EQ(group.ActionType(), TTextActionType::tatLineFilter);
    EXPECT_EQ(group.Caption(), u"Filter & mehr"_s);
    EXPECT_FALSE(group.Checked());
    ASSERT_NE(dynamic_cast<TLineFilterData*>(group.FrameLeft()), nullptr);
    EXPECT_EQ(group.FrameRight(), nullptr);
    ASSERT_EQ(group.ChildCount(), 1);
    const TSerInfo& replace = *group.Child(0);
    auto* left = dynamic_cast<TTextOcsData*>(replace.FrameLeft());
    auto* right = dynamic_cast<TTextOcsData*>(replace.FrameRight());
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->FText, u"Gr\u00fc\u00dfe \u20ac"_s);
    EXPECT_FALSE(left->FIgnoreCase);
    EXPECT_EQ(right->FText, u"\u65e5\u672c\u8a9e"_s);
    EXPECT_EQ(right->FOcrIndex, 3);
    EXPECT_EQ(right->FOpPartType, OPT::optReplaceTextWithText);
}

TEST(SerProfile, IndentedAndCompactFilesLoadAlike)
{
    TTempDir dir;
    {
        TOwningList list;
        ASSERT_EQ(LoadText(list, dir, kIndented), LR::ldrOk);
        ExpectIndentedContent(list);
    }
    pugi::xml_document doc;
    // Parsed into a document so it can be printed again without white space.
    ASSERT_TRUE(ParseXmlText(QString::fromUtf8(kIndented), doc));
    // Re-parsed and printed without any white space between elements.
    pugi::xml_document compact;
    // false prints without indentation. Parsing that text again gives a document with no
    // white-space text between elements.
    ASSERT_TRUE(ParseXmlText(XmlToText(doc, false), compact));
    EXPECT_EQ(XmlToText(compact, false).count(u'\n'), 0);
    TOwningList list;
    ASSERT_EQ(LoadText(list, dir, XmlToText(compact, false).toUtf8()), LR::ldrOk);
    ExpectIndentedContent(list);
}

// Files that are refused as a whole change neither the list nor its filter.
TEST(SerProfile, RefusedFilesChangeNothing)
{
    struct TCase {
        const char* Name;
        QByteArray Xml; // null: no file at all
        LR Expected;
    };
    // Valid filter and action content, so only the framing of each case decides the result.
    const QByteArray readable = "<Filter><Item0><FileProperty>sokSize</FileProperty></Item0></Filter>"
                                "<Actions><Item><OpType>otTextRemove</OpType></Item></Actions>";
    // The first four cases fail to open or parse and give ldrError. The last five parse but lack
    // version 3 and give ldrIncompatible.
    const std::vector<TCase> cases = {
        { "missing", QByteArray(), LR::ldrError },
        { "empty", QByteArray(""), LR::ldrError },
        { "malformed", "<Profile><Info><Version>3</Version></Info><Actions><Item>", LR::ldrError },
        { "binary", QByteArray("\x00\x01\xff\xfe<", 5), LR::ldrError },
        { "version 2", "<Profile><Info><Version>2</Version></Info>" + readable + "</Profile>", LR::ldrIncompatible },
        { "version 1", "<Profile><Info><Version>1</Version></Info>" + readable + "</Profile>", LR::ldrIncompatible },
        { "no version", "<Profile><Info/>" + readable + "</Profile>", LR::ldrIncompatible },
        { "no info", "<Profile>" + readable + "</Profile>", LR::ldrIncompatible },
        { "version text", "<Profile><Info><Version>drei</Version></Info>" + readable + "</Profile>",
          LR::ldrIncompatible },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        TOwningList list;
        // An action and a filter item present before Load, which every case must leave unchanged.
        TSerInfo* existing = NewAction(OT::otTextInsert);
        list.Add(existing);
        list.SerProfile().FilterList().Add().SetText(u"vorher"_s);
        const QString path =
            c.Xml.isNull() ? dir.filePath(u"none.PyxProfile"_s) : dir.writeFile(u"p.PyxProfile"_s, c.Xml);
        EXPECT_EQ(list.Load(path), c.Expected);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.List()[0], existing);
        ASSERT_EQ(list.SerProfile().FilterList().Count(), 1);
        EXPECT_EQ(list.SerProfile().FilterList().Item(0).Text(), u"vorher"_s);
    }
}

// An item with an unknown or missing operation is left out with everything
// nested in it; the rest loads and the result says something was dropped.
TEST(SerProfile, UnknownOperationDropsItsBranch)
{
    TTempDir dir;
    TOwningList list;
    // From the top: a known action kept; an unknown operation dropped with its child; an Item
    // without OpType dropped; a repeater kept, with its otUnknown child dropped and its other
    // child kept; a non-Item element ignored.
    const QByteArray xml = R"(<Profile><Info><Version>3</Version></Info><Actions>
<Item><OpType>otTextRemove</OpType><Caption>eins</Caption></Item>
<Item><OpType>otTextTeleport</OpType><Caption>unbekannt</Caption>
  <Item><OpType>otTextInsert</OpType><Caption>darin</Caption></Item></Item>
<Item><Caption>ohne Operation</Caption></Item>
<Item><OpType>otRepeater</OpType><Caption>zwei</Caption>
  <Item><OpType>otUnknown</OpType></Item>
  <Item><OpType>otLinesRemove</OpType><Caption>drei</Caption></Item></Item>
<Other><OpType>otTextRemove</OpType></Other>
</Actions></Profile>)";
    EXPECT_EQ(LoadText(list, dir, xml), LR::ldrIncompatible);
    // Two of the four top-level Items remain.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.List()[0]->Caption(), u"eins"_s);
    EXPECT_EQ(list.List()[1]->Caption(), u"zwei"_s);
    ASSERT_EQ(list.List()[1]->ChildCount(), 1);
    EXPECT_EQ(list.List()[1]->Child(0)->Caption(), u"drei"_s);
    // Missing values keep their defaults: checked, no caption.
    EXPECT_TRUE(list.List()[0]->Checked());
}

// Without "Actions" the filter is still read; without "Filter" the filter
// stays as it was.
TEST(SerProfile, MissingSections)
{
    TTempDir dir;
    {
        TOwningList list;
        // Two existing items that the file's single item replaces.
        list.SerProfile().FilterList().Add();
        list.SerProfile().FilterList().Add();
        const QByteArray xml = "<Profile><Info><Version>3</Version></Info><General/><Filter><Item0>"
                               "<FileProperty>sokExtension</FileProperty><Text>Ki50eHQ=</Text>"
                               "</Item0></Filter></Profile>";
        EXPECT_EQ(LoadText(list, dir, xml), LR::ldrOk);
        EXPECT_EQ(list.Count(), 0);
        ASSERT_EQ(list.SerProfile().FilterList().Count(), 1);
        EXPECT_EQ(list.SerProfile().FilterList().Item(0).Text(), u"*.txt"_s);
    }
    {
        TOwningList list;
        // The file has no Filter element, so this item stays.
        list.SerProfile().FilterList().Add().SetText(u"bleibt"_s);
        const QByteArray xml = "<Profile><Info><Version>3</Version></Info>"
                               "<Actions><Item><OpType>otTextRemove</OpType></Item></Actions></Profile>";
        EXPECT_EQ(LoadText(list, dir, xml), LR::ldrOk);
        EXPECT_EQ(list.Count(), 1);
        ASSERT_EQ(list.SerProfile().FilterList().Count(), 1);
        EXPECT_EQ(list.SerProfile().FilterList().Item(0).Text(), u"bleibt"_s);
    }
}

// Filter items are looked up by index below the number of element children
// of "Filter": with items 0 and 2 and two children only item 0 is read, with
// a third child both. Unknown values keep the defaults.
TEST(SerProfile, FilterItemsWithGapsInTheirNumbering)
{
    const QByteArray item0 = "<Item0><FileProperty>sokName</FileProperty><Text>YWJj</Text></Item0>";
    const QByteArray item2 = "<Item2><FileProperty>sokSize</FileProperty><CompareType>cmpNoSuchCompare"
                             "</CompareType><SizeUnit>suGigaByte</SizeUnit></Item2>";
    struct TCase {
        QByteArray Filter;
        int Count;
    };
    // Two element children try Item0 and Item1, so only Item0 is read. Adding Extra makes index 2
    // reach Item2. White space adds no child. Item2 alone tries only the missing Item0. An empty
    // Filter clears the list.
    const std::vector<TCase> cases = {
        { item0 + item2, 1 },
        { item0 + item2 + "<Extra/>", 2 },
        { "\n  " + item0 + "\n  " + item2 + "\n", 1 }, // white space is no child element
        { item2, 0 },
        { QByteArray(), 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Filter.toStdString());
        TTempDir dir;
        TOwningList list;
        // Present in every case, and removed because a Filter element is always there.
        list.SerProfile().FilterList().Add();
        const QByteArray xml = "<Profile><Info><Version>3</Version></Info><Filter>" + c.Filter + "</Filter></Profile>";
        EXPECT_EQ(LoadText(list, dir, xml), LR::ldrOk);
        const auto& filters = list.SerProfile().FilterList();
        ASSERT_EQ(filters.Count(), c.Count);
        if (c.Count > 0) {
            EXPECT_EQ(filters.Item(0).Text(), u"abc"_s);
        }
        if (c.Count > 1) {
            EXPECT_EQ(filters.Item(1).FileProperty(), TFileProperty::sokSize);
            // cmpNoSuchCompare names no compare type, so the default stays.
            EXPECT_EQ(filters.Item(1).CompareType(), TFilterItem().CompareType());
            EXPECT_EQ(filters.Item(1).SizeUnit(), TSizeUnit::suGigaByte);
        }
    }
}

// The reserved line-break-position operation loads and keeps its action
// without settings data; parts that do not belong to an action's operation,
// unknown part types and empty parts give no data; the operation decides the
// action type.
TEST(SerProfile, PartsThatGiveNoData)
{
    TTempDir dir;
    TOwningList list;
    // First Item: the reserved part type gives no data but the action stays. Second: parts of
    // another operation, and a stored tatRepeater overridden by the operation. Third: an unknown
    // part type and an empty FrameR. Fourth: left and right part types swapped.
    const QByteArray xml = R"(<Profile><Info><Version>3</Version></Info><Actions>
<Item><OpType>otTextAdjustLbPos</OpType><Caption>Umbruch</Caption><ActionType>tatAction</ActionType>
  <FrameL><TLinebreakAdjustmentData><OpPartType>optTextAdjustLbPosBeforeAfter</OpPartType>
  <MaxChars>40</MaxChars></TLinebreakAdjustmentData></FrameL></Item>
<Item><OpType>otTextRemove</OpType><ActionType>tatRepeater</ActionType>
  <FrameL><TRepetitionData><OpPartType>optRepeater</OpPartType></TRepetitionData></FrameL>
  <FrameR><TTextOcsData><OpPartType>optReplaceText</OpPartType></TTextOcsData></FrameR></Item>
<Item><OpType>otTextReplace</OpType>
  <FrameL><TTextOcsData><OpPartType>optNoSuchPart</OpPartType></TTextOcsData></FrameL>
  <FrameR/></Item>
<Item><OpType>otTextReplace</OpType>
  <FrameL><TTextOcsData><OpPartType>optReplaceTextWithText</OpPartType></TTextOcsData></FrameL>
  <FrameR><TTextOcsData><OpPartType>optReplaceText</OpPartType></TTextOcsData></FrameR></Item>
</Actions></Profile>)";
    // Parts that give no data do not make the result ldrIncompatible.
    EXPECT_EQ(LoadText(list, dir, xml), LR::ldrOk);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.List()[0]->OpType(), OT::otTextAdjustLbPos);
    EXPECT_EQ(list.List()[0]->Caption(), u"Umbruch"_s);
    EXPECT_EQ(list.List()[1]->ActionType(), TTextActionType::tatAction);
    for (const TSerInfo* info : list.List()) {
        EXPECT_EQ(info->FrameLeft(), nullptr) << info->Caption().toStdString();
        EXPECT_EQ(info->FrameRight(), nullptr) << info->Caption().toStdString();
    }
}

// Nesting beyond any hand-built list is cut off and reported.
TEST(SerProfile, ExcessiveNestingIsCutOff)
{
    TTempDir dir;
    TOwningList list;
    QByteArray xml = "<Profile><Info><Version>3</Version></Info><Actions>";
    // Far beyond the 200 levels Load descends, so the deeper Items are dropped and reported.
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        xml += "<Item><OpType>otRepeater</OpType>";
    for (int i = 0; i < depth; ++i)
        xml += "</Item>";
    xml += "</Actions></Profile>";
    EXPECT_EQ(LoadText(list, dir, xml), LR::ldrIncompatible);
    ASSERT_EQ(list.Count(), 1);
    // Counts the loaded levels by following the first child down.
    int levels = 1;
    for (const TSerInfo* info = list.List()[0]; info->ChildCount() > 0; info = info->Child(0))
        ++levels;
    EXPECT_GT(levels, 50);
    EXPECT_LT(levels, depth);
}

TEST(SerProfile, SaveIntoAFolderThatCannotBeMadeFails)
{
    TTempDir dir;
    TSerInfoList list;
    const QString blocker = dir.writeFile(u"file"_s, "x");
    EXPECT_FALSE(list.Save(blocker + u"/sub/p.PyxProfile"_s));
    // The same list saves without error into a folder that can be made.
    EXPECT_TRUE(list.Save(dir.filePath(u"ok/p.PyxProfile"_s)));
}

// --- Actions --------------------------------------------------------------------------

TEST(SerInfo, CopiesAndBreakPoints)
{
    TSerInfoTree root(NewAction(OT::otAreaLimiter, u"Gruppe"_s));
    root->SetFrameLeft(SampleData(OPT::optAreaLimiter));
    TSerInfo* middle = NewAction(OT::otRepeater);
    TSerInfo* selected = NewAction(OT::otTextReplace, u"gew\u00e4hlt"_s);
    selected->SetFrameLeft(SampleData(OPT::optReplaceText));
    selected->SetFrameRight(SampleData(OPT::optReplaceTextWithText));
    selected->SetChecked(false);
    selected->SetValid(false);
    // The original's own break point plays no part; GetCopy decides it from `selSerInfo` and the
    // debug flag alone.
    selected->SetBreakPoint(true);
    middle->AddChild(selected);
    middle->AddChild(NewAction(OT::otTextRemove));
    root->AddChild(middle);

    const TSerInfoTree copy = root->GetCopy(selected, true);
    ExpectSameAction(*root, *copy);
    const TSerInfo* copiedSelected = copy->Child(0)->Child(0);
    EXPECT_TRUE(copiedSelected->IsBreakPoint());
    // Valid is copied even though it is not stored.
    EXPECT_FALSE(copiedSelected->Valid());
    EXPECT_FALSE(copy->IsBreakPoint());
    EXPECT_FALSE(copy->Child(0)->IsBreakPoint());
    EXPECT_FALSE(copy->Child(0)->Child(1)->IsBreakPoint());
    EXPECT_EQ(copiedSelected->OriginalData(), selected);
    EXPECT_EQ(copiedSelected->Parent(), copy->Child(0));
    // Private settings objects.
    EXPECT_NE(copiedSelected->FrameLeft(), selected->FrameLeft());

    const TSerInfoTree plain = root->GetCopy(selected, false);
    // Outside debug mode even the selected node's copy has no break point, although the original
    // has one.
    EXPECT_FALSE(plain->Child(0)->Child(0)->IsBreakPoint());

    const TSerInfoTree single = selected->GetCopyWithoutChildren();
    // GetCopyWithoutChildren never sets the break point.
    EXPECT_FALSE(single->IsBreakPoint());
    EXPECT_EQ(single->ChildCount(), 0);
    EXPECT_EQ(single->Parent(), nullptr);

    // Frees middle and its two children. TSerInfoTree then frees the root itself.
    root->DeleteChildren();
    EXPECT_EQ(root->ChildCount(), 0);
}

TEST(SerInfo, FramesAndStoredProperties)
{
    TSerInfo info;
    EXPECT_TRUE(info.Checked());
    EXPECT_TRUE(info.Valid());
    info.SetFrameLeft(SampleData(OPT::optReplaceText));
    info.SetFrameRight(SampleData(OPT::optReplaceTextWithText));
    // tftBoth gives the left part.
    EXPECT_EQ(info.GetFrameData(TFrameType::tftBoth), info.FrameLeft());
    info.SetFrameRight(nullptr);
    EXPECT_EQ(info.FrameRight(), nullptr);
    EXPECT_EQ(info.GetPropertiesToSerialize(),
              (QStringList{ u"OpType"_s, u"Caption"_s, u"Checked"_s, u"ActionType"_s }));
    info.SetOpType(OT::otLinesIndent);
    EXPECT_EQ(info.GetEditingType(), GetEditingType(OT::otLinesIndent));

    TSerInfoList list;
    // Stack objects: the list does not own them, and Clear drops them without freeing.
    TSerInfo a, b;
    list.Add(&a);
    list.Add(&b);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.List()[1], &b);
    list.Clear();
}

TEST(Profile, AssignCopiesItemsOnly)
{
    TProfile source;
    source.FilterList().Add().SetText(u"a"_s);
    source.FilterList().SetEnabled(true);
    source.FilterList().SetExcludedCount(4);
    TProfile target;
    target.FilterList().Add();
    target.FilterList().Add();
    // Assign copies the filter items by value. Enabled and ExcludedCount keep the target's values,
    // and later changes to the source do not reach the target.
    target.Assign(source);
    ASSERT_EQ(target.FilterList().Count(), 1);
    EXPECT_EQ(target.FilterList().Item(0).Text(), u"a"_s);
    EXPECT_FALSE(target.FilterList().Enabled());
    EXPECT_EQ(target.FilterList().ExcludedCount(), 0);
    source.FilterList().Item(0).SetText(u"b"_s);
    EXPECT_EQ(target.FilterList().Item(0).Text(), u"a"_s);

    // No profile instance exists until CreateInstance, and FreeInstance clears it again.
    EXPECT_EQ(TProfile::Instance(), nullptr);
    TProfile::CreateInstance();
    EXPECT_NE(TProfile::Instance(), nullptr);
    TProfile::FreeInstance();
    EXPECT_EQ(TProfile::Instance(), nullptr);
}

} // namespace
} // namespace pyrax
