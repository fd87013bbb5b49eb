#pragma once
// Where profiles live, how they are listed, and their import and export.
//
// Three places hold profiles: the user's profiles in the data folder's
// "Profiles" folder, one sub-folder per category; the example profiles beside
// the program, one set per language; and the shared folder that the options
// name. Listings are sorted by name (ignoring case, then exactly) and hold only
// profiles that the matching file-name routine can load again: the files
// directly inside a folder, never those of deeper sub-folders.
//
// A category or profile name is a single file name: an empty name, "." and
// "..", and a name with "/" or another character that no file name on every
// common system may hold give an empty path, so no name can reach outside its
// folder.
//
// Import and export copy with overwriting after the overwrite question, skip
// files that cannot be copied, and report the number copied (information box,
// only when at least one profile was copied; nothing in a command-line run).

#include "runtime/files/folders.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pyrax {

// Where a profile comes from. Ordinals and names are stored in the recently
// used profiles.
#define PYRAX_PROFILE_TYPE_MEMBERS(X) X(proUser) X(proSample) X(proParam) X(proHistory) X(proSecondary)
PYRAX_ENUM(TProfileType, PYRAX_PROFILE_TYPE_MEMBERS)

// ".PyxProfile".
QString ProfileExtension();

// Registers the store's German texts with the translation manager (also done at
// first use).
void RegisterProfileIOTexts();

// The translated name of the default category ("Allgemein").
QString GetDefaultCategoryName();
// True when `name` can name a category or a profile (see the header comment).
bool IsValidProfileName(const QString& name);

// The data folder's "Profiles/" folder.
QString GetProfilesFolder();
// Profile folder + category + "/"; empty for a name that is not valid.
QString GetCategoryFolder(const QString& category);
// The folder of the default category.
QString GetDefaultCategoryFolder();
// Category folder + name + ".PyxProfile"; empty when either name is not valid.
QString GetProfileFileName(const QString& category, const QString& name);
// The options' shared profile folder + "/" + name + ".PyxProfile"; empty when
// no shared folder is set or the name is not valid.
QString GetSecondaryProfileFileName(const QString& name);
// The example profiles of the current language: the language folder + "Profiles/".
QString GetSampleProfileFolder();
// Example folder + name + ".PyxProfile"; empty for a name that is not valid.
QString GetSampleProfileFileName(const QString& name);

// The category names (the profile folder's sub-folders), sorted by name. The
// profile folder is made when missing (an empty list when that fails); when it
// has no category, the default category's folder is made and listed.
QStringList GetCategories();
// The names without extension of the "*.PyxProfile" files directly in
// `folder`, sorted by name; empty when the folder does not exist.
QStringList GetProfileNames(const QString& folder);
// GetProfileNames of the category's folder (empty for an invalid name).
QStringList GetCategoryProfiles(const QString& category);
// GetProfileNames of the example profile folder.
QStringList GetSampleProfiles();
// GetProfileNames of the shared profile folder (empty when none is set).
QStringList GetSecondaryProfiles();

// The overwrite question with the apply-to-all box for the profile file
// `fileName`: Yes gives eacOverwrite, No eacSkip, Yes to all eacOverwriteAll,
// No to all eacSkipAll, anything else (Cancel, no box shown) eacCancel.
TExistsAction AskOverwriteProfileForAll(const QString& fileName);
// The same question with Yes and No only: eacOverwrite, eacSkip, else eacCancel.
TExistsAction AskOverwriteProfile(const QString& fileName);

// Copies `folder` with its sub-folders into the profile folder as a category of
// the same name ("*.PyxProfile" files only), asking before overwriting (with
// apply-to-all), and brings each copied profile to the current version.
// Reports and returns the number of profiles copied.
int ImportProfileFolder(const QString& folder);
// Copies each of `files` into `targetFolder` under its own name with the
// extension ".PyxProfile", deciding on existing targets with the standing
// answer of the apply-to-all question, and brings each copy to the current
// version. A file is never copied onto itself. Records the folder of the first
// file as the settings' last import folder. Reports and returns the count.
int ImportProfiles(const QStringList& files, const QString& targetFolder);
// Moves the profile file `source` to `target` (creating its folder). An
// existing target is replaced only after Yes to the plain question. Moving a
// file onto itself does nothing. True when the file was moved.
bool MoveProfile(const QString& source, const QString& target);
// Copies the category's folder into `targetFolder` as a sub-folder of the same
// name ("*.PyxProfile" files only, asking with apply-to-all). Reports and
// returns the count.
int ExportCategory(const QString& category, const QString& targetFolder);
// Copies one profile file into `targetFolder`; an existing target only after
// Yes to the plain question. Reports and returns the count (0 or 1).
int ExportProfile(const QString& fileName, const QString& targetFolder);
// ExportCategory for every category with one standing apply-to-all answer; one
// report with the total, which is returned.
int ExportAllProfiles(const QString& targetFolder);
// Copies each of `files` into `targetFolder` under its own name, deciding on
// existing targets as ImportProfiles does. Reports and returns the count.
int ExportProfiles(const QStringList& files, const QString& targetFolder);

} // namespace pyrax
