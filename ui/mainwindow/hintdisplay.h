#pragma once
// The status bar's display: which work the scheduler is executing, with a
// running count where there is one and the busy picture, and in between, for
// five seconds, the hint of the control under the mouse. The text comes up in
// the label's colour and darkens while it is shown, then fades towards white
// and disappears.
//
// Two ticks of 50 ms drive it: the text tick chooses the text, the colour tick
// fades it. Tests stop the timers and call the ticks themselves with a clock
// of their own.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtGui/QColor>

#include <cstdint>
#include <functional>

namespace pyrax {

class TBusyIndicator;
class TCustomVYXLabel;

enum class TProgressType { pgtStatic, pgtFileCount, pgtComputedCount };

// The text of a running state and what is added to it.
struct TProgressEvent {
    QString Text; // German; empty: nothing to show
    TProgressType Type = TProgressType::pgtStatic;
};
// The progress of the state named `stateName` (empty: none).
TProgressEvent ProgressEventOf(const QString& stateName);
// The label's text for a progress: the translated text, and for the counting
// types " - Inhalt: <files> Dateien" or " [ <progress> Dateien ]".
QString ProgressLabelText(const TProgressEvent& event, int fileCount, const QString& computedProgress);

// One fade step of a colour: darker by 8, 9 and 10 while every part stays
// above 7, 8 and 9; lighter by 8, 9 and 10, each part at most 255.
QColor DarkenStep(const QColor& color);
QColor LightenStep(const QColor& color);

class THintDisplay : public QObject {
public:
    static constexpr int kTickMs = 50;
    static constexpr int64_t kHintMs = 5000;
    static constexpr int kImageWidth = 56; // design pixels
    // While the colour fades out, it stops once blue is above this.
    static constexpr int kFadedBlue = 173;

    using TClock = std::function<int64_t()>;
    using TFileCount = std::function<int()>;
    using TComputedProgress = std::function<QString()>;

    // Shows the busy picture in `image` and the texts in `label` (both not
    // owned); both timers are created, the shown hint begins 5000 ms in the past.
    THintDisplay(TBusyIndicator* image, TCustomVYXLabel* label, QObject* parent = nullptr);

    // A state was handed out (`stateName` empty: none runs).
    void SetNewProgressEvent(const QString& stateName);
    // The hint of the control under the mouse (empty: one without a hint).
    void SetNewHint(const QString& text);

    // Whether a hint is showing now: the last hint handed was not empty and
    // began less than 5000 ms ago.
    bool HintShowing() const;
    const QString& HintText() const { return FHintText; }
    bool TextTickOn() const { return FTextTickOn; }
    bool ColorTickOn() const { return FColorTickOn; }

    // The ticks (what the timers run).
    void TextTick();
    void ColorTick();

    // Tests: the clock, the counts, and ticks driven by hand (timers off).
    void SetClock(TClock clock);
    void SetCounts(TFileCount fileCount, TComputedProgress computed);
    void SetManualTicks(bool manual);

private:
    int64_t Now() const;
    void SwitchTextTick(bool on);
    void SwitchColorTick(bool on);

    TBusyIndicator* FImage;
    TCustomVYXLabel* FLabel;
    QTimer FTimerText;
    QTimer FTimerFade;
    bool FTextTickOn = false;
    bool FColorTickOn = false;
    bool FManual = false;
    QColor FLabelFontColor;
    QString FProgressText;
    TProgressType FProgressType = TProgressType::pgtStatic;
    QString FLastHint;
    QString FHintText;
    bool FHintEmpty = true;
    int64_t FHintStart = 0;
    TClock FClock;
    TFileCount FFileCount;
    TComputedProgress FComputed;
};

// Registers the display's German texts.
void RegisterHintDisplayTexts();

} // namespace pyrax
