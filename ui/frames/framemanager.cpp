#include "ui/frames/framemanager.h"

#include "ui/frames/areafilterframe.h"
#include "ui/frames/blanklines.h"
#include "ui/frames/chartypesimple.h"
#include "ui/frames/csvframe.h"
#include "ui/frames/fileinfo.h"
#include "ui/frames/indentframes.h"
#include "ui/frames/labelframe.h"
#include "ui/frames/linebreakframes.h"
#include "ui/frames/linefilterframe.h"
#include "ui/frames/multireplace.h"
#include "ui/frames/notationcriteria.h"
#include "ui/frames/relcharpos.h"
#include "ui/frames/relchars.h"
#include "ui/frames/removespaces.h"
#include "ui/frames/repeaterframe.h"
#include "ui/frames/sequence.h"
#include "ui/frames/shiftpos.h"
#include "ui/frames/simplepos.h"
#include "ui/frames/sourceframes.h"
#include "ui/frames/text.h"
#include "ui/frames/textfilterframe.h"
#include "ui/frames/textframes.h"
#include "ui/frames/textocs.h"
#include "ui/frames/textparttype.h"
#include "ui/frames/textpartword.h"
#include "ui/frames/typeocs.h"
#include "ui/frames/variableframes.h"

#include "engine/operations/sertypes.h"
#include "kit/controltranslation.h"
#include "kit/focusorder.h"
#include "kit/memo.h"
#include "runtime/gui/fonts.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace pyrax {
namespace {

std::unique_ptr<TFrames>& programFrames()
{
    static std::unique_ptr<TFrames> frames;
    return frames;
}

// A new frame of `partType` by its recipe, not yet named or translated.
std::unique_ptr<TSettingsFrame> createFrame(TOperationPartType partType, const TFrameRecipe& recipe)
{
    switch (recipe.Class) {
    case TFrameClass::fcTextOcs:
        return std::make_unique<TFrameTextOcs>(partType, recipe.Args.TextOcsType, recipe.Args.TextOcsLines);
    case TFrameClass::fcText:
        return std::make_unique<TFrameText>(partType);
    case TFrameClass::fcTextPartWord:
        return std::make_unique<TFrameTextPartWord>(partType, recipe.Args.MultiLine, recipe.Args.ShowRepetitionTab);
    case TFrameClass::fcRelCharPos:
        return std::make_unique<TFrameRelCharPos>(partType);
    case TFrameClass::fcRelChars:
        return std::make_unique<TFrameRelChars>(partType);
    case TFrameClass::fcSequence:
        return std::make_unique<TFrameSequence>(partType);
    case TFrameClass::fcShiftPos:
        return std::make_unique<TFrameShiftPos>(partType);
    case TFrameClass::fcSimplePos:
        return std::make_unique<TFrameSimplePos>(partType);
    case TFrameClass::fcFileInfo:
        return std::make_unique<TFrameFileInfo>(partType);
    case TFrameClass::fcCharTypeSimple:
        return std::make_unique<TFrameCharTypeSimple>(partType);
    case TFrameClass::fcTypeOcs:
        return std::make_unique<TFrameTypeOcs>(partType);
    case TFrameClass::fcTextPartType:
        return std::make_unique<TFrameTextPartType>(partType, recipe.Args.ShowRepetitionTab);
    case TFrameClass::fcRemoveSpaces:
        return std::make_unique<TFrameRemoveSpaces>(partType);
    // Case, indent, line-break, blank-line, term-list, encoding, variable,
    // file-content and date frames.
    case TFrameClass::fcNotationCriteria:
        return std::make_unique<TFrameNotationCriteria>(partType);
    case TFrameClass::fcIndent:
        return std::make_unique<TFrameIndent>(partType);
    case TFrameClass::fcIndentLikeLineX:
        return std::make_unique<TFrameIndentLikeLineX>(partType);
    case TFrameClass::fcIndentLikeLineRel:
        return std::make_unique<TFrameIndentLikeLineRel>(partType);
    case TFrameClass::fcIndentLikeLineWithTxt:
        return std::make_unique<TFrameIndentLikeLineWithTxt>(partType);
    case TFrameClass::fcLineBreak:
        return std::make_unique<TFrameLineBreak>(partType);
    case TFrameClass::fcRemoveLineBreaks:
        return std::make_unique<TFrameRemoveLineBreaks>(partType);
    case TFrameClass::fcConvertLineBreaks:
        return std::make_unique<TFrameConvertLineBreaks>(partType);
    case TFrameClass::fcRemoveBlankLines:
        return std::make_unique<TFrameRemoveBlankLines>(partType);
    case TFrameClass::fcTextAndCount:
        return std::make_unique<TFrameTextAndCount>(partType);
    case TFrameClass::fcLinesAsColumn:
        return std::make_unique<TFrameLinesAsColumn>(partType);
    case TFrameClass::fcEncoding:
        return std::make_unique<TFrameEncoding>(partType);
    case TFrameClass::fcVariable:
        return std::make_unique<TFrameVariable>(partType);
    case TFrameClass::fcSaveToVariable:
        return std::make_unique<TFrameSaveToVariable>(partType);
    case TFrameClass::fcFileContent:
        return std::make_unique<TFrameFileContent>(partType);
    case TFrameClass::fcCurrentDate:
        return std::make_unique<TFrameCurrentDate>(partType);
    // Line and area filters, filter groups, repeater, info, term pairs.
    case TFrameClass::fcLineFilter:
        return std::make_unique<TFrameLineFilter>(partType);
    case TFrameClass::fcAreaFilter:
        return std::make_unique<TFrameAreaFilter>(partType, recipe.Args.RepeatType);
    case TFrameClass::fcTextFilter:
        return std::make_unique<TFrameTextFilter>(partType);
    case TFrameClass::fcVariableFilter:
        return std::make_unique<TFrameVariableFilter>(partType);
    case TFrameClass::fcRepeater:
        return std::make_unique<TFrameRepeater>(partType);
    case TFrameClass::fcLabel:
        return std::make_unique<TFrameLabel>(partType);
    case TFrameClass::fcMultiReplace:
        return std::make_unique<TFrameMultiReplace>(partType);
    case TFrameClass::fcCsv:
        return std::make_unique<TFrameCsv>(partType);
    }
    // Only a value outside the enumeration gets here; the switch names every
    // member, so the compiler reports a new class that has no frame yet.
    return nullptr;
}

} // namespace

TFrames::TFrames(TFrameMaker maker) : FMaker(maker ? std::move(maker) : TFrameMaker(createFrame))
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
    return programFrames().get();
}

TFrames& TFrames::CreateInstance()
{
    programFrames().reset();
    programFrames() = std::make_unique<TFrames>();
    return *programFrames();
}

void TFrames::FreeInstance()
{
    programFrames().reset();
}

TSettingsFrame* TFrames::cached(TOperationPartType partType) const
{
    const auto it = FFrames.find(partType);
    return it == FFrames.end() ? nullptr : it->second.data();
}

TSettingsFrame* TFrames::Frame(TOperationPartType partType)
{
    if (TSettingsFrame* frame = cached(partType))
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
    if (!settingsFrame || cached(settingsFrame->GetOpPartType()) != settingsFrame)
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
