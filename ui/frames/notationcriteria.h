#pragma once
// The frame of a case change by rule: everything in lower or upper case, or
// upper case after spaces, after non-letters, for the first letter or the
// first character.

#include "ui/frames/boundframe.h"

namespace pyrax {

class TFrameNotationCriteria : public TBoundFrameOf<TNotationData> {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameNotationCriteria(TOperationPartType partType);

    TVYXDropDownButton* TypeButton() const { return FType; }

    // The entry that stands for lower case; the others are the upper-case
    // rule's own number.
    static constexpr int kLowerCaseId = 1000;

protected:
    // Upper case after spaces.
    void ResetData() override;
    void LoadData(const TNotationData& stored) override;
    // Writes the case and, for upper case, the rule; lower case stores rule 0.
    void SaveData(TNotationData& stored) override;

private:
    TVYXDropDownButton* FType;
};

} // namespace pyrax
