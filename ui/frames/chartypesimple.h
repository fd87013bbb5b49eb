#pragma once
// The frame of one character type and one occurrence of it, counted from the
// start or from the end.

#include "ui/frames/chartypeframe.h"

namespace pyrax {

class TFrameOcrSimple;

class TFrameCharTypeSimple : public TCharTypeFrame {
    Q_OBJECT
public:
    // Reset.
    explicit TFrameCharTypeSimple(TOperationPartType partType);

    TFrameOcrSimple* Occurrence() const { return FOccurrence; }

protected:
    TOccurenceInfo OcrInfo() const override;
    void SetOcrInfo(const TOccurenceInfo& info) override;
    void ResetOcr() override;

private:
    TFrameOcrSimple* FOccurrence;
};

} // namespace pyrax
