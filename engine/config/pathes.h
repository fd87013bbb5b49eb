#pragma once
// The data folder and the path of every file the program keeps there, the
// language folder with the example profiles beside the program, and the one
// message for a failed save.
//
// Data folder: the user's data folder (XDG data home), then "Pyrax/1.0.0/".
// Every folder path ends with "/".

#include "runtime/files/filefailure.h"
#include "runtime/system/result.h"
#include "runtime/system/translation.h"

#include <pugixml.hpp>

#include <QtCore/QString>

namespace pyrax {

struct TFiles {
    QString DefaultValues;             // data folder + "DefaultValues.xml"
    QString Options;                   // data folder + "Options.xml"
    QString Settings;                  // data folder + "Settings.xml"
    QString RecentlyUsedProfiles;      // data folder + "RecentlyUsedProfiles.xml"
    QString RecentlyUsedSearchFolders; // data folder + "RecentlyUsedSearchFolders.dat"
    QString RecentlyUsedSearchFilters; // data folder + "RecentlyUsedSearchFilters.dat"
};

struct TFolders {
    QString Profiles;       // data folder + "Profiles/"
    QString ProfileSamples; // language folder + "Profiles/" (the example profiles)
    QString Backups;        // data folder + "Backups/"
};

struct TPathes {
    TFiles OfFile;
    TFolders OfFolder;
};

// Every file and folder path of the program, for the current language.
TPathes GetPathes();

// The user's data folder + "Pyrax/".
QString GetAppDataFolder();
// GetAppDataFolder() + "1.0.0/": where options, settings, profiles and backups live.
QString GetDataFolder();
// The folder of the program file, with a trailing "/".
QString GetProgramFolder();
// The command that starts the program: the launcher "pyrax" in the program's
// folder when it is there (app/launcher.cpp), else the program file itself.
QString GetProgramCommand();

// Program folder + "Languages/" + "lngDe" or "lngEn" + "/".
QString GetLanguageFolder(TLanguageType language);
// The same for the program's language: the program-wide options' language;
// before they exist, the language of the options file when it records a
// chosen one, else the system's language.
QString GetLanguageFolder();

// Creates the folder of `path` with all missing parents and writes `doc` there
// atomically: UTF-8 without byte-order mark, indented, with an XML
// declaration. Every write is checked before the new file replaces the old
// one, so a full disk or a size limit leaves the old file whole. A failure
// saying why when the folder cannot be created or the file cannot be written.
TResult<void, TFileFailure> SaveDataXmlFile(const pugi::xml_document& doc, const QString& path);

// Registers the save-error texts with the translation manager (also done at
// the first message).
void RegisterSaveErrorTexts();
// Outside a command-line run, shows the translated error "Beim Speichern ist
// ein Fehler aufgetreten! ... Schreibrechte hat!" with an OK button (a failed
// save of default settings or of a profile).
void ShowSaveError();
// The same with the options window's text, which also proposes choosing
// another folder (a failed save of the options).
void ShowOptionsSaveError();

} // namespace pyrax
