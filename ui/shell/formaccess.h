#pragma once
// How the program's windows reach each other.
//
// Every window is created once at start, in the fixed order of TFormId (the
// main window first), and lives until the end. A window registers itself
// with one line in its own source file:
//
//     const TFormRegistration kRegistration(TFormId::fiAbout, NewForm<TFormAbout>);
//
// An embedded window names itself after its place (FormName) and calls
// PlaceInHost in its constructor; it then fills its host in the main window
// (or the tasks window). A window that no file registers yet is simply not
// there: its place stays an empty panel, the commands below that would show
// it do nothing, and menu entries ask FormAvailable to show themselves
// disabled. Other windows reach a window only through the procedures here
// and the interfaces of ui/shell/forminterfaces.h, never through its header.
//
// Main thread only.

#include "engine/actions/actionlist.h"
#include "ui/shell/forminterfaces.h"
#include "ui/shell/styler.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

class QTabWidget;
class QWidget;

namespace pyrax {

// The windows in the order they are created.
// clang-format off
#define PYRAX_FORM_LIST(X)                                                                                             \
    X(fiMain, "FormMain")                                                                                              \
    X(fiStatusBar, "FormStatusBar") X(fiFiles, "FormFiles") X(fiFileFilter, "FormFileFilter")                          \
        X(fiActionList, "FormActionList") X(fiActionSettings, "FormActionSettings") X(fiPreview, "FormPreview")        \
            X(fiHeader, "FormHeader") X(fiRenameAclOrCat, "FormRenameAclOrCat") X(fiProfileLoad, "FormProfileLoad")    \
                X(fiProfileSave, "FormProfileSave") X(fiProfileAddCategory, "FormProfileAddCategory")                  \
                    X(fiFolderSelection, "FormFolderSelection") X(fiExceptionInfo, "FormExceptionInfo")                \
                        X(fiTasks, "FormTasks") X(fiOutputInfo, "FormOutputInfo")                                      \
                            X(fiOutputConflict, "FormOutputConflict") X(fiBatchGenerator, "FormBatchGenerator")        \
                                X(fiRestore, "FormRestore") X(fiOptions, "FormOptions") X(fiAbout, "FormAbout")        \
                                    X(fiFileSearch, "FormFileSearch") X(fiSearchProgress, "FormSearchProgress")        \
                                        X(fiInvalidFiles, "FormInvalidFiles")
// clang-format on

#define PYRAX_FORM_ID_(id, name) id,
enum class TFormId : int { PYRAX_FORM_LIST(PYRAX_FORM_ID_) };
#undef PYRAX_FORM_ID_
#define PYRAX_FORM_COUNT_(id, name) +1
inline constexpr int kFormCount = 0 PYRAX_FORM_LIST(PYRAX_FORM_COUNT_);
#undef PYRAX_FORM_COUNT_

// The window's name ("FormPreview"): its objectName and, for an embedded
// window, the name of its place.
QString FormName(TFormId id);

// --- Registration and creation ----------------------------------------------

// Makes a window (parentless; an embedded window places itself).
using TFormFactory = QWidget* (*)();
template <class T>
QWidget* NewForm()
{
    return new T();
}

// Registers the factory of window `id` (a static object in the window's file).
class TFormRegistration {
public:
    TFormRegistration(TFormId id, TFormFactory factory);
};

// Creates every registered window in TFormId order. Each gets its FormName as
// objectName before the next one is created.
void CreateForms();
// Destroys the windows in the reverse order of their creation (a window
// already destroyed with its host is skipped).
void DestroyForms();

// The window `id` while it exists; null when it was never registered or
// created, or is gone.
QWidget* Form(TFormId id);
template <class T>
T* FormAs(TFormId id)
{
    return dynamic_cast<T*>(Form(id));
}
// Whether window `id` exists, so a command that shows it can be offered.
bool FormAvailable(TFormId id);

// A part of the program that is no window but lives as the windows do: made
// after the engine's instances and before the first window, freed after the
// last window (the settings frames' cache is one). A part registers itself
// with one line in its own file:
//     const TProgramPartRegistration kPart(NewProgramPart<TMyPart>);
class TProgramPart {
public:
    virtual ~TProgramPart() = default;
};
using TProgramPartFactory = std::unique_ptr<TProgramPart> (*)();
template <class T>
std::unique_ptr<TProgramPart> NewProgramPart()
{
    return std::make_unique<T>();
}
class TProgramPartRegistration {
public:
    explicit TProgramPartRegistration(TProgramPartFactory factory);
};
// Makes every registered part, in the order they registered.
std::vector<std::unique_ptr<TProgramPart>> CreateProgramParts();

// --- Places -----------------------------------------------------------------

// The host of the embedded window named `placeName`, or null for a name
// without a place and while the window holding the place does not exist:
//   FormPreview, FormStatusBar, FormHeader: the main window's panels
//   pnlPreview, pnlStatusBar, pnlHeader; FormFiles, FormActions: its pages
//   tbsFiles, tbsActions; FormActionList, FormActionSettings: its panels
//   pnlActionList, pnlActionsettings; FormOutputInfo: the tasks window's page
//   tbsOutput.
QWidget* GetHostPanel(const QString& placeName);
// Puts `form` into the host of its objectName, filling it; true when it has a
// place. Without one it stays a window of its own.
bool PlaceInHost(QWidget* form);

// Hides the tabs of `pages` (no stop for Tab then), activates page `index`
// and brings it to the front.
void ShowPageWithoutTabs(QTabWidget* pages, int index);

// --- Showing windows ----------------------------------------------------------

// Shows window `id` modally (through UiServices); answers its result,
// QDialog::Rejected when it does not exist.
int ShowModal(TFormId id);
// The options window, on page `page` unless -1.
void ShowOptionsDialog(int page);
void ShowBatchGenerator();
void ShowFileFilter();
void ShowAbout();
// The search window; its modal result.
int ShowFileSearch(bool fileListIsEmpty);
// The search progress window running `task` (over the files that `params`
// gathers, or over the last pass's when null).
void ShowSearchProgress(const TSearchFilesParams* params, const TSearchTask& task);
// The profile load dialog: `info` becomes the choice; its Name is empty
// unless the dialog was confirmed. The save dialog then takes the load
// dialog's bounds.
void ShowProfileLoadDialog(TProfileLoadInfo& info);
// The profile save dialog, starting from `category` and `name`; as above.
void ShowProfileSaveDialog(const QString& category, const QString& name, TProfileLoadInfo& info);
// The rename dialog in its four modes and the add-category dialog; each
// answers the new name, empty when cancelled.
QString RenameActionList(const QString& category, const QString& oldName);
QString RenameSharedProfile(const QString& oldName);
QString AskNewActionName(const QString& oldName);
QString RenameCategory(const QString& oldName);
QString AddCategory();
// Asks for category and name (the save dialog) and saves the action list
// there; nothing when the dialog is cancelled or does not exist.
void SaveCurrentActionList();
// The action list window's tree (tvActions), or null.
QWidget* GetActionTreeView();

// --- Program-wide steps -------------------------------------------------------

// Couples the settings frames' factory (null: none).
void SetFrameCache(IAmFrameCache* cache);

// Sets the styler's colour style, then the colours of the status bar, the
// main window, the header and the action settings window, in this order.
void ApplyColorStyle(TColorStyle colorStyle);
// ApplyColorStyle with the styler's current style.
void ApplyStoredColorStyle();
// Styles the dialogs, loads Settings.xml and sends MSG_SETTINGS_LOADED.
void LoadSettingsAndAnnounce();
// Lets every window write its bounds into the settings, then saves
// Settings.xml; a failure is ignored.
void SaveSettings();
// Loads Options.xml and the translation file, sets the language, sends
// MSG_OPTIONS_APPLIED and starts the scheduler's timer (no state is handed
// out before).
void ApplyOptions();
// Makes the options' language current in every window.
void ApplyLanguage();
// Hands `text` to the status bar's hint display.
void ShowStatusHint(const QString& text);

} // namespace pyrax
