#pragma once
// The frame of one character type and any occurrence choice: one occurrence
// counted from the start or the end, or all of them.

#include "ui/frames/chartypeframe.h"

namespace pyrax {

class TFrameOcrComplete;

class TFrameTypeOcs : public TCharTypeFrame {
    Q_OBJECT
public:
    // Reset.
    explicit TFrameTypeOcs(TOperationPartType partType);

    TFrameOcrComplete* Occurrence() const { return FOccurrence; }

protected:
    TOccurenceInfo OcrInfo() const override;
    void SetOcrInfo(const TOccurenceInfo& info) override;
    void ResetOcr() override;

private:
    TFrameOcrComplete* FOccurrence;
};

} // namespace pyrax
