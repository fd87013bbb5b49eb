/*
 * Checks, before a run, the checked actions of a list and collects one problem line per thing that
 * would make an action do nothing. TChecker walks the actions depth first, remembers the action
 * being checked in FAction, and each check calls Report, which pairs the reason with that action's
 * caption and operation name. The reasons are German texts used as translation keys, so
 * RegisterActionCheckTexts must run before any Text call; both public entry points call it first.
 * The CSV check loads the terms for real, so its failure reasons come from the same loader the run
 * uses.
 */
#include "engine/processing/actioncheck.h"

#include "engine/actions/serprofile.h"
#include "engine/operations/operationtexts.h"
#include "engine/operations/operationtypes.h"
#include "engine/operations/sertypes.h"
#include "engine/operations/xtoperations.h"
#include "runtime/encodings/encodings.h"
#include "runtime/files/readfile.h"
#include "runtime/storage/base64.h"
#include "runtime/system/translation.h"
#include "runtime/text/csv.h"
#include "runtime/text/regex.h"

#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

// Placeholders: %s1 is the action's caption, %s2 its operation name, %s3 the reason.
constexpr const char16_t* kLine = u"Aktion „%s1“ (%s2): %s3";
constexpr const char16_t* kLeftMissing = u"Der linke Teil fehlt";
constexpr const char16_t* kRightMissing = u"Der rechte Teil fehlt";
constexpr const char16_t* kUnknownPart = u"Unbekannter Teiltyp %s1";
// "%s1" is the name of the stored field (often "Text" itself).
constexpr const char16_t* kUndecoded = u"Das gespeicherte Feld „%s1“ lässt sich nicht dekodieren";
constexpr const char16_t* kListUndecoded = u"Zeile %s1 der Liste lässt sich nicht dekodieren";
constexpr const char16_t* kBadRegex = u"Ungültiger regulärer Ausdruck %s1: %s2";
constexpr const char16_t* kBadTemplate = u"Ungültige Ersetzungsvorlage %s1: %s2";
constexpr const char16_t* kFileNotFound = u"Die Datei %s1 existiert nicht";
constexpr const char16_t* kFileIsFolder = u"%s1 ist ein Ordner";
constexpr const char16_t* kFileNotRegular = u"%s1 ist keine gewöhnliche Datei";
constexpr const char16_t* kFileTooLarge = u"Die Datei %s1 ist größer als %s2";
constexpr const char16_t* kFileUnreadable = u"Die Datei %s1 kann nicht gelesen werden: %s2";
constexpr const char16_t* kCsvNoDelimiter = u"Für die CSV-Datei %s1 ist kein Trennzeichen gewählt";
// %s1 is the path and %s2 the row number taken from the loader's error text, so the row comes
// first in the sentence although it is the second parameter.
constexpr const char16_t* kCsvShortRow = u"In Zeile %s2 der CSV-Datei %s1 fehlt eine Spalte";
constexpr const char16_t* kCsvNoMemory = u"Für die CSV-Datei %s1 reicht der Arbeitsspeicher nicht";

QString Text(const char16_t* german, const QString& p1 = {}, const QString& p2 = {})
{
    // The German text is the lookup key; %s1 and %s2 are filled from p1 and p2, and unused
    // parameters stay empty.
    return TLanguageManager::Instance().GetWithParam(QString::fromUtf16(german), p1, p2);
}

QString Megabytes(qint64 bytes)
{
    // Whole mebibytes, rounded down by integer division: 3 MiB plus one byte gives "3 MB", and
    // anything under 1 MiB gives "0 MB".
    return QString::number(bytes / (1024 * 1024)) + u" MB"_s;
}

QString FileReason(const QString& path, TReadFailure reason, const QString& systemText, qint64 maxBytes)
{
    // Every failure not listed here, including rdfFailed, falls to the generic unreadable text
    // that carries the system's own message.
    switch (reason) {
    case TReadFailure::rdfNotFound:
        return Text(kFileNotFound, path);
    case TReadFailure::rdfIsFolder:
        return Text(kFileIsFolder, path);
    case TReadFailure::rdfNotRegular:
        return Text(kFileNotRegular, path);
    case TReadFailure::rdfTooLarge:
        return Text(kFileTooLarge, path, Megabytes(maxBytes));
    default:
        return Text(kFileUnreadable, path, systemText);
    }
}

// True when `text` refers to a variable ("{name}"), which only a run can
// expand; a quantifier such as "{2}" or "{2,5}" is no reference.
bool RefersToVariable(const QString& text)
{
    // Needs at least one character between the braces that is not a digit, comma, space or closing
    // brace: "{Variable1}" matches, while "{2}" and "{2,5}" do not.
    static const QRegularExpression reference(u"\\{[^}]*[^0-9, }][^}]*\\}"_s);
    return text.contains(reference);
}

class TChecker {
public:
    std::vector<TActionProblem> Problems;

    void CheckList(const std::vector<TSerInfo*>& actions)
    {
        for (const TSerInfo* action : actions)
            if (action)
                CheckAction(*action);
    }

private:
    void CheckAction(const TSerInfo& action)
    {
        // An unchecked action returns before its children, so nothing below it is checked either.
        if (!action.Checked())
            return;
        // Set before this action's own checks, because the children below overwrite it; the
        // parent's reports must all happen before the child loop.
        FAction = &action;
        const TOperationType op = action.OpType();
        // Reserved operations get no part checks, but their children are still visited.
        if (!IsReservedOperation(op)) {
            CheckPart(op, TPartSide::Left, action.FrameLeft());
            if (HasRightPart(op))
                CheckPart(op, TPartSide::Right, action.FrameRight());
            CheckTemplate(op, action.FrameLeft(), action.FrameRight());
        }
        for (qsizetype i = 0; i < action.ChildCount(); ++i)
            if (const TSerInfo* child = action.Child(i))
                CheckAction(*child);
    }

    void Report(const QString& reason)
    {
        Problems.push_back({ FAction->Caption(), GetOperationTypeText(FAction->OpType()), reason });
    }

    void CheckPart(TOperationType op, TPartSide side, const TSerData* data)
    {
        // A missing part is a problem only when the operation accepts some part type on that side.
        // The message names the part type that could not be used if the action recorded one;
        // otherwise it just says the part is missing.
        if (!data) {
            if (GetPartTypes(op, side).Empty())
                return;
            const QString& unusable = FAction->UnusablePart(side);
            Report(!unusable.isEmpty() ? Text(kUnknownPart, unusable)
                                       : Text(side == TPartSide::Left ? kLeftMissing : kRightMissing));
            return;
        }
        // One report per stored field that failed to decode, in addition to whatever the
        // type-specific check below finds.
        for (const QString& name : data->FUndecodedTexts)
            Report(Text(kUndecoded, name));
        if (const auto* ocs = dynamic_cast<const TTextOcsData*>(data)) {
            if (ocs->FRegex)
                CheckPattern(ocs->FText);
        } else if (const auto* word = dynamic_cast<const TTextPartWordData*>(data)) {
            if (word->FRegex)
                CheckPattern(word->FSearchWord);
            if (word->FRegex2)
                CheckPattern(word->FSearchWord2);
        } else if (const auto* csv = dynamic_cast<const TCsvData*>(data)) {
            CheckCsv(*csv);
        } else if (const auto* content = dynamic_cast<const TFileContentData*>(data)) {
            CheckContentFile(*content);
        } else if (const auto* list = dynamic_cast<const TStringListData*>(data)) {
            // Only the two multi-replace part types store their list as pairs; other string lists
            // are not inspected.
            if (data->FOpPartType == TOperationPartType::optMultiReplace
                || data->FOpPartType == TOperationPartType::optLineTextMultiReplace)
                CheckPairList(*list);
        }
    }

    void CheckPattern(const QString& pattern)
    {
        // An empty pattern has nothing to compile, and a pattern with a variable can only be
        // judged after the run expands it.
        if (pattern.isEmpty() || RefersToVariable(pattern))
            return;
        const std::shared_ptr<const TRegex> regex = TRegex::Get(pattern, {});
        if (!regex->IsValid())
            Report(Text(kBadRegex, pattern, regex->ErrorText()));
    }

    // The replacement of a regular-expression replace is a template.
    void CheckTemplate(TOperationType op, const TSerData* left, const TSerData* right)
    {
        if (op != TOperationType::otTextReplace && op != TOperationType::otLineTextReplace)
            return;
        const auto* search = dynamic_cast<const TTextOcsData*>(left);
        const auto* replacement = dynamic_cast<const TTextOcsData*>(right);
        // The template is checked only for a regular-expression search whose search text and
        // replacement both contain no variable. Example: search "(a)" with replacement "$2" is
        // reported, because the pattern has one group.
        if (!search || !replacement || !search->FRegex || RefersToVariable(search->FText)
            || RefersToVariable(replacement->FText))
            return;
        const std::shared_ptr<const TRegex> regex = TRegex::Get(search->FText, {});
        if (const QString error = regex->TemplateError(replacement->FText); !error.isEmpty())
            Report(Text(kBadTemplate, replacement->FText, error));
    }

    void CheckCsv(const TCsvData& data)
    {
        // On success the terms stay loaded in the shared store for the run.
        const TResult<void, TCsvTermsFailure> loaded = LoadCsvTerms(data);
        if (loaded)
            return;
        const QString& path = data.FFileName;
        // The CSV loader's file failures are mapped onto the plain file-read reasons so both
        // checks word them alike, with the CSV size limit as the bound.
        switch (loaded.Reason()) {
        case TCsvTermsFailure::ctfNotFound:
            return Report(FileReason(path, TReadFailure::rdfNotFound, {}, kMaxCsvFileBytes));
        case TCsvTermsFailure::ctfIsFolder:
            return Report(FileReason(path, TReadFailure::rdfIsFolder, {}, kMaxCsvFileBytes));
        case TCsvTermsFailure::ctfNotRegular:
            return Report(FileReason(path, TReadFailure::rdfNotRegular, {}, kMaxCsvFileBytes));
        case TCsvTermsFailure::ctfTooLarge:
            return Report(FileReason(path, TReadFailure::rdfTooLarge, {}, kMaxCsvFileBytes));
        case TCsvTermsFailure::ctfNoDelimiter:
            return Report(Text(kCsvNoDelimiter, path));
        case TCsvTermsFailure::ctfShortRow:
            return Report(Text(kCsvShortRow, path, loaded.ErrorText()));
        case TCsvTermsFailure::ctfNoMemory:
            return Report(Text(kCsvNoMemory, path));
        default:
            return Report(FileReason(path, TReadFailure::rdfFailed, loaded.ErrorText(), kMaxCsvFileBytes));
        }
    }

    // A file named by its path alone (no variable, no program that writes it
    // first) can be asked now.
    void CheckContentFile(const TFileContentData& data)
    {
        // Any '{' counts here, not just a variable reference as RefersToVariable defines it, so
        // even a quantifier-like "{2}" in a path skips the check.
        if (data.FExecuteScript || data.FFilePath.contains(u'{'))
            return;
        const TResult<void, TReadFailure> check = CheckRegularFile(data.FFilePath, kMaxTextFileBytes);
        if (!check)
            Report(FileReason(data.FFilePath, check.Reason(), check.ErrorText(), kMaxTextFileBytes));
    }

    void CheckPairList(const TStringListData& data)
    {
        for (qsizetype i = 0; i < data.FList.size(); ++i) {
            const QString& line = data.FList[i];
            // The old text is everything before the last colon (the whole line if there is none)
            // and the new text is everything after the first colon. With no colon, newOk keeps its
            // true start value, so only the old half decides.
            const qsizetype last = line.lastIndexOf(u':');
            const qsizetype first = line.indexOf(u':');
            bool oldOk = false;
            bool newOk = true;
            DecodeBase64(last < 0 ? QStringView(line) : QStringView(line).left(last), &oldOk);
            if (first >= 0)
                DecodeBase64(QStringView(line).sliced(first + 1), &newOk);
            if (!oldOk || !newOk)
                Report(Text(kListUndecoded, QString::number(i + 1)));
        }
    }

    // The action whose problems Report attributes; null until CheckAction first runs.
    const TSerInfo* FAction = nullptr;
};

} // namespace

std::vector<TActionProblem> CheckActions(const TSerInfoList& list)
{
    RegisterActionCheckTexts();
    TChecker checker;
    checker.CheckList(list.List());
    // Problems come in depth-first order: each action's own problems, then those of its children.
    return checker.Problems;
}

QString ActionProblemLine(const TActionProblem& problem)
{
    RegisterActionCheckTexts();
    return TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kLine), problem.Action, problem.Operation,
                                                     problem.Reason);
}

void RegisterActionCheckTexts()
{
    // The lambda runs once, on the first call; C++ makes the initialisation of a function-local
    // static happen once even under concurrent first calls.
    static const bool done = [] {
        RegisterTexts({ kLine, kLeftMissing, kRightMissing, kUnknownPart, kUndecoded, kListUndecoded, kBadRegex,
                        kBadTemplate, kFileNotFound, kFileIsFolder, kFileNotRegular, kFileTooLarge, kFileUnreadable,
                        kCsvNoDelimiter, kCsvShortRow, kCsvNoMemory });
        return true;
    }();
    (void)done;
}

} // namespace pyrax
