/*
 * Reads and writes the user's settings in the data folder's settings file and keeps one
 * program-wide instance. Reading goes element by element through helpers that give an empty
 * optional for a missing or unfit value; Take copies only values that are present, so a partial or
 * damaged file changes only what it actually holds. Plain switches go through the property table,
 * using one name list for each XML group. Geometry, column widths and the Base64 history paths are
 * handled by hand. Writing rebuilds the whole document and hands it to SaveDataXmlFile; loading
 * also sets CenterMainWindow and clears history paths that are no longer folders.
 */
#include "engine/config/settings.h"

#include "engine/config/pathes.h"
#include "runtime/storage/base64.h"

#include <QtCore/QFileInfo>

#include <limits>
#include <memory>
#include <string_view>
#include <utility>

namespace pyrax {

namespace {

// Indexed like TSizedWindow, because FWindowSizes[w] pairs with kWindowElements[w] both when
// reading and when writing.
constexpr std::array<const char*, kSizedWindowCount> kWindowElements = {
    "FolderSelectionWindow", "ProfileWindow", "ExceptionInfoWindow", "FileFilterWindow", "TasksWindow",
};
// Each panel's element and the name of its one stored size.
constexpr std::array<std::pair<const char*, const char*>, kStoredPanelCount> kPanelElements = { {
    { "ActionListPanel", "Width" },
    { "FileFilterPanel", "Width" },
    { "MemoPanel", "Width" },
    { "ActionPanel", "Height" },
} };
// Indexed like TStoredListView. Each column's element is a prefix plus its index, e.g.
// "LvFiles_Col3". No prefix starts another, so a name matches at most one list.
constexpr std::array<const char*, kStoredListViewCount> kListViewPrefixes = {
    "LvExceptionInfo_Col",
    "LvFiles_Col",
    "LvFilteredFiles_Col",
    "LvOutputFiles_Col",
};
// The history's paths, in storing order around "FileSearchSubFolders".
constexpr std::array<const char*, 5> kHistoryPaths = {
    "LastPath", "LastFolderSelPath", "LastProfileImportPath", "LastProfileExportPath", "LastCsvPath",
};

// The property-table names that are read and written under <General>; SortingNames go against
// FSorting instead of the settings object.
const QStringList& GeneralNames()
{
    static const QStringList names = { QStringLiteral("RealtimePreview"), QStringLiteral("IncludeSubFolders") };
    return names;
}

const QStringList& SortingNames()
{
    static const QStringList names = { QStringLiteral("Kind"), QStringLiteral("Direction"),
                                       QStringLiteral("NumbersByValue"), QStringLiteral("IgnoreLeadingZeros") };
    return names;
}

const QStringList& PreviewNames()
{
    static const QStringList names = { QStringLiteral("VSyncScrolling"), QStringLiteral("JumpToFirstChange"),
                                       QStringLiteral("EditorFontSize") };
    return names;
}

// Font sizes beyond this are no font size a user set.
constexpr int kMaxEditorFontSize = 400;

// Owner of the program-wide settings. Instance hands out the raw pointer, which is no longer valid
// after FreeInstance or after the next CreateInstance.
std::unique_ptr<TSettings>& ProgramSettings()
{
    static std::unique_ptr<TSettings> instance;
    return instance;
}

pugi::xml_node Child(pugi::xml_node node, const char* name)
{
    return node ? node.child(name) : pugi::xml_node();
}

// The integer in the child element `name`, or nothing when it is missing or
// no integer that an int holds.
std::optional<int> ReadInt(pugi::xml_node node, const char* name)
{
    const pugi::xml_node element = Child(node, name);
    if (!element)
        return std::nullopt;
    const auto number = IntegerFromText(XmlText(element));
    // A value outside int's range, such as 3000000000 when IntegerFromText yields it, is treated
    // as missing instead of being cut down by the cast.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*number);
}

// ReadInt, taken only when above 0 (a size).
std::optional<int> ReadSize(pugi::xml_node node, const char* name)
{
    const auto value = ReadInt(node, name);
    // "0" or "-5" gives nothing, so the target keeps its current size.
    return value && *value > 0 ? value : std::nullopt;
}

// A missing value never clears the target; it only leaves it as it was.
void Take(std::optional<int>& target, std::optional<int> value)
{
    if (value)
        target = value;
}

// A missing value writes no element at all, so reading the file back leaves the value missing
// again.
void WriteInt(pugi::xml_node node, const char* name, const std::optional<int>& value)
{
    if (value)
        SetXmlText(node.append_child(name), QString::number(*value));
}

void ReadMainWindow(pugi::xml_node element, TWindowGeometry& geometry)
{
    if (!element)
        return;
    if (const pugi::xml_node state = Child(element, "WindowState")) {
        // An unknown state name is ignored and the previous State stays. The maximized check below
        // then uses that previous State.
        if (auto value = EnumFromName<TWindowState>(XmlText(state))) {
            // The program never starts minimized.
            geometry.State = *value == TWindowState::wsMinimized ? TWindowState::wsNormal : *value;
        }
    }
    // A maximized window keeps its own normal bounds.
    if (geometry.State == TWindowState::wsMaximized)
        return;
    Take(geometry.Left, ReadInt(element, "Left"));
    Take(geometry.Top, ReadInt(element, "Top"));
    Take(geometry.Width, ReadSize(element, "Width"));
    Take(geometry.Height, ReadSize(element, "Height"));
}

// The column index of an element named `prefix` followed by decimal digits.
std::optional<int> ColumnIndex(const char* name, const char* prefix)
{
    const QByteArrayView n(name);
    const QByteArrayView p(prefix);
    // Requires the prefix and one to three trailing characters, which must all be digits, so the
    // index stays at most 999 and cannot overflow: "LvFiles_Col12" gives 12, "LvFiles_Col007"
    // gives 7, while "LvFiles_Col" and "LvFiles_Col1000" give nothing.
    if (!n.startsWith(p) || n.size() == p.size() || n.size() - p.size() > 3)
        return std::nullopt;
    int index = 0;
    for (char c : n.sliced(p.size())) {
        if (c < '0' || c > '9')
            return std::nullopt;
        index = index * 10 + (c - '0');
    }
    return index;
}

void ReadListViews(pugi::xml_node element, TSettings& settings)
{
    if (!element)
        return;
    for (pugi::xml_node column = element.first_child(); column; column = column.next_sibling()) {
        // Comments and text between the column elements are skipped.
        if (column.type() != pugi::node_element)
            continue;
        for (int list = 0; list < kStoredListViewCount; ++list) {
            const auto index = ColumnIndex(column.name(), kListViewPrefixes[list]);
            if (!index || *index > TSettings::kMaxColumnIndex)
                continue;
            // A width of 0 is kept, while negative widths are dropped. With duplicate elements,
            // the later one wins.
            if (const auto width = ReadInt(column, "Width"); width && *width >= 0)
                settings.FColumnWidths[list][*index] = *width;
        }
    }
}

// Index i follows the order of kHistoryPaths; every index from 4 upward gives FLastCsvPath.
QString* HistoryPath(TSettings& settings, int i)
{
    switch (i) {
    case 0:
        return &settings.FLastPath;
    case 1:
        return &settings.FLastFolderSelPath;
    case 2:
        return &settings.FLastProfileImportPath;
    case 3:
        return &settings.FLastProfileExportPath;
    default:
        return &settings.FLastCsvPath;
    }
}

const QString& HistoryPath(const TSettings& settings, int i)
{
    // Reuses the mutable overload; the result is only read.
    return *HistoryPath(const_cast<TSettings&>(settings), i);
}

} // namespace

// An out-of-range size falls back to the default: 0 or 500 both give 10.
TSettings::TSettings(int editorFontSize)
    : FEditorFontSize(editorFontSize >= 1 && editorFontSize <= kMaxEditorFontSize ? editorFontSize
                                                                                  : kDefaultEditorFontSize)
{
}

const TPropertyTable& TSettings::PropertyTable()
{
    using C = TSettings;
    static const TPropertyTable table(u"TSettings",
                                      {
                                          Property("RealtimePreview", &C::FRealtimePreview),
                                          Property("IncludeSubFolders", &C::FIncludeSubFolders),
                                          Property("FileSearchSubFolders", &C::FFileSearchSubFolders),
                                          Property("VSyncScrolling", &C::FVSyncScrolling),
                                          Property("JumpToFirstChange", &C::FJumpToFirstChange),
                                          Property<C>(
                                              "EditorFontSize", [](const C& o) { return o.FEditorFontSize; },
                                              [](C& o, int size) {
                                                  // A size outside 1..400 read from the file is
                                                  // ignored, and the current size stays.
                                                  if (size >= 1 && size <= kMaxEditorFontSize)
                                                      o.FEditorFontSize = size;
                                              }),
                                      });
    return table;
}

TSettings* TSettings::Instance()
{
    return ProgramSettings().get();
}

TSettings& TSettings::CreateInstance(int editorFontSize)
{
    ProgramSettings() = std::make_unique<TSettings>(editorFontSize);
    return *ProgramSettings();
}

void TSettings::FreeInstance()
{
    ProgramSettings().reset();
}

TXmlLoadResult TSettings::Load()
{
    return LoadFromFile(GetPathes().OfFile.Settings);
}

TXmlLoadResult TSettings::LoadFromFile(const QString& path)
{
    pugi::xml_document doc;
    TXmlLoadResult result = LoadXmlFile(path, doc).Reason();
    if (result == TXmlLoadResult::xlrLoaded && !ReadFromXml(doc))
        result = TXmlLoadResult::xlrMalformed;
    // Any result other than loaded, malformed included, asks for a centred main window.
    FCenterMainWindow = result != TXmlLoadResult::xlrLoaded;
    // A remembered folder that is gone would only open dialogs elsewhere.
    for (int i = 0; i < int(kHistoryPaths.size()); ++i) {
        QString& p = *HistoryPath(*this, i);
        // Runs after every load, failed ones included, so paths set before loading are checked
        // too; a path that does not exist is not a folder and is cleared.
        if (!p.isEmpty() && !QFileInfo(p).isDir())
            p.clear();
    }
    return result;
}

bool TSettings::ReadFromXml(const pugi::xml_document& doc)
{
    const pugi::xml_node root = FirstChildElement(doc);
    // Returns before touching any member, so a foreign document changes nothing.
    if (!root || std::string_view(root.name()) != "Settings")
        return false;

    const pugi::xml_node positions = root.child("PositionsAndDimensions");
    ReadMainWindow(Child(positions, "MainWindow"), FMainWindow);
    for (int w = 0; w < kSizedWindowCount; ++w) {
        const pugi::xml_node element = Child(positions, kWindowElements[w]);
        Take(FWindowSizes[w].Width, ReadSize(element, "Width"));
        Take(FWindowSizes[w].Height, ReadSize(element, "Height"));
    }
    for (int p = 0; p < kStoredPanelCount; ++p)
        Take(FPanelSizes[p], ReadSize(Child(positions, kPanelElements[p].first), kPanelElements[p].second));

    ReadListViews(root.child("ListViews"), *this);
    ReadPropertiesFromXml(root.child("General"), *this, GeneralNames());
    ReadPropertiesFromXml(root.child("Sorting"), FSorting, SortingNames());

    const pugi::xml_node history = root.child("History");
    // A path whose Base64 fails to decode keeps its previous value.
    for (int i = 0; i < int(kHistoryPaths.size()); ++i) {
        const pugi::xml_node element = Child(history, kHistoryPaths[i]);
        if (!element)
            continue;
        bool ok = false;
        const QString path = DecodeBase64(XmlText(element), &ok);
        if (ok)
            *HistoryPath(*this, i) = path;
    }
    // This switch is stored inside <History>, not under <General>.
    ReadPropertyFromXml(history, *this, u"FileSearchSubFolders");
    ReadPropertiesFromXml(root.child("Preview"), *this, PreviewNames());
    return true;
}

void TSettings::WriteToXml(pugi::xml_document& doc) const
{
    // Clears any earlier content so that the document holds only the one Settings root written
    // below.
    doc.reset();
    pugi::xml_node root = doc.append_child("Settings");

    pugi::xml_node positions = root.append_child("PositionsAndDimensions");
    pugi::xml_node main = positions.append_child("MainWindow");
    WriteInt(main, "Left", FMainWindow.Left);
    WriteInt(main, "Top", FMainWindow.Top);
    WriteInt(main, "Width", FMainWindow.Width);
    WriteInt(main, "Height", FMainWindow.Height);
    if (FMainWindow.State)
        SetXmlText(main.append_child("WindowState"), EnumToName(*FMainWindow.State));
    for (int w = 0; w < kSizedWindowCount; ++w) {
        pugi::xml_node element = positions.append_child(kWindowElements[w]);
        WriteInt(element, "Width", FWindowSizes[w].Width);
        WriteInt(element, "Height", FWindowSizes[w].Height);
    }
    for (int p = 0; p < kStoredPanelCount; ++p)
        WriteInt(positions.append_child(kPanelElements[p].first), kPanelElements[p].second, FPanelSizes[p]);

    pugi::xml_node lists = root.append_child("ListViews");
    for (int list = 0; list < kStoredListViewCount; ++list) {
        for (auto it = FColumnWidths[list].cbegin(); it != FColumnWidths[list].cend(); ++it) {
            // Keys outside 0..255 are left out, the same range that reading accepts.
            if (it.key() < 0 || it.key() > kMaxColumnIndex)
                continue;
            const QByteArray name = QByteArray(kListViewPrefixes[list]) + QByteArray::number(it.key());
            WriteInt(lists.append_child(name.constData()), "Width", it.value());
        }
    }

    WritePropertiesToXml(root.append_child("General"), *this, GeneralNames());
    WritePropertiesToXml(root.append_child("Sorting"), FSorting, SortingNames());

    // Paths are written encoded; the object keeps them plain for the rest of the run.
    pugi::xml_node history = root.append_child("History");
    const auto writePath = [&](int i) {
        SetXmlText(history.append_child(kHistoryPaths[i]), EncodeBase64(HistoryPath(*this, i)));
    };
    // The order matches the existing layout; reading finds each element by name, so the order does
    // not matter to ReadFromXml.
    writePath(0);
    writePath(1);
    WritePropertyToXml(history, *this, u"FileSearchSubFolders");
    writePath(2);
    writePath(3);
    writePath(4);

    WritePropertiesToXml(root.append_child("Preview"), *this, PreviewNames());
}

bool TSettings::Save() const
{
    // Reduces the result to a bool and drops the reason; use SaveToFile to get it.
    return SaveToFile(GetPathes().OfFile.Settings).Ok();
}

TResult<void, TFileFailure> TSettings::SaveToFile(const QString& path) const
{
    pugi::xml_document doc;
    WriteToXml(doc);
    return SaveDataXmlFile(doc, path);
}

} // namespace pyrax
