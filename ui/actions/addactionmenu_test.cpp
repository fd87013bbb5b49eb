/*
 * Checks the add menu by writing it out as one line of text and comparing that with the expected
 * grouping and order, then checks each entry's ID, captions and symbol against the operation texts
 * and OperationImageIndex. A second test walks the whole operation catalogue to show that each
 * operation is offered exactly once, except otTextAdjustLbPos. A third test checks the symbol of
 * single operations, including the ordinals just outside the enumeration.
 */
#include "ui/actions/addactionmenu.h"

#include "engine/operations/operationcatalogue.h"
#include "engine/operations/operationtexts.h"
#include "ui/actions/actionimages.h"

#include <gtest/gtest.h>

#include <set>

namespace pyrax {
namespace {

// The menu as text: "caption[image]{entries}", entries as their member name
// without "ot", "-" for a separator.
QString Describe(const TPmItemDataList& items)
{
    // Recurses into submenus; an operation is shown as its enum name without the leading two
    // characters, so otTextReplace reads TextReplace.
    QStringList parts;
    for (const TPmItemData& item : items) {
        if (item.IsDelimiter())
            parts << QStringLiteral("-");
        else if (!item.List.IsEmpty())
            parts << QStringLiteral("%1[%2]{%3}").arg(item.Caption).arg(item.ImageIndex).arg(Describe(item.List));
        else
            parts << EnumToName(static_cast<TOperationType>(item.ID)).mid(2);
    }
    return parts.join(QLatin1Char(' '));
}

TEST(AddActionMenu, GroupsTheOperationsInTheirOrder)
{
    TPmItemDataList items;
    FillAddActionMenu(items, TLanguageType::lngDe);
    // "Weitere[-1]" shows that the nested submenus keep the default image -1, because only group
    // submenus get a symbol.
    EXPECT_EQ(Describe(items),
              QStringLiteral("Text bearbeiten[2]{TextReplace TextInsert TextMove TextSwap TextRemove TextExtract "
                             "TextChangeCase Weitere[-1]{TextMultiReplace TextCsvReplace}} "
                             "Zeilentext bearbeiten[6]{LineTextReplace LineTextInsert LineTextMove LineTextSwap "
                             "LineTextRemove LineTextExtract LineTextChangeCase "
                             "Weitere[-1]{LineTextMultiReplace LineTextCsvReplace}} "
                             "Zeilen bearbeiten[3]{LinesReplace LinesInsert LinesMove LinesSwap LinesIndent "
                             "LinesRemove LinesExtract} - "
                             "In Variable speichern[8]{SaveToVariableText SaveToVariableLineText SaveToVariableLines "
                             "SaveToVariableVariable SaveToVariableConstant SaveToVariableFileInfo "
                             "SaveToVariableFileContent SaveToVariableCurrentDateTime} - "
                             "Aktionsgruppen[7]{LineFilter TextFilter VariableFilter - AreaLimiter VariableLimiter - "
                             "Repeater} - "
                             "Kodierung ändern[5]{ChangeEncoding ChangeLineBreaks}"));
    // Every entry shows the operation's name and symbol; groups carry -1.
    const auto check = [](const TPmItemDataList& list, auto& self) -> void {
        // A lambda cannot name itself, so it receives itself as `self` to recurse into submenus.
        for (const TPmItemData& item : list) {
            if (item.IsDelimiter())
                continue;
            if (!item.List.IsEmpty()) {
                // Group and "Weitere" submenus keep -1 as their ID.
                EXPECT_EQ(item.ID, -1);
                self(item.List, self);
                continue;
            }
            const auto op = static_cast<TOperationType>(item.ID);
            EXPECT_EQ(item.Caption, GetOperationTypeText(op));
            // The combo text equals the caption, both being the operation's name.
            EXPECT_EQ(item.CbText, item.Caption);
            EXPECT_EQ(item.ImageIndex, OperationImageIndex(op, TLanguageType::lngDe)) << item.ID;
        }
    };
    check(items, check);

    // English shows the other lines symbol.
    FillAddActionMenu(items, TLanguageType::lngEn);
    // Index 2 is the lines group; both its symbol and that of its first entry follow the language.
    EXPECT_EQ(items[2].ImageIndex, oiLinesEn);
    EXPECT_EQ(items[2].List[0].ImageIndex, oiLinesEn);
}

TEST(AddActionMenu, OffersEveryOperationButTheReservedOne)
{
    TPmItemDataList items;
    FillAddActionMenu(items, TLanguageType::lngDe);
    std::set<int> offered;
    const auto collect = [&](const TPmItemDataList& list, auto& self) -> void {
        for (const TPmItemData& item : list) {
            if (!item.List.IsEmpty())
                self(item.List, self);
            else if (!item.IsDelimiter()) {
                // insert reports false for an ID already seen, so a duplicate entry fails here.
                EXPECT_TRUE(offered.insert(item.ID).second) << "twice: " << item.ID;
            }
        }
    };
    collect(items, collect);
    // Every row of the operation catalogue, so an operation added there is checked here.
    std::size_t rows = 0;
    for (const TOperationInfo& row : OperationCatalogue()) {
        const int op = static_cast<int>(row.Op);
        // otUnknown is a catalogue row but no operation to offer, so it is neither counted nor
        // expected.
        if (row.Op == TOperationType::otUnknown)
            continue;
        ++rows;
        EXPECT_EQ(offered.count(op), op == static_cast<int>(TOperationType::otTextAdjustLbPos) ? 0u : 1u) << op;
    }
    // Together with the per-row checks this leaves no room for an ID outside the catalogue: rows
    // less the reserved one equals everything offered.
    EXPECT_EQ(offered.size(), rows - 1);
}

TEST(OperationImages, SymbolByOperation)
{
    using OT = TOperationType;
    const struct {
        OT Op;
        int German;
        int English;
    } cases[] = {
        { OT::otUnknown, oiNone, oiNone },
        { OT::otTextReplace, oiText, oiText },
        { OT::otTextAdjustLbPos, oiText, oiText },
        { OT::otLineTextReplace, oiLineText, oiLineText },
        { OT::otLineTextCsvReplace, oiLineText, oiLineText },
        { OT::otLinesReplace, oiLinesDe, oiLinesEn },
        { OT::otLinesExtract, oiLinesDe, oiLinesEn },
        { OT::otSaveToVariableText, oiVariables, oiVariables },
        { OT::otSaveToVariableCurrentDateTime, oiVariables, oiVariables },
        { OT::otChangeLineBreaks, oiEncoding, oiEncoding },
        { OT::otChangeEncoding, oiEncoding, oiEncoding },
        { OT::otLineFilter, oiGroups, oiGroups },
        { OT::otRepeater, oiGroups, oiGroups },
        { static_cast<OT>(EnumCount<OT>()), oiNone, oiNone },
        { static_cast<OT>(-1), oiNone, oiNone },
    };
    for (const auto& c : cases) {
        const int ordinal = static_cast<int>(c.Op);
        EXPECT_EQ(OperationImageIndex(ordinal, TLanguageType::lngDe), c.German) << ordinal;
        EXPECT_EQ(OperationImageIndex(ordinal, TLanguageType::lngEn), c.English) << ordinal;
    }
}

} // namespace
} // namespace pyrax
