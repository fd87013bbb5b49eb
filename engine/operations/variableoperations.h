#pragma once
// The operations that save into one of the run's 20 variables:
//
//   otSaveToVariableText, otSaveToVariableLineText  a part of the text, or of
//       each line's text (IAmTextOperation; the text itself stays unchanged)
//   otSaveToVariableLines                            lines (IAmLineOperation)
//   otSaveToVariableVariable .. CurrentDateTime      another variable, a
//       constant, a property of the processed file, a file's content, the
//       current date and time (IAmVariableOperation: all work is done when the
//       operation is created)
//
// Every operation first gives its target variable the name of its right part
// (also an empty one). When it cannot take a value (a search term refers to a
// variable without a value, the file to read is missing, the program to run
// first may not run or did not end well), the target is left without lines:
// every text that refers to it is then "not in range", so later actions leave
// their text unchanged instead of putting in an empty or stale value.
//
// The file-content operation may start a program before reading the file. It
// runs without a shell, with an argument list, a time limit and the run's
// cancel callback, and only when the run's TProgramPermission allows that
// program; a program that is refused is not started and a note says why.
//
// One TVariableRunContext belongs to one processing (one file or the free text
// of one run) on one thread; operations keep references to it and to the run's
// variables only while they live (one action on one text).

#include "engine/operations/operationtypes.h"
#include "engine/operations/xtoperations.h"
#include "runtime/encodings/encodings.h"
#include "runtime/text/actions.h"
#include "runtime/text/stringutils.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <cstdint>
#include <memory>

namespace pyrax {

class TFileInfo;
class TSerData;
class TVariables;

// Which programs the file-content operation may start. A command-line run
// allows every program: running the profile is what the user asked for. A
// window run allows only the programs that the user entered in this session or
// allowed when the profile that names them was loaded; the window adds them
// here. Programs are compared by the path text exactly as the settings hold it.
class TProgramPermission {
public:
    // Allows no program (a window run before the user allowed any).
    TProgramPermission() = default;
    // Allows every program (a command-line run).
    static TProgramPermission AllowAll();

    // Allows `program` from now on.
    void Allow(const QString& program);
    // True when `program` may be started.
    bool IsAllowed(const QString& program) const;

private:
    bool FAllowAll = false;
    QSet<QString> FAllowed;
};

// Why a save-to-variable action saved nothing, or saved only part of what it was asked.
// clang-format off
#define PYRAX_VARIABLE_NOTE_KIND_MEMBERS(X)                                                \
    X(vnkProgramNotAllowed) X(vnkProgramNotFound) X(vnkProgramNotStarted)                 \
    X(vnkProgramTimedOut) X(vnkProgramCanceled) X(vnkProgramCrashed) X(vnkProgramExitCode) \
    X(vnkFileNotRead)
// clang-format on
PYRAX_ENUM(TVariableNoteKind, PYRAX_VARIABLE_NOTE_KIND_MEMBERS)

// One note of a save-to-variable action for the preview or the run's report.
struct TVariableNote {
    TVariableNoteKind Kind = TVariableNoteKind::vnkFileNotRead;
    // The program or file concerned.
    QString Path;
    // The exit code (vnkProgramExitCode) or the system's reason (not started, crashed).
    QString Detail;
    // Why the file could not be read (vnkFileNotRead).
    TCodePageError FileError;

    // The note as a user text in the current language.
    QString Message() const;
};

// The longest wait for a program started by the file-content operation.
inline constexpr int kDefaultProgramTimeoutMs = 60000;

// What the save-to-variable operations need besides their settings, for one
// processing (one file or the free text).
struct TVariableRunContext {
    // The processed file; null for the free text (every file property is then empty).
    const TFileInfo* FileInfo = nullptr;
    // The options' default code page, for files that hold ASCII only.
    std::uint32_t DefaultCodePage = 65001;
    // Which programs may be started.
    TProgramPermission Programs;
    // The longest wait for a program; negative waits without limit.
    int ProgramTimeoutMs = kDefaultProgramTimeoutMs;
    // The run's cancel callback; a program is ended when it answers true.
    TFuncIsCanceled IsCanceled;
    // Where notes go; none are kept when null.
    QList<TVariableNote>* Notes = nullptr;
};

// True for the save-to-variable operations (otSaveToVariableText to otSaveToVariableCurrentDateTime).
bool IsVariableOperation(TOperationType op);

// The text operation of otSaveToVariableText or otSaveToVariableLineText; null
// for any other operation and for parts it cannot use (missing, of a part type
// its side does not take, or of the wrong data class). `lineBreak` is the break
// of the text being edited.
std::unique_ptr<IAmTextOperation> CreateVariableTextOperation(const TActionSettings& settings, TLineBreak lineBreak,
                                                              TVariables& variables);

// The line operation of otSaveToVariableLines; null as above.
std::unique_ptr<IAmLineOperation> CreateVariableLineOperation(const TActionSettings& settings, TVariables& variables);

// Runs otSaveToVariableVariable to otSaveToVariableCurrentDateTime at once and
// returns the done operation; null (and nothing saved) for any other operation
// and for parts it cannot use.
std::unique_ptr<IAmVariableOperation> CreateVariableOperation(const TActionSettings& settings, TVariables& variables,
                                                              const TVariableRunContext& context);

} // namespace pyrax
