/*
 * Gives TCharTypeFrame a TFrameOcrComplete as its occurrence part and forwards the three
 * occurrence hooks to it, one call each.
 */
#include "ui/frames/typeocs.h"

#include "ui/frames/ocrcomplete.h"

namespace pyrax {

TFrameTypeOcs::TFrameTypeOcs(TOperationPartType partType) : TCharTypeFrame(partType)
{
    FOccurrence = new TFrameOcrComplete(this);
    FOccurrence->setObjectName(QStringLiteral("FrameOcrComplete1"));
    SetOccurrencePart(FOccurrence);
    Reset();
}

TOccurenceInfo TFrameTypeOcs::OcrInfo() const
{
    return FOccurrence->OcrInfo();
}

void TFrameTypeOcs::SetOcrInfo(const TOccurenceInfo& info)
{
    FOccurrence->SetOcrInfo(info);
}

void TFrameTypeOcs::ResetOcr()
{
    FOccurrence->Reset();
}

} // namespace pyrax
