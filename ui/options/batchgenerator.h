#pragma once
// The batch script wizard: two pages, the sources to read and the profile to
// run them with; writes a POSIX sh script (ui/options/batchscript.h) that runs
// the program without a window. Opens modally from the header's main menu
// (ShowBatchGenerator, which calls Prepare first).

#include "ui/shell/forminterfaces.h"

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTemporaryFile;
class QTreeWidget;

namespace pyrax {

class TVYXButton;

class TFormBatchGenerator : public QDialog, public IAmForm {
    Q_OBJECT
public:
    explicit TFormBatchGenerator(QWidget* parent = nullptr);
    ~TFormBatchGenerator() override;

    // Page 0 with no sources and sub-folders unchecked; the profile tree read
    // afresh (categories, then the shared profile folder when it exists).
    Q_INVOKABLE void Prepare();

    int Page() const;
    void SetSources(const QStringList& lines);
    // The full file name of the selected profile; empty when a category (or
    // nothing) is selected.
    QString SelectedProfile() const;
    // Selects the profile node of `fileName`; false when there is none.
    bool SelectProfile(const QString& fileName);
    // The script for what is chosen now; empty without sources or profile.
    QString ScriptText() const;

    // The buttons' commands, as the bottom bar runs them.
    void GoNext();
    void GoBack();
    // Writes the script into a private temporary file and opens it in the
    // text editor; the file is removed when the window closes. A file that
    // cannot be written is reported. True when the file was written.
    bool PreviewScript();
    // The save dialog; on OK writes the script (executable) and closes. A
    // script that cannot be written is reported and the window stays open.
    bool SaveScript();
    // The temporary files of the previews shown since the window opened.
    QStringList PreviewFiles() const;

    void AfterLanguageChanged() override;

protected:
    void done(int result) override;

private:
    void FillProfileTree();
    void UpdateButtons();
    void UpdateScriptView();
    void AddFolder();
    void AddFiles();
    void AppendSources(const QStringList& paths);

    QTabWidget* FPages = nullptr;
    QPlainTextEdit* FMmoSource = nullptr;
    QCheckBox* FChkSubFolders = nullptr;
    QTreeWidget* FTvProfiles = nullptr;
    QPlainTextEdit* FMmoScript = nullptr;
    TVYXButton* FBtnPrev = nullptr;
    TVYXButton* FBtnNext = nullptr;
    TVYXButton* FBtnPreview = nullptr;
    std::vector<std::unique_ptr<QTemporaryFile>> FPreviewFiles;
};

// Registers the window's German texts.
void RegisterBatchGeneratorTexts();

} // namespace pyrax
