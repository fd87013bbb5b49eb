#pragma once
// The cache and factory of the settings frames: for each operation part type
// it creates, on the first request, the frame that edits that part's settings
// data (by the maker its row in frametable.h names), names and translates it, and keeps it
// for the rest of the run. One frame serves every action whose part has that
// part type; the engine's action list loads it each time it couples it.
//
// TFrames fills the action list's hook for frames (IOpFrameProvider); the
// program start couples them:
//     TOpActionList::Instance()->SetFrameProvider(&TFrames::CreateInstance());
//
// Ownership: TFrames owns every frame it created. A frame that is not placed
// sits hidden inside TFrames (a widget that is never shown); PlaceFrame moves
// it into a host of a window and back. Destroying TFrames frees every frame,
// placed ones too, and uncouples it from the program's action list.
//
// Adding a frame class: the class derives from TSettingsFrameOf<TData>
// (settingsframe.h) and builds its controls in its constructor; the rows of
// the part types it edits (frametable.cpp) name it and the maker that builds
// it. The frame manager itself knows no frame class.
//
// Main thread only.

#include "ui/frames/frametable.h"
#include "ui/frames/settingsframe.h"

#include "engine/actions/actionlist.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <map>
#include <memory>

namespace pyrax {

class TFrames : public QWidget, public IOpFrameProvider {
    Q_OBJECT
public:
    // Makes the frame of a part type by its recipe (not yet named or translated).
    using TFrameMaker = std::function<std::unique_ptr<TSettingsFrame>(TOperationPartType, const TFrameRecipe&)>;

    // An empty cache with the system's user-interface font; never shown.
    // `maker` stands in for the program's frame classes (tests); empty: the
    // program's own.
    explicit TFrames(TFrameMaker maker = {});
    // Frees every frame and, when the program's action list uses this cache,
    // uncouples it from the list.
    ~TFrames() override;

    // The program-wide cache; null before CreateInstance and after FreeInstance.
    static TFrames* Instance();
    // Creates the program-wide cache (replacing any).
    static TFrames& CreateInstance();
    // Frees the program-wide cache.
    static void FreeInstance();

    // The frame of `partType`, created on the first request: named
    // (GetFrameName), its texts registered with the translation manager and
    // shown in the current language, its memos given the kit's context menu
    // and options. Null, and nothing cached, for a part
    // type without a frame (optUnKnown, the reserved
    // optTextAdjustLbPosBeforeAfter, a value that is no member).
    TSettingsFrame* Frame(TOperationPartType partType);
    // Frame() as the action list's hook.
    IAmOpFrame* GetFrame(TOperationPartType partType) override;
    // Makes `frame` (one of this cache) fill `host`, a widget, through the
    // host's layout (a margin-less one is made when it has none) and shows it;
    // with `host` null, or not a widget, takes the frame back and hides it.
    // A frame of another owner is left alone.
    void PlaceFrame(IAmOpFrame* frame, QObject* host) override;

    // Sets every cached frame's texts into the current language (the texts of
    // its controls, then the texts it builds itself). Called whenever the
    // language is applied.
    void UpdateCtrlsLanguage();

    // The number of cached frames.
    int FrameCount() const;

private:
    TSettingsFrame* Cached(TOperationPartType partType) const;

    TFrameMaker FMaker;
    std::map<TOperationPartType, QPointer<TSettingsFrame>> FFrames;
};

} // namespace pyrax
