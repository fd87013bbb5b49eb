/*
 * Builds the settings frame for replacing by term pairs from a CSV file and moves its values to
 * and from TCsvData. The constructor builds the widgets, sets the captions, resets the values and
 * only then connects the change reports, so the start state reports nothing. LoadData and SaveData
 * map the widgets onto the stored fields, with the case box inverted against rfIgnoreCase.
 * ChooseFile asks for a file through the program's dialog service, starting where
 * CsvDialogStartPath says, and then sets the delimiter choice from DetectCsvDelimiter.
 * UpdateVisibility shows the own-delimiter edit only while the delimiter choice is cdtOther.
 */
#include "ui/frames/csvframe.h"

#include "ui/shell/textsave.h"
#include "ui/shell/uiservices.h"

#include "engine/config/settings.h"
#include "engine/sources/sources.h"
#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/edit.h"
#include "kit/rowlists/spinlistview.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

using D = TCsvDelimType;
// In "description|patterns" form; it is registered for translation in the constructor, and
// ChooseFile passes the translated text to DialogFilters.
constexpr const char16_t* kCsvFilter = u"CSV-Dateien (*.csv;*.txt)|*.csv;*.txt";
// The %s1 placeholder is filled with the chosen file's path by GetWithParam in ChooseFile.
constexpr const char16_t* kNoDelimiter =
    u"Das Trennzeichen der Datei %s1 konnte nicht erkannt werden. Bitte wählen Sie es selbst.";
constexpr const char16_t* kOldColumn = u"Spalte (alt)";
constexpr const char16_t* kNewColumn = u"Spalte (neu)";
constexpr const char16_t* kChooseCsvFile = u"CSV-Datei wählen";

// Turns one of the UTF-16 constants above into a QString and passes it through Tr.
QString T(const char16_t* text)
{
    return Tr(QString::fromUtf16(text));
}

// The object name is what identifies the label outside this file, for example in the layout test's
// messages.
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QCheckBox* NewCheckBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// The reader picks the delimiter itself. It is accepted only if some row splits into two or more
// values and it equals the text of one of the four listed types. A file that cannot be loaded, a
// file with one value per row (such as "nur ein Wert"), or a delimiter outside the four gives
// cdtUnknown.
TCsvDelimType DetectCsvDelimiter(const QString& fileName)
{
    TCsvReader reader;
    if (!reader.LoadFromFile(fileName))
        return D::cdtUnknown;
    reader.FindDelimiter();
    // The first row with more than one value decides; the rows before it count for nothing.
    for (int row = 0; row < reader.GetCount(); ++row) {
        if (reader.GetRowValues(row).size() > 1) {
            for (D type : { D::cdtComma, D::cdtTab, D::cdtColon, D::cdtSemicolon }) {
                if (GetCsvDelimiterText(type) == reader.Delimiter())
                    return type;
            }
        }
    }
    return D::cdtUnknown;
}

TFrameCsv::TFrameCsv(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    RegisterCsvTexts();
    RegisterTexts({ kCsvFilter, kNoDelimiter, kOldColumn, kNewColumn, kChooseCsvFile });
    // One spacing value for the grid, the file and delimiter rows and the vertical stack, scaled
    // for the screen's dpi.
    const int gap = ScaleForDpi(6);
    QLabel* fileLabel = NewLabel(this, QStringLiteral("lblFileName"), QStringLiteral("CSV-Datei:"));
    FFileName = new TVYXEdit(this);
    FFileName->setObjectName(QStringLiteral("edtFileName"));
    FOpenFile = new QPushButton(QStringLiteral("..."), this);
    FOpenFile->setObjectName(QStringLiteral("btnOpenFile"));
    // At least as wide as the button is high and never narrower than 30 scaled pixels, so the
    // "..." button stays at least square.
    FOpenFile->setFixedWidth(std::max(FOpenFile->sizeHint().height(), ScaleForDpi(30)));
    // The buddy is the inner editor widget of TVYXEdit, which is the widget that can take focus.
    fileLabel->setBuddy(FFileName->Edit());
    QLabel* delimLabel = NewLabel(this, QStringLiteral("lblDelim"), QStringLiteral("Trennzeichen:"));
    FDelim = new TVYXDropDownButton(this);
    FDelim->setObjectName(QStringLiteral("dbtnDelim"));
    FDelim->SetAutosize(true);
    FOtherDelim = new TVYXEdit(this);
    FOtherDelim->setObjectName(QStringLiteral("edtDelim"));
    FOtherDelim->setFixedWidth(ScaleForDpi(60));
    delimLabel->setBuddy(FDelim);
    FCaseSensitive =
        NewCheckBox(this, QStringLiteral("chkCaseSensitive"), QStringLiteral("Groß-/Kleinschreibung beachten"));
    FWholeWords = NewCheckBox(this, QStringLiteral("chkWholeWordsOnly"), QStringLiteral("Nur ganze Wörter suchen"));
    FIgnoreFirstRow = NewCheckBox(this, QStringLiteral("chkIgnoreFirstRow"), QStringLiteral("Erste Zeile ignorieren"));
    QLabel* columnsLabel =
        NewLabel(this, QStringLiteral("lblColumns"), QStringLiteral("Spalten mit altem und neuem Begriff festlegen:"));
    FColumns = new TVYXSpinListView(this);
    FColumns->setObjectName(QStringLiteral("lvColumns"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(gap);
    grid->setVerticalSpacing(gap);
    grid->addWidget(fileLabel, 0, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(gap);
    fileRow->addWidget(FFileName, 1);
    fileRow->addWidget(FOpenFile);
    grid->addLayout(fileRow, 0, 1);
    grid->addWidget(delimLabel, 1, 0);
    auto* delimRow = new QHBoxLayout;
    delimRow->setSpacing(gap);
    delimRow->addWidget(FDelim);
    delimRow->addWidget(FOtherDelim);
    // The stretch keeps the drop-down button and the own-delimiter edit together at the left.
    delimRow->addStretch(1);
    grid->addLayout(delimRow, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addLayout(grid);
    layout->addWidget(FCaseSensitive);
    layout->addWidget(FWholeWords);
    layout->addWidget(FIgnoreFirstRow);
    layout->addSpacing(gap);
    layout->addWidget(columnsLabel);
    // The column list gets all the height left over.
    layout->addWidget(FColumns, 1);

    // Captions and reset come before any connect, so neither step sends a change report.
    UpdateLanguage();
    Reset();
    connect(FOpenFile, &QPushButton::clicked, this, &TFrameCsv::ChooseFile);
    // A menu choice is written back into the button as its text id before the single change
    // report.
    connect(FDelim, &TBasicButton::ItemClick, this, [this](int id) {
        FDelim->SetTextId(id);
        ValuesChanged();
    });
    ReportChanges(FFileName, &TBorderedEdit::Change);
    ReportChanges(FOtherDelim, &TBorderedEdit::Change);
    // Each switch reports a change on every toggle, including toggles made by ResetData and
    // LoadData once these connections exist.
    for (QCheckBox* box : { FCaseSensitive, FWholeWords, FIgnoreFirstRow })
        ReportChanges(box, &QCheckBox::toggled);
    ReportChanges(FColumns, &TRowListView::Change);
}

void TFrameCsv::UpdateLanguage()
{
    // The captions are set in the list's item settings, and the list's own UpdateLanguage then
    // applies them to its rows.
    FColumns->ItemSettings().Caption1 = T(kOldColumn);
    FColumns->ItemSettings().Caption2 = T(kNewColumn);
    FColumns->UpdateLanguage();
}

// Example: a relative chosenFile "data/a.csv" is skipped, and an existing lastFolder "C:/csv" is
// returned. If that folder is missing, a firstListedFile "C:/texts/b.txt" gives "C:/texts",
// provided that folder exists.
QString CsvDialogStartPath(const QString& chosenFile, const QString& lastFolder, const QString& firstListedFile)
{
    // A relative name would start the dialog in the program's working folder.
    if (!chosenFile.isEmpty() && QDir::isAbsolutePath(chosenFile) && QFileInfo(chosenFile).absoluteDir().exists())
        return chosenFile;
    // isDir is false for a missing path and also for a path that names a file.
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        return lastFolder;
    if (!firstListedFile.isEmpty() && QDir::isAbsolutePath(firstListedFile)) {
        const QString folder = QFileInfo(firstListedFile).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    // An empty start leaves the choice of folder to the dialog.
    return QString();
}

void TFrameCsv::ChooseFile()
{
    TSettings* settings = TSettings::Instance();
    const TSources* sources = TSources::Instance();
    // Empty when there is no source list or the list has no entries.
    const QString firstListed = sources && !sources->List().empty() ? sources->List().front()->FullPath() : QString();
    const QString start =
        CsvDialogStartPath(FFileName->Text(), settings ? settings->FLastCsvPath : QString(), firstListed);
    // An empty result means the dialog was cancelled: nothing changes and no change is reported,
    // as the test at the end of CsvFrameReadsARealFileWithAHeaderRow expects.
    const QString chosen = UiServices().GetOpenFileName(this, T(kChooseCsvFile), start, DialogFilters(T(kCsvFilter)));
    if (chosen.isEmpty())
        return;
    if (settings)
        settings->FLastCsvPath = QFileInfo(chosen).absolutePath();
    {
        // The choice is one change, reported once below.
        const QSignalBlocker quiet(FFileName);
        FFileName->SetText(chosen);
    }
    // The file is read again here, after its name is in the edit.
    const TCsvDelimType detected = DetectCsvDelimiter(chosen);
    // Without a detected delimiter the current choice stays and the user only gets a message that
    // names the file.
    if (detected == D::cdtUnknown)
        MessageDlgResult(TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kNoDelimiter), chosen),
                         TMsgDlgType::mtInformation, TMsgButtonKind::mbkOk);
    else
        FDelim->SetTextId(static_cast<int>(detected));
    ValuesChanged();
}

void TFrameCsv::FillItemLists()
{
    // The chosen id is read before Clear and set again after ItemsChanged, so refilling the menu
    // keeps the selection.
    const int chosen = FDelim->TextId();
    TPmItemDataList& items = FDelim->Items();
    items.Clear();
    // Menu order is comma, tab, colon, semicolon, own. Each entry's id is its TCsvDelimType value,
    // which SaveData and LoadData cast back and forth.
    for (D type : { D::cdtComma, D::cdtTab, D::cdtColon, D::cdtSemicolon, D::cdtOther })
        items.Add(static_cast<int>(type), GetCsvDelimTypeName(type));
    FDelim->ItemsChanged();
    FDelim->SetTextId(chosen);
}

void TFrameCsv::ResetData()
{
    FFileName->SetText(QString());
    const bool german = TLanguageManager::Instance().Language() == TLanguageType::lngDe;
    // The test expects cdtComma after Reset while English is active.
    FDelim->SetTextId(static_cast<int>(german ? D::cdtSemicolon : D::cdtComma));
    FOtherDelim->SetText(QString());
    FCaseSensitive->setChecked(false);
    FWholeWords->setChecked(false);
    FIgnoreFirstRow->setChecked(false);
    // The test expects one row with first value 1 after Clear; LoadData reuses that row for the
    // first pair.
    FColumns->Clear();
}

void TFrameCsv::LoadData(const TCsvData& stored)
{
    // Loading starts from the reset state, so fields the stored data leaves unused keep their
    // reset values.
    ResetData();
    FFileName->SetText(stored.FFileName);
    FDelim->SetTextId(static_cast<int>(stored.FDelimType));
    // The own delimiter text is taken only for cdtOther. For any other type the edit stays empty
    // from ResetData, even if stored data holds a text.
    if (stored.FDelimType == D::cdtOther)
        FOtherDelim->SetText(stored.FOtherDelim);
    // The box means "case matters", so it is checked exactly when rfIgnoreCase is absent.
    FCaseSensitive->setChecked(!stored.FReplaceFlags.contains(TReplaceFlag::rfIgnoreCase));
    FWholeWords->setChecked(stored.FReplaceFlags.contains(TReplaceFlag::rfWholeWordsOnly));
    FIgnoreFirstRow->setChecked(stored.FIgnoreFirstRow);
    FColumns->Clear();
    bool first = true;
    for (const QString& line : stored.FValuePairs) {
        const auto columns = TCsvData::StrToValues(line);
        // StrToValues gives no value for a pair that is not two numbers. The list then goes back
        // to its cleared state and the later pairs are not read. For example, (3,4), then an
        // unreadable pair, then (5,6) ends with the single cleared row, not (3,4).
        if (!columns) {
            FColumns->Clear();
            break;
        }
        // The first pair fills the row Clear leaves behind; every further pair appends a row.
        TSpinItem* row = first ? FColumns->Last() : FColumns->AddItem();
        first = false;
        row->SetValue1(columns->first);
        row->SetValue2(columns->second);
    }
}

void TFrameCsv::SaveData(TCsvData& stored)
{
    stored.FFileName = FFileName->Text();
    stored.FDelimType = static_cast<D>(FDelim->TextId());
    // The own delimiter text is written whatever the type, whereas LoadData reads it back only for
    // cdtOther.
    stored.FOtherDelim = FOtherDelim->Text();
    // rfReplaceAll is set on every save; only the case and whole-word flags follow the boxes.
    TReplaceFlags flags{ TReplaceFlag::rfReplaceAll };
    flags.set(TReplaceFlag::rfIgnoreCase, !FCaseSensitive->isChecked());
    flags.set(TReplaceFlag::rfWholeWordsOnly, FWholeWords->isChecked());
    stored.FReplaceFlags = flags;
    stored.FIgnoreFirstRow = FIgnoreFirstRow->isChecked();
    stored.FValuePairs.clear();
    // One ValuesToStr string per row, in list order, which LoadData reads back with StrToValues.
    for (int row = 0; row < FColumns->Count(); ++row)
        stored.FValuePairs << TCsvData::ValuesToStr(FColumns->Item(row)->Value1(), FColumns->Item(row)->Value2());
}

void TFrameCsv::UpdateVisibility()
{
    // Hidden for every delimiter type except cdtOther.
    FOtherDelim->setHidden(FDelim->TextId() != static_cast<int>(D::cdtOther));
}

void TFrameCsv::AdjustOnChange()
{
    // Of all the values, only the own-delimiter edit's visibility depends on another value.
    UpdateVisibility();
}

} // namespace pyrax
