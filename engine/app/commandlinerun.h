#pragma once
// A run without a window: loads the profile named on the command line, adds
// the named files and folders, processes every file and writes the edited
// files (with a zip backup of the originals), then reports and ends. It does
// by itself what the window run does through the main window, the header bar
// and the tasks window, without waiting for the scheduler's ticks or timers.
//
// Reporting: one line per file that failed or was skipped, and a one-line
// summary, each handed to OnReportLine (the program prints them to standard
// error). Exit codes: 0 when every file the sources name or a walk finds was
// processed (apart from files the profile's file filter or the exclusion
// masks leave out and binary files met in a folder walk, which are left out
// without a line); 1 when a file failed or was skipped with a line, or the
// run was canceled; 2 when the command line, the profile, a source or a
// checked action is unusable, and then nothing was written.
//
// Files enter the run through the one gathering (engine/sources/gathering.h)
// that the window uses too. Each file is read whole once: the file check
// (too large, not text, too many lines) runs on the bytes that are then
// processed, on all cores, inside the writer's preparation; the file read is
// the one the gathering checked (same device and inode), never another that
// a swapped link leads to. A file the check rejects is left untouched.

#include "engine/config/exclusionfilter.h"
#include "engine/config/parammanager.h"
#include "engine/output/output.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace pyrax {

class TSerInfoList;

// The exit codes of the program.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitInvalid = 2;

// Edits the text of one file that was read and checked: what the actions of a
// profile do. Called on worker threads, for several files at once.
using TTextProcessing = std::function<TProducedOutput(const TFileInfo& fileInfo, const QString& text,
                                                      const std::function<bool()>& isCanceled)>;
// Makes the processing of a run from the loaded profile (called once, on the
// thread that runs the run; the list stays alive until the run ends).
using TTextProcessingFactory = std::function<TTextProcessing(const TSerInfoList& actions)>;

struct TCommandLineRunSettings {
    // The files and folders to process (absolute paths).
    QStringList Sources;
    // Sources named by bytes that are not valid UTF-8 (absolute): reported
    // as such, never processed.
    QList<QByteArray> NotUtf8Sources;
    TAddType AddType = TAddType::addBoth;
    // Whether a named folder adds the files of its sub-folders at every depth.
    bool IncludeSubfolders = true;
    // The profile file.
    QString ProfilePath;
    // Whether the profile's file filter applies.
    bool UseProfileSettings = true;
    TErrorHandling ErrorHandling = TErrorHandling::ehAsk;
    // Asks about a file that cannot be written; empty when there is no display
    // (the file is then skipped).
    TConflictAsker Ask;
    TBackupType BackupType = TBackupType::bakBackupToZip;
    QString BackupFolder;
    // Whether surplus backups are deleted after the run (the options' limit).
    bool LimitBackups = false;
    int MaxBackups = 20;
    bool ConfirmBackupDeletion = true;
    // The options' exclusion masks and code page of ASCII files.
    TExclusionFilter Exclusions;
    std::uint32_t DefaultCodePage = 65001;
    // Threads that process files at once; 0: one per core.
    int ThreadCount = 0;
    // The processing; empty: the profile's actions through the processor.
    TTextProcessingFactory CreateProcessing;
    // Called once the files are gathered, before any of them is read (tests).
    std::function<void()> AfterGathering;
    // Called on a worker thread after a file was processed and before it is
    // written (tests).
    std::function<void(const QString& fullPath)> AfterProcessing;
    // Called with the exit code once the run is over and its summary
    // reported, before the run frees what it held: a process that ends with
    // the run may end there (it need not free 10,000 files one by one).
    std::function<void(int exitCode)> Finished;

    // The settings of the command line `params` (after a successful check) and
    // of the program-wide options and paths.
    static TCommandLineRunSettings FromParams(const TParamManager& params);
};

// What a run did.
struct TCommandLineRunReport {
    int ExitCode = kExitSuccess;
    int Written = 0;
    int Unchanged = 0;
    // Files that could not be written or read (skipped or ending the run).
    int Failed = 0;
    // Files skipped with a line: the file check rejected them (too large,
    // too many lines, not text when named) or the gathering left them out.
    int Rejected = 0;
    // Binary files (not text) met in a folder walk: left out without a
    // line, as grep -I does.
    int Binary = 0;
    // Files the profile's file filter left out.
    int Filtered = 0;
    // Files not written because the run ended early.
    int NotWritten = 0;
    bool Canceled = false;
    // How the writing ended (oprFailed: a file ended the run under onerrorabort).
    TOutputResult Result = TOutputResult::oprSuccess;
    // The backup archives written.
    QStringList BackupFiles;
};

class TCommandLineRun {
public:
    explicit TCommandLineRun(TCommandLineRunSettings settings);
    ~TCommandLineRun();
    TCommandLineRun(const TCommandLineRun&) = delete;
    TCommandLineRun& operator=(const TCommandLineRun&) = delete;

    // Runs the whole run on the calling thread (which needs a
    // QCoreApplication) and answers its exit code.
    int Execute();
    // The result of the last Execute().
    const TCommandLineRunReport& Report() const { return FReport; }

    // Receives each line of the report (per file, then the summary).
    std::function<void(const QString& line)> OnReportLine;

    // Cancels the run: nothing more is written and files already staged are
    // discarded. Thread-safe and async-signal-safe.
    void Cancel() { FCanceled.store(true); }
    bool IsCanceled() const { return FCanceled.load() || GlobalCancelRequested(); }

    // The program-wide cancel request that SIGINT, SIGTERM, SIGHUP and
    // SIGQUIT raise once InstallCancelSignalHandlers() ran.
    static bool GlobalCancelRequested();
    // Installs handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT that raise
    // the program-wide cancel request instead of ending the process, except
    // for a signal that the parent process set to be ignored (it stays
    // ignored); ignores SIGPIPE (IgnoreBrokenPipes).
    static void InstallCancelSignalHandlers();
    // Ignores SIGPIPE: writing to a standard error that nobody reads any
    // more fails instead of ending the process.
    static void IgnoreBrokenPipes();
    // A descriptor that becomes readable once a cancel signal arrived (for an
    // event loop that waits, such as the conflict window's); -1 before
    // InstallCancelSignalHandlers(). Never read it empty: it stays readable.
    static int CancelSignalDescriptor();

private:
    struct TState;
    void Line(const QString& text);
    // Whether every source exists (and one is named); otherwise says which
    // do not, before anything is read.
    bool CheckSources();
    bool LoadProfile(TSerInfoList& list);
    void GatherFiles(TState& state);
    // Writes the gathered files: PrepareOutputs, RunWriter, ReportFiles.
    void WriteFiles(TState& state, const TSerInfoList& list);
    // Makes the output list of the gathered files and what its producer
    // needs (the processing of `list`, the rejections' places).
    void PrepareOutputs(TState& state, const TSerInfoList& list);
    // Produces, backs up and replaces the files (the writer's steps), and
    // reports the run's result, its archives and a failed backup's line.
    void RunWriter(TState& state);
    // Counts every file of the list by its outcome, with a line for each
    // failed, rejected or noted one.
    void ReportFiles(const TState& state);
    void Summarize();

    TCommandLineRunSettings FSettings;
    TCommandLineRunReport FReport;
    std::atomic<bool> FCanceled{ false };
    static_assert(std::atomic<bool>::is_always_lock_free);
};

// Whether a window can be shown: a display is named (X11 or Wayland) and Qt is
// not told to use a platform without one ("offscreen", "minimal").
bool DisplayAvailable();

// Creates the options instance unless it exists, loads the options, sets the
// options' language and, for a language other than German, loads the
// translation file beside the program.
void LoadOptionsAndLanguage();

// The windowless run for `arguments` (without the program name): reads the
// options and the translation file, checks the command line and runs it
// (SIGINT and SIGTERM then cancel the run). A command line that is no
// command-line run (a switch that fails the check, "help", or no switch while
// no display can show the window) prints (through `print`) why, the usage
// text, and answers kExitInvalid. `ask` answers about files that cannot be
// written when the command line names no error switch (empty: they are
// skipped). `finished` is the run's Finished (see there).
int RunFromCommandLine(const QStringList& arguments, const std::function<void(const QString&)>& print,
                       TConflictAsker ask = {}, std::function<void(int exitCode)> finished = {});

// The run's last line: how many files were written, left unchanged, failed
// and skipped, then what else the report holds (not written, filtered,
// binary, canceled, the backups), in the current language.
QString CommandLineSummaryText(const TCommandLineRunReport& report);

// Registers the run's German texts with the translation manager (once).
void RegisterCommandLineRunTexts();

} // namespace pyrax
