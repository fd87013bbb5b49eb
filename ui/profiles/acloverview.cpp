/*
 * Builds the profile browser as two panels in a horizontal splitter: categories on the left and
 * the profiles of the chosen entry on the right, each under a drop-down edit menu. Selection
 * changes go through CategoryChosen and ProfileChosen, which refill the profile list, keep
 * FListInfo (type, category, name) current and then emit Change. FFilling is set around each
 * refill done in code, so the selection handlers ignore the signals it causes. FListedRow keeps a
 * re-selection of the listed row from reloading its profiles. Menu choices and the Delete and F2
 * keys lead to the category and profile commands, which do the file work through the profile store
 * and then reload or patch the lists.
 */
#include "ui/profiles/acloverview.h"

#include "engine/actions/profileio.h"
#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "engine/config/settings.h"
#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/files/durable.h"
#include "runtime/files/files.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/textsave.h"
#include "ui/shell/uiservices.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

// German source texts; T passes them through Tr when they are shown, and RegisterAclOverviewTexts
// registers the listed ones once.
constexpr const char16_t* kCategories = u"Kategorien:";
constexpr const char16_t* kProfiles = u"Profile:";
constexpr const char16_t* kEdit = u"Bearbeiten";
constexpr const char16_t* kDeleteFailed = u"Die Datei konnte nicht gelöscht werden:";
constexpr const char16_t* kCategoryDeleteFailed = u"Die Kategorie konnte nicht gelöscht werden:";
constexpr const char16_t* kAskDeleteCategory =
    u"Diese Kategorie enthält Profile, welche ebenfalls gelöscht werden! Soll der Vorgang fortgesetzt werden?";
constexpr const char16_t* kImportFolderTitle = u"Zu importierendes Verzeichnis wählen";
constexpr const char16_t* kExportFolderTitle = u"Verzeichnis wählen, in welches exportiert werden soll";
constexpr const char16_t* kShared = u"[Gemeinsame Profile]";
// The profile store's texts of its file dialog.
constexpr const char16_t* kImportFilesTitle = u"Zu importierende Profile wählen";
// Translated and then handed through DialogFilters to the open-files dialog in AskImportProfiles.
constexpr const char16_t* kImportFilesFilter = u"PyxProfile-Dateien|*.PyxProfile";

// Marks the shared entry of the category list.
constexpr int kSharedRole = Qt::UserRole + 1;

// Theme icons, and for names outside the freedesktop naming rules an
// alternative within them, so a theme without the first name still has one.
struct TOverviewPicture {
    const char16_t* Name;
    // The fallback theme name, or nullptr when the first name needs none.
    const char16_t* Alternative;
};
// Each entry's index must match its oim constant, because the constructor adds the icons to
// FImages in this order and the buttons use those indices.
const TOverviewPicture kImages[oimCount] = {
    { u"folder-new", nullptr },
    { u"edit-rename", u"insert-text" },
    { u"edit-delete", nullptr },
    { u"document-import", u"document-open" },
    { u"document-export", u"document-save-as" },
    { u"system-file-manager", nullptr },
    { u"go-next", nullptr },
};

// Translates at the time of the call, so each message or caption goes through Tr only when it is
// built.
QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

// Strips every trailing slash but keeps a lone "/": "/a/b//" becomes "/a/b", and "/" stays "/".
// The rename, recycle and file-manager calls get folders in this form.
QString WithoutDelimiter(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// The shared folder with a trailing "/" while it exists; empty otherwise.
QString SharedFolder()
{
    const TOptions* options = TOptions::Instance();
    // No options instance, an empty option or a path that is not a folder all mean "no shared
    // entry"; LoadCategories and MenuState only test whether the result is empty.
    if (!options || options->FSecondaryProfilePath.isEmpty() || !QFileInfo(options->FSecondaryProfilePath).isDir())
        return QString();
    QString folder = options->FSecondaryProfilePath;
    // Callers join file names straight onto the folder, e.g. MoveChosenProfile builds folder +
    // "Eins.PyxProfile".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Single selection is what ChosenCategory and ChosenProfile rely on, since they treat anything but
// exactly one selected item as no choice. In-place editing is off because renames go through the
// name dialogs and the disk.
QListWidget* NewList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    list->setTextElideMode(Qt::ElideRight);
    return list;
}

// Both edit buttons share FImages; their entries are set by UpdateMenus each time BeforePopup
// fires.
TVYXDropDownButton* NewEditButton(QWidget* parent, const char* name, TImageList* images)
{
    auto* button = new TVYXDropDownButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetImages(images);
    button->CaptionSettings().SetAllowChange(false);
    button->SetCaption(QString::fromUtf16(kEdit));
    button->SetAutosize(true);
    return button;
}

// One side of the overview: the caption with its menu above the list. Both
// menus are "Bearbeiten": a screen reader tells them apart by the side's
// caption.
QWidget* NewSide(QWidget* parent, const char* panelName, const char* labelName, const char16_t* caption,
                 TVYXDropDownButton* button, QListWidget* list)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(panelName));
    MarkAsGroup(panel);
    SetTranslatedAccessibleName(panel, QString::fromUtf16(caption));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScaleForDpi(4));
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QString::fromUtf16(caption), panel);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setBuddy(list);
    row->addWidget(label);
    row->addStretch(1);
    // The button and the list are made with the frame as parent and moved into the panel here, so
    // the panel owns them and its layout places them.
    button->setParent(panel);
    row->addWidget(button);
    layout->addLayout(row);
    list->setParent(panel);
    // Stretch 1 gives the list all the height left under the caption row.
    layout->addWidget(list, 1);
    return panel;
}

} // namespace

void RegisterAclOverviewTexts()
{
    // The static local runs the registration once per process, however many frames are built; C++
    // makes that first run thread-safe.
    static const bool done = [] {
        RegisterTexts({ kCategories, kProfiles, kEdit, kDeleteFailed, kCategoryDeleteFailed, kAskDeleteCategory,
                        kImportFolderTitle, kExportFolderTitle, kShared });
        // The menu texts and the profile IO texts are registered with the frame's own, because
        // this frame shows both.
        RegisterOverviewMenuTexts();
        RegisterProfileIOTexts();
        return true;
    }();
    (void)done;
}

TFrameAclOverview::TFrameAclOverview(QWidget* parent) : QWidget(parent)
{
    // Registering here makes the texts known before anything is shown, even if no other code calls
    // RegisterAclOverviewTexts first.
    RegisterAclOverviewTexts();
    setObjectName(QStringLiteral("fraAclOv"));
    // 16-pixel images scaled for the display; the loop adds one icon per kImages entry, in order.
    FImages = TImageList::ForDpi(16, this);
    for (const TOverviewPicture& picture : kImages) {
        QStringList alternatives;
        if (picture.Alternative)
            alternatives << QString::fromUtf16(picture.Alternative);
        FImages->AddThemeIcon(QString::fromUtf16(picture.Name), alternatives);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("splOverview"));
    // Neither panel can be dragged to zero width.
    FSplitter->setChildrenCollapsible(false);
    layout->addWidget(FSplitter);

    FLvCategories = NewList(this, "lvCategories");
    FDbtnEditCategory = NewEditButton(this, "dbtnEditCategory", FImages);
    FPnlCategories =
        NewSide(FSplitter, "pnlCategories", "lblCategories", kCategories, FDbtnEditCategory, FLvCategories);
    // The category side stays between 200 and 400 scaled pixels wide.
    FPnlCategories->setMinimumWidth(ScaleForDpi(200));
    FPnlCategories->setMaximumWidth(ScaleForDpi(400));
    FLvProfiles = NewList(this, "lvProfiles");
    FDbtnEditProfile = NewEditButton(this, "dbtnEditProfile", FImages);
    QWidget* profiles = NewSide(FSplitter, "pnlProfiles", "lblProfiles", kProfiles, FDbtnEditProfile, FLvProfiles);
    profiles->setMinimumWidth(ScaleForDpi(200));
    FSplitter->addWidget(FPnlCategories);
    FSplitter->addWidget(profiles);
    // With stretch factors 0 and 1, only the profile side grows when the frame widens.
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    // A starting split of 240 to 400 scaled pixels; QSplitter rescales these to the width it
    // really has.
    FSplitter->setSizes({ ScaleForDpi(240), ScaleForDpi(400) });

    // Both menus are rebuilt just before either opens, so their enabling matches the current
    // choice and the shared folder's existence.
    connect(FDbtnEditCategory, &TBasicButton::BeforePopup, this, &TFrameAclOverview::UpdateMenus);
    connect(FDbtnEditProfile, &TBasicButton::BeforePopup, this, &TFrameAclOverview::UpdateMenus);
    connect(FDbtnEditCategory, &TBasicButton::ItemClick, this, &TFrameAclOverview::RunCategoryCommand);
    connect(FDbtnEditProfile, &TBasicButton::ItemClick, this, &TFrameAclOverview::RunProfileCommand);
    // Selection changes made in code, e.g. by setCurrentRow, also reach these handlers; FFilling
    // silences them during refills.
    connect(FLvCategories, &QListWidget::itemSelectionChanged, this, &TFrameAclOverview::CategoryChosen);
    connect(FLvProfiles, &QListWidget::itemSelectionChanged, this, &TFrameAclOverview::ProfileChosen);
    // A double-click renames a category, but not the shared entry, which is no category folder.
    connect(FLvCategories, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item && !item->data(kSharedRole).toBool())
            AskRenameCategory();
    });
    connect(FLvProfiles, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item)
            RenameProfile();
    });
    // eventFilter handles Delete and F2 on both lists.
    FLvCategories->installEventFilter(this);
    FLvProfiles->installEventFilter(this);
}

// Delete and F2 without modifiers delete or rename the chosen entry of the list the key came to;
// on the category list nothing happens for the shared entry or for no choice. The key is consumed
// (true) even when nothing is done, so the list does not handle it itself.
bool TFrameAclOverview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == FLvCategories || watched == FLvProfiles)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_F2)) {
            const bool remove = key->key() == Qt::Key_Delete;
            if (watched == FLvCategories) {
                if (ChosenCategory() && !SharedChosen())
                    remove ? DeleteCategory() : AskRenameCategory();
            } else if (ChosenProfile()) {
                remove ? DeleteProfile() : RenameProfile();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Lists ---------------------------------------------------------------------

void TFrameAclOverview::LoadCategories()
{
    // FFilling keeps the handlers off while the list is cleared and refilled; CategoryChosen is
    // then called once at the end.
    FFilling = true;
    FLvCategories->clear();
    for (const QString& category : GetCategories())
        FLvCategories->addItem(category);
    // The shared entry goes last, after the categories from GetCategories.
    if (!SharedFolder().isEmpty()) {
        auto* shared = new QListWidgetItem(T(kShared));
        shared->setData(kSharedRole, true);
        FLvCategories->addItem(shared);
    }
    // Reset so the CategoryChosen call below reloads the profiles even when row 0 was listed
    // before.
    FListedRow = -1;
    // A fresh list has no profile chosen, whatever the mode.
    FListInfo.Name.clear();
    if (FLvCategories->count() > 0)
        FLvCategories->setCurrentRow(0);
    FFilling = false;
    // With an empty list the row is -1, which passes the FListedRow check, so the profile list is
    // cleared and Change still fires.
    CategoryChosen();
    FLvCategories->setFocus();
}

// Order matters: choosing the category reloads its profiles through CategoryChosen, and only then
// can the profile be found by name. In load mode that reload clears ListInfo().Name before
// ChooseProfile sets it again.
void TFrameAclOverview::SelectList(const QString& category, const QString& name)
{
    ChooseCategory(category);
    ChooseProfile(name);
}

// Exact caption match; the shared entry is skipped, so its caption cannot choose it. With no match
// the current choice stays.
void TFrameAclOverview::ChooseCategory(const QString& caption)
{
    for (int row = 0; row < FLvCategories->count(); ++row) {
        QListWidgetItem* item = FLvCategories->item(row);
        if (item->text() == caption && !item->data(kSharedRole).toBool()) {
            // In single selection, setCurrentRow also selects the row, which fires
            // itemSelectionChanged and so CategoryChosen.
            FLvCategories->setCurrentRow(row);
            FLvCategories->scrollToItem(item);
            return;
        }
    }
}

void TFrameAclOverview::ChooseProfile(const QString& name)
{
    // An empty name keeps whatever profile is chosen; otherwise the first exact match wins.
    if (name.isEmpty())
        return;
    for (int row = 0; row < FLvProfiles->count(); ++row) {
        QListWidgetItem* item = FLvProfiles->item(row);
        if (item->text() == name) {
            FLvProfiles->setCurrentRow(row);
            FLvProfiles->scrollToItem(item);
            return;
        }
    }
}

void TFrameAclOverview::CategoryChosen()
{
    if (FFilling)
        return;
    QListWidgetItem* item = ChosenCategory();
    // After clearSelection the current item is still set; selecting it again under FFilling
    // restores the choice without re-entering this handler.
    if (!item && FLvCategories->currentItem()) {
        // A click beside the entries: the category stays chosen.
        FFilling = true;
        FLvCategories->currentItem()->setSelected(true);
        FFilling = false;
        item = ChosenCategory();
    }
    const int row = item ? FLvCategories->row(item) : -1;
    // A re-selection of the row already listed changes nothing, e.g. the restore above; row -1
    // passes, so an emptied list still clears the profiles.
    if (row == FListedRow && row != -1)
        return;
    FListedRow = row;
    LoadProfilesOfChosenEntry();
    // SharedChosen reads the same selection as item, so the type and the caption describe the same
    // entry.
    FListInfo.ProfileType = SharedChosen() ? TProfileType::proSecondary : TProfileType::proUser;
    FListInfo.Category = item ? item->text() : QString();
    if (FOpMode == TOpMode::opLoad)
        FListInfo.Name.clear();
    emit Change();
}

void TFrameAclOverview::ProfileChosen()
{
    if (FFilling)
        return;
    const QListWidgetItem* item = ChosenProfile();
    // No selected profile makes Name empty, in both modes.
    FListInfo.Name = item ? item->text() : QString();
    emit Change();
}

// The shared entry lists the shared folder's profiles and any other entry its category's; with no
// chosen entry the list stays empty. FFilling keeps the clear and addItems from reaching
// ProfileChosen.
void TFrameAclOverview::LoadProfilesOfChosenEntry()
{
    FFilling = true;
    FLvProfiles->clear();
    if (const QListWidgetItem* item = ChosenCategory())
        FLvProfiles->addItems(item->data(kSharedRole).toBool() ? GetSecondaryProfiles()
                                                               : GetCategoryProfiles(item->text()));
    FFilling = false;
}

// Used after an import or a move: the refilled list has no selection, so in load mode the name is
// dropped too.
void TFrameAclOverview::ReloadProfiles()
{
    LoadProfilesOfChosenEntry();
    if (FOpMode == TOpMode::opLoad)
        FListInfo.Name.clear();
    emit Change();
}

QListWidgetItem* TFrameAclOverview::ChosenCategory() const
{
    // Exactly one selected item counts as chosen; none yields nullptr.
    const QList<QListWidgetItem*> items = FLvCategories->selectedItems();
    return items.size() == 1 ? items.constFirst() : nullptr;
}

QListWidgetItem* TFrameAclOverview::ChosenProfile() const
{
    const QList<QListWidgetItem*> items = FLvProfiles->selectedItems();
    return items.size() == 1 ? items.constFirst() : nullptr;
}

int TFrameAclOverview::ChosenCategoryRow() const
{
    const QListWidgetItem* item = ChosenCategory();
    return item ? FLvCategories->row(item) : -1;
}

bool TFrameAclOverview::SharedChosen() const
{
    const QListWidgetItem* item = ChosenCategory();
    return item && item->data(kSharedRole).toBool();
}

QString TFrameAclOverview::FolderOfRow(int row) const
{
    // An out-of-range row, -1 included, has no item and so gives an empty folder.
    const QListWidgetItem* item = FLvCategories->item(row);
    if (!item)
        return QString();
    return item->data(kSharedRole).toBool() ? SharedFolder() : GetCategoryFolder(item->text());
}

QString TFrameAclOverview::ChosenFolder() const
{
    return FolderOfRow(ChosenCategoryRow());
}

QString TFrameAclOverview::ProfileFile(const QString& name) const
{
    // The path is built in the chosen entry from the name alone, so it serves both for listed
    // profiles and for a rename target.
    const QListWidgetItem* category = ChosenCategory();
    if (!category)
        return QString();
    return category->data(kSharedRole).toBool() ? GetSecondaryProfileFileName(name)
                                                : GetProfileFileName(category->text(), name);
}

QString TFrameAclOverview::ChosenProfileName() const
{
    const QListWidgetItem* profile = ChosenProfile();
    return profile ? profile->text() : QString();
}

QString TFrameAclOverview::ChosenProfileFile() const
{
    const QListWidgetItem* profile = ChosenProfile();
    return profile ? ProfileFile(profile->text()) : QString();
}

// --- Menus ---------------------------------------------------------------------

TOverviewMenuState TFrameAclOverview::MenuState() const
{
    TOverviewMenuState state;
    for (int row = 0; row < FLvCategories->count(); ++row) {
        const QListWidgetItem* item = FLvCategories->item(row);
        state.Entries << item->text();
        // Set only when the shared entry is listed; otherwise TOverviewMenuState keeps its own
        // default.
        if (item->data(kSharedRole).toBool())
            state.SharedEntry = row;
    }
    // Checked on disk again, so a shared folder removed since LoadCategories shows as gone while
    // its entry is still listed.
    state.SharedFolderExists = !SharedFolder().isEmpty();
    state.ChosenEntry = ChosenCategoryRow();
    // Counts only a profile selected now, not a name ListInfo keeps while saving.
    state.ProfileChosen = ChosenProfile() != nullptr;
    state.HasProfiles = FLvProfiles->count() > 0;
    return state;
}

void TFrameAclOverview::UpdateMenus()
{
    const TOverviewMenuState state = MenuState();
    FDbtnEditCategory->SetItems(CategoryMenuItems(state));
    FDbtnEditProfile->SetItems(ProfileMenuItems(state));
}

void TFrameAclOverview::RunCategoryCommand(int id)
{
    switch (id) {
    case ccNew:
        NewCategory();
        break;
    case ccRename:
        AskRenameCategory();
        break;
    case ccDelete:
        DeleteCategory();
        break;
    case ccImport:
        ImportCategory();
        break;
    case ccExport:
        AskExportCategory(false);
        break;
    case ccExportAll:
        AskExportCategory(true);
        break;
    case ccShow:
        // The trailing slash is removed first: ".../Allgemein/" is shown as ".../Allgemein".
        if (const QString folder = ChosenFolder(); !folder.isEmpty())
            UiServices().ShowInFileManager(WithoutDelimiter(folder));
        break;
    default:
        break;
    }
}

void TFrameAclOverview::RunProfileCommand(int id)
{
    // IDs from kMoveFirst up are move targets: kMoveFirst + n moves into category row n, e.g.
    // kMoveFirst + 2 with the shared entry in row 2 moves into the shared folder.
    if (id >= kMoveFirst) {
        MoveChosenProfile(id - kMoveFirst);
        return;
    }
    switch (id) {
    case pcRename:
        RenameProfile();
        break;
    case pcDelete:
        DeleteProfile();
        break;
    case pcImport:
        AskImportProfiles();
        break;
    case pcExport:
        AskExportProfiles(false);
        break;
    case pcExportAll:
        AskExportProfiles(true);
        break;
    case pcShow:
        if (const QString file = ChosenProfileFile(); !file.isEmpty())
            UiServices().ShowInFileManager(file);
        break;
    default:
        break;
    }
}

// --- Category commands -------------------------------------------------------------

QString TFrameAclOverview::AskFolder(bool forImport)
{
    // The last import or export folder from the settings seeds the dialog and is overwritten only
    // when a folder is picked; with no settings instance neither happens.
    TSettings* settings = TSettings::Instance();
    QString* last =
        settings ? (forImport ? &settings->FLastProfileImportPath : &settings->FLastProfileExportPath) : nullptr;
    const QString title = T(forImport ? kImportFolderTitle : kExportFolderTitle) + u':';
    const QString folder = UiServices().GetExistingFolder(window(), title, last ? *last : QString());
    if (!folder.isEmpty() && last)
        *last = folder;
    return folder;
}

void TFrameAclOverview::NewCategory()
{
    // An empty name is taken as cancelled.
    const QString name = AddCategory();
    if (name.isEmpty())
        return;
    const QString folder = GetCategoryFolder(name);
    // The folder is made here, not by the dialog; mkpath also succeeds when the folder already
    // exists.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        ShowSaveError();
        return;
    }
    // A full reload puts the new category in GetCategories' order; it is then chosen by name.
    LoadCategories();
    ChooseCategory(name);
    FLvCategories->setFocus();
}

void TFrameAclOverview::AskRenameCategory()
{
    QListWidgetItem* item = ChosenCategory();
    if (!item || SharedChosen())
        return;
    const QString oldName = item->text();
    const QString newName = RenameCategory(oldName);
    if (newName.isEmpty())
        return;
    // Without the trailing slash the rename acts on the folder itself.
    const QString from = WithoutDelimiter(GetCategoryFolder(oldName));
    const QString to = WithoutDelimiter(GetCategoryFolder(newName));
    // Never onto an existing folder: a rename could replace an empty one.
    if (from.isEmpty() || to.isEmpty() || !RenameNoReplace(QFile::encodeName(from), QFile::encodeName(to)))
        return;
    // The caption and ListInfo change only after the disk rename worked; the list is not reloaded,
    // so the row and FListedRow stay valid.
    item->setText(newName);
    FListInfo.Category = newName;
    emit Change();
}

void TFrameAclOverview::DeleteCategory()
{
    const QListWidgetItem* item = ChosenCategory();
    if (!item || SharedChosen())
        return;
    const QString folder = WithoutDelimiter(GetCategoryFolder(item->text()));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Any entry, hidden ones included, counts as content and brings up the question; an empty
    // folder goes to the trash without one.
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        && MessageDlgResult(T(kAskDeleteCategory), TMsgDlgType::mtWarning, TMsgButtonKind::mbkYesNo) != kIdYes)
        return;
    // The folder goes to the trash rather than being removed; on failure the message names it and
    // the lists stay as they are.
    if (!RecycleFolder(folder)) {
        MessageDlgResult(T(kCategoryDeleteFailed) + QStringLiteral("\r\n\"") + folder + u'"', TMsgDlgType::mtError,
                         TMsgButtonKind::mbkOk);
        return;
    }
    // The reload chooses the first entry again.
    LoadCategories();
}

void TFrameAclOverview::ImportCategory()
{
    // Needs a real category chosen; the shared entry and no choice do nothing.
    if (!ChosenCategory() || SharedChosen())
        return;
    const QString folder = AskFolder(true);
    if (folder.isEmpty())
        return;
    ImportProfileFolder(folder);
    LoadCategories();
    // The imported category is looked up by the folder's own name, e.g. ".../in/" gives "in";
    // without a match the first entry from the reload stays chosen.
    ChooseCategory(QFileInfo(WithoutDelimiter(folder)).fileName());
}

void TFrameAclOverview::AskExportCategory(bool all)
{
    const QListWidgetItem* item = ChosenCategory();
    // Exporting all works with any choice, including none or the shared entry; a single export
    // needs a real category.
    if (!all && (!item || SharedChosen()))
        return;
    const QString folder = AskFolder(false);
    if (folder.isEmpty())
        return;
    if (all)
        ExportAllProfiles(folder);
    else
        ExportCategory(item->text(), folder);
}

// --- Profile commands ----------------------------------------------------------------

void TFrameAclOverview::RenameProfile()
{
    QListWidgetItem* item = ChosenProfile();
    const QListWidgetItem* category = ChosenCategory();
    if (!item || !category)
        return;
    const QString oldName = item->text();
    // Shared profiles and category profiles use different name dialogs; an empty result means
    // cancelled.
    const QString newName = SharedChosen() ? RenameSharedProfile(oldName) : RenameActionList(category->text(), oldName);
    if (newName.isEmpty())
        return;
    const QString from = ProfileFile(oldName);
    const QString to = ProfileFile(newName);
    // RenameNoReplace refuses an existing target, so a name taken on disk leaves the file, the
    // list and ListInfo unchanged.
    if (from.isEmpty() || to.isEmpty() || !RenameNoReplace(QFile::encodeName(from), QFile::encodeName(to)))
        return;
    item->setText(newName);
    // The item keeps its row; ProfileChosen copies the new text into ListInfo.Name and emits
    // Change.
    ProfileChosen();
}

void TFrameAclOverview::DeleteProfile()
{
    QListWidgetItem* item = ChosenProfile();
    const QString file = ChosenProfileFile();
    if (!item || file.isEmpty())
        return;
    // The file goes to the trash; a failure reports the path and leaves the list untouched.
    if (!DeleteToRecycleBin(file)) {
        MessageDlgResult(T(kDeleteFailed) + QStringLiteral("\r\n\"") + file + u'"', TMsgDlgType::mtError,
                         TMsgButtonKind::mbkOk);
        return;
    }
    const int row = FLvProfiles->row(item);
    // FFilling keeps the delete and the reselection from reaching ProfileChosen one by one; it is
    // called once at the end.
    FFilling = true;
    delete item;
    // The neighbour takes its place.
    if (FLvProfiles->count() > 0)
        FLvProfiles->setCurrentRow(qMin(row, FLvProfiles->count() - 1));
    FFilling = false;
    ProfileChosen();
}

void TFrameAclOverview::AskImportProfiles()
{
    // Files go into the chosen entry's folder, the shared one included; with no chosen entry
    // nothing is asked.
    const QString folder = ChosenFolder();
    if (folder.isEmpty())
        return;
    const TSettings* settings = TSettings::Instance();
    // The dialog starts at the last import folder but, unlike AskFolder, does not update it.
    const QStringList files = UiServices().GetOpenFileNames(window(), T(kImportFilesTitle),
                                                            settings ? settings->FLastProfileImportPath : QString(),
                                                            DialogFilters(T(kImportFilesFilter)));
    if (files.isEmpty())
        return;
    ImportProfiles(files, folder);
    ReloadProfiles();
}

void TFrameAclOverview::AskExportProfiles(bool all)
{
    const QString file = ChosenProfileFile();
    if (!all && file.isEmpty())
        return;
    QStringList files;
    // For all, every listed profile's path is collected; empty paths are dropped, and when none is
    // left the folder dialog is not shown.
    if (all) {
        for (int row = 0; row < FLvProfiles->count(); ++row)
            files << ProfileFile(FLvProfiles->item(row)->text());
        files.removeAll(QString());
        if (files.isEmpty())
            return;
    }
    const QString folder = AskFolder(false);
    if (folder.isEmpty())
        return;
    if (all)
        ExportProfiles(files, folder);
    else
        ExportProfile(file, folder);
}

void TFrameAclOverview::MoveChosenProfile(int targetRow)
{
    const QString source = ChosenProfileFile();
    // No move out of the shared entry, and none into the entry the profile is in already.
    if (source.isEmpty() || SharedChosen() || targetRow == ChosenCategoryRow())
        return;
    const QString folder = FolderOfRow(targetRow);
    if (folder.isEmpty())
        return;
    // The file keeps its name: Drei in Allgemein moved to row 1 "Web" becomes Web's folder +
    // "Drei.PyxProfile", joined by FolderOfRow's trailing "/".
    MoveProfile(source, folder + QFileInfo(source).fileName());
    // The reload drops the moved profile from the list.
    ReloadProfiles();
}

} // namespace pyrax
