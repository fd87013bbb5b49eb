#include "ui/actions/addactionmenu.h"

#include "engine/operations/operationcatalogue.h"
#include "engine/operations/operationtexts.h"
#include "ui/actions/actionimages.h"

#include <gtest/gtest.h>

#include <set>

namespace pyrax {
namespace {

// The menu as text: "caption[image]{entries}", entries as their ordinal,
// "-" for a separator.
QString Describe(const TPmItemDataList& items)
{
    QStringList parts;
    for (const TPmItemData& item : items) {
        if (item.IsDelimiter())
            parts << QStringLiteral("-");
        else if (!item.List.IsEmpty())
            parts << QStringLiteral("%1[%2]{%3}").arg(item.Caption).arg(item.ImageIndex).arg(Describe(item.List));
        else
            parts << QString::number(item.ID);
    }
    return parts.join(QLatin1Char(' '));
}

TEST(AddActionMenu, GroupsTheOperationsInTheirOrder)
{
    TPmItemDataList items;
    FillAddActionMenu(items, TLanguageType::lngDe);
    EXPECT_EQ(Describe(items), QStringLiteral("Text bearbeiten[2]{1 2 3 4 5 6 7 Weitere[-1]{8 9}} "
                                              "Zeilentext bearbeiten[6]{11 12 13 14 15 16 17 Weitere[-1]{18 19}} "
                                              "Zeilen bearbeiten[3]{20 25 21 22 23 24 26} - "
                                              "In Variable speichern[8]{27 28 29 30 31 32 33 34} - "
                                              "Aktionsgruppen[7]{37 38 39 - 40 41 - 42} - "
                                              "Kodierung ändern[5]{36 35}"));
    // Every entry shows the operation's name and symbol; groups carry -1.
    const auto check = [](const TPmItemDataList& list, auto& self) -> void {
        for (const TPmItemData& item : list) {
            if (item.IsDelimiter())
                continue;
            if (!item.List.IsEmpty()) {
                EXPECT_EQ(item.ID, -1);
                self(item.List, self);
                continue;
            }
            const auto op = static_cast<TOperationType>(item.ID);
            EXPECT_EQ(item.Caption, GetOperationTypeText(op));
            EXPECT_EQ(item.CbText, item.Caption);
            EXPECT_EQ(item.ImageIndex, OperationImageIndex(op, TLanguageType::lngDe)) << item.ID;
        }
    };
    check(items, check);

    // English shows the other lines symbol.
    FillAddActionMenu(items, TLanguageType::lngEn);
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
                EXPECT_TRUE(offered.insert(item.ID).second) << "twice: " << item.ID;
            }
        }
    };
    collect(items, collect);
    // Every row of the operation catalogue, so an operation added there is checked here.
    std::size_t rows = 0;
    for (const TOperationInfo& row : OperationCatalogue()) {
        const int op = static_cast<int>(row.Op);
        if (row.Op == TOperationType::otUnknown)
            continue;
        ++rows;
        EXPECT_EQ(offered.count(op), op == static_cast<int>(TOperationType::otTextAdjustLbPos) ? 0u : 1u) << op;
    }
    EXPECT_EQ(offered.size(), rows - 1);
}

TEST(OperationImages, SymbolByOperation)
{
    const struct {
        int Ordinal;
        int German;
        int English;
    } cases[] = {
        { 0, oiNone, oiNone },
        { 1, oiText, oiText },
        { 10, oiText, oiText },
        { 11, oiLineText, oiLineText },
        { 19, oiLineText, oiLineText },
        { 20, oiLinesDe, oiLinesEn },
        { 26, oiLinesDe, oiLinesEn },
        { 27, oiVariables, oiVariables },
        { 34, oiVariables, oiVariables },
        { 35, oiEncoding, oiEncoding },
        { 36, oiEncoding, oiEncoding },
        { 37, oiGroups, oiGroups },
        { 42, oiGroups, oiGroups },
        { 43, oiNone, oiNone },
        { -1, oiNone, oiNone },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OperationImageIndex(c.Ordinal, TLanguageType::lngDe), c.German) << c.Ordinal;
        EXPECT_EQ(OperationImageIndex(c.Ordinal, TLanguageType::lngEn), c.English) << c.Ordinal;
    }
}

} // namespace
} // namespace pyrax
