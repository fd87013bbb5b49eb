/*
 * Builds the modal folder selection window: a tree over TFolderCheckModel showing only the name
 * column, a sub-folder check box, and a bottom row with a Load/Save drop-down, an Update button
 * and OK. The window opens on MSG_SHOW_FOLDER_SELECTION outside command mode, and Prepare first
 * clears the ticks and roots the tree. Refresh swaps in a fresh model that carries the ticks over.
 * Confirm stores the sub-folder choice and passes the selection list to AddListWithoutWildcards.
 * The window size is read from the settings on MSG_SETTINGS_LOADED and written back through
 * StoreSettings.
 */
#include "ui/filelists/folderselection.h"

#include "engine/config/parammanager.h"
#include "engine/config/settings.h"
#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/buttons/button.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/panels/indicatorkeeper.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/filelists/foldercheckmodel.h"
#include "ui/filelists/folderselectionlist.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/dialogparts.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listwindow.h"

#include <QtCore/QDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

#include <cmath>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

constexpr const char16_t* kCaption = u"Verzeichnisauswahl";
constexpr const char16_t* kTitle = u"Verzeichnisse auswählen";
constexpr const char16_t* kSubFolders = u"Unterordner einbeziehen";
constexpr const char16_t* kSelection = u"Auswahl";
constexpr const char16_t* kLoad = u"Laden";
constexpr const char16_t* kSave = u"Speichern";
constexpr const char16_t* kUpdate = u"Aktualisieren";
constexpr const char16_t* kOk = u"OK";
// GetWithParam fills "%s1" with the file name.
constexpr const char16_t* kCannotLoad = u"Die Ordnerauswahlliste %s1 konnte nicht gelesen werden.";

// The tree's rows are design sizes for 96 pixels per inch.
constexpr int kNodeHeight = 20;

// Design lengths are for 96 pixels per inch. At 144 pixels per inch, 20 becomes lround(20 * 144 /
// 96) = 30.
int ScaleFor96Dpi(int length)
{
    return static_cast<int>(std::lround(length * ScreenPixelsPerInch() / 96.0));
}

} // namespace

// The static lambda runs the registration once per process, and later calls do nothing. It also
// registers the list unit's texts, whose save error this window can raise.
void RegisterFolderSelectionWindowTexts()
{
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kSubFolders, kSelection, kLoad, kSave, kUpdate, kOk, kCannotLoad });
        RegisterFolderSelectionListTexts();
        return true;
    }();
    (void)done;
}

TFormFolderSelection::TFormFolderSelection(QWidget* parent) : QDialog(parent)
{
    RegisterFolderSelectionWindowTexts();
    setObjectName(FormName(TFormId::fiFolderSelection));
    PrepareDialogWindow(this, QString::fromUtf16(kCaption));
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));

    // The dialog is the parent, but Refresh deletes and replaces the model itself.
    FModel = new TFolderCheckModel(this);
    FTree = new QTreeView(frame.Center);
    FTree->setObjectName(u"JamShellTree1"_s);
    FTree->setModel(FModel);
    FTree->setHeaderHidden(true);
    // Only the name column stays visible; the model's other columns are hidden.
    for (int column = 1; column < FModel->columnCount(); ++column)
        FTree->hideColumn(column);
    FTree->setUniformRowHeights(true);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setDragEnabled(false);
    FTree->setAcceptDrops(false);
    FTree->setContextMenuPolicy(Qt::NoContextMenu);
    SetTranslatedAccessibleName(FTree, QString::fromUtf16(kTitle));
    // The minimum row height comes from the design size, scaled to the screen.
    FTree->setStyleSheet(u"QTreeView::item { min-height: %1px; }"_s.arg(ScaleFor96Dpi(kNodeHeight)));
    // Its own style sheet cuts it off from the body's colours: its check
    // boxes get outlines that show on its own ground.
    KeepItemIndicatorsReadable(*FTree);
    frame.CenterLayout->addWidget(FTree, 1);

    auto* row = new QHBoxLayout;
    FChkSubFolders = new QCheckBox(QString::fromUtf16(kSubFolders), frame.Center);
    FChkSubFolders->setObjectName(u"chkSubFolders"_s);
    row->addWidget(FChkSubFolders);
    row->addStretch(1);
    frame.CenterLayout->addLayout(row);

    FDbtnFolderSelection = new TVYXDropDownButton(frame.Bottom);
    FDbtnFolderSelection->setObjectName(u"dbtnFolderSelection"_s);
    FDbtnFolderSelection->SetAutosize(true);
    FDbtnFolderSelection->CaptionSettings().SetAllowChange(false);
    FDbtnFolderSelection->SetCaption(QString::fromUtf16(kSelection));
    FBtnUpdate = NewDialogButton(frame.Bottom, "btnUpdate", QString::fromUtf16(kUpdate));
    FBtnOk = NewDialogButton(frame.Bottom, "btnOK", QString::fromUtf16(kOk));
    FBtnOk->SetDefault(true);
    // The list commands on the left, the window's own on the right.
    frame.ButtonLayout->insertWidget(0, FDbtnFolderSelection);
    frame.ButtonLayout->insertWidget(1, FBtnUpdate);
    frame.ButtonLayout->addWidget(FBtnOk);

    // The menu is rebuilt before each popup, so its captions follow the current language.
    connect(FDbtnFolderSelection, &TBasicButton::BeforePopup, this, [this] { FillMenu(); });
    connect(FDbtnFolderSelection, &TBasicButton::ItemClick, this, [this](int id) {
        if (id == smiLoad)
            LoadSelection();
        else if (id == smiSave)
            SaveSelection();
    });
    connect(FBtnUpdate, &TMouseEventPanel::Click, this, [this] { Refresh(); });
    connect(FBtnOk, &TMouseEventPanel::Click, this, [this] { Confirm(); });
    // This first fill gives the menu its items before any popup.
    FillMenu();

    setTabOrder(FTree, FChkSubFolders);
    resize(ScaleForDpi(420), ScaleForDpi(520));
    // Matched by RemoveReceiver in the destructor, so messages stop reaching this window once it
    // is destroyed.
    TMessenger::Instance().AddReceiver(this);
}

TFormFolderSelection::~TFormFolderSelection()
{
    TMessenger::Instance().RemoveReceiver(this);
}

void TFormFolderSelection::Prepare(const QString& root)
{
    FRoot = root.isEmpty() ? u"/"_s : root;
    // An empty list unticks everything and repaints the boxes that were ticked before.
    FModel->SetSelectionList({});
    const TSettings* settings = TSettings::Instance();
    // Without a settings instance, sub-folders default to on.
    FChkSubFolders->setChecked(settings ? settings->FIncludeSubFolders : true);
    // setRootPath starts reading the root and returns its index, which becomes the tree's top.
    FTree->setRootIndex(FModel->setRootPath(FRoot));
    const QString home = QDir::homePath();
    // The home folder is selected and scrolled to only when its path starts with the root. With
    // the default root "/", it always does.
    if (home.startsWith(FRoot)) {
        const QModelIndex at = FModel->index(home);
        FTree->setCurrentIndex(at);
        FTree->scrollTo(at);
    }
    FTree->setFocus();
}

void TFormFolderSelection::Refresh()
{
    // The file system model keeps what it read: a fresh one reads the folders
    // again, and the ticks carry over.
    auto* fresh = new TFolderCheckModel(this);
    // The ticks are copied out before the swap, because they live in the old model's set.
    fresh->SetSelectionList(FModel->SelectionList());
    // The current row is kept as a path, because indexes belong to the old model.
    const QString current = FModel->filePath(FTree->currentIndex());
    // The view switches to the fresh model before the old one is deleted, so it never points at a
    // deleted model.
    FTree->setModel(fresh);
    // The fresh model has all columns again, so the extra ones are hidden once more.
    for (int column = 1; column < fresh->columnCount(); ++column)
        FTree->hideColumn(column);
    delete FModel;
    FModel = fresh;
    FTree->setRootIndex(FModel->setRootPath(FRoot));
    // The path is empty when no row was current, and then no row is selected.
    if (!current.isEmpty())
        FTree->setCurrentIndex(FModel->index(current));
}

void TFormFolderSelection::FillMenu()
{
    TPmItemDataList& items = FDbtnFolderSelection->Items();
    items.Clear();
    // The caption is translated first, then upper-cased, with "..." added.
    items.Add(smiLoad, Tr(QString::fromUtf16(kLoad)).toUpper() + u"..."_s);
    items.Add(smiSave, Tr(QString::fromUtf16(kSave)).toUpper() + u"..."_s);
}

void TFormFolderSelection::LoadSelection()
{
    QString fileName;
    // A cancelled dialog leaves the ticks as they are.
    if (!OpenFolderSelectionList(this, fileName))
        return;
    QStringList entries;
    // If the file cannot be read, the error is shown and the current ticks stay.
    if (!ReadFolderSelectionList(fileName, entries)) {
        MessageDlgResult(TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kCannotLoad), fileName),
                         TMsgDlgType::mtError, TMsgButtonKind::mbkOkCancel);
        return;
    }
    // The loaded entries replace all ticks.
    FModel->SetSelectionList(entries);
    // The loaded folders come into view.
    for (const QString& entry : std::as_const(entries)) {
        const QModelIndex at = FModel->index(FolderOfSelectionEntry(entry));
        if (at.isValid()) {
            FTree->scrollTo(at);
            break;
        }
    }
}

void TFormFolderSelection::SaveSelection()
{
    const QStringList entries = FModel->SelectionList();
    // With nothing ticked, no save dialog opens.
    if (!entries.isEmpty())
        SaveFolderSelectionList(this, entries);
}

void TFormFolderSelection::Confirm()
{
    if (TSettings* settings = TSettings::Instance())
        settings->FIncludeSubFolders = FChkSubFolders->isChecked();
    // A ticked folder adds its own files with sub-folders off too: the entry
    // "folder/*" becomes "folder/", which the adding thread reads flat.
    AddListWithoutWildcards(FModel->SelectionList());
    // Closes the modal window after the folders are booked.
    accept();
}

void TFormFolderSelection::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg == MSG_SETTINGS_LOADED) {
        ApplySettings();
        return;
    }
    // In command-line runs the window is never shown.
    if (msg.Msg != MSG_SHOW_FOLDER_SELECTION || TParamManager::Instance().CmdMode())
        return;
    // No root is given, so the tree starts at "/".
    Prepare();
    CentreOnMainWindow(this);
    ShowModal(TFormId::fiFolderSelection);
}

void TFormFolderSelection::ApplySettings()
{
    const TSettings* settings = TSettings::Instance();
    if (!settings)
        return;
    const TWindowGeometry& size = settings->WindowSize(TSizedWindow::swFolderSelection);
    // Width and height are optional, and a stored size is used only when both are positive. It
    // never shrinks the window below its minimum size hint.
    if (size.Width && size.Height && *size.Width > 0 && *size.Height > 0)
        resize(QSize(*size.Width, *size.Height).expandedTo(minimumSizeHint()));
}

void TFormFolderSelection::StoreSettings(TSettings& settings) const
{
    TWindowGeometry& size = settings.WindowSize(TSizedWindow::swFolderSelection);
    size.Width = width();
    size.Height = height();
}

void TFormFolderSelection::AfterLanguageChanged()
{
    // Only the menu captions need new text; the other captions are set once in the constructor.
    FillMenu();
}

namespace {
// A static registration that lets the form be created by its id.
const TFormRegistration kRegistration(TFormId::fiFolderSelection, NewForm<TFormFolderSelection>);
} // namespace

} // namespace pyrax
