#pragma once
// The status bar at the bottom of the main window (place "FormStatusBar"):
// the program's only progress display. It tells which work the scheduler is
// executing, shows the hint of the control under the mouse between works,
// and offers one button, "Vorgang abbrechen", bound to the way of cancelling
// that fits the running work.

#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QWidget>

#include <functional>

namespace pyrax {

class TBusyIndicator;
class TVYXButton;
class THintDisplay;
class TVYXLabel;
class TVYXPanel;

class TFormStatusBar : public QWidget, public IAmForm, public IShowStatusHints, public IReadStateInfo {
    Q_OBJECT
public:
    // What the cancel button does now.
    enum class TCancelAction { caNone, caCancelAddingFiles, caCancelCheckingFileParameters, caCancelPreview };

    explicit TFormStatusBar(QWidget* parent = nullptr);
    ~TFormStatusBar() override;

    THintDisplay& HintDisplay() { return *FHintDisplay; }
    TCancelAction CancelAction() const { return FCancelAction; }
    // The cancel button's command for the state named `stateName`.
    static TCancelAction CancelActionFor(const QString& stateName);

    // The hint of the control under the mouse.
    void SetHintText(const QString& text) override;
    // Shows, as a hint, how many staging files of a killed run the last
    // folder walk removed; nothing when it removed none. Called when adding
    // files ends.
    void ReportLeftoversRemoved();
    const QString& HintText() const { return FHintText; }

    // What a hand-out of the state named `stateName` shows (empty: none runs).
    void ShowProgressOf(const QString& stateName);
    // Carries out the cancel button's command.
    void CancelClicked();

    void OnStateChanged() override;

private:
    THintDisplay* FHintDisplay = nullptr;
    TVYXPanel* FPnlStatus = nullptr;
    TBusyIndicator* FImgProgress = nullptr;
    TVYXLabel* FLblDescr = nullptr;
    TVYXButton* FBtnCancel = nullptr;
    TCancelAction FCancelAction = TCancelAction::caNone;
    QString FHintText;
};

// Registers the status bar's German texts.
void RegisterStatusBarTexts();

} // namespace pyrax
