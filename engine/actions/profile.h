#pragma once
// The settings of a profile besides its actions: the file filter that the file
// list applies (criteria on file properties). One program-wide profile holds
// the current settings; the action list keeps its own copy while it saves or
// loads a profile file (serprofile.h).

#include "runtime/fileprops/filepropertyfilter.h"

#include <memory>

namespace pyrax {

// The file filter of a profile. Enabled and ExcludedCount are run-time state
// and never stored in a profile.
class TXTFilterList : public fileprops::TFilterItemList {
public:
    // Whether the file list applies the filter; false at creation.
    bool Enabled() const { return FEnabled; }
    // Switches the filter on or off.
    void SetEnabled(bool value) { FEnabled = value; }
    // How many files the filter excluded when the file lists were last filled.
    int ExcludedCount() const { return FExcludedCount; }
    // Records how many files the filter excluded.
    void SetExcludedCount(int value) { FExcludedCount = value; }

private:
    bool FEnabled = false;
    int FExcludedCount = 0;
};

// The settings of a profile.
class TProfile {
public:
    // The file filter (owned).
    TXTFilterList& FilterList() { return FFilterList; }
    const TXTFilterList& FilterList() const { return FFilterList; }

    // Replaces the own filter items by copies of the source's items; Enabled
    // and ExcludedCount stay as they are.
    void Assign(const TProfile& source);

    // The program-wide current profile; null before CreateInstance and after FreeInstance.
    static TProfile* Instance();
    // Creates (or replaces) the program-wide profile, empty and switched off.
    static TProfile& CreateInstance();
    // Frees the program-wide profile.
    static void FreeInstance();

private:
    TXTFilterList FFilterList;
};

} // namespace pyrax
