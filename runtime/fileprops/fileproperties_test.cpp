/*
 * Checks the file property catalogue: the member count and the numeric positions that stored
 * profiles depend on, the display, short and plain names, that both registration routines make
 * their texts known to the translation manager, the value kinds and units, and that the yes/no
 * range is exactly members 26 to 43.
 */
#include "runtime/fileprops/fileproperties.h"

#include "runtime/fileprops/metatexts.h"
#include "runtime/system/translation.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using P = TFileProperty;
using K = TFilePropertyValueKind;

TEST(FileProperties, HasTheStoredMembersInOrder)
{
    // 151 members, and the positions below pin the fixed order: any member inserted before one of
    // them shifts its number and fails here.
    EXPECT_EQ(EnumCount<TFileProperty>(), 151);
    EXPECT_EQ(EnumToName(P::sokNone), u"sokNone"_s);
    EXPECT_EQ(static_cast<int>(P::sokSize), 8);
    EXPECT_EQ(static_cast<int>(P::sokIsFile), 26);
    EXPECT_EQ(static_cast<int>(P::sokExifDate), 44);
    EXPECT_EQ(static_cast<int>(P::sokVideoTitle), 133);
    EXPECT_EQ(static_cast<int>(P::sokNumbering), 147);
    EXPECT_EQ(EnumToName(P::sokData3), u"sokData3"_s);
    // Reading a member name ignores letter case: the all-lowercase name still gives
    // sokExifXPAuthor.
    EXPECT_EQ(EnumFromName<TFileProperty>(u"sokexifxpauthor"), P::sokExifXPAuthor);
}

TEST(FileProperties, NamesAndShortNames)
{
    EXPECT_EQ(GetFilePropertyName(P::sokSize), u"Dateigröße"_s);
    EXPECT_EQ(GetFilePropertyName(P::sokExifApertureValue), u" Blendenzahl"_s);
    // sokNone and the spare members have no display name.
    EXPECT_TRUE(GetFilePropertyName(P::sokNone).isEmpty());
    EXPECT_TRUE(GetFilePropertyName(P::sokData1).isEmpty());

    EXPECT_EQ(GetFilePropertyShortName(P::sokExifImageWidth), u"Bildbreite"_s);
    EXPECT_EQ(GetFilePropertyShortName(P::sokVideoDuration), u"Länge"_s);
    // A trailing "(XP)" is the one bracketed remark the short name keeps.
    EXPECT_EQ(GetFilePropertyShortName(P::sokExifXPAuthor), u"Autor (XP)"_s);
    EXPECT_EQ(GetFilePropertyShortName(P::sokExifApertureValue), u"Blendenzahl"_s);
    EXPECT_EQ(GetFilePropertyShortName(P::sokFullPath), u"Vollständiger Pfad"_s);

    // "Current" properties give the plain word; sokNewPath is not one of them, so it falls back to
    // its short name.
    EXPECT_EQ(GetFilePropertyPlainName(P::sokCurrentPath), u"Pfad"_s);
    EXPECT_EQ(GetFilePropertyPlainName(P::sokCurrentNameWithoutExt), u"Name"_s);
    EXPECT_EQ(GetFilePropertyPlainName(P::sokCurrentFileAttributes), u"Dateiattribute"_s);
    EXPECT_EQ(GetFilePropertyPlainName(P::sokNewPath), u"Neuer Pfad"_s);
    EXPECT_EQ(GetFilePropertyPlainName(P::sokExifImageHeight), u"Bildhöhe"_s);
}

TEST(FileProperties, RegistersItsGermanTexts)
{
    // Both routines run first because the list mixes property texts with texts from metatexts.h.
    RegisterFilePropertyTexts();
    RegisterFileMetadataTexts();
    const auto& manager = TLanguageManager::Instance();
    for (const char16_t* text : { u"Dateigröße", u"Größe", u"Ist vom Typ", u"Länge (min)",
                                  u"Blitz, automatisch, Stroboskop, Rote-Augen-Reduzierung", u"Länge in 00h 00m 00s",
                                  u"Fehler beim Laden der MediaInfo.dll" })
        EXPECT_TRUE(manager.IsRegistered(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
}

TEST(FileProperties, ValueKindsAndUnits)
{
    // One row per property: the expected value kind and unit, where an empty unit means none.
    const struct {
        P property;
        K kind;
        const char* unit;
    } cases[] = {
        { P::sokNone, K::pvkNone, "" },
        { P::sokName, K::pvkText, "" },
        { P::sokCreationDate, K::pvkDate, "" },
        { P::sokSize, K::pvkSize, "" },
        { P::sokFileCount, K::pvkNumber, "" },
        { P::sokGeneralData, K::pvkNone, "" },
        { P::sokIsType, K::pvkNone, "" },
        { P::sokHasNoVideoData, K::pvkNone, "" },
        { P::sokExifImageWidth, K::pvkNumber, "Pixel" },
        { P::sokExifXResolution, K::pvkNumber, "DPI" },
        { P::sokImageBitDepth, K::pvkNumber, "Bit" },
        { P::sokAudioBitrate, K::pvkNumber, "kbit/s" },
        { P::sokDocLastPrintedTime, K::pvkDate, "" },
        { P::sokNumbering, K::pvkText, "" },
        { P::sokData2, K::pvkNone, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFilePropertyValueKind(c.property), c.kind) << EnumToName(c.property).toStdString();
        EXPECT_EQ(GetFilePropertyUnit(c.property), QString::fromLatin1(c.unit));
    }
    // The first value past the last member and a negative value fall outside the enumeration,
    // giving pvkNone and an empty name.
    EXPECT_EQ(GetFilePropertyValueKind(static_cast<P>(151)), K::pvkNone);
    EXPECT_TRUE(GetFilePropertyName(static_cast<P>(-1)).isEmpty());
}

TEST(FileProperties, YesNoAndMetadataRanges)
{
    for (int i = 0; i < EnumCount<TFileProperty>(); ++i) {
        const auto p = static_cast<P>(i);
        // Positions 26 to 43 are sokIsFile to sokHasNoVideoData, and each of them must have no
        // value kind.
        EXPECT_EQ(IsYesNoFileProperty(p), i >= 26 && i <= 43) << i;
        if (IsYesNoFileProperty(p)) {
            EXPECT_EQ(GetFilePropertyValueKind(p), K::pvkNone);
        }
    }
}

} // namespace
} // namespace pyrax
