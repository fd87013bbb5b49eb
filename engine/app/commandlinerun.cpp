#include "engine/app/commandlinerun.h"

#include "engine/actions/profileio.h"
#include "engine/actions/serprofile.h"
#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "engine/output/backup.h"
#include "engine/processing/actioncheck.h"
#include "engine/processing/processor.h"
#include "engine/sources/fileparameters.h"
#include "engine/sources/gathering.h"
#include "engine/sources/sources.h"
#include "runtime/encodings/encodings.h"
#include "runtime/files/readfile.h"
#include "runtime/system/countedtext.h"
#include "runtime/system/filehandles.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/parallel.h"
#include "runtime/system/translation.h"
#include "runtime/text/lines.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

constexpr const char16_t* kLineFailed = u"Fehlgeschlagen: %s1 - %s2";
constexpr const char16_t* kLineSkipped = u"Übersprungen: %s1 - %s2";
constexpr const char16_t* kLineNote = u"Hinweis: %s1 - %s2";
constexpr const char16_t* kReadError = u"Die Datei konnte nicht gelesen werden: %s1";
constexpr const char16_t* kTooLarge = u"Die Datei ist größer als 40 MB";
constexpr const char16_t* kTooManyLines = u"Die Datei hat mehr als zwei Millionen Zeilen";
constexpr const char16_t* kMediaType = u"Bild-, Audio- oder Videodatei";
constexpr const char16_t* kNotText = u"Keine Textdatei";
constexpr const char16_t* kProfileUnreadable = u"Das Profil %s1 kann nicht geladen werden.";
constexpr const char16_t* kProfileIncompatible =
    u"Das Profil %s1 ist mit dieser Programmversion nicht vollständig lesbar.";
constexpr TCountedText kSummary{ u"%s1 Datei geschrieben, %s2 unverändert, %s3 fehlgeschlagen, %s4 übersprungen",
                                 u"%s1 Dateien geschrieben, %s2 unverändert, %s3 fehlgeschlagen, %s4 übersprungen" };
constexpr const char16_t* kSummaryFiltered = u"%s1 vom Dateifilter des Profils ausgeschlossen";
constexpr const char16_t* kSummaryNotWritten = u"%s1 nicht geschrieben";
constexpr const char16_t* kSummaryBackup = u"Sicherung: %s1";
constexpr const char16_t* kSummaryNoActions = u"Das Profil enthält keine Aktionen";
constexpr const char16_t* kProfileIsFolder = u"Das Profil %s1 ist ein Ordner, keine Datei.";
constexpr const char16_t* kProfileNotRegular = u"Das Profil %s1 ist keine gewöhnliche Datei.";
constexpr const char16_t* kProfileMissing = u"Das Profil %s1 existiert nicht.";
constexpr const char16_t* kSourceMissing = u"Die Datei oder der Ordner %s1 existiert nicht.";
constexpr const char16_t* kNothingRead = u"Es wurde keine Datei gelesen oder geschrieben.";
constexpr const char16_t* kNoSource = u"Es wurde keine Datei und kein Ordner angegeben.";
constexpr TCountedText kSummaryBinary{ u"%s1 Binärdatei ausgelassen", u"%s1 Binärdateien ausgelassen" };
constexpr TCountedText kLeftoversRemoved{ u"%s1 vorübergehende Datei eines abgebrochenen Laufs entfernt",
                                          u"%s1 vorübergehende Dateien eines abgebrochenen Laufs entfernt" };
constexpr const char16_t* kNoDisplay = u"Ohne Anzeige kann das Programmfenster nicht geöffnet werden.";

QString Text(const char16_t* german)
{
    return TLanguageManager::Instance().Get(QString::fromUtf16(german));
}

QString TextWith(const char16_t* german, const QString& p1)
{
    return TLanguageManager::Instance().GetWithParam(QString::fromUtf16(german), p1);
}

QString TextWith(const char16_t* german, const QString& p1, const QString& p2)
{
    return TLanguageManager::Instance().GetWithParam(QString::fromUtf16(german), p1, p2);
}

std::atomic<bool> gCancelRequested{ false };
// The self-pipe of the cancel signals: its reading end becomes readable once
// one arrived, so an event loop that waits (the conflict window) wakes up.
int gCancelPipe[2] = { -1, -1 };

extern "C" void OnCancelSignal(int)
{
    gCancelRequested.store(true);
    if (gCancelPipe[1] >= 0) {
        const int saved = errno;
        [[maybe_unused]] const ssize_t written = ::write(gCancelPipe[1], "x", 1);
        errno = saved;
    }
}

QString RejectionText(TFileCheckResult result)
{
    switch (result) {
    case TFileCheckResult::fcrTooLarge:
        return Text(kTooLarge);
    case TFileCheckResult::fcrTooManyLines:
        return Text(kTooManyLines);
    case TFileCheckResult::fcrMediaType:
        return Text(kMediaType);
    default:
        return Text(kNotText);
    }
}

// The actions of the profile, run by one processor for the whole run (a
// snapshot that any number of threads may use at once).
TTextProcessing ProcessorProcessing(const TSerInfoList& list)
{
    auto processor = std::make_shared<const TProcessor>(list, nullptr, false);
    return [processor](const TFileInfo& info, const QString& text, const std::function<bool()>& isCanceled) {
        TProcessingOutcome outcome = processor->ProcessLoadedText(info, text, isCanceled);
        TProducedOutput output;
        output.Complete = outcome.IsComplete();
        output.ErrorText = outcome.ErrorText;
        output.Text = std::move(outcome.EditedText);
        output.Changed = outcome.Changed;
        output.CodePage = outcome.Target.CodePage;
        output.Bom = outcome.Target.Bom;
        return output;
    };
}

// Why the file check left a file as it is, per place in the output list. Each
// place is written only by the worker that prepares that file (again on a
// retry, which may clear it).
struct TRejections {
    // Empty: the file passed the check.
    std::vector<QString> Reasons;
    // Not text and met in a walk: left out without a line, as grep -I does.
    std::vector<char> BinaryInWalk;

    void Resize(int count)
    {
        Reasons.assign(static_cast<size_t>(count), QString());
        BinaryInWalk.assign(static_cast<size_t>(count), 0);
    }
    void Reject(int index, TFileCheckResult why, const TFileInfo& info)
    {
        if (index < 0)
            return;
        Reasons[static_cast<size_t>(index)] = RejectionText(why);
        BinaryInWalk[static_cast<size_t>(index)] =
            (why == TFileCheckResult::fcrNotText || why == TFileCheckResult::fcrMediaType)
            && !info.WalkRoot().isEmpty();
    }
    void Accept(int index)
    {
        if (index < 0)
            return;
        Reasons[static_cast<size_t>(index)].clear();
        BinaryInWalk[static_cast<size_t>(index)] = 0;
    }
};

// What the producer of the run needs besides the file: fixed for the run,
// read by every worker.
struct TProducerContext {
    TTextProcessing Processing;
    std::function<void(const QString& fullPath)> AfterProcessing;
    // TCommandLineRun::TState's flags of the same names.
    bool DetectWhileProcessing = false;
    bool SizesWhileProcessing = false;
    std::uint32_t DefaultCodePage = 65001;
};

// Whether `filter` tests a file's code page (to read or to write), so that
// filling the list needs the code page of every file before processing.
bool FilterReadsCodePage(const fileprops::TFilterItemList& filter)
{
    for (int i = 0; i < filter.Count(); ++i) {
        const TFileProperty property = filter.Item(i).FileProperty();
        if (property == TFileProperty::sokTextEncoding || property == TFileProperty::sokNewTextEncoding)
            return true;
    }
    return false;
}

// The program's arguments as the system gave them (without the program's
// name): the only form of a name that is not valid UTF-8. Empty when the
// system does not tell.
QList<QByteArray> ProgramArgumentBytes()
{
    QFile file(u"/proc/self/cmdline"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> arguments = file.readAll().split('\0');
    if (!arguments.isEmpty())
        arguments.removeLast(); // after the last argument's end
    if (!arguments.isEmpty())
        arguments.removeFirst(); // the program's name
    return arguments;
}

} // namespace

bool DisplayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

void RegisterCommandLineRunTexts()
{
    static const bool done = [] {
        RegisterTexts({ kLineFailed,        kLineSkipped,       kReadError,
                        kTooLarge,          kTooManyLines,      kMediaType,
                        kNotText,           kProfileUnreadable, kProfileIncompatible,
                        kSummaryFiltered,   kSummaryNotWritten, kSummaryBackup,
                        kSummaryNoActions,  kNoDisplay,         kProfileIsFolder,
                        kProfileNotRegular, kProfileMissing,    kSourceMissing,
                        kNothingRead,       kNoSource,          kLineNote });
        RegisterTexts({ kSummary, kSummaryBinary, kLeftoversRemoved });
        RegisterGatheringTexts();
        return true;
    }();
    (void)done;
}

// --- settings ----------------------------------------------------------------

TCommandLineRunSettings TCommandLineRunSettings::FromParams(const TParamManager& params)
{
    TCommandLineRunSettings settings;
    settings.Sources = params.FileList();
    settings.NotUtf8Sources = params.NotUtf8Entries();
    settings.AddType = params.AddType();
    settings.IncludeSubfolders = params.IncludeSubfolders();
    settings.ProfilePath = params.ProfilePath();
    if (settings.ProfilePath.isEmpty() && !params.ProfileName().isEmpty()) {
        settings.ProfilePath = GetProfileFileName(params.ProfileCategory(), params.ProfileName());
        if (settings.ProfilePath.isEmpty()) // names that cannot name a profile: reported as unreadable
            settings.ProfilePath = params.ProfileCategory() + u'|' + params.ProfileName();
    }
    settings.UseProfileSettings = params.UseProfileSettings();
    settings.ErrorHandling = params.ErrorHandling();
    settings.BackupType = params.Backup() ? TBackupType::bakBackupToZip : TBackupType::bakNoBackup;
    settings.BackupFolder = GetPathes().OfFolder.Backups;
    if (const TOptions* options = TOptions::Instance()) {
        settings.Exclusions = options->ExclusionFilter();
        settings.DefaultCodePage = options->GetDefaultCodePage();
        settings.LimitBackups = options->FLimitBackups;
        settings.MaxBackups = options->FMaxBackups;
        settings.ConfirmBackupDeletion = options->FConfirmBackupDeletion;
    }
    return settings;
}

// --- the run -------------------------------------------------------------------

struct TCommandLineRun::TState {
    TSourceInfoRoot Root;
    // The files to write, sorted by path.
    TSourceInfoList Files;
    // Whether gathering leaves the code pages to processing, which detects
    // each from the bytes it reads anyway: nothing before needs them.
    bool DetectWhileProcessing = false;
    // Whether nothing before processing needs a file's size and dates (no
    // filter of the profile tests them): the walk then asks no file (its
    // listing tells which file a name is), and processing takes the size
    // from the file it opens.
    bool SizesWhileProcessing = false;
    // What the writer's producer reads and notes, declared before the writer
    // so that they outlive it.
    TProducerContext Producing;
    TRejections Rejections;
    // The run's list and writer, kept until the run is over: a process that
    // ends with the run (Finished) never frees their records of the files.
    std::unique_ptr<TOutputInfoList> Outputs;
    std::unique_ptr<TOutputGenerator> Generator;
};

TCommandLineRun::TCommandLineRun(TCommandLineRunSettings settings) : FSettings(std::move(settings))
{
    RegisterCommandLineRunTexts();
    RegisterOutputTexts();
}

TCommandLineRun::~TCommandLineRun() = default;

bool TCommandLineRun::GlobalCancelRequested()
{
    return gCancelRequested.load();
}

void TCommandLineRun::InstallCancelSignalHandlers()
{
    IgnoreBrokenPipes();
    if (gCancelPipe[0] < 0 && ::pipe2(gCancelPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        gCancelPipe[0] = gCancelPipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnCancelSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A closed terminal or ssh session (SIGHUP) and SIGQUIT end the run as
    // cleanly as SIGINT and SIGTERM: no temporary file may stay behind. A
    // signal the parent set to be ignored (nohup, a script's background job)
    // stays ignored: the user asked the run to outlive it.
    for (const int number : { SIGINT, SIGTERM, SIGHUP, SIGQUIT }) {
        struct sigaction inherited {};
        if (::sigaction(number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
    }
}

void TCommandLineRun::IgnoreBrokenPipes()
{
    // A reader of standard error that went away (`2>&1 | head -n 1`) must not
    // end the run: its lines are lost, its work and its exit code are not.
    ::signal(SIGPIPE, SIG_IGN);
}

int TCommandLineRun::CancelSignalDescriptor()
{
    return gCancelPipe[0];
}

void TCommandLineRun::Line(const QString& text)
{
    if (OnReportLine)
        OnReportLine(text);
}

int TCommandLineRun::Execute()
{
    FReport = TCommandLineRunReport();
    // Every source must exist before anything is read: a run that misses
    // one would pass for a run over everything the user named.
    if (!CheckSources()) {
        FReport.ExitCode = kExitInvalid;
        return FReport.ExitCode;
    }
    TSerInfoList list;
    struct TFreeActions {
        TSerInfoList& List;
        ~TFreeActions() { List.FreeActions(); }
    } freeActions{ list };

    if (!LoadProfile(list)) {
        FReport.ExitCode = kExitInvalid;
        return FReport.ExitCode;
    }
    // An action that cannot do what it says would do nothing, file after
    // file, and the run would pass for a success: refused before any file is
    // read. This also reads every CSV file once, for all workers.
    if (const std::vector<TActionProblem> problems = CheckActions(list); !problems.empty()) {
        for (const TActionProblem& problem : problems)
            Line(ActionProblemLine(problem));
        FReport.ExitCode = kExitInvalid;
        return FReport.ExitCode;
    }
    TState state;
    if (FSettings.UseProfileSettings)
        state.Root.SetProfileFilter(list.SerProfile().FilterList(), true);
    state.DetectWhileProcessing =
        !(FSettings.UseProfileSettings && FilterReadsCodePage(list.SerProfile().FilterList()));
    state.SizesWhileProcessing = !FSettings.UseProfileSettings || list.SerProfile().FilterList().Count() == 0;
    GatherFiles(state);
    if (FSettings.AfterGathering)
        FSettings.AfterGathering();
    if (!IsCanceled()) {
        if (list.Count() == 0) {
            FReport.Unchanged = static_cast<int>(state.Files.size());
            Line(Text(kSummaryNoActions));
        } else {
            WriteFiles(state, list);
        }
    }
    if (IsCanceled())
        FReport.Canceled = true;
    if (!FReport.BackupFiles.isEmpty() && FSettings.LimitBackups) {
        TBackupLimiter limiter([this] {
            TBackupSettings backup;
            backup.BackupFolder = FSettings.BackupFolder;
            backup.LimitBackups = FSettings.LimitBackups;
            backup.MaxBackups = FSettings.MaxBackups;
            backup.ConfirmBackupDeletion = FSettings.ConfirmBackupDeletion;
            backup.Keep = FReport.BackupFiles;
            return backup;
        });
        limiter.Limit();
    }
    // A file skipped with a line is a file the run did not do: a script
    // must be able to tell such a run from a complete one.
    FReport.ExitCode = (FReport.Failed > 0 || FReport.Rejected > 0 || FReport.NotWritten > 0 || FReport.Canceled)
                           ? kExitFailed
                           : kExitSuccess;
    Summarize();
    if (FSettings.Finished)
        FSettings.Finished(FReport.ExitCode);
    return FReport.ExitCode;
}

bool TCommandLineRun::LoadProfile(TSerInfoList& list)
{
    // Only a regular file is read; a pipe would block, a device never end.
    if (const TResult<void, TReadFailure> check = CheckRegularFile(FSettings.ProfilePath, kMaxTextFileBytes);
        !check && check.Reason() != TReadFailure::rdfTooLarge && check.Reason() != TReadFailure::rdfFailed) {
        const char16_t* text = check.Reason() == TReadFailure::rdfIsFolder     ? kProfileIsFolder
                               : check.Reason() == TReadFailure::rdfNotRegular ? kProfileNotRegular
                                                                               : kProfileMissing;
        Line(TextWith(text, FSettings.ProfilePath));
        return false;
    }
    const TSerInfoList::TLoadResult result = list.Load(FSettings.ProfilePath);
    if (result == TSerInfoList::TLoadResult::ldrOk)
        return true;
    // A profile that is read only in part would edit files differently from
    // what its author saw: it is refused as a whole.
    Line(TextWith(result == TSerInfoList::TLoadResult::ldrError ? kProfileUnreadable : kProfileIncompatible,
                  FSettings.ProfilePath));
    return false;
}

void TCommandLineRun::GatherFiles(TState& state)
{
    const auto canceled = [this] { return IsCanceled(); };
    TGatherSettings gather;
    gather.AddType = FSettings.AddType;
    gather.Recursive = FSettings.IncludeSubfolders;
    gather.Exclusions = FSettings.Exclusions;
    gather.Threads = FSettings.ThreadCount;
    gather.Canceled = canceled;
    gather.WalkedSizesAndDates = !state.SizesWhileProcessing;
    TGathering gathered = GatherSources(FSettings.Sources, gather);
    for (const TLeftOutFile& file : gathered.LeftOut) {
        ++FReport.Rejected;
        Line(TextWith(kLineSkipped, file.Path, LeftOutText(file)));
    }
    if (gathered.LeftoversRemoved > 0)
        Line(TrCounted(kLeftoversRemoved, gathered.LeftoversRemoved));
    if (gathered.Canceled)
        return;

    // Dates and size of each file come from the gathering where the filter
    // tests them; its code page where the filter needs it (a read of the
    // file); shared by several threads.
    TFileInfoReader reader;
    TAddSettings add;
    add.IncludeSubFolders = FSettings.IncludeSubfolders;
    add.Exclusions = FSettings.Exclusions;
    add.DefaultCodePage = FSettings.DefaultCodePage;
    add.DetectCodePage = !state.DetectWhileProcessing;
    std::vector<std::unique_ptr<TSourceInfo>> items(gathered.Files.size());
    TParallelOptions parallel;
    parallel.Threads = FSettings.ThreadCount;
    parallel.MinItemsPerThread = TSourceInfoRoot::kReadItemsPerThread;
    // Neighbours' texts share cache lines: each thread takes a run of them.
    parallel.ItemsPerTake = TSourceInfoRoot::kReadItemsPerTake;
    parallel.IsCanceled = canceled;
    ParallelFor(
        static_cast<qsizetype>(gathered.Files.size()),
        [&](qsizetype k) {
            const size_t i = static_cast<size_t>(k);
            items[i] = TSourceInfoRoot::ReadNewItem(gathered.Files[i], add, reader);
        },
        parallel);
    // Each item holds what it needs of its file now.
    ClearOnAllCores(gathered.Files, FSettings.ThreadCount);
    if (canceled())
        return;
    for (const TExceptionInfo& failure : reader.List()) {
        ++FReport.Failed;
        Line(TextWith(kLineFailed, failure.Name(), failure.GetExceptionMsg()));
    }
    state.Root.StoreItems(items);
    TSourceInfoList filtered;
    state.Root.FillList(state.Files, filtered, FSettings.Exclusions);
    FReport.Filtered = static_cast<int>(filtered.size());
}

bool TCommandLineRun::CheckSources()
{
    QStringList missing;
    // Named by bytes that are not UTF-8: the program could not name them
    // again to read or write them, but it tells which they are.
    for (const QByteArray& name : std::as_const(FSettings.NotUtf8Sources)) {
        struct stat status {};
        const QString shown = QString::fromLocal8Bit(name);
        if (::lstat(name.constData(), &status) != 0) {
            missing.append(shown);
            continue;
        }
        ++FReport.Rejected;
        Line(TextWith(kLineSkipped, shown, LeftOutText({ shown, TLeftOutReason::lofNameNotUtf8, {} })));
    }
    missing += MissingSources(FSettings.Sources);
    for (const QString& path : std::as_const(missing))
        Line(TextWith(kSourceMissing, path));
    if (!missing.isEmpty()) {
        Line(Text(kNothingRead));
        return false;
    }
    if (FSettings.Sources.isEmpty() && FSettings.NotUtf8Sources.isEmpty()) {
        Line(Text(kNoSource));
        return false;
    }
    return true;
}

// --- writing -------------------------------------------------------------------

namespace {

// The processing of the run: the settings' own, else the profile's actions.
TTextProcessing ChooseProcessing(const TTextProcessingFactory& factory, const TSerInfoList& list)
{
    TTextProcessing processing;
    if (factory)
        processing = factory(list);
    if (!processing)
        processing = ProcessorProcessing(list);
    return processing;
}

// The output of a file the check rejected: left as it is (complete,
// unchanged, in its own code page), with the state it was opened in.
TProducedOutput LeftAsItIs(const TFileInfo& info, const TFileSnapshot& readState)
{
    TProducedOutput output;
    output.Complete = true;
    output.CodePage = info.CodePage();
    output.Bom = info.Bom();
    if (readState.Exists)
        output.ReadState = readState;
    return output;
}

// Puts what the read told (size, code page and mark), where the gathering left
// it to processing, into `info` and into the file list's item.
void TakeReadProperties(const TOutputInfo& item, TFileInfo& info, const QByteArray& bytes,
                        const TFileSnapshot& readState, const TProducerContext& run)
{
    const bool detect = run.DetectWhileProcessing;
    const bool sizeFromRead = run.SizesWhileProcessing;
    if (sizeFromRead)
        info.SetSize(readState.Size);
    if (detect) {
        // The same rules as while gathering; everything after this (the
        // writing too) takes the page from the source's information.
        std::uint32_t codePage = 0;
        TBomType bom = TBomType::bomUnknown;
        DetectEncodingOfBytes(bytes, run.DefaultCodePage, codePage, bom);
        info.SetCodePage(codePage);
        info.SetBom(bom);
        info.SetNewCodePage(codePage);
        info.SetNewBOM(bom);
    }
    if (detect || sizeFromRead) {
        item.SourceInfo()->EditFileInfo([&](TFileInfo& stored) {
            if (sizeFromRead)
                stored.SetSize(info.Size());
            if (detect) {
                stored.SetCodePage(info.CodePage());
                stored.SetBom(info.Bom());
                stored.SetNewCodePage(info.CodePage());
                stored.SetNewBOM(info.Bom());
            }
        });
    }
}

// Marks `output` unchanged when only the code page or the mark was to change
// and that gives the same bytes (an ASCII file from UTF-8 to Windows-1252):
// there is nothing to write and nothing to back up.
void DropChangeToSameBytes(TProducedOutput& output, const QString& text, const QByteArray& bytes, const TFileInfo& info)
{
    if (!output.Complete || !output.Changed || output.Text != text)
        return;
    const TResult<QByteArray, TCodePageError> again = EncodeText(output.Text, output.CodePage, output.Bom);
    if (again && again.Value() == bytes) {
        output.Changed = false;
        output.CodePage = info.CodePage();
        output.Bom = info.Bom();
    }
}

// The run's producer: reads the file of `item` once, checks those bytes
// (noting a rejection in `rejections`) and processes them. On a worker.
TProducedOutput ProduceOutput(const TOutputInfo& item, const std::function<bool()>& isCanceled,
                              const TProducerContext& run, TRejections& rejections)
{
    TFileInfo info = item.SourceInfo()->FileInfo();
    const int index = item.Index();
    // The state of the file as it was opened: what it must still be when
    // it is replaced.
    TFileSnapshot readState;
    const auto reject = [&](TFileCheckResult why) {
        rejections.Reject(index, why, info);
        return LeftAsItIs(info, readState);
    };
    // Only the file the gathering checked: a name that leads elsewhere now
    // (a link swapped since) is refused before a byte is read. The file
    // stays open: written over, it is probed through that handle.
    TFileHandle opened;
    const TResult<QByteArray, TReadFailure> read =
        ReadRegularFile(info.FullPath(), kMaxTextFileBytes, readState, info.Identity(), opened);
    if (read.Reason() == TReadFailure::rdfTooLarge)
        return reject(TFileCheckResult::fcrTooLarge);
    TProducedOutput output;
    if (read.Reason() == TReadFailure::rdfReplaced) {
        output.ErrorText = read.ErrorText();
        return output;
    }
    if (!read) {
        output.ErrorText = TextWith(kReadError, read.ErrorText());
        if (readState.Exists)
            output.ReadState = readState;
        return output;
    }
    const QByteArray& bytes = read.Value();
    TakeReadProperties(item, info, bytes, readState, run);
    QString text;
    const TFileCheckResult check = TFileParameterChecker::IsValidFile(info, bytes, text);
    if (check != TFileCheckResult::fcrValid)
        return reject(check);
    if (bytes.size() > kLineCountThresholdBytes && TLines::CountLines(text) > kMaxLinesCount)
        return reject(TFileCheckResult::fcrTooManyLines);
    rejections.Accept(index);
    output = run.Processing(info, text, isCanceled);
    DropChangeToSameBytes(output, text, bytes, info);
    // Handed over for the backup: the bytes the edit was made from.
    output.ReadBytes = bytes;
    output.ReadState = readState;
    output.ReadFile = std::move(opened);
    if (run.AfterProcessing)
        run.AfterProcessing(info.FullPath());
    return output;
}

} // namespace

void TCommandLineRun::WriteFiles(TState& state, const TSerInfoList& list)
{
    PrepareOutputs(state, list);
    RunWriter(state);
    ReportFiles(state);
}

void TCommandLineRun::PrepareOutputs(TState& state, const TSerInfoList& list)
{
    state.Outputs = std::make_unique<TOutputInfoList>();
    TOutputInfoList& outputs = *state.Outputs;
    outputs.SetOutputType(TOutputType::outOverwrite);
    const QDateTime start = QDateTime::currentDateTime();
    outputs.AddAll(state.Files, start, FSettings.ThreadCount);
    state.Rejections.Resize(outputs.Count());

    TProducerContext& run = state.Producing;
    run.Processing = ChooseProcessing(FSettings.CreateProcessing, list);
    run.AfterProcessing = FSettings.AfterProcessing;
    run.DetectWhileProcessing = state.DetectWhileProcessing;
    run.SizesWhileProcessing = state.SizesWhileProcessing;
    run.DefaultCodePage = FSettings.DefaultCodePage;
}

void TCommandLineRun::RunWriter(TState& state)
{
    TOutputProducer producer = [&context = std::as_const(state.Producing), &rejections = state.Rejections](
                                   const TOutputInfo& item, const std::function<bool()>& isCanceled) {
        return ProduceOutput(item, isCanceled, context, rejections);
    };
    TOutputRunSettings run;
    run.BackupType = FSettings.BackupType;
    run.BackupFolder = FSettings.BackupFolder;
    run.Conflicts.Handling = FSettings.ErrorHandling;
    run.Conflicts.Ask = FSettings.Ask;
    run.IsCanceled = [this] { return IsCanceled(); };
    run.ThreadCount = FSettings.ThreadCount;
    run.ProducerReportsReadState = true;
    run.KeepListDates = false;
    run.FreeRecordsAtEnd = false;
    state.Generator = std::make_unique<TOutputGenerator>(*state.Outputs, std::move(producer), std::move(run));
    TOutputGenerator& generator = *state.Generator;
    const TOutputResult result = generator.WriteFiles();
    FReport.BackupFiles = generator.BackupFileNames();
    FReport.Result = result;
    if (result == TOutputResult::oprBackupFailed) {
        // One line for the archive, not one per file: no file was changed.
        const TOutputGenerator::TBackupFailureInfo& failure = generator.BackupFailure();
        Line(TLanguageManager::Instance().GetWithParam(QString::fromUtf16(outputtexts::kBackupArchiveFailed),
                                                       failure.Archive, failure.Reason));
    }
    if (result == TOutputResult::oprCancelled)
        FReport.Canceled = true;
}

void TCommandLineRun::ReportFiles(const TState& state)
{
    const TOutputInfoList& outputs = *state.Outputs;
    for (int i = 0; i < outputs.Count(); ++i) {
        const TOutputInfo& item = outputs.Item(i);
        // Only a file with a line of its own needs its path.
        const auto path = [&item] { return item.SourceInfo()->FullPath(); };
        const QString& rejection = state.Rejections.Reasons[static_cast<size_t>(i)];
        switch (item.FileOutputStatus()) {
        case TFileOutputStatus::fosSuccess:
            ++FReport.Written;
            // A note is no failure: the exit code stays.
            if (const QString note = item.Note(); !note.isEmpty())
                Line(TextWith(kLineNote, path(), note));
            break;
        case TFileOutputStatus::fosBackupFailed:
            ++FReport.NotWritten; // reported with the archive above
            break;
        case TFileOutputStatus::fosFailed:
            ++FReport.Failed;
            Line(TextWith(kLineFailed, path(), item.ErrorMsg()));
            break;
        case TFileOutputStatus::fosUnchanged:
        case TFileOutputStatus::fosNotYetWritten:
            if (!rejection.isEmpty() && state.Rejections.BinaryInWalk[static_cast<size_t>(i)]) {
                ++FReport.Binary;
            } else if (!rejection.isEmpty()) {
                ++FReport.Rejected;
                Line(TextWith(kLineSkipped, path(), rejection));
            } else if (item.FileOutputStatus() == TFileOutputStatus::fosUnchanged) {
                ++FReport.Unchanged;
            } else {
                ++FReport.NotWritten;
            }
            break;
        }
    }
}

void TCommandLineRun::Summarize()
{
    Line(CommandLineSummaryText(FReport));
}

QString CommandLineSummaryText(const TCommandLineRunReport& report)
{
    RegisterCommandLineRunTexts();
    QString line = TrCounted(kSummary, report.Written,
                             { QString::number(report.Written), QString::number(report.Unchanged),
                               QString::number(report.Failed), QString::number(report.Rejected) });
    if (report.NotWritten > 0)
        line += u", "_s + TextWith(kSummaryNotWritten, QString::number(report.NotWritten));
    if (report.Filtered > 0)
        line += u", "_s + TextWith(kSummaryFiltered, QString::number(report.Filtered));
    if (report.Binary > 0)
        line += u", "_s + TrCounted(kSummaryBinary, report.Binary);
    if (report.Canceled)
        line += u" - "_s + OutputText(outputtexts::kCancelled);
    else if (report.Result != TOutputResult::oprSuccess)
        line += u" - "_s + TOutputGenerator::GetOutputResultAsString(report.Result);
    for (const QString& backup : std::as_const(report.BackupFiles))
        line += u"; "_s + TextWith(kSummaryBackup, backup);
    return line;
}

// --- the program's start without a window ------------------------------------

void LoadOptionsAndLanguage()
{
    TOptions& options = TOptions::Instance() ? *TOptions::Instance() : TOptions::CreateInstance();
    options.Load();
    TLanguageManager& languages = TLanguageManager::Instance();
    // German is the texts themselves: the file is read only for another language.
    const QString translations = GetProgramFolder() + u"languages.xml"_s;
    if (options.FLanguageType != TLanguageType::lngDe && QFileInfo::exists(translations))
        languages.Load(translations);
    languages.SetLanguage(options.FLanguageType);
}

int RunFromCommandLine(const QStringList& arguments, const std::function<void(const QString&)>& print,
                       TConflictAsker ask, std::function<void(int exitCode)> finished)
{
    RegisterCommandLineRunTexts();
    LoadOptionsAndLanguage();

    TParamManager& params = TParamManager::Instance();
    params.SetArgumentBytes(ProgramArgumentBytes());
    const TStartKind start = params.DetermineStart(arguments);
    if (start != TStartKind::skCommandLine) {
        const QString reason = start == TStartKind::skWindow ? params.ErrorText() : QString();
        if (!reason.isEmpty())
            print(reason);
        // Without a switch the window was asked for; the program comes here
        // with such a command line only when no display can show it.
        if (!TParamManager::HoldsSwitch(arguments))
            print(Text(kNoDisplay));
        print(TParamManager::UsageText());
        return kExitInvalid;
    }

    SetMessageCommandLineMode(true);
    TCommandLineRun::InstallCancelSignalHandlers();
    TCommandLineRunSettings settings = TCommandLineRunSettings::FromParams(params);
    settings.Ask = std::move(ask);
    settings.Finished = std::move(finished);
    TCommandLineRun run(std::move(settings));
    run.OnReportLine = print;
    return run.Execute();
}

} // namespace pyrax
