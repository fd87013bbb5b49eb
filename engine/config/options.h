#pragma once
// The user's options, as the options window edits them: language, update
// check, backups, confirmations, exclusions, default code page, start tab and
// the shared profile folder. Stored in "Options.xml" in the data folder:
//
//   <Options>
//     <Info><Version>1</Version></Info>
//     <General><LanguageType>lngDe</LanguageType> ... one element per stored
//       property, in storing order ... </General>
//   </Options>
//
// The exclusion masks are held and stored as Base64 text; the other texts are
// plain. The program-wide instance is created at start-up (before the
// settings) and read by worker threads (the default code page) only while no
// one changes it: the options window edits a copy and assigns it back.

#include "engine/config/exclusionfilter.h"
#include "runtime/storage/properties.h"
#include "runtime/storage/xml.h"
#include "runtime/system/translation.h"

#include <QtCore/QString>

#include <cstdint>

namespace pyrax {

class TOptions : public IAmXmlSerializable {
public:
    // The version that Save writes into "Info".
    static constexpr int kOptionsVersion = 1;
    // The number of backups kept by default when limiting them.
    static constexpr int kDefaultMaxBackups = 20;

    // The defaults: German not yet chosen, 20 backups, UTF-8 as default code page.
    TOptions();

    // The stored properties, in storing order (the order of the fields below).
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
    // The stored properties in storing order (the table's order).
    QStringList GetPropertiesToSerialize() const override;

    // Copies every value, the exclusion filter included.
    void Assign(const TOptions& source) { *this = source; }

    // The program-wide options; null before CreateInstance and after FreeInstance.
    static TOptions* Instance();
    // Creates the program-wide options with their defaults (replacing any).
    static TOptions& CreateInstance();
    // Frees the program-wide options.
    static void FreeInstance();
    // Where the program-wide options are held: the same for the whole life of
    // the code that holds them, also while there are none.
    static const void* InstanceHolder();

    // Reads the options file of the data folder (see LoadFromFile).
    TXmlLoadResult Load();
    // Reads "Version" from "Info" and the stored properties from "General" by
    // name: a missing element or a value that does not fit keeps the current
    // value. A missing, unreadable or malformed file changes nothing. Then
    // rebuilds the exclusion filter. Answers how the file was read.
    TXmlLoadResult LoadFromFile(const QString& path);

    // Writes the options file of the data folder (see SaveToFile).
    bool Save() const;
    // Creates the file's folder with all missing parents and replaces the file
    // atomically. A failure, the old file untouched, when the folder cannot be
    // created or the file cannot be written; reports nothing itself (the
    // options window shows ShowOptionsSaveError).
    TResult<void, TFileFailure> SaveToFile(const QString& path) const;

    // The XML document that SaveToFile writes.
    void WriteToXml(pugi::xml_document& doc) const;
    // Reads a document as LoadFromFile does; false (nothing changed) when its
    // root is not "Options".
    bool ReadFromXml(const pugi::xml_document& doc);

    // 65001 (UTF-8) when AnsiAsUtf8 is on, else the system's ANSI code page.
    std::uint32_t GetDefaultCodePage() const;

    // Rebuilds the exclusion filter from ActiveExclusions and the two mask texts.
    void UpdateExclusionFilter();
    // The exclusion filter as last rebuilt.
    const TExclusionFilter& ExclusionFilter() const { return FExclusionFilter; }

    // The folder masks as plain text (one per line); sets them from plain text.
    QString ExcludedFoldersText() const;
    void SetExcludedFoldersText(const QString& masks);
    // Sets the file masks from plain text (one per line).
    void SetExcludedFilesText(const QString& masks);

    // The version read from the file ("Info"); kOptionsVersion at creation.
    int Version() const { return FVersion; }

    // Stored properties (in storing order).
    TLanguageType FLanguageType = TLanguageType::lngDe;
    // False until the user chose a language, so that the options window can
    // propose the system's language on a fresh installation.
    bool FLanguageChosen = false;
    bool FCheckForUpdates = false;
    bool FLimitBackups = false;
    // Backups kept when limiting them; reading ignores a count below 1.
    int FMaxBackups = kDefaultMaxBackups;
    bool FConfirmBackupDeletion = true;
    bool FConfirmClearActionList = true;
    QString FDefaultTextEditor;
    TActiveExclusions FActiveExclusions;
    QString FExcludedFolders; // Base64 text of the folder masks
    QString FExcludedFiles;   // Base64 text of the file masks
    bool FAnsiAsUtf8 = true;
    bool FStartWithFilesTab = false;
    QString FSecondaryProfilePath;

private:
    int FVersion = kOptionsVersion;
    TExclusionFilter FExclusionFilter;
};

} // namespace pyrax
