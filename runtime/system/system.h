#pragma once
// System routines that need no display: the precise clock, the system's
// language and date format, running a program hidden until it ends, and
// starting a program that goes on by itself.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

namespace pyrax {

// Writes `line` and a line break to standard error in the local encoding,
// at once (flushed): for reports of a run without a window and of crashes.
void WriteLineToStandardError(const QString& line);

// The current local date-time, advanced by a monotonic clock from a base taken
// at the first call: it never goes backwards, also when the system clock is set
// back. Safe from any thread.
QDateTime GetPreciseNow();

// GetPreciseNow() as milliseconds: (days since 1 January of the year 1, plus
// one) x 86400000 + milliseconds of the day. Never decreases between calls.
std::int64_t GetNowMSecs();

// The system locale's short date format, a blank and its short time format,
// in the program's date pattern letters (yyyy, mm, dd, hh, nn, ss, ...).
QString GetSystemDateTimeFormat();

// A Qt date/time format converted into the program's pattern letters: months
// "m", minutes "n", years always "yyyy", am/pm markers "AM/PM" or "am/pm",
// literal text in double quotes; the time-zone letter is dropped.
QString ConvertQtDateTimeFormat(const QString& qtFormat);

// How a program started by RunAndWait ended.
enum class TRunStatus {
    rsNotFound,   // the file does not exist (or is a folder): nothing was started
    rsNotStarted, // it exists but could not be started (not executable, ...)
    rsFinished,   // it ended by itself; ExitCode holds its exit code
    rsCrashed,    // it was ended by a signal it did not handle
    rsTimedOut,   // the time limit passed; it was ended
    rsCanceled    // the cancel flag or check fired; it was ended
};

struct TRunOptions {
    // Longest wait in milliseconds; negative waits without limit.
    int TimeoutMs = -1;
    // Polled while waiting; true ends the program and returns rsCanceled. A
    // caller on the main thread may process events in CancelCheck.
    const std::atomic<bool>* CancelFlag = nullptr;
    std::function<bool()> CancelCheck;
    // The program's working folder; empty means the folder of the program file.
    QString WorkingFolder;
    // Interval of the cancel and time-limit checks in milliseconds.
    int PollIntervalMs = 50;
};

struct TRunResult {
    TRunStatus Status = TRunStatus::rsNotFound;
    int ExitCode = -1;
    QString ErrorText;

    // True when the program ran to its end by itself with exit code 0.
    bool Succeeded() const { return Status == TRunStatus::rsFinished && ExitCode == 0; }
};

// Starts `file` directly with `arguments` (no shell is involved), without
// window, input or captured output, and waits until it has ended, the time
// limit has passed or cancel is asked. A program that is ended takes its whole
// process group (the children of a script) with it and is reaped before this
// returns. A file name without "/" is looked up on PATH.
TRunResult RunAndWait(const QString& file, const QStringList& arguments = {}, const TRunOptions& options = {});

// Starts `file` directly with `arguments` (no shell is involved) and leaves
// it running on its own: an editor the user opens a file in. The file is
// looked up as RunAndWait does; its working folder is the folder of the
// program file. rsFinished here means "started"; rsNotFound and rsNotStarted
// as RunAndWait answers them.
TRunStatus StartDetached(const QString& file, const QStringList& arguments = {});

// A parameter text split into arguments by blanks, honouring double quotes
// (no shell expansion of any kind).
QStringList SplitParameters(const QString& parameters);

} // namespace pyrax
