#pragma once
// The dialog that chooses where the action list is saved: a category (or the
// shared folder) in the profile overview and a name. It starts from the
// current profile's category and name; the name field starts empty for a
// list that was never saved, and when the current name is no profile of the
// chosen category. Saving over an existing profile is not asked here.

#include "engine/events/messages.h"
#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QDialog>

namespace pyrax {

class TFrameAclOverview;
class TVYXButton;
class TVYXEdit;

class TFormProfileSave : public QDialog, public IAmForm, public IAmProfileForm, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormProfileSave(QWidget* parent = nullptr);
    ~TFormProfileSave() override;

    // Before every showing: the category and name of the current action list.
    void Prepare(const QString& category, const QString& name) override;
    // The choice; its Name is empty unless "Speichern" closed the dialog.
    TProfileLoadInfo Choice() const override;
    // The overview's profile type and category with the name as typed.
    TProfileLoadInfo ListInfo() const;
    bool OkClicked() const { return FOkClicked; }
    TFrameAclOverview* Overview() const { return FOverview; }

    void OnMessage(const TMsgInfo& msg) override;

private:
    void UpdateSaveButton();
    void Confirm();

    bool FOkClicked = false;
    TFrameAclOverview* FOverview = nullptr;
    TVYXEdit* FEdtName = nullptr;
    TVYXButton* FBtnSave = nullptr;
};

// Registers the dialog's German texts.
void RegisterProfileSaveTexts();

// True when `name` is the name of an action list that was never saved
// ("Neue Aktionsliste" in German or in the current language).
bool IsNewActionListName(const QString& name);

} // namespace pyrax
