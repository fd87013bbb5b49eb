#pragma once
// The sub-frame that places a text part relative to a character type: the
// position and, for the one-type positions, the character type. Between two
// types it shows only the position; the owner shows the types on its pages.

#include "ui/frames/settingsframe.h"

#include "runtime/text/chartypes.h"
#include "runtime/text/types.h"

class QLabel;

namespace pyrax {

class TVYXDropDownButton;

class TFrameRelTypePos : public TSubFrame {
    Q_OBJECT
public:
    // "vor" the digit group.
    explicit TFrameRelTypePos(QWidget* parent = nullptr);

    // Offers only "vor" and "hinter" from now on and hides "Bereich:".
    void RemoveIncludingItems();

    TRelativePosition RelativePos() const;
    // Fills the entries anew and shows `position`.
    void SetRelativePos(TRelativePosition position);
    TCharType CharType() const;
    // Fills the entries anew and shows `type`.
    void SetCharType(TCharType type);
    // "vor", the digit group.
    void Reset();
    // The type is shown unless the position is between two types.
    void UpdateVisibility();

    TVYXDropDownButton* PositionButton() const { return FPosition; }
    TVYXDropDownButton* CharTypeButton() const { return FCharType; }
    QLabel* DescrLabel() const { return FDescr; }

private:
    void FillItems();

    bool FRemIncluding = false;
    QLabel* FDescr;
    TVYXDropDownButton* FPosition;
    TVYXDropDownButton* FCharType;
};

} // namespace pyrax
