/*
 * Gives TCharTypeFrame a TFrameOcrSimple as its occurrence part and forwards occurrence reads,
 * writes and resets to it.
 */
#include "ui/frames/chartypesimple.h"

#include "ui/frames/ocrsimple.h"

namespace pyrax {

TFrameCharTypeSimple::TFrameCharTypeSimple(TOperationPartType partType) : TCharTypeFrame(partType)
{
    FOccurrence = new TFrameOcrSimple(this);
    FOccurrence->setObjectName(QStringLiteral("FrameOcrSimple1"));
    SetOccurrencePart(FOccurrence);
    // Reset only after the occurrence part exists, since ResetData calls ResetOcr on it.
    Reset();
}

TOccurenceInfo TFrameCharTypeSimple::OcrInfo() const
{
    return FOccurrence->OcrInfo();
}

void TFrameCharTypeSimple::SetOcrInfo(const TOccurenceInfo& info)
{
    FOccurrence->SetOcrInfo(info);
}

void TFrameCharTypeSimple::ResetOcr()
{
    FOccurrence->Reset();
}

} // namespace pyrax
