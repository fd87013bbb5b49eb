#pragma once
// The user's settings that the windows keep between runs: window positions and
// sizes, panel sizes, list column widths, view switches, the file list's sort
// order and the last used folders. Stored in "Settings.xml" in the data folder
// (no version element):
//
//   <Settings>
//     <PositionsAndDimensions>
//       <MainWindow><Left/><Top/><Width/><Height/><WindowState>wsNormal</WindowState></MainWindow>
//       <FolderSelectionWindow><Width/><Height/></FolderSelectionWindow> ... (five windows)
//       <ActionListPanel><Width/></ActionListPanel> ... (four panels)
//     </PositionsAndDimensions>
//     <ListViews><LvFiles_Col0><Width/></LvFiles_Col0> ...</ListViews>
//     <General>, <Sorting>, <History> (the five paths as Base64 text), <Preview>
//   </Settings>
//
// The engine knows no windows: geometry is plain data. The user interface
// fills the values in before saving and applies those that are present after
// loading; a value that the file does not hold (or holds in a form that does
// not fit) is absent, and the window keeps its own.

#include "engine/config/sorttypes.h"
#include "runtime/storage/properties.h"
#include "runtime/storage/xml.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QMap>
#include <QtCore/QString>

#include <array>
#include <optional>

namespace pyrax {

#define PYRAX_WINDOW_STATE_MEMBERS(X) X(wsNormal) X(wsMinimized) X(wsMaximized)
PYRAX_ENUM(TWindowState, PYRAX_WINDOW_STATE_MEMBERS)

// A window's stored position, size and state; each part may be absent.
struct TWindowGeometry {
    std::optional<int> Left;
    std::optional<int> Top;
    std::optional<int> Width;  // read only when above 0
    std::optional<int> Height; // read only when above 0
    std::optional<TWindowState> State;

    bool operator==(const TWindowGeometry&) const = default;
};

// The windows whose size is stored, in storing order ("ProfileWindow" sizes
// both the profile load and the profile save window).
enum class TSizedWindow { swFolderSelection, swProfile, swExceptionInfo, swFileFilter, swTasks };
inline constexpr int kSizedWindowCount = 5;

// The panels whose width (the action panel: its height) is stored, in storing order.
enum class TStoredPanel { spActionList, spFileFilter, spMemo, spAction };
inline constexpr int kStoredPanelCount = 4;

// The list views whose column widths are stored, in storing order.
enum class TStoredListView { slvExceptionInfo, slvFiles, slvFilteredFiles, slvOutputFiles };
inline constexpr int kStoredListViewCount = 4;

class TSettings : public TStoredObject {
public:
    // The highest column index read from the file; larger ones are ignored.
    static constexpr int kMaxColumnIndex = 255;
    // The editor font size when none is given.
    static constexpr int kDefaultEditorFontSize = 10;

    // The defaults; `editorFontSize` is the system's user-interface font size
    // (the user interface passes it; sizes below 1 give the fallback).
    explicit TSettings(int editorFontSize = kDefaultEditorFontSize);

    // The switches and numbers stored under "General", "History" and "Preview"
    // (the five paths are written by hand, Base64-encoded).
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }

    // Copies every value.
    void Assign(const TSettings& source) { *this = source; }

    // The program-wide settings; null before CreateInstance and after FreeInstance.
    static TSettings* Instance();
    // Creates the program-wide settings with their defaults (replacing any).
    static TSettings& CreateInstance(int editorFontSize = kDefaultEditorFontSize);
    // Frees the program-wide settings.
    static void FreeInstance();

    // Reads the settings file of the data folder (see LoadFromFile).
    TXmlLoadResult Load();
    // Reads the file: without a (readable, well-formed) file the main window
    // is to be centred on the screen and nothing else changes; otherwise every
    // value is taken by name, a missing one or one that does not fit keeps the
    // current value. A minimized main window state is read as normal, and a
    // maximized one leaves the main window's left, top, width and height
    // as they were. Last, each of the five paths that does not name an existing
    // folder is emptied. Answers how the file was read.
    TXmlLoadResult LoadFromFile(const QString& path);
    // Reads a document as LoadFromFile does (without the path check); false
    // (nothing changed) when its root is not "Settings".
    bool ReadFromXml(const pugi::xml_document& doc);

    // Writes the settings file of the data folder (see SaveToFile).
    bool Save() const;
    // Creates the file's folder with all missing parents and replaces the file
    // atomically; the paths are written Base64-encoded, the object keeps them
    // plain. A failure, the old file untouched, when it cannot be written.
    TResult<void, TFileFailure> SaveToFile(const QString& path) const;
    // The XML document that SaveToFile writes.
    void WriteToXml(pugi::xml_document& doc) const;

    // True when the last load found no usable file: the main window is placed
    // in the screen's centre; otherwise the system places it.
    bool CenterMainWindow() const { return FCenterMainWindow; }

    // Stored values.
    TWindowGeometry FMainWindow;
    std::array<TWindowGeometry, kSizedWindowCount> FWindowSizes; // width and height only
    std::array<std::optional<int>, kStoredPanelCount> FPanelSizes;
    std::array<QMap<int, int>, kStoredListViewCount> FColumnWidths; // column index -> width

    QString FLastPath;
    QString FLastFolderSelPath;
    bool FIncludeSubFolders = true;
    bool FRealtimePreview = true;
    TSortingSettings FSorting;
    bool FVSyncScrolling = true;
    bool FJumpToFirstChange = true;
    int FEditorFontSize = kDefaultEditorFontSize;
    bool FFileSearchSubFolders = false;
    QString FLastProfileImportPath;
    QString FLastProfileExportPath;
    // The folder of the CSV file chosen last in an action's CSV dialog.
    QString FLastCsvPath;
    // Not stored: processing stops after the selected action.
    bool FDebugMode = false;

    // Convenience access to the arrays by name.
    TWindowGeometry& WindowSize(TSizedWindow window) { return FWindowSizes[static_cast<int>(window)]; }
    const TWindowGeometry& WindowSize(TSizedWindow window) const { return FWindowSizes[static_cast<int>(window)]; }
    std::optional<int>& PanelSize(TStoredPanel panel) { return FPanelSizes[static_cast<int>(panel)]; }
    const std::optional<int>& PanelSize(TStoredPanel panel) const { return FPanelSizes[static_cast<int>(panel)]; }
    QMap<int, int>& ColumnWidths(TStoredListView list) { return FColumnWidths[static_cast<int>(list)]; }
    const QMap<int, int>& ColumnWidths(TStoredListView list) const { return FColumnWidths[static_cast<int>(list)]; }

private:
    bool FCenterMainWindow = true;
};

} // namespace pyrax
