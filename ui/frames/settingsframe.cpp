/*
 * Runs the shared Load, Save and Reset steps of every settings frame and converts line breaks to
 * CR LF. Load and Reset raise their flag with a TFlagScope for the whole of their steps. The
 * controls' change signals still reach ValuesChanged while the frame fills them, so AdjustOnChange
 * runs, but no report is sent.
 */
#include "ui/frames/settingsframe.h"

#include "engine/events/messages.h"
#include "runtime/gui/fonts.h"

namespace pyrax {

// Sets the flag to true on construction and restores the earlier value, not false, on destruction.
// A scope nested inside another of the same flag therefore leaves it raised until the outer scope
// ends. Copying is deleted so that one flag is restored only once.
class TSettingsFrame::TFlagScope {
public:
    explicit TFlagScope(bool& flag) : FFlag(flag), FBefore(flag) { FFlag = true; }
    ~TFlagScope() { FFlag = FBefore; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
    bool FBefore;
};

TSettingsFrame::TSettingsFrame(TOperationPartType partType) : FOpPartType(partType)
{
    // The frame starts from its current font, AssignSystemFont adjusts the copy, and setFont
    // applies it.
    QFont systemFont = font();
    AssignSystemFont(systemFont);
    setFont(systemFont);
}

TSettingsFrame::~TSettingsFrame() = default;

void TSettingsFrame::Load(const TSerData& partData)
{
    // The class test comes before the flag, so data of another class neither refills the item
    // lists nor touches the controls.
    if (!IsOwnData(partData))
        return;
    TFlagScope loading(FLoading);
    FillItemLists();
    LoadValues(partData);
    UpdateVisibility();
}

void TSettingsFrame::Save(TSerData& partData)
{
    if (!IsOwnData(partData))
        return;
    SaveValues(partData);
    // The part type is written after SaveValues, so no frame step can leave another value there.
    partData.FOpPartType = FOpPartType;
}

void TSettingsFrame::Reset()
{
    TFlagScope resetting(FResetting);
    FillItemLists();
    ResetValues();
    UpdateVisibility();
}

void TSettingsFrame::ValuesChanged()
{
    AdjustOnChange();
    // AdjustOnChange has already run, so a frame's own correction happens even when the report is
    // held back.
    if (!FLoading && !FResetting)
        TMessenger::Instance().InformReceivers(MSG_ACTION_SETTINGS_CHANGED);
}

void TSettingsFrame::ReportChanges(TSubFrame* subFrame)
{
    connect(subFrame, &TSubFrame::Change, this, &TSettingsFrame::ValuesChanged);
}

TSubFrame::TSubFrame(QWidget* parent) : QWidget(parent)
{
}

QString TextWithCrLf(QStringView text)
{
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR directly followed by LF counts as one break: in "a\r\nb" the LF is skipped, while
        // "\r\r\n" yields two breaks.
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            result += QStringLiteral("\r\n");
        } else if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            result += QStringLiteral("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace pyrax
