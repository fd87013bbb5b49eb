#pragma once
// The widget answer to the message dialog: real message boxes (QMessageBox).
// The window run installs it at start; questions from worker threads are
// shown on the main thread while the asking thread waits.

#include "runtime/system/messagedialog.h"

#include <QtWidgets/QMessageBox>

#include <memory>

namespace pyrax {

class TWidgetMessageAnswerer : public IMessageAnswerer {
public:
    int AskMessageBox(const QString& text, const QString& caption, TMsgDlgType kind, TMsgButtonKind buttons) override;
    TApplyToAllAnswer AskApplyToAll(const QString& text, TMsgDlgButtons buttons, const QString& checkText) override;
};

// Installs a TWidgetMessageAnswerer as the program's answerer.
void InstallWidgetMessageAnswerer();

// The icon a message box of `kind` shows (confirmation shows the information icon).
QMessageBox::Icon MessageBoxIcon(TMsgDlgType kind);

} // namespace pyrax
