#pragma once
// The dialog that names a new category: "OK" and Enter confirm a name that
// holds more than white space; the dialog closes only with a name that can
// be a folder name and is not taken in the profile folder.

#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QDialog>

namespace pyrax {

class TVYXButton;
class TVYXEdit;

class TFormProfileAddCategory : public QDialog, public IAmForm, public IAmNameForm {
    Q_OBJECT
public:
    explicit TFormProfileAddCategory(QWidget* parent = nullptr);

    // Before every showing: the name and the edit are emptied.
    void Prepare(TActionDisplayMode mode, const QString& category, const QString& oldName) override;
    // The name entered; empty unless the dialog closed through "OK".
    QString NewName() const override { return FNewName; }

private:
    void UpdateButton();
    bool TryConfirm();

    QString FNewName;
    TVYXEdit* FEdtNewName = nullptr;
    TVYXButton* FBtnOk = nullptr;
};

// Registers the dialog's German texts.
void RegisterAddCategoryDialogTexts();

} // namespace pyrax
