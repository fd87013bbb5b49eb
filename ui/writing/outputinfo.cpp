/*
 * Shows one row per file of a writing run and links the output manager to the conflict window.
 * TOutputListModel reads the manager's TOutputInfoList: its row count is fixed when
 * MSG_OUTPUT_LIST_BUILT arrives, and rows are refreshed through RowsChanged. TFormOutputInfo hosts
 * the model in a QTreeView and installs two callbacks on the manager. OnConflict is set once in
 * the constructor and routes each failed file through AskConflict; OnItemsProcessed is set anew
 * with each MSG_OUTPUT_STARTED. The destructor clears both callbacks, since both capture this.
 * Column widths come from the settings on MSG_SETTINGS_LOADED and are written back by
 * StoreSettings.
 */
#include "ui/writing/outputinfo.h"

#include "engine/config/settings.h"
#include "engine/output/outputmanager.h"
#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "runtime/system/translation.h"
#include "ui/shell/engineinstances.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listcolumns.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pyrax {
namespace {

constexpr const char16_t* kPath = u"Pfad";
// The headers are translated through Tr each time the view asks for them.
constexpr const char16_t* kStatus = u"Status";
// The list is named as the tasks window names its page; "Pfad" and "Status"
// head its columns.
constexpr const char16_t* kListName = u"Ausgabe";
// Design widths of the two columns.
constexpr int kColumnWidths[] = { 200, 200 };
// Column 1 holds the state text, the only column KeepColumnsFitted sizes from its rows.
constexpr int kStateColumn[] = { 1 };

// Returns null while no engine instances exist, so every caller checks the result.
TOutputManager* Manager()
{
    TEngineInstances* engine = TEngineInstances::Instance();
    return engine ? &engine->OutputManager() : nullptr;
}

} // namespace

void RegisterOutputInfoTexts()
{
    // Registers only once, however many times the constructor runs.
    static const bool done = [] {
        RegisterTexts({ kPath, kStatus, kListName });
        return true;
    }();
    (void)done;
}

// --- TOutputListModel ----------------------------------------------------------

TOutputListModel::TOutputListModel(const TOutputInfoList* list, QObject* parent)
    : QAbstractTableModel(parent)
    , FList(list)
{
}

// A model reset makes the view drop and refetch every row. Without a list the count stays 0, and a
// negative count is clamped to 0.
void TOutputListModel::SetRowCount(int count)
{
    beginResetModel();
    FRowCount = FList ? std::max(count, 0) : 0;
    endResetModel();
}

// Clamped to the shown rows. With 10 rows, RowsChanged(-2, 50) signals rows 0 to 9; with no rows,
// last becomes -1 and nothing is emitted.
void TOutputListModel::RowsChanged(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, FRowCount - 1);
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

int TOutputListModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table: a valid parent has no children.
    return parent.isValid() ? 0 : FRowCount;
}

int TOutputListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TOutputListModel::data(const QModelIndex& index, int role) const
{
    // Rows beyond the list's current Count show nothing, which keeps a row count taken earlier
    // from reading past the list.
    if (!FList || !index.isValid() || index.row() >= FList->Count())
        return {};
    const TOutputInfo& item = FList->Item(index.row());
    // The tooltip repeats the text, so a path the view elides in the middle can still be read in
    // full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return index.column() == 0 ? item.GetOutputFileName(FList->OutputType()) : item.GetStatusMsg();
    return {};
}

QVariant TOutputListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the two horizontal DisplayRole headers have text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 1)
        return {};
    return Tr(QString::fromUtf16(section == 0 ? kPath : kStatus));
}

// --- TFormOutputInfo -----------------------------------------------------------

TFormOutputInfo::TFormOutputInfo(QWidget* parent) : QWidget(parent)
{
    RegisterOutputInfoTexts();
    setObjectName(FormName(TFormId::fiOutputInfo));
    TOutputManager* manager = Manager();
    // Without a manager the model gets a null list and never shows rows.
    FModel = new TOutputListModel(manager ? &manager->List() : nullptr, this);

    auto* layout = new QVBoxLayout(this);
    // Zero margins, so the list fills its page.
    layout->setContentsMargins(0, 0, 0, 0);
    FLvInfo = new QTreeView(this);
    FLvInfo->setObjectName(QStringLiteral("lvInfo"));
    FLvInfo->setModel(FModel);
    FLvInfo->setRootIsDecorated(false);
    FLvInfo->setUniformRowHeights(true);
    FLvInfo->setTextElideMode(Qt::ElideMiddle);
    FLvInfo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FLvInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The scaled design widths are set first, so the stretch and fitting below start from them.
    for (int i = 0; i < 2; ++i)
        FLvInfo->header()->resizeSection(i, ScaleForDpi(kColumnWidths[i]));
    // The paths take the room the state leaves. The state column is as wide
    // as its texts (at most half the list): fitted anew for each run and
    // widened as files are written, so its design width does not shorten a
    // path while the list has room for it.
    StretchColumn(*FLvInfo->header(), 0);
    FitColumnsToCaptions(*FLvInfo->header(), kColumnWidths, false);
    KeepColumnsFitted(*FLvInfo, kStateColumn, 0.5, false);
    SetTranslatedAccessibleName(FLvInfo, QString::fromUtf16(kListName));
    layout->addWidget(FLvInfo);

    // Without a manager there is nobody to answer, and no callback is installed.
    if (manager)
        manager->OnConflict = [this](const QString& target, const QString& error) {
            return AskConflict(target, error);
        };
    // The form receives messages until its destructor removes it.
    TMessenger::Instance().AddReceiver(this);
    PlaceInHost(this);
}

TFormOutputInfo::~TFormOutputInfo()
{
    TMessenger::Instance().RemoveReceiver(this);
    if (TOutputManager* manager = Manager()) {
        // Both callbacks capture this; clearing them keeps the manager from calling into a
        // destroyed form.
        manager->OnConflict = nullptr;
        manager->OnItemsProcessed = nullptr;
    }
}

TConflictResponse TFormOutputInfo::AskConflict(const QString& targetFileName, const QString& errorText)
{
    // When the conflict window cannot be found, null is returned and the file is skipped below.
    auto* window = FormAs<TFormOutputConflict>(TFormId::fiOutputConflict);
    // Nobody to ask: the file is skipped, as without a display.
    if (!window)
        return TConflictResponse::crSkip;
    // FQuestions keeps the previous answer of the run, so each question is preset with it.
    return FQuestions.Ask(*window, targetFileName, errorText);
}

void TFormOutputInfo::OnMessage(const TMsgInfo& msg)
{
    switch (msg.Msg) {
    case MSG_OUTPUT_LIST_BUILT:
        if (const TOutputManager* manager = Manager())
            FModel->SetRowCount(manager->List().Count());
        break;
    case MSG_OUTPUT_STARTED:
        // A new run starts the conflict questions with nothing preset.
        FQuestions.Reset();
        if (TOutputManager* manager = Manager())
            manager->OnItemsProcessed = [this](int first, int last) { FModel->RowsChanged(first, last); };
        break;
    case MSG_SETTINGS_LOADED:
        if (const TSettings* settings = TSettings::Instance()) {
            // Keys are column indexes. Keys beyond the model's columns and widths of 0 or less are
            // ignored, so {0: 300, 1: 0, 5: 120} resizes only column 0.
            const QMap<int, int>& widths = settings->ColumnWidths(TStoredListView::slvOutputFiles);
            for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
                if (it.key() < FModel->columnCount() && it.value() > 0)
                    FLvInfo->header()->resizeSection(it.key(), it.value());
            }
            // The stored widths are refitted to the captions of the current language.
            FitColumnsToCaptions(*FLvInfo->header(), kColumnWidths, false);
        }
        break;
    default:
        break;
    }
}

void TFormOutputInfo::AfterLanguageChanged()
{
    // The view asks for the headers again, and headerData translates them anew.
    emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
    FitColumnsToCaptions(*FLvInfo->header(), kColumnWidths, false);
}

void TFormOutputInfo::StoreSettings(TSettings& settings) const
{
    QMap<int, int>& widths = settings.ColumnWidths(TStoredListView::slvOutputFiles);
    // Every column is written, replacing earlier entries for keys 0 and 1.
    for (int i = 0; i < FModel->columnCount(); ++i)
        widths[i] = FLvInfo->header()->sectionSize(i);
}

namespace {
const TFormRegistration kRegistration(TFormId::fiOutputInfo, NewForm<TFormOutputInfo>);
} // namespace

} // namespace pyrax
