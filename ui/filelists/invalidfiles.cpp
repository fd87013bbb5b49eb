/*
 * A modal window that lists the files removed from the file list, one path per row in a
 * single-column text table. It opens on MSG_SHOW_INVALID_FILES, outside command mode, when the
 * engine's invalid-file list is not empty. The rows are cleared whenever the dialog closes.
 */
#include "ui/filelists/invalidfiles.h"

#include "engine/config/parammanager.h"
#include "engine/sources/fileparameters.h"
#include "kit/base/dpi.h"
#include "runtime/system/translation.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listwindow.h"
#include "ui/shell/texttablemodel.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

namespace pyrax {
namespace {

constexpr const char16_t* kCaption = u"Information";
constexpr const char16_t* kTitle = u"Einige Dateien sind nicht kompatibel ...";
constexpr const char16_t* kText =
    u"Folgende Dateien enthalten binären Inhalt, überschreiten die maximal zulässige Dateigröße von 40 MB oder "
    u"enthalten mehr als zwei Millionen Zeilen und wurden aus der Liste entfernt:";
constexpr const char16_t* kFile = u"Datei";

} // namespace

// Registers the texts once per process, along with the list window's own texts.
void RegisterInvalidFilesWindowTexts()
{
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kText, kFile });
        RegisterListWindowTexts();
        return true;
    }();
    (void)done;
}

TFormInvalidFiles::TFormInvalidFiles(QWidget* parent) : QDialog(parent)
{
    RegisterInvalidFilesWindowTexts();
    setObjectName(FormName(TFormId::fiInvalidFiles));
    // A single column, headed with the file caption.
    FModel = new TTextTableModel({ QString::fromUtf16(kFile) }, this);
    const TListWindowParts parts = BuildListWindow(this, QString::fromUtf16(kCaption), QString::fromUtf16(kTitle),
                                                   QString::fromUtf16(kText), "lvFiles", FModel);
    FList = parts.List;
    // The one column stretches to the list's width.
    FList->header()->setStretchLastSection(true);
    resize(ScaleForDpi(620), ScaleForDpi(420));
    TMessenger::Instance().AddReceiver(this);
}

TFormInvalidFiles::~TFormInvalidFiles()
{
    TMessenger::Instance().RemoveReceiver(this);
}

// Each path becomes a row with one cell.
void TFormInvalidFiles::SetFiles(const QStringList& files)
{
    QList<QStringList> rows;
    rows.reserve(files.size());
    for (const QString& file : files)
        rows.append({ file });
    FModel->SetRows(std::move(rows));
}

void TFormInvalidFiles::ShowFiles(const QStringList& files)
{
    SetFiles(files);
    CentreOnMainWindow(this);
    ShowModal(TFormId::fiInvalidFiles);
}

int TFormInvalidFiles::RowCount() const
{
    return FModel->rowCount();
}

void TFormInvalidFiles::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg != MSG_SHOW_INVALID_FILES || TParamManager::Instance().CmdMode())
        return;
    // The engine empties its list once this message is handled: the rows are a copy.
    const TInvalidFiles* invalid = TInvalidFiles::Instance();
    // Without an engine instance the list is empty, and no window opens.
    const QStringList files = invalid ? invalid->List() : QStringList();
    if (!files.isEmpty())
        ShowFiles(files);
}

void TFormInvalidFiles::AfterLanguageChanged()
{
    // The header text is re-read after a language change; with one column, the range is 0 to 0.
    emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
}

// Every way of closing passes through done, so the rows are cleared before the dialog closes.
void TFormInvalidFiles::done(int result)
{
    FModel->Clear();
    QDialog::done(result);
}

namespace {
const TFormRegistration kRegistration(TFormId::fiInvalidFiles, NewForm<TFormInvalidFiles>);
} // namespace

} // namespace pyrax
