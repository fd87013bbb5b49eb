#pragma once
// The sub-frame of one of two character types: the type and which
// occurrence of it counts. The second type's first direction reads "hinter
// Typ 1": it is searched behind the first one.

#include "ui/frames/settingsframe.h"

#include "runtime/text/chartypes.h"
#include "runtime/text/types.h"

namespace pyrax {

class TFrameOcrSimple;
class TVYXDropDownButton;

class TFrameTypeOcrSimple : public TSubFrame {
    Q_OBJECT
public:
    // The first type: the digit group, its first occurrence.
    explicit TFrameTypeOcrSimple(QWidget* parent = nullptr);

    // True for the first type, false for the second; takes effect at the
    // next filling of the entries.
    void SetFirstPart(bool value);
    bool FirstPart() const { return FFirstPart; }

    TCharType CharType() const;
    // Fills the types anew and shows `type`; one Change.
    void SetCharType(TCharType type);
    TOccurenceInfo OcrInfo() const;
    // Fills the entries anew and shows `info`; one Change.
    void SetOcrInfo(const TOccurenceInfo& info);
    // The digit group, the first occurrence.
    void Reset();

    TVYXDropDownButton* CharTypeButton() const { return FCharType; }
    TFrameOcrSimple* Occurrence() const { return FOccurrence; }

private:
    bool FFirstPart = true;
    TVYXDropDownButton* FCharType;
    TFrameOcrSimple* FOccurrence;
};

} // namespace pyrax
