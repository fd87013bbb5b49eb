#pragma once
// Stands in for windows that are not built yet. Some scheduler states belong
// to a window (the file list window empties and fills its list, the preview
// window shows the texts); while such a window does not exist, nobody would
// ever mark its states executed, and the scheduler would hand them out again
// at every tick, never reaching the previews behind them. This receiver marks
// them executed instead, and steps back as soon as the window exists.

#include "engine/events/actionhandler.h"
#include "ui/shell/formaccess.h"

#include <optional>

namespace pyrax {

class TAbsentWindowStates : public IReadStateInfo {
public:
    // Registers with the program-wide scheduler (after the windows, so that
    // every window is told first).
    TAbsentWindowStates();
    ~TAbsentWindowStates() override;
    TAbsentWindowStates(const TAbsentWindowStates&) = delete;
    TAbsentWindowStates& operator=(const TAbsentWindowStates&) = delete;

    // The window that carries out state `id`, if a window does.
    static std::optional<TFormId> OwnerOf(TActionStateId id);

    void OnStateChanged() override;
};

} // namespace pyrax
