/*
 * Tests CheckActions on small hand-built lists, and, when the examples folder is compiled in, on
 * every shipped example profile. Each case builds its own owning list, so the problems of one case
 * never mix with another's. A case names only the start of the reason it expects, because the full
 * reason also carries details such as the compiler's error text.
 */
#include "engine/processing/actioncheck.h"

#include "engine/actions/profileio.h"
#include "engine/actions/serprofile.h"
#include "engine/operations/sertypes.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// A list that owns its actions.
struct TOwnedList {
    TSerInfoList List;
    // The list does not free its actions by itself; this destructor deletes them when the owner
    // goes out of scope.
    ~TOwnedList() { List.FreeActions(); }
};

// A checked action of `op` with the given parts (taken over).
TSerInfo* NewAction(TOperationType op, std::unique_ptr<TSerData> left, std::unique_ptr<TSerData> right = {})
{
    auto* action = new TSerInfo(GetActionType(op));
    action->SetOpType(op);
    action->SetCaption(u"Aktion"_s);
    action->SetFrameLeft(std::move(left));
    action->SetFrameRight(std::move(right));
    return action;
}

std::unique_ptr<TSerData> Term(TOperationPartType part, const QString& text, bool regex)
{
    auto data = std::make_unique<TTextOcsData>();
    data->FOpPartType = part;
    data->FText = text;
    data->FRegex = regex;
    return data;
}

std::unique_ptr<TSerData> Csv(const QString& path)
{
    auto data = std::make_unique<TCsvData>();
    data->FOpPartType = TOperationPartType::optCsv;
    data->FFileName = path;
    data->FDelimType = TCsvDelimType::cdtSemicolon;
    // One pair, columns 1 and 2, so any row without a second field fails to load.
    data->FValuePairs = { TCsvData::ValuesToStr(1, 2) };
    return data;
}

TEST(ActionCheck, PatternsTemplatesAndCsvRowsOnlyWhereTheRunCouldTell)
{
    testing::TTempDir dir;
    // The second row has a single field, which the check reports as row 2.
    const QString shortRow = dir.writeFile(u"short.csv"_s, "a;b\nc\n");
    const QString good = dir.writeFile(u"good.csv"_s, "a;b\nc;d\n");
    using P = TOperationPartType;
    // Search is a regular expression, replacement plain text, so the check covers both the pattern
    // and the template.
    const auto replace = [](const QString& pattern, const QString& replacement) {
        return NewAction(TOperationType::otTextReplace, Term(P::optReplaceText, pattern, true),
                         Term(P::optReplaceTextWithText, replacement, false));
    };
    const struct {
        const char* Name;
        TSerInfo* Action;
        QString Problem; // empty: none
    } cases[] = {
        { "valid pattern and template", replace(u"(a)"_s, u"<$1>"_s), {} },
        { "a quantifier is no variable", replace(u"a{2}("_s, u"b"_s), u"Ungültiger regulärer Ausdruck"_s },
        { "a variable is expanded by the run", replace(u"{Variable1}("_s, u"b"_s), {} },
        { "template with a variable", replace(u"(a)"_s, u"{Variable1}$9"_s), {} },
        { "template of a missing group", replace(u"(a)"_s, u"$2"_s), u"Ungültige Ersetzungsvorlage $2"_s },
        { "CSV row without the second column", NewAction(TOperationType::otTextCsvReplace, Csv(shortRow)),
          u"In Zeile 2 der CSV-Datei "_s + shortRow + u" fehlt eine Spalte"_s },
        { "CSV file that works", NewAction(TOperationType::otTextCsvReplace, Csv(good)), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh owner per case frees that case's action when the iteration ends.
        TOwnedList owned;
        owned.List.Add(c.Action);
        const std::vector<TActionProblem> problems = CheckActions(owned.List);
        if (c.Problem.isEmpty()) {
            EXPECT_TRUE(problems.empty()) << problems.front().Reason.toStdString();
        } else {
            // Exactly one problem, so no second check added later may fire on these inputs.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].Action, u"Aktion"_s);
            EXPECT_TRUE(problems[0].Reason.contains(c.Problem)) << problems[0].Reason.toStdString();
        }
    }
}

TEST(ActionCheck, OnlyCheckedActionsAndTheirCheckedChildren)
{
    TOwnedList owned;
    TSerInfo* unchecked =
        NewAction(TOperationType::otTextReplace, Term(TOperationPartType::optReplaceText, u"("_s, true));
    unchecked->SetChecked(false);
    owned.List.Add(unchecked);
    // A checked replace with no right part yields the only expected problem.
    owned.List.Add(NewAction(TOperationType::otTextReplace, Term(TOperationPartType::optReplaceText, u"a"_s, false)));
    const std::vector<TActionProblem> problems = CheckActions(owned.List);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].Reason.contains(u"rechte Teil fehlt"_s)) << problems[0].Reason.toStdString();
}

#ifdef PYRAX_EXAMPLES_DIR
TEST(ActionCheck, ExampleProfilesHaveNoProblem)
{
    for (const char* language : { "lngDe", "lngEn" }) {
        // PYRAX_EXAMPLES_DIR is a string literal joined to the rest of the path at compile time.
        const QString folder = QStringLiteral(PYRAX_EXAMPLES_DIR "/%1/Profiles").arg(QLatin1String(language));
        for (const QString& name : GetProfileNames(folder)) {
            SCOPED_TRACE(name.toStdString());
            TOwnedList owned;
            // Every profile must load cleanly before its actions are checked.
            ASSERT_EQ(owned.List.Load(folder + u'/' + name + ProfileExtension()), TSerInfoList::TLoadResult::ldrOk);
            const std::vector<TActionProblem> problems = CheckActions(owned.List);
            EXPECT_TRUE(problems.empty()) << problems.front().Reason.toStdString();
        }
    }
}
#endif

} // namespace
} // namespace pyrax
