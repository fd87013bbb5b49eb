/*
 * Registers as a receiver of the action handler for its lifetime. On each state change it finds
 * the state named by ActionToExecute. When that state belongs to a window that is not available
 * now, it marks the state started and executed so the scheduler moves on.
 */
#include "ui/start/absentwindows.h"

namespace pyrax {

TAbsentWindowStates::TAbsentWindowStates()
{
    TActionHandler::Instance().AddReceiver(this);
}

TAbsentWindowStates::~TAbsentWindowStates()
{
    TActionHandler::Instance().RemoveReceiver(this);
}

std::optional<TFormId> TAbsentWindowStates::OwnerOf(TActionStateId id)
{
    switch (id) {
    case TActionStateId::ClearFileLv:
    case TActionStateId::FillFileLv:
    case TActionStateId::UpdateDescrControls:
        return TFormId::fiFiles;
    case TActionStateId::ClearFilteredLv:
    case TActionStateId::FillFilteredLv:
        return TFormId::fiFileFilter;
    case TActionStateId::UpdatePreview:
        return TFormId::fiPreview;
    default:
        return std::nullopt;
    }
}

void TAbsentWindowStates::OnStateChanged()
{
    TActionStates& states = TActionStates::Instance();
    const QString& name = states.ActionToExecute();
    if (name.isEmpty())
        return;
    for (int i = 0; i < ActionStateCount; ++i) {
        const auto id = static_cast<TActionStateId>(i);
        TActionState& state = states.State(id);
        // Only the first state whose description matches is looked at; a state owned by no window,
        // or by a window that exists, is left to others.
        if (state.Description() != name)
            continue;
        const std::optional<TFormId> owner = OwnerOf(id);
        if (owner && !FormAvailable(*owner)) {
            state.MarkAsStarted();
            state.MarkAsExecuted();
        }
        return;
    }
}

} // namespace pyrax
