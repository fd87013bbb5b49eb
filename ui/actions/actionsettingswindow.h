#pragma once
// The action settings window: the settings of the selected action in two
// parts side by side. The left part says what is addressed, the right part
// (for operations that have one) what is put in or where to. Each part shows
// the question of its wording key, a verb button whose menu switches the
// part to another option, the caption of the current option, a defaults menu
// ("Als Standard speichern", "Standard laden", "Zurücksetzen") and the
// settings frame of the current option.
//
// Frame hosts: each part hosts its frame in a plain panel (pnlLeftFrame,
// pnlRightFrame) with a margin-less vertical layout, inside a scroll area
// that lets the panel fill the space and scrolls when a frame needs more.
// The engine's action list couples the frames: it asks the frame factory
// for the frame of the part type (TFrames, a stand-in until the frame class
// is built), loads or resets it and places it into the host; decoupling
// takes it out again. The window never holds a frame itself.
//
// The window follows the engine's messages: MSG_SELECTED_ACTION_CHANGED
// shows the selected action, MSG_ACTION_LIST_CHANGED shows or hides the
// parts, MSG_ACTION_TREE_CLEARED hides both. Every choice reaches the
// engine's action list and ends with MSG_UPDATE_PREVIEW, on which the engine
// saves the frames into the action and plans the preview.
//
// Main thread only.

#include "engine/actions/actionlist.h"
#include "engine/events/messages.h"
#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QWidget>

class QLabel;
class QScrollArea;

namespace pyrax {

class TImageList;
class TVYXDropDownButton;

// The entries of the defaults menu.
enum TDefaultsCommand : int { dcSaveAsDefault = 0, dcLoadDefault = 1, dcReset = 2 };

class TFormActionSettings : public QWidget, public IAmForm, public IReceiveMessages {
    Q_OBJECT
public:
    // Registers its texts and with the messenger. Loads the saved default
    // settings ("DefaultValues.xml" of the data folder) when the program has
    // none loaded yet.
    explicit TFormActionSettings(QWidget* parent = nullptr);
    ~TFormActionSettings() override;

    // The controls of one part (tests, the gallery).
    struct TPart {
        QWidget* Panel = nullptr;               // pnlLeft / pnlRight
        QWidget* CaptionRow = nullptr;          // pnlLeftCaption
        QLabel* Description = nullptr;          // lblLeftDescr: the question
        TVYXDropDownButton* Defaults = nullptr; // dbtnLeftFrame: the defaults menu
        QWidget* Header = nullptr;              // pnlLeftHeader, holding pnlLeftType
        QWidget* TypeRow = nullptr;             // pnlLeftType
        TVYXDropDownButton* Verb = nullptr;     // dbtnLeftType: the option menu
        QLabel* Option = nullptr;               // lblLeftType: the current option
        QScrollArea* Scroll = nullptr;          // sbxLeftFrame
        QWidget* FrameHost = nullptr;           // pnlLeftFrame
    };
    const TPart& Left() const { return FLeft; }
    const TPart& Right() const { return FRight; }

    // Switches the part of `side` (tftLeft or tftRight) of the selected
    // action to `partType`, as choosing it in the verb menu does.
    void ChoosePartType(TFrameType side, TOperationPartType partType);
    // Runs a defaults menu command for the part of `side`.
    void RunDefaultsCommand(TFrameType side, TDefaultsCommand command);

    // Shows the selected action again with the texts in the current language.
    void UpdateLanguage();

    // A language change of the program reaches the texts built in code.
    void AfterLanguageChanged() override { UpdateLanguage(); }

    void OnMessage(const TMsgInfo& msg) override;

    QSize sizeHint() const override;
    // What the shown parts' controls need, and never less than 300 design
    // pixels wide.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class TPartsArea;

    TPart BuildPart(QWidget* parent, const QString& side);
    TPart& Part(TFrameType side) { return side == TFrameType::tftRight ? FRight : FLeft; }
    void ShowSelected();
    void ShowPart(TFrameType side, TSerData* partData, TOperationTextType key);
    void ShowWording(TPart& part, TOperationTextType key);
    void UpdatePartVisibility();
    void ResizeParts();
    void FillVerbMenu(TFrameType side);
    void FillDefaultsMenu(TFrameType side);
    TOpActionList* List() const;

    TImageList* FDefaultsImages = nullptr;
    QLabel* FTitle = nullptr;
    TPartsArea* FParts = nullptr;
    TPart FLeft;
    TPart FRight;
    // True while the reset command chooses the current option again: the
    // frame is reset instead of loaded from the saved defaults.
    bool FResetRightClicked = false;
};

// Registers the window's German texts with the translation manager (also
// done when a window is made; safe to call again).
void RegisterActionSettingsWindowTexts();

} // namespace pyrax
