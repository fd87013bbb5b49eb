#pragma once
// The two "Bearbeiten" menus of the profile overview, built from what is
// chosen: which commands a state offers is decided here, apart from the
// widgets, and the overview runs the command of the chosen number.

#include "kit/buttons/pmitemdata.h"

#include <QtCore/QStringList>

namespace pyrax {

// The commands of the category menu, by their numbers.
enum TCategoryCommand {
    ccNew = 0,
    ccRename = 1,
    ccDelete = 2,
    ccImport = 3,
    ccExport = 4,
    ccExportAll = 5,
    ccShow = 6
};
// The commands of the profile menu; "move into category k" is kMoveFirst + k.
enum TProfileCommand { pcRename = 0, pcDelete = 1, pcImport = 2, pcExport = 3, pcExportAll = 4, pcShow = 5 };
inline constexpr int kMoveFirst = 1000;

// The pictures of the menus, in the overview's image list.
enum TOverviewImage { oimNew, oimRename, oimDelete, oimImport, oimExport, oimShow, oimMove, oimCount };

// What the menus depend on.
struct TOverviewMenuState {
    // The captions of the category list in order (the shared entry included).
    QStringList Entries;
    // The index of the shared entry in Entries; -1 when it is not listed.
    int SharedEntry = -1;
    // Whether the shared folder exists now.
    bool SharedFolderExists = false;
    // The chosen entry of the category list; -1 for none.
    int ChosenEntry = -1;
    // Exactly one profile is chosen.
    bool ProfileChosen = false;
    // The profile list holds profiles.
    bool HasProfiles = false;

    bool SharedChosen() const { return ChosenEntry >= 0 && ChosenEntry == SharedEntry; }
    bool EntryChosen() const { return ChosenEntry >= 0 && ChosenEntry < Entries.size(); }
};

// Registers the menus' German texts.
void RegisterOverviewMenuTexts();

// "Neu" always; "Umbenennen", "Löschen", "Importieren" and "Exportieren" for
// a chosen category that is not the shared entry; "Alle exportieren" and
// "Im Explorer zeigen" always ("Im Explorer zeigen" needs a chosen entry).
TPmItemDataList CategoryMenuItems(const TOverviewMenuState& state);

// "Umbenennen", "Löschen", "Exportieren" and "Im Explorer zeigen" for one
// chosen profile; "Importieren" for a chosen entry; "Alle exportieren" when
// the list holds profiles; "Verschiebe in Kategorie" for one chosen profile
// outside the shared entry, with one entry per category (captions as they
// are, numbered kMoveFirst + index): the profile's own category is shown
// disabled, so nothing is moved onto itself, and the shared entry is offered
// only while its folder exists.
TPmItemDataList ProfileMenuItems(const TOverviewMenuState& state);

} // namespace pyrax
