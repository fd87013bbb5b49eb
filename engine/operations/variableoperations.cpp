/*
 * Builds and runs the save-to-variable operations. Each factory copies the action's settings parts
 * with CopyPart and names the target variable from the right part. For text and lines it returns
 * an object that extracts into the target on every call. For a variable, constant, file property,
 * file content or date and time it writes the target at once and returns an empty controller. A
 * file-content part may first run a permitted program, through the interpreter line when the
 * script is not executable; problems become TVariableNote entries in the run context, which
 * TVariableNote::Message turns into translated texts.
 */
#include "engine/operations/variableoperations.h"

#include "engine/operations/partreader.h"

#include "engine/operations/sertypes.h"
#include "engine/operations/variables.h"
#include "engine/sources/fileinfo.h"
#include "runtime/encodings/encodings.h"
#include "runtime/files/paths.h"
#include "runtime/files/readfile.h"
#include "runtime/system/datetimeformat.h"
#include "runtime/system/system.h"
#include "runtime/system/translation.h"
#include "runtime/text/deleteworkers.h"
#include "runtime/text/lines.h"
#include "runtime/text/lineworkers.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <limits>
#include <optional>

namespace pyrax {

namespace {

using P = TOperationPartType;
using O = TOperationType;

// Note texts with the placeholders %s1 and %s2, filled by GetWithParam in TVariableNote::Message.
// The same pointers are registered for translation.
constexpr const char16_t* kMsgNotAllowed =
    u"Das Programm \"%s1\" aus dem geladenen Profil wurde nicht gestartet, weil es nicht "
    u"erlaubt wurde. Die Variable bleibt leer.";
constexpr const char16_t* kMsgNotFound =
    u"Das Programm \"%s1\" wurde nicht gefunden. Die Datei wurde ohne das Programm gelesen.";
constexpr const char16_t* kMsgNotStarted =
    u"Das Programm \"%s1\" konnte nicht gestartet werden. Die Variable bleibt leer.";
constexpr const char16_t* kMsgTimedOut =
    u"Das Programm \"%s1\" wurde nach Ablauf der Wartezeit beendet. Die Variable bleibt leer.";
constexpr const char16_t* kMsgCanceled = u"Das Programm \"%s1\" wurde abgebrochen.";
constexpr const char16_t* kMsgCrashed = u"Das Programm \"%s1\" wurde unerwartet beendet. Die Variable bleibt leer.";
constexpr const char16_t* kMsgExitCode = u"Das Programm \"%s1\" endete mit dem Code %s2.";
constexpr const char16_t* kMsgFileNotRead =
    u"Die Datei \"%s1\" konnte nicht gelesen werden: %s2 Die Variable bleibt leer.";

void RegisterNoteTexts()
{
    // The static local makes the registration run only once, on the first call; its initialization
    // is thread-safe in C++11 and later.
    static const bool registered = [] {
        RegisterTexts({ kMsgNotAllowed, kMsgNotFound, kMsgNotStarted, kMsgTimedOut, kMsgCanceled, kMsgCrashed,
                        kMsgExitCode, kMsgFileNotRead });
        return true;
    }();
    (void)registered;
}

QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

const QString kCrLf = QStringLiteral("\r\n");

// Precondition: `data` must really be a T, because the cast checks nothing.
template <class T>
const T& As(const TSerData& data)
{
    // CopyPart made every part with CreateSerData of its part type.
    return static_cast<const T&>(data);
}

// The target variable of a right part: its index and name.
struct TTarget {
    int Index = 0;
    QString Name;
};

// The target of the right part, named in `variables`; nothing when the part
// is missing or names no variable.
std::optional<TTarget> NameTarget(const TSerData* right, TVariables& variables)
{
    // A missing right part, for which CopyPart gave null, means there is no target.
    if (!right)
        return std::nullopt;
    const auto& data = As<TVariableData>(*right);
    if (!TVariables::IsValidIndex(data.FValue))
        return std::nullopt;
    // Naming is a side effect. It happens before the operation exists, even when the left part
    // later turns out to be unusable.
    variables.SetVariableName(data.FValue, data.FName);
    return TTarget{ data.FValue, data.FName };
}

// --- A part of the text ----------------------------------------------------------

// Saves the part that the extractor finds in the whole text, or in the text
// of each line, into the target; the text itself is given back unchanged.
class TXTStringToVariable final : public TStringExtractor, public IAmTextOperation {
public:
    TXTStringToVariable(const TSerData& left, int target, TEditingType type, TLineBreak lineBreak,
                        TVariables& variables)
        : FVariables(variables)
        , FTarget(target)
        , FLineBreak(lineBreak)
    {
        // The part is read once, with the references of the first line.
        FUsable = Configure(left, type);
    }

    // Even an unusable part writes: the target is emptied, so no older value stays behind.
    QString EditText(const QString& text) override
    {
        if (FUsable)
            FVariables.SetVariableContent(FTarget, Extract(text));
        else
            FVariables.SetVariableContent(FTarget, TLines());
        return text;
    }

    // The extractor runs on a copy, so the visible lines keep their text. Each copied line's text
    // becomes its extracted part, so the target holds one line per input line. When the part is
    // unusable, the empty copy clears the target.
    void EditTextOfLines(TLines& lines, const TFuncIsCanceled&) override
    {
        TLines copy;
        if (FUsable) {
            copy.SimpleCopyFromList(lines);
            for (qsizetype i = 0; i < copy.GetCount(); ++i) {
                TLine* line = copy.GetLine(i);
                line->SetText(Extract(line->Text()));
            }
        }
        FVariables.SetVariableContent(FTarget, std::move(copy));
    }

private:
    // The whole-text and per-line part types map to the same extract operation. Only ReadPartText
    // can fail; the other kinds are read without a check. Any other part type makes the operation
    // unusable.
    bool Configure(const TSerData& data, TEditingType type)
    {
        using E = TExtractOperation;
        const TPartReader reader(FVariables, FLineBreak);
        switch (data.FOpPartType) {
        case P::optSaveTextCharType:
        case P::optSaveLineTextCharType:
            FExtractOperation = E::extExtractType;
            TPartReader::ReadCharType(As<TTextTypeData>(data), FCharTypeInfo);
            return true;
        case P::optSaveTextPartByText:
        case P::optSaveLineTextPartByText:
            FExtractOperation = E::extExtractPartText;
            return reader.ReadPartText(As<TTextPartWordData>(data), 0, type, FPartTextInfo);
        case P::optSaveTextPartByType:
        case P::optSaveLineTextPartByType:
            FExtractOperation = E::extExtractPartType;
            TPartReader::ReadPartType(As<TTextPartTypeData>(data), FPartTypeInfo);
            return true;
        case P::optSaveTextPartByPos:
        case P::optSaveLineTextPartByPos:
            FExtractOperation = E::extExtractPartPos;
            TPartReader::ReadPositions(As<TRelCharPosData>(data), FPosInfo);
            return true;
        case P::optSaveTextWholeText:
        case P::optSaveLineTextWholeText:
            FExtractOperation = E::extExtractWholeText;
            return true;
        default:
            return false;
        }
    }

    TVariables& FVariables;
    int FTarget;
    TLineBreak FLineBreak;
    bool FUsable = false;
};

// --- Lines -------------------------------------------------------------------------

// Saves the lines that the line extractor keeps into the target; the lines
// themselves are given back unchanged.
class TXTLinesToVariable final : public TLineExtractor, public IAmLineOperation {
public:
    // The part is taken as non-const because a filter part is decoded in place. The factory passes
    // its own CopyPart copy here, never the action's settings.
    TXTLinesToVariable(TSerData& left, int target, TVariables& variables) : FVariables(variables), FTarget(target)
    {
        Configure(left);
    }

    void EditLines(TLines& lines) override
    {
        // Extract works in place on the copy. The lines passed to EditLines stay unchanged, and
        // only the target receives the kept lines.
        TLines copy;
        copy.SimpleCopyFromList(lines);
        Extract(copy);
        FVariables.SetVariableContent(FTarget, std::move(copy));
    }

private:
    void Configure(TSerData& data)
    {
        using E = TLineExtractOperation;
        TLineExtractInfo& info = FExtractInfo;
        switch (data.FOpPartType) {
        case P::optSaveLinesLineBynumber: {
            const auto& part = As<TSimplePosData>(data);
            info.FExtractOperation = E::leoExtractLineNumber;
            info.FPosInfo = TLinePosInfo{ part.FPosType, part.FPos };
            break;
        }
        // The start and end positions with their types, and FRelativePos, go into FPositionInfo
        // unchanged.
        case P::optSaveLinesRangeByNumbers: {
            const auto& part = As<TRelCharPosData>(data);
            info.FExtractOperation = E::leoExtractLineRangeNumbers;
            info.FPositionInfo.FStartInfo = TLinePosInfo{ part.FStartPosType, part.FStartPos };
            info.FPositionInfo.FEndInfo = TLinePosInfo{ part.FEndPosType, part.FEndPos };
            info.FPositionInfo.FRelativePos = part.FRelativePos;
            break;
        }
        case P::optSaveLinesRangeByText: {
            // Filled the same way AssignAreaFilter in the settings helper fills a TWorkAreaInfo.
            const auto& part = As<TAreaFilterData>(data);
            info.FExtractOperation = E::leoExtractLineRangeText;
            info.FAreaInfo.FBeginInfo.Assign(part.FStartInfo);
            info.FAreaInfo.FEndInfo.Assign(part.FEndInfo);
            info.FAreaInfo.FRepetition = part.FRepetition;
            info.FAreaInfo.FRepetitionCount = part.FRepetitionCount;
            break;
        }
        case P::optSaveLinesByFilter: {
            // The private copy may be decoded in place.
            auto& part = static_cast<TLineFilterData&>(data);
            part.EnsureDecoded();
            info.FExtractOperation = E::leoExtractLinesByFilter;
            info.FLineFilter = part.FList;
            // The occurrence type and index choose which of the matching lines are kept.
            info.FOcrInfo = MakeOccurenceInfo(part.FOcrType, part.FOcrIndex);
            break;
        }
        // Any other part type falls back to keeping all lines, so the target gets a full copy.
        default:
            info.FExtractOperation = E::leoExtractAllLines;
            break;
        }
    }

    TVariables& FVariables;
    int FTarget;
};

// --- Variable, constant, file property, file content, date and time ---------------

// The operation that did its work when it was created.
class TXTVariableController final : public IAmVariableOperation {};

QString FilePropertyText(const TFileInfo* info, TFileProperty property)
{
    // With no file info, or an empty full path, every property is empty.
    if (!info || info->FullPath().isEmpty())
        return {};
    switch (property) {
    case TFileProperty::sokName:
        return info->Name();
    case TFileProperty::sokPath:
        // Path and full path pass through RemoveLongPathPrefix; name and extension are returned as
        // given.
        return RemoveLongPathPrefix(info->Path());
    case TFileProperty::sokFullPath:
        return RemoveLongPathPrefix(info->FullPath());
    case TFileProperty::sokExtension:
        return info->Extension();
    case TFileProperty::sokNameWithoutExt: {
        // A leading "." starts a hidden name, not an extension.
        const QString name = info->Name();
        // The name is shortened by the extension's length. For example, a 10-character name with a
        // 4-character extension keeps its first 6 characters.
        return name.left(name.size() - info->Extension().size());
    }
    default:
        return {};
    }
}

void AddNote(const TVariableRunContext& context, TVariableNote note)
{
    // Notes is optional. Without a list the note is dropped, and the run goes on the same way.
    if (context.Notes)
        context.Notes->append(std::move(note));
}

// The interpreter line ("#!" program and at most one argument) of a script,
// or nothing when the file does not begin with one.
std::optional<QStringList> ReadInterpreterLine(const QString& fileName)
{
    QByteArray head;
    // `head` keeps the chunk passed to the callback, which returns false after the first one. So
    // only the start of the file, at most the requested 4096 bytes, is examined.
    const TResult<void, TReadFailure> read = ReadRegularFileChunks(fileName, 4096, [&head](QByteArrayView chunk) {
        head = chunk.toByteArray();
        return false;
    });
    // A read failure counts as having no interpreter line.
    if (!read)
        return std::nullopt;
    const qsizetype end = head.indexOf('\n');
    // Without a newline the whole chunk is the line. With one, the newline is kept here and
    // removed later by trimmed().
    const QByteArray line = end < 0 ? head : head.left(end + 1);
    if (!line.startsWith("#!"))
        return std::nullopt;
    const QString rest = QFile::decodeName(line.mid(2)).trimmed();
    if (rest.isEmpty())
        return std::nullopt;
    // As the system reads it: the program up to the first blank, the rest one argument.
    qsizetype blank = 0;
    // Example: for "#!/usr/bin/env  python3 -u", rest is "/usr/bin/env  python3 -u" and the first
    // blank is at 12. The program becomes "/usr/bin/env", and mid(13) trimmed gives the single
    // argument "python3 -u".
    while (blank < rest.size() && rest[blank] != u' ' && rest[blank] != u'\t')
        ++blank;
    QStringList command;
    if (blank == rest.size()) {
        command << rest;
    } else {
        command << rest.left(blank);
        const QString argument = rest.mid(blank + 1).trimmed();
        if (!argument.isEmpty())
            command << argument;
    }
    return command;
}

// Starts `program` without a shell and waits for it within the run's time
// limit and cancel callback. A script that is not marked executable runs
// through the interpreter its first line names, as the desktop would open it.
TRunResult RunProgram(const QString& program, const TVariableRunContext& context)
{
    // The timeout and the cancel callback come from the run context, whichever way the program is
    // started.
    TRunOptions options;
    options.TimeoutMs = context.ProgramTimeoutMs;
    options.CancelCheck = context.IsCanceled;
    const QFileInfo info(program);
    // Only a path containing a slash that names an existing, non-executable file is checked for an
    // interpreter line. Bare program names and executables are started directly.
    if (program.contains(QLatin1Char('/')) && info.isFile() && !info.isExecutable()) {
        if (std::optional<QStringList> command = ReadInterpreterLine(program)) {
            // The interpreter comes first, then its optional argument, then the script's absolute
            // path. Only this branch sets the working folder, to the script's folder.
            const QString interpreter = command->takeFirst();
            options.WorkingFolder = info.absolutePath();
            *command << info.absoluteFilePath();
            return RunAndWait(interpreter, *command, options);
        }
    }
    // A script without an interpreter line is started directly, and RunAndWait then reports its
    // own status.
    return RunAndWait(program, {}, options);
}

// Runs the program of a file-content part; false when the file is not to be
// read afterwards (the program may not run, or did not end by itself).
bool RunScript(const QString& script, const TVariableRunContext& context)
{
    // The permission is checked against the script path exactly as written in the settings.
    if (!context.Programs.IsAllowed(script)) {
        AddNote(context, { TVariableNoteKind::vnkProgramNotAllowed, script, {}, {} });
        return false;
    }
    const TRunResult result = RunProgram(script, context);
    switch (result.Status) {
    // A missing program is noted, but the file is still read. Every other failed start stops the
    // read.
    case TRunStatus::rsNotFound:
        AddNote(context, { TVariableNoteKind::vnkProgramNotFound, script, {}, {} });
        return true;
    case TRunStatus::rsNotStarted:
        AddNote(context, { TVariableNoteKind::vnkProgramNotStarted, script, result.ErrorText, {} });
        return false;
    case TRunStatus::rsTimedOut:
        AddNote(context, { TVariableNoteKind::vnkProgramTimedOut, script, {}, {} });
        return false;
    case TRunStatus::rsCanceled:
        AddNote(context, { TVariableNoteKind::vnkProgramCanceled, script, {}, {} });
        return false;
    case TRunStatus::rsCrashed:
        AddNote(context, { TVariableNoteKind::vnkProgramCrashed, script, result.ErrorText, {} });
        return false;
    case TRunStatus::rsFinished:
        // A non-zero exit code is only noted; the file is still read.
        if (result.ExitCode != 0)
            AddNote(context, { TVariableNoteKind::vnkProgramExitCode, script, QString::number(result.ExitCode), {} });
        return true;
    }
    // Reached only for a status outside the listed cases.
    return false;
}

void SaveFileContent(const TFileContentData& data, int target, TVariables& variables,
                     const TVariableRunContext& context)
{
    // A reference without a value stays in the path as written.
    const QString path = variables.ExpandText(data.FFilePath, 0, TEditingType::editTextOfLines).Text;
    // With no script, or with running switched off, the file is read directly. When RunScript says
    // not to read, the target is emptied, so no older content remains.
    if (data.FExecuteScript && !data.FScriptPath.isEmpty() && !RunScript(data.FScriptPath, context)) {
        variables.SetVariableContent(target, TLines());
        return;
    }
    // The code page is detected from the file, with the run's default as the fallback, and the
    // text is then loaded with it.
    const std::uint32_t codePage = DetectFileCodePage(path, context.DefaultCodePage);
    const TResult<QString, TCodePageError> text = LoadTextFromFile(path, codePage);
    if (!text) {
        AddNote(context, { TVariableNoteKind::vnkFileNotRead, path, {}, text.Failure() });
        variables.SetVariableContent(target, TLines());
        return;
    }
    variables.SetVariableContent(target, text.Value());
}

QString CurrentDateTimeText(const TDateTimeFormatData& data)
{
    // An empty format in the settings falls back to the system's date and time format.
    const QString pattern = data.FText.isEmpty() ? GetSystemDateTimeFormat() : data.FText;
    return FormatDateTimePattern(pattern, QDateTime::currentDateTime());
}

} // namespace

// --- TProgramPermission ----------------------------------------------------------

TProgramPermission TProgramPermission::AllowAll()
{
    TProgramPermission permission;
    permission.FAllowAll = true;
    return permission;
}

void TProgramPermission::Allow(const QString& program)
{
    FAllowed.insert(program);
}

bool TProgramPermission::IsAllowed(const QString& program) const
{
    // Unless AllowAll was used, the program must have been allowed under the same string.
    return FAllowAll || FAllowed.contains(program);
}

// --- TVariableNote -----------------------------------------------------------------

QString TVariableNote::Message() const
{
    // Registration is called before every lookup, but only the first call does any work.
    RegisterNoteTexts();
    const auto& tr = TLanguageManager::Instance();
    switch (Kind) {
    case TVariableNoteKind::vnkProgramNotAllowed:
        return tr.GetWithParam(Text(kMsgNotAllowed), Path);
    case TVariableNoteKind::vnkProgramNotFound:
        return tr.GetWithParam(Text(kMsgNotFound), Path);
    case TVariableNoteKind::vnkProgramNotStarted:
        return tr.GetWithParam(Text(kMsgNotStarted), Path);
    case TVariableNoteKind::vnkProgramTimedOut:
        return tr.GetWithParam(Text(kMsgTimedOut), Path);
    case TVariableNoteKind::vnkProgramCanceled:
        return tr.GetWithParam(Text(kMsgCanceled), Path);
    case TVariableNoteKind::vnkProgramCrashed:
        return tr.GetWithParam(Text(kMsgCrashed), Path);
    case TVariableNoteKind::vnkProgramExitCode:
        // For an exit-code note, Detail carries the code as text.
        return tr.GetWithParam(Text(kMsgExitCode), Path, Detail);
    case TVariableNoteKind::vnkFileNotRead:
        return tr.GetWithParam(Text(kMsgFileNotRead), Path, FileError.Message());
    }
    // Reached for a kind outside the switch; the message is then empty.
    return {};
}

// --- Factories ---------------------------------------------------------------------

bool IsVariableOperation(TOperationType op)
{
    // Relies on the order of the enumeration: every operation from otSaveToVariableText up to
    // otSaveToVariableCurrentDateTime counts. A new value placed between them therefore becomes a
    // variable operation.
    return static_cast<int>(op) >= static_cast<int>(O::otSaveToVariableText)
           && static_cast<int>(op) <= static_cast<int>(O::otSaveToVariableCurrentDateTime);
}

std::unique_ptr<IAmTextOperation> CreateVariableTextOperation(const TActionSettings& settings, TLineBreak lineBreak,
                                                              TVariables& variables)
{
    const O op = settings.Operation;
    if (op != O::otSaveToVariableText && op != O::otSaveToVariableLineText)
        return nullptr;
    // Both parts are copied, so the operation owns its data and the action's settings are never
    // changed.
    std::unique_ptr<TSerData> left = CopyPart(op, TPartSide::Left, settings.Left);
    std::unique_ptr<TSerData> right = CopyPart(op, TPartSide::Right, settings.Right);
    if (!left)
        return nullptr;
    const std::optional<TTarget> target = NameTarget(right.get(), variables);
    if (!target)
        return nullptr;
    // The editing type is taken from the operation, not from the part.
    return std::make_unique<TXTStringToVariable>(*left, target->Index, GetEditingType(op), lineBreak, variables);
}

std::unique_ptr<IAmLineOperation> CreateVariableLineOperation(const TActionSettings& settings, TVariables& variables)
{
    const O op = settings.Operation;
    if (op != O::otSaveToVariableLines)
        return nullptr;
    std::unique_ptr<TSerData> left = CopyPart(op, TPartSide::Left, settings.Left);
    std::unique_ptr<TSerData> right = CopyPart(op, TPartSide::Right, settings.Right);
    if (!left)
        return nullptr;
    const std::optional<TTarget> target = NameTarget(right.get(), variables);
    if (!target)
        return nullptr;
    return std::make_unique<TXTLinesToVariable>(*left, target->Index, variables);
}

std::unique_ptr<IAmVariableOperation> CreateVariableOperation(const TActionSettings& settings, TVariables& variables,
                                                              const TVariableRunContext& context)
{
    const O op = settings.Operation;
    // Excludes the three operations that the two factories above build. Every other operation in
    // the range is done here.
    if (!IsVariableOperation(op) || op == O::otSaveToVariableText || op == O::otSaveToVariableLineText
        || op == O::otSaveToVariableLines)
        return nullptr;
    std::unique_ptr<TSerData> left = CopyPart(op, TPartSide::Left, settings.Left);
    std::unique_ptr<TSerData> right = CopyPart(op, TPartSide::Right, settings.Right);
    if (!left || !right)
        return nullptr;
    // The index is checked before anything is written, so an invalid index leaves every variable
    // unchanged.
    const int target = As<TVariableData>(*right).FValue;
    if (!TVariables::IsValidIndex(target))
        return nullptr;

    switch (left->FOpPartType) {
    case P::optSaveVariable:
        // Copied first, so that a variable saved into itself keeps its content.
        variables.CopyVariable(As<TVariableData>(*left).FValue, target);
        // The name is set after the copy, so the target ends up with the name from the right part.
        NameTarget(right.get(), variables);
        break;
    case P::optSaveConstant:
        // The constant is taken as it is: references in it stay unexpanded.
        NameTarget(right.get(), variables);
        variables.SetVariableContent(target, TLines(As<TTextOcsData>(*left).FText));
        break;
    case P::optSaveFileInfo:
        NameTarget(right.get(), variables);
        // Without file info in the context, the target becomes empty.
        variables.SetVariableContent(target,
                                     FilePropertyText(context.FileInfo, As<TFileInfoData>(*left).FFileProperty));
        break;
    case P::optSaveFileContent:
        NameTarget(right.get(), variables);
        // Failures inside SaveFileContent still end in a controller; they show up only as notes
        // and an empty target.
        SaveFileContent(As<TFileContentData>(*left), target, variables, context);
        break;
    case P::optSaveCurrentDateTime:
        NameTarget(right.get(), variables);
        variables.SetVariableContent(target, CurrentDateTimeText(As<TDateTimeFormatData>(*left)));
        break;
    default:
        // An unknown left part writes nothing, names nothing and gives null.
        return nullptr;
    }
    // The controller has no behaviour of its own, because the work is already done. A non-null
    // result only tells the caller that the part type was handled.
    return std::make_unique<TXTVariableController>();
}

} // namespace pyrax
