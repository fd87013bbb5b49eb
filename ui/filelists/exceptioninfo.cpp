/*
 * Builds the read-failure window as a list window over a two-column text model and fills it from
 * the file information reader. ReportReadFailures copies each failure's name and message into
 * rows, shows the window modally, and then empties both the reader's list and the model, so the
 * next report starts from nothing. The size and column widths come from the settings on
 * MSG_SETTINGS_LOADED and go back into them through StoreSettings.
 */
#include "ui/filelists/exceptioninfo.h"

#include "engine/config/parammanager.h"
#include "engine/config/settings.h"
#include "engine/sources/fileinfo.h"
#include "kit/base/dpi.h"
#include "runtime/system/translation.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listwindow.h"
#include "ui/shell/texttablemodel.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

namespace pyrax {
namespace {

constexpr const char16_t* kCaption = u"Info";
constexpr const char16_t* kTitle = u"Fehler beim Einlesen ";
constexpr const char16_t* kText = u"Beim Einlesen sind Probleme aufgetreten. Möglicherweise können folgende "
                                  u"Dateien/Ordner nicht bearbeitet werden.";
constexpr const char16_t* kPath = u"Pfad";
constexpr const char16_t* kMessage = u"Fehlermeldung";
// Design widths of the two columns.
constexpr int kColumnWidths[] = { 300, 295 };

} // namespace

void RegisterExceptionInfoWindowTexts()
{
    // The static initialiser runs the registration once per program, however many windows are
    // built.
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kText, kPath, kMessage });
        RegisterListWindowTexts();
        return true;
    }();
    (void)done;
}

TFormExceptionInfo::TFormExceptionInfo(QWidget* parent) : QDialog(parent)
{
    RegisterExceptionInfoWindowTexts();
    setObjectName(FormName(TFormId::fiExceptionInfo));
    FModel = new TTextTableModel({ QString::fromUtf16(kPath), QString::fromUtf16(kMessage) }, this);
    const TListWindowParts parts = BuildListWindow(this, QString::fromUtf16(kCaption), QString::fromUtf16(kTitle),
                                                   QString::fromUtf16(kText), "lvInfo", FModel);
    FList = parts.List;
    FList->header()->setStretchLastSection(true);
    // Design widths, scaled for the screen; the last column also stretches over whatever room is
    // left.
    for (int i = 0; i < 2; ++i)
        FList->header()->resizeSection(i, ScaleForDpi(kColumnWidths[i]));
    resize(ScaleForDpi(680), ScaleForDpi(420));
    TMessenger::Instance().AddReceiver(this);
    // Only the posted MSG_ADDING_FILES_FINISHED starts a report; the int32_t value it carries is
    // not used.
    TMessenger::Instance().AddReceiverForPostedMsg(this, MSG_ADDING_FILES_FINISHED,
                                                   [this](int32_t) { ReportReadFailures(); });
}

TFormExceptionInfo::~TFormExceptionInfo()
{
    // Both registrations are undone, so neither the messenger nor the posted message can reach a
    // destroyed window.
    TMessenger::Instance().RemoveReceiverForPostedMsg(this, MSG_ADDING_FILES_FINISHED);
    TMessenger::Instance().RemoveReceiver(this);
}

void TFormExceptionInfo::SetRows(const QList<QStringList>& rows)
{
    FModel->SetRows(rows);
}

void TFormExceptionInfo::ReportReadFailures()
{
    // In a command-line run nothing is shown and the reader's list is left as it is.
    if (TParamManager::Instance().CmdMode())
        return;
    TFileInfoReader& reader = TFileInfoReader::Instance();
    const QList<TExceptionInfo> failures = reader.List();
    // No failures means no window and nothing to clear.
    if (failures.isEmpty())
        return;
    QList<QStringList> rows;
    rows.reserve(failures.size());
    for (const TExceptionInfo& failure : failures)
        rows.append({ failure.Name(), failure.GetExceptionMsg() });
    // One row per failure, in the reader's order: three failures give three rows of path and
    // message.
    FModel->SetRows(std::move(rows));
    CentreOnMainWindow(this);
    ShowModal(TFormId::fiExceptionInfo);
    // Each report shows only the failures that are new since the last one.
    reader.ClearList();
    FModel->Clear();
}

int TFormExceptionInfo::RowCount() const
{
    return FModel->rowCount();
}

void TFormExceptionInfo::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg == MSG_SETTINGS_LOADED)
        ApplySettings();
}

void TFormExceptionInfo::ApplySettings()
{
    const TSettings* settings = TSettings::Instance();
    if (!settings)
        return;
    const TWindowGeometry& size = settings->WindowSize(TSizedWindow::swExceptionInfo);
    // Width and Height are optionals: a stored size is used only when both are set, and never
    // below the layout's minimum size hint.
    if (size.Width && size.Height)
        resize(QSize(*size.Width, *size.Height).expandedTo(minimumSizeHint()));
    const QMap<int, int>& widths = settings->ColumnWidths(TStoredListView::slvExceptionInfo);
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        // Stored widths for columns the model lacks, or widths of zero or less, are skipped.
        if (it.key() < FModel->columnCount() && it.value() > 0)
            FList->header()->resizeSection(it.key(), it.value());
    }
}

void TFormExceptionInfo::StoreSettings(TSettings& settings) const
{
    TWindowGeometry& size = settings.WindowSize(TSizedWindow::swExceptionInfo);
    size.Width = width();
    size.Height = height();
    QMap<int, int>& widths = settings.ColumnWidths(TStoredListView::slvExceptionInfo);
    // Every column's current width is written, replacing what was stored for it.
    for (int i = 0; i < FModel->columnCount(); ++i)
        widths[i] = FList->header()->sectionSize(i);
}

void TFormExceptionInfo::AfterLanguageChanged()
{
    // Telling the views that every header section changed makes them ask the model for the header
    // texts again, now in the new language.
    emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
}

void TFormExceptionInfo::done(int result)
{
    // Emptied on each close, whether by OK, Escape or the close box, so rows set later never
    // appear alongside old ones.
    FModel->Clear();
    QDialog::done(result);
}

namespace {
// Registers the window under its form id with a factory that creates it.
const TFormRegistration kRegistration(TFormId::fiExceptionInfo, NewForm<TFormExceptionInfo>);
} // namespace

} // namespace pyrax
