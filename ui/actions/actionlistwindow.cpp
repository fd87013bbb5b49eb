/*
 * Builds the action list window: a tool bar with the add menu and command buttons, the action tree
 * over a TActionTreeModel, and a column of move buttons. Each command is a QAction in FCommands,
 * and the buttons, the keys and the context menu all trigger those actions. Run then carries them
 * out on the shared TOpActionList. The window leaves its tree alone after a change: the list's
 * changes come back as messenger messages, and OnMessage then resyncs the model or only the
 * enabled states. FLoading marks a resync in progress, so the tree's own signals during it are not
 * fed back into the list.
 */
#include "ui/actions/actionlistwindow.h"

#include "engine/config/options.h"
#include "kit/base/dpi.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/cmdimage.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/pmmenu.h"
#include "runtime/gui/fonts.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/actions/actionimages.h"
#include "ui/actions/actiontreemodel.h"
#include "ui/actions/actiontreeview.h"
#include "ui/actions/addactionmenu.h"
#include "ui/shell/formaccess.h"

#include <QtCore/QScopedValueRollback>
#include <QtGui/QAction>
#include <QtGui/QShowEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include <mutex>

namespace pyrax {
namespace {

// The German texts serve as both the default caption and the key that Tr looks up; each must also
// be in the list that RegisterActionListWindowTexts registers.
constexpr const char16_t* kTitle = u"Aktionen:";
constexpr const char16_t* kAdd = u"Aktion hinzufügen";
constexpr const char16_t* kDelete = u"Aktion löschen";
constexpr const char16_t* kClear = u"Alle Aktionen entfernen";
constexpr const char16_t* kRename = u"Aktion umbenennen";
constexpr const char16_t* kDuplicate = u"Aktion duplizieren";
constexpr const char16_t* kCopy = u"Aktion kopieren";
constexpr const char16_t* kPaste = u"Aktion einfügen";
constexpr const char16_t* kUp = u"Nach oben";
constexpr const char16_t* kDown = u"Nach unten";
constexpr const char16_t* kUpLeft = u"Aus der Gruppe heraus nach oben";
constexpr const char16_t* kDownLeft = u"Aus der Gruppe heraus nach unten";
constexpr const char16_t* kUpRight = u"In die Gruppe darüber";
constexpr const char16_t* kDownRight = u"In die Gruppe darunter";
constexpr const char16_t* kClearQuestion = u"Alle Aktionen aus der Liste entfernen?";

QString German(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QString Translated(const char16_t* text)
{
    return Tr(German(text));
}

// The German text of a command, kept on its QAction for translating it again.
constexpr char kGermanProperty[] = "pyraxGermanText";

// Every command not named here gives mdDownRight, acDownRight among them; the callers pass only
// move commands, through IsMove in UpdateActions and the default branch in Run.
TMoveDirection MoveOf(TActionListCommand command)
{
    switch (command) {
    case TActionListCommand::acUp:
        return TMoveDirection::mdUp;
    case TActionListCommand::acDown:
        return TMoveDirection::mdDown;
    case TActionListCommand::acUpLeft:
        return TMoveDirection::mdUpLeft;
    case TActionListCommand::acDownLeft:
        return TMoveDirection::mdDownLeft;
    case TActionListCommand::acUpRight:
        return TMoveDirection::mdUpRight;
    default:
        return TMoveDirection::mdDownRight;
    }
}

bool IsMove(TActionListCommand command)
{
    // Depends on the enum order: acUp and every command after it count as moves, so a new non-move
    // command must come before acUp.
    return command >= TActionListCommand::acUp;
}

} // namespace

void RegisterActionListWindowTexts()
{
    // The texts are registered once, however many windows are made.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterTexts({ kTitle, kAdd, kDelete, kClear, kRename, kDuplicate, kCopy, kPaste, kUp, kDown, kUpLeft,
                        kDownLeft, kUpRight, kDownRight, kClearQuestion });
        RegisterAddActionMenuTexts();
    });
}

TFormActionList::TFormActionList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormActionList"));
    RegisterActionListWindowTexts();
    QFont systemFont = font();
    AssignSystemFont(systemFont);
    setFont(systemFont);
    // Both picture lists have to exist before BuildControls, which hands them to the buttons, the
    // actions and the model.
    FOperationImages = CreateOperationImages(this);
    FToolImages = CreateToolImages(this);
    BuildControls();
    // Runs after BuildControls because it sets texts on controls made there.
    UpdateLanguage();
    // Paired with the RemoveReceiver in the destructor.
    TMessenger::Instance().AddReceiver(this);
    SyncTree();
    // Made by the program: fill the main window's place.
    if (!parent)
        PlaceInHost(this);
}

TFormActionList::~TFormActionList()
{
    TMessenger::Instance().RemoveReceiver(this);
}

TOpActionList* TFormActionList::List() const
{
    return TOpActionList::Instance();
}

QAction* TFormActionList::NewCommand(TActionListCommand command, const char16_t* text, QKeySequence key, int image)
{
    auto* action = new QAction(this);
    // The object name is the command's enum name.
    action->setObjectName(EnumToName(command));
    // The German text stays on the action, so UpdateLanguage can translate it anew after each
    // language change.
    action->setProperty(kGermanProperty, German(text));
    action->setShortcut(key);
    // The keys act in the tree only, never in an edit of a renamed row.
    action->setShortcutContext(Qt::WidgetShortcut);
    // An invalid image index leaves the action without an icon.
    if (FToolImages->IsValidIndex(image))
        action->setIcon(FToolImages->Icon(image));
    connect(action, &QAction::triggered, this, [this, command] { Run(command); });
    // One entry per command; calling NewCommand twice for one command would replace the map entry
    // with the new action.
    FCommands[command] = action;
    return action;
}

void TFormActionList::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    const int gap = ScaleForDpi(4);
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlHeader"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    // Starts with the German text; UpdateLanguage puts in the translation.
    FTitle = new QLabel(German(kTitle), header);
    FTitle->setObjectName(QStringLiteral("lblAclDescr"));
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    headerLayout->addWidget(FTitle);
    headerLayout->addStretch(1);
    layout->addWidget(header);

    // The tool bar: the add menu and the commands on the selected action.
    auto* toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("pnlToolBar"));
    auto* toolLayout = new QHBoxLayout(toolBar);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(ScaleForDpi(3));
    FAddButton = new TVYXDropDownButton(toolBar);
    FAddButton->setObjectName(QStringLiteral("dbtnAddAction"));
    // The button's caption and picture stay fixed, while its menu entries show operation symbols
    // from FOperationImages.
    FAddButton->CaptionSettings().SetAllowChange(false);
    FAddButton->CaptionSettings().SetImages(FToolImages);
    FAddButton->CaptionSettings().SetImageIndex(tiAdd);
    FAddButton->SetCaption(German(kAdd));
    FAddButton->SetImages(FOperationImages);
    FAddButton->SetAutosize(true);
    // The menu is filled anew before each opening, so its entries follow the current language.
    connect(FAddButton, &TBasicButton::BeforePopup, this, &TFormActionList::FillAddMenu);
    // The id of a menu item is the value of its operation type.
    connect(FAddButton, &TBasicButton::ItemClick, this, [this](int id) { AddAction(static_cast<TOperationType>(id)); });
    toolLayout->addWidget(FAddButton);

    using C = TActionListCommand;
    NewCommand(C::acDelete, kDelete, QKeySequence(Qt::Key_Delete), tiDelete);
    NewCommand(C::acClear, kClear, QKeySequence(), tiClear);
    NewCommand(C::acRename, kRename, QKeySequence(Qt::Key_F2), tiRename);
    // acCopy is the duplicate command with Ctrl+D; acCopyToClipboard below is the Copy command.
    NewCommand(C::acCopy, kDuplicate, QKeySequence(Qt::CTRL | Qt::Key_D), tiDuplicate);
    NewCommand(C::acCopyToClipboard, kCopy, QKeySequence(Qt::CTRL | Qt::Key_C), tiCopy);
    NewCommand(C::acPaste, kPaste, QKeySequence(Qt::CTRL | Qt::Key_V), tiPaste);
    NewCommand(C::acUp, kUp, QKeySequence(Qt::CTRL | Qt::Key_Up), tiUp);
    NewCommand(C::acDown, kDown, QKeySequence(Qt::CTRL | Qt::Key_Down), tiDown);
    NewCommand(C::acUpLeft, kUpLeft, QKeySequence(Qt::CTRL | Qt::Key_Left), tiUpLeft);
    NewCommand(C::acDownLeft, kDownLeft, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), tiDownLeft);
    NewCommand(C::acUpRight, kUpRight, QKeySequence(Qt::CTRL | Qt::Key_Right), tiUpRight);
    NewCommand(C::acDownRight, kDownRight, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right), tiDownRight);

    // Kept outside FCommands: UpdateActions enables it on its own and UpdateLanguage gives it no
    // text.
    FOpenAddMenu = new QAction(this);
    FOpenAddMenu->setObjectName(QStringLiteral("acAdd"));
    FOpenAddMenu->setShortcut(QKeySequence(Qt::Key_Insert));
    FOpenAddMenu->setShortcutContext(Qt::WidgetShortcut);
    connect(FOpenAddMenu, &QAction::triggered, FAddButton, &TBasicButton::OpenMenu);

    // FCommands.at throws for a command that has no action yet, so every NewCommand call has to
    // come before the buttons are made.
    const auto addButton = [this](QBoxLayout* into, TActionListCommand command, const char* name, int image) {
        auto* button = new TVYXImageButton(into->parentWidget());
        button->setObjectName(QString::fromLatin1(name));
        button->SetSymbols(FToolImages);
        button->SetImageIndex(image);
        const int edge = ScaleForDpi(28);
        button->setFixedSize(edge, edge);
        QAction* action = FCommands.at(command);
        connect(button, &TClickPanel::Click, action, &QAction::trigger);
        // Each button follows its action's enabled state through QAction::changed.
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        into->addWidget(button);
        FButtons[command] = button;
    };
    addButton(toolLayout, C::acDelete, "btnDeleteAction", tiDelete);
    addButton(toolLayout, C::acClear, "btnClearList", tiClear);
    addButton(toolLayout, C::acRename, "btnRenameAction", tiRename);
    addButton(toolLayout, C::acCopy, "btnCopyAction", tiDuplicate);
    toolLayout->addStretch(1);
    layout->addWidget(toolBar);

    // The tree is made after the tool bar above it and before the move
    // buttons beside it: Tab follows the order the controls are made in.
    FTree = new TActionTreeView(this);
    // The model is made on List(), which may be null; SyncTree hands it the current list again at
    // each sync.
    FModel = new TActionTreeModel(List(), this);
    FModel->SetImages(FOperationImages);
    FTree->setModel(FModel);
    // The commands' keys act in the tree.
    for (const auto& [command, action] : FCommands)
        FTree->addAction(action);
    FTree->addAction(FOpenAddMenu);

    // The tree with the move buttons beside it: within the group, out of
    // the group, into the neighbouring group.
    auto* body = new QHBoxLayout();
    body->setSpacing(gap);
    body->addWidget(FTree, 1);
    auto* moves = new QWidget(this);
    moves->setObjectName(QStringLiteral("pnlMoveButtons"));
    auto* movesLayout = new QVBoxLayout(moves);
    movesLayout->setContentsMargins(0, 0, 0, 0);
    movesLayout->setSpacing(ScaleForDpi(3));
    addButton(movesLayout, C::acUp, "btnActionUp", tiUp);
    addButton(movesLayout, C::acDown, "btnActionDown", tiDown);
    movesLayout->addSpacing(ScaleForDpi(8));
    addButton(movesLayout, C::acUpLeft, "btnActionUpLeft", tiUpLeft);
    addButton(movesLayout, C::acDownLeft, "btnActionDownLeft", tiDownLeft);
    movesLayout->addSpacing(ScaleForDpi(8));
    addButton(movesLayout, C::acUpRight, "btnActionUpRight", tiUpRight);
    addButton(movesLayout, C::acDownRight, "btnActionDownRight", tiDownRight);
    movesLayout->addStretch(1);
    body->addWidget(moves);
    layout->addLayout(body, 1);

    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFormActionList::CurrentRowChanged);
    connect(FModel, &TActionTreeModel::CheckRequested, this, &TFormActionList::CheckRequested);
    connect(FModel, &TActionTreeModel::RenameRequested, this, &TFormActionList::RenameRequested);
    connect(FModel, &TActionTreeModel::DropRequested, this, &TFormActionList::DropRequested);
    connect(FTree, &TActionTreeView::ContextMenuAt, this, &TFormActionList::ShowContextMenu);
    // A double click on a row renames its action, as F2 and the tool button do.
    connect(FTree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        TOpActionList* actions = List();
        // Only a row that is already the selected action is renamed; the first click of a double
        // click selects it through CurrentRowChanged.
        if (TSerInfo* action = FModel->ActionAt(index); action && actions && action == actions->SelInfo())
            Run(TActionListCommand::acRename);
    });
}

void TFormActionList::UpdateLanguage()
{
    FTitle->setText(Translated(kTitle));
    FAddButton->SetCaption(Translated(kAdd));
    FAddButton->SetHint(Translated(kAdd));
    // The caption is never cut: the tool bar, and with it the window, is
    // at least as wide as the button needs.
    FAddButton->setMinimumWidth(FAddButton->AutoWidth());
    for (const auto& [command, action] : FCommands) {
        const QString text = Tr(action->property(kGermanProperty).toString());
        action->setText(text);
        // A command with keys gets a tooltip such as "Nach oben (Ctrl+Up)", with the keys in the
        // platform's native notation.
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        action->setToolTip(keys.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, keys));
    }
    // The buttons' hints are the plain command names, which the program's
    // translation walk knows; the keys stand in the context menu.
    for (const auto& [command, button] : FButtons)
        button->SetHint(FCommands.at(command)->text());
    // The accessible name is the translated title without its colon.
    FTree->setAccessibleName(Translated(kTitle).remove(QLatin1Char(':')));
}

// --- Following the engine ------------------------------------------------------------

void TFormActionList::OnMessage(const TMsgInfo& msg)
{
    // A changed or cleared tree is resynced with its current expansion, and a newly read list is
    // opened out fully. Changes to the list or its selection only update the enabled states.
    switch (msg.Msg) {
    case MSG_ACTION_TREE_CHANGED:
    case MSG_ACTION_TREE_CLEARED:
        SyncTree();
        break;
    case MSG_ACTION_LIST_READ:
        SyncTree(true);
        break;
    case MSG_ACTION_LIST_CHANGED:
    case MSG_SELECTED_ACTION_CHANGED:
        UpdateActions();
        break;
    case MSG_OPTIONS_APPLIED:
        AfterLanguageChanged();
        break;
    default:
        break;
    }
}

void TFormActionList::SyncTree(bool expandAll)
{
    // FLoading stays true until the method returns and then goes back to its old value.
    const QScopedValueRollback loading(FLoading, true);
    TOpActionList* actions = List();
    FModel->SetList(actions);
    FModel->SetLanguage(TLanguageManager::Instance().Language());
    FModel->Sync();
    if (expandAll)
        FTree->expandAll();
    const QModelIndex current = FModel->IndexOf(actions ? actions->SelInfo() : nullptr);
    // The selected action is always in view, also inside a group that just
    // took it.
    for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
        FTree->expand(parent);
    if (current.isValid()) {
        FTree->setCurrentIndex(current);
        FTree->scrollTo(current);
    } else {
        // With nothing selected, the tree shows no current row either.
        FTree->selectionModel()->clear();
    }
    UpdateActions();
}

void TFormActionList::UpdateActions()
{
    TOpActionList* actions = List();
    TSerInfo* selected = actions ? actions->SelInfo() : nullptr;
    for (const auto& [command, action] : FCommands) {
        // By default a command needs a selected action. Clear instead needs a non-empty list,
        // Paste needs a clipboard, and the moves need a selection that CanMoveAction allows in
        // that direction.
        bool enabled = selected != nullptr;
        if (command == TActionListCommand::acClear)
            enabled = actions && !actions->IsEmpty();
        else if (command == TActionListCommand::acPaste)
            enabled = actions && FClipboard;
        else if (IsMove(command))
            enabled = selected && actions->CanMoveAction(selected, MoveOf(command));
        action->setEnabled(enabled);
    }
    // Adding needs only a list, no selection.
    FAddButton->setEnabled(actions != nullptr);
    FOpenAddMenu->setEnabled(actions != nullptr);
}

void TFormActionList::AfterLanguageChanged()
{
    UpdateLanguage();
    SyncTree();
}

void TFormActionList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show made by the program sends the two messages, and they lead this window and the
    // other receivers to sync; a show by the window system sends nothing.
    if (!event->spontaneous()) {
        TMessenger::Instance().InformReceivers(MSG_ACTION_TREE_CHANGED);
        TMessenger::Instance().InformReceivers(MSG_ACTION_LIST_CHANGED);
    }
}

// --- The user's commands ---------------------------------------------------------------

void TFormActionList::FillAddMenu()
{
    FillAddActionMenu(FAddButton->Items(), TLanguageManager::Instance().Language());
}

void TFormActionList::AddAction(TOperationType op)
{
    TOpActionList* actions = List();
    // When the list makes no new action, the focus stays where it is. The new row itself arrives
    // through the list's messages.
    if (!actions || !actions->InsertNewAction(op))
        return;
    FTree->setFocus(Qt::OtherFocusReason);
}

void TFormActionList::Run(TActionListCommand command)
{
    // The states are renewed first, so a key pressed on an out-of-date state does nothing when the
    // command is no longer allowed.
    UpdateActions();
    TOpActionList* actions = List();
    if (!actions || !FCommands.at(command)->isEnabled())
        return;
    TSerInfo* selected = actions->SelInfo();
    switch (command) {
    case TActionListCommand::acDelete:
        actions->DeleteAction(selected);
        break;
    case TActionListCommand::acClear:
        ClearList();
        break;
    case TActionListCommand::acRename:
        RenameAction(selected);
        break;
    case TActionListCommand::acCopy:
        // The copy is seen whole: its place and every group inside it open.
        if (TSerInfo* copy = actions->CopyAction(selected)) {
            const QModelIndex index = FModel->IndexOf(copy);
            if (index.parent().isValid())
                FTree->expand(index.parent());
            FTree->expandRecursively(index);
        }
        break;
    case TActionListCommand::acCopyToClipboard:
        // The clipboard holds its own copy of the selected action's tree, and UpdateActions then
        // enables Paste.
        FClipboard = CopyActionTree(*selected);
        UpdateActions();
        break;
    case TActionListCommand::acPaste:
        // The clipboard is kept, so one copy can be pasted any number of times.
        actions->PasteAction(*FClipboard);
        break;
    default:
        actions->MoveAction(selected, MoveOf(command));
        break;
    }
}

void TFormActionList::ClearList()
{
    const TOptions* options = TOptions::Instance();
    // Without options the question is always asked. Any answer other than Yes keeps the list.
    if ((!options || options->FConfirmClearActionList)
        && MessageDlgResult(Translated(kClearQuestion), TMsgDlgType::mtConfirmation, TMsgButtonKind::mbkYesNo)
               != kIdYes)
        return;
    if (TOpActionList* actions = List())
        actions->ClearList();
}

void TFormActionList::CurrentRowChanged()
{
    // SyncTree's setCurrentIndex fires currentChanged; skipping it here keeps a resync from
    // selecting in the list.
    if (FLoading)
        return;
    TOpActionList* actions = List();
    TSerInfo* action = FModel->ActionAt(FTree->currentIndex());
    // The list is told only about a different action, so the selection message it sends does not
    // start another round.
    if (actions && action && action != actions->SelInfo())
        actions->SelectAction(action);
}

void TFormActionList::CheckRequested(TSerInfo* action, bool checked)
{
    TOpActionList* actions = List();
    if (FLoading || !actions)
        return;
    // The resync redraws the tree with the new check state.
    actions->SetActionChecked(action, checked);
    SyncTree();
}

void TFormActionList::RenameAction(TSerInfo* action)
{
    // The rename window in its action mode; an empty answer (cancelled, or
    // only blanks) keeps the caption.
    const QString name = AskNewActionName(action->Caption()).trimmed();
    TOpActionList* actions = List();
    // The action may have left the list while the rename window was open; then nothing is renamed.
    if (name.isEmpty() || !actions || !actions->Contains(action))
        return;
    actions->RenameAction(name, action);
    SyncTree();
    FTree->setFocus(Qt::OtherFocusReason);
}

// The rename typed into a row of the tree; the trimmed caption is stored.
void TFormActionList::RenameRequested(TSerInfo* action, const QString& caption)
{
    TOpActionList* actions = List();
    // An empty name keeps the caption.
    if (!actions || caption.trimmed().isEmpty())
        return;
    actions->RenameAction(caption.trimmed(), action);
    SyncTree();
}

void TFormActionList::DropRequested(TSerInfo* dragged, TSerInfo* target, TDropMode mode)
{
    // The list moves the action; the tree follows through the list's messages.
    if (TOpActionList* actions = List())
        actions->DropAction(dragged, target, mode);
}

// --- Context menu -----------------------------------------------------------------------

QMenu* TFormActionList::CreateContextMenu()
{
    // The states are renewed before the commands go into the menu, so its entries open enabled or
    // disabled as they are now.
    UpdateActions();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmActions"));
    QMenu* add = menu->addMenu(FToolImages->Icon(tiAdd), Translated(kAdd));
    add->setEnabled(FAddButton->isEnabled());
    TPmItemDataList items;
    FillAddActionMenu(items, TLanguageManager::Instance().Language());
    // Each entry of the add submenu adds its operation type as the id, as the tool bar's menu
    // does.
    FillPmMenu(*add, items, QString(), FOperationImages,
               [this](int id) { AddAction(static_cast<TOperationType>(id)); });
    using C = TActionListCommand;
    menu->addSeparator();
    for (C command : { C::acRename, C::acCopy, C::acCopyToClipboard, C::acPaste })
        menu->addAction(FCommands.at(command));
    menu->addSeparator();
    for (C command : { C::acUp, C::acDown, C::acUpLeft, C::acDownLeft, C::acUpRight, C::acDownRight })
        menu->addAction(FCommands.at(command));
    menu->addSeparator();
    for (C command : { C::acDelete, C::acClear })
        menu->addAction(FCommands.at(command));
    return menu;
}

void TFormActionList::ShowContextMenu(QPoint global)
{
    QMenu* menu = CreateContextMenu();
    // The menu deletes itself once it closes, and popup returns at once without waiting for a
    // choice.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

namespace {
// Registers NewForm<TFormActionList> as the maker of fiActionList; made without a parent, the form
// places itself in the host.
const TFormRegistration kRegistration(TFormId::fiActionList, NewForm<TFormActionList>);
} // namespace

} // namespace pyrax
