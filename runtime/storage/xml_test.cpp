/*
 * Tests the XML property storage against sample classes: round trips through a file and through
 * indented and compact text, the exact texts each property kind writes, rewriting into existing
 * elements, reading missing, empty and bad elements, the in-place Base64 helpers, the empty-text
 * choice, and loading and saving documents. FilledSample gives every property a non-default value
 * with awkward characters, so any read that falls back to a default shows up as a difference. Most
 * tests write with WriteSerializableToXml, read into a fresh or pre-filled object, and compare
 * with StoredPropertiesEqual, printing the names of differing properties on failure.
 */
#include "runtime/storage/xml.h"

#include "runtime/storage/base64.h"
#include "runtime/storage/storedsample_test.h"
#include "testing/tempdir.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using testing::TSampleAll;
using testing::TSampleColor;
using testing::TSampleSubset;

// A sample with a non-default value in every property, texts that need care.
TSampleAll FilledSample()
{
    TSampleAll o;
    o.FColor = TSampleColor::clrBlue;
    // Blanks at both ends and markup-like characters check that escaping works and that nothing is
    // trimmed.
    o.FName = QStringLiteral("  <b>&amp;</b>  ");
    // CR LF and a tab must come back unchanged, since kXmlParseOptions turns off line-end
    // normalisation; the two non-Latin characters check the UTF-8 crossing.
    o.FText = QStringLiteral("line 1\r\nline 2\r\n\ttabbed \u6F22 \u20AC");
    o.FInt = -123456;
    // A value that needs more than 32 bits.
    o.FStamp = 1765432109876543LL;
    // The largest unsigned 32-bit value.
    o.FCodePage = 4294967295u;
    o.FFlag = false;
    o.FColors = { TSampleColor::clrRed, TSampleColor::clrBlue };
    o.FRatio = 1.0 / 3.0;
    // Code 228, which the Char element holds as a number.
    o.FChar = u'\u00E4';
    // A semicolon, an empty line and a CR LF inside a line check that the lines block keeps every
    // line apart.
    o.FLines = { QStringLiteral("a;b"), QString(), QStringLiteral("x\r\ny") };
    o.FPart.FCount = 42;
    o.FPart.FLabel = QStringLiteral("part label");
    o.FPart.FSide = testing::TSamplePart::TSide::sdRight;
    // The object reached through a pointer gets a zero count and a blank-only label, which must
    // come back exactly as written.
    o.FOwned->FCount = 0;
    o.FOwned->FLabel = QStringLiteral("   ");
    // Goes through the setter; ElementTexts expects the stored form SHOUT.
    o.SetUpper(QStringLiteral("shout"));
    return o;
}

// Names of the differing properties, joined with commas, for failure messages.
QString Differences(const TStoredObject& a, const TStoredObject& b)
{
    return StoredPropertyDifferences(a, b).join(u',');
}

TEST(XmlStorage, EveryKindRoundTripsThroughAFile)
{
    pyrax::testing::TTempDir dir;
    const TSampleAll source = FilledSample();
    pugi::xml_document doc;
    WriteSerializableToXml(doc.append_child("Root"), source);
    ASSERT_TRUE(SaveXmlFile(doc, dir.filePath("sample.xml")));

    pugi::xml_document loaded;
    ASSERT_EQ(LoadXmlFile(dir.filePath("sample.xml"), loaded).Reason(), TXmlLoadResult::xlrLoaded);
    TSampleAll read;
    ReadSerializableFromXml(loaded.child("Root"), read);
    // Compares every stored property, nested objects and the list included.
    EXPECT_TRUE(StoredPropertiesEqual(read, source)) << Differences(read, source).toStdString();
}

TEST(XmlStorage, ElementTexts)
{
    const TSampleAll source = FilledSample();
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Root");
    WriteSerializableToXml(root, source);

    struct Case {
        const char* element;
        const char16_t* text;
    };
    // Flag is written as False, Char as its code, Colors as bracketed member names, and Part and
    // Lines as their class names in brackets.
    const Case cases[] = {
        { "Color", u"clrBlue" },
        { "Int", u"-123456" },
        { "Stamp", u"1765432109876543" },
        { "CodePage", u"4294967295" },
        { "Flag", u"False" },
        { "Colors", u"[clrRed,clrBlue]" },
        { "Char", u"228" },
        { "Text", u"line 1\r\nline 2\r\n\ttabbed \u6F22 \u20AC" },
        { "Upper", u"SHOUT" },
        { "Part", u"(TSamplePart)" },
        { "Lines", u"(TStringList)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlText(root.child(c.element)), QString::fromUtf16(c.text)) << c.element;
    EXPECT_FALSE(root.child("Red")); // read-only: never written
    EXPECT_EQ(XmlText(root.child("Part").child("Count")), QStringLiteral("42"));
    EXPECT_EQ(XmlText(root.child("Part").child("Side")), QStringLiteral("sdRight"));
    EXPECT_EQ(XmlText(root.child("Owned").child("Label")), QStringLiteral("   "));
    EXPECT_EQ(StringListFromText(XmlText(root.child("Lines").child("DefinedProperties"))), source.FLines);
    // One element each for Color, Name, Text, Int, Stamp, CodePage, Flag, Colors, Ratio, Char,
    // Lines, Part, Owned and Upper; the read-only Red is not written.
    EXPECT_EQ(CountChildElements(root), 14);
    // Color is first because elements follow the order of the serialized names.
    EXPECT_EQ(QString::fromUtf8(FirstChildElement(root).name()), QStringLiteral("Color"));
}

TEST(XmlStorage, WritingAgainReplacesTheText)
{
    TSampleAll o = FilledSample();
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Root");
    WriteSerializableToXml(root, o);
    o.FInt = 5;
    o.FLines.clear();
    o.FPart.FLabel.clear();
    // The second write must reuse the elements, so the count stays 14.
    WriteSerializableToXml(root, o);
    EXPECT_EQ(CountChildElements(root), 14);
    EXPECT_EQ(XmlText(root.child("Int")), QStringLiteral("5"));
    // Clearing the list removes the block from the first write.
    EXPECT_FALSE(root.child("Lines").child("DefinedProperties"));
    // The label element stays but empty, since etWrite keeps empty texts; Part still has Count,
    // Label and Side.
    EXPECT_EQ(XmlText(root.child("Part").child("Label")), QString());
    EXPECT_EQ(CountChildElements(root.child("Part")), 3);

    // Reading into a filled sample shows that the empty label and empty list overwrite values
    // instead of being skipped.
    TSampleAll read = FilledSample();
    ReadSerializableFromXml(root, read);
    EXPECT_TRUE(StoredPropertiesEqual(read, o)) << Differences(read, o).toStdString();
}

TEST(XmlStorage, HandWrittenFixtureWithMissingEmptyAndBadElements)
{
    // CodePage, Owned and Upper have no element, which covers missing ones.
    const QString fixture =
        QStringLiteral("<Root>"
                       "<Color>clrPurple</Color>" // unknown member: kept
                       "<Name/>"                  // empty: set to empty
                       "<Text></Text>"            // empty: set to empty
                       "<Int>12x</Int>"           // bad number: kept
                       "<Stamp> 99 </Stamp>"      // blanks around numbers are fine
                       "<Flag>yes</Flag>"         // no Boolean: kept
                       "<Colors/>"                // empty: the empty set
                       "<Ratio>abc</Ratio>"       // kept
                       "<Char>66</Char>"
                       "<Lines>(TStringList)</Lines>"                  // no lines block: the empty list
                       "<Part>(TSamplePart)<Count>nope</Count></Part>" // nested: Count kept, Label missing
                       "<Unknown>1</Unknown>"                          // no such property: ignored
                       "<Red>False</Red>"                              // read-only: ignored
                       "</Root>");
    pugi::xml_document doc;
    ASSERT_TRUE(ParseXmlText(fixture, doc));

    TSampleAll o = FilledSample();
    const TSampleAll before = FilledSample();
    ReadSerializableFromXml(doc.child("Root"), o);
    EXPECT_EQ(o.FColor, before.FColor);
    EXPECT_EQ(o.FName, QString());
    EXPECT_EQ(o.FText, QString());
    EXPECT_EQ(o.FInt, before.FInt);
    EXPECT_EQ(o.FStamp, 99);
    EXPECT_EQ(o.FCodePage, before.FCodePage); // missing
    EXPECT_EQ(o.FFlag, before.FFlag);
    EXPECT_TRUE(o.FColors.isEmpty());
    EXPECT_EQ(o.FRatio, before.FRatio);
    // 66 is the code of B.
    EXPECT_EQ(o.FChar, QChar(u'B'));
    EXPECT_TRUE(o.FLines.isEmpty());
    EXPECT_EQ(o.FPart.FCount, before.FPart.FCount);
    EXPECT_EQ(o.FPart.FLabel, before.FPart.FLabel);
    EXPECT_TRUE(StoredPropertiesEqual(*o.FOwned, *before.FOwned)); // missing
    EXPECT_EQ(o.Upper(), before.Upper());                          // missing

    // Single reads report whether they set anything; an absent element does nothing.
    EXPECT_TRUE(ReadPropertyFromXml(doc.child("Root"), o, u"Char"));
    // The element exists, but "yes" does not convert, so the result is false.
    EXPECT_FALSE(ReadPropertyFromXml(doc.child("Root"), o, u"Flag"));
    // No such property, so false before any element is looked at.
    EXPECT_FALSE(ReadPropertyFromXml(doc.child("Root"), o, u"Unknown"));
    // A lookup of an absent element gives a null node, which is rejected at once.
    EXPECT_FALSE(ReadPropertyFromXml(doc.child("Missing"), o, u"Char"));

    // A damaged lines block keeps the list.
    ASSERT_TRUE(ParseXmlText(u"<R><Lines>(TStringList)<DefinedProperties>AQ==</DefinedProperties></Lines></R>", doc));
    // Restores the list that the fixture read emptied, so that keeping it is visible.
    o.FLines = before.FLines;
    // The block is present, but its text does not convert to a list, so nothing is set.
    EXPECT_FALSE(ReadPropertyFromXml(doc.child("R"), o, u"Lines"));
    EXPECT_EQ(o.FLines, before.FLines);
}

TEST(XmlStorage, SubsetOfPropertiesInTheObjectsOrder)
{
    TSampleSubset s;
    s.FKept = QStringLiteral("k");
    s.FNumber = 3;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Item");
    WriteSerializableToXml(root, s);
    // Number comes before Kept because writing follows the object's serialized names, and Skipped
    // is not among them.
    EXPECT_EQ(XmlToText(root, false), QStringLiteral("<Item><Number>3</Number><Kept>k</Kept></Item>"));

    TSampleSubset read;
    read.FSkipped = QStringLiteral("mine");
    ReadSerializableFromXml(root, read);
    EXPECT_EQ(read.FKept, QStringLiteral("k"));
    EXPECT_EQ(read.FNumber, 3);
    // Skipped is not among the serialized names, so the read leaves the caller's value.
    EXPECT_EQ(read.FSkipped, QStringLiteral("mine"));
}

TEST(XmlStorage, EncodeAndDecodeInPlace)
{
    TSampleAll o = FilledSample();
    const TSampleAll plain = FilledSample();
    EncodeStringProperties(o);
    EXPECT_EQ(o.FName, EncodeBase64(plain.FName));
    EXPECT_EQ(o.FText, EncodeBase64(plain.FText));
    // The setter uppercases whatever it gets, so the stored form is the uppercased Base64 text.
    EXPECT_EQ(o.Upper(), EncodeBase64(plain.Upper()).toUpper()); // through the setter, as any value
    // Only the object's own texts: nested objects, lists and other kinds stay.
    EXPECT_EQ(StoredPropertyDifferences(o, plain), QStringList({ "Name", "Text", "Upper" }));

    DecodeStringProperties(o);
    EXPECT_EQ(o.FName, plain.FName);
    EXPECT_EQ(o.FText, plain.FText);

    // A value that is no Base64 is kept as it is.
    o.FName = QStringLiteral("not*base64");
    // An asterisk is not a Base64 character, so decoding fails and the value stays.
    DecodeStringProperties(o);
    EXPECT_EQ(o.FName, QStringLiteral("not*base64"));
}

TEST(XmlStorage, WriteEncodedLeavesTheObjectEncodedAndReadDecodedRestores)
{
    TSampleSubset s;
    s.FKept = QString(57, u'a');
    // Skipped is never written, yet EncodeStringProperties encodes it too.
    s.FSkipped = QStringLiteral("\u0100");
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Item");
    WriteEncodedToXml(root, s);
    // 57 characters: 76 Base64 characters and CR LF.
    EXPECT_EQ(XmlText(root.child("Kept")), EncodeBase64(QString(57, u'a')));
    EXPECT_EQ(XmlText(root.child("Kept")).size(), 78);
    EXPECT_EQ(s.FKept, EncodeBase64(QString(57, u'a')));
    EXPECT_EQ(s.FSkipped, EncodeBase64(u"\u0100")); // all texts of the class, not only those stored

    TSampleSubset read;
    // The returned list of undecodable names is not checked here.
    ReadDecodedFromXml(root, read);
    EXPECT_EQ(read.FKept, QString(57, u'a'));
    // Not read, so not decoded: "skip" would otherwise read as Base64 and change.
    EXPECT_EQ(read.FSkipped, QStringLiteral("skip"));

    // A text whose element is missing keeps its plain value too.
    TSampleAll all;
    all.FName = QStringLiteral("001");
    pugi::xml_node other = doc.append_child("Other");
    // Text is given in its Base64 form and is the only element of Other, so every other text keeps
    // its plain value.
    other.append_child("Text").text().set(EncodeBase64(u"\u00E4").toUtf8().constData());
    ReadDecodedFromXml(other, all);
    EXPECT_EQ(all.FText, QStringLiteral("\u00E4"));
    EXPECT_EQ(all.FName, QStringLiteral("001"));
}

TEST(XmlStorage, EmptyTextsWrittenOrOmitted)
{
    TSampleAll o;
    o.FText.clear();
    o.FPart.FLabel.clear();
    pugi::xml_document doc;
    pugi::xml_node written = doc.append_child("Written");
    WriteSerializableToXml(written, o);
    EXPECT_TRUE(written.child("Text"));
    EXPECT_EQ(XmlText(written.child("Text")), QString());
    EXPECT_TRUE(written.child("Part").child("Label"));

    pugi::xml_node omitted = doc.append_child("Omitted");
    omitted.append_child("Text").text().set("old");
    WriteSerializableToXml(omitted, o, TEmptyTexts::etOmit);
    EXPECT_FALSE(omitted.child("Text")); // an older element is removed too
    // Name's default is empty, so etOmit leaves it out as well.
    EXPECT_FALSE(omitted.child("Name"));
    EXPECT_FALSE(omitted.child("Part").child("Label"));
    // Count is not a text property, so etOmit does not apply to it.
    EXPECT_TRUE(omitted.child("Part").child("Count"));

    // Reading the omitted form keeps the defaults.
    TSampleAll read;
    ReadSerializableFromXml(omitted, read);
    // TSampleAll's initial Text survives because the omitted element gives the read nothing to
    // set.
    EXPECT_EQ(read.FText, QStringLiteral("default"));

    // The Base64 form of an empty text is empty too.
    o.FName = QString();
    EncodeStringProperties(o);
    // An empty text stays empty when encoded, so etOmit still drops it after encoding.
    EXPECT_EQ(o.FName, QString());
}

TEST(XmlStorage, IndentedAndCompactDocumentsReadAlike)
{
    const TSampleAll source = FilledSample();
    pugi::xml_document doc;
    WriteSerializableToXml(doc.append_child("Root"), source);

    for (const bool indented : { true, false }) {
        const QString text = XmlToText(doc, indented);
        // Indented output puts a line break and a two-space indent before child elements; compact
        // output has neither.
        EXPECT_EQ(text.contains(QStringLiteral("\n  <")), indented);
        pugi::xml_document parsed;
        ASSERT_TRUE(ParseXmlText(text, parsed));
        pugi::xml_node root = parsed.child("Root");
        // The counts match in both forms because white space between elements is not kept as nodes
        // on parsing.
        EXPECT_EQ(CountChildElements(root), 14);
        EXPECT_EQ(CountChildElements(root.child("Part")), 3);
        EXPECT_EQ(QString::fromUtf8(FirstChildElement(root).name()), QStringLiteral("Color"));
        TSampleAll read;
        ReadSerializableFromXml(root, read);
        EXPECT_TRUE(StoredPropertiesEqual(read, source)) << Differences(read, source).toStdString();
    }
}

TEST(XmlDocuments, LoadResults)
{
    pyrax::testing::TTempDir dir;
    struct Case {
        const char* name;
        const char* bytes;
        TXmlLoadResult result;
    };
    const Case cases[] = {
        { "good.xml", "<?xml version=\"1.0\"?>\r\n<Root>\r\n  <A>x</A>\r\n</Root>\r\n", TXmlLoadResult::xlrLoaded },
        { "bom.xml", "\xEF\xBB\xBF<Root><A>\xC3\xA4</A></Root>", TXmlLoadResult::xlrLoaded },
        { "empty.xml", "", TXmlLoadResult::xlrMalformed },
        { "cut.xml", "<Root><A>x</A>", TXmlLoadResult::xlrMalformed },
        { "text.xml", "just text", TXmlLoadResult::xlrMalformed },
        { "binary.xml", "\x01\x02\x00\xFF<", TXmlLoadResult::xlrMalformed },
    };
    for (const auto& c : cases) {
        const QString path = dir.writeFile(QString::fromLatin1(c.name), QByteArray(c.bytes, qstrlen(c.bytes)));
        pugi::xml_document doc;
        // A stale child shows that every load, failed or not, empties doc first.
        doc.append_child("Stale");
        const TResult<void, TXmlLoadResult> loaded = LoadXmlFile(path, doc);
        EXPECT_EQ(loaded.Reason(), c.result) << c.name;
        // Only a success has an empty error text.
        EXPECT_EQ(loaded.ErrorText().isEmpty(), c.result == TXmlLoadResult::xlrLoaded) << c.name;
        EXPECT_FALSE(doc.child("Stale")) << c.name;
    }
    pugi::xml_document doc;
    ASSERT_EQ(LoadXmlFile(dir.filePath("bom.xml"), doc).Reason(), TXmlLoadResult::xlrLoaded);
    EXPECT_EQ(XmlText(doc.child("Root").child("A")), QStringLiteral("\u00E4"));
    ASSERT_EQ(LoadXmlFile(dir.filePath("good.xml"), doc).Reason(), TXmlLoadResult::xlrLoaded);
    EXPECT_EQ(XmlText(doc.child("Root").child("A")), QStringLiteral("x"));
    EXPECT_EQ(CountChildElements(doc.child("Root")), 1);

    EXPECT_EQ(LoadXmlFile(dir.filePath("none.xml"), doc).Reason(), TXmlLoadResult::xlrMissing);
    // The test folder itself, which is unreadable as a file.
    EXPECT_EQ(LoadXmlFile(dir.path(), doc).Reason(), TXmlLoadResult::xlrUnreadable);
}

TEST(XmlDocuments, SaveReplacesTheFileAndLeavesItOnFailure)
{
    pyrax::testing::TTempDir dir;
    // The old content is not XML; the save replaces it whatever it is.
    const QString path = dir.writeFile("settings.xml", "old content");
    pugi::xml_document doc;
    doc.append_child("Root").append_child("A").text().set("\xC3\xA4");
    const TResult<void, TFileFailure> saved = SaveXmlFile(doc, path);
    ASSERT_TRUE(saved) << saved.ErrorText().toStdString();
    EXPECT_EQ(dir.readFile("settings.xml"),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <A>\xC3\xA4</A>\n</Root>\n"));

    // A missing parent folder makes the save fail, and no file is created.
    const TResult<void, TFileFailure> failed = SaveXmlFile(doc, dir.filePath("no/such/folder/settings.xml"));
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.ErrorText().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("no/such/folder/settings.xml")));
}

TEST(XmlDocuments, TextsComeBackExactly)
{
    // CR characters, blank-only texts and markup survive a file round trip.
    pyrax::testing::TTempDir dir;
    // Mixed line ends, a blank-only text, characters that need escaping, a lone tab, and a
    // character outside the Basic Multilingual Plane next to a CJK one.
    const QString texts[] = { QStringLiteral("a\r\nb\rc\n"), QStringLiteral("   "), QStringLiteral("<&>\"'"),
                              QStringLiteral("\t"), QString::fromUtf16(u"\U0001F600\u6F22") };
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Root");
    for (const QString& t : texts)
        SetXmlText(root.append_child("T"), t);
    ASSERT_TRUE(SaveXmlFile(doc, dir.filePath("t.xml")));
    pugi::xml_document loaded;
    ASSERT_EQ(LoadXmlFile(dir.filePath("t.xml"), loaded).Reason(), TXmlLoadResult::xlrLoaded);
    int i = 0;
    // Walks the T elements in document order and counts them, so the last check sees that all five
    // came back.
    for (pugi::xml_node t = loaded.child("Root").child("T"); t; t = t.next_sibling("T"), ++i)
        EXPECT_EQ(XmlText(t), texts[i]) << i;
    EXPECT_EQ(i, 5);
}

} // namespace
} // namespace pyrax
