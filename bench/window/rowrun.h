#pragma once
// One row of the window benchmark in one process: what the driver script
// hands it (fixture folder, profile, expected counts, limits), the measured
// span (time of each step, the window thread's longest silence, CPU time,
// resident memory) and the one report line it prints at the end. Each kind
// of row registers its script here with one line in its own file.

#include "bench/window/gauges.h"
#include "bench/window/script.h"
#include "runtime/system/messagedialog.h"

#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace pyrax::windowbench {

// What the driver script hands a row.
struct TRowArgs {
    QString Kind;            // the script to run ("write", "list", ...)
    QString Name;            // the row's name in the report ("write-10000")
    QString Folder;          // the fixture folder
    QString Profile;         // the profile the row works with
    int Files = 0;           // the files the folder holds
    int Changed = -1;        // the files the profile changes; -1: not checked
    QString Term;            // what the row searches or types
    int Steps = 0;           // repetitions inside the row (clicks, keys); 0: the row's own number
    double Limit = 180;      // seconds a measured wait may take before the row is cut
    double SetupLimit = 900; // seconds a wait before the measurement may take
};

// The message boxes a user would answer: each is noted with its time and
// answered at once (OK, or No to a question).
class TRecordingAnswerer : public IMessageAnswerer {
public:
    struct TMessage {
        QString Text;
        TClock::time_point At;
    };
    int AskMessageBox(const QString& text, const QString& caption, TMsgDlgType kind, TMsgButtonKind buttons) override;
    TApplyToAllAnswer AskApplyToAll(const QString& text, TMsgDlgButtons buttons, const QString& checkText) override;
    QList<TMessage> Messages() const;
    // The first message asked after `moment`, if any.
    std::optional<TMessage> FirstAfter(TClock::time_point moment) const;

private:
    void Note(const QString& text);
    mutable QMutex FLock;
    QList<TMessage> FMessages;
};

class TRowRun {
public:
    TRowRun(TRowArgs args, TClock::time_point processStart, TRecordingAnswerer& answers, QWidget* mainWindow);

    const TRowArgs& Args() const { return FArgs; }
    QWidget* MainWindow() const { return FMainWindow; }
    TRecordingAnswerer& Answers() { return FAnswers; }
    TClock::time_point ProcessStart() const { return FProcessStart; }

    // The measured span: from here the silence, the CPU time and the peak
    // of resident memory count; `fromProcessStart` counts the CPU time and
    // the memory from the process start instead (a row about the start).
    void BeginSpan(bool fromProcessStart = false);
    void EndSpan();
    // The window thread's longest silence since ResetSilence(), for a wait
    // outside the span (a window that opens); a span begins afresh.
    void ResetSilence() { FProbe.Reset(); }
    double SilenceMs() const { return FProbe.LongestMs(); }
    // One measured step (a click, a key) of the span, in milliseconds.
    void AddStep(double ms) { FSteps.push_back(ms); }
    // Names what the row does from now on ("letter-2", "shown-1"; no
    // spaces): the report names the part of the span in which the longest
    // silence began, and how far into it ("silent_at=letter-2+14ms").
    void Mark(const QString& what);
    // A fact for the report ("matched=812").
    void Note(const QString& key, const QString& value);
    // The row ran but its result is wrong (files not written, ...).
    void Fail(const QString& why);

    // The report line: "RESULT", then tab-separated key=value pairs.
    // `status` is "ok", "cut" or "error" (a failure noted with Fail wins
    // over "ok").
    QString ReportLine(const QString& status, const QString& why);

private:
    TRowArgs FArgs;
    TClock::time_point FProcessStart;
    TRecordingAnswerer& FAnswers;
    QWidget* FMainWindow;
    TSilenceProbe FProbe;
    bool FInSpan = false;
    double FCpuAtBegin = 0;
    double FSilenceMs = -1;
    QString FSilenceAt; // the mark in which the longest silence began, and how far into it
    std::vector<std::pair<TClock::time_point, QString>> FMarks;
    double FCpuSeconds = -1;
    double FPeakMiB = -1;
    double FEndMiB = -1;
    std::vector<double> FSteps;
    QStringList FNotes;
    QString FFailure;
};

// How the program is started for a row: as "pyrax" alone, "pyrax FOLDER" or
// "pyrax PROFILE".
enum class TStartWith { swNothing, swFolder, swProfile };

using TRowScript = TTask (*)(TRowRun& run);

struct TRowKind {
    const char* Name;
    TStartWith Start;
    TRowScript Script;
    const char* Description;
};

// Registers a kind of row (a static object in its file).
class TRowRegistration {
public:
    explicit TRowRegistration(const TRowKind& kind);
};
// The registered kind `name`, or null.
const TRowKind* FindRowKind(const QString& name);
// Every registered kind, by name.
std::vector<TRowKind> RowKinds();

} // namespace pyrax::windowbench
