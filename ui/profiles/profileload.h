#pragma once
// The dialog that chooses a profile to load: the user's categories and the
// shared folder (page "Eigene Profile", the profile overview) or the example
// profiles of the current language (page "Beispiele"). "Laden" is enabled
// while the page shown has a profile chosen.

#include "engine/events/messages.h"
#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QDialog>

class QTabWidget;
class QTreeWidget;

namespace pyrax {

class TFrameAclOverview;
class TVYXButton;

class TFormProfileLoad : public QDialog, public IAmForm, public IAmProfileForm, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormProfileLoad(QWidget* parent = nullptr);
    ~TFormProfileLoad() override;

    // Before every showing: fills both pages anew, nothing chosen.
    void Prepare(const QString& category, const QString& name) override;
    // The choice; its Name is empty unless "Laden" closed the dialog.
    TProfileLoadInfo Choice() const override;
    // The choice of the page shown: the overview's on "Eigene Profile";
    // proSample and the example's name on "Beispiele".
    TProfileLoadInfo ListInfo() const;
    bool OkClicked() const { return FOkClicked; }
    TFrameAclOverview* Overview() const { return FOverview; }

    void StoreSettings(TSettings& settings) const override;
    void OnMessage(const TMsgInfo& msg) override;

private:
    void UpdateLoadButton();
    void ExampleChosen();
    void Confirm();

    QString FExampleName;
    bool FOkClicked = false;
    bool FUserSel = false;
    bool FExampleSel = false;
    QTabWidget* FPages = nullptr;
    TFrameAclOverview* FOverview = nullptr;
    QTreeWidget* FLvExamples = nullptr;
    TVYXButton* FBtnLoad = nullptr;
};

// Registers the dialog's German texts.
void RegisterProfileLoadTexts();

// Applies the stored size of the profile windows to `dialog`.
void ApplyProfileWindowSize(QDialog* dialog);

} // namespace pyrax
