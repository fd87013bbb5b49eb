/*
 * Tests that the operation and part-type catalogues hold one row per enum member in member order,
 * that lookups of values outside the enum fall back to the unknown row, and that every offered
 * operation carries all the data the editor and add menu read. The add-menu test rebuilds each
 * submenu through GetAddMenuOperations and checks that positions run 1, 2, ... in order, that one
 * submenu shares one symbol, and that each offered operation sits in exactly one submenu. The
 * part-type tests collect every part type reachable from some operation's ranges and require each
 * to have a row with its data, except the reserved one.
 */
#include "engine/operations/operationcatalogue.h"

#include "engine/operations/partcatalogue.h"
#include "engine/operations/sertypes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace pyrax {
namespace {

using OT = TOperationType;
using PT = TOperationPartType;
using TT = TOperationTextType;

// Turns a member into its name for failure messages, so a failing expectation names the operation
// or part type rather than an ordinal.
std::string NameOf(OT op)
{
    return EnumToName(op).toStdString();
}

std::string NameOf(PT part)
{
    return EnumToName(part).toStdString();
}

// True for the rows that describe no operation a user can add.
bool Offered(const TOperationInfo& row)
{
    // Returns true for every row except otUnknown and the reserved operations; the tests expect
    // those rows to have no menu place and no wording.
    return row.Op != OT::otUnknown && !IsReservedOperation(row.Op);
}

TEST(OperationCatalogue, OneRowPerOperationInMemberOrder)
{
    const auto rows = OperationCatalogue();
    // The row count must equal the member count; a mismatch stops the test before the per-row
    // checks.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(EnumCount<OT>()));
    std::map<OT, int> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row i must describe the member with ordinal i, which is the member order the header
        // promises.
        EXPECT_EQ(static_cast<std::size_t>(rows[i].Op), i);
        ++seen[rows[i].Op];
    }
    // The seen counts catch gaps as well as duplicates: a member without a row reads 0 and one
    // with two rows reads 2.
    for (int ordinal = 0; ordinal < EnumCount<OT>(); ++ordinal) {
        const auto op = static_cast<OT>(ordinal);
        EXPECT_EQ(seen[op], 1) << NameOf(op);
        EXPECT_EQ(GetOperationInfo(op).Op, op);
    }
    // A value that is no member reads the neutral row.
    EXPECT_EQ(GetOperationInfo(static_cast<OT>(EnumCount<OT>())).Op, OT::otUnknown);
    EXPECT_EQ(GetOperationInfo(static_cast<OT>(-1)).Op, OT::otUnknown);
}

TEST(OperationCatalogue, EveryOfferedOperationIsDescribedWhole)
{
    for (const TOperationInfo& row : OperationCatalogue()) {
        SCOPED_TRACE(NameOf(row.Op));
        // Rows not offered must stay out of the add menu and carry no left wording.
        if (!Offered(row)) {
            EXPECT_EQ(row.Menu.Group, TAddMenuGroup::amgNone);
            EXPECT_EQ(row.LeftWording, TT::ottUnknown);
            continue;
        }
        // A new action starts with one part type of each of its parts.
        EXPECT_TRUE(row.Left.Contains(row.DefaultLeft));
        if (row.Right.Empty()) {
            EXPECT_EQ(row.DefaultRight, PT::optUnKnown);
        } else {
            EXPECT_TRUE(row.Right.Contains(row.DefaultRight));
        }
        // Each part has its wording: a question, and a right key exactly where
        // there is a right part.
        EXPECT_NE(row.LeftWording, TT::ottUnknown);
        // A right wording key is required exactly when the right range is non-empty, and forbidden
        // otherwise.
        EXPECT_EQ(row.RightWording != TT::ottUnknown, !row.Right.Empty());
        // An empty Name converts to a string equal to QString(), so this fails for a row whose
        // Name is empty.
        EXPECT_NE(QString::fromUtf16(row.Name), QString());
        EXPECT_NE(row.Symbol, TOperationSymbol::osNone);
        EXPECT_NE(row.Menu.Group, TAddMenuGroup::amgNone);
    }
}

TEST(OperationCatalogue, EachSubmenuNumbersItsEntriesAndSharesOneSymbol)
{
    std::set<OT> placed;
    for (const TAddMenuGroup group :
         { TAddMenuGroup::amgText, TAddMenuGroup::amgLineText, TAddMenuGroup::amgLines, TAddMenuGroup::amgVariables,
           TAddMenuGroup::amgGroups, TAddMenuGroup::amgFileEncoding }) {
        const std::vector<OT> ops = GetAddMenuOperations(group);
        // Every listed submenu must offer at least one operation; the calls to ops.front() below
        // rely on it.
        ASSERT_FALSE(ops.empty()) << static_cast<int>(group);
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const TOperationInfo& row = GetOperationInfo(ops[i]);
            // Positions are 1-based and follow the returned order: the third entry returned must
            // have Position 3.
            EXPECT_EQ(row.Menu.Position, static_cast<int>(i) + 1) << NameOf(ops[i]);
            EXPECT_EQ(row.Symbol, GetOperationInfo(ops.front()).Symbol) << NameOf(ops[i]);
            // set::insert returns false for an operation already placed, which catches one listed
            // in two submenus.
            EXPECT_TRUE(placed.insert(ops[i]).second) << "in two submenus: " << NameOf(ops[i]);
        }
        // The first entry of a submenu may have no break before it, so neither a separator nor the
        // further submenu can open a submenu.
        EXPECT_EQ(GetOperationInfo(ops.front()).Menu.Break, TAddMenuBreak::ambNone);
    }
    EXPECT_TRUE(GetAddMenuOperations(TAddMenuGroup::amgNone).empty());
    // Offered rows must appear in exactly one submenu and all other rows in none.
    for (const TOperationInfo& row : OperationCatalogue())
        EXPECT_EQ(placed.count(row.Op), Offered(row) ? 1u : 0u) << NameOf(row.Op);
}

// The same layout rules as the operation catalogue, applied to the part types and GetPartTypeInfo.
TEST(PartTypeCatalogue, OneRowPerPartTypeInMemberOrder)
{
    const auto rows = PartTypeCatalogue();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(EnumCount<PT>()));
    std::map<PT, int> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(rows[i].Part), i);
        ++seen[rows[i].Part];
    }
    for (int ordinal = 0; ordinal < EnumCount<PT>(); ++ordinal) {
        const auto part = static_cast<PT>(ordinal);
        EXPECT_EQ(seen[part], 1) << NameOf(part);
        EXPECT_EQ(GetPartTypeInfo(part).Part, part);
    }
    EXPECT_EQ(GetPartTypeInfo(static_cast<PT>(EnumCount<PT>())).Part, PT::optUnKnown);
    EXPECT_EQ(GetPartTypeInfo(static_cast<PT>(-1)).Part, PT::optUnKnown);
}

TEST(PartTypeCatalogue, EveryPartTypeBelongsToAnOperationAndHasItsData)
{
    std::set<PT> used;
    for (const TOperationInfo& row : OperationCatalogue()) {
        for (const TPartTypeRange& range : { row.Left, row.Right }) {
            // The Empty check in the loop condition skips a range with no part types, such as the
            // right range of an operation without a right part, whatever its First and Last hold.
            for (int p = static_cast<int>(range.First); !range.Empty() && p <= static_cast<int>(range.Last); ++p)
                used.insert(static_cast<PT>(p));
        }
    }
    for (const TPartTypeInfo& row : PartTypeCatalogue()) {
        SCOPED_TRACE(NameOf(row.Part));
        if (row.Part == PT::optUnKnown) {
            EXPECT_EQ(row.CreateData, nullptr);
            continue;
        }
        // Every part type except optUnKnown must lie in a range of at least one operation.
        EXPECT_EQ(used.count(row.Part), 1u);
        // optTextAdjustLbPosBeforeAfter alone has no data factory and no caption; every other part
        // type needs both.
        const bool reserved = row.Part == PT::optTextAdjustLbPosBeforeAfter;
        EXPECT_EQ(row.CreateData == nullptr, reserved);
        EXPECT_EQ(QString::fromUtf16(row.Caption).isEmpty(), reserved);
        if (reserved)
            continue;
        // Only the sequence data carries a sequence.
        const std::unique_ptr<TSerData> data = row.CreateData();
        ASSERT_NE(data, nullptr);
        // A part type whose special data type is sdtSequence must create TSequenceData, and no
        // other part type may.
        EXPECT_EQ(row.Special.DataType == TSpecialDataType::sdtSequence,
                  dynamic_cast<const TSequenceData*>(data.get()) != nullptr);
    }
}

// The position frames speak of lines exactly for the part types whose
// positions are line numbers; a position in a line or a place to move to is
// no line number.
TEST(PartTypeCatalogue, LineNumbersAreMarked)
{
    for (PT part : { PT::optReplaceLinesLineByNumber, PT::optSwapLinesWithLineByNumber, PT::optSaveLinesLineBynumber,
                     PT::optIndentLinesRangeByNumbers, PT::optInsertLinesRangeByNumbers }) {
        // The first list must have CountsLines set; the second, including optUnKnown, must have it
        // clear.
        EXPECT_TRUE(GetPartTypeInfo(part).CountsLines) << NameOf(part);
    }
    for (PT part : { PT::optInsertLinesOnPos, PT::optMoveLinesToLineByNumer, PT::optInsertLineTextOnPos,
                     PT::optReplaceTextPartByPos, PT::optIndentLinesLikeLineByNumber, PT::optUnKnown }) {
        EXPECT_FALSE(GetPartTypeInfo(part).CountsLines) << NameOf(part);
    }
}

} // namespace
} // namespace pyrax
