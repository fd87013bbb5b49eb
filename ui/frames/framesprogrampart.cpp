// The settings frames' cache as a part of the window run: made once the
// engine exists, coupled to the action list and to the language steps of the
// start, freed after the last window.

#include "ui/frames/framemanager.h"
#include "ui/shell/formaccess.h"

namespace pyrax {
namespace {

class TFramesPart : public TProgramPart, public IAmFrameCache {
public:
    TFramesPart()
    {
        TFrames& frames = TFrames::CreateInstance();
        if (TOpActionList* list = TOpActionList::Instance())
            list->SetFrameProvider(&frames);
        SetFrameCache(this);
    }
    ~TFramesPart() override
    {
        SetFrameCache(nullptr);
        TFrames::FreeInstance();
    }

    // The frames scale as they are built and register their texts when made.
    void AdjustFrames() override { RefreshTexts(); }
    void RefreshTexts() override
    {
        if (TFrames* frames = TFrames::Instance())
            frames->UpdateCtrlsLanguage();
    }
};

const TProgramPartRegistration kRegistration(NewProgramPart<TFramesPart>);

} // namespace
} // namespace pyrax
