/*
 * Holds one row's run. The answerer notes each message box with its time under a lock and answers
 * it at once. TRowRun gathers steps, marks, notes and a failure between BeginSpan and EndSpan, and
 * turns them into one tab-separated report line. A static map filled by TRowRegistration objects
 * lets the driver find a row's script by name.
 */
#include "bench/window/rowrun.h"

#include <QtCore/QMutexLocker>

#include <map>

namespace pyrax::windowbench {
namespace {

std::map<QString, TRowKind>& Kinds()
{
    // A function-local static is built on first use, so registrations from static objects in other
    // files always find it, whatever order the files initialize in.
    static std::map<QString, TRowKind> kinds;
    return kinds;
}

QString Number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

// --- TRecordingAnswerer ---------------------------------------------------------------

int TRecordingAnswerer::AskMessageBox(const QString& text, const QString&, TMsgDlgType, TMsgButtonKind buttons)
{
    Note(text);
    // OK-style boxes get OK, yes/no questions get No, and any other kind gets Cancel.
    switch (buttons) {
    case TMsgButtonKind::mbkOk:
    case TMsgButtonKind::mbkOkCancel:
        return kIdOk;
    case TMsgButtonKind::mbkYesNo:
    case TMsgButtonKind::mbkYesNoCancel:
        return kIdNo;
    default:
        return kIdCancel;
    }
}

TApplyToAllAnswer TRecordingAnswerer::AskApplyToAll(const QString& text, TMsgDlgButtons buttons, const QString&)
{
    Note(text);
    return TApplyToAllAnswer{ buttons.contains(TMsgDlgBtn::mbNo) ? mrNo : mrOk, false };
}

void TRecordingAnswerer::Note(const QString& text)
{
    // The lock lets Messages and FirstAfter read while boxes are being noted.
    const QMutexLocker locker(&FLock);
    FMessages.append(TMessage{ text, TClock::now() });
}

QList<TRecordingAnswerer::TMessage> TRecordingAnswerer::Messages() const
{
    const QMutexLocker locker(&FLock);
    return FMessages;
}

std::optional<TRecordingAnswerer::TMessage> TRecordingAnswerer::FirstAfter(TClock::time_point moment) const
{
    const QMutexLocker locker(&FLock);
    for (const TMessage& message : FMessages) {
        if (message.At >= moment)
            return message;
    }
    return std::nullopt;
}

// --- TRowRun --------------------------------------------------------------------------

TRowRun::TRowRun(TRowArgs args, TClock::time_point processStart, TRecordingAnswerer& answers, QWidget* mainWindow)
    : FArgs(std::move(args))
    , FProcessStart(processStart)
    , FAnswers(answers)
    , FMainWindow(mainWindow)
{
}

void TRowRun::BeginSpan(bool fromProcessStart)
{
    FInSpan = true;
    FProbe.Reset();
    FMarks.clear();
    FSilenceAt.clear();
    // The "span" mark lets a silence that starts before any named mark still be placed.
    Mark(QStringLiteral("span"));
    // From the process start, the CPU base is 0 so getrusage's total counts, and the peak is not
    // reset.
    FCpuAtBegin = fromProcessStart ? 0 : ProcessCpuSeconds();
    if (!fromProcessStart)
        ResetPeakResident();
}

void TRowRun::EndSpan()
{
    // A second call, from ReportLine after the row's own EndSpan, keeps the first results.
    if (!FInSpan)
        return;
    FInSpan = false;
    FSilenceMs = FProbe.LongestMs();
    const TClock::time_point from = FProbe.LongestFrom();
    // Takes the newest mark at or before the silence's start. With letter-2 at 100 ms, counted-2
    // at 130 ms and a silence from 114 ms, this gives "letter-2+14ms". With no silence measured,
    // no mark qualifies and silent_at is left out.
    for (auto mark = FMarks.rbegin(); mark != FMarks.rend(); ++mark) {
        if (mark->first <= from) {
            FSilenceAt = QStringLiteral("%1+%2ms").arg(mark->second, Number(MsBetween(mark->first, from), 0));
            break;
        }
    }
    FCpuSeconds = ProcessCpuSeconds() - FCpuAtBegin;
    FPeakMiB = PeakResidentMiB();
    FEndMiB = ResidentMiB();
}

void TRowRun::Mark(const QString& what)
{
    FMarks.emplace_back(TClock::now(), what);
}

void TRowRun::Note(const QString& key, const QString& value)
{
    FNotes << key + u'=' + value;
}

void TRowRun::Fail(const QString& why)
{
    // Only the first failure is kept.
    if (FFailure.isEmpty())
        FFailure = why;
}

QString TRowRun::ReportLine(const QString& status, const QString& why)
{
    // A span cut short still tells what it measured until then.
    EndSpan();
    // A failure only turns "ok" into "failed". "cut" and "error" keep their own why.
    const bool failed = status == u"ok" && !FFailure.isEmpty();
    QStringList fields{ QStringLiteral("RESULT"), QStringLiteral("row=") + FArgs.Name,
                        QStringLiteral("status=") + (failed ? QStringLiteral("failed") : status) };
    QStringList steps;
    // Steps 12.34 and 8 become "12.3,8.0".
    for (const double ms : FSteps)
        steps << Number(ms, 1);
    fields << QStringLiteral("steps_ms=") + steps.join(u',');
    fields << QStringLiteral("silent_ms=") + Number(FSilenceMs, 1);
    if (!FSilenceAt.isEmpty())
        fields << QStringLiteral("silent_at=") + FSilenceAt;
    fields << QStringLiteral("cpu_s=") + Number(FCpuSeconds, 2);
    fields << QStringLiteral("rss_peak_mib=") + Number(FPeakMiB, 0);
    fields << QStringLiteral("rss_end_mib=") + Number(FEndMiB, 0);
    fields << FNotes;
    const QString reason = failed ? FFailure : why;
    // Tabs and line breaks in the reason become spaces, so the line stays one line of
    // tab-separated fields.
    if (!reason.isEmpty())
        fields << QStringLiteral("why=") + QString(reason).replace(u'\t', u' ').replace(u'\n', u' ');
    return fields.join(u'\t');
}

// --- Registry ---------------------------------------------------------------------------

TRowRegistration::TRowRegistration(const TRowKind& kind)
{
    // emplace keeps an existing entry, so a second kind with the same name is ignored.
    Kinds().emplace(QString::fromLatin1(kind.Name), kind);
}

const TRowKind* FindRowKind(const QString& name)
{
    const auto found = Kinds().find(name);
    return found == Kinds().end() ? nullptr : &found->second;
}

std::vector<TRowKind> RowKinds()
{
    std::vector<TRowKind> kinds;
    // The map is ordered, so kinds come sorted by name.
    for (const auto& [name, kind] : Kinds())
        kinds.push_back(kind);
    return kinds;
}

} // namespace pyrax::windowbench
