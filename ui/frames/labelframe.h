#pragma once
// The frame of a part that has no settings: "Info:" and one sentence that
// says what the part does ("der gesamte Text wird ersetzt"). It changes
// nothing, so it never reports a change; Save writes only the part type.

#include "ui/frames/settingsframe.h"

class QLabel;

namespace pyrax {

class TFrameLabel : public TSettingsFrameOf<TSerData> {
    Q_OBJECT
public:
    explicit TFrameLabel(TOperationPartType partType);

    QLabel* SentenceLabel() const { return FOpText; }

    void UpdateLanguage() override;

protected:
    void LoadData(const TSerData&) override {}
    void SaveData(TSerData&) override {}
    void ResetData() override {}

private:
    QLabel* FOpText;
};

// The German sentence of a part type with a label frame (its row in
// frametable.cpp); empty for any other.
QString LabelFrameSentence(TOperationPartType partType);

// Registers the sentences of every label frame with the translation manager.
void RegisterLabelFrameTexts();

} // namespace pyrax
