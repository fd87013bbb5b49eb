// Writing from the tasks window against the run without a window, on the
// same files: the whole program is started in this process (main window,
// file list, action list, tasks window), a tree of small text files is added
// as a drop adds it, one replace action is put into the action list, and the
// tasks window writes them (zip backup on unless --nobackup). Measured:
// - the tasks window from "Start" to "Schließen";
// - from "Schließen" shown until the scheduler has nothing left to do (the
//   file check and the refilled lists after a run);
// - the longest time the window's thread did not answer during each: a
//   thread posts a queued call to it every 10 ms and notes how long each
//   waited;
// - the executable without a window (-onerrorskip) on a fresh copy of the
//   same tree, with the same action.
//
//   ui_taskswriting_bench [--files N] [--changed M] [--nobackup] [--dir FOLDER]
//                         [--exe build/app/pyrax] [--runs R]
//
// The tree, the data folder and the backups live in a temporary folder on
// tmpfs (/dev/shm) unless --dir names another. Platform: QT_QPA_PLATFORM
// (offscreen when unset; run under xvfb-run with QT_QPA_PLATFORM=xcb for a
// real X server).
#include "engine/actions/actionlist.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/operations/sertypes.h"
#include "engine/output/outputmanager.h"
#include "engine/sources/sources.h"
#include "kit/buttons/button.h"
#include "ui/shell/engineinstances.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"
#include "ui/writing/tasks.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include <time.h>

namespace {

using namespace pyrax;
using TClock = std::chrono::steady_clock;

struct TOptionsOfRun {
    int Files = 10000;
    int Changed = -1; // all
    bool Backup = true;
    QString Dir;
    QString Exe;
    int Runs = 1;
};

// `count` files of about 2 KB in folders of 50; the first `changed` of every
// `count` (spread evenly) hold the search term "alt".
void MakeTree(const QString& root, int count, int changed)
{
    const QByteArray plain = "Eine Zeile ohne den Suchbegriff, nur damit die Datei etwas Text bekommt.\r\n";
    const QByteArray withTerm = "Eine Zeile mit dem alten Begriff alt und noch einmal alt darin.\r\n";
    for (int i = 0; i < count; ++i) {
        const QString folder = root + QStringLiteral("/d%1").arg(i / 50, 4, 10, QLatin1Char('0'));
        if (i % 50 == 0)
            QDir().mkpath(folder);
        // Spread the changed files over the list.
        const bool change =
            changed > 0
            && (static_cast<long long>(i) * changed / count != static_cast<long long>(i + 1) * changed / count);
        QByteArray text;
        for (int line = 0; line < 28; ++line)
            text += (change && line % 9 == 4) ? withTerm : plain;
        QFile file(folder + QStringLiteral("/f%1.txt").arg(i, 6, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            std::exit(1);
        }
    }
}

void WriteProfile(const QString& path)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Profile>
  <Info><Version>3</Version></Info>
  <Actions>
    <Item>
      <OpType>otTextReplace</OpType>
      <Checked>True</Checked>
      <ActionType>tatAction</ActionType>
      <FrameL><TTextOcsData>
        <OpPartType>optReplaceText</OpPartType><Text>YWx0</Text>
        <IgnoreCase>False</IgnoreCase><Regex>False</Regex><OcrType>octAll</OcrType>
      </TTextOcsData></FrameL>
      <FrameR><TTextOcsData>
        <OpPartType>optReplaceTextWithText</OpPartType><Text>bmV1</Text>
      </TTextOcsData></FrameR>
    </Item>
  </Actions>
</Profile>
)";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        std::exit(1);
}

// No work waits, runs, or would be picked next.
bool Idle()
{
    const TActionStates& states = TActionStates::Instance();
    return states.ActionToExecute().isEmpty() && !states.IsAnyRunning() && !TActionHandler::Instance().SelectNext();
}

// The longest time one event took the window's thread, in its own CPU time
// (so a busy machine that delays the thread does not count), the time of
// events it handled in nested loops left out.
class TTimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        const qint64 start = ThreadCpuNs();
        FNested.push_back(0);
        const bool result = QApplication::notify(receiver, event);
        const qint64 total = ThreadCpuNs() - start;
        const qint64 own = total - FNested.back();
        FNested.pop_back();
        if (!FNested.empty())
            FNested.back() += total;
        FLongest = std::max(FLongest, own);
        return result;
    }
    // In ms, since the last call.
    double TakeLongest() { return static_cast<double>(std::exchange(FLongest, 0)) / 1e6; }
    // Runs `loop`; its whole time counts as nested in the event that runs it.
    void RunNested(QEventLoop& loop)
    {
        const qint64 start = ThreadCpuNs();
        const qint64 notifiedBefore = FNested.empty() ? 0 : FNested.back();
        loop.exec();
        if (!FNested.empty())
            FNested.back() = notifiedBefore + (ThreadCpuNs() - start);
    }

private:
    static qint64 ThreadCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    std::vector<qint64> FNested;
    qint64 FLongest = 0;
};

// Runs the event loop until `done` holds.
void WaitUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    if (!done())
        static_cast<TTimedApplication*>(QCoreApplication::instance())->RunNested(loop);
}

// Posts a queued call to the main thread every 10 ms and keeps the longest
// wait of one since the last Take.
class TProbe {
public:
    explicit TProbe(QObject* mainThread) : FMain(mainThread)
    {
        FThread = std::thread([this] {
            while (!FStop.load()) {
                const auto posted = TClock::now();
                QMetaObject::invokeMethod(
                    FMain,
                    [this, posted] {
                        const auto waited =
                            std::chrono::duration_cast<std::chrono::microseconds>(TClock::now() - posted);
                        long long was = FLongest.load();
                        while (waited.count() > was && !FLongest.compare_exchange_weak(was, waited.count())) {}
                    },
                    Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~TProbe()
    {
        FStop.store(true);
        FThread.join();
    }
    // The longest wait in ms since the last call.
    double Take() { return static_cast<double>(FLongest.exchange(0)) / 1000.0; }

private:
    QObject* FMain;
    std::atomic<bool> FStop{ false };
    std::atomic<long long> FLongest{ 0 };
    std::thread FThread;
};

TSerInfo* AddReplaceAction()
{
    TSerInfo* action = TOpActionList::Instance()->InsertNewAction(TOperationType::otTextReplace);
    auto* left = dynamic_cast<TTextOcsData*>(action->FrameLeft());
    auto* right = dynamic_cast<TTextOcsData*>(action->FrameRight());
    left->FText = QStringLiteral("alt");
    left->FIgnoreCase = false;
    left->FOcrType = TOccurrenceType::octAll;
    right->FText = QStringLiteral("neu");
    TOpActionList* list = TOpActionList::Instance();
    if (IAmOpFrame* frame = list->OpFrameLeft())
        frame->Load(*left);
    if (IAmOpFrame* frame = list->OpFrameRight())
        frame->Load(*right);
    return action;
}

double Seconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    TOptionsOfRun options;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        const auto next = [&] { return i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString(); };
        if (arg == "--files")
            options.Files = next().toInt();
        else if (arg == "--changed")
            options.Changed = next().toInt();
        else if (arg == "--nobackup")
            options.Backup = false;
        else if (arg == "--dir")
            options.Dir = next();
        else if (arg == "--exe")
            options.Exe = next();
        else if (arg == "--runs")
            options.Runs = next().toInt();
    }
    if (options.Changed < 0 || options.Changed > options.Files)
        options.Changed = options.Files;

    const QString base = options.Dir.isEmpty() ? QStringLiteral("/dev/shm") : options.Dir;
    QTemporaryDir work(base + QStringLiteral("/pyrax-taskswriting-XXXXXX"));
    if (!work.isValid())
        return 1;
    const QByteArray home = (work.path() + QStringLiteral("/home")).toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(home) + QStringLiteral("/.runtime"));
    setenv("HOME", home.constData(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/.runtime").constData(), 1);
    QFile::setPermissions(QString::fromLocal8Bit(home) + QStringLiteral("/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TTimedApplication app(argc, argv);
    const QString exe =
        options.Exe.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../app/pyrax") : options.Exe;

    std::printf("%d files, %d changed, backup %s, on %s, platform %s\n", options.Files, options.Changed,
                options.Backup ? "on" : "off", qPrintable(work.path()), qPrintable(QApplication::platformName()));

    // The run without a window, on its own copy.
    if (QFile::exists(exe)) {
        const QString profile = work.path() + QStringLiteral("/Replace.PyxProfile");
        WriteProfile(profile);
        for (int run = 0; run < options.Runs; ++run) {
            const QString tree = work.path() + QStringLiteral("/cli%1").arg(run);
            MakeTree(tree, options.Files, options.Changed);
            QStringList arguments{ QStringLiteral("-profilefilename"), profile, QStringLiteral("-onerrorskip") };
            if (!options.Backup)
                arguments << QStringLiteral("-nobackup");
            arguments << tree;
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QElapsedTimer timer;
            timer.start();
            process.start(exe, arguments);
            process.waitForFinished(-1);
            std::printf("without a window: %.3f s (exit %d)\n", Seconds(timer), process.exitCode());
            QDir(tree).removeRecursively();
        }
    } else {
        std::printf("no executable at %s: the run without a window is left out\n", qPrintable(exe));
    }

    TProgramRun program{ {} };
    program.Start();
    QWidget* main = program.MainWindow();
    main->resize(1300, 900);
    main->show();
    WaitUntil(Idle);
    AddReplaceAction();
    QObject mainThread;
    TProbe probe(&mainThread);

    for (int run = 0; run < options.Runs; ++run) {
        const QString tree = work.path() + QStringLiteral("/tree%1").arg(run);
        MakeTree(tree, options.Files, options.Changed);
        QElapsedTimer adding;
        adding.start();
        probe.Take();
        app.TakeLongest();
        AddFilesAndFolders({ tree });
        WaitUntil([&] {
            const TSources* sources = TSources::Instance();
            return sources && sources->List().size() >= options.Files && Idle();
        });
        std::printf("adding the files: %.3f s, longest wait %.1f ms, longest event %.1f ms\n", Seconds(adding),
                    probe.Take(), app.TakeLongest());

        auto* tasks = FormAs<TFormTasks>(TFormId::fiTasks);
        auto* button = tasks->findChild<TVYXButton*>(QStringLiteral("btnCancel"));
        QElapsedTimer writing;
        double writingSeconds = 0;
        double writingWait = 0;
        double writingEvent = 0;
        QElapsedTimer opening;
        QTimer::singleShot(0, tasks, [&] {
            // As a user who reads the window before pressing "Start": what
            // opening it plans has run.
            WaitUntil(Idle);
            std::printf("opening the tasks window until idle: %.3f s, longest wait %.1f ms, longest event %.1f ms\n",
                        Seconds(opening), probe.Take(), app.TakeLongest());
            TOutputOptionChoice choice = tasks->Choice();
            choice.BackupToZip = options.Backup;
            tasks->SetChoice(choice);
            probe.Take();
            app.TakeLongest();
            writing.start();
            button->ClickByKeyboard();
            WaitUntil([&] { return tasks->Phase() == TFormTasks::TPhase::phEnded; });
            writingSeconds = Seconds(writing);
            writingWait = probe.Take();
            writingEvent = app.TakeLongest();
            button->ClickByKeyboard();
        });
        probe.Take();
        app.TakeLongest();
        opening.start();
        TMessenger::Instance().InformReceivers(MSG_SHOW_TASKS);
        QElapsedTimer after;
        after.start();
        WaitUntil(Idle);
        const double afterSeconds = Seconds(after);
        const double afterWait = probe.Take();
        const double afterEvent = app.TakeLongest();
        const TOutputCounts counts = CountOutputs(TEngineInstances::Instance()->OutputManager().List());
        std::printf(
            "tasks window, Start to Schließen: %.3f s, longest wait %.1f ms, longest event %.1f ms (%d written, "
            "%d unchanged, %d failed)\n",
            writingSeconds, writingWait, writingEvent, counts.Written, counts.Unchanged, counts.Failed);
        std::printf("after the run until idle: %.3f s, longest wait %.1f ms, longest event %.1f ms\n", afterSeconds,
                    afterWait, afterEvent);
        // The next run starts from an empty list.
        TActionStates::Instance().ClearList().MarkAsPlanned();
        WaitUntil(Idle);
        QDir(tree).removeRecursively();
    }
    return 0;
}
