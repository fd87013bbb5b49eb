/*
 * Shows the window of the file list: a toolbar with the add, list and encoding drop-downs and the
 * filter and search buttons, above a TFileListView over a TSourceListModel. Rows arrive as
 * snapshots from TSources. Final lists come when the program-wide action steps reach FillFileLv,
 * and provisional ones come from a 100 ms poll while files are being added. ShowRows carries the
 * selection, the current row and the top row over to each new snapshot. Selection changes are
 * gathered by a zero-delay timer into IdleCheck, which records the first selected file, tells the
 * other windows and refreshes the encoding caption and the filter button. Row commands change the
 * items' check states or code pages in place, while clearing and removing are booked with the
 * planner.
 */
#include "ui/filelists/files.h"

#include "engine/config/options.h"
#include "engine/config/settings.h"
#include "engine/sources/sources.h"
#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/panels/gradientpanel.h"
#include "runtime/encodings/encodingtypes.h"
#include "runtime/encodings/groups.h"
#include "runtime/system/translation.h"
#include "ui/filelists/filelistview.h"
#include "ui/filelists/filepropertygroups.h"
#include "ui/filelists/sourcelistmodel.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listcolumns.h"
#include "ui/shell/texteditor.h"
#include "ui/shell/uiservices.h"

#include <QtCore/QFileInfo>
#include <QtGui/QShowEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <optional>

namespace pyrax {
namespace {

// German source texts; T translates them through Tr each time it is called, so menus that are
// filled again after a language change show the new language.
constexpr const char16_t* kAdd = u"Hinzufügen";
constexpr const char16_t* kEncodingDescr = u"Erkannte Kodierung ändern:";
constexpr const char16_t* kList = u"Liste";
constexpr const char16_t* kSearch = u"In Dateien suchen...";
constexpr const char16_t* kShowInFileManager = u"Im Dateimanager zeigen";
constexpr const char16_t* kOpenWithEditor = u"Mit Standard-Text-Editor öffnen";
constexpr const char16_t* kVarious = u"Verschiedene";
constexpr const char16_t* kFiles = u"Dateien";
constexpr const char16_t* kFolder = u"Ordner";

// The columns in their order and their design widths; the first is the check box.
const TFileColumn kColumns[] = { TFileColumn::fcState,       TFileColumn::fcPath,        TFileColumn::fcName,
                                 TFileColumn::fcExtension,   TFileColumn::fcChangeState, TFileColumn::fcLinesChange,
                                 TFileColumn::fcCharsChange, TFileColumn::fcEncoding,    TFileColumn::fcNewEncoding,
                                 TFileColumn::fcModified,    TFileColumn::fcCreated,     TFileColumn::fcSize };
// Design widths at a scale of one, one for each entry of kColumns; BuildWindow scales each with
// ScaleForDpi, and FitColumns hands the same array to FitColumnsToCaptions.
const int kColumnWidths[] = { 25, 230, 200, 80, 115, 115, 115, 140, 140, 120, 120, 100 };
// Both arrays are indexed by i < kColumnCount, so kColumnWidths must have at least as many entries
// as kColumns.
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// Indexes into FImages, in the order the constructor adds its three theme icons.
enum TImage { imgAdd, imgFiles, imgFolder };

// While files are added, the window looks this often for a newer list of
// what is added so far.
constexpr int kProvisionalPoll = 100;

QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

// Autosize lets the button grow to its caption, which changes with the chosen encoding and the
// language.
TVYXDropDownButton* NewDropDown(QWidget* parent, const char* name)
{
    auto* button = new TVYXDropDownButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetAutosize(true);
    return button;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Without this, a focused push button can become the default button and take the Enter key.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The lambda runs on the first call only; later windows reuse the texts already registered.
void RegisterFilesWindowTexts()
{
    static const bool done = [] {
        RegisterTexts({ kAdd, kEncodingDescr, kList, kSearch, kShowInFileManager, kOpenWithEditor, kVarious });
        RegisterFileListTexts();
        RegisterSourceListTexts();
        RegisterEncodingGroupTexts();
        return true;
    }();
    (void)done;
}

// FImages must exist before BuildWindow, because the add button and the row height use it. The
// menus are filled only after BuildWindow has created their buttons.
TFormFiles::TFormFiles(QWidget* parent) : QWidget(parent)
{
    RegisterFilesWindowTexts();
    setObjectName(FormName(TFormId::fiFiles));
    FImages = TImageList::ForDpi(16, this);
    FImages->AddThemeIcon(QStringLiteral("list-add"));
    FImages->AddThemeIcon(QStringLiteral("document-open"));
    FImages->AddThemeIcon(QStringLiteral("folder-open"));
    BuildWindow();

    // A single-shot timer with no delay: each selection change restarts it, so a burst of changes
    // in one pass of the event loop leads to one IdleCheck.
    FIdleTimer.setSingleShot(true);
    FIdleTimer.setInterval(0);
    connect(&FIdleTimer, &QTimer::timeout, this, [this] { IdleCheck(); });
    // Repeats every 100 ms once MSG_ADDING_FILES_STARTED starts it; ShowProvisionalRows stops it
    // when the adding is over.
    FProvisionalTimer.setInterval(kProvisionalPoll);
    connect(&FProvisionalTimer, &QTimer::timeout, this, [this] { ShowProvisionalRows(); });

    FillAddMenu();
    FillEncodingMenu();
    PlaceInHost(this);
    // Taken off both lists again in the destructor, so neither sends to a destroyed window.
    TActionHandler::Instance().AddReceiver(this);
    TMessenger::Instance().AddReceiver(this);
}

TFormFiles::~TFormFiles()
{
    TActionHandler::Instance().RemoveReceiver(this);
    TMessenger::Instance().RemoveReceiver(this);
}

void TFormFiles::BuildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new TVYXPanel(this);
    bar->setObjectName(QStringLiteral("pnlFilesToolbar"));
    bar->SetUseDefaultColor(true);
    bar->Border().SetEnabled(false);
    auto* row = new QHBoxLayout(bar);
    // One scaled gap serves as the side margins, as the spacing between widgets and as the extra
    // space before the encoding label.
    const int gap = ScaleForDpi(6);
    row->setContentsMargins(gap, ScaleForDpi(5), gap, ScaleForDpi(5));
    row->setSpacing(gap);
    layout->addWidget(bar);

    FDbtnAddFilesFolders = NewDropDown(bar, "dbtnAddFilesFolders");
    FDbtnAddFilesFolders->SetImages(FImages);
    FDbtnAddFilesFolders->CaptionSettings().SetAllowChange(false);
    FDbtnAddFilesFolders->CaptionSettings().SetImages(FImages);
    FDbtnAddFilesFolders->CaptionSettings().SetImageIndex(imgAdd);
    FDbtnAddFilesFolders->SetCaption(QString::fromUtf16(kAdd));
    row->addWidget(FDbtnAddFilesFolders);
    // Filled again before each popup so that the folder entry's enabled state is current when the
    // menu opens.
    connect(FDbtnAddFilesFolders, &TBasicButton::BeforePopup, this, [this] { FillAddMenu(); });
    connect(FDbtnAddFilesFolders, &TBasicButton::ItemClick, this, [this](int id) { AddMenuChosen(id); });

    FDbtnList = NewDropDown(bar, "dbtnList");
    FDbtnList->CaptionSettings().SetAllowChange(false);
    FDbtnList->SetCaption(QString::fromUtf16(kList));
    row->addWidget(FDbtnList);
    connect(FDbtnList, &TBasicButton::BeforePopup, this, [this] { FillListMenu(); });
    connect(FDbtnList, &TBasicButton::ItemClick, this, [this](int id) { ListMenuChosen(id); });

    row->addSpacing(gap);
    FLblEncodingDescr = new QLabel(QString::fromUtf16(kEncodingDescr), bar);
    FLblEncodingDescr->setObjectName(QStringLiteral("lblEncodingDescr"));
    row->addWidget(FLblEncodingDescr);
    FDbtnEncoding = NewDropDown(bar, "dbtnEncoding");
    // Stays disabled until IdleCheck finds at least one selected row.
    FDbtnEncoding->setEnabled(false);
    FLblEncodingDescr->setBuddy(FDbtnEncoding);
    row->addWidget(FDbtnEncoding);
    // FillEncodingMenu uses the code page as the item id, so the id converts straight back.
    connect(FDbtnEncoding, &TBasicButton::ItemClick, this,
            [this](int id) { EncodingChosen(static_cast<std::uint32_t>(id)); });
    row->addStretch(1);

    FBtnFileFilter = NewButton(bar, "btnFileFilter", QString());
    row->addWidget(FBtnFileFilter);
    connect(FBtnFileFilter, &QPushButton::clicked, this, [] { ShowFileFilter(); });
    FBtnSearch = NewButton(bar, "btnSearch", QString::fromUtf16(kSearch));
    row->addWidget(FBtnSearch);
    // Passes whether the model's list holds no files at all.
    connect(FBtnSearch, &QPushButton::clicked, this, [this] { ShowFileSearch(FModel->ListCount() == 0); });

    // The model's columns follow kColumns, so column 0 is the state column that the view treats as
    // the check column.
    FModel = new TSourceListModel(TSourceListKind::slkShown,
                                  QList<TFileColumn>(std::begin(kColumns), std::end(kColumns)), this);
    FModel->SetChangeColors(true);
    FView = new TFileListView(this);
    FView->setObjectName(QStringLiteral("lvFiles"));
    SetTranslatedAccessibleName(FView, QString::fromUtf16(kFiles));
    FView->setModel(FModel);
    FView->SetCheckColumn(0);
    // Lets the model ask the view, row by row, whether a row is selected, without keeping a copy
    // of the selection.
    FModel->SetSelectionQuery([this](int index) { return FView->IsRowSelected(index); });
    const int edge = FImages->Height();
    FView->setIconSize(QSize(edge, edge));
    // The height of every row is the larger of the font height and the icon edge, plus 5 scaled
    // pixels; for example, font 17 and icon 16 at a scale of one give 22.
    FView->verticalHeader()->setDefaultSectionSize(qMax(fontMetrics().height(), edge) + ScaleForDpi(5));
    QHeaderView* header = FView->horizontalHeader();
    // The check box column cannot be resized; ApplySettings also never restores a width for it.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    for (int i = 0; i < kColumnCount; ++i)
        header->resizeSection(i, ScaleForDpi(kColumnWidths[i]));
    header->setStretchLastSection(false);
    // Runs after the design widths are set, so captions wider than their design width can widen
    // their columns.
    FitColumns();
    layout->addWidget(FView, 1);

    connect(header, &QHeaderView::sectionClicked, this, [this](int section) { HeaderClicked(section); });
    connect(FView, &TFileListView::CheckClicked, this, [this](int index) { CheckClicked(index); });
    connect(FView, &TFileListView::ToggleSelectedChecks, this, [this] { ToggleSelectedChecks(); });
    connect(FView, &TFileListView::RemoveSelected, this, [this] { RemoveSelectedRows(); });
    connect(FView, &TFileListView::FilesDropped, this, [](const QStringList& paths) { AddFilesAndFolders(paths); });
    // Both a new selection and a model reset are only queued; IdleCheck then runs once for all of
    // them.
    connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { QueueIdleCheck(); });
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] { QueueIdleCheck(); });

    FPmFiles = new QMenu(this);
    FPmFiles->setObjectName(QStringLiteral("pmFiles"));
    FPmiShowInExplorer = FPmFiles->addAction(QString::fromUtf16(kShowInFileManager));
    FPmiShowInExplorer->setObjectName(QStringLiteral("pmiShowInExplorer"));
    connect(FPmiShowInExplorer, &QAction::triggered, this, [this] { ShowSelectedInFileManager(); });
    FPmiOpenWithDefaultTextEditor = FPmFiles->addAction(QString::fromUtf16(kOpenWithEditor));
    FPmiOpenWithDefaultTextEditor->setObjectName(QStringLiteral("pmiOpenWithDefaultTextEditor"));
    connect(FPmiOpenWithDefaultTextEditor, &QAction::triggered, this, [this] { OpenSelectedWithTextEditor(); });
    connect(FView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The two entries act on the selected rows, so they are usable only when there is a
        // selection.
        const bool selected = !SelectedRuns().empty();
        FPmiShowInExplorer->setEnabled(selected);
        FPmiOpenWithDefaultTextEditor->setEnabled(selected);
        FPmFiles->popup(FView->viewport()->mapToGlobal(pos));
    });
    // Focusing the window puts the keyboard focus on the table.
    setFocusProxy(FView);
}

void TFormFiles::FillAddMenu()
{
    TPmItemDataList& items = FDbtnAddFilesFolders->Items();
    items.Clear();
    // The captions are upper-cased and end in an ellipsis; the entries are rebuilt from scratch on
    // each call, so they never repeat.
    items.Add(amiFiles, T(kFiles).toUpper() + QStringLiteral("...")).ImageIndex = imgFiles;
    TPmItemData& folder = items.Add(amiFolder, T(kFolder).toUpper() + QStringLiteral("..."));
    folder.ImageIndex = imgFolder;
    // The folder selection window opens on MSG_SHOW_FOLDER_SELECTION; without it the entry has nothing to do.
    folder.Enabled = FormAvailable(TFormId::fiFolderSelection);
}

void TFormFiles::FillEncodingMenu()
{
    const TLanguageType language = TLanguageManager::Instance().Language();
    TPmItemDataList items;
    // One submenu per encoding group, each item holding a code page as its id; code pages without
    // encoding info are listed by their number.
    for (const TEncodingGroup& group : TEncodingGroups()) {
        TPmItemData& sub = items.AddSubMenu(group.Name());
        for (const std::uint32_t codePage : group.CodePages()) {
            const TEncodingInfo* info = FindEncodingInfo(codePage);
            sub.List.Add(static_cast<int>(codePage), info ? info->GetDisplayName(language) : QString::number(codePage));
        }
    }
    // The id chosen so far survives the rebuild. Only when none has been chosen yet (a negative
    // id) is the default code page from the options used, or a fixed code page if the options do
    // not exist yet.
    const int chosen = FDbtnEncoding->TextId();
    FDbtnEncoding->SetItems(items);
    if (chosen < 0) {
        const TOptions* options = TOptions::Instance();
        FDbtnEncoding->SetTextId(static_cast<int>(options ? options->GetDefaultCodePage() : 65001));
    }
    UpdateEncodingCaption();
}

void TFormFiles::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done on each show because the settings and the other windows may not have been ready when
    // the constructor ran.
    ShowSortArrow();
    UpdateButtons();
}

void TFormFiles::UpdateButtons()
{
    // The windows created after this one exist by now.
    FBtnFileFilter->setEnabled(FormAvailable(TFormId::fiFileFilter));
    FBtnSearch->setEnabled(FormAvailable(TFormId::fiFileSearch));
}

// --- Rows and selection ---------------------------------------------------------

std::vector<TRowRun> TFormFiles::SelectedRuns() const
{
    // The selection as runs of consecutive rows, as SelectedRowRuns builds them, which avoids
    // walking every selected index one by one.
    return SelectedRowRuns(FView->selectionModel()->selection());
}

QList<int> TFormFiles::SelectedRows() const
{
    // Expands each run into its row numbers; for example, runs 2–4 and 7–7 give 2, 3, 4, 7.
    QList<int> rows;
    for (const TRowRun& run : SelectedRuns()) {
        for (int row = run.First; row <= run.Last; ++row)
            rows.append(row);
    }
    return rows;
}

QList<TSourceInfo*> TFormFiles::SelectedItems() const
{
    QList<TSourceInfo*> items;
    for (const TRowRun& run : SelectedRuns()) {
        for (int row = run.First; row <= run.Last; ++row) {
            // Rows that the model has no item for are left out, so the list can be shorter than
            // the selected row count.
            if (TSourceInfo* item = FModel->Item(row))
                items.append(item);
        }
    }
    return items;
}

void TFormFiles::SelectRuns(const std::vector<TRowRun>& runs, int current, bool scroll)
{
    QItemSelectionModel* selection = FView->selectionModel();
    // Each run covers every column, from 0 to the last, so whole rows are selected.
    const QItemSelection wanted = SelectionOfRuns(runs, *FModel, FModel->columnCount() - 1);
    // The current index is set with NoUpdate before the selection, so moving it does not change
    // the selection, and ClearAndSelect then replaces the whole selection at once.
    if (current >= 0)
        selection->setCurrentIndex(FModel->index(current, 1), QItemSelectionModel::NoUpdate);
    selection->select(wanted, QItemSelectionModel::ClearAndSelect);
    if (current >= 0 && scroll)
        FView->scrollTo(FModel->index(current, 1));
}

void TFormFiles::SelectRows(const QList<int>& rows)
{
    std::vector<int> wanted;
    for (const int row : rows) {
        // Rows outside the model are dropped. The current row is the first valid row in the order
        // given, which is not always the smallest one.
        if (row >= 0 && row < FModel->rowCount())
            wanted.push_back(row);
    }
    SelectRuns(RunsOfRows(wanted), wanted.empty() ? -1 : wanted.front());
}

void TFormFiles::ClearRows()
{
    // The rows keep their files until the rebuilt list takes their place:
    // the list never flashes empty, and the rows listed while files are
    // added stay while the file check runs.
    UpdateEncodingCaption();
}

void TFormFiles::FillRows()
{
    const TSources* sources = TSources::Instance();
    // A final list: without TSources the table shows an empty snapshot.
    ShowRows(sources ? sources->ShownSnapshot() : TListSnapshot(), true);
}

void TFormFiles::ShowProvisionalRows()
{
    TSources* sources = TSources::Instance();
    // One more look once the adding has ended, then no more until the next one.
    if (!sources || !TActionStates::Instance().AddItems().IsRunning())
        FProvisionalTimer.stop();
    if (!sources)
        return;
    // Rows change only when TakeProvisional hands back a list; FProvisionalSerial is passed along
    // for that.
    if (std::optional<TListSnapshot> rows = sources->TakeProvisional(FProvisionalSerial))
        ShowRows(std::move(*rows), false);
}

void TFormFiles::ShowRows(TListSnapshot snapshot, bool final)
{
    // What the user had: the selected files, the current one and the one at
    // the top of the view. A selection of every row stays one. The rows of
    // both lists are mostly the same items (a rebuild makes none), so they
    // are found again by the item; only a file added anew since is looked
    // for by its path. The old rows stay alive until then.
    const TListSnapshot before = FModel->Rows();
    const std::vector<TRowRun> runs = SelectedRuns();
    // If every row was selected, the new list is selected whole, including any added rows. For
    // example, 5 of 5 selected, then 8 rows, gives 0–7.
    const bool allSelected = !before.Items.isEmpty() && RowCount(runs) == before.Items.size();
    QSet<const TSourceInfo*> selected;
    if (!allSelected) {
        for (const TSourceInfo* item : SelectedItems())
            selected.insert(item);
    }
    const TSourceInfo* currentItem = FModel->Item(FView->currentIndex().row());
    // The top row matters only for provisional lists; a final list scrolls to its current row
    // through SelectRuns instead.
    const TSourceInfo* topItem = final ? nullptr : FModel->Item(FView->rowAt(0));
    // The shown file is most often the first selected row's or the current one.
    const TSourceInfo* shownItem = nullptr;
    const TSourceInfo* firstSelected = runs.empty() ? nullptr : FModel->Item(runs.front().First);
    // The shown file is the first selected row's file or the current one, whichever matches
    // FLastFullPath first.
    for (const TSourceInfo* item : { firstSelected, currentItem }) {
        if (!shownItem && item && !FLastFullPath.isEmpty() && item->FullPath() == FLastFullPath)
            shownItem = item;
    }

    FModel->ShowList(std::move(snapshot));
    const TSourceInfoList& items = FModel->Rows().Items;
    const auto count = static_cast<int>(items.size());
    std::vector<int> rows;
    int current = -1;
    int shown = -1;
    int top = -1;
    // First pass, by item pointer. Each found item leaves `selected`, so what remains afterwards
    // are the files that are no longer the same item.
    if (count > 0 && (!selected.isEmpty() || currentItem || topItem || shownItem)) {
        for (int row = 0; row < count; ++row) {
            const TSourceInfo* item = items.at(row);
            if (selected.remove(item))
                rows.push_back(row);
            if (item == currentItem)
                current = row;
            if (item == topItem)
                top = row;
            if (item == shownItem)
                shown = row;
        }
    }
    // By path: the shown file, and what was not found as the same item.
    QSet<QString> missing;
    for (const TSourceInfo* item : std::as_const(selected))
        missing.insert(item->FullPath());
    const QString currentPath = current < 0 && currentItem ? currentItem->FullPath() : QString();
    const QString topPath = top < 0 && topItem ? topItem->FullPath() : QString();
    // The shown file is looked for by path whenever it was not found as an item, even when no row
    // held it before.
    const QString shownPath = shown < 0 ? FLastFullPath : QString();
    if (count > 0 && (!missing.isEmpty() || !currentPath.isEmpty() || !topPath.isEmpty() || !shownPath.isEmpty())) {
        for (int row = 0; row < count; ++row) {
            const QString path = items.at(row)->FullPath();
            // Removing the path from `missing` means each missing path selects only the first row
            // that has it.
            if (missing.remove(path))
                rows.push_back(row);
            if (current < 0 && path == currentPath)
                current = row;
            if (top < 0 && path == topPath)
                top = row;
            if (shown < 0 && path == shownPath)
                shown = row;
        }
    }
    std::vector<TRowRun> wanted =
        allSelected && count > 0 ? std::vector<TRowRun>{ { 0, count - 1 } } : RunsOfRows(rows);
    // A final list never ends up without a selection when it has rows: the shown file's row is
    // selected, or else row 0. Provisional lists may stay unselected.
    if (final && wanted.empty() && count > 0)
        wanted = { { shown >= 0 ? shown : 0, shown >= 0 ? shown : 0 } };
    if (!wanted.empty()) {
        // The file shown before stays current when it is still selected.
        const auto isSelected = [&wanted](int row) {
            return std::any_of(wanted.begin(), wanted.end(),
                               [row](const TRowRun& run) { return row >= run.First && row <= run.Last; });
        };
        // The current row is the shown file if it is selected, else the old current row if it is
        // selected, else the first selected row. For example, wanted 3–5, shown 7, current 4 gives
        // 4; current 9 gives 3.
        if (isSelected(shown))
            current = shown;
        else if (!isSelected(current))
            current = wanted.front().First;
        SelectRuns(wanted, current, final);
    }
    // While files are still coming in, the old top row goes back to the top, so the view does not
    // jump as the list grows.
    if (!final && top >= 0)
        FView->scrollTo(FModel->index(top, 1), QAbstractItemView::PositionAtTop);
    UpdateEncodingCaption();
}

void TFormFiles::QueueIdleCheck()
{
    FIdleTimer.start();
}

void TFormFiles::IdleCheck()
{
    // IdleCheck is also called directly, so a check that is still queued is dropped rather than
    // run a second time.
    FIdleTimer.stop();
    const std::vector<TRowRun> runs = SelectedRuns();
    const int selectedCount = RowCount(runs);
    FDbtnEncoding->setEnabled(selectedCount > 0);

    if (selectedCount == 0) {
        // No selection in an empty table: FLastFullPath is cleared only when the model's list
        // holds no files at all.
        if (FModel->rowCount() == 0) {
            // Rows emptied only for a rebuild keep the file; an empty list forgets it.
            if (FModel->ListCount() == 0)
                FLastFullPath.clear();
        } else if (!FLastFullPath.isEmpty()) {
            // No selection in a filled table: the row of the last shown file is selected again, if
            // there is one.
            for (int row = 0; row < FModel->rowCount(); ++row) {
                const TSourceInfo* item = FModel->Item(row);
                if (item && item->FullPath() == FLastFullPath) {
                    SelectRuns({ { row, row } }, row);
                    return; // the selection change runs the check again
                }
            }
        }
    } else if (const TSourceInfo* first = FModel->Item(runs.front().First)) {
        const QString path = first->FullPath();
        // Only a change of the first selected file updates TSources, informs the other windows and
        // refreshes the caption, so reselecting the same file costs nothing.
        if (path != FLastFullPath) {
            FLastFullPath = path;
            if (TSources* sources = TSources::Instance())
                sources->SetSelPath(path);
            TMessenger::Instance().InformReceivers(MSG_SELECTED_FILE_CHANGED);
            UpdateEncodingCaption();
        }
    }
    // A change in the number of selected rows can change the caption, for example from one code
    // page to "various" when a row with another page is added.
    if (selectedCount != FLastSelCount) {
        FLastSelCount = selectedCount;
        UpdateEncodingCaption();
    }
    const TSources* sources = TSources::Instance();
    const QString caption = FilterButtonCaption(sources ? static_cast<int>(sources->FilteredList().size()) : 0);
    // The caption is set only when it differs, so the frequent checks leave an unchanged caption
    // alone.
    if (FBtnFileFilter->text() != caption)
        FBtnFileFilter->setText(caption);
}

void TFormFiles::UpdateEncodingCaption()
{
    // The first selected file's code page and, when another one differs, that
    // one: all that decides the caption, however many rows are selected.
    QList<std::uint32_t> codePages;
    for (const TRowRun& run : SelectedRuns()) {
        // Reading stops once two different pages are known; for example, rows with pages A, A, B,
        // C give {A, B} and stop at the third row.
        for (int row = run.First; row <= run.Last && codePages.size() < 2; ++row) {
            if (const TSourceInfo* item = FModel->Item(row)) {
                const std::uint32_t codePage = item->CodePage();
                if (codePages.isEmpty() || codePage != codePages.constFirst())
                    codePages.append(codePage);
            }
        }
    }
    // EncodingCaptionFor decides from at most two pages, and eckKeep leaves the caption as it is.
    const TEncodingCaption caption = EncodingCaptionFor(codePages);
    switch (caption.Kind) {
    case TEncodingCaption::eckKeep:
        break;
    case TEncodingCaption::eckCodePage:
        // The caption follows the menu id only when the menu offers that code page.
        if (FDbtnEncoding->Items().GetItemDataById(static_cast<int>(caption.CodePage))) {
            FDbtnEncoding->CaptionSettings().SetAllowChange(true);
            FDbtnEncoding->SetTextId(static_cast<int>(caption.CodePage));
        } else {
            // A page no menu offers (read byte for byte): its name, as the list shows it.
            FDbtnEncoding->CaptionSettings().SetAllowChange(false);
            FDbtnEncoding->SetCaption(GetCodePageDisplayName(caption.CodePage));
        }
        break;
    case TEncodingCaption::eckVarious:
        FDbtnEncoding->CaptionSettings().SetAllowChange(false);
        FDbtnEncoding->SetCaption(T(kVarious));
        break;
    }
    // Called after every branch, eckKeep included.
    FDbtnEncoding->ItemsChanged();
}

// --- Commands -------------------------------------------------------------------

void TFormFiles::CheckClicked(int row)
{
    TSourceInfo* item = FModel->Item(row);
    if (!item)
        return;
    const bool checked = !item->Checked();
    item->SetChecked(checked);
    FModel->RowsChanged(row, row);
    // CheckClickMessage picks the message from whether the row is selected and its new state; a
    // result of 0 sends nothing.
    if (const int msg = CheckClickMessage(FView->IsRowSelected(row), checked))
        TMessenger::Instance().InformReceivers(msg);
}

void TFormFiles::ToggleSelectedChecks()
{
    const QList<TSourceInfo*> items = SelectedItems();
    if (items.isEmpty())
        return;
    // Every selected file takes the opposite of the first one's state, so a mixed selection
    // becomes uniform; for example, if the first is checked, all become unchecked.
    const bool checked = !items.constFirst()->Checked();
    for (TSourceInfo* item : items)
        item->SetChecked(checked);
    FModel->AllRowsChanged();
    // The shown file is among them.
    TMessenger::Instance().InformReceivers(MSG_SELECTED_FILE_CHANGED);
}

// checkOf gets each row and its current state and returns the new state; all rows are set before a
// single repaint and preview update.
void TFormFiles::SetChecks(const std::function<bool(int row, bool checked)>& checkOf)
{
    for (int row = 0; row < FModel->rowCount(); ++row) {
        if (TSourceInfo* item = FModel->Item(row))
            item->SetChecked(checkOf(row, item->Checked()));
    }
    FModel->AllRowsChanged();
    TMessenger::Instance().InformReceivers(MSG_UPDATE_PREVIEW);
}

void TFormFiles::ClearList()
{
    // The clearing is booked with the planner; the model is not emptied here.
    if (TPlanner* planner = TPlanner::Instance())
        planner->BookClear();
    TMessenger::Instance().InformReceivers(MSG_UPDATE_PREVIEW);
}

void TFormFiles::RemoveSelectedRows()
{
    const std::vector<TRowRun> runs = SelectedRuns();
    const int selected = RowCount(runs);
    if (selected == 0)
        return;
    // A selection covering every row clears the whole list instead of removing each path.
    if (selected >= FModel->rowCount()) {
        ClearList();
        return;
    }
    QStringList paths;
    paths.reserve(selected);
    for (const TSourceInfo* item : SelectedItems())
        paths.append(item->FileInfo().FullPath());
    if (TPlanner* planner = TPlanner::Instance(); planner && !paths.isEmpty())
        planner->BookRemoveItems(paths);
}

void TFormFiles::HeaderClicked(int section)
{
    const QList<TFileProperty>& properties = TFilePropertyGroups::Instance().ColLvGeneralList();
    // Section 0 is the check box column and has no sort property; section i sorts by entry i-1.
    if (section < 1 || section > properties.size())
        return;
    TSettings* settings = TSettings::Instance();
    if (!settings)
        return;
    // Only the sort setting changes here. The list is re-sorted later, when UpdateList runs as a
    // planned step, while the arrow moves at once.
    settings->FSorting = SortingAfterHeaderClick(settings->FSorting, properties.at(section - 1));
    TActionStates::Instance().UpdateList().MarkAsPlanned();
    TActionHandler::Instance().TickSoon();
    ShowSortArrow();
}

void TFormFiles::ShowSortArrow()
{
    const TSettings* settings = TSettings::Instance();
    if (!settings)
        return;
    const QList<TFileProperty>& properties = TFilePropertyGroups::Instance().ColLvGeneralList();
    const qsizetype at = properties.indexOf(settings->FSorting.FKind);
    // A sort property that no column has shows no arrow (-1); otherwise the arrow goes on the
    // column after its list index.
    FModel->SetSortArrow(at < 0 ? -1 : static_cast<int>(at) + 1, settings->FSorting.FDirection);
}

void TFormFiles::EncodingChosen(std::uint32_t codePage)
{
    const std::vector<TRowRun> runs = SelectedRuns();
    if (runs.empty())
        return;
    for (TSourceInfo* item : SelectedItems())
        item->EditFileInfo([codePage](TFileInfo& info) { info.SetCodePage(codePage); });
    for (const TRowRun& run : runs)
        FModel->RowsChanged(run.First, run.Last);
    UpdateEncodingCaption();
    TMessenger::Instance().InformReceivers(MSG_UPDATE_PREVIEW);
}

void TFormFiles::AddMenuChosen(int id)
{
    switch (id) {
    case amiFiles:
        AddFilesFromDialog(this);
        break;
    case amiFolder:
        TMessenger::Instance().InformReceivers(MSG_SHOW_FOLDER_SELECTION);
        break;
    default:
        break;
    }
}

void TFormFiles::FillListMenu()
{
    const TSources* sources = TSources::Instance();
    // The list menu is built from the current state on each popup, so its entries match the rows,
    // the filter and the selection.
    TListMenuState state;
    state.HasRows = FModel->rowCount() > 0;
    state.HasFilteredFiles = sources && !sources->FilteredList().isEmpty();
    state.HasSelection = !SelectedRuns().empty();
    FDbtnList->SetItems(BuildListMenu(state));
}

void TFormFiles::ListMenuChosen(int id)
{
    const int rows = FModel->rowCount();
    switch (id) {
    case lmiClear:
        ClearList();
        break;
    case lmiSelectAll:
        if (rows > 0)
            SelectRuns({ { 0, rows - 1 } }, FView->currentIndex().row());
        break;
    case lmiInvertSelection: {
        std::vector<TRowRun> inverted;
        int next = 0;
        // Fills the gaps before, between and after the runs in the order they come; for example,
        // 10 rows with runs 2–3 and 6–6 give 0–1, 4–5 and 7–9.
        for (const TRowRun& run : SelectedRuns()) {
            if (run.First > next)
                inverted.push_back({ next, run.First - 1 });
            next = run.Last + 1;
        }
        if (next < rows)
            inverted.push_back({ next, rows - 1 });
        SelectRuns(inverted, inverted.empty() ? -1 : inverted.front().First);
        break;
    }
    case lmiCheckExclusively:
    case lmiCheck:
    case lmiUncheck: {
        const std::vector<TRowRun> runs = SelectedRuns();
        const auto isSelected = [&runs](int row) {
            return std::any_of(runs.begin(), runs.end(),
                               [row](const TRowRun& run) { return row >= run.First && row <= run.Last; });
        };
        // Checks exactly the selected rows, or adds the selected rows to the checked ones, or
        // removes them from the checked ones; rows outside the selection keep their state except
        // in the first case.
        if (id == lmiCheckExclusively)
            SetChecks([&](int row, bool) { return isSelected(row); });
        else if (id == lmiCheck)
            SetChecks([&](int row, bool checked) { return checked || isSelected(row); });
        else
            SetChecks([&](int row, bool checked) { return checked && !isSelected(row); });
        break;
    }
    case lmiRemove:
        RemoveSelectedRows();
        break;
    case lmiShowInFileManager:
        ShowSelectedInFileManager();
        break;
    case lmiOpen:
        OpenSelected();
        break;
    case lmiSelectChecked:
    case lmiSelectUnchecked: {
        std::vector<int> wanted;
        // Selects every row whose check state matches the entry chosen; the first such row becomes
        // current.
        for (int row = 0; row < rows; ++row) {
            const TSourceInfo* item = FModel->Item(row);
            if (item && item->Checked() == (id == lmiSelectChecked))
                wanted.push_back(row);
        }
        SelectRuns(RunsOfRows(wanted), wanted.empty() ? -1 : wanted.front());
        break;
    }
    default:
        break;
    }
}

void TFormFiles::ShowSelectedInFileManager()
{
    // One file manager window per folder, however many of its files are selected.
    QSet<QString> folders;
    for (const TSourceInfo* item : SelectedItems()) {
        const TFileInfo info = item->FileInfo();
        // Only the first selected file of each folder is shown, so ten files in one folder open
        // one window.
        if (!folders.contains(info.Path())) {
            folders.insert(info.Path());
            UiServices().ShowInFileManager(info.FullPath());
        }
    }
}

void TFormFiles::OpenSelected()
{
    for (const TSourceInfo* item : SelectedItems())
        UiServices().OpenWithDefaultProgram(item->FileInfo().FullPath());
}

void TFormFiles::OpenSelectedWithTextEditor()
{
    const TOptions* options = TOptions::Instance();
    // An empty editor falls back to the default program; so does a start that fails.
    const QString editor = TextEditorProgram(options ? options->FDefaultTextEditor : QString());
    for (const TSourceInfo* item : SelectedItems()) {
        const QString path = item->FileInfo().FullPath();
        // Folders and paths that no longer exist as files are skipped.
        if (!QFileInfo(path).isFile())
            continue;
        // The path is the program's own argument: no shell ever reads it.
        if (editor.isEmpty() || !UiServices().StartProgram(editor, { path }))
            UiServices().OpenWithDefaultProgram(path);
    }
}

// --- Program-wide steps -----------------------------------------------------------

void TFormFiles::OnStateChanged()
{
    TActionStates& states = TActionStates::Instance();
    const QString& name = states.ActionToExecute();
    // Without a step due, nothing runs and no repaint happens.
    if (name.isEmpty())
        return;
    // At most one step runs per call, in this order of precedence: clearing, filling, then the
    // selection's description.
    if (states.IsToExecute(states.ClearFileLv())) {
        states.ClearFileLv().MarkAsStarted();
        ClearRows();
        states.ClearFileLv().MarkAsExecuted();
        // The list's rebuild the user waits for is the next step: no tick's pause before it.
        TActionHandler::Instance().TickSoon();
    } else if (states.IsToExecute(states.FillFileLv())) {
        states.FillFileLv().MarkAsStarted();
        FillRows();
        states.FillFileLv().MarkAsExecuted();
        TActionHandler::Instance().TickSoon();
    } else if (states.IsToExecute(states.UpdateDescrControls())) {
        states.UpdateDescrControls().MarkAsStarted();
        IdleCheck();
        states.UpdateDescrControls().MarkAsExecuted();
    }
    // Previews and checks change what the rows show. The steps of a new list
    // do not (its rows come in a reset, which paints them), nor does the
    // description of the selection: a paint of every row for each of those
    // steps would only keep the window busy.
    const bool rowsKept = name == states.UpdateList().Description() || name == states.ClearFileLv().Description()
                          || name == states.FillFileLv().Description() || name == states.ClearFilteredLv().Description()
                          || name == states.FillFilteredLv().Description()
                          || name == states.UpdateDescrControls().Description();
    // Every step not listed repaints the visible rows once.
    if (!rowsKept)
        FView->viewport()->update();
}

void TFormFiles::OnMessage(const TMsgInfo& msg)
{
    switch (msg.Msg) {
    case MSG_SETTINGS_LOADED:
        ApplySettings();
        break;
    case MSG_SOURCE_LIST_REBUILT:
        QueueIdleCheck();
        break;
    case MSG_ADDING_FILES_STARTED:
        // Started on each adding; ShowProvisionalRows stops it itself.
        FProvisionalTimer.start();
        break;
    default:
        break;
    }
}

void TFormFiles::ApplySettings()
{
    ShowSortArrow();
    const TSettings* settings = TSettings::Instance();
    if (!settings)
        return;
    const QMap<int, int>& widths = settings->ColumnWidths(TStoredListView::slvFiles);
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        // The check box column keeps its width.
        if (it.key() > 0 && it.key() < kColumnCount && it.value() > 0)
            FView->horizontalHeader()->resizeSection(it.key(), it.value());
    }
    // Widths stored before the captions were measured may cut them.
    FitColumns();
}

void TFormFiles::FitColumns()
{
    // Every column can become the sort column: each keeps room for the arrow.
    FitColumnsToCaptions(*FView->horizontalHeader(), kColumnWidths, true);
}

void TFormFiles::StoreSettings(TSettings& settings) const
{
    QMap<int, int>& widths = settings.ColumnWidths(TStoredListView::slvFiles);
    // Stores every column, the check column included, although ApplySettings never restores that
    // one.
    for (int i = 0; i < kColumnCount; ++i)
        widths[i] = FView->horizontalHeader()->sectionSize(i);
}

void TFormFiles::AfterLanguageChanged()
{
    UpdateButtons();
    FillAddMenu();
    FillEncodingMenu();
    FModel->TitlesChanged();
    FitColumns();
    FModel->AllRowsChanged();
    // Resetting the count makes IdleCheck redo the encoding caption, now in the new language.
    FLastSelCount = -1;
    IdleCheck();
}

namespace {
// Registers the factory for this window while static objects are initialised, before any code asks
// for the window.
const TFormRegistration kRegistration(TFormId::fiFiles, NewForm<TFormFiles>);
} // namespace

} // namespace pyrax
