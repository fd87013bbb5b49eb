/*
 * Holds the user's options and moves them to and from an XML file. PropertyTable names the stored
 * fields, ReadFromXml and WriteToXml map the document to them, and LoadFromFile and SaveToFile add
 * the file step. The exclusion filter is derived state: only the constructor, LoadFromFile and
 * UpdateExclusionFilter rebuild it, and the text setters leave it alone. The program-wide instance
 * sits behind one function-local pointer that CreateInstance replaces and FreeInstance clears.
 */
#include "engine/config/options.h"

#include "engine/config/pathes.h"
#include "runtime/encodings/ansi.h"
#include "runtime/storage/base64.h"

#include <limits>
#include <memory>

namespace pyrax {

namespace {

constexpr std::uint32_t kUtf8CodePage = 65001;

std::unique_ptr<TOptions>& ProgramOptions()
{
    // Starts null, so Instance returns null until CreateInstance has run.
    static std::unique_ptr<TOptions> instance;
    return instance;
}

} // namespace

TOptions::TOptions()
{
    // With the defaults no exclusion is active, so both mask lists start empty.
    UpdateExclusionFilter();
}

const TPropertyTable& TOptions::PropertyTable()
{
    using C = TOptions;
    // The table is built on the first call, and the order here is the order of the elements under
    // "General".
    static const TPropertyTable table(u"TOptions", {
                                                       Property("LanguageType", &C::FLanguageType),
                                                       Property("LanguageChosen", &C::FLanguageChosen),
                                                       Property("CheckForUpdates", &C::FCheckForUpdates),
                                                       Property("LimitBackups", &C::FLimitBackups),
                                                       Property<C>(
                                                           "MaxBackups", [](const C& o) { return o.FMaxBackups; },
                                                           [](C& o, int count) {
                                                               // A count below 1 is ignored and the field keeps its
                                                               // value: reading "0" leaves 20.
                                                               if (count >= 1)
                                                                   o.FMaxBackups = count;
                                                           }),
                                                       Property("ConfirmBackupDeletion", &C::FConfirmBackupDeletion),
                                                       Property("ConfirmClearActionList", &C::FConfirmClearActionList),
                                                       Property("DefaultTextEditor", &C::FDefaultTextEditor),
                                                       Property("ActiveExclusions", &C::FActiveExclusions),
                                                       Property("ExcludedFolders", &C::FExcludedFolders),
                                                       Property("ExcludedFiles", &C::FExcludedFiles),
                                                       Property("AnsiAsUtf8", &C::FAnsiAsUtf8),
                                                       Property("StartWithFilesTab", &C::FStartWithFilesTab),
                                                       Property("SecondaryProfilePath", &C::FSecondaryProfilePath),
                                                   });
    return table;
}

QStringList TOptions::GetPropertiesToSerialize() const
{
    return PropertyTable().WrittenNames();
}

TOptions* TOptions::Instance()
{
    return ProgramOptions().get();
}

TOptions& TOptions::CreateInstance()
{
    // Assigning destroys any earlier instance, so pointers taken from Instance before this call
    // must not be used afterwards.
    ProgramOptions() = std::make_unique<TOptions>();
    return *ProgramOptions();
}

void TOptions::FreeInstance()
{
    ProgramOptions().reset();
}

const void* TOptions::InstanceHolder()
{
    return &ProgramOptions();
}

TXmlLoadResult TOptions::Load()
{
    return LoadFromFile(GetPathes().OfFile.Options);
}

TXmlLoadResult TOptions::LoadFromFile(const QString& path)
{
    pugi::xml_document doc;
    TXmlLoadResult result = LoadXmlFile(path, doc).Reason();
    // A document with another root is no options file: it is ignored like a
    // malformed one.
    if (result == TXmlLoadResult::xlrLoaded && !ReadFromXml(doc))
        result = TXmlLoadResult::xlrMalformed;
    // This runs whatever the result, so the filter follows the mask fields even when nothing could
    // be read.
    UpdateExclusionFilter();
    return result;
}

bool TOptions::ReadFromXml(const pugi::xml_document& doc)
{
    const pugi::xml_node root = FirstChildElement(doc);
    // The root is checked first, so a document with another root changes no field, not even the
    // version.
    if (!root || QString::fromUtf8(root.name()) != u"Options")
        return false;
    const pugi::xml_node version = ChildElement(ChildElement(root, u"Info"), u"Version");
    if (version) {
        // Only an integer from 0 to the int maximum is taken; anything else keeps FVersion as it
        // was.
        if (const auto number = IntegerFromText(XmlText(version));
            number && *number >= 0 && *number <= std::numeric_limits<int>::max())
            FVersion = static_cast<int>(*number);
    }
    ReadSerializableFromXml(ChildElement(root, u"General"), *this);
    return true;
}

void TOptions::WriteToXml(pugi::xml_document& doc) const
{
    // Clearing first means the output holds only this root, whatever doc held before.
    doc.reset();
    pugi::xml_node root = doc.append_child("Options");
    pugi::xml_node version = root.append_child("Info").append_child("Version");
    // Writes kOptionsVersion rather than FVersion, so a file read as version 7 is saved as 1.
    SetXmlText(version, QString::number(kOptionsVersion));
    WriteSerializableToXml(root.append_child("General"), *this);
}

bool TOptions::Save() const
{
    return SaveToFile(GetPathes().OfFile.Options).Ok();
}

TResult<void, TFileFailure> TOptions::SaveToFile(const QString& path) const
{
    pugi::xml_document doc;
    WriteToXml(doc);
    return SaveDataXmlFile(doc, path);
}

std::uint32_t TOptions::GetDefaultCodePage() const
{
    return FAnsiAsUtf8 ? kUtf8CodePage : SystemAnsiCodePage();
}

void TOptions::UpdateExclusionFilter()
{
    FExclusionFilter.UpdateFolders(FActiveExclusions, FExcludedFolders);
    FExclusionFilter.UpdateFiles(FActiveExclusions, FExcludedFiles);
}

QString TOptions::ExcludedFoldersText() const
{
    return DecodeBase64(FExcludedFolders);
}

void TOptions::SetExcludedFoldersText(const QString& masks)
{
    // Only the Base64 text changes here; the filter keeps the old masks until
    // UpdateExclusionFilter runs.
    FExcludedFolders = EncodeBase64(masks);
}

void TOptions::SetExcludedFilesText(const QString& masks)
{
    FExcludedFiles = EncodeBase64(masks);
}

} // namespace pyrax
