/*
 * Holds the engine's program-wide instances for one window run as a single object. The constructor
 * first touches the long-lived managers, then creates each instance in an order where each one
 * comes after what it uses; the destructor frees them in exactly the reverse order. The output
 * manager and the identity renewal are owned as members. The others are owned through their
 * classes' static CreateInstance and FreeInstance. gInstances points to the object only from the
 * end of construction to the start of destruction, so Instance() is null while either is running.
 */
#include "ui/shell/engineinstances.h"

#include "engine/actions/actionlist.h"
#include "engine/actions/profile.h"
#include "engine/actions/profilehistory.h"
#include "engine/actions/serdefaults.h"
#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "engine/config/settings.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/processing/identityrenewal.h"
#include "engine/processing/preview.h"
#include "engine/processing/processingmanager.h"
#include "engine/processing/processor.h"
#include "engine/sources/search.h"
#include "engine/sources/searchhistory.h"
#include "engine/sources/sources.h"

namespace pyrax {
namespace {

// Set as the last step of the constructor and cleared as the first step of the destructor.
TEngineInstances* gInstances = nullptr;

// Each lambda looks up its instance when it is called, not when it is wired, and answers something
// harmless when the instance is missing. For example, HasActions is false both without an action
// list and with an empty one, and SelectedFile is null without sources.
TOutputWiring WindowRunWiring()
{
    TOutputWiring wiring;
    wiring.HasActions = [] {
        const TOpActionList* list = TOpActionList::Instance();
        return list && !list->IsEmpty();
    };
    wiring.ShownFiles = [] {
        const TSources* sources = TSources::Instance();
        return sources ? sources->List() : TSourceInfoList();
    };
    wiring.SelectedFile = []() -> TSourceInfo* {
        TSourceInfo* item = nullptr;
        if (const TSources* sources = TSources::Instance())
            sources->GetSelectedItemInfo(item);
        return item;
    };
    wiring.CreateProducer = [] {
        // The processor built for the current action list passes into shared ownership, which the
        // producer can keep for as long as it needs it.
        return CreateOutputProducer(std::shared_ptr<const TProcessor>(TProcessor::CreateForCurrentList()));
    };
    wiring.ProducerReportsReadState = true;
    wiring.BackupFolder = [] { return GetPathes().OfFolder.Backups; };
    wiring.StopPreview = [] {
        if (TPreview* preview = TPreview::Instance())
            preview->StopAndWait();
    };
    wiring.ErrorHandling = [] { return TErrorHandling::ehAsk; };
    return wiring;
}

} // namespace

TEngineInstances::TEngineInstances(int editorFontSize)
{
    // The translation manager, the messenger and the scheduler live for the
    // whole process; touching them here creates them first.
    (void)TLanguageManager::Instance();
    (void)TMessenger::Instance();
    (void)TActionHandler::Instance();
    SetApplicationDestroying(false);

    TOptions::CreateInstance();
    TSettings::CreateInstance(editorFontSize);
    CreateFileListModel();
    TConflictedFiles::CreateInstance();
    TProcessingManager::CreateInstance();
    TOpActionList::CreateInstance();
    TPreview::CreateInstance();
    // The output manager takes the action handler and messenger touched above. Its wiring reaches
    // the action list and the preview, which are created just before it.
    FOutputManager =
        std::make_unique<TOutputManager>(TActionHandler::Instance(), TMessenger::Instance(), WindowRunWiring());
    // Holds a reference to the output manager, so it is reset before the output manager in the
    // destructor.
    FIdentityRenewal = std::make_unique<TIdentityRenewal>(*FOutputManager);
    TDefaultSerValues::CreateInstance().Load(GetPathes().OfFile.DefaultValues);
    TProfile::CreateInstance();
    TProfileHistory::CreateInstance();
    TSearchFolderHistory::CreateInstance();
    TSearchFilterHistory::CreateInstance();
    TSearchManager::CreateInstance();
    gInstances = this;
}

TEngineInstances::~TEngineInstances()
{
    gInstances = nullptr;
    // The timer stops before anything is freed, so the scheduler hands out no more work to
    // instances that are being torn down.
    TActionHandler::Instance().StopTimer();
    TSearchManager::FreeInstance();
    TSearchFilterHistory::FreeInstance();
    TSearchFolderHistory::FreeInstance();
    TProfileHistory::FreeInstance();
    TProfile::FreeInstance();
    TDefaultSerValues::FreeInstance();
    FIdentityRenewal.reset();
    FOutputManager.reset();
    TPreview::FreeInstance();
    TOpActionList::FreeInstance();
    TProcessingManager::FreeInstance();
    TConflictedFiles::FreeInstance();
    FreeFileListModel();
    TSettings::FreeInstance();
    TOptions::FreeInstance();
}

TEngineInstances* TEngineInstances::Instance()
{
    return gInstances;
}

} // namespace pyrax
