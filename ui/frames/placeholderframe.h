#pragma once
// A neutral frame for a frame maker that does not want the real frames (the
// action windows' tests hand it to TFrames): it answers the frame contract
// for its part type (it takes data of the part type's data class, and Save
// sets the part type) and changes nothing, so the settings data of an action
// stays exactly as it was. It shows only a dashed outline with the name of
// the frame class it stands in for. The program's own frame factory never
// hands it out.

#include "ui/frames/frametable.h"
#include "ui/frames/settingsframe.h"

#include <typeindex>

namespace pyrax {

class TPlaceholderFrame : public TSettingsFrame {
    Q_OBJECT
public:
    // Stands in for `frameClass` as the frame of `partType`.
    TPlaceholderFrame(TOperationPartType partType, TFrameClass frameClass);

    bool IsOwnData(const TSerData& partData) const override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void LoadValues(const TSerData&) override {}
    void SaveValues(TSerData&) override {}
    void ResetValues() override {}

private:
    TFrameClass FFrameClass;
    std::type_index FDataType;
};

} // namespace pyrax
