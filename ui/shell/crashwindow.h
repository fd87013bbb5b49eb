#pragma once
// The crash window: tells the user that the program met an error, shows the
// report on request and offers to go on, to restart or to end the program.

#include "ui/shell/crashhandler.h"

#include <QtWidgets/QDialog>

class QPlainTextEdit;
class QPushButton;

namespace pyrax {

class TFormCrashReport : public QDialog {
    Q_OBJECT
public:
    // The window for `report`, which was kept in `reportFile` (may be empty).
    TFormCrashReport(const QString& report, const QString& reportFile, QWidget* parent = nullptr);

    // The user's choice; ccContinue when the window was closed otherwise.
    TCrashChoice Choice() const { return FChoice; }

private:
    void Choose(TCrashChoice choice);

    TCrashChoice FChoice = TCrashChoice::ccContinue;
    QPlainTextEdit* FReport = nullptr;
};

// Registers the window's German texts.
void RegisterCrashWindowTexts();

} // namespace pyrax
