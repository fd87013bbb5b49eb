#include "ui/frames/framemanager.h"

#include "engine/operations/sertypes.h"
#include "kit/base/controltranslation.h"
#include "kit/base/focusorder.h"
#include "kit/edits/memo.h"
#include "runtime/gui/fonts.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace pyrax {
namespace {

std::unique_ptr<TFrames>& ProgramFrames()
{
    static std::unique_ptr<TFrames> frames;
    return frames;
}

// A new frame of `partType` by the maker its recipe names.
std::unique_ptr<TSettingsFrame> MakeFrameByRecipe(TOperationPartType partType, const TFrameRecipe& recipe)
{
    return recipe.Make ? recipe.Make(partType, recipe.Args) : nullptr;
}

} // namespace

TFrames::TFrames(TFrameMaker maker) : FMaker(maker ? std::move(maker) : TFrameMaker(MakeFrameByRecipe))
{
    setObjectName(QStringLiteral("Frames"));
    QFont systemFont = font();
    AssignSystemFont(systemFont);
    setFont(systemFont);
}

TFrames::~TFrames()
{
    if (TOpActionList* list = TOpActionList::Instance(); list && list->FrameProvider() == this)
        list->SetFrameProvider(nullptr);
    for (auto& [partType, frame] : FFrames)
        delete frame.data();
}

TFrames* TFrames::Instance()
{
    return ProgramFrames().get();
}

TFrames& TFrames::CreateInstance()
{
    ProgramFrames().reset();
    ProgramFrames() = std::make_unique<TFrames>();
    return *ProgramFrames();
}

void TFrames::FreeInstance()
{
    ProgramFrames().reset();
}

TSettingsFrame* TFrames::Cached(TOperationPartType partType) const
{
    const auto it = FFrames.find(partType);
    return it == FFrames.end() ? nullptr : it->second.data();
}

TSettingsFrame* TFrames::Frame(TOperationPartType partType)
{
    if (TSettingsFrame* frame = Cached(partType))
        return frame;
    const std::optional<TFrameRecipe> recipe = FrameRecipeOf(partType);
    if (!recipe)
        return nullptr;
    std::unique_ptr<TSettingsFrame> created = FMaker(partType, *recipe);
    if (!created)
        return nullptr;
    TSettingsFrame* frame = created.get();
    // The translation manager records the texts under the controls' complete
    // names, so the frame is named before its texts are registered.
    frame->setObjectName(GetFrameName(partType));
    frame->setParent(this);
    frame->hide();
    created.release();
    AddControlProperties(frame);
    ReadControlNames(frame);
    UpdateControlProperties(frame);
    frame->UpdateLanguage();
    // The memos get the kit's context menu and editor options.
    AttachSynEditPopupMenu(frame);
    ApplySynEditOptions(frame);
    AttachScintillaPopupMenu(frame);
    ApplyScintillaOptions(frame);
    FFrames[partType] = frame;
    return frame;
}

IAmOpFrame* TFrames::GetFrame(TOperationPartType partType)
{
    return Frame(partType);
}

void TFrames::PlaceFrame(IAmOpFrame* frame, QObject* host)
{
    auto* settingsFrame = dynamic_cast<TSettingsFrame*>(frame);
    if (!settingsFrame || Cached(settingsFrame->GetOpPartType()) != settingsFrame)
        return;
    QWidget* current = settingsFrame->parentWidget();
    auto* hostWidget = qobject_cast<QWidget*>(host);
    if (!hostWidget) {
        if (current && current != this && current->layout())
            current->layout()->removeWidget(settingsFrame);
        if (current != this)
            settingsFrame->setParent(this);
        settingsFrame->hide();
        return;
    }
    if (current != hostWidget) {
        if (current && current != this && current->layout())
            current->layout()->removeWidget(settingsFrame);
        QLayout* layout = hostWidget->layout();
        if (!layout) {
            layout = new QVBoxLayout(hostWidget);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        settingsFrame->setParent(hostWidget);
        layout->addWidget(settingsFrame);
        // Tab reaches the frame's controls where the frame stands, not
        // behind everything else of the window.
        FollowInTabOrder(settingsFrame);
    }
    settingsFrame->show();
}

void TFrames::UpdateCtrlsLanguage()
{
    for (auto& [partType, frame] : FFrames) {
        if (!frame)
            continue;
        UpdateControlProperties(frame);
        frame->UpdateLanguage();
        // Drop-downs show their entries in the language they were filled
        // in: the frame's own values, loaded again, show them in the new
        // one (loading sends no change).
        if (const std::unique_ptr<TSerData> values = CreateSerData(partType)) {
            frame->Save(*values);
            frame->Load(*values);
        }
    }
}

int TFrames::FrameCount() const
{
    int count = 0;
    for (const auto& [partType, frame] : FFrames) {
        if (frame)
            ++count;
    }
    return count;
}

} // namespace pyrax
