/*
 * Tests the stored-property machinery through the sample classes. It checks table order, how each
 * property's kind follows its value type, text forms and rejected input through SetPropertyText
 * and GetPropertyText, and exact round trips of floats and string lists. It also checks deep
 * copying by AssignStoredProperties and which classes it accepts, a setter that changes the value
 * it is given, and a class that names its own subset of properties to store.
 */
#include "runtime/storage/properties.h"

#include "runtime/storage/storedsample_test.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using testing::TSampleAll;
using testing::TSampleBase;
using testing::TSampleColor;
using testing::TSamplePart;
using testing::TSampleSubset;

// Gathers the property names in table order, the base's first, so a whole order can be compared in
// one expectation.
QStringList Names(const TPropertyTable& table)
{
    QStringList names;
    for (const TPropertyInfo& info : table.Properties())
        names << info.Name;
    return names;
}

TEST(StoredProperties, DerivedTableListsBaseFirstInDeclarationOrder)
{
    const TPropertyTable& table = TSampleAll::PropertyTable();
    EXPECT_EQ(table.ClassName(), QStringLiteral("TSampleAll"));
    EXPECT_EQ(table.Base(), &TSampleBase::PropertyTable());
    // The base's three (Color, Red, Name) come first, then TSampleAll's twelve in declaration
    // order: fifteen in all.
    EXPECT_EQ(Names(table), QStringList({ "Color", "Red", "Name", "Text", "Int", "Stamp", "CodePage", "Flag", "Colors",
                                          "Ratio", "Char", "Lines", "Part", "Owned", "Upper" }));
    // Read-only properties are listed but never written.
    EXPECT_FALSE(table.WrittenNames().contains(QStringLiteral("Red")));
    // Fifteen listed minus the one read-only "Red" gives 14.
    EXPECT_EQ(table.WrittenNames().size(), 14);
    EXPECT_EQ(TSampleAll().GetPropertiesToSerialize(), table.WrittenNames());
    EXPECT_EQ(TSampleAll().ClassName(), QStringLiteral("TSampleAll"));

    EXPECT_TRUE(table.IsSameOrDerivedFrom(TSampleBase::PropertyTable()));
    EXPECT_TRUE(table.IsSameOrDerivedFrom(table));
    // Derivation runs one way: the base table does not extend the derived one, and the part's
    // table is unrelated.
    EXPECT_FALSE(TSampleBase::PropertyTable().IsSameOrDerivedFrom(table));
    EXPECT_FALSE(table.IsSameOrDerivedFrom(TSamplePart::PropertyTable()));
}

TEST(StoredProperties, KindsFollowTheValueType)
{
    struct Case {
        const char* name;
        TPropertyKind kind;
    };
    // Stamp (qint64) is an integer like Int, CodePage (quint32) is unsigned, and Upper's kind
    // comes from its getter's QString result.
    const Case cases[] = {
        { "Color", TPropertyKind::pkEnumeration }, { "Red", TPropertyKind::pkBoolean },
        { "Text", TPropertyKind::pkText },         { "Int", TPropertyKind::pkInteger },
        { "Stamp", TPropertyKind::pkInteger },     { "CodePage", TPropertyKind::pkUnsigned },
        { "Flag", TPropertyKind::pkBoolean },      { "Colors", TPropertyKind::pkSet },
        { "Ratio", TPropertyKind::pkFloat },       { "Char", TPropertyKind::pkCharacter },
        { "Lines", TPropertyKind::pkStringList },  { "Part", TPropertyKind::pkObject },
        { "Owned", TPropertyKind::pkObject },      { "Upper", TPropertyKind::pkText },
    };
    for (const auto& c : cases) {
        const TPropertyInfo* info = TSampleAll::PropertyTable().Find(QString::fromLatin1(c.name));
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->Kind, c.kind) << c.name;
    }
    // Find matches the exact spelling only.
    EXPECT_EQ(TSampleAll::PropertyTable().Find(u"text"), nullptr); // exact spelling
    EXPECT_EQ(TSampleAll::PropertyTable().Find(u"Nope"), nullptr);
}

TEST(StoredProperties, TextFormsAndConversionFailures)
{
    TSampleAll o;
    struct Case {
        const char* name;
        const char16_t* text;
        bool converts;
        const char16_t* stored;
    };
    // Each case gives the input, whether it converts, and the text read back afterwards. On
    // failure that text is the class default, e.g. Char 120 for 'x'. "3000000000" exceeds int's
    // maximum of 2147483647, "1e400" overflows double, and 70000 is above 0xFFFF. One unknown
    // member such as clrPink rejects the whole set.
    const Case cases[] = {
        { "Text", u" a\r\nb ", true, u" a\r\nb " },
        { "Int", u" -42 ", true, u"-42" },
        { "Int", u"3000000000", false, u"7" }, // out of range of int
        { "Int", u"12abc", false, u"7" },
        { "Stamp", u"1765432109876", true, u"1765432109876" },
        { "CodePage", u"65001", true, u"65001" },
        { "CodePage", u"-1", false, u"1252" },
        { "Flag", u"false", true, u"False" },
        { "Flag", u"yes", false, u"True" },
        { "Color", u"clrBlue", true, u"clrBlue" },
        { "Color", u"clrPink", false, u"clrRed" },
        { "Colors", u"[clrBlue,clrRed]", true, u"[clrRed,clrBlue]" },
        { "Colors", u"clrGreen", true, u"[clrGreen]" }, // brackets optional
        { "Colors", u"", true, u"[]" },
        { "Colors", u"[clrRed,clrPink]", false, u"[]" },
        { "Ratio", u"0.1", true, u"0.1" },
        { "Ratio", u"1,5", true, u"1.5" },
        { "Ratio", u"1e400", false, u"0.5" },
        { "Char", u"65", true, u"65" },
        { "Char", u"70000", false, u"120" },
        { "Upper", u"abc", true, u"ABC" }, // through the setter
    };
    for (const auto& c : cases) {
        // A fresh object per case keeps one case's value from leaking into the next, so failures
        // read back the default.
        TSampleAll fresh;
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(SetPropertyText(fresh, name, QString::fromUtf16(c.text)), c.converts) << c.name;
        EXPECT_EQ(GetPropertyText(fresh, name), QString::fromUtf16(c.stored)) << c.name;
    }
    // Red has no setter, so setting fails and it stays True, computed from the default clrRed.
    EXPECT_FALSE(SetPropertyText(o, u"Red", u"False")); // read-only
    EXPECT_FALSE(SetPropertyText(o, u"Nope", u"1"));
    EXPECT_EQ(GetPropertyText(o, u"Red"), QStringLiteral("True"));
    // An object property's text is its class name in parentheses.
    EXPECT_EQ(GetPropertyText(o, u"Part"), QStringLiteral("(TSamplePart)"));
}

TEST(StoredProperties, FloatTextReadsBackExactly)
{
    // 0.1 has no exact binary form, 1/3 needs all 17 digits, -2.5e-300 and 1e21 test extreme
    // exponents.
    for (const double d : { 0.1, 1.0 / 3.0, -2.5e-300, 1e21, 0.0 })
        EXPECT_EQ(FloatFromText(FloatToText(d)), d) << FloatToText(d).toStdString();
}

TEST(StoredProperties, StringListTextKeepsEveryLine)
{
    // A list with one empty line must differ from an empty list: it still encodes a zero length.
    // The last case runs past 76 characters, so the block holds CR LF breaks.
    const QList<QStringList> lists = {
        {},
        { QString() },
        { QStringLiteral("a"), QString(), QStringLiteral("line\r\nwith break"), QStringLiteral("  ") },
        { QString::fromUtf16(u"\u6F22\u00E4\U0001F600"), QString(QChar(0)) + QStringLiteral("nul") },
        QStringList(100, QStringLiteral("0123456789")),
    };
    for (const QStringList& lines : lists)
        EXPECT_EQ(StringListFromText(StringListToText(lines)), lines);
    EXPECT_EQ(StringListToText({}), QString());

    // A damaged block (a length past the end, a cut length, no Base64) reads as nothing.
    const QString block = StringListToText({ QStringLiteral("abcdef") });
    // Eight Base64 characters decode to 6 bytes: the length 6 (12 bytes of text) and only 2 bytes
    // of it.
    EXPECT_FALSE(StringListFromText(block.left(8)).has_value());
    // "AQ==" decodes to one byte, too short for the 4-byte length.
    EXPECT_FALSE(StringListFromText(u"AQ==").has_value());
    EXPECT_FALSE(StringListFromText(u"not base64!").has_value());
}

TEST(StoredProperties, AssignCopiesEveryPropertyDeeply)
{
    // Every property is moved off its default, so equality after the copy proves that each one was
    // copied.
    TSampleAll source;
    source.FColor = TSampleColor::clrGreen;
    source.FName = QStringLiteral("n");
    source.FText = QStringLiteral("t");
    source.FInt = -3;
    source.FStamp = 1LL << 40;
    source.FCodePage = 437;
    source.FFlag = false;
    source.FColors = { TSampleColor::clrBlue };
    source.FRatio = 2.25;
    source.FChar = u'\u20AC';
    source.FLines = { QStringLiteral("one"), QStringLiteral("two") };
    source.FPart.FCount = 9;
    source.FOwned->FLabel = QStringLiteral("owned");
    source.SetUpper(QStringLiteral("up"));

    TSampleAll copy;
    EXPECT_FALSE(StoredPropertiesEqual(copy, source));
    EXPECT_TRUE(AssignStoredProperties(copy, source));
    // On failure the differing property names are printed.
    EXPECT_TRUE(StoredPropertiesEqual(copy, source))
        << StoredPropertyDifferences(copy, source).join(u',').toStdString();

    // The nested objects are the copy's own.
    copy.FPart.FCount = 10;
    copy.FOwned->FLabel = QStringLiteral("changed");
    copy.FLines << QStringLiteral("three");
    EXPECT_EQ(source.FPart.FCount, 9);
    EXPECT_EQ(source.FOwned->FLabel, QStringLiteral("owned"));
    // Differences follow table order; nested ones carry the holder's name as a prefix.
    EXPECT_EQ(StoredPropertyDifferences(copy, source), QStringList({ "Lines", "Part.Count", "Owned.Label" }));

    const TSampleAll viaCopyConstructor(source);
    EXPECT_TRUE(StoredPropertiesEqual(viaCopyConstructor, source));
}

TEST(StoredProperties, AssignNeedsTheSameOrADerivedClass)
{
    TSampleAll derived;
    derived.FColor = TSampleColor::clrBlue;
    derived.FName = QStringLiteral("from derived");

    TSampleBase base;
    // The base's table is an ancestor of TSampleAll's, so the base's writable Color and Name are
    // copied, and the read-only Red is skipped.
    EXPECT_TRUE(AssignStoredProperties(base, derived)); // a descendant is fine
    EXPECT_EQ(base.FColor, TSampleColor::clrBlue);
    EXPECT_EQ(base.FName, QStringLiteral("from derived"));

    TSampleAll target;
    base.FName = QStringLiteral("other");
    // TSampleAll's table does not extend into the base's, so the copy is refused and target keeps
    // its empty name.
    EXPECT_FALSE(AssignStoredProperties(target, base)); // an ancestor is not
    EXPECT_EQ(target.FName, QString());

    TSamplePart part;
    EXPECT_FALSE(AssignStoredProperties(part, derived));
    // Refused: FCount keeps its default of 1.
    EXPECT_EQ(part.FCount, 1);

    EXPECT_FALSE(StoredPropertiesEqual(base, derived));
    // With different tables, the only difference reported is "(class)".
    EXPECT_EQ(StoredPropertyDifferences(base, derived), QStringList({ "(class)" }));
}

TEST(StoredProperties, ComputedSetterAndSubset)
{
    TSampleSubset s;
    // The setter clamps 500 to 100; conversion succeeded, so the call still reports true.
    EXPECT_TRUE(SetPropertyText(s, u"Number", u"500"));
    EXPECT_EQ(s.FNumber, 100);
    // The override's names and order decide what is stored; WrittenNames keeps all three in
    // declaration order.
    EXPECT_EQ(s.GetPropertiesToSerialize(), QStringList({ "Number", "Kept" }));
    EXPECT_EQ(s.StoredProperties().WrittenNames(), QStringList({ "Kept", "Skipped", "Number" }));
}

} // namespace
} // namespace pyrax
