/*
 * Checks the tables behind operationtypes.h: which part types each operation accepts on its left
 * and right side, each operation's action and editing type, part-type names in both directions,
 * special data for sequence parts, and how out-of-range ordinals are refused. Most tests walk
 * every member of TOperationType or TOperationPartType by ordinal, from 0 up to EnumCount. They
 * derive their expectations from the enum names given by EnumToName and GetOpPartTypeName rather
 * than from the tables under test, so a row filed under the wrong operation shows up as a name
 * mismatch. SCOPED_TRACE tags each failure with the name being checked.
 */
#include "engine/operations/operationtypes.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace pyrax {
namespace {

using OT = TOperationType;
using OPT = TOperationPartType;

// Builds every operation by casting each ordinal from 0 to EnumCount-1, which assumes the members
// are numbered without gaps from 0.
std::vector<OT> AllOperations()
{
    std::vector<OT> ops;
    for (int i = 0; i < EnumCount<OT>(); ++i)
        ops.push_back(static_cast<OT>(i));
    return ops;
}

// The member's enum name, such as "otTextReplace"; the tests read operation kinds and verbs from
// its prefix.
QString NameOf(OT op)
{
    return EnumToName(op);
}

// Each part type belongs to exactly one part of one operation, except the
// target variable, which is the right part of every save-to-variable
// operation, and optUnKnown, which belongs to none. The expectation is derived
// from the operation names, not from the table under test.
TEST(OperationTypes, EveryPartTypeBelongsToTheOperationsItNames)
{
    // For each part type, collects every operation and side whose range contains it.
    for (int p = 0; p < EnumCount<OPT>(); ++p) {
        const OPT part = static_cast<OPT>(p);
        std::vector<std::pair<OT, TPartSide>> owners;
        for (OT op : AllOperations()) {
            // Both sides of every operation are asked, so a part listed on the left of one
            // operation and on the right of another gets two owners and fails the single-owner
            // check below.
            for (TPartSide side : { TPartSide::Left, TPartSide::Right }) {
                if (IsPartTypeOf(op, side, part))
                    owners.emplace_back(op, side);
            }
        }
        SCOPED_TRACE(GetOpPartTypeName(part).toStdString());
        // optUnKnown must lie in no range at all, on either side.
        if (part == OPT::optUnKnown) {
            EXPECT_TRUE(owners.empty());
        } else if (part == OPT::optSaveToVariable) {
            // ASSERT rather than EXPECT ends the whole test on a wrong count, before the loop
            // inspects a list of the wrong size.
            ASSERT_EQ(owners.size(), 8u);
            for (const auto& [op, side] : owners) {
                EXPECT_TRUE(NameOf(op).startsWith(u"otSaveToVariable"));
                EXPECT_EQ(side, TPartSide::Right);
            }
        } else {
            // Any other part has exactly one owner, counting the operation and side together.
            EXPECT_EQ(owners.size(), 1u);
        }
    }
}

// The part types of an operation speak of the same kind of text as the
// operation: "LineText" parts for the each-line operations, "Lines" parts for
// the whole-lines operations, neither for the whole-text operations.
TEST(OperationTypes, PartNamesMatchTheEditingTypeOfTheirOperation)
{
    for (OT op : AllOperations()) {
        const TEditingType editing = GetEditingType(op);
        for (TPartSide side : { TPartSide::Left, TPartSide::Right }) {
            const TPartTypeRange range = GetPartTypes(op, side);
            // Ranges are inclusive from First to Last; the Empty check keeps the walk off a range
            // whose bounds mean nothing.
            for (int p = static_cast<int>(range.First); !range.Empty() && p <= static_cast<int>(range.Last); ++p) {
                const OPT part = static_cast<OPT>(p);
                // The target variable is shared by save operations of every editing type, so its
                // name cannot match any one of them.
                if (part == OPT::optSaveToVariable)
                    continue;
                const QString name = GetOpPartTypeName(part);
                SCOPED_TRACE((NameOf(op) + u' ' + name).toStdString());
                // "LineText" and "Lines" do not overlap as substrings, so each name falls into at
                // most one of the two kinds; optIndentLinesLikeLineWithText counts only as
                // "Lines".
                const bool lineText = name.contains(u"LineText");
                const bool lines = name.contains(u"Lines");
                switch (editing) {
                case TEditingType::editTextOfLines:
                    EXPECT_TRUE(lineText);
                    break;
                case TEditingType::editLines:
                    EXPECT_TRUE(lines);
                    EXPECT_FALSE(lineText);
                    break;
                case TEditingType::editText:
                    EXPECT_FALSE(lineText);
                    EXPECT_FALSE(lines);
                    break;
                // File, variable and unknown editing types put no rule on their part names.
                default:
                    break;
                }
            }
        }
    }
}

// The left parts of the plain editing operations are named after the
// operation's verb (otLinesIndent -> optIndent...).
TEST(OperationTypes, LeftPartNamesCarryTheOperationsVerb)
{
    // Records each operation whose left parts were checked; the end of the test uses it to prove
    // the filters above did not skip the operations that matter.
    std::set<OT> checked;
    for (OT op : AllOperations()) {
        const TEditingType editing = GetEditingType(op);
        if (editing != TEditingType::editText && editing != TEditingType::editTextOfLines
            && editing != TEditingType::editLines)
            continue;
        // The verb is the operation name with its kind prefix stripped, e.g. otLinesIndent gives
        // "Indent", and its left parts must then start with "optIndent".
        QString verb = NameOf(op);
        if (verb.startsWith(u"otSaveToVariable"))
            continue;
        // Only the first matching prefix is stripped; a name with none of them keeps its full
        // spelling.
        for (const char16_t* prefix : { u"otLineText", u"otLines", u"otText" }) {
            if (verb.startsWith(prefix)) {
                verb = verb.mid(QStringView(prefix).size());
                break;
            }
        }
        // These operations' left parts carry other names (optMultiReplace, optLineTextCsv,
        // optTextAdjustLbPosBeforeAfter), so the verb rule cannot hold for them.
        if (verb == u"MultiReplace" || verb == u"CsvReplace" || verb == u"AdjustLbPos")
            continue;
        const TPartTypeRange left = GetLeftPartTypes(op);
        // A plain editing operation without left parts ends the test here, before the range loop
        // runs.
        ASSERT_FALSE(left.Empty()) << NameOf(op).toStdString();
        checked.insert(op);
        for (int p = static_cast<int>(left.First); p <= static_cast<int>(left.Last); ++p) {
            const QString name = GetOpPartTypeName(static_cast<OPT>(p));
            // For otTextChangeCase the verb is "ChangeCase", which matches
            // optChangeCaseOfTextWholeText and optChangeTextCaseBySpecification would fail, so the
            // range must hold only the former kind.
            EXPECT_TRUE(name.startsWith(QStringLiteral("opt") + verb)) << name.toStdString();
        }
    }
    // The walk reaches the plain editing operations of each kind of text.
    for (OT op :
         { OT::otTextReplace, OT::otTextChangeCase, OT::otLineTextExtract, OT::otLinesIndent, OT::otLinesInsert }) {
        // Each listed operation must have passed all the filters above and reached the range
        // check.
        EXPECT_TRUE(checked.count(op)) << NameOf(op).toStdString();
    }
}

TEST(OperationTypes, ActionAndEditingTypes)
{
    // The edge cases the processor relies on.
    EXPECT_EQ(GetEditingType(OT::otSaveToVariableLines), TEditingType::editLines);
    // The save-to-variable operations take the editing type of the text they save from.
    EXPECT_EQ(GetEditingType(OT::otSaveToVariableLineText), TEditingType::editTextOfLines);
    EXPECT_EQ(GetEditingType(OT::otSaveToVariableText), TEditingType::editText);
    // The repeater is a group and has no editing type.
    EXPECT_EQ(GetEditingType(OT::otRepeater), TEditingType::editUnknown);

    // Text operations 1 to 9 edit the whole text, 11 to 19 each line's text.
    for (int i = 1; i <= 9; ++i) {
        // Ordinal i edits the whole text and ordinal i + 10 edits each line's text, e.g. 1 and 11;
        // ordinal 10 is not covered by this loop.
        EXPECT_EQ(GetEditingType(static_cast<OT>(i)), TEditingType::editText) << i;
        EXPECT_EQ(GetEditingType(static_cast<OT>(i + 10)), TEditingType::editTextOfLines) << i;
    }

    // The file and group operations are no plain actions; they take a single
    // part, and the groups have no editing type of their own. Every operation
    // that edits text, lines or variables is a plain action.
    for (OT op : { OT::otChangeLineBreaks, OT::otChangeEncoding, OT::otLineFilter, OT::otTextFilter,
                   OT::otVariableFilter, OT::otAreaLimiter, OT::otVariableLimiter, OT::otRepeater }) {
        // These file and group operations must report some action type other than tatAction.
        EXPECT_NE(GetActionType(op), TTextActionType::tatAction) << NameOf(op).toStdString();
    }
    for (OT op : AllOperations()) {
        SCOPED_TRACE(NameOf(op).toStdString());
        const TTextActionType action = GetActionType(op);
        const TEditingType editing = GetEditingType(op);
        // otUnknown is grouped with the plain actions, matching the tatAction fallback for invalid
        // ordinals in the last test.
        if (editing == TEditingType::editText || editing == TEditingType::editTextOfLines
            || editing == TEditingType::editLines || editing == TEditingType::editVariable || op == OT::otUnknown) {
            EXPECT_EQ(action, TTextActionType::tatAction);
            continue;
        }
        // Every operation not caught above is a file action or a group, with exactly one left part
        // and no right part.
        EXPECT_NE(action, TTextActionType::tatAction);
        EXPECT_EQ(GetLeftPartTypes(op).Count(), 1);
        EXPECT_FALSE(HasRightPart(op));
        // File actions edit the file; filters, limiters and the repeater have no editing type of
        // their own.
        const TEditingType expected =
            action == TTextActionType::tatFileAction ? TEditingType::editFile : TEditingType::editUnknown;
        EXPECT_EQ(editing, expected);
    }
    // The text and variable filters share one action type, separate from the repeater's.
    EXPECT_EQ(GetActionType(OT::otTextFilter), TTextActionType::tatContentFilter);
    EXPECT_EQ(GetActionType(OT::otVariableFilter), TTextActionType::tatContentFilter);
    EXPECT_EQ(GetActionType(OT::otRepeater), TTextActionType::tatRepeater);
}

TEST(OperationTypes, PartRanges)
{
    // The unknown operation accepts no part on either side.
    EXPECT_TRUE(GetLeftPartTypes(OT::otUnknown).Empty());
    EXPECT_FALSE(HasRightPart(OT::otUnknown));

    for (OT op : { OT::otTextReplace, OT::otLineTextChangeCase, OT::otLinesIndent, OT::otLinesInsert,
                   OT::otSaveToVariableText, OT::otSaveToVariableCurrentDateTime }) {
        // Operations that need a second setting, such as what to replace with or where to move to,
        // have a right part.
        EXPECT_TRUE(HasRightPart(op)) << NameOf(op).toStdString();
    }
    for (OT op : { OT::otTextRemove, OT::otTextMultiReplace, OT::otLineTextCsvReplace, OT::otLinesExtract,
                   OT::otChangeEncoding, OT::otRepeater }) {
        // Operations whose left part alone fully describes them have no right part.
        EXPECT_FALSE(HasRightPart(op)) << NameOf(op).toStdString();
    }

    const TPartTypeRange replace = GetLeftPartTypes(OT::otTextReplace);
    // Seven rows, optReplaceText through optReplaceTextLineBreaks in member order: text, type,
    // three part kinds, whole text and line breaks.
    EXPECT_EQ(replace.Count(), 7);
    EXPECT_TRUE(replace.Contains(OPT::optReplaceTextLineBreaks));
    // The range stops before the line-text parts that follow it in member order.
    EXPECT_FALSE(replace.Contains(OPT::optReplaceLineText));
    // A sequence part belongs to the right side only, as a replacement source.
    EXPECT_TRUE(IsPartTypeOf(OT::otLineTextReplace, TPartSide::Right, OPT::optReplaceLineTextWithSequenceRandom));
    EXPECT_FALSE(IsPartTypeOf(OT::otLineTextReplace, TPartSide::Left, OPT::optReplaceLineTextWithSequenceRandom));
    // optUnKnown is refused even where a right part does not exist.
    EXPECT_FALSE(IsPartTypeOf(OT::otTextRemove, TPartSide::Right, OPT::optUnKnown));
    // The right range of a line move starts with the absolute target position.
    EXPECT_EQ(GetRightPartTypes(OT::otLinesMove).First, OPT::optMoveLinesToLineByNumer);

    EXPECT_TRUE(IsReservedOperation(OT::otTextAdjustLbPos));
    // Counts reserved operations over all members: otTextAdjustLbPos must be the only one.
    int reserved = 0;
    for (OT op : AllOperations())
        reserved += IsReservedOperation(op) ? 1 : 0;
    EXPECT_EQ(reserved, 1);
}

TEST(OperationTypes, PartTypeNamesRoundTrip)
{
    // Every part name, optUnKnown included, must be non-empty and map back to its own member.
    for (int p = 0; p < EnumCount<OPT>(); ++p) {
        const OPT part = static_cast<OPT>(p);
        const QString name = GetOpPartTypeName(part);
        ASSERT_FALSE(name.isEmpty()) << p;
        EXPECT_EQ(GetOpPartTypeFromName(name), part) << p;
        // Lookup ignores case, so a lower-cased name finds the same member.
        EXPECT_EQ(GetOpPartTypeFromName(name.toLower()), part) << p;
    }
    // Stored spellings stay as they always were.
    EXPECT_EQ(GetOpPartTypeName(OPT::optUnKnown), u"optUnKnown");
    // Names are compared as spelled in the enum, so lookup of these exact strings must keep
    // working.
    EXPECT_EQ(GetOpPartTypeName(OPT::optMoveLinesToLineByNumer), u"optMoveLinesToLineByNumer");
    EXPECT_EQ(GetOpPartTypeName(OPT::optSaveLinesLineBynumber), u"optSaveLinesLineBynumber");
    // Pins the ordinal of optChangeLineBreaks, the last row of the catalogue, so adding or
    // removing a member before it fails here.
    EXPECT_EQ(static_cast<int>(OPT::optChangeLineBreaks), 214);
}

TEST(OperationTypes, PartTypeFromNameEdgeCases)
{
    EXPECT_EQ(GetOpPartTypeFromName(u"optreplacetext"), OPT::optReplaceText);
    // Empty and unknown names both fall back to optUnKnown instead of failing.
    EXPECT_EQ(GetOpPartTypeFromName(u""), OPT::optUnKnown);
    EXPECT_EQ(GetOpPartTypeFromName(u"optNoSuchPart"), OPT::optUnKnown);
    // A prefix of a valid name does not match; lookup needs the whole name.
    EXPECT_EQ(GetOpPartTypeFromName(u"optReplaceTex"), OPT::optUnKnown);
    // Operation names live in a separate namespace of names and are not accepted as part names.
    EXPECT_EQ(GetOpPartTypeFromName(u"otTextReplace"), OPT::optUnKnown);
}

TEST(OperationTypes, SpecialDataOnlyForSequences)
{
    for (int p = 0; p < EnumCount<OPT>(); ++p) {
        const OPT part = static_cast<OPT>(p);
        const QString name = GetOpPartTypeName(part);
        const TSpecialDataInfo info = GetSpecialDataType(part);
        SCOPED_TRACE(name.toStdString());
        // Every part whose name contains "Sequence" is sequence data; a name ending in "Random"
        // gives a random sequence, any other an ordered one.
        if (name.contains(u"Sequence")) {
            EXPECT_EQ(info.DataType, TSpecialDataType::sdtSequence);
            EXPECT_EQ(info.SequenceType,
                      name.endsWith(u"Random") ? TSequenceType::sqtRandom : TSequenceType::sqtOrdered);
        } else {
            // All other parts return the default-constructed info, compared as a whole.
            EXPECT_EQ(info, TSpecialDataInfo{});
        }
    }
    // Line-break data is settings data but not special data.
    EXPECT_EQ(GetSpecialDataType(OPT::optReplaceTextWithLineBreak).DataType, TSpecialDataType::sdtNone);
}

TEST(OperationTypes, OutOfRangeValuesAreRefused)
{
    // Covers below range, the first value past the end, and values far beyond it.
    for (int ordinal : { -1, EnumCount<OT>(), 255, 1 << 20 }) {
        EXPECT_FALSE(OperationTypeFromOrdinal(ordinal).has_value()) << ordinal;
        const OT op = static_cast<OT>(ordinal);
        EXPECT_FALSE(IsValidOperationType(op));
        // Every query on an invalid operation falls back instead of reading past its table:
        // tatAction, editUnknown, no parts.
        EXPECT_EQ(GetActionType(op), TTextActionType::tatAction);
        EXPECT_EQ(GetEditingType(op), TEditingType::editUnknown);
        EXPECT_TRUE(GetLeftPartTypes(op).Empty());
        EXPECT_FALSE(HasRightPart(op));
        EXPECT_FALSE(IsPartTypeOf(op, TPartSide::Left, OPT::optReplaceText));
    }
    // A valid ordinal returns its member, here pinning ordinal 42 to the repeater and 0 to
    // otUnknown.
    EXPECT_EQ(OperationTypeFromOrdinal(42), OT::otRepeater);
    EXPECT_EQ(OperationTypeFromOrdinal(0), OT::otUnknown);

    for (int ordinal : { -1, EnumCount<OPT>(), 256 }) {
        const OPT part = static_cast<OPT>(ordinal);
        // Invalid part values are refused too: empty name, default special data, in no operation's
        // range.
        EXPECT_FALSE(IsValidOpPartType(part));
        EXPECT_TRUE(GetOpPartTypeName(part).isEmpty());
        EXPECT_EQ(GetSpecialDataType(part), TSpecialDataInfo{});
        EXPECT_FALSE(IsPartTypeOf(OT::otTextReplace, TPartSide::Left, part));
    }
}

} // namespace
} // namespace pyrax
