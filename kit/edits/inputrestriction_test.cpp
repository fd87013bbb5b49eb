/*
 * Checks RestrictInput against a table of restrictions, text and caret, and the expected text,
 * caret and balloon. Also pins the exact balloon strings, including the list of the nine
 * characters and the CR LF layout.
 */
#include "kit/edits/inputrestriction.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using B = TBalloonKind;

// The name goes into SCOPED_TRACE, so a failing expectation names its row.
struct TRestrictionCase {
    const char* name;
    TInputRestrictions restrictions;
    QString text;
    int caret;
    QString expectedText;
    int expectedCaret;
    TBalloonKind expectedBalloon;
};

// Braces fill the fields in declaration order: OnlyFileNames, OnlyLetters, OnlyNumbers.
constexpr TInputRestrictions kFileNames{ true, false, false };
constexpr TInputRestrictions kLetters{ false, true, false };
constexpr TInputRestrictions kNumbers{ false, false, true };

TEST(InputRestriction, RemovesCharactersKeepsCaretAndNamesTheBalloon)
{
    // Worked rows: "\\?\name" with caret 8 loses the four prefix characters before the caret,
    // giving "name" and caret 4. In "file names win" the digit survives because only the file-name
    // filter runs. "ab1" with caret 3 loses one character before the caret, giving caret 2.
    const TRestrictionCase cases[] = {
        { "no restriction keeps everything", {}, QStringLiteral("a:b*"), 2, QStringLiteral("a:b*"), 2, B::bkNone },
        { "valid name", kFileNames, QStringLiteral("report 2024.txt"), 4, QStringLiteral("report 2024.txt"), 4,
          B::bkNone },
        { "typed colon removed", kFileNames, QStringLiteral("ab:"), 3, QStringLiteral("ab"), 2, B::bkFileName },
        { "pasted asterisk between letters", kFileNames, QStringLiteral("a*b"), 3, QStringLiteral("ab"), 2,
          B::bkFileName },
        { "all nine removed", kFileNames, QStringLiteral("x<>?\":|\\/*y"), 11, QStringLiteral("xy"), 2, B::bkFileName },
        { "caret before the removed character stays", kFileNames, QStringLiteral("ab|cd"), 1, QStringLiteral("abcd"), 1,
          B::bkFileName },
        { "tab stays, yet the balloon shows", kFileNames, QStringLiteral("a\tb"), 2, QStringLiteral("a\tb"), 2,
          B::bkFileName },
        { "long-path prefix is cleaned too", kFileNames, QStringLiteral("\\\\?\\name"), 8, QStringLiteral("name"), 4,
          B::bkFileName },
        { "lower case becomes upper case silently", kLetters, QStringLiteral("ab"), 2, QStringLiteral("AB"), 2,
          B::bkNone },
        { "two letters and a digit", kLetters, QStringLiteral("ab1"), 3, QStringLiteral("AB"), 2, B::bkLetters },
        { "sharp s is dropped, never doubled", kLetters, QStringLiteral("aßb"), 3, QStringLiteral("AB"), 2,
          B::bkLetters },
        { "umlaut and blank dropped", kLetters, QStringLiteral("ä x"), 3, QStringLiteral("X"), 1, B::bkLetters },
        { "caret in the middle keeps its place", kLetters, QStringLiteral("AB1CD"), 3, QStringLiteral("ABCD"), 2,
          B::bkLetters },
        { "file names win over letters",
          { true, true, false },
          QStringLiteral("a:1"),
          3,
          QStringLiteral("a1"),
          2,
          B::bkFileName },
        { "digits only", kNumbers, QStringLiteral("12a3"), 3, QStringLiteral("123"), 2, B::bkNumbers },
        { "minus is no digit", kNumbers, QStringLiteral("-5"), 2, QStringLiteral("5"), 1, B::bkNumbers },
        { "caret beyond the text is clamped", kLetters, QStringLiteral("a"), 9, QStringLiteral("A"), 1, B::bkNone },
    };
    // Each row checks text, caret and balloon separately, so one failure does not hide another.
    for (const TRestrictionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TRestrictedInput result = RestrictInput(c.text, c.caret, c.restrictions);
        EXPECT_EQ(result.Text, c.expectedText);
        EXPECT_EQ(result.Caret, c.expectedCaret);
        EXPECT_EQ(result.Balloon, c.expectedBalloon);
    }
}

TEST(InputRestriction, BalloonTextsListTheNineCharacters)
{
    // Expects the untranslated German, which relies on Tr handing back its input when no other
    // language is active.
    EXPECT_EQ(BalloonTitle(), QStringLiteral(" Unzulässiges Zeichen"));
    // The character line follows kFileNameChars: backslash first, bar last.
    EXPECT_EQ(BalloonText(B::bkFileName),
              QStringLiteral(" Ein Dateiname darf keines der folgenden Zeichen enthalten: \r\n"
                             " \\ / : * ? \" < > |\r\n"));
    EXPECT_EQ(BalloonText(B::bkLetters), QStringLiteral(" Sie können hier nur Buchstaben von A-Z eingeben."));
    // bkNone falls through the switch to an empty string.
    EXPECT_TRUE(BalloonText(B::bkNone).isEmpty());
}

} // namespace
} // namespace pyrax
