#pragma once
// What the program's windows offer each other through the form access
// (ui/shell/formaccess.h). A window implements the interfaces of its role;
// the form access finds them with dynamic_cast, so no window includes
// another window's header.

#include "engine/actions/actionlist.h"

#include <QtCore/QString>

namespace pyrax {

class TSettings;
struct TSearchFilesParams;
struct TSearchTask;

// Every window may take part in these program-wide steps.
class IAmForm {
public:
    virtual ~IAmForm() = default;
    // Takes the colours of the current colour style.
    virtual void UpdateColors() {}
    // Refreshes what the translation walk does not reach (menus built in
    // code, texts with numbers).
    virtual void AfterLanguageChanged() {}
    // Writes the window's positions, sizes and column widths into `settings`
    // before they are saved.
    virtual void StoreSettings(TSettings& settings) const { (void)settings; }
};

// The status bar: shows the hint of the control under the mouse.
class IShowStatusHints {
public:
    virtual ~IShowStatusHints() = default;
    virtual void SetHintText(const QString& text) = 0;
};

// The options window: a page to show first.
class IAmOptionsForm {
public:
    virtual ~IAmOptionsForm() = default;
    virtual void SelectPage(int page) = 0;
    // Before it shows: the stored options afresh in every control.
    virtual void Prepare() = 0;
};

// The search-in-files window.
class IAmFileSearchForm {
public:
    virtual ~IAmFileSearchForm() = default;
    virtual void SetFileListIsEmpty(bool empty) = 0;
};

// The search progress window: what to run when it shows.
class IAmSearchProgressForm {
public:
    virtual ~IAmSearchProgressForm() = default;
    // `params` null: the pass runs over the files gathered before.
    virtual void SetSearch(const TSearchFilesParams* params, const TSearchTask& task) = 0;
};

// The profile load and save dialogs: the profile the user chose.
class IAmProfileForm {
public:
    virtual ~IAmProfileForm() = default;
    // Called before every showing; the save dialog starts from the current
    // profile's category and name, the load dialog ignores them.
    virtual void Prepare(const QString& category, const QString& name) { (void)category, (void)name; }
    virtual TProfileLoadInfo Choice() const = 0;
};

// What the rename dialog renames.
enum class TActionDisplayMode { admAction, admActionList, admCategory, admSharedProfile };

// The rename dialog and the add-category dialog.
class IAmNameForm {
public:
    virtual ~IAmNameForm() = default;
    // The rename dialog takes what it renames; the add-category dialog ignores it.
    virtual void Prepare(TActionDisplayMode mode, const QString& category, const QString& oldName)
    {
        (void)mode, (void)category, (void)oldName;
    }
    // The name entered, empty when the dialog was cancelled.
    virtual QString NewName() const = 0;
};

// The settings frames' factory, when it exists.
class IAmFrameCache {
public:
    virtual ~IAmFrameCache() = default;
    // After the options were loaded: sizes for this screen, texts registered.
    virtual void AdjustFrames() = 0;
    // After the language changed.
    virtual void RefreshTexts() = 0;
};

} // namespace pyrax
