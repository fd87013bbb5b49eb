/*
 * Tests TVariables: the empty start and Reset, GetText for each editing type, and setting, moving
 * and copying content. They also cover indexes outside the range, expansion by number and by name
 * with and without case, the range result, content that is not expanded again, clashing names,
 * separate instances and a long text. Each test starts from a fresh fixture.
 */
#include "engine/operations/variables.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using E = TEditingType;

// Each test gets its own TVariables in FVars, so nothing set in one test reaches another.
class VariablesTest : public ::testing::Test {
protected:
    TVariables FVars;

    // Variable `index` gets the lines of `text` (cut at its breaks).
    void SetLines(int index, const QString& text) { FVars.SetVariableContent(index, TLines(text)); }
};

TEST_F(VariablesTest, StartsEmptyAndResetClearsContentAndNames)
{
    for (int i = 0; i < VariableCount; ++i) {
        EXPECT_EQ(FVars.GetLines(i).GetCount(), 0);
        // An empty variable has no line, so even editText finds it not in range.
        EXPECT_FALSE(FVars.GetText(i, 0, E::editText).InRange);
    }
    FVars.SetVariableContent(4, QStringLiteral("x"));
    FVars.SetVariableName(4, QStringLiteral("Name"));
    FVars.Reset();
    EXPECT_EQ(FVars.GetLines(4).GetCount(), 0);
    EXPECT_EQ(FVars.GetVariableName(4), QString());
    // With its name cleared by Reset, '{Name}' no longer refers to variable 5 and stays as
    // written.
    EXPECT_EQ(FVars.ExpandLines(QStringLiteral("{Name}")), QStringLiteral("{Name}"));
}

TEST_F(VariablesTest, GetTextByEditingType)
{
    // TLines cuts at each break: 'a' with CRLF, 'b' with LF and 'c' without break, three lines in
    // all.
    SetLines(0, QStringLiteral("a\r\nb\nc"));
    SetLines(1, QStringLiteral("only"));
    struct Case {
        int Index;
        qsizetype Line;
        E Type;
        QString Text;
        bool InRange;
    };
    // Rows: variable index, line index, editing type, expected text and range; index 0 has three
    // lines, index 1 one line and index 2 none, while -1 and 20 lie outside.
    const Case cases[] = {
        { 0, 0, E::editTextOfLines, QStringLiteral("a"), true },
        { 0, 2, E::editTextOfLines, QStringLiteral("c"), true },
        { 0, 3, E::editTextOfLines, QString(), false },
        { 0, -1, E::editTextOfLines, QString(), false },
        { 1, 0, E::editTextOfLines, QStringLiteral("only"), true },
        { 1, 57, E::editTextOfLines, QStringLiteral("only"), true },
        { 2, 0, E::editTextOfLines, QString(), false },
        { 0, 9, E::editText, QStringLiteral("a\r\nb\nc"), true },
        { 0, 0, E::editLines, QStringLiteral("a\r\nb\nc"), true },
        { 0, 0, E::editUnknown, QStringLiteral("a\r\nb\nc"), true },
        { 2, 0, E::editText, QString(), false },
        { 0, 0, E::editFile, QString(), false },
        { 0, 0, E::editVariable, QString(), false },
        { -1, 0, E::editText, QString(), false },
        { 20, 0, E::editTextOfLines, QString(), false },
    };
    for (const Case& c : cases) {
        // The trace names the row when one of its expectations fails.
        SCOPED_TRACE(testing::Message() << c.Index << " " << c.Line << " " << EnumToName(c.Type).toStdString());
        const TVariableText value = FVars.GetText(c.Index, c.Line, c.Type);
        EXPECT_EQ(value.Text, c.Text);
        EXPECT_EQ(value.InRange, c.InRange);
    }
}

TEST_F(VariablesTest, SetContentFromTextLinesAndOtherVariable)
{
    FVars.SetVariableContent(0, QStringLiteral("one\r\ntwo"));
    ASSERT_EQ(FVars.GetLines(0).GetCount(), 1);
    // The CRLF stays inside the single line's text instead of cutting it in two.
    EXPECT_EQ(FVars.GetLines(0).GetLine(0)->Text(), QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(FVars.GetLines(0).GetLine(0)->LineBreak(), TLineBreak::lbrNone);

    // An empty text still is one (empty) line, so the variable has a value.
    FVars.SetVariableContent(1, QString());
    EXPECT_TRUE(FVars.GetText(1, 0, E::editText).InRange);

    // Two lines, 'x' with LF and 'y' with CRLF; joined with their breaks they give the source text
    // back.
    const TLines source(QStringLiteral("x\ny\r\n"));
    FVars.SetVariableContent(2, source);
    EXPECT_EQ(FVars.GetText(2, 0, E::editText).Text, QStringLiteral("x\ny\r\n"));
    // The const overload copies, so the source keeps both its lines.
    EXPECT_EQ(source.GetCount(), 2);

    FVars.CopyVariable(2, 3);
    // Editing index 2 after the copy leaves index 3 as it was: the copy holds lines of its own.
    FVars.MutableLines(2)->GetLine(0)->SetText(QStringLiteral("changed"));
    EXPECT_EQ(FVars.GetText(3, 0, E::editText).Text, QStringLiteral("x\ny\r\n"));
    // Copying a variable onto itself leaves its content as it is.
    FVars.CopyVariable(3, 3);
    EXPECT_EQ(FVars.GetText(3, 0, E::editText).Text, QStringLiteral("x\ny\r\n"));
}

TEST_F(VariablesTest, MovedInLinesWithActiveFilterKeepOnlyVisibleLines)
{
    TLines lines(QStringLiteral("keep\ndrop\nkeep too\n"));
    // The filter hides the 'drop' line from the list.
    lines.AddFilter([](const QString& text) { return text.startsWith(u"keep"); });
    FVars.SetVariableContent(0, std::move(lines));
    // The moved-in list had an active filter, so the variable got a copy of the two visible lines
    // with their LF breaks and carries no filter.
    EXPECT_EQ(FVars.GetLines(0).FilterCount(), 0);
    EXPECT_EQ(FVars.GetText(0, 0, E::editText).Text, QStringLiteral("keep\nkeep too\n"));

    // Without a filter the moved lines are taken over as they are.
    FVars.SetVariableContent(1, TLines(QStringLiteral("moved")));
    EXPECT_EQ(FVars.GetText(1, 0, E::editText).Text, QStringLiteral("moved"));
}

TEST_F(VariablesTest, IndexesOutsideTheRangeReadEmptyAndAreNeverWritten)
{
    FVars.SetVariableContent(3, QStringLiteral("kept"));
    // -1 and 20 lie just outside 0 to 19 and 1000 far outside; every write to them must be dropped
    // and every read must be empty.
    for (int index : { -1, 20, 1000 }) {
        FVars.SetVariableContent(index, QStringLiteral("x"));
        FVars.SetVariableContent(index, TLines(QStringLiteral("x")));
        FVars.SetVariableName(index, QStringLiteral("n"));
        // Copying to an invalid target writes nothing, so index 3 still holds 'kept' afterwards.
        FVars.CopyVariable(3, index);
        EXPECT_EQ(FVars.GetLines(index).GetCount(), 0);
        EXPECT_EQ(FVars.MutableLines(index), nullptr);
        EXPECT_EQ(FVars.GetVariableName(index), QString());
        EXPECT_FALSE(FVars.GetText(index, 0, E::editText).InRange);
    }
    EXPECT_EQ(FVars.GetText(3, 0, E::editText).Text, QStringLiteral("kept"));
    // Copying from outside the range reads an empty variable.
    FVars.CopyVariable(20, 3);
    EXPECT_EQ(FVars.GetLines(3).GetCount(), 0);
}

TEST_F(VariablesTest, ExpandTextByNumberAndName)
{
    FVars.SetVariableContent(0, QStringLiteral("A"));
    FVars.SetVariableContent(9, QStringLiteral("J"));
    FVars.SetVariableContent(19, QStringLiteral("T"));
    FVars.SetVariableContent(4, QStringLiteral("named"));
    // A name with non-ASCII letters, including 'ß', tests the per-unit case compare.
    FVars.SetVariableName(4, QStringLiteral("Größe"));
    struct Case {
        QString Text;
        QString Expected;
    };
    // '{GRÖSSE}' does not match because 'ß' has no one-unit upper case and stays 'ß', so the
    // lengths differ; '{gRÖße}' upper-cases to the same units as '{Größe}'. '{Variable5}' and
    // '{Größe}' both name index 4.
    const Case cases[] = {
        { QStringLiteral("x{Variable1}y"), QStringLiteral("xAy") },
        { QStringLiteral("{variable1}{VARIABLE10}{Variable20}"), QStringLiteral("AJT") },
        { QStringLiteral("{Größe}/{GRÖSSE}/{gRÖße}"), QStringLiteral("named/{GRÖSSE}/named") },
        { QStringLiteral("{Variable5} {Größe}"), QStringLiteral("named named") },
        // Not references: no number 0 or 21, no leading zero, no blank, unclosed.
        { QStringLiteral("{Variable0}{Variable21}{Variable01}{Variable 1}{Variable1"),
          QStringLiteral("{Variable0}{Variable21}{Variable01}{Variable 1}{Variable1") },
        { QStringLiteral("{{Variable1}}"), QStringLiteral("{A}") },
        { QStringLiteral("{}"), QStringLiteral("{}") },
        { QStringLiteral("a{}b{Variable1}"), QStringLiteral("a{}bA") },
        { QStringLiteral("no reference"), QStringLiteral("no reference") },
        { QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        // Every variable referred to in these rows has a value, so every row stays in range.
        const TExpandedText result = FVars.ExpandText(c.Text, 0, E::editText);
        EXPECT_EQ(result.Text, c.Expected);
        EXPECT_TRUE(result.InRange);
    }
}

TEST_F(VariablesTest, ExpandLinesMatchesWithCaseAndUsesWholeContent)
{
    // Two lines with CRLF breaks; the whole content keeps both breaks.
    SetLines(0, QStringLiteral("l1\r\nl2\r\n"));
    FVars.SetVariableName(0, QStringLiteral("List"));
    EXPECT_EQ(FVars.ExpandLines(QStringLiteral("[{Variable1}][{List}]")),
              QStringLiteral("[l1\r\nl2\r\n][l1\r\nl2\r\n]"));
    // ExpandLines matches case, so lower-case references stay as written.
    EXPECT_EQ(FVars.ExpandLines(QStringLiteral("{variable1}{list}")), QStringLiteral("{variable1}{list}"));
    // No range test: an empty variable expands to nothing.
    EXPECT_EQ(FVars.ExpandLines(QStringLiteral("a{Variable2}b")), QStringLiteral("ab"));
}

TEST_F(VariablesTest, ExpandTextOfLinesFollowsTheLineIndex)
{
    // Index 0 has the lines a, b and c; index 1 has one line, served for every line index.
    SetLines(0, QStringLiteral("a\nb\nc"));
    SetLines(1, QStringLiteral("one"));
    const QString text = QStringLiteral("{Variable1}-{Variable2}");
    EXPECT_EQ(FVars.ExpandText(text, 0, E::editTextOfLines).Text, QStringLiteral("a-one"));
    EXPECT_EQ(FVars.ExpandText(text, 2, E::editTextOfLines).Text, QStringLiteral("c-one"));
    // Line index 3 is past index 0's last line, so its reference stays and the result is not in
    // range, while the one-line variable still expands.
    const TExpandedText beyond = FVars.ExpandText(text, 3, E::editTextOfLines);
    EXPECT_FALSE(beyond.InRange);
    EXPECT_EQ(beyond.Text, QStringLiteral("{Variable1}-one"));
}

TEST_F(VariablesTest, OnlyReferredVariablesDecideTheRange)
{
    // Only index 1 has content; index 2 gets a name but stays empty.
    FVars.SetVariableContent(1, QStringLiteral("B"));
    FVars.SetVariableName(2, QStringLiteral("empty"));
    // Index 0 is empty too, but a variable that is not referred to does not affect the range.
    EXPECT_TRUE(FVars.ExpandText(QStringLiteral("{Variable2}"), 0, E::editText).InRange);

    const TExpandedText byNumber = FVars.ExpandText(QStringLiteral("{Variable1}{Variable2}"), 0, E::editText);
    EXPECT_FALSE(byNumber.InRange);
    EXPECT_EQ(byNumber.Text, QStringLiteral("{Variable1}B"));

    // '{EMPTY}' matches the name 'empty' ignoring case, and index 2 has no value, so it stays and
    // the range fails.
    const TExpandedText byName = FVars.ExpandText(QStringLiteral("{EMPTY} {Variable2}"), 0, E::editText);
    EXPECT_FALSE(byName.InRange);
    EXPECT_EQ(byName.Text, QStringLiteral("{EMPTY} B"));
}

TEST_F(VariablesTest, ExpandedContentIsNotExpandedAgain)
{
    // Index 0's content refers to index 1 by number and by name and to itself; all of it must come
    // out as written.
    FVars.SetVariableContent(0, QStringLiteral("{Variable2}{Variable1}{Second}"));
    FVars.SetVariableContent(1, QStringLiteral("two"));
    FVars.SetVariableName(1, QStringLiteral("Second"));
    const QString expected = QStringLiteral("<{Variable2}{Variable1}{Second}|two>");
    EXPECT_EQ(FVars.ExpandText(QStringLiteral("<{Variable1}|{Variable2}>"), 0, E::editText).Text, expected);
    // Both expansions give the same result here.
    EXPECT_EQ(FVars.ExpandLines(QStringLiteral("<{Variable1}|{Variable2}>")), expected);
}

TEST_F(VariablesTest, NamesThatNameNothingAndClashingReferences)
{
    FVars.SetVariableContent(0, QStringLiteral("first"));
    FVars.SetVariableContent(2, QStringLiteral("third"));
    FVars.SetVariableContent(5, QStringLiteral("sixth"));

    // A name of blanks and control characters is kept but refers to nothing.
    FVars.SetVariableName(5, QStringLiteral(" \t"));
    // The name is stored as given even though it names nothing.
    EXPECT_EQ(FVars.GetVariableName(5), QStringLiteral(" \t"));
    EXPECT_EQ(FVars.ExpandText(QStringLiteral("{ \t}"), 0, E::editText).Text, QStringLiteral("{ \t}"));

    // Variable 3 named like the number reference of variable 1: the lower variable wins.
    FVars.SetVariableName(2, QStringLiteral("Variable1"));
    // The number reference has key 0, so no name is tried, and index 2's name 'Variable1' never
    // gets its turn.
    EXPECT_EQ(FVars.ExpandText(QStringLiteral("{Variable1}"), 0, E::editText).Text, QStringLiteral("first"));

    // Two names that start alike: the lower variable wins, whatever its length.
    FVars.SetVariableName(5, QStringLiteral("a}b"));
    FVars.SetVariableName(2, QStringLiteral("a"));
    // '{a}' (index 2, key 5) and '{a}b}' (index 5, key 11) both start at the first brace; the name
    // loop stops at the lower index, so 'b}' is left as text.
    EXPECT_EQ(FVars.ExpandText(QStringLiteral("{a}b}"), 0, E::editText).Text, QStringLiteral("thirdb}"));

    // A name with surrounding blanks is matched as written.
    FVars.SetVariableName(0, QStringLiteral(" x "));
    // Blanks belong to the pattern: '{ x }' matches and '{x}' does not.
    EXPECT_EQ(FVars.ExpandLines(QStringLiteral("{ x }{x}")), QStringLiteral("first{x}"));

    // Renaming drops the old name.
    FVars.SetVariableName(0, QStringLiteral("y"));
    // The old pattern is replaced by the new name's, so '{ x }' stays and '{y}' expands.
    EXPECT_EQ(FVars.ExpandLines(QStringLiteral("{ x }{y}")), QStringLiteral("{ x }first"));
}

TEST_F(VariablesTest, RunsHoldTheirOwnValues)
{
    // A second instance holds its own 20 empty variables without names.
    TVariables other;
    FVars.SetVariableContent(0, QStringLiteral("mine"));
    FVars.SetVariableName(0, QStringLiteral("n"));
    EXPECT_EQ(other.ExpandText(QStringLiteral("{n}"), 0, E::editText).Text, QStringLiteral("{n}"));
    EXPECT_FALSE(other.ExpandText(QStringLiteral("{Variable1}"), 0, E::editText).InRange);
    EXPECT_EQ(FVars.ExpandText(QStringLiteral("{n}"), 0, E::editText).Text, QStringLiteral("mine"));
}

TEST_F(VariablesTest, ManyReferencesInALongText)
{
    // Index 6, referred to as '{Variable7}', holds '7'.
    FVars.SetVariableContent(6, QStringLiteral("7"));
    QString text;
    QString expected;
    for (int i = 0; i < 10000; ++i) {
        // Each piece starts with a brace that begins no reference, so the scan has to skip it and
        // find the reference at the next brace, 10000 times over.
        text += QStringLiteral("{{Variable7} ");
        expected += QStringLiteral("{7 ");
    }
    EXPECT_EQ(FVars.ExpandText(text, 0, E::editText).Text, expected);
    EXPECT_EQ(FVars.ExpandLines(text), expected);
}

} // namespace
} // namespace pyrax
