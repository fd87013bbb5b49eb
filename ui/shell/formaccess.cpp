/*
 * Keeps a registry of the program's forms, indexed by TFormId. Static registration objects store
 * one factory per id. CreateForms builds the missing forms in id order and names each one, and
 * DestroyForms deletes them in reverse. The slots are QPointers that turn null when a form is
 * deleted elsewhere, so Form() answers null for absent or deleted forms, and the helpers here
 * check for that. The rest reaches forms through interfaces found by dynamic_cast, shows them
 * modally through UiServices, places them into host panels listed in kPlaces, and carries options,
 * language, colours and settings to every form.
 */
#include "ui/shell/formaccess.h"

#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "engine/config/settings.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "kit/base/controltranslation.h"
#include "ui/shell/qttranslations.h"
#include "ui/shell/uiservices.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <array>
#include <vector>

namespace pyrax {
namespace {

// One name per TFormId, in the order of PYRAX_FORM_LIST; the static_assert keeps the count equal
// to kFormCount.
constexpr const char16_t* kFormNames[] = {
#define PYRAX_FORM_NAME_(id, name) u"" name,
    PYRAX_FORM_LIST(PYRAX_FORM_NAME_)
#undef PYRAX_FORM_NAME_
};
static_assert(std::size(kFormNames) == kFormCount);

// A form whose object name is PlaceName goes into the child named HostName of form Holder.
struct TPlace {
    const char16_t* PlaceName;
    TFormId Holder;
    const char16_t* HostName;
};

const TPlace kPlaces[] = {
    { u"FormPreview", TFormId::fiMain, u"pnlPreview" },
    { u"FormStatusBar", TFormId::fiMain, u"pnlStatusBar" },
    { u"FormHeader", TFormId::fiMain, u"pnlHeader" },
    { u"FormFiles", TFormId::fiMain, u"tbsFiles" },
    { u"FormActions", TFormId::fiMain, u"tbsActions" },
    { u"FormActionList", TFormId::fiMain, u"pnlActionList" },
    { u"FormActionSettings", TFormId::fiMain, u"pnlActionsettings" },
    { u"FormOutputInfo", TFormId::fiTasks, u"tbsOutput" },
};

// Ids are used directly as array indices, from 0 to kFormCount - 1.
int Index(TFormId id)
{
    return static_cast<int>(id);
}

// These are function-local statics, so registration objects in other files, built during static
// initialization, find the arrays already constructed whatever the order of initialization.
std::array<TFormFactory, kFormCount>& Factories()
{
    static std::array<TFormFactory, kFormCount> factories{};
    return factories;
}

std::array<QPointer<QWidget>, kFormCount>& Forms()
{
    static std::array<QPointer<QWidget>, kFormCount> forms;
    return forms;
}

IAmFrameCache* gFrameCache = nullptr;

std::vector<TProgramPartFactory>& PartFactories()
{
    static std::vector<TProgramPartFactory> factories;
    return factories;
}

// Null when the form is absent or does not implement TInterface.
template <class TInterface>
TInterface* FormInterface(TFormId id)
{
    return dynamic_cast<TInterface*>(Form(id));
}

void UpdateColorsOf(TFormId id)
{
    if (auto* form = FormInterface<IAmForm>(id))
        form->UpdateColors();
}

void AfterLanguageChangedOf(TFormId id)
{
    if (auto* form = FormInterface<IAmForm>(id))
        form->AfterLanguageChanged();
}

// The modal result of a name dialog: the name entered, empty unless confirmed.
QString AskName(TFormId id, TActionDisplayMode mode, const QString& category, const QString& oldName)
{
    auto* form = FormInterface<IAmNameForm>(id);
    // A missing form answers an empty name, the same as a cancelled dialog.
    if (!form)
        return {};
    form->Prepare(mode, category, oldName);
    if (ShowModal(id) != QDialog::Accepted)
        return {};
    return form->NewName();
}

// Runs a profile dialog and hands its bounds to `twin`.
void AskProfile(TFormId id, TFormId twin, const QString& category, const QString& name, TProfileLoadInfo& info)
{
    auto* form = FormInterface<IAmProfileForm>(id);
    if (!form) {
        info.Name.clear();
        return;
    }
    form->Prepare(category, name);
    const bool confirmed = ShowModal(id) == QDialog::Accepted;
    // The choice is read even after a cancel and only its name is cleared, so callers test
    // info.Name to see whether the user confirmed.
    info = form->Choice();
    if (!confirmed)
        info.Name.clear();
    // The load and save dialogs share their bounds: whichever ran last hands its geometry to the
    // other, if that one exists.
    if (QWidget* other = Form(twin))
        other->setGeometry(Form(id)->geometry());
}

} // namespace

QString FormName(TFormId id)
{
    return QString::fromUtf16(kFormNames[Index(id)]);
}

TFormRegistration::TFormRegistration(TFormId id, TFormFactory factory)
{
    // A later registration for the same id replaces the earlier factory.
    Factories()[Index(id)] = factory;
}

TProgramPartRegistration::TProgramPartRegistration(TProgramPartFactory factory)
{
    PartFactories().push_back(factory);
}

std::vector<std::unique_ptr<TProgramPart>> CreateProgramParts()
{
    std::vector<std::unique_ptr<TProgramPart>> parts;
    // Parts are built in registration order, and each call builds a new set owned by the caller.
    for (const TProgramPartFactory factory : PartFactories())
        parts.push_back(factory());
    return parts;
}

void CreateForms()
{
    for (int i = 0; i < kFormCount; ++i) {
        const TFormFactory factory = Factories()[i];
        // Ids without a factory and forms that are still alive are skipped, so calling this again
        // only fills the gaps.
        if (!factory || Forms()[i])
            continue;
        QWidget* form = factory();
        // The object name is what PlaceInHost matches against kPlaces.
        form->setObjectName(FormName(static_cast<TFormId>(i)));
        Forms()[i] = form;
    }
}

void DestroyForms()
{
    for (int i = kFormCount - 1; i >= 0; --i) {
        // A form deleted together with a parent it was placed into has a slot that is already
        // null; deleting that null pointer does nothing, so no form is deleted twice.
        delete Forms()[i].data();
        Forms()[i] = nullptr;
    }
}

QWidget* Form(TFormId id)
{
    return Forms()[Index(id)].data();
}

bool FormAvailable(TFormId id)
{
    return Form(id) != nullptr;
}

QWidget* GetHostPanel(const QString& placeName)
{
    for (const TPlace& place : kPlaces) {
        // Linear search by name. An unknown name, a holder not yet created or a missing child all
        // answer null.
        if (placeName != QStringView(place.PlaceName))
            continue;
        QWidget* holder = Form(place.Holder);
        return holder ? holder->findChild<QWidget*>(QString::fromUtf16(place.HostName)) : nullptr;
    }
    return nullptr;
}

bool PlaceInHost(QWidget* form)
{
    // The form's object name is its place: for example, "FormPreview" goes into the "pnlPreview"
    // child of the main form.
    QWidget* host = GetHostPanel(form->objectName());
    if (!host)
        return false;
    form->setParent(host, Qt::Widget);
    auto* layout = qobject_cast<QVBoxLayout*>(host->layout());
    // A layout of another kind is deleted, which leaves its widgets in place, and is replaced by a
    // vertical layout without margins or spacing.
    if (!layout) {
        delete host->layout();
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(form);
    form->show();
    return true;
}

void ShowPageWithoutTabs(QTabWidget* pages, int index)
{
    if (!pages)
        return;
    pages->tabBar()->hide();
    // Without its tabs the page control is no stop for Tab (its focus would
    // go to the hidden tabs and stay where it was).
    pages->setFocusPolicy(Qt::NoFocus);
    pages->setCurrentIndex(index);
    if (QWidget* page = pages->widget(index))
        page->raise();
}

int ShowModal(TFormId id)
{
    // Absent forms and forms that are no QDialog answer Rejected without showing anything.
    auto* dialog = qobject_cast<QDialog*>(Form(id));
    if (!dialog)
        return QDialog::Rejected;
    return UiServices().ExecDialog(*dialog);
}

void ShowOptionsDialog(int page)
{
    if (auto* options = FormInterface<IAmOptionsForm>(TFormId::fiOptions)) {
        // A page of -1 keeps the page that was shown last.
        if (page != -1)
            options->SelectPage(page);
        options->Prepare();
    }
    ShowModal(TFormId::fiOptions);
}

void ShowBatchGenerator()
{
    // Each opening starts at the sources with a freshly read profile tree.
    if (QWidget* wizard = Form(TFormId::fiBatchGenerator))
        QMetaObject::invokeMethod(wizard, "Prepare");
    ShowModal(TFormId::fiBatchGenerator);
}

void ShowFileFilter()
{
    ShowModal(TFormId::fiFileFilter);
}

void ShowAbout()
{
    ShowModal(TFormId::fiAbout);
}

int ShowFileSearch(bool fileListIsEmpty)
{
    if (auto* search = FormInterface<IAmFileSearchForm>(TFormId::fiFileSearch))
        search->SetFileListIsEmpty(fileListIsEmpty);
    return ShowModal(TFormId::fiFileSearch);
}

void ShowSearchProgress(const TSearchFilesParams* params, const TSearchTask& task)
{
    auto* progress = FormInterface<IAmSearchProgressForm>(TFormId::fiSearchProgress);
    // Without the progress form, the search is neither set up nor shown.
    if (!progress)
        return;
    progress->SetSearch(params, task);
    ShowModal(TFormId::fiSearchProgress);
}

void ShowProfileLoadDialog(TProfileLoadInfo& info)
{
    AskProfile(TFormId::fiProfileLoad, TFormId::fiProfileSave, QString(), QString(), info);
}

void ShowProfileSaveDialog(const QString& category, const QString& name, TProfileLoadInfo& info)
{
    AskProfile(TFormId::fiProfileSave, TFormId::fiProfileLoad, category, name, info);
}

QString RenameActionList(const QString& category, const QString& oldName)
{
    return AskName(TFormId::fiRenameAclOrCat, TActionDisplayMode::admActionList, category, oldName);
}

QString RenameSharedProfile(const QString& oldName)
{
    return AskName(TFormId::fiRenameAclOrCat, TActionDisplayMode::admSharedProfile, QString(), oldName);
}

QString AskNewActionName(const QString& oldName)
{
    return AskName(TFormId::fiRenameAclOrCat, TActionDisplayMode::admAction, QString(), oldName);
}

QString RenameCategory(const QString& oldName)
{
    return AskName(TFormId::fiRenameAclOrCat, TActionDisplayMode::admCategory, QString(), oldName);
}

QString AddCategory()
{
    return AskName(TFormId::fiProfileAddCategory, TActionDisplayMode::admCategory, QString(), QString());
}

void SaveCurrentActionList()
{
    TOpActionList* list = TOpActionList::Instance();
    // Nothing happens without an action list or a save dialog, and a cancelled dialog (empty name)
    // saves nothing.
    if (!list || !FormAvailable(TFormId::fiProfileSave))
        return;
    TProfileLoadInfo info;
    ShowProfileSaveDialog(list->ListCat(), list->ListName(), info);
    if (!info.Name.isEmpty())
        list->SaveList(info);
}

QWidget* GetActionTreeView()
{
    QWidget* form = Form(TFormId::fiActionList);
    return form ? form->findChild<QWidget*>(QStringLiteral("tvActions")) : nullptr;
}

void SetFrameCache(IAmFrameCache* cache)
{
    gFrameCache = cache;
}

void ApplyColorStyle(TColorStyle colorStyle)
{
    if (TStyler* styler = TStyler::Instance())
        styler->SetColorStyle(colorStyle);
    // Only these four forms are recoloured here. The file filter gets its colours in ApplyOptions,
    // and the main form is recoloured again in ApplyLanguage.
    for (TFormId id : { TFormId::fiStatusBar, TFormId::fiMain, TFormId::fiHeader, TFormId::fiActionSettings })
        UpdateColorsOf(id);
}

void ApplyStoredColorStyle()
{
    const TStyler* styler = TStyler::Instance();
    // Without a styler, the default style is applied.
    ApplyColorStyle(styler ? styler->ColorStyle() : TColorStyle::csDefault);
}

void LoadSettingsAndAnnounce()
{
    if (TStyler* styler = TStyler::Instance())
        styler->UpdateDialogs();
    // The windows scale their design sizes as they build themselves, so
    // there is no rescaling walk here.
    if (TSettings* settings = TSettings::Instance())
        settings->Load();
    TMessenger::Instance().InformReceivers(MSG_SETTINGS_LOADED);
}

void SaveSettings()
{
    TSettings* settings = TSettings::Instance();
    if (!settings)
        return;
    for (int i = 0; i < kFormCount; ++i) {
        // Every form implementing IAmForm stores its state into the one settings object, which is
        // then saved once.
        if (auto* form = dynamic_cast<IAmForm*>(Forms()[i].data()))
            form->StoreSettings(*settings);
    }
    settings->Save();
}

void ApplyOptions()
{
    // The options are created when they are missing, and loaded either way.
    TOptions& options = TOptions::Instance() ? *TOptions::Instance() : TOptions::CreateInstance();
    options.Load();
    // Records the German text of every control, so that each can be shown in
    // either language from now on.
    LoadLanguageFile(GetProgramFolder() + QStringLiteral("languages.xml"));
    ReadControlNames(nullptr);
    // The language is set before frames are adjusted and texts are applied, so both use the new
    // language.
    TLanguageManager::Instance().SetLanguage(options.FLanguageType);
    if (gFrameCache)
        gFrameCache->AdjustFrames();
    ApplyLanguage();
    // Receivers hear of the new options only after the language and texts are in place.
    TMessenger::Instance().InformReceivers(MSG_OPTIONS_APPLIED);
    UpdateColorsOf(TFormId::fiFileFilter);
    // Started last, so the scheduler hands out no work before the options are applied.
    TActionHandler::Instance().StartTimer();
}

void ApplyLanguage()
{
    const TOptions* options = TOptions::Instance();
    // Without options, German is used.
    const TLanguageType language = options ? options->FLanguageType : TLanguageType::lngDe;
    SetApplicationLanguage(language);
    // Qt's own dialogs speak the same language; without its translations
    // installed they stay English.
    InstallQtTranslations(language);
    if (gFrameCache)
        gFrameCache->RefreshTexts();
    UpdateColorsOf(TFormId::fiMain);
    // Every window refreshes the texts it builds in code, in creation order.
    for (int i = 0; i < kFormCount; ++i)
        AfterLanguageChangedOf(static_cast<TFormId>(i));
}

void ShowStatusHint(const QString& text)
{
    // Without a status bar form, the hint is dropped.
    if (auto* statusBar = FormInterface<IShowStatusHints>(TFormId::fiStatusBar))
        statusBar->SetHintText(text);
}

} // namespace pyrax
