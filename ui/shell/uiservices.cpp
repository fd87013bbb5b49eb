/*
 * Keeps one replaceable IUiServices behind UiServices() and implements it with Qt's own,
 * non-native QFileDialog for files and folders, plus desktop calls for addresses, the file
 * manager, default programs and starting programs. Every file dialog is set up the same way:
 * Prepare forces Qt's dialog and sets its filters, and StartIn picks the starting folder and name.
 * Then the mode is set, and exec decides between the selection and an empty answer. The text-save
 * dialog adds an encoding combo box to Qt's grid layout and returns the chosen index with the file
 * name.
 */
#include "ui/shell/uiservices.h"

#include "runtime/gui/shell.h"
#include "runtime/system/system.h"
#include "runtime/system/translation.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace pyrax {
namespace {

constexpr const char16_t* kEncodingLabel = u"Kodierung:";

// A function-local static holds the installed services, created with the real dialogs on first
// use, so UiServices always has an object to return.
std::shared_ptr<IUiServices>& Installed()
{
    static std::shared_ptr<IUiServices> services = std::make_shared<TDesktopUiServices>();
    return services;
}

void Prepare(QFileDialog& dialog, const QStringList& filters)
{
    // Qt's own dialog: the same on every desktop, and it can take the
    // encoding list below.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // An empty list leaves the dialog's filters untouched.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
}

// Starts the dialog in `startPath`: a folder, or a file whose folder it opens
// with the name filled in.
void StartIn(QFileDialog& dialog, const QString& startPath)
{
    if (startPath.isEmpty())
        return;
    const QFileInfo info(startPath);
    // A path that is not an existing folder is taken as a file: its absolute folder opens and its
    // name is filled in, e.g. "/tmp/out.txt" opens /tmp with out.txt selected.
    if (info.isDir()) {
        dialog.setDirectory(startPath);
    } else {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
}

} // namespace

IUiServices& UiServices()
{
    return *Installed();
}

std::shared_ptr<IUiServices> SetUiServices(std::shared_ptr<IUiServices> services)
{
    std::shared_ptr<IUiServices> before = Installed();
    // Null puts fresh real dialogs back, so the slot is never empty; the previous services go back
    // to the caller, who can reinstall them later.
    Installed() = services ? std::move(services) : std::make_shared<TDesktopUiServices>();
    return before;
}

int TDesktopUiServices::ExecDialog(QDialog& dialog)
{
    return dialog.exec();
}

QStringList TDesktopUiServices::GetOpenFileNames(QWidget* parent, const QString& title, const QString& startPath,
                                                 const QStringList& filters)
{
    QFileDialog dialog(parent, title);
    Prepare(dialog, filters);
    StartIn(dialog, startPath);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString TDesktopUiServices::GetOpenFileName(QWidget* parent, const QString& title, const QString& startPath,
                                            const QStringList& filters)
{
    QFileDialog dialog(parent, title);
    Prepare(dialog, filters);
    StartIn(dialog, startPath);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString TDesktopUiServices::GetSaveFileName(QWidget* parent, const QString& title, const QString& startPath,
                                            const QStringList& filters, const QString& defaultSuffix)
{
    QFileDialog dialog(parent, title);
    Prepare(dialog, filters);
    StartIn(dialog, startPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

TTextSaveChoice TDesktopUiServices::GetTextSaveFile(QWidget* parent, const TTextSaveRequest& request)
{
    // Registered here too, before the label text is translated below.
    RegisterText(QString::fromUtf16(kEncodingLabel));
    QFileDialog dialog(parent, request.Title);
    Prepare(dialog, request.Filters);
    StartIn(dialog, request.StartPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.DefaultSuffix);

    // Qt's dialog lays itself out in a grid: the encodings go into a row below.
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName(QStringLiteral("cbEncoding"));
    combo->addItems(request.Encodings);
    combo->setCurrentIndex(request.SelectedEncoding);
    combo->setMaxVisibleItems(20);
    auto* label = new QLabel(Tr(QString::fromUtf16(kEncodingLabel)), &dialog);
    label->setBuddy(combo);
    // When the dialog's layout is a grid, the label and combo go into a new row below everything,
    // the combo spanning every column but the first (at least one); otherwise they are created but
    // not placed.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1, 1, qMax(1, grid->columnCount() - 1));
    }

    TTextSaveChoice choice;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        choice.FileName = dialog.selectedFiles().constFirst();
        // The encoding index is read only after acceptance; a cancelled dialog leaves FileName
        // empty and Encoding at -1.
        choice.Encoding = combo->currentIndex();
    }
    return choice;
}

bool TDesktopUiServices::OpenUrl(const QString& address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

QString TDesktopUiServices::GetExistingFolder(QWidget* parent, const QString& title, const QString& startFolder)
{
    QFileDialog dialog(parent, title);
    Prepare(dialog, {});
    // A start folder that is empty or not an existing directory is ignored, and the dialog keeps
    // its own start folder.
    if (QFileInfo(startFolder).isDir())
        dialog.setDirectory(startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QStringList TDesktopUiServices::GetExistingFolders(QWidget* parent, const QString& title, const QString& startFolder)
{
    QFileDialog dialog(parent, title);
    Prepare(dialog, {});
    if (QFileInfo(startFolder).isDir())
        dialog.setDirectory(startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    AllowSeveralFolders(dialog);
    // Unlike the single-folder call, an accepted dialog returns selectedFiles() as it is, which
    // may be empty.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

void AllowSeveralFolders(QFileDialog& dialog)
{
    // Qt's dialog names its views "listView" and "treeView"; with several
    // rows selected, its name field lists them quoted and selectedFiles()
    // answers each.
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
        if (view->objectName() == QLatin1StringView("listView") || view->objectName() == QLatin1StringView("treeView"))
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

bool TDesktopUiServices::ShowInFileManager(const QString& path)
{
    return ShowFileInExplorer(path);
}

// Existence is checked first, so a missing path returns false without OpenWithShell being called.
bool TDesktopUiServices::OpenWithDefaultProgram(const QString& path)
{
    // A file only: a text that looks like an address is not opened here.
    return QFileInfo::exists(path) && OpenWithShell(path);
}

bool TDesktopUiServices::StartProgram(const QString& program, const QStringList& arguments)
{
    // True only when StartDetached reports rsFinished; every other status counts as not started.
    return StartDetached(program, arguments) == TRunStatus::rsFinished;
}

void RegisterUiServiceTexts()
{
    RegisterText(QString::fromUtf16(kEncodingLabel));
}

} // namespace pyrax
