#pragma once
// The window that reports the files and folders that could not be read while
// files were added, each with the reason. It opens by itself when an adding
// run ends (the posted MSG_ADDING_FILES_FINISHED) with failures, shows only
// that run's failures, and empties the reader's list when it closes. Its size
// and column widths are kept in the settings.

#include "engine/events/messages.h"
#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QDialog>

class QTreeView;

namespace pyrax {

class TTextTableModel;

class TFormExceptionInfo : public QDialog, public IAmForm, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormExceptionInfo(QWidget* parent = nullptr);
    ~TFormExceptionInfo() override;

    // What the posted message runs: when the file information reader holds
    // failures, shows them modally (never in a command-line run); the reader's
    // list is empty afterwards.
    void ReportReadFailures();
    // The rows shown now.
    int RowCount() const;
    // Shows `rows` (path, reason) without asking the reader (the gallery).
    void SetRows(const QList<QStringList>& rows);

    void OnMessage(const TMsgInfo& msg) override;
    void AfterLanguageChanged() override;
    void StoreSettings(TSettings& settings) const override;

protected:
    void done(int result) override;

private:
    void ApplySettings();

    TTextTableModel* FModel = nullptr;
    QTreeView* FList = nullptr;
};

// Registers the window's German texts.
void RegisterExceptionInfoWindowTexts();

} // namespace pyrax
