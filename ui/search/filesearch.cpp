/*
 * Searches files in three wizard pages. The start page picks the source (the file list, or a
 * folder with a filter and a subfolder option). The parameter page takes the term and its options,
 * and the result page shows matched and unmatched files in two trees above a preview. Next and
 * Prev drive the shared TSearchManager. Each Next from the parameter page runs one more pass
 * through RunPass, which shows the progress form and streams checked files into the trees through
 * ShowCheckedFiles. Prev from a result restores the last pass's term and drops that pass. The
 * drop-down button hands the found files on to the file list, a saved list, the clipboard or a
 * text editor.
 */
#include "ui/search/filesearch.h"

#include "engine/config/options.h"
#include "engine/config/settings.h"
#include "engine/sources/fileinfo.h"
#include "engine/sources/searchhistory.h"
#include "engine/sources/sources.h"
#include "kit/base/accessibility.h"
#include "kit/base/contrast.h"
#include "kit/base/dpi.h"
#include "kit/base/focusorder.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/button.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/memo.h"
#include "kit/panels/label.h"
#include "runtime/encodings/encodings.h"
#include "runtime/files/safesave.h"
#include "runtime/gui/fonts.h"
#include "runtime/system/countedtext.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/search/searchprogress.h"
#include "ui/search/searchresultview.h"
#include "ui/search/searchrules.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listwindow.h"
#include "ui/shell/texteditor.h"
#include "ui/shell/textsave.h"
#include "ui/shell/uiservices.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSignalBlocker>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

using Sci = QsciScintillaBase;

// Every text is a German source string passed through Tr at use, and each must also appear in
// RegisterFileSearchTexts to be translated.
constexpr const char16_t* kCaption = u"Dateisuche";
constexpr const char16_t* kTitle = u"In Dateien suchen ...";
// UpdateTitle fills %s1 with the current pass number, so a second pass shows 2.
constexpr const char16_t* kTitlePass = u"In Dateien suchen ... (Durchlauf %s1)";
constexpr const char16_t* kSearchIn = u"Suchen in:";
constexpr const char16_t* kFileList = u"Dateiliste";
constexpr const char16_t* kFolder = u"Ordner";
constexpr const char16_t* kPath = u"Pfad:";
constexpr const char16_t* kFilter = u"Filter (z.B. *.txt;*.csv):";
constexpr const char16_t* kSubFolders = u"Unterordner";
constexpr const char16_t* kChooseFolder = u"Ordner wählen";
constexpr const char16_t* kSearchTerm = u"Suchbegriff:";
constexpr const char16_t* kMatchCase = u"Groß-/Kleinschreibung beachten";
constexpr const char16_t* kWholeWords = u"Ganze Wörter vergleichen";
constexpr const char16_t* kIgnoreSpaces = u"Umgebende Leerzeichen in allen Zeilen des Suchbegriffs ignorieren";
constexpr const char16_t* kRegex = u"Suchbegriff als regulären Ausdruck interpretieren";
constexpr const char16_t* kOneChar = u"Verwende als Platzhalter für genau ein Zeichen";
constexpr const char16_t* kOr = u"oder";
constexpr const char16_t* kMultipleChars = u"Verwende als Platzhalter für mehrere (auch null) Zeichen";
// The names of the placeholders' edits beside the check boxes above.
constexpr const char16_t* kOneCharName = u"Platzhalter für genau ein Zeichen";
constexpr const char16_t* kMultipleCharsName = u"Platzhalter für mehrere (auch null) Zeichen";
// The name of the editor that shows the chosen file.
constexpr const char16_t* kContentName = u"Vorschau";
// The word takes the form of %s1, the number of files on the page.
constexpr TCountedText kMatchedCount{ u"%s2/%s1 Datei mit Übereinstimmungen aktiviert",
                                      u"%s2/%s1 Dateien mit Übereinstimmungen aktiviert" };
// As with the matched count, UpdateCounts passes the total as %s1 and the checked ones as %s2; 5
// unmatched files with 2 checked fill in as 2/5, with the plural form chosen by the 5.
constexpr TCountedText kUnmatchedCount{ u"%s2/%s1 Datei ohne Übereinstimmungen aktiviert",
                                        u"%s2/%s1 Dateien ohne Übereinstimmungen aktiviert" };
// %s1 is the number of matched lines, counted only in checked files.
constexpr const char16_t* kNumberOfMatches = u"Fundstellen in aktivierten Dateien: %s1";
constexpr const char16_t* kPrev = u"Zurück";
constexpr const char16_t* kNext = u"Weiter";
constexpr const char16_t* kNextOptional = u"Weiter (optional)";
constexpr const char16_t* kProcessList = u"Liste weiterverarbeiten";
constexpr const char16_t* kClose = u"Schließen";
constexpr const char16_t* kAddClearing = u"Zur Pyrax-Dateiliste hinzufügen (vorher leeren)";
constexpr const char16_t* kAdd = u"Zur Pyrax-Dateiliste hinzufügen";
constexpr const char16_t* kSaveAsList = u"Als Dateiliste speichern...";
constexpr const char16_t* kCopyToClipboard = u"In Zwischenablage kopieren";
constexpr const char16_t* kAllFiles = u"Alle Dateien|*.*";
constexpr const char16_t* kOpenWithEditor = u"Mit Standard-Text-Editor öffnen";
// %s1 is the chosen file name, %s2 the save error's text.
constexpr const char16_t* kCannotSave = u"Die Dateiliste %s1 konnte nicht gespeichert werden: %s2";
constexpr const char16_t* kInvalidRegex = u"Der Suchbegriff ist kein gültiger regulärer Ausdruck: %s1";

// The preview's colours.
const QColor kMatchedLineBackground(233, 202, 188);
// The number margin's foreground is passed through ReadableTextColor against this background in
// Prepare, so the shown colour may differ from this value.
const QColor kLineNumberBackground(219, 219, 219);
const QColor kLineNumberColor(108, 118, 140);
// Marker number used for the background highlight of each matched line in the preview.
constexpr int kMatchedLineMarker = 0;

// Shorthand for translating a German source string.
QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

// Translates the source string and fills its %s placeholders from params in order.
QString WithParams(const char16_t* german, const QStringList& params)
{
    return TLanguageManager::Instance().GetWithParam(QString::fromUtf16(german), params);
}

// The manager may be null; every use in this file checks before calling it.
TSearchManager* Manager()
{
    return TSearchManager::Instance();
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const char16_t* caption)
{
    auto* box = new QCheckBox(QString::fromUtf16(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// One-character edit. Its width is three advances of 'W' plus 8 scaled pixels, so with a 10-pixel
// 'W' at scale 1 it is 38 pixels wide.
QLineEdit* NewCharEdit(QWidget* parent, const char* name, const QString& text, const QString& accessibleName)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(1);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(u'W') * 3 + ScaleForDpi(8));
    SetTranslatedAccessibleName(edit, accessibleName);
    return edit;
}

// Buttons of the bottom bar grow with their caption but never get narrower than 90 scaled pixels.
TVYXButton* NewBarButton(QWidget* parent, const char* name, const char16_t* caption)
{
    auto* button = new TVYXButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(QString::fromUtf16(caption));
    button->setMinimumWidth(ScaleForDpi(90));
    button->SetAutosize(true);
    return button;
}

// The shown files of the file list, in their shown order.
QStringList ShownFiles()
{
    // Returns an empty list when no source store exists.
    QStringList paths;
    if (const TSources* sources = TSources::Instance()) {
        for (const TSourceInfo* item : sources->List())
            paths << item->FileInfo().FullPath();
    }
    return paths;
}

} // namespace

void RegisterFileSearchTexts()
{
    // The static initialiser runs the registration only once per process.
    static const bool done = [] {
        RegisterTexts({ kCaption,        kTitle,      kTitlePass,     kSearchIn,        kFileList,
                        kFolder,         kPath,       kFilter,        kSubFolders,      kChooseFolder,
                        kSearchTerm,     kMatchCase,  kWholeWords,    kIgnoreSpaces,    kRegex,
                        kOneChar,        kOr,         kMultipleChars, kContentName,     kNumberOfMatches,
                        kPrev,           kNext,       kNextOptional,  kProcessList,     kClose,
                        kAddClearing,    kAdd,        kSaveAsList,    kCopyToClipboard, kAllFiles,
                        kOpenWithEditor, kCannotSave, kInvalidRegex });
        // The accessible names and the counted texts are registered in their own calls, the
        // counted ones through TCountedText.
        RegisterTexts({ kOneCharName, kMultipleCharsName });
        RegisterTexts({ kMatchedCount, kUnmatchedCount });
        RegisterSearchResultTexts();
        return true;
    }();
    (void)done;
}

TFormFileSearch::TFormFileSearch(QWidget* parent) : QDialog(parent)
{
    RegisterFileSearchTexts();
    setObjectName(FormName(TFormId::fiFileSearch));
    BuildWindow();
    // The constructor installs the provider; the destructor removes it again, and Prepare installs
    // it anew on every opening.
    if (TSearchManager* manager = Manager())
        manager->SetShownFilesProvider(ShownFiles);
}

TFormFileSearch::~TFormFileSearch()
{
    if (TSearchManager* manager = Manager())
        manager->SetShownFilesProvider({});
}

// --- Building -------------------------------------------------------------------

void TFormFileSearch::BuildWindow()
{
    // Besides the title bar and close button, the flags allow maximizing this resizable dialog.
    setWindowTitle(QString::fromUtf16(kCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));
    // The frame's status label carries the pass title that UpdateTitle rewrites.
    FLblTitle = frame.Status;

    FPcMain = new QTabWidget(frame.Center);
    FPcMain->setObjectName(QStringLiteral("pcMain"));
    FPcMain->setDocumentMode(true);
    // The tab order must match the page constants, because CurrentPage returns the tab index
    // itself. The tab bar is hidden, so pages change only through Prev and Next.
    FPcMain->addTab(BuildStartPage(), QString());
    FPcMain->addTab(BuildParamsPage(), QString());
    FPcMain->addTab(BuildResultPage(), QString());
    FPcMain->tabBar()->hide();
    FPcMain->setFocusPolicy(Qt::NoFocus);
    frame.CenterLayout->addWidget(FPcMain, 1);

    // FillListMenu uses each menu id as its image index, so these five icons must be added in the
    // order of the lmi ids' values. The braced names are fallback theme icons.
    FImages = TImageList::ForDpi(16, this);
    FImages->AddThemeIcon(QStringLiteral("edit-clear-list"), { QStringLiteral("list-add") });
    FImages->AddThemeIcon(QStringLiteral("list-add"));
    FImages->AddThemeIcon(QStringLiteral("document-save-as"));
    FImages->AddThemeIcon(QStringLiteral("edit-copy"));
    FImages->AddThemeIcon(QStringLiteral("document-edit"), { QStringLiteral("accessories-text-editor") });
    FDbtnType = new TVYXDropDownButton(frame.Bottom);
    FDbtnType->setObjectName(QStringLiteral("dbtnType"));
    FDbtnType->SetImages(FImages);
    FDbtnType->SetAutosize(true);
    // The caption stays fixed whatever menu item is chosen.
    FDbtnType->CaptionSettings().SetAllowChange(false);
    FDbtnType->SetCaption(QString::fromUtf16(kProcessList));
    // The menu is rebuilt just before each popup.
    connect(FDbtnType, &TBasicButton::BeforePopup, this, [this] { FillListMenu(); });
    connect(FDbtnType, &TBasicButton::ItemClick, this, [this](int id) { ListMenuChosen(id); });
    // The list's menu sits at the left, the steps at the right.
    frame.ButtonLayout->insertWidget(0, FDbtnType);

    // Prev, Next and Close sit at the right of the bar with a 12-pixel gap before Close.
    FBtnPrev = NewBarButton(frame.Bottom, "btnPrev", kPrev);
    FBtnNext = NewBarButton(frame.Bottom, "btnNext", kNext);
    FBtnClose = NewBarButton(frame.Bottom, "btnClose", kClose);
    frame.ButtonLayout->addWidget(FBtnPrev);
    frame.ButtonLayout->addWidget(FBtnNext);
    frame.ButtonLayout->addSpacing(ScaleForDpi(12));
    frame.ButtonLayout->addWidget(FBtnClose);
    connect(FBtnPrev, &TMouseEventPanel::Click, this, [this] { Prev(); });
    connect(FBtnNext, &TMouseEventPanel::Click, this, [this] { Next(); });
    connect(FBtnClose, &TMouseEventPanel::Click, this, [this] { reject(); });

    // The minimum keeps all three pages usable; the window opens at 980 by 640 scaled pixels.
    setMinimumSize(ScaleForDpi(560), ScaleForDpi(420));
    resize(ScaleForDpi(980), ScaleForDpi(640));
}

QWidget* TFormFileSearch::BuildStartPage()
{
    // Start page: the source of the files, then a folder path with a browse button, a filter and
    // the subfolder option.
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("tbsStart"));
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);

    auto* searchIn = new QLabel(QString::fromUtf16(kSearchIn), page);
    searchIn->setObjectName(QStringLiteral("lblSearchIn"));
    FRbtnFileList = new QRadioButton(QString::fromUtf16(kFileList), page);
    FRbtnFileList->setObjectName(QStringLiteral("rbtnFileList"));
    // The file list is the default source; Prepare switches to the folder when the list is empty.
    FRbtnFileList->setChecked(true);
    FRbtnFolder = new QRadioButton(QString::fromUtf16(kFolder), page);
    FRbtnFolder->setObjectName(QStringLiteral("rbtnFolder"));
    EnterRadioGroupAtChecked({ FRbtnFileList, FRbtnFolder });
    auto* sources = new QHBoxLayout();
    sources->addWidget(FRbtnFileList);
    sources->addSpacing(ScaleForDpi(16));
    sources->addWidget(FRbtnFolder);
    sources->addStretch(1);
    grid->addWidget(searchIn, 0, 0);
    grid->addLayout(sources, 0, 1, 1, 2);

    auto* pathLabel = new QLabel(QString::fromUtf16(kPath), page);
    pathLabel->setObjectName(QStringLiteral("lblPath"));
    FCbPaths = new QComboBox(page);
    FCbPaths->setObjectName(QStringLiteral("cbPaths"));
    FCbPaths->setEditable(true);
    // Typed text is not added as a combo item; the history grows only through Next.
    FCbPaths->setInsertPolicy(QComboBox::NoInsert);
    FCbPaths->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FCbPaths->setMinimumContentsLength(30);
    pathLabel->setBuddy(FCbPaths);
    FBtnBrowse = new QPushButton(QIcon::fromTheme(QStringLiteral("folder-open")), QString(), page);
    FBtnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    FBtnBrowse->setToolTip(QString::fromUtf16(kChooseFolder));
    SetTranslatedAccessibleName(FBtnBrowse, QString::fromUtf16(kChooseFolder));
    grid->addWidget(pathLabel, 1, 0);
    grid->addWidget(FCbPaths, 1, 1);
    grid->addWidget(FBtnBrowse, 1, 2);

    auto* filterLabel = new QLabel(QString::fromUtf16(kFilter), page);
    filterLabel->setObjectName(QStringLiteral("lblFilter"));
    FCbFilters = new QComboBox(page);
    FCbFilters->setObjectName(QStringLiteral("cbFilters"));
    FCbFilters->setEditable(true);
    FCbFilters->setInsertPolicy(QComboBox::NoInsert);
    FCbFilters->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FCbFilters->setMinimumContentsLength(20);
    filterLabel->setBuddy(FCbFilters);
    grid->addWidget(filterLabel, 2, 0);
    grid->addWidget(FCbFilters, 2, 1);

    FChkSubFolders = NewCheckBox(page, "chkSubFolders", kSubFolders);
    grid->addWidget(FChkSubFolders, 3, 1);
    grid->setRowStretch(4, 1);

    // A toggle in either direction flips both radio buttons, so one connection covers both.
    connect(FRbtnFileList, &QRadioButton::toggled, this, [this] { UpdateActions(); });
    connect(FCbPaths, &QComboBox::editTextChanged, this, [this] { UpdateActions(); });
    // textEdited fires only on user typing, so a programmatic setEditText in Prepare or
    // BrowseFolder does not switch the source through this connection.
    connect(FCbPaths->lineEdit(), &QLineEdit::textEdited, this, [this] { FRbtnFolder->setChecked(true); });
    // Choosing a folder or a filter means searching a folder.
    connect(FCbPaths, &QComboBox::activated, this, [this] { FRbtnFolder->setChecked(true); });
    // activated fires only on a user choice from the list.
    connect(FCbFilters, &QComboBox::activated, this, [this] { FRbtnFolder->setChecked(true); });
    connect(FBtnBrowse, &QPushButton::clicked, this, [this] { BrowseFolder(); });
    return page;
}

QWidget* TFormFileSearch::BuildParamsPage()
{
    // Parameter page: the search term editor above its option check boxes and the two placeholder
    // rows.
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("tbsSearchParams"));
    auto* column = new QVBoxLayout(page);
    auto* termLabel = new QLabel(QString::fromUtf16(kSearchTerm), page);
    termLabel->setObjectName(QStringLiteral("lblSearchTerm"));
    column->addWidget(termLabel);
    FEdtSearchTerm = new TSynEditMemo(page);
    FEdtSearchTerm->setObjectName(QStringLiteral("edtSearchTerm"));
    SetTranslatedAccessibleName(FEdtSearchTerm, QString::fromUtf16(kSearchTerm));
    FEdtSearchTerm->setMinimumHeight(ScaleForDpi(70));
    termLabel->setBuddy(FEdtSearchTerm);
    column->addWidget(FEdtSearchTerm, 1);

    FChkMatchCase = NewCheckBox(page, "chkMatchCase", kMatchCase);
    FChkWholeWords = NewCheckBox(page, "chkWholeWords", kWholeWords);
    FChkIgnoreSurroundingSpaces = NewCheckBox(page, "chkIgnoreSurroundingSpaces", kIgnoreSpaces);
    FChkInterpretAsRegex = NewCheckBox(page, "chkInterpretAsRegex", kRegex);
    // The four plain options are stacked in this order below the term.
    for (QCheckBox* box : { FChkMatchCase, FChkWholeWords, FChkIgnoreSurroundingSpaces, FChkInterpretAsRegex })
        column->addWidget(box);

    auto* oneRow = new QHBoxLayout();
    FChkUsePlaceholderForOneChar = NewCheckBox(page, "chkUsePlaceholderForOneChar", kOneChar);
    FEdtPlaceholderForOneChar =
        NewCharEdit(page, "edtPlaceholderForOneChar", QStringLiteral("?"), QString::fromUtf16(kOneCharName));
    auto* orLabel = new QLabel(QString::fromUtf16(kOr), page);
    orLabel->setObjectName(QStringLiteral("lblOr"));
    oneRow->addWidget(FChkUsePlaceholderForOneChar);
    oneRow->addWidget(FEdtPlaceholderForOneChar);
    oneRow->addWidget(orLabel);
    oneRow->addStretch(1);
    column->addLayout(oneRow);
    auto* multipleRow = new QHBoxLayout();
    FChkUsePlaceholderForMultipleChars = NewCheckBox(page, "chkUsePlaceholderForMultipleChars", kMultipleChars);
    FEdtPlaceholderForMultipleChars = NewCharEdit(page, "edtPlaceholderForMultipleChars", QStringLiteral("*"),
                                                  QString::fromUtf16(kMultipleCharsName));
    multipleRow->addWidget(FChkUsePlaceholderForMultipleChars);
    multipleRow->addWidget(FEdtPlaceholderForMultipleChars);
    multipleRow->addStretch(1);
    column->addLayout(multipleRow);

    connect(FEdtSearchTerm, &QsciScintilla::textChanged, this, [this] { UpdateActions(); });
    // clicked fires only on user clicks, so the mutual unchecking of regex and placeholders never
    // starts a chain, and ParamsToControls can set any combination.
    connect(FChkInterpretAsRegex, &QCheckBox::clicked, this, [this] { RegexClicked(); });
    connect(FChkUsePlaceholderForOneChar, &QCheckBox::clicked, this, [this] { PlaceholderClicked(); });
    connect(FChkUsePlaceholderForMultipleChars, &QCheckBox::clicked, this, [this] { PlaceholderClicked(); });
    return page;
}

QWidget* TFormFileSearch::BuildResultPage()
{
    // Result page: the two file trees with a count label in the upper splitter pane, and the
    // read-only preview below.
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("tbsSearchResult"));
    auto* column = new QVBoxLayout(page);
    auto* splitter = new QSplitter(Qt::Vertical, page);
    splitter->setObjectName(QStringLiteral("splResult"));
    // Neither pane can be collapsed to nothing.
    splitter->setChildrenCollapsible(false);
    column->addWidget(splitter, 1);

    auto* top = new QWidget(splitter);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    FPcFiles = new QTabWidget(top);
    FPcFiles->setObjectName(QStringLiteral("pcFiles"));
    FTvMatchedFiles = new TSearchResultTree(true, FPcFiles);
    FTvMatchedFiles->setObjectName(QStringLiteral("tvMatchedFiles"));
    FTvUnmatchedFiles = new TSearchResultTree(false, FPcFiles);
    FTvUnmatchedFiles->setObjectName(QStringLiteral("tvUnmatchedFiles"));
    // The tabs start untitled; UpdateCounts writes their texts.
    FPcFiles->addTab(FTvMatchedFiles, QString());
    FPcFiles->addTab(FTvUnmatchedFiles, QString());
    topColumn->addWidget(FPcFiles, 1);
    FLblNumberOfMatches = new QLabel(top);
    FLblNumberOfMatches->setObjectName(QStringLiteral("lblNumberOfMatches"));
    topColumn->addWidget(FLblNumberOfMatches);

    FEdtContent = new TScintillaEditor(splitter);
    FEdtContent->setObjectName(QStringLiteral("edtContent"));
    FEdtContent->setReadOnly(true);
    FEdtContent->SetLineNumbers(true);
    SetTranslatedAccessibleName(FEdtContent, QString::fromUtf16(kContentName));
    // Matched lines are marked by painting the whole line's background.
    FEdtContent->markerDefine(QsciScintilla::Background, kMatchedLineMarker);
    FEdtContent->setMarkerBackgroundColor(kMatchedLineBackground, kMatchedLineMarker);
    // A scroll width of 1 with tracking lets Scintilla widen the horizontal scroll range to the
    // widest line shown.
    FEdtContent->SendScintilla(Sci::SCI_SETSCROLLWIDTH, 1);
    FEdtContent->SendScintilla(Sci::SCI_SETSCROLLWIDTHTRACKING, 1);
    // The trees get three parts of the height, the preview two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    for (TSearchResultTree* tree : { FTvMatchedFiles, FTvUnmatchedFiles }) {
        // Checking or unchecking files in either tree recounts the tab texts and the match label.
        connect(tree->ResultModel(), &TSearchResultModel::ChecksChanged, this, [this] { UpdateCounts(); });
        // Each tree's current row drives the preview.
        connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, tree](const QModelIndex& current) { TreeCurrentChanged(tree, current); });
        // Expanding a file moves the selection to its first child row.
        connect(tree, &QTreeView::expanded, this,
                [this, tree](const QModelIndex& index) { TreeExpanded(tree, index); });
    }
    // Switching between the matched and unmatched tabs previews the other tree's selection.
    connect(FPcFiles, &QTabWidget::currentChanged, this, [this] { FilesPageChanged(); });
    return page;
}

// --- Showing and stepping -----------------------------------------------------------

void TFormFileSearch::Prepare()
{
    // Starts a fresh session: the preview is cleared, the manager drops earlier passes, and both
    // trees are detached from any pass's files.
    ClearPreview();
    if (TSearchManager* manager = Manager()) {
        manager->SetShownFilesProvider(ShownFiles);
        manager->Reset();
    }
    FShowingOptionalNext = false;
    FTvMatchedFiles->ResultModel()->SetFiles(nullptr);
    FTvUnmatchedFiles->ResultModel()->SetFiles(nullptr);
    // The pages and lists tell their counts (none yet) from the start.
    UpdateCounts();

    // With an empty file list, only the folder can be searched.
    FRbtnFileList->setEnabled(!FFileListIsEmpty);
    if (FFileListIsEmpty)
        FRbtnFolder->setChecked(true);
    else
        FRbtnFileList->setChecked(true);

    {
        // Signals stay blocked to the end of this block, so refilling the combos does not call
        // UpdateActions once per change.
        const QSignalBlocker quietPaths(FCbPaths);
        const QSignalBlocker quietFilters(FCbFilters);
        FCbPaths->clear();
        if (TSearchFolderHistory* folders = TSearchFolderHistory::Instance()) {
            folders->Reload();
            FCbPaths->addItems(folders->Items());
        }
        // The newest history entry (index 0) becomes current, or the path is blank without
        // history.
        FCbPaths->setCurrentIndex(FCbPaths->count() > 0 ? 0 : -1);
        if (FCbPaths->count() == 0)
            FCbPaths->setEditText(QString());
        FCbFilters->clear();
        if (TSearchFilterHistory* filters = TSearchFilterHistory::Instance()) {
            filters->Reload();
            FCbFilters->addItems(filters->Items());
        }
        // Without filter history, the filter starts as *.*.
        if (FCbFilters->count() > 0)
            FCbFilters->setCurrentIndex(0);
        else
            FCbFilters->setEditText(QStringLiteral("*.*"));
    }

    const TSettings* settings = TSettings::Instance();
    // Without settings, subfolders start unchecked.
    FChkSubFolders->setChecked(settings && settings->FFileSearchSubFolders);
    QFont font = GetFixedPitchFont();
    // A font size of zero or less keeps the fixed-pitch font's own size.
    if (settings && settings->FEditorFontSize > 0)
        font.setPointSize(settings->FEditorFontSize);
    FEdtSearchTerm->SetEditorFont(font);
    FEdtContent->SetEditorFont(font);
    FEdtContent->SetLineNumbers(true);
    FEdtContent->SetPaperColor(QColor(255, 255, 255));
    // Line number margin colours are set by direct Scintilla style messages.
    FEdtContent->SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_LINENUMBER, kLineNumberBackground);
    FEdtContent->SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_LINENUMBER,
                               ReadableTextColor(kLineNumberColor, { kLineNumberBackground }));

    FTvMatchedFiles->ApplyColumnWidths();
    FPcFiles->setCurrentIndex(0);
    // Every session begins on the start page with pass 1.
    ShowPage(pgStart, 1);
}

void TFormFileSearch::showEvent(QShowEvent* event)
{
    // FOpen is reset in done, so Prepare runs on the first show after each close; later show
    // events within one session keep the state.
    if (!FOpen) {
        FOpen = true;
        Prepare();
        CentreOnMainWindow(this);
    }
    QDialog::showEvent(event);
    // Actions are refreshed on every show, after the base class has handled it.
    UpdateActions();
}

int TFormFileSearch::CurrentPage() const
{
    // The tab index equals the page constants pgStart, pgSearchParams and pgSearchResult.
    return FPcMain->currentIndex();
}

void TFormFileSearch::ShowPage(int page, int passNumber)
{
    // Switches the page without the hidden tab bar.
    ShowPageWithoutTabs(FPcMain, page);
    // Each step starts on its first control, never on a hidden page's.
    FocusFirstControl(FPcMain->currentWidget());
    // Stored before UpdateTitle, which reads it.
    FPassNumber = passNumber;
    UpdateTitle();
    UpdateActions();
}

QString TFormFileSearch::NextCaption() const
{
    // Once a pass has shown its result, Next offers a further, optional pass.
    return T(FShowingOptionalNext ? kNextOptional : kNext);
}

void TFormFileSearch::UpdateTitle()
{
    FLblTitle->SetCaption(WithParams(kTitlePass, { QString::number(FPassNumber) }));
}

bool TFormFileSearch::CanPrev() const
{
    // Prev is available on every page except the start page.
    return CurrentPage() != pgStart;
}

bool TFormFileSearch::CanNext() const
{
    switch (CurrentPage()) {
    case pgStart:
        // The file list counts only when it is both chosen and enabled. Otherwise the trimmed path
        // must name an existing folder, so " C:\data " with spaces passes if C:\data exists.
        if (FRbtnFileList->isChecked() && FRbtnFileList->isEnabled())
            return true;
        return !FCbPaths->currentText().trimmed().isEmpty() && QFileInfo(FCbPaths->currentText().trimmed()).isDir();
    case pgSearchParams:
        // The term is not trimmed, so a term of only spaces still allows a pass.
        return !FEdtSearchTerm->text().isEmpty();
    default:
        // On the result page, Next always leads to another pass.
        return true;
    }
}

void TFormFileSearch::UpdateActions()
{
    FBtnPrev->setEnabled(CanPrev());
    FBtnNext->setEnabled(CanNext());
    FBtnNext->SetCaption(NextCaption());
    // The list menu is usable only on the result page.
    FDbtnType->setEnabled(CurrentPage() == pgSearchResult);
}

void TFormFileSearch::Next()
{
    // Guards against a call while the current page's conditions are unmet.
    if (!CanNext())
        return;
    ClearPreview();
    TSearchManager* manager = Manager();
    // Passes already run; the next pass is numbered one higher.
    const int passes = manager ? static_cast<int>(manager->Tasks().size()) : 0;
    switch (CurrentPage()) {
    case pgStart: {
        // With no pass yet, the Next caption goes back to the plain form.
        if (passes == 0)
            FShowingOptionalNext = false;
        const QString path = FCbPaths->currentText().trimmed();
        // Only a path naming an existing folder enters the folder history, whichever source is
        // chosen.
        if (TSearchFolderHistory* folders = TSearchFolderHistory::Instance(); folders && QFileInfo(path).isDir())
            folders->Add(path);
        QString filter = FCbFilters->currentText().trimmed();
        // An empty filter becomes *.*, which is written back to the combo and stored in the
        // history, so the shown filter is the one used.
        if (filter.isEmpty())
            filter = QStringLiteral("*.*");
        FCbFilters->setEditText(filter);
        if (TSearchFilterHistory* filters = TSearchFilterHistory::Instance())
            filters->Add(filter);
        // The subfolder choice is kept in the settings for the next opening.
        if (TSettings* settings = TSettings::Instance())
            settings->FFileSearchSubFolders = FChkSubFolders->isChecked();
        ShowPage(pgSearchParams, 1);
        FEdtSearchTerm->setFocus();
        break;
    }
    case pgSearchParams:
        // A pass that failed or found no new task returns to the parameter page, numbered as the
        // same next pass, because RunPass has already switched to the result page.
        if (!RunPass()) {
            ShowPage(pgSearchParams, passes + 1);
            FEdtSearchTerm->setFocus();
            return;
        }
        // When the progress form has not reported the pass's end, the result is shown here
        // instead.
        if (!FPassResultShown)
            ShowPassResult();
        break;
    default:
        // From a result, Next opens the parameter page for the following pass.
        ShowPage(pgSearchParams, passes + 1);
        FEdtSearchTerm->setFocus();
        break;
    }
}

void TFormFileSearch::Prev()
{
    if (!CanPrev())
        return;
    ClearPreview();
    TSearchManager* manager = Manager();
    if (!manager)
        return;
    // From the parameter page, Prev returns to the last pass's result without running anything, or
    // to the start page when no pass exists yet.
    if (CurrentPage() == pgSearchParams) {
        const int passes = static_cast<int>(manager->Tasks().size());
        if (passes > 0) {
            ShowPage(pgSearchResult, passes);
            FillTrees();
        } else {
            ShowPage(pgStart, 1);
        }
        return;
    }
    // From a result: its term comes back and the pass goes.
    if (const TSearchTask* last = manager->LastTask())
        ParamsToControls(last->Params);
    // The trees let go of the last task's files before manager->Prev, because their models point
    // into that task's Files vector.
    FTvMatchedFiles->ResultModel()->SetFiles(nullptr);
    FTvUnmatchedFiles->ResultModel()->SetFiles(nullptr);
    manager->Prev();
    // When no search is left performed, Next loses its optional caption.
    if (!manager->GetHasSearchPerformed())
        FShowingOptionalNext = false;
    // The parameter page reopens numbered as the pass that was just dropped.
    ShowPage(pgSearchParams, static_cast<int>(manager->Tasks().size()) + 1);
    FEdtSearchTerm->setFocus();
}

TSearchParams TFormFileSearch::ParamsFromControls() const
{
    // Mirrors ParamsToControls field by field; a new option must be added to both.
    TSearchParams params;
    params.SearchTerm = FEdtSearchTerm->text();
    params.MatchCase = FChkMatchCase->isChecked();
    params.WholeWords = FChkWholeWords->isChecked();
    params.IgnoreSurroundingSpaces = FChkIgnoreSurroundingSpaces->isChecked();
    params.InterpretAsRegex = FChkInterpretAsRegex->isChecked();
    params.UsePlaceholderForOneChar = FChkUsePlaceholderForOneChar->isChecked();
    params.UsePlaceholderForMultipleChars = FChkUsePlaceholderForMultipleChars->isChecked();
    params.PlaceholderForOneChar = FEdtPlaceholderForOneChar->text();
    params.PlaceholderForMultipleChars = FEdtPlaceholderForMultipleChars->text();
    return params;
}

void TFormFileSearch::ParamsToControls(const TSearchParams& params)
{
    FEdtSearchTerm->setText(params.SearchTerm);
    FChkMatchCase->setChecked(params.MatchCase);
    FChkWholeWords->setChecked(params.WholeWords);
    FChkIgnoreSurroundingSpaces->setChecked(params.IgnoreSurroundingSpaces);
    FChkInterpretAsRegex->setChecked(params.InterpretAsRegex);
    FChkUsePlaceholderForOneChar->setChecked(params.UsePlaceholderForOneChar);
    FChkUsePlaceholderForMultipleChars->setChecked(params.UsePlaceholderForMultipleChars);
    FEdtPlaceholderForOneChar->setText(params.PlaceholderForOneChar);
    FEdtPlaceholderForMultipleChars->setText(params.PlaceholderForMultipleChars);
}

bool TFormFileSearch::RunPass()
{
    TSearchManager* manager = Manager();
    // No pass runs without a manager or while one is already running.
    if (!manager || manager->IsRunning())
        return false;
    TSearchTask task;
    task.Params = ParamsFromControls();
    // The pattern is checked only when the term is a plain regular expression; placeholders switch
    // regex off through the check boxes.
    if (task.Params.InterpretAsRegex && !task.Params.UsePlaceholderForOneChar
        && !task.Params.UsePlaceholderForMultipleChars) {
        // A pattern that does not compile would find nothing in every file: say why at once.
        const QString error = TSearchTextManager(task.Params).PatternError();
        if (!error.isEmpty()) {
            MessageDlgResult(WithParams(kInvalidRegex, { error }), TMsgDlgType::mtError, TMsgButtonKind::mbkOk);
            return false;
        }
    }
    // Success is judged by the manager's task list growing beyond this count.
    const size_t passesBefore = manager->Tasks().size();
    // The result page shows the pass's files while they are checked, behind
    // the progress window.
    FTvMatchedFiles->ResultModel()->SetFiles(nullptr);
    FTvUnmatchedFiles->ResultModel()->SetFiles(nullptr);
    // The matched tree is told how many lines the term splits into before any file arrives.
    FTvMatchedFiles->SetBlockLines(TSearchTextManager::SplitTerm(task.Params.SearchTerm).size());
    // The result page is shown before the pass starts, numbered as the new pass.
    ShowPage(pgSearchResult, static_cast<int>(passesBefore) + 1);
    // While this flag is set, UpdateCounts reads only the files the running pass has reported.
    FPassRunning = true;
    FRunningTask = nullptr;
    FPassResultShown = false;
    UpdateCounts();
    // The connection lives only for this pass and is removed right after it; if no progress form
    // exists it stays empty and disconnecting it does nothing.
    QMetaObject::Connection checked;
    if (auto* progress = FormAs<TFormSearchProgress>(TFormId::fiSearchProgress))
        checked = connect(progress, &TFormSearchProgress::FilesChecked, this,
                          [this](TSearchTask* pass, qsizetype ready) { ShowCheckedFiles(pass, ready); });
    // Only the first pass gets the file source, path, filter and subfolder choice; once a search
    // has been performed, later passes get no file parameters.
    if (manager->GetHasSearchPerformed()) {
        ShowSearchProgress(nullptr, task);
    } else {
        TSearchFilesParams files;
        files.Source = FRbtnFileList->isChecked() && FRbtnFileList->isEnabled()
                           ? TSearchFilesParams::TSource::srcFileList
                           : TSearchFilesParams::TSource::srcFolder;
        files.Path = FCbPaths->currentText().trimmed();
        files.Filter = FCbFilters->currentText().trimmed();
        files.SubFolders = FChkSubFolders->isChecked();
        ShowSearchProgress(&files, task);
    }
    // Removed so a later pass's reports never reach this call's lambda.
    disconnect(checked);
    FPassRunning = false;
    FRunningTask = nullptr;
    // True only when the manager added a task during this pass.
    return manager->Tasks().size() > passesBefore;
}

void TFormFileSearch::ShowCheckedFiles(TSearchTask* pass, qsizetype ready)
{
    // Called while the pass runs: only its first `ready` files may be read
    // (all of them once it has ended).
    FRunningTask = pass;
    // Stored so UpdateCounts can count only the ready files of this pass.
    FRunningReady = ready;
    for (TSearchResultTree* tree : { FTvMatchedFiles, FTvUnmatchedFiles }) {
        TSearchResultModel* model = tree->ResultModel();
        // A model still bound to other files is rebound to this pass with no rows shown yet.
        if (model->Files() != &pass->Files)
            model->SetFiles(&pass->Files, 0); // the pass starts empty and grows
        // Shows the first ready files, so with ready at 40 the first 40 appear.
        model->ShowReadyFiles(ready);
    }
    // A ready count of zero or more means the pass still runs; a negative count marks its end.
    if (ready >= 0) {
        UpdateCounts();
        return;
    }
    // The pass has ended: the page takes its final state while the progress
    // window still covers it, so the window paints the result once as that
    // window goes, instead of once for the last rows and again for the page.
    FPassRunning = false;
    FRunningTask = nullptr;
    ShowPassResult();
}

void TFormFileSearch::ShowPassResult()
{
    // Marks the result as shown, so Next does not show it a second time.
    FPassResultShown = true;
    // After a result, Next offers an optional further pass.
    FShowingOptionalNext = true;
    const TSearchManager* manager = Manager();
    // Without a manager, the title shows pass 1.
    ShowPage(pgSearchResult, manager ? static_cast<int>(manager->Tasks().size()) : 1);
    FillTrees();
}

void TFormFileSearch::RegexClicked()
{
    // A regular expression excludes both placeholders.
    FChkUsePlaceholderForOneChar->setChecked(false);
    FChkUsePlaceholderForMultipleChars->setChecked(false);
}

void TFormFileSearch::PlaceholderClicked()
{
    // Any placeholder excludes the regular expression.
    FChkInterpretAsRegex->setChecked(false);
}

void TFormFileSearch::BrowseFolder()
{
    const QString folder = UiServices().GetExistingFolder(this, T(kChooseFolder), FCbPaths->currentText().trimmed());
    // An empty answer means the folder dialog was cancelled, and nothing changes.
    if (folder.isEmpty())
        return;
    // The chosen folder is shown with native separators and selects the folder source.
    FCbPaths->setEditText(QDir::toNativeSeparators(folder));
    FRbtnFolder->setChecked(true);
    UpdateActions();
}

// --- The result -----------------------------------------------------------------------

void TFormFileSearch::FillTrees()
{
    // Without a last task, both trees are detached and show nothing.
    TSearchTask* last = Manager() ? Manager()->LastTask() : nullptr;
    std::vector<TSearchFileInfo>* files = last ? &last->Files : nullptr;
    if (last)
        FTvMatchedFiles->SetBlockLines(TSearchTextManager::SplitTerm(last->Params.SearchTerm).size());
    for (TSearchResultTree* tree : { FTvMatchedFiles, FTvUnmatchedFiles }) {
        // The pass that ran just now is shown already, up to its last files.
        TSearchResultModel* model = tree->ResultModel();
        // A tree already bound to this task's files just reveals all of them instead of being
        // rebound.
        if (files && model->Files() == files)
            model->ShowReadyFiles();
        else
            model->SetFiles(files);
    }
    // Both trees' header check boxes are set after every fill.
    FTvMatchedFiles->CheckHeader()->SetChecked(true);
    FTvUnmatchedFiles->CheckHeader()->SetChecked(true);
    UpdateCounts();
    // One row of each tree is always selected; the shown page's row is previewed.
    {
        // Selecting the unmatched tree's first row quietly keeps it from replacing the preview of
        // the matched page.
        const QSignalBlocker quiet(FTvUnmatchedFiles->selectionModel());
        if (FTvUnmatchedFiles->ResultModel()->FileRowCount() > 0)
            FTvUnmatchedFiles->setCurrentIndex(FTvUnmatchedFiles->ResultModel()->index(0, 0));
    }
    // The matched page is preferred; the unmatched page is shown only when no file matched.
    if (FTvMatchedFiles->ResultModel()->FileRowCount() > 0) {
        FPcFiles->setCurrentIndex(0);
        FTvMatchedFiles->setCurrentIndex(FTvMatchedFiles->ResultModel()->index(0, 0));
        // Focus moves only when the tree can actually be seen in this window.
        if (FTvMatchedFiles->isVisibleTo(this))
            FTvMatchedFiles->setFocus();
    } else if (FTvUnmatchedFiles->ResultModel()->FileRowCount() > 0) {
        FPcFiles->setCurrentIndex(1);
        // Called directly because currentChanged does not fire when page 1 was already current.
        FilesPageChanged();
    }
}

void TFormFileSearch::UpdateCounts()
{
    // While a pass runs, the program's search is not to be touched: the
    // counts come from the files the pass has told of so far.
    TSearchCounts counts;
    // A pass that has not reported any file yet gives zero counts.
    if (FPassRunning) {
        if (FRunningTask)
            counts = CountSearchResults(FRunningTask->Files, FRunningReady);
    } else if (const TSearchTask* last = Manager() ? Manager()->LastTask() : nullptr) {
        // Outside a pass, the counts come from the last finished task.
        counts = CountSearchResults(last->Files);
    }
    // The plural form follows the total, so 3 matched files with 2 checked read 2/3 in the plural
    // form.
    FPcFiles->setTabText(
        0, TrCounted(kMatchedCount, counts.MatchedFiles,
                     { QString::number(counts.MatchedFiles), QString::number(counts.CheckedMatchedFiles) }));
    FPcFiles->setTabText(
        1, TrCounted(kUnmatchedCount, counts.UnmatchedFiles,
                     { QString::number(counts.UnmatchedFiles), QString::number(counts.CheckedUnmatchedFiles) }));
    FLblNumberOfMatches->setText(WithParams(kNumberOfMatches, { QString::number(counts.CheckedMatchedLines) }));
    // Each list is named by its page's text.
    FTvMatchedFiles->setAccessibleName(FPcFiles->tabText(0));
    FTvUnmatchedFiles->setAccessibleName(FPcFiles->tabText(1));
}

QStringList TFormFileSearch::CheckedFiles() const
{
    // The files come from the manager's found files; an empty list without a manager.
    const TSearchManager* manager = Manager();
    return manager ? manager->GetFoundFiles() : QStringList();
}

QList<TBookedSource> TFormFileSearch::CheckedSources() const
{
    const TSearchManager* manager = Manager();
    QList<TBookedSource> sources = manager ? manager->GetFoundSources() : QList<TBookedSource>();
    // A file of the file list keeps the walk that met it when it was added.
    const TSourceInfoRoot* store = TSourceInfoRoot::Instance();
    for (TBookedSource& source : sources) {
        // Only sources without a walk root are completed, and only when the file list store
        // exists.
        if (!source.WalkRoot.isEmpty() || !store)
            continue;
        if (const TSourceInfo* item = store->Find(source.Path))
            source.WalkRoot = item->FileInfo().WalkRoot();
    }
    return sources;
}

void TFormFileSearch::ClearPreview()
{
    // Clearing the name makes the next selection in a tree load its file again.
    FCurrentPreviewFilename.clear();
    FEdtContent->markerDeleteAll(kMatchedLineMarker);
    FEdtContent->clear();
}

void TFormFileSearch::ShowFileInPreview(const TSearchFileInfo& file)
{
    // The old content and markers go first, so a failed load leaves an empty preview.
    ClearPreview();
    const QString& fileName = file.FileName;
    TFileInfoReader reader;
    TFileInfo info;
    const TOptions* options = TOptions::Instance();
    // Without options, code page 65001 is the default for the file detection.
    const std::uint32_t defaultCodePage = options ? options->GetDefaultCodePage() : 65001;
    QString error;
    // A failed detection reports the last recorded error, or just the file name when none was
    // recorded.
    if (!reader.ReadFileInfo(fileName, info, defaultCodePage)) {
        const QList<TExceptionInfo> failures = reader.List();
        error = failures.isEmpty() ? fileName : failures.back().GetExceptionMsg();
    } else {
        // The text is loaded with the code page the detection found.
        TResult<QString, TCodePageError> text = LoadTextFromFile(fileName, info.CodePage());
        if (text) {
            FEdtContent->setText(text.Value());
            FCurrentPreviewFilename = fileName;
        } else {
            error = text.ErrorText();
        }
    }
    // After an error, no markers are set and the preview name stays empty, so selecting the file
    // again retries the load.
    if (!error.isEmpty()) {
        MessageDlgResult(error, TMsgDlgType::mtError, TMsgButtonKind::mbkOkCancel);
        return;
    }
    // The matched lines of the file.
    for (const TMatchedBlock& block : file.MatchedBlocks) {
        for (const TMatchedLineInfo& line : block.Lines)
            FEdtContent->markerAdd(line.LineNumber - 1, kMatchedLineMarker);
    }
    // The preview opens at the first matched line of the first block.
    if (!file.MatchedBlocks.empty() && !file.MatchedBlocks.front().Lines.empty())
        ScrollPreviewTo(file.MatchedBlocks.front().Lines.front().LineNumber);
}

void TFormFileSearch::ScrollPreviewTo(int lineNumber)
{
    // Hands PreviewTopLine's result to Scintilla as the first visible line.
    FEdtContent->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, PreviewTopLine(lineNumber));
}

void TFormFileSearch::TreeCurrentChanged(TSearchResultTree* tree, const QModelIndex& current)
{
    const TSearchFileInfo* file = tree->ResultModel()->FileAt(current);
    // Rows that belong to no file are ignored.
    if (!file)
        return;
    // A file row always reloads its file.
    if (TSearchResultModel::IsFileRow(current)) {
        ShowFileInPreview(*file);
        return;
    }
    // A block row reloads only when another file is shown, then scrolls to the block's first line.
    if (file->FileName != FCurrentPreviewFilename)
        ShowFileInPreview(*file);
    if (const TMatchedBlock* block = tree->ResultModel()->BlockAt(current); block && !block->Lines.empty())
        ScrollPreviewTo(block->Lines.front().LineNumber);
}

void TFormFileSearch::TreeExpanded(TSearchResultTree* tree, const QModelIndex& index)
{
    // The first child of the expanded row; a row without children gives an invalid index.
    const QModelIndex first = tree->ResultModel()->index(0, 0, index);
    if (!first.isValid())
        return;
    // Making the child current fires currentChanged, which previews it through TreeCurrentChanged.
    tree->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFormFileSearch::FilesPageChanged()
{
    ClearPreview();
    // Tab 0 holds the matched tree, tab 1 the unmatched one.
    auto* tree = FPcFiles->currentIndex() == 0 ? FTvMatchedFiles : FTvUnmatchedFiles;
    const QModelIndexList selected = tree->selectionModel()->selectedRows();
    // With nothing selected on the new page, the preview stays empty.
    if (!selected.isEmpty())
        TreeCurrentChanged(tree, selected.front());
}

// --- Handing the list on ----------------------------------------------------------

void TFormFileSearch::FillListMenu()
{
    TPmItemDataList& items = FDbtnType->Items();
    // Cleared first, so rebuilding before each popup never repeats entries.
    items.Clear();
    // Each id also serves as its image index, matching the icon order set in BuildWindow.
    const std::pair<int, const char16_t*> entries[] = { { lmiAddClearing, kAddClearing },
                                                        { lmiAdd, kAdd },
                                                        { lmiSaveAsList, kSaveAsList },
                                                        { lmiCopyToClipboard, kCopyToClipboard },
                                                        { lmiOpenWithTextEditor, kOpenWithEditor } };
    for (const auto& [id, caption] : entries) {
        TPmItemData& item = items.Add(id, QString::fromUtf16(caption));
        item.ImageIndex = id;
        // All five items are enabled, even when no file is found.
        item.Enabled = true;
    }
}

void TFormFileSearch::ListMenuChosen(int id)
{
    // Read once for the cases that take plain paths; the two booking cases use CheckedSources
    // instead.
    const QStringList files = CheckedFiles();
    switch (id) {
    case lmiAddClearing:
        // Clearing is booked before the sources, so the list holds only the found files
        // afterwards.
        if (TPlanner* planner = TPlanner::Instance())
            planner->BookClear();
        BookAddSources(CheckedSources());
        break;
    case lmiAdd:
        // Found files are booked as they are: a "*" in a file name is no wildcard.
        BookAddSources(CheckedSources());
        break;
    case lmiSaveAsList:
        SaveAsList(files);
        break;
    case lmiCopyToClipboard:
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(FoundFilesListText(files));
        break;
    case lmiOpenWithTextEditor:
        OpenWithTextEditor(files);
        break;
    default:
        break;
    }
}

void TFormFileSearch::SaveAsList(const QStringList& files)
{
    // A text filter followed by the translated all-files filter.
    const QStringList filters = DialogFilters(QStringLiteral("Text|*.txt|") + T(kAllFiles));
    const TSettings* settings = TSettings::Instance();
    // The dialog title is the menu caption without its trailing dots, and the chosen file gets txt
    // as its default suffix.
    const QString fileName =
        UiServices().GetSaveFileName(this, T(kSaveAsList).remove(QStringLiteral("...")),
                                     settings ? settings->FLastPath : QString(), filters, QStringLiteral("txt"));
    // An empty name means the save dialog was cancelled.
    if (fileName.isEmpty())
        return;
    // The list's bytes come from FoundFilesListBytes; any failure is reported with the file name.
    const TResult<void, TFileFailure> saved = SaveBytesToFile(fileName, FoundFilesListBytes(files));
    if (!saved)
        MessageDlgResult(WithParams(kCannotSave, { fileName, saved.ErrorText() }), TMsgDlgType::mtError,
                         TMsgButtonKind::mbkOk);
}

void TFormFileSearch::OpenWithTextEditor(const QStringList& files)
{
    const TOptions* options = TOptions::Instance();
    // With no default editor set in the options, TextEditorProgram gets an empty name.
    const QString editor = TextEditorProgram(options ? options->FDefaultTextEditor : QString());
    for (const QString& path : files) {
        // Paths that are not regular files are skipped.
        if (!QFileInfo(path).isFile())
            continue;
        // The path is the program's own argument: no shell ever reads it.
        if (editor.isEmpty() || !UiServices().StartProgram(editor, { path }))
            UiServices().OpenWithDefaultProgram(path);
    }
}

// --- Program-wide steps ---------------------------------------------------------------

void TFormFileSearch::AfterLanguageChanged()
{
    // The models follow the language even while the window is closed.
    FTvMatchedFiles->ResultModel()->LanguageChanged();
    FTvUnmatchedFiles->ResultModel()->LanguageChanged();
    // A closed window shows no counts: its next opening fills them in.
    if (!FOpen)
        return;
    // The title, the button captions and the counts are rebuilt in the new language.
    UpdateTitle();
    UpdateActions();
    UpdateCounts();
}

void TFormFileSearch::done(int result)
{
    // The base class closes the dialog first; the state is then reset, so the next show runs
    // Prepare again.
    QDialog::done(result);
    FOpen = false;
    ClearPreview();
    // The trees let go of the tasks' files before the manager's reset releases them.
    FTvMatchedFiles->ResultModel()->SetFiles(nullptr);
    FTvUnmatchedFiles->ResultModel()->SetFiles(nullptr);
    if (TSearchManager* manager = Manager())
        manager->Reset();
    FShowingOptionalNext = false;
    // The Next caption returns to its plain form for the next session.
    FBtnNext->SetCaption(T(kNext));
}

namespace {
// A static registration object ties the form id to its factory when the program loads.
const TFormRegistration kRegistration(TFormId::fiFileSearch, NewForm<TFormFileSearch>);
} // namespace

} // namespace pyrax
