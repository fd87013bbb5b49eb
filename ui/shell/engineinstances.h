#pragma once
// The engine's program-wide single instances for a window run: created
// before any window, in the order of their dependencies, and freed after the
// last window, in reverse order, so that every window unregisters from
// instances that still exist. The scheduler's timer stays off: the data
// module starts it once the options are applied.

#include "engine/output/outputmanager.h"
#include "engine/processing/identityrenewal.h"

#include <memory>

namespace pyrax {

class TEngineInstances {
public:
    // Creates options and settings (with `editorFontSize`, the system's font
    // size), the file list model, the unreadable-files list, the processing
    // manager, the action list, the preview, the output manager, the default
    // settings, the current profile, the recently used profiles, the search
    // histories and the search.
    explicit TEngineInstances(int editorFontSize);
    // Stops the scheduler's hand-outs, cancels and waits for the worker
    // threads, then frees everything in reverse order.
    ~TEngineInstances();
    TEngineInstances(const TEngineInstances&) = delete;
    TEngineInstances& operator=(const TEngineInstances&) = delete;

    // The instances of the running program; null outside one.
    static TEngineInstances* Instance();

    // The writer of the edited files (the tasks window drives it).
    TOutputManager& OutputManager() { return *FOutputManager; }

private:
    std::unique_ptr<TOutputManager> FOutputManager;
    std::unique_ptr<TIdentityRenewal> FIdentityRenewal;
};

} // namespace pyrax
