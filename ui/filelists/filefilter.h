#pragma once
// The file filter window ("Dateifilter"): the criteria on file properties
// that every file of the list must pass, a box that switches the whole filter
// on or off, "Leeren", and the files the filter keeps out now. Every edit is
// copied at once into the current profile's filter and handed to the file
// store, and the lists are rebuilt by the scheduler (UpdateList), so the file
// list and the list of filtered-out files follow while the window is open.
//
// The box always shows what is applied: on exactly while the store filters
// by a criterion. A filter the user switched off stays off, while the
// criteria are edited and across profile loads, until the user checks the
// box again.
// Main thread only.

#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QDialog>

class QSplitter;

namespace pyrax {

class TFileListView;
class TjqCheckBox;
class TSourceListModel;
class TVYXButton;
class TVYXFilter;
class TVYXLabel;

class TFormFileFilter : public QDialog, public IAmForm, public IReceiveMessages, public IReadStateInfo {
    Q_OBJECT
public:
    // Builds the window, hidden, with one empty criterion, and registers with
    // the scheduler and the messenger.
    explicit TFormFileFilter(QWidget* parent = nullptr);
    ~TFormFileFilter() override;

    // The criteria were edited: applied unless the user switched the filter off.
    void FilterChanged();
    // The user clicked the on/off box (it shows its new state).
    void FilterBoxClicked();
    // "Leeren": one empty criterion, the filter off and applied.
    void ClearFilter();
    // Whether the user switched the filter off.
    bool FilterDisabledByUser() const { return FFilterDisabledByUser; }

    TVYXFilter* FilterView() const { return FPropFilter; }
    TjqCheckBox* FilterBox() const { return FChkFilter; }
    TSourceListModel* FilteredModel() const { return FModel; }

    void UpdateColors() override;
    void AfterLanguageChanged() override;
    void StoreSettings(TSettings& settings) const override;
    void OnMessage(const TMsgInfo& msg) override;
    void OnStateChanged() override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildWindow();
    void FillPropertyList();
    // Copies the criteria and the box into the profile and the store, and
    // plans the rebuild of the lists.
    void ApplyFilter();
    void ProfileFilterLoaded();
    void ApplySettings();

    bool FLoading = false;
    bool FFilterDisabledByUser = false;

    QSplitter* FSplitter = nullptr;
    TVYXFilter* FPropFilter = nullptr;
    TjqCheckBox* FChkFilter = nullptr;
    TVYXLabel* FLblClearFilter = nullptr;
    TVYXLabel* FLblFilteredFiles = nullptr;
    TFileListView* FLvFiles = nullptr;
    TSourceListModel* FModel = nullptr;
    TVYXButton* FBtnOk = nullptr;
};

// Registers the window's German texts.
void RegisterFileFilterWindowTexts();

} // namespace pyrax
