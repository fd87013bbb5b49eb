#pragma once
// The search in files ("Dateisuche"): a wizard of three pages, stepped with
// "Zurück" and "Weiter", that finds the files holding a term and hands them
// to the file list. Page 0 says where to search (the file list, or a folder
// with name masks and its sub-folders), page 1 what (the term, of one or
// more lines, and its options), page 2 shows the result: the files with and
// without hits, each with a check box, the hits of each file, and a preview
// of the chosen file with its matched lines marked. "Weiter (optional)" on
// the result page refines it: the next pass searches only the checked files.
// "Zurück" from a result drops that pass and brings its term back.
//
// Each pass runs in the search progress window (ShowSearchProgress), off
// this thread; the passes themselves are the engine's (TSearchManager).
// While it runs, the result page behind the progress window grows with the
// files checked so far, in their order.
// Opened modally from the file list window's "In Dateien suchen...".

#include "engine/sources/search.h"
#include "ui/shell/forminterfaces.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace pyrax {

class TImageList;
class TScintillaEditor;
class TSearchResultTree;
class TSynEditMemo;
class TVYXButton;
class TVYXDropDownButton;
class TVYXLabel;

class TFormFileSearch : public QDialog, public IAmForm, public IAmFileSearchForm {
    Q_OBJECT
public:
    // The pages of pcMain.
    enum TPage { pgStart = 0, pgSearchParams = 1, pgSearchResult = 2 };
    // The entries of "Liste weiterverarbeiten".
    enum TListMenuId {
        lmiAddClearing = 0,
        lmiAdd = 1,
        lmiSaveAsList = 2,
        lmiCopyToClipboard = 3,
        lmiOpenWithTextEditor = 4
    };

    explicit TFormFileSearch(QWidget* parent = nullptr);
    ~TFormFileSearch() override;

    // Set before showing: an empty file list cannot be searched.
    void SetFileListIsEmpty(bool empty) override { FFileListIsEmpty = empty; }
    // What showing does (once per opening): page 0, no passes, the histories
    // and settings loaded.
    void Prepare();

    int CurrentPage() const;
    // "Weiter" and "Zurück" as the buttons do them (nothing when disabled).
    void Next();
    void Prev();
    // Whether "Zurück", "Weiter" and "Liste weiterverarbeiten" are enabled now.
    bool CanPrev() const;
    bool CanNext() const;
    // A choice of "Liste weiterverarbeiten".
    void ListMenuChosen(int id);
    // The checked files of the newest pass, in their order.
    QStringList CheckedFiles() const;
    // The same, each with the folder whose walk met it, for the file list.
    QList<TBookedSource> CheckedSources() const;
    // The file the preview shows; empty when none.
    const QString& CurrentPreviewFilename() const { return FCurrentPreviewFilename; }
    // The pass number the title band shows.
    int PassNumber() const { return FPassNumber; }

    void AfterLanguageChanged() override;

public slots:
    // Closing drops every pass.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildWindow();
    QWidget* BuildStartPage();
    QWidget* BuildParamsPage();
    QWidget* BuildResultPage();
    void ShowPage(int page, int passNumber);
    void UpdateTitle();
    void UpdateActions();
    void UpdateCounts();
    void FillTrees();
    // The result page of the pass that just ended, with its trees filled.
    void ShowPassResult();
    void FillListMenu();
    bool RunPass();
    TSearchParams ParamsFromControls() const;
    void ParamsToControls(const TSearchParams& params);
    void BrowseFolder();
    void RegexClicked();
    void PlaceholderClicked();
    void ClearPreview();
    void ShowFileInPreview(const TSearchFileInfo& file);
    void ShowCheckedFiles(TSearchTask* pass, qsizetype ready);
    void ScrollPreviewTo(int lineNumber);
    void TreeCurrentChanged(TSearchResultTree* tree, const QModelIndex& current);
    void TreeExpanded(TSearchResultTree* tree, const QModelIndex& index);
    void FilesPageChanged();
    void SaveAsList(const QStringList& files);
    void OpenWithTextEditor(const QStringList& files);
    QString NextCaption() const;

    QString FCurrentPreviewFilename;
    // While a pass runs: the pass (once made) and how many of its first
    // files are final (-1: all, the pass has ended).
    bool FPassRunning = false;
    TSearchTask* FRunningTask = nullptr;
    qsizetype FRunningReady = 0;
    // The result page of the running pass was shown as the pass ended.
    bool FPassResultShown = false;
    bool FFileListIsEmpty = false;
    int FPassNumber = 1;
    bool FShowingOptionalNext = false;
    bool FOpen = false;

    TVYXLabel* FLblTitle = nullptr;
    QTabWidget* FPcMain = nullptr;
    QRadioButton* FRbtnFileList = nullptr;
    QRadioButton* FRbtnFolder = nullptr;
    QComboBox* FCbPaths = nullptr;
    QPushButton* FBtnBrowse = nullptr;
    QComboBox* FCbFilters = nullptr;
    QCheckBox* FChkSubFolders = nullptr;
    TSynEditMemo* FEdtSearchTerm = nullptr;
    QCheckBox* FChkMatchCase = nullptr;
    QCheckBox* FChkWholeWords = nullptr;
    QCheckBox* FChkIgnoreSurroundingSpaces = nullptr;
    QCheckBox* FChkInterpretAsRegex = nullptr;
    QCheckBox* FChkUsePlaceholderForOneChar = nullptr;
    QLineEdit* FEdtPlaceholderForOneChar = nullptr;
    QCheckBox* FChkUsePlaceholderForMultipleChars = nullptr;
    QLineEdit* FEdtPlaceholderForMultipleChars = nullptr;
    QTabWidget* FPcFiles = nullptr;
    TSearchResultTree* FTvMatchedFiles = nullptr;
    TSearchResultTree* FTvUnmatchedFiles = nullptr;
    QLabel* FLblNumberOfMatches = nullptr;
    TScintillaEditor* FEdtContent = nullptr;
    TVYXButton* FBtnPrev = nullptr;
    TVYXButton* FBtnNext = nullptr;
    TImageList* FImages = nullptr;
    TVYXDropDownButton* FDbtnType = nullptr;
    TVYXButton* FBtnClose = nullptr;
};

// Registers the window's German texts.
void RegisterFileSearchTexts();

} // namespace pyrax
