/*
 * Gives the program a monotonic local clock, converts Qt date and time patterns into the program's
 * own pattern letters, and starts external programs either detached or watched until they end.
 * Both clock functions share one wall/steady base pair created on first use, so their answers
 * agree with each other. StartDetached and RunAndWait both resolve the file through ResolveProgram
 * first and launch only when it answers rsFinished. RunAndWait then polls in short waits, checking
 * cancel and the time limit between them, and on either one it ends the child's whole process
 * group before returning.
 */
#include "runtime/system/system.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <chrono>
#include <cstdio>

#include <signal.h>
#include <unistd.h>

namespace pyrax {

namespace {

// Julian day number of 1 January of the year 1 (proleptic Gregorian).
constexpr qint64 kJulianDayOfYearOne = 1721426;
// Milliseconds in one day (24 x 60 x 60 x 1000), multiplied with the day count in GetNowMSecs.
constexpr std::int64_t kMSecsPerDay = 86400000;

// A wall time and the steady-clock instant at which it was read; read together once, so later
// answers add only steady progress to the wall time.
struct TClockBase {
    QDateTime Wall;
    std::chrono::steady_clock::time_point Steady;
};

// Taken once; every later answer is this wall time plus the steady clock's
// progress since then, so answers never go backwards.
const TClockBase& ClockBase()
{
    // A function-local static is initialised only once, even when several threads make the first
    // call together, so every thread sees the same base.
    static const TClockBase base{ QDateTime::currentDateTime(), std::chrono::steady_clock::now() };
    return base;
}

qint64 ElapsedMSecs()
{
    // Steady progress since the base; the steady clock does not go back, so this never shrinks
    // between calls.
    const auto elapsed = std::chrono::steady_clock::now() - ClockBase().Steady;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

bool CancelAsked(const TRunOptions& options)
{
    // The atomic flag is read first, and a relaxed load suffices because only its own value
    // matters; the callback runs only when there is no flag or it is false, so a set flag spares
    // the call.
    if (options.CancelFlag && options.CancelFlag->load(std::memory_order_relaxed))
        return true;
    return options.CancelCheck && options.CancelCheck();
}

// Ends the program and everything it started (it leads its own process group),
// first politely, then for good, and reaps it.
void EndProcessGroup(QProcess& process)
{
    // Read before any signal: a pid of 0 or less means no known process, and then only QProcess's
    // own kill and waits run.
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), SIGTERM);
    // 300 ms grace for a clean exit; after that SIGKILL goes to the group, and the wait of up to 5
    // s reaps the child.
    if (!process.waitForFinished(300)) {
        if (pid > 0)
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
        process.kill();
        process.waitForFinished(5000);
    }
}

bool IsPatternLetter(QChar c)
{
    // Letters with a meaning in the program's date patterns; as literals they are quoted.
    return c.isLetter();
}

} // namespace

void WriteLineToStandardError(const QString& line)
{
    // toLocal8Bit converts to the locale's encoding; the line break is appended to the bytes so
    // one fwrite writes the whole line.
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    // stderr may be buffered when redirected; flushing makes the line appear even when the program
    // stops right afterwards.
    std::fflush(stderr);
}

QDateTime GetPreciseNow()
{
    // Base wall time plus steady progress: a base at 10:00:00.000 and 1500 ms elapsed answer
    // 10:00:01.500, whatever the system clock reads now.
    return ClockBase().Wall.addMSecs(ElapsedMSecs());
}

std::int64_t GetNowMSecs()
{
    const TClockBase& base = ClockBase();
    // Day count with 1 January of year 1 as day 1: its Julian day 1721426 gives 1721426 - 1721426
    // + 1 = 1, so that date starts at 86400000 ms.
    const std::int64_t days = base.Wall.date().toJulianDay() - kJulianDayOfYearOne + 1;
    const std::int64_t start = days * kMSecsPerDay + base.Wall.time().msecsSinceStartOfDay();
    // Built from the base, not from GetPreciseNow, so only the steady elapsed value changes
    // between calls and the result cannot decrease.
    return start + ElapsedMSecs();
}

QString GetSystemDateTimeFormat()
{
    const QLocale locale = QLocale::system();
    // Each part is converted on its own; a short date "dd.MM.yy" and time "HH:mm" become
    // "dd.mm.yyyy hh:nn".
    return ConvertQtDateTimeFormat(locale.dateFormat(QLocale::ShortFormat)) + QLatin1Char(' ')
           + ConvertQtDateTimeFormat(locale.timeFormat(QLocale::ShortFormat));
}

QString ConvertQtDateTimeFormat(const QString& qtFormat)
{
    // Walks the pattern once, taking each run of equal letters as one field; quoted text and
    // letters without a field collect in `literal` and are written as one double-quoted block.
    // Example: "HH 'Uhr' mm" gives hh, a blank, "Uhr" in double quotes, a blank, nn.
    QString out;
    QString literal; // pending literal letters, written quoted
    auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            out += QLatin1Char('"') + literal + QLatin1Char('"');
            literal.clear();
        }
    };
    const qsizetype n = qtFormat.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = qtFormat.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted literal; '' stands for one quote.
            ++i;
            // A quote right after the opening one is an escaped quote: "dd'' MM" turns '' into a
            // literal ' and gives dd"'" mm.
            if (i < n && qtFormat.at(i) == QLatin1Char('\'')) {
                literal += QLatin1Char('\'');
                ++i;
                continue;
            }
            // Inside quotes everything up to the closing quote is literal; an unclosed quote takes
            // the rest of the pattern.
            while (i < n) {
                if (qtFormat.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && qtFormat.at(i + 1) == QLatin1Char('\'')) {
                        literal += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += qtFormat.at(i);
                ++i;
            }
            continue;
        }
        // Length of the run of the same letter starting at i: "yyyy" gives 4, "M" gives 1.
        qsizetype run = 1;
        while (i + run < n && qtFormat.at(i + run) == c)
            ++run;
        QString letters;
        switch (c.unicode()) {
        case 'd':
            // Day and month keep up to four letters, so "MMMM" (month name) stays "mmmm" and
            // longer runs are cut to four.
            letters = QString(qMin<qsizetype>(run, 4), QLatin1Char('d'));
            break;
        case 'M':
            letters = QString(qMin<qsizetype>(run, 4), QLatin1Char('m'));
            break;
        case 'y':
            // Every year run, "yy" included, becomes the four-digit "yyyy".
            letters = QStringLiteral("yyyy");
            break;
        case 'h':
        case 'H':
            // Qt's 12- and 24-hour letters both map to h; one or two letters are kept.
            letters = run >= 2 ? QStringLiteral("hh") : QStringLiteral("h");
            break;
        case 'm':
            // Qt's minutes use m, which the program uses for months, so minutes become n.
            letters = run >= 2 ? QStringLiteral("nn") : QStringLiteral("n");
            break;
        case 's':
            letters = run >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
            break;
        case 'z':
            letters = run >= 2 ? QStringLiteral("zzz") : QStringLiteral("z");
            break;
        case 't':
            // Nothing is written; a blank before it stays in `out` until the final trim.
            letters = QString();
            break; // time zone: no counterpart
        case 'A':
        case 'a': {
            // "AP"/"ap" or "A"/"a": the am/pm marker.
            qsizetype length = run;
            // A following P or p belongs to the marker and is consumed with it, so "AP" is one
            // field and not A plus a literal P.
            if (i + length < n
                && (qtFormat.at(i + length) == QLatin1Char('P') || qtFormat.at(i + length) == QLatin1Char('p')))
                ++length;
            letters = c == QLatin1Char('A') ? QStringLiteral("AM/PM") : QStringLiteral("am/pm");
            // Written here and the loop continues, because the marker can be longer than `run` and
            // the shared step after the switch advances only by run.
            flushLiteral();
            out += letters;
            i += length;
            continue;
        }
        default:
            // Other letters go to the quoted literal, since unquoted they could read as pattern
            // letters; digits, punctuation and blanks are written as they are, after any pending
            // literal.
            if (IsPatternLetter(c)) {
                literal += QString(run, c);
            } else {
                flushLiteral();
                out += QString(run, c);
            }
            i += run;
            continue;
        }
        // Pending literal text goes out before the field, keeping the input's order.
        flushLiteral();
        out += letters;
        i += run;
    }
    flushLiteral();
    // A dropped time zone leaves a trailing blank behind.
    return out.trimmed();
}

QStringList SplitParameters(const QString& parameters)
{
    // Splits on blanks and honours double quotes, without expanding variables or wildcards.
    return QProcess::splitCommand(parameters);
}

namespace {

// The program file that `file` names: itself when it holds a "/", else the
// file of that name on PATH. Answers rsFinished when it can be started.
TRunStatus ResolveProgram(const QString& file, QFileInfo& info)
{
    QString program = file;
    if (!file.isEmpty() && !file.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(file);
    info = QFileInfo(program);
    // An empty name skips the PATH search and fails here.
    if (program.isEmpty() || !info.exists() || info.isDir())
        return TRunStatus::rsNotFound;
    if (!info.isExecutable())
        return TRunStatus::rsNotStarted;
    return TRunStatus::rsFinished;
}

} // namespace

TRunStatus StartDetached(const QString& file, const QStringList& arguments)
{
    QFileInfo info;
    const TRunStatus status = ResolveProgram(file, info);
    if (status != TRunStatus::rsFinished)
        return status;
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setArguments(arguments);
    // The working folder is the program's own folder, not the caller's.
    process.setWorkingDirectory(info.absolutePath());
    // Input comes from the null device, so the detached program cannot wait on this process's
    // input.
    process.setStandardInputFile(QProcess::nullDevice());
    // The started process is not owned by this QProcess, so the object can be destroyed at once
    // without ending it.
    return process.startDetached() ? TRunStatus::rsFinished : TRunStatus::rsNotStarted;
}

TRunResult RunAndWait(const QString& file, const QStringList& arguments, const TRunOptions& options)
{
    TRunResult result;
    QFileInfo info;
    result.Status = ResolveProgram(file, info);
    if (result.Status == TRunStatus::rsNotFound)
        return result;
    if (result.Status == TRunStatus::rsNotStarted) {
        // From ResolveProgram, rsNotStarted means the file is not executable; the text names it.
        result.ErrorText = QStringLiteral("not executable: ") + info.filePath();
        return result;
    }

    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setArguments(arguments);
    process.setWorkingDirectory(options.WorkingFolder.isEmpty() ? info.absolutePath() : options.WorkingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    // Output nobody reads must not fill a pipe and stall the program.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Its own process group, so that ending it also ends what a script started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    // -1 waits without limit for the start; an exec failure is reported as rsNotStarted with Qt's
    // error text.
    if (!process.waitForStarted(-1)) {
        result.Status = TRunStatus::rsNotStarted;
        result.ErrorText = process.errorString();
        return result;
    }

    // At least 1 ms, so a zero or negative poll interval cannot spin with zero-length waits.
    const int step = qMax(1, options.PollIntervalMs);
    QElapsedTimer clock;
    clock.start();
    // Each round checks cancel, then the time limit, then waits at most one step. Example:
    // TimeoutMs 120 and step 50 wait about 50, 50, then the remaining 20, and the next round finds
    // nothing left and answers rsTimedOut.
    while (process.state() != QProcess::NotRunning) {
        if (CancelAsked(options)) {
            EndProcessGroup(process);
            result.Status = TRunStatus::rsCanceled;
            return result;
        }
        int wait = step;
        if (options.TimeoutMs >= 0) {
            const qint64 left = options.TimeoutMs - clock.elapsed();
            if (left <= 0) {
                EndProcessGroup(process);
                result.Status = TRunStatus::rsTimedOut;
                return result;
            }
            // The wait never runs past the limit.
            wait = static_cast<int>(qMin<qint64>(wait, left));
        }
        // True once the program has finished; false after the wait lets the loop check again. It
        // blocks without an event loop, so worker threads can call this.
        if (process.waitForFinished(wait))
            break;
    }
    // A program ended by a signal is a CrashExit; ExitCode then keeps its default.
    if (process.exitStatus() == QProcess::CrashExit) {
        result.Status = TRunStatus::rsCrashed;
        result.ErrorText = process.errorString();
        return result;
    }
    result.Status = TRunStatus::rsFinished;
    result.ExitCode = process.exitCode();
    return result;
}

} // namespace pyrax
