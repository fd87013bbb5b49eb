/*
 * Pairs a term editor in regex-editing mode with an occurrence sub-frame, and forwards the term's
 * edits and regex switches, together with the occurrence frame's changes, as Change. OcrInfo and
 * SetOcrInfo pass straight through to the occurrence frame. The first or second role only changes
 * the start caption handed to that frame.
 */
#include "ui/frames/textocrsimple.h"

#include "ui/frames/ocrsimple.h"
#include "ui/frames/termeditor.h"

#include "kit/base/dpi.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QVBoxLayout>

namespace pyrax {

void TFrameTextOcrSimple::RegisterTexts()
{
    // The same literal that SetFirstPart passes, so the registered text matches the caption.
    RegisterText(QStringLiteral("hinter Text 1"));
}

TFrameTextOcrSimple::TFrameTextOcrSimple(QWidget* parent) : TSubFrame(parent)
{
    RegisterTexts();
    setObjectName(QStringLiteral("FrameTextOcrSimple"));
    FTerm = new TTermEditor(this);
    FTerm->setObjectName(QStringLiteral("pnlSearchPhraseMemo"));
    FTerm->SetRegexEditing(true);
    FOccurrence = new TFrameOcrSimple(this);
    FOccurrence->setObjectName(QStringLiteral("VYXPanel1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScaleForDpi(6));
    layout->addWidget(FTerm, 1);
    layout->addWidget(FOccurrence);

    connect(FTerm, &TTermEditor::Edited, this, &TSubFrame::Change);
    connect(FTerm, &TTermEditor::RegexChanged, this, &TSubFrame::Change);
    connect(FOccurrence, &TSubFrame::Change, this, &TSubFrame::Change);
    // The new frame starts with an empty term and a reset occurrence.
    Reset();
}

void TFrameTextOcrSimple::SetFirstPart(bool value)
{
    FFirstPart = value;
    // An empty start caption for the first term; the second term starts "hinter Text 1".
    FOccurrence->SetStartCaption(value ? QString() : QStringLiteral("hinter Text 1"));
}

TOccurenceInfo TFrameTextOcrSimple::OcrInfo() const
{
    return FOccurrence->OcrInfo();
}

void TFrameTextOcrSimple::SetOcrInfo(const TOccurenceInfo& info)
{
    FOccurrence->SetOcrInfo(info);
}

void TFrameTextOcrSimple::Reset()
{
    FOccurrence->Reset();
    FTerm->Clear();
}

} // namespace pyrax
