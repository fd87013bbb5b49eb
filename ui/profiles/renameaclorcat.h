#pragma once
// The rename dialog: a new name for an action, a profile, a shared profile
// or a category. It shows the current name, enables "Umbenennen" for a name
// that differs from it, and closes only with a name that is free and can be
// a file name where one is meant (ui/profiles/namecheck.h); otherwise it
// says why and stays open.

#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QDialog>

namespace pyrax {

class TVYXButton;
class TVYXEdit;
class TVYXLabel;

class TFormRenameAclOrCat : public QDialog, public IAmForm, public IAmNameForm {
    Q_OBJECT
public:
    explicit TFormRenameAclOrCat(QWidget* parent = nullptr);

    // Before every showing: what is renamed, the category of a profile, and
    // the current name. Empties the answer.
    void Prepare(TActionDisplayMode mode, const QString& category, const QString& oldName) override;
    // The name entered; empty unless the dialog closed through a rename.
    QString NewName() const override { return FNewName; }

    TActionDisplayMode DisplayMode() const { return FDisplayMode; }
    const QString& Category() const { return FCategory; }

    void AfterLanguageChanged() override;

private:
    void UpdateButton();
    // Renames when the name is free; true when the dialog closed.
    bool TryRename();
    bool NameTaken(const QString& name) const;

    TActionDisplayMode FDisplayMode = TActionDisplayMode::admAction;
    QString FOldName;
    QString FCategory;
    QString FNewName;
    TVYXEdit* FEdtOldName = nullptr;
    TVYXEdit* FEdtNewName = nullptr;
    TVYXButton* FBtnRename = nullptr;
};

// Registers the dialog's German texts.
void RegisterRenameDialogTexts();

} // namespace pyrax
