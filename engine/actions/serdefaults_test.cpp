/*
 * Tests the stored defaults for operation parts. TDefaultSerValues keeps at most one settings
 * object per part type, filed with SetStoredSer. Save writes them as an "Items" document and Load
 * reads them back. GetDefaultSer hands out a separate object built from the stored one, or the
 * class defaults when nothing is stored. The tests check the file layout, round trips for every
 * part type, entries Load skips, files that leave the stored state untouched, and how SetStoredSer
 * files data under part types.
 */
#include "engine/actions/serdefaults.h"

#include "engine/config/pathes.h"
#include "engine/operations/serdatasample_test.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using OPT = TOperationPartType;
using testing::FillSample;
using testing::TTempDir;

// A settings object of `part`'s class with its stored properties changed by FillSample and tagged
// with `part`. It is null when CreateSerData builds no object for that part type, so the
// round-trip loop then stores null.
std::unique_ptr<TSerData> SampleData(OPT part)
{
    std::unique_ptr<TSerData> data = CreateSerData(part);
    if (data) {
        FillSample(*data);
        data->FOpPartType = part;
    }
    return data;
}

// The class defaults of `part`, with its part type.
std::unique_ptr<TSerData> ClassDefaults(OPT part)
{
    std::unique_ptr<TSerData> data = CreateSerData(part);
    // Setting the part type here keeps the comparison with GetDefaultSer's result from differing
    // in the part type alone.
    data->FOpPartType = part;
    return data;
}

// The names of the element children of `node`, in document order. Text and other node kinds are
// skipped, so white space between elements adds no name.
QStringList ChildNames(pugi::xml_node node)
{
    QStringList names;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            names << FromXmlUtf8(child.name());
    }
    return names;
}

// With no defaults file, Load reports it missing and GetDefaultSer still answers. A part type with
// a settings class gets the class defaults. The reserved line-break part type and optUnKnown get
// null.
TEST(SerDefaults, WithoutFileTheClassDefaults)
{
    TDefaultSerValues defaults;
    EXPECT_EQ(defaults.Load(GetPathes().OfFile.DefaultValues), TXmlLoadResult::xlrMissing);
    const std::unique_ptr<TSerData> data = defaults.GetDefaultSer(OPT::optReplaceText);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(StoredPropertyDifferences(*data, *ClassDefaults(OPT::optReplaceText)), QStringList());
    EXPECT_EQ(defaults.GetDefaultSer(OPT::optTextAdjustLbPosBeforeAfter), nullptr);
    EXPECT_EQ(defaults.GetDefaultSer(OPT::optUnKnown), nullptr);

    // Without the program-wide object as well.
    EXPECT_EQ(TDefaultSerValues::Instance(), nullptr);
    // No program-wide instance exists, so the free GetDefaultSer falls back to the class defaults
    // too.
    EXPECT_EQ(StoredPropertyDifferences(*GetDefaultSer(OPT::optReplaceText), *ClassDefaults(OPT::optReplaceText)),
              QStringList());
}

// Defaults saved for one part type only: the file holds "Info" and that one
// element; new parts of it start with the saved values, other part types of
// the same class with the class defaults.
TEST(SerDefaults, OnePartTypeSavedAndLoaded)
{
    TTempDir dir;
    // The free GetDefaultSer reads this program-wide object, so the test frees it at its end.
    TDefaultSerValues& defaults = TDefaultSerValues::CreateInstance();
    defaults.SetStoredSer(OPT::optInsertText, SampleData(OPT::optInsertText));
    // The "data" subfolder does not exist in the new temporary folder, so Save has to make it.
    const QString path = dir.filePath(u"data/DefaultValues.xml"_s);
    ASSERT_TRUE(defaults.Save(path));

    pugi::xml_document doc;
    ASSERT_EQ(LoadXmlFile(path, doc).Reason(), TXmlLoadResult::xlrLoaded);
    EXPECT_STREQ(doc.document_element().name(), "Items");
    EXPECT_EQ(ChildNames(doc.document_element()), (QStringList{ u"Info"_s, u"optInsertText"_s }));
    EXPECT_EQ(XmlText(doc.document_element().child("Info").child("Version")), u"1"_s);
    // Written without indentation: no line break between elements.
    const QByteArray bytes = dir.readFile(u"data/DefaultValues.xml"_s);
    ASSERT_TRUE(bytes.startsWith("<?xml "));
    // Skips the XML declaration line; everything after it must be one unbroken line.
    const QByteArray body = bytes.mid(bytes.indexOf('\n') + 1);
    EXPECT_TRUE(body.startsWith("<Items><Info><Version>1</Version></Info><optInsertText><Frame>"));
    EXPECT_FALSE(body.contains(">\n"_ba));

    TDefaultSerValues& reloaded = TDefaultSerValues::CreateInstance();
    // The program-wide instance now holds the file's values, which the free GetDefaultSer below
    // returns.
    ASSERT_EQ(reloaded.Load(path), TXmlLoadResult::xlrLoaded);
    const std::unique_ptr<TSerData> insert = GetDefaultSer(OPT::optInsertText);
    EXPECT_EQ(StoredPropertyDifferences(*insert, *SampleData(OPT::optInsertText)), QStringList());
    // GetDefaultSer returns a separate object, not the stored one.
    EXPECT_NE(insert.get(), reloaded.GetStoredSer(OPT::optInsertText));
    // A part type that was not saved gets its class defaults even though a file was loaded.
    const std::unique_ptr<TSerData> replace = GetDefaultSer(OPT::optReplaceTextWithText);
    EXPECT_EQ(StoredPropertyDifferences(*replace, *ClassDefaults(OPT::optReplaceTextWithText)), QStringList());
    // Frees the program-wide object created above so it does not outlive this test.
    TDefaultSerValues::FreeInstance();
}

// Every part type's settings saved as defaults and read back compare equal.
TEST(SerDefaults, EveryPartTypeRoundTrips)
{
    TTempDir dir;
    TDefaultSerValues defaults;
    // Part types without a settings class store null, and that null must come back as null after
    // the round trip.
    for (int p = 0; p < EnumCount<OPT>(); ++p)
        defaults.SetStoredSer(static_cast<OPT>(p), SampleData(static_cast<OPT>(p)));
    const QString path = dir.filePath(u"DefaultValues.xml"_s);
    ASSERT_TRUE(defaults.Save(path));

    TDefaultSerValues reloaded;
    ASSERT_EQ(reloaded.Load(path), TXmlLoadResult::xlrLoaded);
    for (int p = 0; p < EnumCount<OPT>(); ++p) {
        const OPT part = static_cast<OPT>(p);
        SCOPED_TRACE(GetOpPartTypeName(part).toStdString());
        const TSerData* saved = defaults.GetStoredSer(part);
        const TSerData* read = reloaded.GetStoredSer(part);
        // For each part type, either both objects are present or both are absent.
        ASSERT_EQ(saved == nullptr, read == nullptr);
        if (saved) {
            EXPECT_EQ(StoredPropertyDifferences(*saved, *read), QStringList());
        }
    }
}

// Hand-written entries that are skipped, and an indented file.
TEST(SerDefaults, EntriesThatAreSkipped)
{
    // Each entry except optMoveText is skipped. optInsertText has an empty Frame. optReplaceText
    // stores another part type. optRemoveText stores no part type. optTextAdjustLbPosBeforeAfter
    // is the reserved part type. optMoveText is indented and has white space, and it still loads.
    TTempDir dir;
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Items>
  <optInsertText>
    <Frame/>
  </optInsertText>
  <optReplaceText>
    <Frame><TTextOcsData><OpPartType>optSwapText</OpPartType><OcrIndex>5</OcrIndex></TTextOcsData></Frame>
  </optReplaceText>
  <optRemoveText>
    <Frame><TTextOcsData><OcrIndex>5</OcrIndex></TTextOcsData></Frame>
  </optRemoveText>
  <optTextAdjustLbPosBeforeAfter>
    <Frame><TLinebreakAdjustmentData><OpPartType>optTextAdjustLbPosBeforeAfter</OpPartType></TLinebreakAdjustmentData></Frame>
  </optTextAdjustLbPosBeforeAfter>
  <optMoveText>
    <Frame>
      <TTextOcsData>
        <OpPartType>optMoveText</OpPartType>
        <Text>77u/5pel5pys6Kqe</Text>
        <OcrIndex>4</OcrIndex>
      </TTextOcsData>
    </Frame>
  </optMoveText>
</Items>
)";
    TDefaultSerValues defaults;
    // Stored before Load for a part type the file lacks. The check below expects it gone
    // afterwards, so a loaded file replaces every stored default.
    defaults.SetStoredSer(OPT::optSwapText, SampleData(OPT::optSwapText));
    ASSERT_EQ(defaults.Load(dir.writeFile(u"DefaultValues.xml"_s, xml)), TXmlLoadResult::xlrLoaded);
    for (const OPT part : { OPT::optInsertText, OPT::optReplaceText, OPT::optRemoveText,
                            OPT::optTextAdjustLbPosBeforeAfter, OPT::optSwapText })
        EXPECT_EQ(defaults.GetStoredSer(part), nullptr) << GetOpPartTypeName(part).toStdString();
    auto* move = dynamic_cast<TTextOcsData*>(defaults.GetStoredSer(OPT::optMoveText));
    ASSERT_NE(move, nullptr);
    // The file holds Text in encoded form; the loaded object holds the plain text.
    EXPECT_EQ(move->FText, u"\u65e5\u672c\u8a9e"_s);
    EXPECT_EQ(move->FOcrIndex, 4);
    EXPECT_EQ(move->FOpPartType, OPT::optMoveText);
}

// Files that cannot be read change nothing.
TEST(SerDefaults, UnreadableFilesChangeNothing)
{
    // Malformed, empty, missing and folder paths each report their own reason. The defaults stored
    // beforehand survive all four.
    TTempDir dir;
    TDefaultSerValues defaults;
    defaults.SetStoredSer(OPT::optInsertText, SampleData(OPT::optInsertText));
    EXPECT_EQ(defaults.Load(dir.writeFile(u"a.xml"_s, "<Items><optInsertText><Frame>")), TXmlLoadResult::xlrMalformed);
    EXPECT_EQ(defaults.Load(dir.writeFile(u"b.xml"_s, "")), TXmlLoadResult::xlrMalformed);
    EXPECT_EQ(defaults.Load(dir.filePath(u"none.xml"_s)), TXmlLoadResult::xlrMissing);
    // A folder exists at the path but cannot be read as a file.
    EXPECT_EQ(defaults.Load(dir.path()), TXmlLoadResult::xlrUnreadable);
    EXPECT_NE(defaults.GetStoredSer(OPT::optInsertText), nullptr);
}

TEST(SerDefaults, SetStoredSerKeepsEachUnderItsOwnPartType)
{
    TDefaultSerValues defaults;
    // Data of another class than the part type's is refused.
    defaults.SetStoredSer(OPT::optInsertText, SampleData(OPT::optRepeater));
    EXPECT_EQ(defaults.GetStoredSer(OPT::optInsertText), nullptr);
    // The reserved part type has no settings class, so even a base TSerData is refused.
    defaults.SetStoredSer(OPT::optTextAdjustLbPosBeforeAfter, std::make_unique<TSerData>());
    EXPECT_EQ(defaults.GetStoredSer(OPT::optTextAdjustLbPosBeforeAfter), nullptr);
    // Data of the same class made for another part type is kept for this one.
    defaults.SetStoredSer(OPT::optMoveText, SampleData(OPT::optSwapText));
    ASSERT_NE(defaults.GetStoredSer(OPT::optMoveText), nullptr);
    EXPECT_EQ(defaults.GetStoredSer(OPT::optMoveText)->FOpPartType, OPT::optMoveText);
    // The copy from GetDefaultSer carries the part type it is filed under as well.
    EXPECT_EQ(defaults.GetDefaultSer(OPT::optMoveText)->FOpPartType, OPT::optMoveText);
    // Passing null removes the stored entry.
    defaults.SetStoredSer(OPT::optMoveText, nullptr);
    EXPECT_EQ(defaults.GetStoredSer(OPT::optMoveText), nullptr);
}

TEST(SerDefaults, SaveIntoAFolderThatCannotBeMadeFails)
{
    TTempDir dir;
    TDefaultSerValues defaults;
    const QString blocker = dir.writeFile(u"file"_s, "x");
    // A plain file stands where a folder is needed, so the folder cannot be made and Save returns
    // false.
    EXPECT_FALSE(defaults.Save(blocker + u"/sub/DefaultValues.xml"_s));
}

} // namespace
} // namespace pyrax
