#include "runtime/text/lineoperationtypes.h"
#include "runtime/text/textoperationtypes.h"

#include "runtime/storage/xml.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

// The indent settings are stored inside an action's indent part; the element
// order and names are part of the profile format.
TEST(LineOperationTypes, IndentPartInfoStoresAmountWhitespaceValue)
{
    TIndentPartInfo info;
    EXPECT_EQ(info.FAmount, TAmountType::amtPlus);
    EXPECT_EQ(info.FValue, 1);
    EXPECT_EQ(info.FWhitespace, TWhiteSpace::wstTab);
    EXPECT_EQ(info.GetPropertiesToSerialize(), QStringList({ "Amount", "Whitespace", "Value" }));

    info.FAmount = TAmountType::amtMinus;
    info.FValue = 4;
    info.FWhitespace = TWhiteSpace::wstSpace;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("PartInfo");
    WriteSerializableToXml(root, info);
    EXPECT_EQ(XmlToText(root, false), u"<PartInfo><Amount>amtMinus</Amount><Whitespace>wstSpace</Whitespace>"
                                      u"<Value>4</Value></PartInfo>");

    TIndentPartInfo read;
    ReadSerializableFromXml(root, read);
    EXPECT_TRUE(StoredPropertyDifferences(read, info).isEmpty());

    TIndentPartInfo copy;
    copy.Assign(info);
    EXPECT_TRUE(StoredPropertyDifferences(copy, info).isEmpty());
}

// Sets of restart flags are written by name in member order.
TEST(TextOperationTypes, SequenceRestartFlagsText)
{
    const TSequenceRestartFlags flags{ TSequenceRestart::srName, TSequenceRestart::srFolder };
    EXPECT_EQ(SetToText(flags), u"[srFolder,srName]");
    EXPECT_EQ(SetFromText<TSequenceRestart>(u"srFileType"), TSequenceRestartFlags{ TSequenceRestart::srFileType });
}

} // namespace
} // namespace pyrax
