// Scenes of the action editor's pieces: the occurrence sub-frames in their
// states and the option menu of a verb button.

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/system/translation.h"
#include "tools/gallery/gallery.h"
#include "ui/frames/ocrcomplete.h"
#include "ui/frames/ocrsimple.h"
#include "ui/frames/optionmenus.h"

#include <QtWidgets/QVBoxLayout>

namespace pyrax::gallery {
namespace {

// A window that holds `content` with a margin, and room below and to the right
// for a menu that opens from it.
template <class T>
std::unique_ptr<QWidget> windowWith(TSceneContext& scene, T*& content, int roomBelow = 0)
{
    auto window = scene.NewWindow();
    auto* layout = new QVBoxLayout(window.get());
    const int gap = ScaleForDpi(12);
    layout->setContentsMargins(gap, gap, gap + ScaleForDpi(roomBelow > 0 ? 120 : 0), gap);
    content = new T(window.get());
    layout->addWidget(content);
    if (roomBelow > 0)
        layout->addSpacing(ScaleForDpi(roomBelow));
    layout->addStretch(1);
    return window;
}

const TScene kOcrSimple("ui-frame-ocr-simple", [](TSceneContext& scene) {
    TFrameOcrSimple* frame = nullptr;
    auto window = windowWith(scene, frame);
    frame->SetOcrInfo({ TOccurrenceType::octIndexFromEnd, 12 });
    return window;
});

const TScene kOcrSimpleMenu("ui-frame-ocr-simple-menu", [](TSceneContext& scene) {
    TFrameOcrSimple* frame = nullptr;
    auto window = windowWith(scene, frame, 70);
    scene.OpenPopup([frame]() -> QWidget* {
        frame->TypeButton()->OpenMenu();
        return frame->TypeButton()->PopupMenu();
    });
    return window;
});

const TScene kOcrComplete("ui-frame-ocr-complete", [](TSceneContext& scene) {
    TFrameOcrComplete* frame = nullptr;
    auto window = windowWith(scene, frame);
    frame->SetOcrInfo({ TOccurrenceType::octIndexFromEnd, 3 });
    return window;
});

const TScene kOcrCompleteAll("ui-frame-ocr-complete-all", [](TSceneContext& scene) {
    TFrameOcrComplete* frame = nullptr;
    auto window = windowWith(scene, frame);
    frame->SetOcrInfo({ TOccurrenceType::octAll, 1 });
    return window;
});

const TScene kOcrCompleteMenu("ui-frame-ocr-complete-menu", [](TSceneContext& scene) {
    TFrameOcrComplete* frame = nullptr;
    auto window = windowWith(scene, frame, 70);
    scene.OpenPopup([frame]() -> QWidget* {
        frame->MainTypeButton()->OpenMenu();
        return frame->MainTypeButton()->PopupMenu();
    });
    return window;
});

// The verb button of the right part of a "replace in each line" action with
// its option menu open.
const TScene kOptionMenu("ui-option-menu-open", [](TSceneContext& scene) {
    TVYXDropDownButton* button = nullptr;
    auto window = windowWith(scene, button, 230);
    button->setObjectName(QStringLiteral("dbtnRightType"));
    button->CaptionSettings().SetAllowChange(false);
    button->CaptionSettings().SetCaption(Tr(QStringLiteral("Ersetze durch")));
    button->SetAutosize(true);
    BuildPartTypeMenu(TOperationTextType::ottLineTextReplaceWith, button->Items(), TEditingType::editTextOfLines);
    scene.OpenPopup([button]() -> QWidget* {
        button->OpenMenu();
        return button->PopupMenu();
    });
    return window;
});

} // namespace
} // namespace pyrax::gallery
