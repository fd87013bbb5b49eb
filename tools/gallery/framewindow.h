#pragma once
// The window a settings-frame scene shows: the frame as the action editor
// holds it. Shared by the frame scene files.

#include "kit/base/controltranslation.h"
#include "kit/base/dpi.h"
#include "kit/edits/memo.h"
#include "tools/gallery/gallery.h"
#include "ui/frames/frametable.h"

#include <QtWidgets/QVBoxLayout>

#include <functional>
#include <memory>

namespace pyrax::gallery {

// A window of `width` x `height` design pixels holding `frame` as the action
// editor shows it: named, translated, loaded with `data`; `after` then runs
// on the loaded frame (to open a page or a menu).
template <class TFrame, class TData>
std::unique_ptr<QWidget> FrameWindow(TSceneContext& scene, TFrame* frame, const TData& data, int width, int height,
                                     const std::function<void(TFrame*)>& after = {})
{
    auto window = scene.NewWindow();
    auto* layout = new QVBoxLayout(window.get());
    const int gap = ScaleForDpi(12);
    layout->setContentsMargins(gap, gap, gap, gap);
    frame->setObjectName(GetFrameName(frame->GetOpPartType()));
    AddControlProperties(frame);
    ReadControlNames(frame);
    UpdateControlProperties(frame);
    frame->UpdateLanguage();
    ApplySynEditOptions(frame);
    frame->setParent(window.get());
    layout->addWidget(frame);
    frame->Load(data);
    if (after)
        after(frame);
    window->resize(ScaleForDpi(width), ScaleForDpi(height));
    return window;
}

} // namespace pyrax::gallery
