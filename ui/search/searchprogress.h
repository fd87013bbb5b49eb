#pragma once
// The search progress window ("Status"): runs one pass of the search in
// files while it is shown modally. As soon as it shows, it gathers the
// files (when gathering parameters were given) and runs the pass over them
// in a thread of its own, so the window keeps painting and "Abbrechen" is
// heard at once: during gathering it ends the gathering and the pass runs
// over what was gathered; during the pass it ends the pass, and the files
// not yet searched are no hits. The window closes itself when the pass ends.
//
// While the thread runs, nothing else may touch the program's search
// (TSearchManager); the window is modal, and closing it only cancels. What
// the pass has checked so far is told every 50 ms, the first files at once
// (FilesChecked), so the search window behind it can show the hits as they
// are found.

#include "engine/sources/search.h"
#include "ui/shell/forminterfaces.h"

#include <QtCore/QTimer>
#include <QtWidgets/QDialog>

#include <atomic>
#include <optional>

class QLabel;
class QProgressBar;
class QThread;

namespace pyrax {

class TVYXButton;

class TFormSearchProgress : public QDialog, public IAmForm, public IAmSearchProgressForm {
    Q_OBJECT
public:
    explicit TFormSearchProgress(QWidget* parent = nullptr);
    // Cancels a running pass and waits for its thread.
    ~TFormSearchProgress() override;

    // What the next showing runs: gathering with `params` (null: none, the
    // pass runs over the checked files of the newest pass), then a new pass
    // with the options of `task`.
    void SetSearch(const TSearchFilesParams* params, const TSearchTask& task) override;

    // Starts the run now (showing starts it by itself, as the window
    // shows); nothing when it runs or nothing is set.
    void Start();
    // Whether the run's thread is working.
    bool Running() const { return FThread != nullptr; }
    // "Abbrechen": ends the gathering, or else the pass.
    void Cancel();
    // The failure of the last run (it threw); empty when none.
    const QString& LastError() const { return FLastError; }

public slots:
    // While the run works, closing only cancels it; the window closes
    // itself when the run ends.
    void done(int result) override;

signals:
    // On this thread, while the pass runs: the first `ready` files of `task`
    // (the pass) are checked and stay as they are; -1 once the run has
    // ended, when all of them are final.
    void FilesChecked(TSearchTask* task, qsizetype ready);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void RunInThread();
    void Finished();
    void ShowProgress();

    std::optional<TSearchFilesParams> FSearchFileParams;
    TSearchParams FTaskParams;
    bool FHasTask = false;

    std::atomic<bool> FCancel{ false };     // ends the gathering
    std::atomic<bool> FCancelPass{ false }; // ends the pass
    std::atomic<bool> FSearching{ false };  // the thread gathered and runs the pass
    std::atomic<qsizetype> FDone{ 0 };
    std::atomic<qsizetype> FTotal{ 0 };
    std::atomic<TSearchTask*> FTask{ nullptr }; // the running pass, once made
    qsizetype FToldDone = -1;
    QString FLastError; // written by the thread, read after it ended
    QThread* FThread = nullptr;
    int FPendingResult = -1;

    QTimer FTmrProgress;
    QLabel* FLblStatus = nullptr;
    QProgressBar* FPbProgress = nullptr;
    TVYXButton* FBtnCancel = nullptr;
};

// Registers the window's German texts.
void RegisterSearchProgressTexts();

} // namespace pyrax
