#pragma once
// The frame of the replace with the term pairs of a CSV file: the file, its
// delimiter (one of four, or one of the user's own), the switches for case,
// whole words and a header row, and the pairs of columns that hold old and
// new terms. Choosing a file through "..." detects its delimiter; where none
// can be detected the user is told so and the chosen delimiter stays.

#include "ui/frames/settingsframe.h"

#include "runtime/text/csv.h"

class QCheckBox;
class QPushButton;

namespace pyrax {

class TVYXDropDownButton;
class TVYXEdit;
class TVYXSpinListView;

class TFrameCsv : public TSettingsFrameOf<TCsvData> {
    Q_OBJECT
public:
    // Starts reset.
    explicit TFrameCsv(TOperationPartType partType);

    TVYXEdit* FileNameEdit() const { return FFileName; }
    QPushButton* OpenFileButton() const { return FOpenFile; }
    TVYXDropDownButton* DelimiterButton() const { return FDelim; }
    TVYXEdit* OtherDelimiterEdit() const { return FOtherDelim; }
    QCheckBox* WholeWordsBox() const { return FWholeWords; }
    QCheckBox* IgnoreFirstRowBox() const { return FIgnoreFirstRow; }
    TVYXSpinListView* ColumnList() const { return FColumns; }

    // The column captions of the rows in the current language.
    void UpdateLanguage() override;
    // Asks for a CSV file (through the program's dialogs), starting as
    // CsvDialogStartPath says with the settings' last CSV folder and the
    // file list's first file; a chosen file goes into the file name, its
    // folder into the settings, and its delimiter, where one can be
    // detected, into the delimiter choice. One change report.
    void ChooseFile();

protected:
    void FillItemLists() override;
    // No file, "Semikolon" in German and "Komma" in any other language, no
    // own delimiter, every switch off, one row of columns 1 and 1.
    void ResetData() override;
    // Starts from the reset state; a column pair that cannot be read empties
    // the column list again and ends the reading.
    void LoadData(const TCsvData& stored) override;
    void SaveData(TCsvData& stored) override;
    void UpdateVisibility() override;
    void AdjustOnChange() override;

private:
    TVYXEdit* FFileName;
    QPushButton* FOpenFile;
    TVYXDropDownButton* FDelim;
    TVYXEdit* FOtherDelim;
    QCheckBox* FCaseSensitive;
    QCheckBox* FWholeWords;
    QCheckBox* FIgnoreFirstRow;
    TVYXSpinListView* FColumns;
};

// Where the CSV file dialog starts: at `chosenFile` when it names a file
// (absolute path) whose folder exists, else in `lastFolder` when it exists,
// else in the folder of `firstListedFile` when it exists; empty when none of
// them does (the dialog's own choice).
QString CsvDialogStartPath(const QString& chosenFile, const QString& lastFolder, const QString& firstListedFile);

// The delimiter of the CSV file `fileName`: the candidate (",", tab, ":",
// ";") that separates the most values, provided it splits at least one row;
// cdtUnknown for a file that cannot be read or that no candidate splits.
TCsvDelimType DetectCsvDelimiter(const QString& fileName);

} // namespace pyrax
