/*
 * The preview window, with the original text in an editor on the left and the processed text in an
 * editor on the right, each under an info band, a tool bar and a hidden find bar. ShowTexts picks
 * the source item for the processing mode, and PutText loads each text in one of two ways: it
 * switches the editor to a document the preview thread built (ShowDocument), or it replaces the
 * text in the editor's own document. The window keeps the shown strings, which let it skip
 * unchanged texts and feed the find bars. FDiffManager compares the two texts; PlaceMarkers
 * colours the changed lines and those bordering them, and the diff's line mapping drives
 * synchronized scrolling through EditorUpdated and ScrollOther. In free-text mode, edits in the
 * left editor go back to the processing manager, and FAwaitingTypedText keeps a result for an
 * older text from replacing newer typing.
 */
#include "ui/preview/preview.h"

#include "engine/config/settings.h"
#include "engine/processing/preview.h"
#include "engine/processing/previewdisplay.h"
#include "engine/sources/sources.h"
#include "kit/base/accessibility.h"
#include "kit/base/contrast.h"
#include "kit/base/dpi.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/cmdimage.h"
#include "kit/buttons/jqcheckbox.h"
#include "kit/edits/memo.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"
#include "runtime/gui/fonts.h"
#include "runtime/system/translation.h"
#include "ui/preview/editordocument.h"
#include "ui/preview/findbar.h"
#include "ui/preview/shownfilewatch.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/hinttable.h"
#include "ui/shell/styler.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pyrax {
namespace {

// German source texts; RegisterPreviewWindowTexts registers them for translation and T looks them
// up.
constexpr const char16_t* kOriginal = u"Original";
constexpr const char16_t* kPreview = u"Vorschau";
constexpr const char16_t* kLines = u"Zeilen";
constexpr const char16_t* kFile = u"Datei";
constexpr const char16_t* kShownFile = u"Angezeigte Datei";

using Sci = QsciScintillaBase;

// Marker numbers; SetUpEditor defines both as line backgrounds in their own colours.
constexpr int kMarkerChanged = 0;
constexpr int kMarkerBordering = 1;
const QColor kChangedColor(233, 202, 188);
const QColor kBorderingColor(244, 235, 196);
const QColor kReadOnlyBackground(242, 242, 242);
const QColor kWritableBackground(255, 255, 255);
const QColor kLineNumberBackground(219, 219, 219);
const QColor kLineNumberColor(108, 118, 140);
const QColor kHitColor(255, 128, 128);
// Alpha out of 255: the hit boxes are half transparent.
constexpr int kHitAlpha = 128;
constexpr int kScrollWidth = 5; // pixels: the horizontal range starts small and grows with the lines shown
// The upper bound of the font size; MinEditorFontSize gives the lower one.
constexpr int kMaxFontSize = 72;
constexpr int kButtonEdge = 24; // design pixels
// The least width of a side before DPI scaling; the splitter also refuses to collapse a side.
constexpr int kMinSideWidth = 10;

// Indices into the shared image list, in the order of kToolImageNames.
enum TToolImage { imgCopy, imgCut, imgSelectAll, imgPaste, imgZoomIn, imgZoomOut, imgFind };
const char* const kToolImageNames[] = { "edit-copy", "edit-cut", "edit-select-all", "edit-paste",
                                        "zoom-in",   "zoom-out", "edit-find" };

QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

long FirstVisibleLine(const QsciScintilla* editor)
{
    return editor->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
}

void SetFirstVisibleLine(const QsciScintilla* editor, long line)
{
    // Negative lines are clamped to 0; JumpToFirstChange passes the first change's index minus
    // one, which can be -1.
    editor->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, std::max(0L, line));
}

// True when both strings hold the very same characters (same data), which
// answers at once; two empty strings count as the same.
bool SameData(const QString& a, const QString& b)
{
    // Copies of a QString share their data, so a text handed on unchanged compares by pointer in
    // constant time; equal characters held in separate data answer false.
    return a.size() == b.size() && (a.isEmpty() || a.constData() == b.constData());
}

bool HasSelection(const QsciScintilla* editor)
{
    // Scintilla answers 0 only when at least one selection range is not empty.
    return editor->SendScintilla(Sci::SCI_GETSELECTIONEMPTY) == 0;
}

TVYXPanel* NewBand(QWidget* parent, const QString& name)
{
    auto* panel = new TVYXPanel(parent);
    panel->setObjectName(name);
    panel->SetUseDefaultColor(true);
    panel->Border().SetEnabled(false);
    return panel;
}

} // namespace

void RegisterPreviewWindowTexts()
{
    static const bool done = [] {
        RegisterTexts({ kOriginal, kPreview, kLines, kFile, kShownFile });
        RegisterFindBarTexts();
        return true;
    }();
    (void)done;
}

int MaxEditorFontSize()
{
    return kMaxFontSize;
}

int MinEditorFontSize()
{
    // Three points below the system size, at least 1: system 9 gives 6, and system 2 gives 1.
    return std::max(1, GetSystemFontSize() - 3);
}

// --- Building ---------------------------------------------------------------------------

TFormPreview::TFormPreview(QWidget* parent) : QWidget(parent)
{
    RegisterPreviewWindowTexts();
    setObjectName(FormName(TFormId::fiPreview));
    BuildWindow();
    for (TScintillaEditor* editor : { FEditOriginal, FEditPreview }) {
        TEditorDocuments& documents = DocumentsOf(editor);
        // Each editor's starting document gets an extra reference, so it survives while the editor
        // shows a loaded document; the destructor releases that reference.
        documents.Own = reinterpret_cast<void*>(editor->SendScintilla(Sci::SCI_GETDOCPOINTER));
        editor->SendScintilla(Sci::SCI_ADDREFDOCUMENT, 0UL, documents.Own);
    }
    const TSettings* settings = TSettings::Instance();
    // Without settings the system font size is used.
    SetFontSize(settings ? settings->FEditorFontSize : GetSystemFontSize());
    // Sets the left editor's read-only state, the backgrounds and the command states for the
    // current mode.
    ApplyModeToLeftEditor();
    // The find bars search the texts the window keeps, not copies read out of the editors.
    FFrameFindTextOriginal->SetEdit(FEditOriginal, TEditCtrlType::ectOriginal, [this] { return FShownOriginal; });
    FFrameFindTextPreview->SetEdit(FEditPreview, TEditCtrlType::ectPreview, [this] { return FShownPreview; });
    FShownFileWatch = new TShownFileWatch(this);
    // A change on disk of the shown file leads to ShownFileChanged.
    connect(FShownFileWatch, &TShownFileWatch::Changed, this, &TFormPreview::ShownFileChanged);
    UpdateLabels();
    UpdateCommands();
    PlaceInHost(this);
    TActionHandler::Instance().AddReceiver(this);
    TMessenger::Instance().AddReceiver(this);
    // Large texts of a preview run come with their documents built on the
    // preview thread; an editor of this window only creates them.
    SetEditorDocumentBuilder(
        this, [factory = FEditPreview](qsizetype bytes) { return NewEditorDocumentLoader(factory, bytes); });
}

TFormPreview::~TFormPreview()
{
    // Removed first, because the builder's factory is one of this window's editors, which must
    // outlive every call to it.
    RemoveEditorDocumentBuilder(this);
    if (TPreview* preview = TPreview::Instance())
        preview->SetShownOriginal(QString());
    TActionHandler::Instance().RemoveReceiver(this);
    TMessenger::Instance().RemoveReceiver(this);
    // Each editor leaves with its own document, as it came.
    for (TScintillaEditor* editor : { FEditOriginal, FEditPreview }) {
        TEditorDocuments& documents = DocumentsOf(editor);
        // Switching back to the editor's own document releases the loaded one on a worker.
        if (documents.Loaded)
            ShowDocument(editor, nullptr);
        // Releases the reference the constructor added.
        editor->SendScintilla(Sci::SCI_RELEASEDOCUMENT, 0UL, documents.Own);
    }
}

void TFormPreview::BuildWindow()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("Splitter1"));
    FSplitter->setOpaqueResize(true);
    // Sides cannot be collapsed; together with the least side width, both editors always stay on
    // screen.
    FSplitter->setChildrenCollapsible(false);
    FSplitter->setHandleWidth(ScaleForDpi(5));
    layout->addWidget(FSplitter);

    FSwitchStyler = new TjqCheckBoxStyler(this);
    StyleCheckedSwitches(*FSwitchStyler);
    // The image list is filled before BuildSide runs, because the tool buttons there take their
    // images from the styler's list.
    auto* images = TImageList::ForDpi(16, this);
    for (const char* name : kToolImageNames)
        images->AddThemeIcon(QString::fromLatin1(name));
    FSwitchStyler->Images().SetImageList(images);

    FPnlOriginal = BuildSide(TEditCtrlType::ectOriginal);
    FPnlPreview = BuildSide(TEditCtrlType::ectPreview);
    FSplitter->addWidget(FPnlOriginal);
    FSplitter->addWidget(FPnlPreview);
    // Equal stretch, so both sides share any change of width evenly.
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setStretchFactor(1, 1);
}

QWidget* TFormPreview::BuildSide(TEditCtrlType side)
{
    // The left side is the original; the right one is the read-only preview.
    const bool left = side == TEditCtrlType::ectOriginal;
    const QString part = left ? QStringLiteral("Original") : QStringLiteral("Preview");
    auto* panel = new QWidget(FSplitter);
    panel->setObjectName(QStringLiteral("pnl") + part);
    // Both sides hold the same tool buttons: a screen reader tells them
    // apart by the side's name.
    MarkAsGroup(panel);
    SetTranslatedAccessibleName(panel, QString::fromUtf16(left ? kOriginal : kPreview));
    panel->setMinimumWidth(ScaleForDpi(kMinSideWidth));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // "Original (10 Zeilen)" ... "Angezeigte Datei: name"
    TVYXPanel* info = NewBand(panel, QStringLiteral("pnlInfo") + part);
    // Only a bottom line separates the info band from the tool bar.
    info->Border().SetEnabledLines(TBorder::TEnabledLines{ TBorder::TEnabledLine::elBottom });
    info->Border().SetEnabled(true);
    info->Border().SetRounded(false);
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(ScaleForDpi(2), 0, ScaleForDpi(2), 0);
    infoRow->setSpacing(ScaleForDpi(6));
    auto* caption = new TVYXLabel(info);
    caption->setObjectName(left ? QStringLiteral("lblOriginal") : QStringLiteral("lblPreview"));
    caption->SetCaption(QString::fromUtf16(left ? kOriginal : kPreview));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    infoRow->addWidget(caption);
    // Only the left side gets a file name label; the right side pads with a stretch instead.
    if (left) {
        FLblOriginal = caption;
        FLblFileName = new TVYXLabel(info);
        FLblFileName->setObjectName(QStringLiteral("lblFileName"));
        FLblFileName->SetCaption(QString());
        FLblFileName->SetKind(TLabelKind::lkDescription);
        FLblFileName->SetHorzAlignment(THAlignment::haRight);
        FLblFileName->SetAutoSize(false);
        // Takes the room that is left; a long name ends in "..." and shows whole as hint.
        FLblFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        FLblFileName->hide();
        infoRow->addWidget(FLblFileName, 1);
    } else {
        FLblPreview = caption;
        infoRow->addStretch(1);
    }
    column->addWidget(info);

    // The tool bar.
    TVYXPanel* tools = NewBand(panel, left ? QStringLiteral("pnlHeaderOriginal") : QStringLiteral("pnlHeaderPreview"));
    auto* toolRow = new QHBoxLayout(tools);
    const int gap = ScaleForDpi(2);
    toolRow->setContentsMargins(gap, gap, gap, gap);
    toolRow->setSpacing(gap);
    // The list filled in BuildWindow, shared by both sides.
    TImageList* images = FSwitchStyler->Images().ImageList();
    const auto newButton = [&](const char* name, int image) {
        auto* button = new TVYXImageButton(tools);
        button->setObjectName(QString::fromLatin1(name));
        button->SetSymbols(images);
        button->SetImageIndex(image);
        button->SetHint(GermanHintFor(button->objectName()));
        button->setFixedSize(ScaleForDpi(kButtonEdge), ScaleForDpi(kButtonEdge));
        toolRow->addWidget(button);
        return button;
    };
    // The left side can also cut, paste and zoom; the right one can only select and copy.
    if (left) {
        FBtnOriginalCopy = newButton("btnOriginalCopy", imgCopy);
        FBtnOriginalCut = newButton("btnOriginalCut", imgCut);
        FBtnOriginalSelectAll = newButton("btnOriginalSelectAll", imgSelectAll);
        FBtnOriginalPaste = newButton("btnOriginalPaste", imgPaste);
        toolRow->addSpacing(ScaleForDpi(8));
        FBtnOriginalZoomPlus = newButton("btnOriginalZoomPlus", imgZoomIn);
        FBtnOriginalZoomMinus = newButton("btnOriginalZoomMinus", imgZoomOut);
    } else {
        FBtnPreviewSelectAll = newButton("btnPreviewSelectAll", imgSelectAll);
        FBtnPreviewCopy = newButton("btnPreviewCopy", imgCopy);
    }
    // Made after the buttons, as it stands at the bar's end: Tab follows the
    // order the controls are made in, here the bar, the find bar, the editor.
    auto* search = new TjqCheckBox(tools);
    search->setObjectName(left ? QStringLiteral("chkShowSearchOriginal") : QStringLiteral("chkShowSearchPreview"));
    search->SetStyler(FSwitchStyler);
    // Every state, checked or not, active, inactive or disabled, shows the find image.
    for (TIndices* indices : { &search->Indices().Checked(), &search->Indices().Unchecked() }) {
        indices->SetInactive(imgFind);
        indices->SetActive(imgFind);
        indices->SetDisabled(imgFind);
    }
    search->SetHint(GermanHintFor(search->objectName()));
    search->setFixedHeight(ScaleForDpi(kButtonEdge));
    (left ? FChkShowSearchOriginal : FChkShowSearchPreview) = search;
    toolRow->addStretch(1);
    toolRow->addWidget(search);
    column->addWidget(tools);

    // The find bar, hidden until asked for.
    TVYXPanel* searchPanel =
        NewBand(panel, left ? QStringLiteral("pnlSearchOriginal") : QStringLiteral("pnlSearchPreview"));
    auto* searchRow = new QHBoxLayout(searchPanel);
    searchRow->setContentsMargins(0, 0, 0, 0);
    auto* findBar = new TFrameFindText(searchPanel);
    findBar->setObjectName(left ? QStringLiteral("FrameFindTextOriginal") : QStringLiteral("FrameFindTextPreview"));
    searchRow->addWidget(findBar);
    searchPanel->hide();
    column->addWidget(searchPanel);

    auto* editor = new TScintillaEditor(panel);
    editor->setObjectName(left ? QStringLiteral("editOriginal") : QStringLiteral("editPreview"));
    // The right editor is always read-only; the left one is set by the mode in
    // ApplyModeToLeftEditor.
    SetUpEditor(editor, !left);
    column->addWidget(editor, 1);

    if (left) {
        FPnlSearchOriginal = searchPanel;
        FFrameFindTextOriginal = findBar;
        FEditOriginal = editor;
        connect(FBtnOriginalCopy, &TMouseEventPanel::Click, this, [this] {
            // After each tool action the focus goes back to the editor.
            FEditOriginal->copy();
            FEditOriginal->setFocus();
        });
        connect(FBtnOriginalCut, &TMouseEventPanel::Click, this, [this] {
            // Cut and paste change the text only in free-text mode; the focus returns either way.
            if (Mode() == TProcessingMode::procFreeText)
                FEditOriginal->cut();
            FEditOriginal->setFocus();
        });
        connect(FBtnOriginalSelectAll, &TMouseEventPanel::Click, this, [this] {
            FEditOriginal->selectAll(true);
            FEditOriginal->setFocus();
        });
        connect(FBtnOriginalPaste, &TMouseEventPanel::Click, this, [this] {
            if (Mode() == TProcessingMode::procFreeText)
                FEditOriginal->paste();
            FEditOriginal->setFocus();
        });
        connect(FBtnOriginalZoomPlus, &TMouseEventPanel::Click, this, [this] { ZoomIn(); });
        connect(FBtnOriginalZoomMinus, &TMouseEventPanel::Click, this, [this] { ZoomOut(); });
        // Only the left editor reports modifications, and SetUpEditor limits them to insertions
        // and deletions.
        connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
                [this](int, int modificationType, const char*, int, int, int, int, int, int, int) {
                    FreeTextModified(modificationType);
                });
    } else {
        FPnlSearchPreview = searchPanel;
        FFrameFindTextPreview = findBar;
        FEditPreview = editor;
        connect(FBtnPreviewSelectAll, &TMouseEventPanel::Click, this, [this] {
            FEditPreview->selectAll(true);
            FEditPreview->setFocus();
        });
        connect(FBtnPreviewCopy, &TMouseEventPanel::Click, this, [this] {
            FEditPreview->copy();
            FEditPreview->setFocus();
        });
    }
    // Either side's switch shows or hides both find bars together.
    connect(search, &TMouseEventPanel::Click, this, [this, side, search] { ShowFindBars(side, search->Checked()); });
    // Each side reports its own scrolls for synchronized scrolling.
    connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this,
            [this, side](int updated) { EditorUpdated(side, updated); });
    // Copy, cut and select-all depend on the selection and the length, so they are updated on both
    // signals.
    connect(editor, &QsciScintilla::selectionChanged, this, [this] { UpdateCommands(); });
    connect(editor, &QsciScintilla::textChanged, this, [this] { UpdateCommands(); });
    return panel;
}

void TFormPreview::SetUpEditor(TScintillaEditor* editor, bool readOnly)
{
    editor->SetLineNumbers(true);
    editor->markerDefine(QsciScintilla::Background, kMarkerChanged);
    editor->setMarkerBackgroundColor(kChangedColor, kMarkerChanged);
    editor->markerDefine(QsciScintilla::Background, kMarkerBordering);
    editor->setMarkerBackgroundColor(kBorderingColor, kMarkerBordering);
    // The hit indicator is a straight box in kHitColor at half alpha; making it current means
    // fills go to it.
    editor->SendScintilla(Sci::SCI_INDICSETSTYLE, kFindHitIndicator, Sci::INDIC_STRAIGHTBOX);
    editor->SendScintilla(Sci::SCI_INDICSETFORE, kFindHitIndicator, kHitColor);
    editor->SendScintilla(Sci::SCI_INDICSETALPHA, kFindHitIndicator, kHitAlpha);
    editor->SendScintilla(Sci::SCI_SETINDICATORCURRENT, kFindHitIndicator);
    // The scroll width starts small, and tracking grows it as wider lines come into view;
    // ResetScrollWidth shrinks it back.
    editor->SendScintilla(Sci::SCI_SETSCROLLWIDTH, kScrollWidth);
    editor->SendScintilla(Sci::SCI_SETSCROLLWIDTHTRACKING, 1);
    // Only insertions and deletions are reported: markers and marks set by
    // the window cost no notification each.
    editor->SendScintilla(Sci::SCI_SETMODEVENTMASK, Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT);
    // The right editor gets true here; the left editor's state is set again later by the mode.
    editor->setReadOnly(readOnly);
}

void TFormPreview::ApplyFont()
{
    QFont font = GetFixedPitchFont();
    font.setPointSize(FFontSize);
    for (TScintillaEditor* editor : { FEditOriginal, FEditPreview }) {
        editor->SetEditorFont(font);
        // The margin follows the new digit width.
        editor->SetLineNumbers(true);
    }
    ApplyEditorBackgrounds();
}

void TFormPreview::ApplyEditorBackgrounds()
{
    // The left editor is white only when it can be typed into, that is, outside batch mode.
    const QColor left = Mode() == TProcessingMode::procBatch ? kReadOnlyBackground : kWritableBackground;
    const std::pair<TScintillaEditor*, QColor> editors[] = { { FEditOriginal, left },
                                                             { FEditPreview, kReadOnlyBackground } };
    // Fixed grounds: the texts on them take fixed colours too, whatever the
    // desktop's colour scheme.
    for (const auto& [editor, background] : editors) {
        editor->SetPaperColor(background);
        editor->SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_LINENUMBER, kLineNumberBackground);
        editor->SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_LINENUMBER,
                              ReadableTextColor(kLineNumberColor, { kLineNumberBackground }));
    }
}

void TFormPreview::ApplyModeToLeftEditor()
{
    // The applied mode is recorded, so ShowTexts can see a change whose message has not yet
    // arrived.
    FAppliedMode = Mode();
    FEditOriginal->setReadOnly(*FAppliedMode == TProcessingMode::procBatch);
    ApplyEditorBackgrounds();
    UpdateCommands();
}

TProcessingMode TFormPreview::Mode() const
{
    const TProcessingManager* manager = TProcessingManager::Instance();
    // Without a manager the window acts as in batch mode, with the left editor read-only.
    return manager ? manager->GetMode() : TProcessingMode::procBatch;
}

void TFormPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show applies the mode again and puts the focus on the left editor.
    if (FShownOnce)
        return;
    FShownOnce = true;
    ApplyModeToLeftEditor();
    FEditOriginal->setFocus(Qt::OtherFocusReason);
}

// --- Texts and settings ------------------------------------------------------------------

void TFormPreview::AfterLanguageChanged()
{
    UpdateLabels();
    // The file name label is refreshed only while it is shown; UpdateFileNameLabel decides whether
    // to show it.
    if (!FLblFileName->isHidden())
        UpdateFileNameLabel(Mode());
    FFrameFindTextOriginal->AfterLanguageChanged();
    FFrameFindTextPreview->AfterLanguageChanged();
    FEditOriginal->setAccessibleName(T(kOriginal));
    FEditPreview->setAccessibleName(T(kPreview));
}

void TFormPreview::StoreSettings(TSettings& settings) const
{
    // Stores the width of the left side, which OnMessage applies again when settings load.
    settings.PanelSize(TStoredPanel::spMemo) = FPnlOriginal->width();
}

void TFormPreview::UpdateLabels()
{
    QString original = T(kOriginal);
    QString preview = T(kPreview);
    // Once counts are known, they are appended to the captions, for example "Original" followed by
    // the formatted line count.
    if (FShownCounts) {
        original += FShownCounts->GetFormattedOriginalLinesCount();
        preview += FShownCounts->GetFormattedEditedLinesCount();
    }
    FLblOriginal->SetCaption(original);
    FLblPreview->SetCaption(preview);
}

void TFormPreview::UpdateFileNameLabel(TProcessingMode currentMode)
{
    TSourceInfo* item = nullptr;
    const TSources* sources = TSources::Instance();
    // Shown only in batch mode with a selected item; the caption names the file, and the hint
    // gives its full path.
    if (currentMode == TProcessingMode::procBatch && sources && sources->GetSelectedItemInfo(item) && item) {
        FLblFileName->SetCaption(T(kShownFile) + QStringLiteral(": ") + item->FileInfo().Name());
        FLblFileName->setToolTip(item->FileInfo().FullPath());
        FLblFileName->show();
    } else {
        FLblFileName->hide();
    }
}

void TFormPreview::UpdateCommands()
{
    const bool freeText = Mode() == TProcessingMode::procFreeText;
    const bool leftSelection = HasSelection(FEditOriginal);
    // Cut needs both a selection and a writable left editor; paste needs only free-text mode.
    FBtnOriginalCut->setEnabled(leftSelection && freeText);
    FBtnOriginalCopy->setEnabled(leftSelection);
    FBtnOriginalPaste->setEnabled(freeText);
    FBtnOriginalSelectAll->setEnabled(FEditOriginal->length() > 0);
    FBtnPreviewCopy->setEnabled(HasSelection(FEditPreview));
    FBtnPreviewSelectAll->setEnabled(FEditPreview->length() > 0);
}

void TFormPreview::OnMessage(const TMsgInfo& msg)
{
    switch (msg.Msg) {
    case MSG_SETTINGS_LOADED:
        if (const TSettings* settings = TSettings::Instance()) {
            // FreeTextModified ignores changes while FLoading is set.
            FLoading = true;
            FDiffManager.SetShowFirstDiff(settings->FJumpToFirstChange);
            FDiffManager.SetSyncScroll(settings->FVSyncScrolling);
            SetFontSize(settings->FEditorFontSize);
            if (const std::optional<int>& width = settings->PanelSize(TStoredPanel::spMemo); width && *width > 0) {
                // Example: a splitter 600 wide with 200 stored gives 200 and 400; with 400 stored
                // it gives 800 in total, split 400 and 400, so the right side never gets less than
                // the left.
                const int total = std::max(FSplitter->width(), *width * 2);
                FSplitter->setSizes({ *width, total - *width });
            }
            FLoading = false;
        }
        break;
    case MSG_PROCESSING_MODE_CHANGED:
        ApplyModeToLeftEditor();
        break;
    case MSG_SYNC_SCROLLING_CHANGED:
        if (const TSettings* settings = TSettings::Instance())
            FDiffManager.SetSyncScroll(settings->FVSyncScrolling);
        break;
    case MSG_JUMP_TO_FIRST_CHANGE_CHANGED:
        if (const TSettings* settings = TSettings::Instance())
            FDiffManager.SetShowFirstDiff(settings->FJumpToFirstChange);
        // Turning the option on jumps to the first change at once.
        if (FDiffManager.ShowFirstDiff())
            JumpToFirstChange();
        break;
    case MSG_ORIGINAL_SCROLLED:
        // The side named by the message leads, and the other one follows it.
        FScrollingCtrl = TScrollingCtrl::slcOriginalMemo;
        ScrollOther(TEditCtrlType::ectOriginal);
        break;
    case MSG_EDITED_SCROLLED:
        FScrollingCtrl = TScrollingCtrl::slcEditedMemo;
        ScrollOther(TEditCtrlType::ectPreview);
        break;
    case MSG_VIEW_EOL_CHANGED: {
        // Toggled from the left editor's state, and both editors are set alike.
        const bool show = !FEditOriginal->eolVisibility();
        FEditOriginal->setEolVisibility(show);
        FEditPreview->setEolVisibility(show);
        break;
    }
    default:
        break;
    }
}

// --- Showing the texts -------------------------------------------------------------------

void TFormPreview::OnStateChanged()
{
    TActionStates& states = TActionStates::Instance();
    TActionState& state = states.UpdatePreview();
    // Runs only when the action states say the preview update is due, marking it started and
    // executed around the work.
    if (!states.IsToExecute(state))
        return;
    state.MarkAsStarted();
    ShowTexts();
    state.MarkAsExecuted();
}

void TFormPreview::ShowTexts()
{
    // Set while texts are put, so the window's own replacement of the left text never counts as
    // typing.
    FLoading = true;
    const TProcessingMode currentMode = Mode();
    // The mode follows the file list; its message may come after the texts.
    if (FAppliedMode != currentMode)
        ApplyModeToLeftEditor();
    UpdateFileNameLabel(currentMode);
    TSourceInfo* item = nullptr;
    // In batch mode the selected item of the source list is shown; in the other modes the
    // manager's own source info is shown.
    if (currentMode != TProcessingMode::procBatch) {
        if (TProcessingManager* manager = TProcessingManager::Instance())
            item = &manager->SourceInfo();
    } else if (const TSources* sources = TSources::Instance()) {
        if (!sources->GetSelectedItemInfo(item))
            item = nullptr;
    }
    if (item)
        ShowSelectedTexts(*item, currentMode);
    else
        ShowNoTexts();
    // The shown file is watched only in batch mode; an empty path stops the watch.
    FShownFileWatch->Watch(item && currentMode == TProcessingMode::procBatch ? item->FileInfo().FullPath() : QString());
    FLoading = false;
}

void TFormPreview::ShownFileChanged(const QString& path)
{
    if (Mode() != TProcessingMode::procBatch)
        return;
    TSourceInfo* item = nullptr;
    const TSources* sources = TSources::Instance();
    // Reacts only when the changed path is still the selected item's file.
    if (!sources || !sources->GetSelectedItemInfo(item) || !item || item->FileInfo().FullPath() != path)
        return;
    // The run reads the file again (its state no longer matches the text it read last).
    if (TPreview* preview = TPreview::Instance())
        preview->UpdateSelected();
}

void TFormPreview::ShowNoTexts()
{
    // Clears the comparison, so the next texts are compared afresh.
    FDiffManager.Reset();
    FComparedOriginal = QString();
    FComparedEdited = QString();
    // Outside batch mode the left editor stays writable even when it is empty.
    PutText(FEditOriginal, FShownOriginal, QString(), Mode() == TProcessingMode::procBatch);
    PutText(FEditPreview, FShownPreview, QString(), true);
    FAwaitingTypedText = false;
    for (TScintillaEditor* editor : { FEditOriginal, FEditPreview }) {
        editor->SendScintilla(Sci::SCI_MARKERDELETEALL, -1);
        editor->SendScintilla(Sci::SCI_SETSCROLLWIDTH, kScrollWidth);
    }
    TMessenger::Instance().InformReceivers(MSG_PREVIEW_TEXTS_SHOWN);
    UpdateCommands();
}

void TFormPreview::ShowSelectedTexts(TSourceInfo& item, TProcessingMode currentMode)
{
    const bool freeText = currentMode == TProcessingMode::procFreeText;
    const bool batch = currentMode == TProcessingMode::procBatch;
    QString original = item.OriginalText();
    // Example: the user typed "ab", then "abc"; the result for "ab" arrives, "ab" differs from the
    // shown "abc", so the item takes "abc", a new preview is asked for, and nothing is shown now.
    if (!batch && FAwaitingTypedText && original != FShownOriginal) {
        // The user typed while this preview was computed: the left editor
        // holds the newer free text. It stays, and is computed again.
        item.SetOriginalText(FShownOriginal);
        item.SetPreviewText(FShownOriginal);
        TMessenger::Instance().InformReceivers(MSG_UPDATE_PREVIEW);
        return;
    }
    QString edited = item.PreviewText();
    TPreview* preview = TPreview::Instance();
    // A processing that failed leaves no edited text: its reason is shown in
    // its place, rather than an empty text that looks like a result.
    const QString failure = preview ? preview->DisplayedErrorText() : QString();
    // The failure text is shown only when there is no edited text.
    const bool failed = !failure.isEmpty() && edited.isEmpty();
    if (failed)
        edited = failure;

    // What the preview thread made ready for exactly these texts.
    std::shared_ptr<const TPreparedDisplay> prepared = preview ? preview->TakePreparedDisplay() : nullptr;
    // The preparation is used only when it was made for this very item, and each side only when it
    // was made from exactly that text.
    if (prepared && prepared->Item != &item)
        prepared.reset();
    const TPreparedText* preparedOriginal =
        prepared && prepared->Original.IsMadeFrom(original) ? &prepared->Original : nullptr;
    const TPreparedText* preparedEdited = prepared && prepared->Edited.IsMadeFrom(edited) ? &prepared->Edited : nullptr;

    PutText(FEditOriginal, FShownOriginal, original, batch, preparedOriginal);
    PutText(FEditPreview, FShownPreview, edited, true, preparedEdited);
    FAwaitingTypedText = false;

    bool preparedMarkers = false;
    {
        const bool standard = preview && preview->PreviewDetail() == TPreviewDetail::pdStandard;
        // No comparison is made in standard detail, for unchecked items or after a failure; the
        // markers are then only cleared.
        if (standard || !item.Checked() || failed) {
            FDiffManager.Reset();
            FComparedOriginal = QString();
            FComparedEdited = QString();
        } else if (SameData(FComparedOriginal, original) && SameData(FComparedEdited, edited)
                   && !(preparedOriginal && preparedEdited && prepared->Diff)) {
            // The texts compared last: the comparison stands.
            FDiffManager.AssignState(FDiffManager.State());
        } else {
            // The prepared diff is taken only when both prepared texts match; the markers then
            // come from the prepared line lists as well.
            if (preparedOriginal && preparedEdited && prepared->Diff) {
                FDiffManager.AssignState(prepared->Diff);
                preparedMarkers = true;
            } else {
                FDiffManager.AssignTexts(original, edited);
            }
            // Kept, so that SameData can recognise these texts on the next call.
            FComparedOriginal = original;
            FComparedEdited = edited;
        }
    }
    PlaceMarkers(FEditOriginal, FDiffManager.Original(), preparedMarkers ? preparedOriginal : nullptr);
    PlaceMarkers(FEditPreview, FDiffManager.Edited(), preparedMarkers ? preparedEdited : nullptr);
    // The scroll width is measured only in free-text mode; otherwise it is only reset while the
    // view is not scrolled sideways.
    ResetScrollWidth(FEditOriginal, freeText, preparedOriginal);
    ResetScrollWidth(FEditPreview, freeText, preparedEdited);
    // What is left of the preparation (40 MB of bytes among it) is freed on a worker.
    ReleaseOnWorker(std::move(prepared));

    // The counts for the captions come from the item.
    FShownCounts = item.DiffInfo();
    UpdateLabels();
    TMessenger::Instance().InformReceivers(MSG_PREVIEW_TEXTS_SHOWN);

    // In batch mode the view can jump to the first change; in free-text mode the preview's top
    // line follows the original's, and the left side leads.
    if (FDiffManager.ShowFirstDiff() && batch) {
        JumpToFirstChange();
    } else if (freeText) {
        SetFirstVisibleLine(FEditPreview, FirstVisibleLine(FEditOriginal));
        FScrollingCtrl = TScrollingCtrl::slcOriginalMemo;
    }
    UpdateCommands();
}

// Returns whether the editor's text was replaced; the view keeps its top line and its horizontal
// offset across the change.
bool TFormPreview::PutText(TScintillaEditor* editor, QString& shown, const QString& text, bool readOnlyAfter,
                           const TPreparedText* prepared)
{
    // The same data answers at once; a run that read the shown text again
    // hands over the shown text itself.
    if (SameData(text, shown) || text == shown) {
        editor->viewport()->update();
        return false;
    }
    // Saved before the change and restored at the end, so a new text shows at the same place.
    const long top = FirstVisibleLine(editor);
    const long xOffset = editor->SendScintilla(Sci::SCI_GETXOFFSET);
    if (prepared && prepared->EditorDocument) {
        // Built and filled on the preview thread: the editor only switches.
        ShowDocument(editor, prepared->EditorDocument);
        editor->setReadOnly(false);
    } else {
        // A loaded document is left for the editor's own first, so the text below goes into the
        // own document.
        if (DocumentsOf(editor).Loaded)
            ShowDocument(editor, nullptr);
        editor->setReadOnly(false);
        // The editor keeps no undo steps of texts the window sets: replacing a
        // large text would copy it into the undo history twice.
        editor->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0);
        // The bytes come ready from the preview thread when it made them.
        const QByteArray bytes =
            prepared && (!prepared->Utf8.isEmpty() || text.isEmpty()) ? prepared->Utf8 : text.toUtf8();
        // No modification notice for the window's own text: its receivers (the
        // accessibility bridge among them) would copy the whole text once more.
        const long eventMask = editor->SendScintilla(Sci::SCI_GETMODEVENTMASK);
        editor->SendScintilla(Sci::SCI_SETMODEVENTMASK, 0UL);
        // One byte more than the text, as in NewEditorDocumentLoader, so the replacement does not
        // fill the buffer to its last byte.
        editor->SendScintilla(Sci::SCI_ALLOCATE, static_cast<unsigned long>(bytes.size() + 1));
        editor->SendScintilla(Sci::SCI_SETTARGETRANGE, 0UL, editor->SendScintilla(Sci::SCI_GETLENGTH));
        // With its length: a text may hold NUL characters.
        editor->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
        // The caller's mask is restored, so typing in the left editor is reported again.
        editor->SendScintilla(Sci::SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
    }
    // The one notice the window's parts need (the find bar reads the text anew).
    emit editor->textChanged();
    // The undo history is emptied and collection turned on again, so only the user's own edits can
    // be undone.
    editor->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    editor->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1);
    editor->SendScintilla(Sci::SCI_SETEMPTYSELECTION, 0UL);
    // The read-only state asked for applies only after all the changes above.
    editor->setReadOnly(readOnlyAfter);
    SetFirstVisibleLine(editor, top);
    editor->SendScintilla(Sci::SCI_SETXOFFSET, xOffset);
    // The stored string shares the data of the text, which is what SameData finds on the next
    // call.
    shown = text;
    if (editor == FEditOriginal)
        PublishShownOriginal();
    return true;
}

void TFormPreview::PublishShownOriginal() const
{
    if (TPreview* preview = TPreview::Instance())
        preview->SetShownOriginal(FShownOriginal);
}

TFormPreview::TEditorDocuments& TFormPreview::DocumentsOf(const TScintillaEditor* editor)
{
    // Any editor other than the left one maps to the preview's documents.
    return editor == FEditOriginal ? FDocumentsOriginal : FDocumentsPreview;
}

void TFormPreview::ShowDocument(TScintillaEditor* editor, std::shared_ptr<void> loaded)
{
    // Switches the editor to `loaded`, or to its own document when that is null; the settings
    // below are read from the old document and applied to the new one.
    TEditorDocuments& documents = DocumentsOf(editor);
    // What belongs to the document rather than the view goes with the switch.
    const unsigned int settings[][2] = {
        { Sci::SCI_GETCODEPAGE, Sci::SCI_SETCODEPAGE },
        { Sci::SCI_GETEOLMODE, Sci::SCI_SETEOLMODE },
        { Sci::SCI_GETTABWIDTH, Sci::SCI_SETTABWIDTH },
        { Sci::SCI_GETUSETABS, Sci::SCI_SETUSETABS },
        { Sci::SCI_GETINDENT, Sci::SCI_SETINDENT },
        { Sci::SCI_GETREADONLY, Sci::SCI_SETREADONLY },
        { Sci::SCI_GETINDICATORCURRENT, Sci::SCI_SETINDICATORCURRENT },
        { Sci::SCI_GETINDICATORVALUE, Sci::SCI_SETINDICATORVALUE },
    };
    long values[std::size(settings)];
    for (std::size_t i = 0; i < std::size(settings); ++i)
        values[i] = editor->SendScintilla(settings[i][0]);
    // The own document keeps the reference the constructor added, so switching away from it does
    // not free it.
    void* const document = loaded ? EditorDocumentPointer(loaded) : documents.Own;
    editor->SendScintilla(Sci::SCI_SETDOCPOINTER, 0UL, document);
    for (std::size_t i = 0; i < std::size(settings); ++i)
        editor->SendScintilla(settings[i][1], static_cast<unsigned long>(values[i]));
    // The previous loaded document gives up its place and is freed on a worker; when there was
    // none, ReleaseOnWorker returns at once.
    ReleaseOnWorker(std::exchange(documents.Loaded, std::move(loaded)));
}

void TFormPreview::PlaceMarkers(TScintillaEditor* editor, const TDiffOccurrences& side, const TPreparedText* prepared)
{
    editor->SendScintilla(Sci::SCI_MARKERDELETEALL, -1);
    // Without changes the markers are only cleared.
    if (!FDiffManager.HasChanges())
        return;
    const int lineCount = static_cast<int>(editor->SendScintilla(Sci::SCI_GETLINECOUNT));
    // The preview thread's lines hold when the editor counts the lines alike.
    const TMarkerLines computed =
        prepared && prepared->EditorLineCount == lineCount ? TMarkerLines() : MarkerLinesOf(side, lineCount);
    const TMarkerLines& lines = prepared && prepared->EditorLineCount == lineCount ? prepared->Markers : computed;
    for (const int line : lines.Changed)
        editor->SendScintilla(Sci::SCI_MARKERADD, line, kMarkerChanged);
    for (const int line : lines.Bordering)
        editor->SendScintilla(Sci::SCI_MARKERADD, line, kMarkerBordering);
}

void TFormPreview::ResetScrollWidth(TScintillaEditor* editor, bool measure, const TPreparedText* prepared)
{
    // Without measuring, widest stays 0, so the width is reset whenever the view is not scrolled
    // sideways.
    long widest = 0;
    if (measure) {
        // The longest line is the widest in the fixed font (tabs aside).
        const long lineCount = editor->SendScintilla(Sci::SCI_GETLINECOUNT);
        long longest = 0;
        if (prepared && prepared->EditorLineCount == lineCount) {
            longest = prepared->LongestLine;
        } else {
            long longestLength = -1;
            for (long line = 0; line < lineCount; ++line) {
                const long length = editor->SendScintilla(Sci::SCI_LINELENGTH, line);
                if (length > longestLength) {
                    longestLength = length;
                    longest = line;
                }
            }
        }
        const long start = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, longest);
        const long end = editor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, longest);
        // The pixel width of the longest line, from its start to its end.
        widest = editor->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, end)
                 - editor->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, start);
    }
    // The width shrinks back only when it is wider than needed and the view is not scrolled
    // sideways; tracking then grows it again.
    if (widest < editor->SendScintilla(Sci::SCI_GETSCROLLWIDTH) && editor->SendScintilla(Sci::SCI_GETXOFFSET) == 0)
        editor->SendScintilla(Sci::SCI_SETSCROLLWIDTH, kScrollWidth);
}

// --- Scrolling -----------------------------------------------------------------------------

void TFormPreview::EditorUpdated(TEditCtrlType side, int updated)
{
    const bool left = side == TEditCtrlType::ectOriginal;
    const TScrollingCtrl self = left ? TScrollingCtrl::slcOriginalMemo : TScrollingCtrl::slcEditedMemo;
    const TScrollingCtrl other = left ? TScrollingCtrl::slcEditedMemo : TScrollingCtrl::slcOriginalMemo;
    // Example: the left editor scrolls and becomes the leader, and the right one is scrolled; the
    // right editor's own scroll notice then finds the left side leading, so it only resets the
    // state and does not echo the scroll back.
    if (updated == Sci::SC_UPDATE_V_SCROLL && FDiffManager.SyncScroll() && FScrollingCtrl != other) {
        FScrollingCtrl = self;
        ScrollOther(side);
    } else {
        FScrollingCtrl = TScrollingCtrl::slcNone;
    }
}

void TFormPreview::ScrollOther(TEditCtrlType leader)
{
    // The diff's line mapping gives the line on the other side that matches the leader's top line.
    if (leader == TEditCtrlType::ectOriginal)
        SetFirstVisibleLine(FEditPreview, FDiffManager.Edited().GetNewLineIndex(FirstVisibleLine(FEditOriginal)));
    else
        SetFirstVisibleLine(FEditOriginal, FDiffManager.Original().GetNewLineIndex(FirstVisibleLine(FEditPreview)));
}

void TFormPreview::JumpToFirstChange()
{
    FDiffManager.SetCurrentIndex(0);
    // The top line is set one line above the current index, clamped at 0.
    SetFirstVisibleLine(FEditOriginal, FDiffManager.GetCurrentIndex() - 1L);
    SetFirstVisibleLine(FEditPreview, FDiffManager.Edited().GetNewLineIndex(FirstVisibleLine(FEditOriginal)));
    // The left editor leads: the scroll events that follow keep this pairing.
    FScrollingCtrl = TScrollingCtrl::slcOriginalMemo;
}

// --- Editing, zoom and find bars -------------------------------------------------------------

void TFormPreview::FreeTextModified(int modificationType)
{
    // Other kinds of modification are ignored.
    if (!(modificationType & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT)))
        return;
    // The window's own text puts and batch mode are ignored.
    if (FLoading || Mode() == TProcessingMode::procBatch)
        return;
    TProcessingManager* manager = TProcessingManager::Instance();
    if (!manager)
        return;
    // The whole text is read and published, both item texts are set to it, and a new preview is
    // asked for.
    FShownOriginal = FEditOriginal->text();
    PublishShownOriginal();
    // ShowSelectedTexts checks this flag to keep the typed text against an older result.
    FAwaitingTypedText = true;
    TSourceInfo& info = manager->SourceInfo();
    info.SetOriginalText(FShownOriginal);
    info.SetPreviewText(FShownOriginal);
    TMessenger::Instance().InformReceivers(MSG_UPDATE_PREVIEW);
}

void TFormPreview::SetFontSize(int size)
{
    // Clamped to 1 through 72; ZoomOut also keeps it at or above MinEditorFontSize.
    FFontSize = std::clamp(size, 1, kMaxFontSize);
    ApplyFont();
}

void TFormPreview::ZoomIn()
{
    SetFontSize(std::min(FFontSize + 1, MaxEditorFontSize()));
    // The zoomed size becomes the stored setting.
    if (TSettings* settings = TSettings::Instance())
        settings->FEditorFontSize = FFontSize;
}

void TFormPreview::ZoomOut()
{
    SetFontSize(std::max(FFontSize - 1, MinEditorFontSize()));
    if (TSettings* settings = TSettings::Instance())
        settings->FEditorFontSize = FFontSize;
}

void TFormPreview::ShowFindBars(TEditCtrlType clicked, bool show)
{
    const bool left = clicked == TEditCtrlType::ectOriginal;
    // Both bars, and both switches, always follow the clicked switch.
    FPnlSearchOriginal->setVisible(show);
    FPnlSearchPreview->setVisible(show);
    (left ? FChkShowSearchPreview : FChkShowSearchOriginal)->SetChecked(show);
    (left ? FChkShowSearchOriginal : FChkShowSearchPreview)->SetChecked(show);
    // The other side first: the clicked side's search edit ends with the focus.
    TFrameFindText* clickedBar = left ? FFrameFindTextOriginal : FFrameFindTextPreview;
    TFrameFindText* otherBar = left ? FFrameFindTextPreview : FFrameFindTextOriginal;
    otherBar->SetActive(show);
    clickedBar->SetActive(show);
    // When the bars are hidden, the focus goes back to the clicked side's editor.
    if (!show)
        (left ? FEditOriginal : FEditPreview)->setFocus(Qt::OtherFocusReason);
}

namespace {
// Registers the window's factory under its form id at static initialization.
const TFormRegistration kRegistration(TFormId::fiPreview, NewForm<TFormPreview>);
} // namespace

} // namespace pyrax
