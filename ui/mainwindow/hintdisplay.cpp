/*
 * Turns the scheduler's state names into status texts with an optional count, and drives the label
 * and busy picture from two timers. The text tick chooses between a fresh hint, the running
 * state's text or nothing; when nothing is left it switches itself off. The colour tick reads that
 * same on/off flag: while the text tick is on it darkens the label, afterwards it lightens it
 * until it has faded, then restores the colour and hides the label. Each text tick switches the
 * colour tick on again.
 */
#include "ui/mainwindow/hintdisplay.h"

#include "engine/processing/preview.h"
#include "engine/sources/sources.h"
#include "kit/base/dpi.h"
#include "kit/panels/label.h"
#include "runtime/system/countedtext.h"
#include "runtime/system/system.h"
#include "runtime/system/translation.h"
#include "ui/mainwindow/busyindicator.h"

namespace pyrax {
namespace {

constexpr const char16_t* kReading = u"Daten werden eingelesen";
constexpr const char16_t* kCanceling = u"Vorgang wird abgebrochen";
constexpr const char16_t* kClearing = u"Vorschauliste wird geleert";
constexpr const char16_t* kUpdating = u"Vorschauliste wird aktualisiert";
constexpr const char16_t* kPreview = u"Vorschau wird berechnet";
constexpr TCountedText kContent{ u"Inhalt: %s1 Datei", u"Inhalt: %s1 Dateien" };
constexpr const char16_t* kComputing = u"Änderungen werden berechnet";
// "%s1" is "<computed> / <files>"; the word takes the form of the file count.
constexpr TCountedText kFiles{ u"%s1 Datei", u"%s1 Dateien" };
constexpr const char16_t* kChecking = u"Dateiparameter werden geprüft";

// One row per state name: its text and which count, if any, is appended to it.
struct TStateText {
    const char16_t* State;
    const char16_t* Text;
    TProgressType Type;
};

// Searched linearly by ProgressEventOf; a name not listed here gets an empty event.
const TStateText kStateTexts[] = {
    { u"AddItems", kReading, TProgressType::pgtFileCount },
    { u"CalculateFullPreview", kComputing, TProgressType::pgtComputedCount },
    { u"CancelAddItems", kCanceling, TProgressType::pgtStatic },
    { u"CheckFileParameters", kChecking, TProgressType::pgtStatic },
    { u"ClearList", kClearing, TProgressType::pgtStatic },
    { u"UpdateList", kUpdating, TProgressType::pgtStatic },
    { u"CalculateSelPreview", kPreview, TProgressType::pgtStatic },
};

// Keeps a lightened channel in range, e.g. 250 + 8 = 258 gives 255.
int Bounded(int value)
{
    return qBound(0, value, 255);
}

} // namespace

// The static local's initialiser runs only once, so repeated calls register the texts a single
// time.
void RegisterHintDisplayTexts()
{
    static const bool done = [] {
        RegisterTexts({ kReading, kCanceling, kClearing, kUpdating, kPreview, kComputing, kChecking });
        RegisterTexts({ kContent, kFiles });
        return true;
    }();
    (void)done;
}

// Exact, case-sensitive match; the first matching row wins, and no match returns an empty text
// with the static type.
TProgressEvent ProgressEventOf(const QString& stateName)
{
    for (const TStateText& entry : kStateTexts) {
        if (stateName == QStringView(entry.State))
            return { QString::fromUtf16(entry.Text), entry.Type };
    }
    return {};
}

QString ProgressLabelText(const TProgressEvent& event, int fileCount, const QString& computedProgress)
{
    if (event.Text.isEmpty())
        return {};
    // Registers here as well, because this function can be called without a THintDisplay being
    // built first.
    RegisterHintDisplayTexts();
    QString text = Tr(event.Text);
    switch (event.Type) {
    case TProgressType::pgtFileCount:
        text += QStringLiteral(" - ") + TrCounted(kContent, fileCount);
        break;
    case TProgressType::pgtComputedCount: {
        // "<computed> / <files>": the word follows the number of files.
        const qint64 files = computedProgress.section(u'/', -1).trimmed().toLongLong();
        text += QStringLiteral(" [ ") + TrCounted(kFiles, files, { computedProgress }) + QStringLiteral(" ]");
        break;
    }
    case TProgressType::pgtStatic:
        break;
    }
    return text;
}

QColor DarkenStep(const QColor& color)
{
    // Subtracts only while every channel is above its step, so no channel goes below 0:
    // (100,100,100) becomes (92,91,90); once a channel reaches its limit the colour stays the
    // same.
    if (color.red() > 7 && color.green() > 8 && color.blue() > 9)
        return QColor(color.red() - 8, color.green() - 9, color.blue() - 10);
    return color;
}

QColor LightenStep(const QColor& color)
{
    return QColor(Bounded(color.red() + 8), Bounded(color.green() + 9), Bounded(color.blue() + 10));
}

THintDisplay::THintDisplay(TBusyIndicator* image, TCustomVYXLabel* label, QObject* parent)
    : QObject(parent)
    , FImage(image)
    , FLabel(label)
    , FLabelFontColor(label->FontColor())
{
    RegisterHintDisplayTexts();
    FTimerText.setInterval(kTickMs);
    FTimerFade.setInterval(kTickMs);
    connect(&FTimerText, &QTimer::timeout, this, [this] { TextTick(); });
    connect(&FTimerFade, &QTimer::timeout, this, [this] { ColorTick(); });
    // A missing singleton gives 0 files or "0 / 0" in place of a count.
    FFileCount = [] {
        const TSources* sources = TSources::Instance();
        return sources ? sources->GetCountInfo().FileCount : 0;
    };
    FComputed = [] {
        const TPreview* preview = TPreview::Instance();
        return preview ? preview->GetProgress() : QStringLiteral("0 / 0");
    };
    // Puts the hint start 5000 ms in the past, so HintShowing is false at start.
    FHintStart = Now() - kHintMs;
    FImage->setFixedWidth(0);
    FImage->hide();
    // Both ticks run from the start: the form's placeholder text fades away.
    SwitchTextTick(true);
    SwitchColorTick(true);
}

int64_t THintDisplay::Now() const
{
    return FClock ? FClock() : GetNowMSecs();
}

void THintDisplay::SetClock(TClock clock)
{
    FClock = std::move(clock);
    // Measures the start again with the new clock, so no hint counts as showing afterwards.
    FHintStart = Now() - kHintMs;
}

void THintDisplay::SetCounts(TFileCount fileCount, TComputedProgress computed)
{
    FFileCount = std::move(fileCount);
    FComputed = std::move(computed);
}

void THintDisplay::SetManualTicks(bool manual)
{
    FManual = manual;
    // The on/off flags stay as they are, so turning manual mode off restarts exactly the timers
    // that were on.
    if (manual) {
        FTimerText.stop();
        FTimerFade.stop();
    } else {
        SwitchTextTick(FTextTickOn);
        SwitchColorTick(FColorTickOn);
    }
}

void THintDisplay::SwitchTextTick(bool on)
{
    // Recorded even in manual mode, because ColorTick reads this flag to choose between darkening
    // and lightening.
    FTextTickOn = on;
    if (FManual)
        return;
    // The isActive check keeps a timer that is already running from being restarted.
    if (on && !FTimerText.isActive())
        FTimerText.start();
    else if (!on)
        FTimerText.stop();
}

void THintDisplay::SwitchColorTick(bool on)
{
    FColorTickOn = on;
    if (FManual)
        return;
    if (on && !FTimerFade.isActive())
        FTimerFade.start();
    else if (!on)
        FTimerFade.stop();
}

void THintDisplay::SetNewProgressEvent(const QString& stateName)
{
    const TProgressEvent event = ProgressEventOf(stateName);
    FProgressText = event.Text;
    FProgressType = event.Type;
    if (!FProgressText.isEmpty())
        SwitchTextTick(true);
}

void THintDisplay::SetNewHint(const QString& text)
{
    // A hint is taken when it differs from the one handed last: moving back
    // onto the same control shows its hint again only after another
    // control's hint (or none) came between.
    if (text != FLastHint && !text.isEmpty()) {
        FHintText = text;
        FHintStart = Now();
        SwitchTextTick(true);
    }
    // An empty hint is also stored here, so returning to the same control later counts as a new
    // hint.
    FLastHint = text;
    FHintEmpty = text.isEmpty();
}

bool THintDisplay::HintShowing() const
{
    // Start 1000 and now 5999 gives 4999 < 5000, so the hint is showing; at 6000 it is not.
    return !FHintEmpty && Now() - FHintStart < kHintMs;
}

void THintDisplay::TextTick()
{
    SwitchColorTick(true);
    const bool busy = !FProgressText.isEmpty();
    FImage->setFixedWidth(busy ? ScaleForDpi(kImageWidth) : 0);
    FImage->setVisible(busy);
    FImage->SetAnimated(busy);
    // A fresh hint takes priority over the progress text for its 5000 ms.
    if (HintShowing()) {
        FLabel->SetCaption(FHintText);
    } else if (busy) {
        const TProgressEvent event{ FProgressText, FProgressType };
        // A count is fetched only for the type that shows it.
        const int files = FProgressType == TProgressType::pgtFileCount && FFileCount ? FFileCount() : 0;
        const QString computed =
            FProgressType == TProgressType::pgtComputedCount && FComputed ? FComputed() : QString();
        FLabel->SetCaption(ProgressLabelText(event, files, computed));
    } else {
        // Nothing is left to show: the text tick stops, and ColorTick then lightens the label.
        SwitchTextTick(false);
    }
}

void THintDisplay::ColorTick()
{
    if (FTextTickOn) {
        FLabel->setVisible(true);
        FLabel->SetFontColor(DarkenStep(FLabel->FontColor()));
        return;
    }
    const QColor lighter = LightenStep(FLabel->FontColor());
    FLabel->SetFontColor(lighter);
    // Blue 170 becomes 180, which is above 173, so the fade ends.
    if (lighter.blue() > kFadedBlue) {
        SwitchColorTick(false);
        FLabel->SetFontColor(FLabelFontColor);
        FLabel->setVisible(false);
        FHintText.clear();
    }
}

} // namespace pyrax
