#pragma once
// The tasks window: writes the edited files of the file list. It opens
// modally on MSG_SHOW_TASKS (the header's "Speichern..."). Its page
// "Ausgabeeinstellungen" chooses how this run writes (over the files with or
// without a zip backup, or as new files beside them); "Start" plans the
// writing, and the page "Ausgabe" shows the progress, the result and the
// output list (the output list window sits on it). The button runs through
// three phases: "Start", "Abbrechen" while files are written, "Schließen".
// The files are written on the output manager's worker: the window stays
// responsive and its settings rest. Closing is refused while files are
// written (Escape, the close box, "Abbrechen"): after the run the window
// stays with "Schließen" and the output list, so the user sees which files
// were written, skipped or failed.
//
// The choices apply to this run only: the output manager's type and backup
// kind are set when the window opens and when a choice changes; a
// command-line run never shows the window and writes with its own settings.

#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/output/outputinfo.h"
#include "ui/shell/forminterfaces.h"
#include "ui/writing/outputoptions.h"

#include <QtWidgets/QDialog>

#include <optional>
#include <utility>

class QCheckBox;
class QLabel;
class QProgressBar;
class QRadioButton;

namespace pyrax {

class TSourceInfoRoot;

class TPager;
class TVYXButton;

class TFormTasks : public QDialog, public IAmForm, public IReceiveMessages, public IReadStateInfo {
    Q_OBJECT
public:
    enum class TPhase { phStart, phWriting, phEnded };

    explicit TFormTasks(QWidget* parent = nullptr);
    ~TFormTasks() override;

    // What opening does before the window shows: the preview keeps its state
    // and rests (MSG_SAVE_PREVIEW_STATE), the settings page, "Start", the
    // output list built afresh (MSG_BUILD_OUTPUT_LIST), the choices applied.
    void Prepare();
    // Prepare, then shows the window modally.
    void ShowTasks();

    TPhase Phase() const { return FPhase; }
    // The choices as the output manager gets them.
    TOutputOptionChoice Choice() const;
    // Sets the choices' controls and applies them.
    void SetChoice(const TOutputOptionChoice& choice);

    // MSG_SHOW_TASKS opens the window; MSG_OUTPUT_STARTED and
    // MSG_OUTPUT_FINISHED follow the run; MSG_SETTINGS_LOADED takes the size.
    // MSG_SOURCE_LIST_REBUILT builds the output list afresh until the run
    // has begun: no file that left the shown list is written.
    void OnMessage(const TMsgInfo& msg) override;
    // Tells while the shown list is due to change (the writing waits for it).
    void OnStateChanged() override;
    void AfterLanguageChanged() override;
    void StoreSettings(TSettings& settings) const override;

public slots:
    // Refused while files are written. Otherwise the preview takes its state
    // back (MSG_RESTORE_PREVIEW_STATE) and surplus backups are deleted
    // (MSG_LIMIT_BACKUPS).
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void ApplyOutputOptions();
    void ButtonClicked();
    void Start();
    void SetPhase(TPhase phase);
    void Progress(int percent);
    void Finished(TOutputResult result);
    void UpdateStartAvailability();

    TPhase FPhase = TPhase::phStart;
    // Between Prepare and the closing steps.
    bool FOpen = false;
    // The store whose dropped items are kept while the window is open.
    TSourceInfoRoot* FHeldItems = nullptr;
    // How the last run ended, for the status text.
    std::optional<std::pair<TOutputResult, TOutputCounts>> FOutcome;

    TPager* FPcOutput = nullptr;
    QWidget* FTbsSettings = nullptr;
    QWidget* FTbsOutput = nullptr;
    QRadioButton* FRbtnOverwrite = nullptr;
    QRadioButton* FRbtnNewFilename = nullptr;
    QLabel* FLblNameScheme = nullptr;
    QCheckBox* FChkBackupToZip = nullptr;
    QCheckBox* FChkOverwrite = nullptr;
    QLabel* FLblNothingToWrite = nullptr;
    QLabel* FLblListUpdating = nullptr;
    QWidget* FPnlStatus = nullptr;
    QProgressBar* FPbProgress = nullptr;
    QLabel* FImgSuccess = nullptr;
    QLabel* FLblStatus = nullptr;
    TVYXButton* FBtnCancel = nullptr;
};

// Registers the window's German texts.
void RegisterTasksTexts();

} // namespace pyrax
