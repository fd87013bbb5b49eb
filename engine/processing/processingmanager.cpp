/*
 * Decides between free text and the file list, and reports each change of that mode. The manager
 * registers with the action handler and removes itself on destruction. When a state change asks
 * for the processing check, it re-evaluates the mode; the messenger hears of it only when the mode
 * differs from the last one. One program-wide instance sits in a file-local pointer that
 * CreateInstance replaces and FreeInstance or the destructor clears.
 */
#include "engine/processing/processingmanager.h"

#include "engine/events/messages.h"
#include "engine/sources/sources.h"

namespace pyrax {

namespace {
TProcessingManager* gProcessingManager = nullptr;
}

TProcessingManager::TProcessingManager(TActionHandler& handler, TMessenger& messenger, TSources* sources)
    : FHandler(handler)
    , FMessenger(messenger)
    , FSources(sources)
{
    FHandler.AddReceiver(this);
}

TProcessingManager::~TProcessingManager()
{
    FHandler.RemoveReceiver(this);
    // A manager made directly, not through CreateInstance, leaves the program-wide pointer
    // untouched.
    if (gProcessingManager == this)
        gProcessingManager = nullptr;
}

TProcessingManager* TProcessingManager::Instance()
{
    return gProcessingManager;
}

TProcessingManager& TProcessingManager::CreateInstance()
{
    // Any earlier instance is deleted first; its destructor clears the pointer just before it is
    // set anew.
    delete gProcessingManager;
    gProcessingManager =
        new TProcessingManager(TActionHandler::Instance(), TMessenger::Instance(), TSources::Instance());
    return *gProcessingManager;
}

void TProcessingManager::FreeInstance()
{
    delete gProcessingManager;
    gProcessingManager = nullptr;
}

TProcessingMode TProcessingManager::GetMode() const
{
    // Even with batch chosen, a null or empty file list gives free text.
    if (FUserDefinedMode == TProcessingMode::procFreeText || !FSources || FSources->List().isEmpty())
        return TProcessingMode::procFreeText;
    return TProcessingMode::procBatch;
}

void TProcessingManager::SetUserDefinedMode(TProcessingMode mode)
{
    FUserDefinedMode = mode;
    EvaluateMode();
}

void TProcessingManager::EvaluateMode()
{
    const TProcessingMode mode = GetMode();
    // FLastMode starts as procUnknown, which GetMode never returns, so the first evaluation always
    // sends the message.
    if (mode == FLastMode)
        return;
    FLastMode = mode;
    FMessenger.InformReceivers(MSG_PROCESSING_MODE_CHANGED);
}

void TProcessingManager::OnStateChanged()
{
    TActionStates& states = FHandler.States();
    TActionState& state = states.CheckProcessingState();
    // The work runs only when the state asks for it; the evaluation is bracketed by marking it
    // started, then executed.
    if (!states.IsToExecute(state))
        return;
    state.MarkAsStarted();
    EvaluateMode();
    state.MarkAsExecuted();
}

} // namespace pyrax
