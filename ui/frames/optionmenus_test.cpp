#include "ui/frames/optionmenus.h"

#include "ui/frames/frametable.h"
#include "ui/frames/frametesting_test.h"

#include "engine/actions/actionlist.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/system/translation.h"

#include <QtTest/QSignalSpy>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <set>

namespace pyrax {
namespace {

using E = TEditingType;
using K = TOperationTextType;
using OT = TOperationType;
using P = TOperationPartType;

// "id caption" entries joined by "; ", a group as "[caption: id caption, ...]".
QString Render(const TOptionMenu& menu)
{
    QStringList parts;
    for (const TOptionMenuItem& item : menu) {
        if (!item.IsGroup()) {
            parts << QStringLiteral("%1 %2").arg(item.Id).arg(item.Caption);
            continue;
        }
        QStringList entries;
        for (const TOptionMenuItem& entry : item.Items)
            entries << QStringLiteral("%1 %2").arg(entry.Id).arg(entry.Caption);
        parts << QStringLiteral("[%1: %2]").arg(item.Caption, entries.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral("; "));
}

void CollectIds(const TOptionMenu& menu, std::multiset<int>& ids)
{
    for (const TOptionMenuItem& item : menu) {
        if (item.IsGroup())
            CollectIds(item.Items, ids);
        else
            ids.insert(item.Id);
    }
}

struct TMenuCase {
    K Key;
    E Editing;
    const char16_t* Menu;
};

TEST(OptionMenus, EveryMenuInOrder)
{
    const TMenuCase cases[] = {
        { K::ottTextReplace, E::editText,
          u"1 einen Text; 2 einen Zeichentyp; 6 den gesamten Text; 7 Zeilenumbrüche; [einen Bereich: 5 definiert durch "
          u"Position, 3 definiert durch Suchbegriff, 4 definiert durch Zeichentyp]" },
        { K::ottTextReplaceWith, E::editText,
          u"19 einen Text; 20 einen Zeichentyp; 21 einen Zeilenumbruch; [einen Bereich: 24 definiert durch Position, "
          u"22 definiert durch Suchbegriff, 23 definiert durch Zeichentyp]; 25 Text aus Variable" },
        { K::ottTextInsertOn, E::editText,
          u"40 an Position; 41 vor/hinter einem Text; 42 vor/hinter einem Zeichentyp; 43 vor/hinter jedem der "
          u"Zeichen" },
        { K::ottTextInsert, E::editText,
          u"51 einen Text; 52 einen Zeichentyp; 53 einen Zeilenumbruch; [einen Bereich: 56 definiert durch Position, "
          u"54 definiert durch Suchbegriff, 55 definiert durch Zeichentyp]; 57 Text aus Variable" },
        { K::ottTextMove, E::editText,
          u"72 einen Text; 73 einen Zeichentyp; [einen Bereich: 76 definiert durch Position, 74 definiert durch "
          u"Suchbegriff, 75 definiert durch Zeichentyp]" },
        { K::ottTextMoveTo, E::editText,
          u"85 vorwärts/rückwärts; 88 an eine Position; 86 vor/hinter einen Text; 87 vor/hinter einen Zeichentyp" },
        { K::ottTextSwap, E::editText,
          u"97 einen Text; 98 einen Zeichentyp; [einen Bereich: 101 definiert durch Position, 99 definiert durch "
          u"Suchbegriff, 100 definiert durch Zeichentyp]" },
        { K::ottTextSwapWith, E::editText,
          u"110 einem Text; 111 einem Zeichentyp; [einem Bereich: 114 definiert durch Position, 112 definiert durch "
          u"Suchbegriff, 113 definiert durch Zeichentyp]" },
        { K::ottTextRemove, E::editText,
          u"123 einen Text; 124 einen Zeichentyp; [einen Bereich: 127 definiert durch Position, 125 definiert durch "
          u"Suchbegriff, 126 definiert durch Zeichentyp]; 128 umgebende Leer-/Steuerzeichen; 129 Zeilenumbrüche; 130 "
          u"den gesamten Text" },
        { K::ottTextExtract, E::editText,
          u"146 einen Zeichentyp; [einen Bereich: 149 definiert durch Position, 147 definiert durch Suchbegriff, 148 "
          u"definiert durch Zeichentyp]" },
        { K::ottTextSave, E::editText,
          u"183 einen Zeichentyp; [einen Bereich: 186 definiert durch Position, 184 definiert durch Suchbegriff, 185 "
          u"definiert durch Zeichentyp]; 187 den gesamten Text" },
        { K::ottTextChangeCase, E::editText,
          u"158 den gesamten Text; 159 einen Text; 160 einen Zeichentyp; [einen Bereich: 163 definiert durch Position, "
          u"161 definiert durch Suchbegriff, 162 definiert durch Zeichentyp]" },
        { K::ottTextChangeCaseTo, E::editText, u"170 nach Vorgabe" },
        { K::ottLineTextReplace, E::editTextOfLines,
          u"8 einen Text; 9 einen Zeichentyp; [einen Bereich: 12 definiert durch Position, 10 definiert durch "
          u"Suchbegriff, 11 definiert durch Zeichentyp]; 13 den gesamten Text" },
        { K::ottLineTextReplaceWith, E::editTextOfLines,
          u"26 einen Text; 27 einen Zeichentyp; [einen Bereich: 30 definiert durch Position, 28 definiert durch "
          u"Suchbegriff, 29 definiert durch Zeichentyp]; [Nummerierung: 32 fortlaufend, 33 zufällig]; 31 Text aus "
          u"einer Liste; 34 Text aus Variable" },
        { K::ottLineTextInsertOn, E::editTextOfLines,
          u"44 an Position; 45 vor/hinter einem Text; 46 vor/hinter einem Zeichentyp; 47 vor/hinter jedem der "
          u"Zeichen" },
        { K::ottLineTextInsert, E::editTextOfLines,
          u"58 einen Text; 59 einen Zeichentyp; [einen Bereich: 62 definiert durch Position, 60 definiert durch "
          u"Suchbegriff, 61 definiert durch Zeichentyp]; [Nummerierung: 63 fortlaufend, 64 zufällig]; 65 Text aus "
          u"einer Liste; 66 Text aus Variable" },
        { K::ottLineTextMove, E::editTextOfLines,
          u"77 einen Text; 78 einen Zeichentyp; [einen Bereich: 81 definiert durch Position, 79 definiert durch "
          u"Suchbegriff, 80 definiert durch Zeichentyp]" },
        { K::ottLineTextMoveTo, E::editTextOfLines,
          u"89 vorwärts/rückwärts; 92 an eine Position; 90 vor/hinter einen Text; 91 vor/hinter einen Zeichentyp" },
        { K::ottLineTextSwap, E::editTextOfLines,
          u"102 einen Text; 103 einen Zeichentyp; [einen Bereich: 106 definiert durch Position, 104 definiert durch "
          u"Suchbegriff, 105 definiert durch Zeichentyp]" },
        { K::ottLineTextSwapWith, E::editTextOfLines,
          u"115 einem Text; 116 einem Zeichentyp; [einem Bereich: 119 definiert durch Position, 117 definiert durch "
          u"Suchbegriff, 118 definiert durch Zeichentyp]" },
        { K::ottLineTextRemove, E::editTextOfLines,
          u"131 einen Text; 132 einen Zeichentyp; [einen Bereich: 135 definiert durch Position, 133 definiert durch "
          u"Suchbegriff, 134 definiert durch Zeichentyp]; 136 umgebende Leer-/Steuerzeichen; 137 den gesamten Text" },
        { K::ottLineTextExtract, E::editTextOfLines,
          u"150 einen Zeichentyp; [einen Bereich: 153 definiert durch Position, 151 definiert durch Suchbegriff, 152 "
          u"definiert durch Zeichentyp]" },
        { K::ottLineTextSave, E::editTextOfLines,
          u"188 einen Zeichentyp; [einen Bereich: 191 definiert durch Position, 189 definiert durch Suchbegriff, 190 "
          u"definiert durch Zeichentyp]; 192 den gesamten Text" },
        { K::ottLineTextChangeCase, E::editTextOfLines,
          u"164 den gesamten Text; 165 einen Text; 166 einen Zeichentyp; [einen Bereich: 169 definiert durch Position, "
          u"167 definiert durch Suchbegriff, 168 definiert durch Zeichentyp]" },
        { K::ottLineTextChangeCaseTo, E::editTextOfLines, u"171 nach Vorgabe" },
        { K::ottLinesReplace, E::editLines,
          u"14 Zeile Nr. X; 15 einen Bereich (... Zeilennummern); 16 einen Bereich (... Suchbegriff); 17 Zeilen durch "
          u"Filter-Verwendung; 18 alle Zeilen" },
        { K::ottLinesReplaceWith, E::editLines,
          u"38 einen Text; 35 Zeile Nr. X; 36 einen Bereich (... Zeilennummern); 37 einen Bereich (... Suchbegriff); "
          u"39 Zeilen aus Variable" },
        { K::ottLinesMove, E::editLines,
          u"82 Zeile Nr. X; 83 einen Bereich (... Zeilennummern); 84 einen Bereich (... Suchbegriff)" },
        { K::ottLinesMoveTo, E::editLines,
          u"93 an eine Position; 94 aufwärts/abwärts; 95 vor eine gefilterte Zeile; 96 hinter eine gefilterte Zeile" },
        { K::ottLinesSwap, E::editLines,
          u"107 Zeile Nr. X; 108 einen Bereich (... Zeilennummern); 109 einen Bereich (... Suchbegriff)" },
        { K::ottLinesSwapWith, E::editLines,
          u"120 Zeile Nr. X; 121 einen Bereich (... Zeilennummern); 122 einem Bereich (... Suchbegriff)" },
        { K::ottLinesIndent, E::editLines,
          u"176 alle Zeilen; 172 Zeile Nr. X; 173 einen Bereich (... Zeilennummern); 174 einem Bereich (... "
          u"Suchbegriff); 175 Zeilen durch Filter-Verwendung" },
        { K::ottLinesIndentLike, E::editLines,
          u"177 nach Vorgabe; 178 wie Zeile Nr. X; 179 wie X Zeilen darüber/darunter; 180 wie Zeile mit Text" },
        { K::ottLinesRemove, E::editLines,
          u"138 Zeile Nr. X; 139 einen Bereich (... Zeilennummern); 140 einen Bereich (... Suchbegriff); 141 Zeilen "
          u"durch Filter-Verwendung; 142 bestimmte Leerzeilen; 143 alle mehrfach vorkommenden Zeilen; 144 "
          u"aufeinanderfolgende Zeilen mit Text; 145 alle Zeilen" },
        { K::ottLinesExtract, E::editLines,
          u"154 Zeile Nr. X; 155 einen Bereich (... Zeilennummern); 156 einen Bereich (... Suchbegriff); 157 Zeilen "
          u"durch Filter-Verwendung" },
        { K::ottLinesSave, E::editLines,
          u"193 Zeile Nr. X; 194 einen Bereich (... Zeilennummern); 195 einen Bereich (... Suchbegriff); 196 Zeilen "
          u"durch Filter-Verwendung; 197 alle Zeilen" },
        { K::ottLinesInsertOn, E::editLines,
          u"48 an Position; 49 vor einer gefilterten Zeile; 50 hinter einer gefilterten Zeile" },
        { K::ottLinesInsert, E::editLines,
          u"70 einen Text; 67 Zeile Nr. X; 68 einen Bereich (... Zeilennummern); 69 einen Bereich (... Suchbegriff); "
          u"71 Zeilen aus Variable" },
    };
    for (const TMenuCase& c : cases)
        EXPECT_EQ(Render(OptionMenu(c.Key, c.Editing)), QString::fromUtf16(c.Menu)) << EnumToName(c.Key).toStdString();
}

TEST(OptionMenus, KeysWithoutAMenuAndKeysOfAnotherFamilyGiveNone)
{
    const struct {
        K Key;
        E Editing;
    } cases[] = {
        { K::ottLinesReplace, E::editText },          { K::ottLinesReplace, E::editTextOfLines },
        { K::ottTextReplace, E::editLines },          { K::ottTextReplace, E::editTextOfLines },
        { K::ottLineTextReplace, E::editText },       { K::ottTextSaveTo, E::editText },
        { K::ottLineTextSaveTo, E::editTextOfLines }, { K::ottLinesSaveTo, E::editLines },
        { K::ottConstantSaveTo, E::editVariable },    { K::ottConstantSave, E::editVariable },
        { K::ottTextMultiReplace, E::editText },      { K::ottLineTextCsvReplace, E::editTextOfLines },
        { K::ottLineFilter, E::editUnknown },         { K::ottRepeater, E::editUnknown },
        { K::ottChangeEncoding, E::editFile },        { K::ottUnknown, E::editText },
        { static_cast<K>(65), E::editLines },         { static_cast<K>(-1), E::editText },
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(OptionMenu(c.Key, c.Editing).empty())
            << static_cast<int>(c.Key) << " " << EnumToName(c.Editing).toStdString();
    }
}

TEST(OptionMenus, EveryEditingTypeButTextAndTextOfLinesGetsTheLineMenus)
{
    EXPECT_EQ(OptionMenuFamilyOf(E::editText), TOptionMenuFamily::omfText);
    EXPECT_EQ(OptionMenuFamilyOf(E::editTextOfLines), TOptionMenuFamily::omfTextOfLines);
    for (E editing : { E::editLines, E::editUnknown, E::editFile, E::editVariable })
        EXPECT_EQ(OptionMenuFamilyOf(editing), TOptionMenuFamily::omfLines);
    EXPECT_EQ(OptionMenu(K::ottLinesRemove, E::editFile), OptionMenu(K::ottLinesRemove, E::editLines));
}

// Every menu offers exactly the part types that its side of the operation
// takes, each once; groups carry -1 and never an option's number.
TEST(OptionMenus, EachMenuOffersExactlyThePartTypesOfItsSide)
{
    TOpActionList list;
    int menus = 0;
    for (int ordinal = 1; ordinal < EnumCount<OT>(); ++ordinal) {
        const OT op = static_cast<OT>(ordinal);
        if (IsReservedOperation(op))
            continue;
        list.SetOpType(op);
        for (TPartSide side : { TPartSide::Left, TPartSide::Right }) {
            const K key = side == TPartSide::Left ? list.OpTxtTypeLeft() : list.OpTxtTypeRight();
            const TOptionMenu& menu = OptionMenu(key, GetEditingType(op));
            if (menu.empty())
                continue;
            ++menus;
            std::multiset<int> ids;
            CollectIds(menu, ids);
            std::multiset<int> expected;
            const TPartTypeRange range = GetPartTypes(op, side);
            for (int part = static_cast<int>(range.First); part <= static_cast<int>(range.Last); ++part)
                expected.insert(part);
            EXPECT_EQ(ids, expected) << EnumToName(op).toStdString() << (side == TPartSide::Left ? " left" : " right");
            for (const TOptionMenuItem& item : menu) {
                if (item.IsGroup()) {
                    EXPECT_EQ(item.Id, -1) << item.Caption.toStdString();
                }
            }
        }
    }
    EXPECT_EQ(menus, 39);
}

// The menus are built from the part types' menu places: a part type given a
// place must show in exactly one menu (else its place reaches no user), and
// the entries of a submenu must have neighbouring places (else the submenu
// shows twice).
TEST(OptionMenus, EveryPlacedPartTypeStandsInExactlyOneMenuOnce)
{
    std::multiset<int> shown;
    for (int key = 0; key < EnumCount<K>(); ++key) {
        for (E editing : { E::editText, E::editTextOfLines, E::editLines }) {
            const TOptionMenu& menu = OptionMenu(static_cast<K>(key), editing);
            CollectIds(menu, shown);
            std::set<QString> groups;
            for (const TOptionMenuItem& item : menu) {
                if (item.IsGroup()) {
                    EXPECT_TRUE(groups.insert(item.Caption).second)
                        << EnumToName(static_cast<K>(key)).toStdString() << ": " << item.Caption.toStdString();
                }
            }
        }
    }
    std::multiset<int> placed;
    for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
        if (OptionMenuPlaceOf(static_cast<P>(ordinal)).Place > 0)
            placed.insert(ordinal);
    }
    EXPECT_EQ(shown, placed);
    EXPECT_EQ(OptionMenuPlaceOf(P::optMultiReplace).Place, 0) << "a single part offers no choice";
    EXPECT_EQ(OptionMenuPlaceOf(static_cast<P>(-1)).Place, 0);
    EXPECT_EQ(OptionMenuPlaceOf(static_cast<P>(EnumCount<P>())).Place, 0);
}

TEST(OptionMenus, TextsAreRegisteredAndEnglishReadsInLowerCase)
{
    const TOptionMenu& german = OptionMenu(K::ottLineTextReplaceWith, E::editTextOfLines);
    for (const char16_t* text : { u"einen Bereich", u"definiert durch Position", u"Nummerierung", u"fortlaufend",
                                  u"zufällig", u"Text aus einer Liste" })
        EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(QString::fromUtf16(text)));
    EXPECT_EQ(TranslatedOptionMenu(K::ottLineTextReplaceWith, E::editTextOfLines), german);

    testing::TEnglishLanguage english;
    const TOptionMenu shown = TranslatedOptionMenu(K::ottLineTextReplaceWith, E::editTextOfLines);
    ASSERT_EQ(shown.size(), german.size());
    EXPECT_EQ(shown[0].Caption, u"a text");
    EXPECT_EQ(shown[2].Caption, u"a range");
    EXPECT_EQ(shown[2].Items[1].Caption, u"defined by search term");
    EXPECT_EQ(shown[2].Items[1].Id, static_cast<int>(P::optReplaceLineTextWithPartByText));
    EXPECT_EQ(shown[3].Caption, u"numbering");
    EXPECT_EQ(shown[3].Id, -1);
    EXPECT_EQ(Render(OptionMenu(K::ottLineTextReplaceWith, E::editTextOfLines)), Render(german));
}

TEST(OptionMenus, TheVerbButtonOffersTheMenuAndReportsThePartType)
{
    TVYXDropDownButton button;
    button.Items().Add(99, QStringLiteral("alt"));
    BuildPartTypeMenu(K::ottTextRemove, button.Items(), E::editText);
    BuildPartTypeMenu(K::ottTextRemove, button.Items(), E::editText);
    ASSERT_EQ(button.Items().Count(), 6) << "a new fill replaces the entries";
    EXPECT_EQ(button.Items()[0].ID, static_cast<int>(P::optRemoveText));
    const TPmItemData& range = button.Items()[2];
    EXPECT_EQ(range.ID, -1);
    EXPECT_EQ(range.Caption, u"einen Bereich");
    ASSERT_EQ(range.List.Count(), 3);
    EXPECT_EQ(range.List[1].ID, static_cast<int>(P::optRemoveTextPartByText));
    EXPECT_EQ(button.Items().GetItemDataById(99), nullptr);
    EXPECT_EQ(button.Items().GetItemDataById(-1), nullptr) << "a group is never chosen";

    QSignalSpy clicks(&button, &TBasicButton::ItemClick);
    EXPECT_TRUE(button.TriggerMenuItem(static_cast<int>(P::optRemoveTextPartByPos)));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), static_cast<int>(P::optRemoveTextPartByPos));
    EXPECT_FALSE(button.TriggerMenuItem(-1));
    if (QMenu* menu = button.PopupMenu())
        menu->close();

    BuildPartTypeMenu(K::ottTextRemove, button.Items(), E::editLines);
    EXPECT_TRUE(button.Items().IsEmpty()) << "a key of another family empties the menu";

    testing::TEnglishLanguage english;
    BuildPartTypeMenu(K::ottLinesInsertOn, button.Items(), E::editLines);
    ASSERT_EQ(button.Items().Count(), 3);
    EXPECT_EQ(button.Items()[0].Caption, u"at position");
    EXPECT_EQ(button.Items()[2].Caption, u"after a filtered line");
}

} // namespace
} // namespace pyrax
