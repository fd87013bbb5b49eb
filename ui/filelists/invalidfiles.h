#pragma once
// The window that reports, once per file check, the files the check removed
// from the file list because they are not text, larger than 40 MB or longer
// than two million lines. It opens by itself on MSG_SHOW_INVALID_FILES,
// which the engine sends only outside a command-line run.

#include "engine/events/messages.h"
#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QDialog>

class QTreeView;

namespace pyrax {

class TTextTableModel;

class TFormInvalidFiles : public QDialog, public IAmForm, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormInvalidFiles(QWidget* parent = nullptr);
    ~TFormInvalidFiles() override;

    // Shows `files` modally, centred on the main window.
    void ShowFiles(const QStringList& files);
    // Puts `files` into the list without showing the window (the gallery).
    void SetFiles(const QStringList& files);
    // The rows shown now.
    int RowCount() const;

    void OnMessage(const TMsgInfo& msg) override;
    void AfterLanguageChanged() override;

protected:
    void done(int result) override;

private:
    TTextTableModel* FModel = nullptr;
    QTreeView* FList = nullptr;
};

// Registers the window's German texts.
void RegisterInvalidFilesWindowTexts();

} // namespace pyrax
