#pragma once
// The main window: the first window created and the one the user closes to
// end the program. It hosts the other windows: the header bar at the top,
// the preview below it, and in the lower area the pages "Dateien" (the file
// list) and "Aktionen" (the action list beside the action settings), with the
// status bar beneath. Its own work: booking the files and the profile named
// on the command line once the window is up, accepting files dropped from a
// file manager, switching between the free text and the file list with the
// check box on the "Dateien" tab, the counters of changed and filtered files,
// the hints of the controls under the mouse, the online help on F1, and the
// ordered close.

#include "engine/actions/actionlist.h"
#include "engine/app/commandlinesorting.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "ui/shell/forminterfaces.h"

#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <optional>

class QCheckBox;
class QSplitter;

namespace pyrax {

class TPager;
class TVyxHints;
class TVYXLabel;
class TVYXPanel;

class TFormMain : public QWidget, public IAmForm, public IReceiveMessages, public IReadStateInfo {
    Q_OBJECT
public:
    // The window with its empty places; registers with the scheduler and the
    // messenger.
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // Takes what the command line names: the profile to load, or the files
    // and folders to add, once the window has been shown (timParam).
    void TakeCommandLine(const TCommandLineSorting& sorting);
    // The files and folders waiting for the one-shot timer.
    const QStringList& SourceList() const { return FSourceList; }

    // The one-shot timer's work: loads the profile named on the command line,
    // or books its files and folders.
    void OpenCommandLineSources();
    // Sets both counters; the changed count only when `withChanged`.
    void UpdateFileCountLabels(bool withChanged);
    // The hint of the control named `controlName` goes to the status bar.
    void ShowHintOf(const QString& controlName);
    // The lower area's height limits for the window's client height.
    static int MinLowerAreaHeight();
    static int MaxLowerAreaHeight(int clientHeight);

    void UpdateColors() override;
    void AfterLanguageChanged() override;
    void StoreSettings(TSettings& settings) const override;
    void OnMessage(const TMsgInfo& msg) override;
    void OnStateChanged() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildWindow();
    void ApplySettings();
    void UpdateFileInfoPanel();
    void ProcessingModeClicked(bool checked);
    void UpdateSplitterLimits();
    // Gives the lower area its stored height once the splitter is on screen.
    void ApplyStoredLowerArea();
    // Asks to save a changed action list, stops the scheduler and tells
    // running work to cancel.
    void RunCloseQuery();
    // Whether work runs that a close waits for.
    bool WorkRunsAfterClose() const;
    // The close's look at the work; when it has ended, the close ends.
    void CheckWorkAfterClose();
    // Ends a close that waited for work: saves, tells, closes the window.
    void EndCloseWait();
    // Saves the settings and tells the action list that the program closes.
    void FinishClose();
    void OpenHelp();

    QStringList FSourceList;
    bool FFullyLoaded = false;
    bool FLoading = false;
    // A close runs once; while it waits for work the window stays.
    enum class TCloseStep : std::uint8_t { cstOpen, cstWaiting, cstDone };
    TCloseStep FCloseStep = TCloseStep::cstOpen;
    QTimer FCloseCheck;
    QTimer FCloseLimit;
    bool FLastWithChanged = false;
    // The lower area's stored height until the splitter is laid out.
    std::optional<int> FStoredLowerArea;
    TProfileLoadInfo FProfileLoadInfo;
    QTimer FTimParam;
    // The hint hook (owned unless another one runs already).
    TVyxHints* FHints = nullptr;

    TVYXPanel* FPnlHeader = nullptr;
    TVYXPanel* FPnlPreview = nullptr;
    TVYXPanel* FPnlStatusBar = nullptr;
    QSplitter* FSplitter = nullptr;
    TPager* FPcBottomArea = nullptr;
    QWidget* FTbsFiles = nullptr;
    QWidget* FTbsActions = nullptr;
    QSplitter* FActionsSplitter = nullptr;
    TVYXPanel* FPnlActionList = nullptr;
    TVYXPanel* FPnlActionSettings = nullptr;
    QCheckBox* FChkFiles = nullptr;
    QWidget* FPnlFileInfo = nullptr;
    TVYXLabel* FLblFilteredCount = nullptr;
    TVYXLabel* FLblFileCount = nullptr;
};

// Registers the main window's German texts.
void RegisterMainWindowTexts();

} // namespace pyrax
