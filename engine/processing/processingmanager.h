#pragma once
// Decides whether the actions run on the free text or on the file list: the
// free text when the user chose it or the shown file list is empty. It also
// holds the free-text item, whose unedited text is what the user typed and
// whose edited text is the free-text preview.

#include "engine/events/actionhandler.h"
#include "engine/sources/sourceinfo.h"
#include "runtime/system/enumnames.h"

namespace pyrax {

class TMessenger;
class TSources;

#define PYRAX_PROCESSING_MODE_MEMBERS(X) X(procUnknown) X(procFreeText) X(procBatch)
PYRAX_ENUM(TProcessingMode, PYRAX_PROCESSING_MODE_MEMBERS)

class TProcessingManager : public IReadStateInfo {
public:
    // Registers with `handler`; `sources` (may be null: no file list, so free
    // text) is read when the mode is evaluated. All must outlive the manager.
    TProcessingManager(TActionHandler& handler, TMessenger& messenger, TSources* sources);
    ~TProcessingManager() override;
    TProcessingManager(const TProcessingManager&) = delete;
    TProcessingManager& operator=(const TProcessingManager&) = delete;

    // The program-wide manager; null before CreateInstance and after FreeInstance.
    static TProcessingManager* Instance();
    // Creates it with the program-wide scheduler, messenger and file list.
    static TProcessingManager& CreateInstance();
    static void FreeInstance();

    // procFreeText when the user chose the free text or the shown file list is empty; else procBatch.
    TProcessingMode GetMode() const;
    // The mode the user chose with the tabs (procBatch at start).
    TProcessingMode UserDefinedMode() const { return FUserDefinedMode; }
    // Stores the user's choice and re-evaluates the mode.
    void SetUserDefinedMode(TProcessingMode mode);
    // The mode at the last evaluation (procUnknown before the first).
    TProcessingMode LastMode() const { return FLastMode; }
    // Sends MSG_PROCESSING_MODE_CHANGED when GetMode() differs from LastMode().
    void EvaluateMode();

    // The free-text item (main thread; a free-text preview thread writes its texts).
    TSourceInfo& SourceInfo() { return FSourceInfo; }

    // Carries out CheckProcessingState.
    void OnStateChanged() override;

private:
    TActionHandler& FHandler;
    TMessenger& FMessenger;
    TSources* FSources;
    TProcessingMode FLastMode = TProcessingMode::procUnknown;
    TProcessingMode FUserDefinedMode = TProcessingMode::procBatch;
    TSourceInfo FSourceInfo;
};

} // namespace pyrax
