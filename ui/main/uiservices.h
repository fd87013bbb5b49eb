#pragma once
// What the windows ask of the desktop: modal dialogs, file dialogs and
// opening addresses in the browser. Every window goes through here, never to
// QDialog::exec, QFileDialog or QDesktopServices directly, so that tests
// install an answerer of their own and nothing ever waits for a user.
// (Message boxes have their own seam: runtime/system/messagedialog.h.)
// Main thread only.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class QDialog;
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
    // An existing folder, chosen starting in `startPath`; empty when cancelled.
    virtual QString GetExistingFolder(QWidget* parent, const QString& title, const QString& startPath) = 0;
    // Shows the file or folder `path` selected in the desktop's file manager;
    // false when it does not exist or nothing could show it.
    virtual bool ShowInFileManager(const QString& path) = 0;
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
    QString GetSaveFileName(QWidget* parent, const QString& title, const QString& startPath,
                            const QStringList& filters, const QString& defaultSuffix) override;
    TTextSaveChoice GetTextSaveFile(QWidget* parent, const TTextSaveRequest& request) override;
    bool OpenUrl(const QString& address) override;
    QString GetExistingFolder(QWidget* parent, const QString& title, const QString& startPath) override;
    bool ShowInFileManager(const QString& path) override;
};

// Registers the German texts of the real dialogs.
void RegisterUiServiceTexts();

} // namespace pyrax
