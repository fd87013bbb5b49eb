#pragma once
// What the windows ask of the desktop: modal dialogs, file and folder dialogs, opening
// addresses in the browser, and handing files to the file manager, their
// default program or a program the user named. Every window goes through
// here, never to QDialog::exec, QFileDialog, QDesktopServices or a process
// directly, so that tests install an answerer of their own and nothing ever
// waits for a user or starts a program.
// (Message boxes have their own seam: runtime/system/messagedialog.h.)
// Main thread only.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class QDialog;
class QFileDialog;
class QWidget;

namespace pyrax {

// One entry of the list of encodings in the dialog that saves the free text.
struct TTextSaveRequest {
    QString Title;
    // The folder or file the dialog starts with.
    QString StartPath;
    // Filters as the dialogs take them ("Textdateien (*.txt)", ...).
    QStringList Filters;
    QString DefaultSuffix;
    // The encodings offered and the one chosen at the start.
    QStringList Encodings;
    int SelectedEncoding = 0;
};

struct TTextSaveChoice {
    // Empty: the dialog was cancelled.
    QString FileName;
    int Encoding = -1;
};

class IUiServices {
public:
    virtual ~IUiServices() = default;
    // Shows `dialog` modally; answers its result (QDialog::Accepted ...).
    virtual int ExecDialog(QDialog& dialog) = 0;
    // Files to open (existing ones only); empty when cancelled.
    virtual QStringList GetOpenFileNames(QWidget* parent, const QString& title, const QString& startPath,
                                         const QStringList& filters) = 0;
    // One existing file to open; empty when cancelled.
    virtual QString GetOpenFileName(QWidget* parent, const QString& title, const QString& startPath,
                                    const QStringList& filters) = 0;
    // A file to write (an existing one is replaced without asking, the caller
    // having said so); `defaultSuffix` is added to a name without one. Empty
    // when cancelled.
    virtual QString GetSaveFileName(QWidget* parent, const QString& title, const QString& startPath,
                                    const QStringList& filters, const QString& defaultSuffix) = 0;
    // The save dialog of the free text, with its list of encodings.
    virtual TTextSaveChoice GetTextSaveFile(QWidget* parent, const TTextSaveRequest& request) = 0;
    // Opens a web address in the desktop's browser; false when nothing took it.
    virtual bool OpenUrl(const QString& address) = 0;
    // An existing folder, starting in `startFolder` (when not empty); empty
    // when cancelled.
    virtual QString GetExistingFolder(QWidget* parent, const QString& title, const QString& startFolder) = 0;
    // Existing folders, several chosen at once, starting in `startFolder`
    // (when not empty); empty when cancelled.
    virtual QStringList GetExistingFolders(QWidget* parent, const QString& title, const QString& startFolder) = 0;
    // Shows the existing file `path` selected in the desktop's file manager
    // (its folder opens when no file manager answers); false when nothing did.
    virtual bool ShowInFileManager(const QString& path) = 0;
    // Opens the existing file `path` with the program the desktop associates
    // with it; false when nothing took it.
    virtual bool OpenWithDefaultProgram(const QString& path) = 0;
    // Starts `program` (a path, or a name looked up on PATH) with `arguments`
    // as they are, never through a shell, and leaves it running; false when
    // it could not be started.
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
};

// The installed services; the real dialogs until SetUiServices replaced them.
IUiServices& UiServices();
// Installs `services` (null: the real dialogs again); answers the ones before.
std::shared_ptr<IUiServices> SetUiServices(std::shared_ptr<IUiServices> services);

// The real dialogs.
class TDesktopUiServices : public IUiServices {
public:
    int ExecDialog(QDialog& dialog) override;
    QStringList GetOpenFileNames(QWidget* parent, const QString& title, const QString& startPath,
                                 const QStringList& filters) override;
    QString GetOpenFileName(QWidget* parent, const QString& title, const QString& startPath,
                            const QStringList& filters) override;
    QString GetSaveFileName(QWidget* parent, const QString& title, const QString& startPath, const QStringList& filters,
                            const QString& defaultSuffix) override;
    TTextSaveChoice GetTextSaveFile(QWidget* parent, const TTextSaveRequest& request) override;
    bool OpenUrl(const QString& address) override;
    QString GetExistingFolder(QWidget* parent, const QString& title, const QString& startFolder) override;
    QStringList GetExistingFolders(QWidget* parent, const QString& title, const QString& startFolder) override;
    bool ShowInFileManager(const QString& path) override;
    bool OpenWithDefaultProgram(const QString& path) override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
};

// Lets Qt's own folder dialog (file mode Directory, not the desktop's
// dialog) choose several folders at once: its list and detail views select
// extended ranges. Call after the mode and options are set.
void AllowSeveralFolders(QFileDialog& dialog);

// Registers the German texts of the real dialogs.
void RegisterUiServiceTexts();

} // namespace pyrax
