#pragma once
// The preview window (place "FormPreview"): the unedited text ("Original",
// left) and the edited text ("Vorschau", right) of the file selected in the
// file list, or of the free text, side by side; changed lines and their
// neighbours coloured, line numbers, zoom, synchronised vertical scrolling,
// a jump to the first change, and a find bar over each side. In free-text
// mode the left editor is where the user types the free text; every edit
// there asks for a new preview.
//
// The window computes nothing itself: the texts come from the preview
// computation (engine/processing/preview.h), the changed lines and the line
// maps from its own diff state (engine/processing/diffmanager.h). It shows
// them when the scheduler hands out UpdatePreview. A text is put into an
// editor only when it differs from the one shown, so caret, selection and
// scroll position stay; a replaced text keeps the view where it was. The
// shown file is watched: when another program changes it, its preview is
// computed again.
//
// Main thread only.

#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/processing/diffmanager.h"
#include "engine/processing/processingmanager.h"
#include "engine/sources/sourceinfo.h"
#include "ui/preview/textfinder.h"
#include "ui/shell/forminterfaces.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

class QSplitter;

namespace pyrax {

class TFrameFindText;
class TScintillaEditor;
class TShownFileWatch;
class TTextCheckBox;
class TVYXImageButton;
class TVYXLabel;
class TVYXPanel;
class TjqCheckBox;
class TjqCheckBoxStyler;
struct TPreparedText;

// Which editor leads a synchronised scroll (breaks the echo between them).
enum class TScrollingCtrl { slcNone, slcOriginalMemo, slcEditedMemo };

// The zoom limits of the editors' font size: 72 points at most, the system
// font size less 3 at least.
int MaxEditorFontSize();
int MinEditorFontSize();

class TFormPreview : public QWidget, public IAmForm, public IReceiveMessages, public IReadStateInfo {
    Q_OBJECT

public:
    // Builds the window, places it into "FormPreview" and registers with the
    // scheduler and the messenger.
    explicit TFormPreview(QWidget* parent = nullptr);
    ~TFormPreview() override;

    // IAmForm: the labels and the find bars in the current language; the
    // width of the left side.
    void AfterLanguageChanged() override;
    void StoreSettings(TSettings& settings) const override;

    // Messages 2024, 2048, 2060, 2061, 2063, 2064 and 2065.
    void OnMessage(const TMsgInfo& msg) override;
    // Shows the texts when the scheduler hands out UpdatePreview.
    void OnStateChanged() override;
    // Shows the texts of the displayed item (the selected file in batch
    // mode, else the free text) with their markers, labels and scroll
    // positions, and sends MSG_PREVIEW_TEXTS_SHOWN; empties both editors in
    // batch mode without a selected file.
    void ShowTexts();

    // The handler of an editor's UpdateUI event with its update flags: a
    // vertical scroll of one editor scrolls the other through the line maps.
    void EditorUpdated(TEditCtrlType side, int updated);
    // Both editors to the first change (one line of context above it).
    void JumpToFirstChange();
    // One point larger (at most MaxEditorFontSize) or smaller (at least
    // MinEditorFontSize) in both editors; the setting follows.
    void ZoomIn();
    void ZoomOut();
    // The font size of both editors.
    int EditorFontSize() const { return FFontSize; }

    TScintillaEditor* OriginalEditor() const { return FEditOriginal; }
    TScintillaEditor* PreviewEditor() const { return FEditPreview; }
    TFrameFindText* OriginalFindBar() const { return FFrameFindTextOriginal; }
    TFrameFindText* PreviewFindBar() const { return FFrameFindTextPreview; }
    // The file the window shows, watched for changes by other programs.
    const TShownFileWatch& ShownFileWatch() const { return *FShownFileWatch; }
    const TDiffManager& DiffManager() const { return FDiffManager; }
    TScrollingCtrl ScrollingCtrl() const { return FScrollingCtrl; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildWindow();
    QWidget* BuildSide(TEditCtrlType side);
    void SetUpEditor(TScintillaEditor* editor, bool readOnly);
    void ApplyFont();
    void ApplyEditorBackgrounds();
    void ApplyModeToLeftEditor();

    // The steps of showing one item's texts.
    void ShowSelectedTexts(TSourceInfo& item, TProcessingMode mode);
    void ShowNoTexts();
    // Puts `text` into `editor` when it differs from `shown`; true when replaced.
    // `prepared`, when given, is the preview thread's preparation of `text`.
    bool PutText(TScintillaEditor* editor, QString& shown, const QString& text, bool readOnlyAfter,
                 const TPreparedText* prepared = nullptr);
    // Places the side's markers; `prepared`, when given, holds them ready.
    void PlaceMarkers(TScintillaEditor* editor, const TDiffOccurrences& side, const TPreparedText* prepared);
    void ResetScrollWidth(TScintillaEditor* editor, bool measure, const TPreparedText* prepared);
    // Tells the preview which unedited text the left editor shows now.
    void PublishShownOriginal() const;

    // The documents of one editor: its own first one (the window holds a
    // reference; it takes the texts put in directly) and the document loaded
    // off the main thread that it shows instead, if any.
    struct TEditorDocuments {
        void* Own = nullptr;
        std::shared_ptr<void> Loaded;
    };
    TEditorDocuments& DocumentsOf(const TScintillaEditor* editor);
    // Makes `editor` show `loaded`, or its own document when null, with the
    // document settings it had; the document shown before is freed on a worker.
    void ShowDocument(TScintillaEditor* editor, std::shared_ptr<void> loaded);
    void UpdateLabels();
    void UpdateFileNameLabel(TProcessingMode mode);
    void UpdateCommands();

    void FreeTextModified(int modificationType);
    // The shown file changed on disk: its preview is computed again.
    void ShownFileChanged(const QString& path);
    void ShowFindBars(TEditCtrlType clicked, bool show);
    void ScrollOther(TEditCtrlType leader);
    void SetFontSize(int size);

    TProcessingMode Mode() const;

    TDiffManager FDiffManager;
    bool FLoading = false;
    TScrollingCtrl FScrollingCtrl = TScrollingCtrl::slcNone;
    bool FShownOnce = false;
    int FFontSize = 0;
    // The texts in the editors (the left one follows the user's edits).
    QString FShownOriginal;
    QString FShownPreview;
    // The user edited the free text and no preview of that text has been
    // shown yet: a preview of an older text must not replace it.
    bool FAwaitingTypedText = false;
    // The processing mode the left editor was last set up for.
    std::optional<TProcessingMode> FAppliedMode;
    // The texts the diff state was last compared from (same data means the
    // same comparison).
    QString FComparedOriginal;
    QString FComparedEdited;
    // The counts of the item shown last (for the labels); none before the first.
    std::optional<TDiffInfo> FShownCounts;

    TEditorDocuments FDocumentsOriginal;
    TEditorDocuments FDocumentsPreview;

    QSplitter* FSplitter = nullptr;
    QWidget* FPnlOriginal = nullptr;
    QWidget* FPnlPreview = nullptr;
    TScintillaEditor* FEditOriginal = nullptr;
    TScintillaEditor* FEditPreview = nullptr;
    TVYXLabel* FLblOriginal = nullptr;
    TVYXLabel* FLblFileName = nullptr;
    TVYXLabel* FLblPreview = nullptr;
    TVYXImageButton* FBtnOriginalCopy = nullptr;
    TVYXImageButton* FBtnOriginalCut = nullptr;
    TVYXImageButton* FBtnOriginalSelectAll = nullptr;
    TVYXImageButton* FBtnOriginalPaste = nullptr;
    TVYXImageButton* FBtnOriginalZoomPlus = nullptr;
    TVYXImageButton* FBtnOriginalZoomMinus = nullptr;
    TVYXImageButton* FBtnPreviewSelectAll = nullptr;
    TVYXImageButton* FBtnPreviewCopy = nullptr;
    TjqCheckBoxStyler* FSwitchStyler = nullptr;
    TjqCheckBox* FChkShowSearchOriginal = nullptr;
    TjqCheckBox* FChkShowSearchPreview = nullptr;
    TVYXPanel* FPnlSearchOriginal = nullptr;
    TVYXPanel* FPnlSearchPreview = nullptr;
    TFrameFindText* FFrameFindTextOriginal = nullptr;
    TFrameFindText* FFrameFindTextPreview = nullptr;
    TShownFileWatch* FShownFileWatch = nullptr;
};

// Registers the preview window's German texts.
void RegisterPreviewWindowTexts();

} // namespace pyrax
