/*
 * Tests the save-to-variable operations by running them inside ordinary TTextAction trees.
 * TTestOps maps each action to the settings that the test built, and each test then runs an action
 * over a text and checks three things: the variables, the text that comes back and the notes in
 * the run context. The fixture owns every part and action, because the registered settings and the
 * map keys refer to them only by raw pointer. The file-content tests write shell scripts into a
 * temporary folder and decide through the context's TProgramPermission whether they may be
 * started.
 */
#include "engine/operations/variableoperations.h"

#include "engine/operations/sertypes.h"
#include "engine/operations/settingsophelper.h"
#include "engine/operations/variables.h"
#include "engine/sources/fileinfo.h"
#include "runtime/system/datetimeformat.h"
#include "runtime/text/linefilter.h"
#include "runtime/text/lines.h"
#include "testing/tempdir.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace pyrax {
namespace {

using O = TOperationType;
using P = TOperationPartType;
using E = TEditingType;

// The engine's helper over settings registered per action.
class TTestOps : public TSettingsOpHelper {
public:
    using TSettingsOpHelper::TSettingsOpHelper;

    // Registering the same action again replaces its settings. The left and right parts are kept
    // only as raw pointers, so they must outlive every run of the action.
    void Register(const TTextAction& action, O op, const TSerData* left, const TSerData* right)
    {
        FSettings[&action] = TActionSettings{ op, left, right };
    }

    // An action that was never registered gets a default-constructed TActionSettings.
    TActionSettings GetSettings(const TTextAction& action) const override
    {
        auto it = FSettings.find(&action);
        return it == FSettings.end() ? TActionSettings{} : it->second;
    }

private:
    // Keyed by address, so an action must not move once it is registered; FActions holds each
    // action through a unique_ptr, which keeps its address fixed.
    std::map<const TTextAction*, TActionSettings> FSettings;
};

// A settings part of `part` with its defaults.
template <class T>
std::unique_ptr<T> MakePart(P part)
{
    // Only the part type is set, and every other field keeps the defaults of T. The class and the
    // part type need not match, which lets a test build a part of the wrong data class on purpose.
    auto data = std::make_unique<T>();
    data->FOpPartType = part;
    return data;
}

class VariableOperationsTest : public ::testing::Test {
protected:
    TVariables FVars;
    QList<TVariableNote> FNotes;
    // FOps is built over FVars, so FVars must be declared before it; members are initialised in
    // declaration order, and the reference to FOps.RunContext() likewise needs FOps to exist
    // first.
    TTestOps FOps{ FVars };
    TVariableRunContext& FContext = FOps.RunContext();
    // These own the actions and parts for the whole test, since settings and the tree keep raw
    // pointers to them.
    std::vector<std::unique_ptr<TTextAction>> FActions;
    std::vector<std::unique_ptr<TSerData>> FParts;
    testing::TTempDir FDir;

    // Without this the context's Notes is null and no note would be kept, so the note checks would
    // always see an empty list.
    VariableOperationsTest() { FContext.Notes = &FNotes; }

    // A target part: variable `index` named `name`.
    const TSerData* Target(int index, const QString& name = {})
    {
        auto data = MakePart<TVariableData>(P::optSaveToVariable);
        // Indexes start at 0: variable 0 is the one that texts refer to as {Variable1}.
        data->FValue = index;
        data->FName = name;
        return Keep(std::move(data));
    }
    template <class T>
    const T* Keep(std::unique_ptr<T> part)
    {
        // The raw pointer is taken before the move, and FParts then owns the part.
        const T* raw = part.get();
        FParts.push_back(std::move(part));
        return raw;
    }
    // A top-level action of `op` with the two parts.
    TTextAction* Action(O op, const TSerData* left, const TSerData* right)
    {
        // Each call makes a fresh top-level action, so repeated cases in one test never share
        // settings.
        FActions.push_back(std::make_unique<TTextAction>(TTextActionType::tatAction));
        TTextAction* action = FActions.back().get();
        FOps.Register(*action, op, left, right);
        return action;
    }
    // Runs one action over `text`; the text the tree gives back.
    QString Run(TTextAction& action, const QString& text)
    {
        TProcessResult result;
        const QString edited = action.ProcessText(FOps, text, {}, TLineBreak::lbr1310, result);
        // Each run must finish completely; an operation that stops the run fails the test even
        // when the returned text looks right.
        EXPECT_TRUE(result.IsComplete());
        return edited;
    }
    QString Content(int index) const { return FVars.GetLines(index).ToString(); }
    // Tells "nothing saved" (no lines) apart from a saved empty value, which is one empty line.
    bool HasLines(int index) const { return FVars.GetLines(index).GetCount() > 0; }

    // A file-content part that reads `path`, running `script` first when given.
    const TFileContentData* ContentPart(const QString& path, const QString& script = {})
    {
        auto data = MakePart<TFileContentData>(P::optSaveFileContent);
        data->FFilePath = path;
        // The program runs first only when a script path is given.
        data->FExecuteScript = !script.isEmpty();
        data->FScriptPath = script;
        return Keep(std::move(data));
    }
    // A shell script in the temporary folder; executable unless told otherwise.
    QString Script(const QString& name, const QByteArray& body, bool executable = true)
    {
        // The shebang line is always written, so a script without the execute bit still names
        // /bin/sh as its interpreter.
        const QString path = FDir.writeFile(name, "#!/bin/sh\n" + body);
        // Owner-only permissions; only the execute bit depends on `executable`.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        QFile::setPermissions(path, permissions);
        return path;
    }
};

// --- Parts of the text and of each line ---------------------------------------

TEST_F(VariableOperationsTest, TextPartIsSavedAndTextStaysUnchanged)
{
    auto charType = MakePart<TTextTypeData>(P::optSaveTextCharType);
    charType->FCharType = TCharType::chtDigit;
    auto between = MakePart<TTextPartWordData>(P::optSaveTextPartByText);
    between->FSearchWord = QStringLiteral("[");
    between->FSearchWord2 = QStringLiteral("]");
    between->FRelativePos = TRelativePosition::repBetween;
    // Positions are counted from 1, so in "ab 123 [in]" position 2 is 'b', and three characters
    // from there give "b 1".
    auto positions = MakePart<TRelCharPosData>(P::optSaveTextPartByPos);
    positions->FStartPos = 2;
    positions->FEndPos = 3; // three characters from position 2
    positions->FRelativePos = TRelativePosition::repBetween;
    auto whole = MakePart<TSerData>(P::optSaveTextWholeText);

    // The text holds a CR LF break, so the whole-text case also shows how a break inside the saved
    // part is handled.
    const QString text = QStringLiteral("ab 123 [in]\r\nx");
    struct Case {
        const TSerData* Left;
        QString Expected;
    } cases[] = {
        { Keep(std::move(charType)), QStringLiteral("1") },
        { Keep(std::move(between)), QStringLiteral("in") },
        { Keep(std::move(positions)), QStringLiteral("b 1") },
        { Keep(std::move(whole)), text },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GetOpPartTypeName(c.Left->FOpPartType).toStdString());
        // Every case targets variable 2 with a new action, so each case overwrites what the case
        // before it saved.
        TTextAction* action = Action(O::otSaveToVariableText, c.Left, Target(2, QStringLiteral("Teil")));
        // Saving never edits the text: the action hands back exactly what it got.
        EXPECT_EQ(Run(*action, text), text);
        // Each part is saved as exactly one line, even the whole text with its CR LF inside.
        EXPECT_EQ(FVars.GetLines(2).GetCount(), 1);
        EXPECT_EQ(FVars.GetText(2, 0, E::editText).Text, c.Expected);
        EXPECT_EQ(FVars.GetVariableName(2), QStringLiteral("Teil"));
    }
}

TEST_F(VariableOperationsTest, SearchTermsExpandVariablesAndAMissingValueSavesNothing)
{
    // Variable 0 is written here and referred to below as {Variable1}, so the first search term
    // expands to "<".
    FVars.SetVariableContent(0, QStringLiteral("<"));
    auto between = MakePart<TTextPartWordData>(P::optSaveTextPartByText);
    between->FSearchWord = QStringLiteral("{Variable1}");
    between->FSearchWord2 = QStringLiteral(">");
    between->FRelativePos = TRelativePosition::repBetween;
    const TSerData* part = Keep(std::move(between));

    TTextAction* action = Action(O::otSaveToVariableText, part, Target(3));
    Run(*action, QStringLiteral("a<b>c"));
    EXPECT_EQ(Content(3), QStringLiteral("b"));

    // Variable 1 has no value now: the target keeps no stale or empty value.
    FVars.SetVariableContent(0, TLines());
    // The same action runs again, after the variable that its search term refers to has lost its
    // lines.
    Run(*action, QStringLiteral("a<b>c"));
    EXPECT_FALSE(HasLines(3));
    // A text that refers to the target is now out of range, so later actions leave their text
    // alone.
    EXPECT_FALSE(FVars.GetText(3, 0, E::editText).InRange);
}

TEST_F(VariableOperationsTest, LineTextPartsAreSavedLineByLine)
{
    auto digits = MakePart<TTextTypeData>(P::optSaveLineTextCharType);
    digits->FCharType = TCharType::chtDigit;
    TTextAction* action = Action(O::otSaveToVariableLineText, Keep(std::move(digits)), Target(0));
    // The line breaks are mixed (CR LF, then LF), and the last line has neither a digit nor a
    // break.
    const QString text = QStringLiteral("a1\r\nb22\nc");
    EXPECT_EQ(Run(*action, text), text);
    // Each line of the text gives one line of the variable and keeps its own break; "c" gives an
    // empty line, which adds nothing to the joined text but still counts as the third line.
    EXPECT_EQ(Content(0), QStringLiteral("1\r\n2\n"));
    EXPECT_EQ(FVars.GetLines(0).GetCount(), 3);
}

TEST_F(VariableOperationsTest, LineTextInsideALineFilterSavesTheVisibleLinesOnly)
{
    auto whole = MakePart<TSerData>(P::optSaveLineTextWholeText);
    TTextAction* save = Action(O::otSaveToVariableLineText, Keep(std::move(whole)), Target(1));
    auto condition = MakePart<TLineFilterData>(P::optLineFilter);
    // The filter lets only lines that match "keep" reach its child.
    condition->FList.Add()->SetValue(QStringLiteral("keep"));
    FActions.push_back(std::make_unique<TTextAction>(TTextActionType::tatLineFilter));
    TTextAction* filter = FActions.back().get();
    FOps.Register(*filter, O::otLineFilter, Keep(std::move(condition)), nullptr);
    // The save action runs as the filter's child, so it sees only the lines the filter lets
    // through.
    filter->AddChild(save);

    const QString text = QStringLiteral("keep 1\r\ndrop\r\nkeep 2\r\n");
    EXPECT_EQ(Run(*filter, text), text);
    // The "drop" line is missing from the variable, while the returned text still holds it.
    EXPECT_EQ(Content(1), QStringLiteral("keep 1\r\nkeep 2\r\n"));
}

// --- Lines --------------------------------------------------------------------

TEST_F(VariableOperationsTest, LinesAreSavedByNumberRangeFilterOrAll)
{
    auto number = MakePart<TSimplePosData>(P::optSaveLinesLineBynumber);
    number->FPos = 1;
    number->FPosType = TOccurrenceType::octIndexFromEnd;
    auto range = MakePart<TRelCharPosData>(P::optSaveLinesRangeByNumbers);
    range->FStartPos = 2;
    range->FEndPos = 2; // two lines from line 2
    range->FRelativePos = TRelativePosition::repBetween;
    auto filter = MakePart<TLineFilterData>(P::optSaveLinesByFilter);
    TFilterItem* item = filter->FList.Add();
    item->SetValue(QStringLiteral("b"));
    // Ignoring case, "b" matches both "b" and "ab".
    item->SetFlags(TReplaceFlags{ TReplaceFlag::rfIgnoreCase });
    filter->EncodeValues(); // as a profile holds it
    // After encoding the list is emptied, so the operation can only find the filter item through
    // the encoded values, as it would with a loaded profile.
    filter->FList.Clear();
    auto all = MakePart<TSerData>(P::optSaveLinesAllLines);

    // The text ends with a break; all lines saved therefore give the text back unchanged, trailing
    // CR LF included.
    const QString text = QStringLiteral("a\r\nb\r\nc\r\nab\r\n");
    struct Case {
        const TSerData* Left;
        QString Expected;
    } cases[] = {
        { Keep(std::move(number)), QStringLiteral("ab\r\n") },
        { Keep(std::move(range)), QStringLiteral("b\r\nc\r\n") },
        { Keep(std::move(filter)), QStringLiteral("b\r\nab\r\n") },
        { Keep(std::move(all)), text },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GetOpPartTypeName(c.Left->FOpPartType).toStdString());
        TTextAction* action = Action(O::otSaveToVariableLines, c.Left, Target(4, QStringLiteral("Zeilen")));
        EXPECT_EQ(Run(*action, text), text);
        EXPECT_EQ(Content(4), c.Expected);
        EXPECT_EQ(FVars.GetVariableName(4), QStringLiteral("Zeilen"));
    }
}

// --- Variable, constant, file property, date and time --------------------------

TEST_F(VariableOperationsTest, VariableIsCopiedAlsoIntoItself)
{
    FVars.SetVariableContent(2, TLines(QStringLiteral("x\r\ny")));
    auto source = MakePart<TVariableData>(P::optSaveVariable);
    source->FValue = 2;
    const TSerData* left = Keep(std::move(source));

    Run(*Action(O::otSaveToVariableVariable, left, Target(5, QStringLiteral("Kopie"))), QStringLiteral("t"));
    EXPECT_EQ(Content(5), QStringLiteral("x\r\ny"));
    EXPECT_EQ(FVars.GetVariableName(5), QStringLiteral("Kopie"));

    // Copying variable 2 into itself keeps its lines and still gives it the new name.
    Run(*Action(O::otSaveToVariableVariable, left, Target(2, QStringLiteral("Selbst"))), QStringLiteral("t"));
    EXPECT_EQ(Content(2), QStringLiteral("x\r\ny"));
    EXPECT_EQ(FVars.GetVariableName(2), QStringLiteral("Selbst"));
}

TEST_F(VariableOperationsTest, ConstantIsCutIntoLinesWithoutExpandingReferences)
{
    FVars.SetVariableContent(0, QStringLiteral("value"));
    auto constant = MakePart<TTextOcsData>(P::optSaveConstant);
    constant->FText = QStringLiteral("one\r\n{Variable1}");
    // The reference {Variable1} is kept as literal text, though variable 0 has a value.
    Run(*Action(O::otSaveToVariableConstant, Keep(std::move(constant)), Target(1)), QStringLiteral("t"));
    EXPECT_EQ(FVars.GetLines(1).GetCount(), 2);
    // The CR LF inside the constant cuts it into two lines.
    EXPECT_EQ(Content(1), QStringLiteral("one\r\n{Variable1}"));
}

TEST_F(VariableOperationsTest, FilePropertiesOfTheProcessedFile)
{
    TFileInfo file;
    file.SetFullPath(QStringLiteral("/data/texts/report.final.txt"));
    TFileInfo hidden;
    hidden.SetFullPath(QStringLiteral("/home/u/.bashrc"));
    struct Case {
        const TFileInfo* File;
        TFileProperty Property;
        QString Expected;
    } cases[] = {
        { &file, TFileProperty::sokName, QStringLiteral("report.final.txt") },
        { &file, TFileProperty::sokPath, QStringLiteral("/data/texts/") },
        { &file, TFileProperty::sokFullPath, QStringLiteral("/data/texts/report.final.txt") },
        { &file, TFileProperty::sokExtension, QStringLiteral(".txt") },
        { &file, TFileProperty::sokNameWithoutExt, QStringLiteral("report.final") },
        { &file, TFileProperty::sokSize, QString() },
        { &hidden, TFileProperty::sokNameWithoutExt, QStringLiteral(".bashrc") },
        { nullptr, TFileProperty::sokName, QString() }, // the free text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GetFilePropertyName(c.Property).toStdString());
        // A null file stands for the free text, and every property of it is empty.
        FContext.FileInfo = c.File;
        auto info = MakePart<TFileInfoData>(P::optSaveFileInfo);
        info->FFileProperty = c.Property;
        Run(*Action(O::otSaveToVariableFileInfo, Keep(std::move(info)), Target(6)), QStringLiteral("t"));
        // Every property is saved as exactly one line, including the cases whose value is empty.
        EXPECT_EQ(FVars.GetLines(6).GetCount(), 1);
        EXPECT_EQ(Content(6), c.Expected);
    }
}

TEST_F(VariableOperationsTest, CurrentDateTimeInTheProgramsPattern)
{
    auto format = MakePart<TDateTimeFormatData>(P::optSaveCurrentDateTime);
    format->FText = QStringLiteral("yyyy-mm-dd\"T\"hh:nn:ss");
    // One second of slack on each side, because the run and the clock reads are not at the same
    // instant.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Run(*Action(O::otSaveToVariableCurrentDateTime, Keep(std::move(format)), Target(7)), QStringLiteral("t"));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    const std::optional<QDateTime> saved = ParseDateTimePattern(Content(7), QStringLiteral("yyyy-mm-dd\"T\"hh:nn:ss"));
    ASSERT_TRUE(saved.has_value()) << Content(7).toStdString();
    // The pattern holds whole seconds only, so the lower bound drops before's milliseconds before
    // comparing.
    EXPECT_TRUE(*saved >= before.addMSecs(-before.time().msec()) && *saved <= after);

    // An emptied pattern falls back to the system's short formats rather than saving nothing.
    auto empty = MakePart<TDateTimeFormatData>(P::optSaveCurrentDateTime);
    empty->FText.clear();
    Run(*Action(O::otSaveToVariableCurrentDateTime, Keep(std::move(empty)), Target(7)), QStringLiteral("t"));
    EXPECT_FALSE(Content(7).isEmpty());
}

TEST_F(VariableOperationsTest, PartsOfAnotherClassOrSideSaveNothing)
{
    auto wrongClass = MakePart<TTextOcsData>(P::optSaveVariable); // TVariableData belongs to it
    // A whole-text part on the lines operation is the wrong side.
    auto wrongSide = MakePart<TSerData>(P::optSaveTextWholeText);
    FVars.SetVariableContent(0, QStringLiteral("kept"));
    FVars.SetVariableName(0, QStringLiteral("Alt"));
    Run(*Action(O::otSaveToVariableVariable, Keep(std::move(wrongClass)), Target(0, QStringLiteral("Neu"))),
        QStringLiteral("t"));
    Run(*Action(O::otSaveToVariableLines, Keep(std::move(wrongSide)), Target(0, QStringLiteral("Neu"))),
        QStringLiteral("t"));
    // Neither content nor name changed: when the part is unusable, not even the target's name is
    // given.
    EXPECT_EQ(Content(0), QStringLiteral("kept"));
    EXPECT_EQ(FVars.GetVariableName(0), QStringLiteral("Alt"));
}

// --- File content ---------------------------------------------------------------

TEST_F(VariableOperationsTest, FileContentIsOneLineInTheDetectedCodePage)
{
    // The content must come out as the text checked below, so the code page has to be taken from
    // these bytes.
    FDir.writeFile(QStringLiteral("in.txt"), QByteArray("\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F\r\nzwei\r\n"));
    // The folder is kept in variable 0, so the file path "{Variable1}/in.txt" expands to the file
    // written just above.
    FVars.SetVariableContent(0, FDir.path());
    Run(*Action(O::otSaveToVariableFileContent, ContentPart(QStringLiteral("{Variable1}/in.txt")),
                Target(8, QStringLiteral("Inhalt"))),
        QStringLiteral("t"));
    // The whole file becomes one line, with its breaks kept inside it.
    EXPECT_EQ(FVars.GetLines(8).GetCount(), 1);
    const QString content = QStringLiteral(u"grüß\r\nzwei\r\n");
    EXPECT_EQ(Content(8), content);
    // Every line index of a later line-text action sees the whole content.
    EXPECT_EQ(FVars.GetText(8, 5, E::editTextOfLines).Text, content);
    EXPECT_TRUE(FNotes.isEmpty());
}

TEST_F(VariableOperationsTest, MissingFileSavesNothingAndSaysWhy)
{
    // The stale value shows that a failed read clears the target rather than leaving old lines in
    // it.
    FVars.SetVariableContent(8, QStringLiteral("stale"));
    const QString path = FDir.filePath(QStringLiteral("missing.txt"));
    Run(*Action(O::otSaveToVariableFileContent, ContentPart(path), Target(8, QStringLiteral("Inhalt"))),
        QStringLiteral("t"));
    EXPECT_FALSE(HasLines(8));
    // The name is given even though no value could be taken.
    EXPECT_EQ(FVars.GetVariableName(8), QStringLiteral("Inhalt"));
    ASSERT_EQ(FNotes.size(), 1);
    EXPECT_EQ(FNotes[0].Kind, TVariableNoteKind::vnkFileNotRead);
    EXPECT_TRUE(FNotes[0].Message().contains(path));
}

TEST_F(VariableOperationsTest, AllowedProgramRunsBeforeTheFileIsRead)
{
    const QString out = FDir.filePath(QStringLiteral("out.txt"));
    // The script writes out.txt relative to its working folder, and the check expects that file in
    // the temporary folder.
    const QString script = Script(QStringLiteral("make.sh"), "printf 'made' > out.txt\n");
    // Permission matches on the exact path text that the part holds.
    FContext.Programs.Allow(script);
    Run(*Action(O::otSaveToVariableFileContent, ContentPart(out, script), Target(9)), QStringLiteral("t"));
    EXPECT_EQ(Content(9), QStringLiteral("made"));
    EXPECT_TRUE(FNotes.isEmpty());
}

TEST_F(VariableOperationsTest, ScriptWithoutExecuteBitRunsThroughItsInterpreter)
{
    const QString out = FDir.filePath(QStringLiteral("out.txt"));
    // Here the script is created without the execute bit.
    const QString script = Script(QStringLiteral("plain.sh"), "printf 'plain' > out.txt\n", false);
    FContext.Programs = TProgramPermission::AllowAll();
    Run(*Action(O::otSaveToVariableFileContent, ContentPart(out, script), Target(9)), QStringLiteral("t"));
    EXPECT_EQ(Content(9), QStringLiteral("plain"));
}

TEST_F(VariableOperationsTest, ProgramNamedByALoadedProfileRunsOnlyWhenAllowed)
{
    const QString marker = FDir.filePath(QStringLiteral("ran.txt"));
    const QString script = Script(QStringLiteral("profile.sh"), "printf 'ran' > ran.txt\n");
    const TFileContentData* part = ContentPart(marker, script);
    TTextAction* action = Action(O::otSaveToVariableFileContent, part, Target(10, QStringLiteral("P")));

    // A window run in which the user has not allowed the program: it is not
    // started, the variable saves nothing and the note names the program.
    FVars.SetVariableContent(10, QStringLiteral("stale"));
    // A default TProgramPermission allows no program, so this is the window run before the user
    // allowed anything.
    Run(*action, QStringLiteral("t"));
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(HasLines(10));
    ASSERT_EQ(FNotes.size(), 1);
    EXPECT_EQ(FNotes[0].Kind, TVariableNoteKind::vnkProgramNotAllowed);
    EXPECT_TRUE(FNotes[0].Message().contains(script));

    // Another program being allowed does not allow this one.
    FNotes.clear();
    // Permission is an exact text match, so a path that merely begins with the script's path
    // allows nothing.
    FContext.Programs.Allow(script + QStringLiteral(".other"));
    Run(*action, QStringLiteral("t"));
    EXPECT_FALSE(QFile::exists(marker));

    // A command-line run may start it.
    FNotes.clear();
    FContext.Programs = TProgramPermission::AllowAll();
    Run(*action, QStringLiteral("t"));
    EXPECT_EQ(Content(10), QStringLiteral("ran"));
    EXPECT_TRUE(FNotes.isEmpty());
}

TEST_F(VariableOperationsTest, HangingProgramIsEndedByTheTimeLimit)
{
    const QString out = FDir.filePath(QStringLiteral("out.txt"));
    // The old content of out.txt is still there, yet it is not read once the program has timed
    // out.
    FDir.writeFile(QStringLiteral("out.txt"), "old");
    const QString script = Script(QStringLiteral("hang.sh"), "sleep 60\n");
    FContext.Programs = TProgramPermission::AllowAll();
    // 200 ms ends the script's 60-second sleep long before it finishes.
    FContext.ProgramTimeoutMs = 200;
    Run(*Action(O::otSaveToVariableFileContent, ContentPart(out, script), Target(11)), QStringLiteral("t"));
    EXPECT_FALSE(HasLines(11));
    ASSERT_EQ(FNotes.size(), 1);
    EXPECT_EQ(FNotes[0].Kind, TVariableNoteKind::vnkProgramTimedOut);
}

TEST_F(VariableOperationsTest, FileThatCannotBeStartedSavesNothing)
{
    const QString out = FDir.filePath(QStringLiteral("out.txt"));
    FDir.writeFile(QStringLiteral("out.txt"), "old");
    // Neither executable nor a script that names its interpreter.
    const QString document = FDir.writeFile(QStringLiteral("notes.txt"), "echo hi\n");
    FContext.Programs = TProgramPermission::AllowAll();
    // Although out.txt exists, a program that was not started means nothing is saved.
    Run(*Action(O::otSaveToVariableFileContent, ContentPart(out, document), Target(11)), QStringLiteral("t"));
    EXPECT_FALSE(HasLines(11));
    ASSERT_EQ(FNotes.size(), 1);
    EXPECT_EQ(FNotes[0].Kind, TVariableNoteKind::vnkProgramNotStarted);
}

TEST_F(VariableOperationsTest, CanceledRunEndsTheProgram)
{
    const QString out = FDir.filePath(QStringLiteral("out.txt"));
    const QString script = Script(QStringLiteral("hang.sh"), "sleep 60\n");
    FContext.Programs = TProgramPermission::AllowAll();
    // A copy, so the cancel callback applies only here; the copy's Notes still points to FNotes.
    TVariableRunContext context = FContext;
    // Cancel comes while the program runs.
    context.IsCanceled = [calls = 0]() mutable { return ++calls > 2; };
    TActionSettings settings{ O::otSaveToVariableFileContent, ContentPart(out, script), Target(11) };
    // The operation does its work while it is being created, so the checks follow directly after
    // the call.
    EXPECT_NE(CreateVariableOperation(settings, FVars, context), nullptr);
    EXPECT_FALSE(HasLines(11));
    ASSERT_EQ(FNotes.size(), 1);
    EXPECT_EQ(FNotes[0].Kind, TVariableNoteKind::vnkProgramCanceled);
}

// Unlike a refused, timed-out, canceled or unstarted program, these two outcomes still let the
// file be read, with a note added.
TEST_F(VariableOperationsTest, ProgramOutcomesThatStillReadTheFile)
{
    const QString out = FDir.filePath(QStringLiteral("out.txt"));
    FDir.writeFile(QStringLiteral("out.txt"), "data");
    FContext.Programs = TProgramPermission::AllowAll();
    struct Case {
        QString Script;
        TVariableNoteKind Note;
    } cases[] = {
        { Script(QStringLiteral("fail.sh"), "exit 3\n"), TVariableNoteKind::vnkProgramExitCode },
        { FDir.filePath(QStringLiteral("none.sh")), TVariableNoteKind::vnkProgramNotFound },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script.toStdString());
        FNotes.clear();
        Run(*Action(O::otSaveToVariableFileContent, ContentPart(out, c.Script), Target(12)), QStringLiteral("t"));
        EXPECT_EQ(Content(12), QStringLiteral("data"));
        ASSERT_EQ(FNotes.size(), 1);
        EXPECT_EQ(FNotes[0].Kind, c.Note);
    }
}

} // namespace
} // namespace pyrax

namespace pyrax {
namespace {

// A later action uses what a save-to-variable action saved, or leaves its text
// alone when nothing was saved.
TEST_F(VariableOperationsTest, LaterActionsReadTheSavedContentOrLeaveTheTextAlone)
{
    FDir.writeFile(QStringLiteral("in.txt"), "C");
    // The script does nothing but end well; what matters is only whether it may be started.
    const QString script = Script(QStringLiteral("first.sh"), "exit 0\n");
    TTextAction* save =
        Action(O::otSaveToVariableFileContent, ContentPart(FDir.filePath(QStringLiteral("in.txt")), script),
               Target(0, QStringLiteral("Inhalt")));
    auto find = MakePart<TTextOcsData>(P::optReplaceLineText);
    find->FText = QStringLiteral("x");
    auto with = MakePart<TTextOcsData>(P::optReplaceLineTextWithText);
    // The replacement refers to the target by its name "Inhalt", which the save action gives to
    // variable 0.
    with->FText = QStringLiteral("{Inhalt}");
    TTextAction* replace = Action(O::otLineTextReplace, Keep(std::move(find)), Keep(std::move(with)));
    const QString text = QStringLiteral("x\r\nx\r\nx");

    // Not allowed: nothing is saved, and the replace keeps every line.
    EXPECT_EQ(Run(*replace, Run(*save, text)), text);

    // Allowed: the one line of content serves every line.
    FVars.Reset();
    FContext.Programs.Allow(script);
    // The one line saved from the file stands in for "{Inhalt}" on each of the three lines.
    EXPECT_EQ(Run(*replace, Run(*save, text)), QStringLiteral("C\r\nC\r\nC"));
}

} // namespace
} // namespace pyrax
