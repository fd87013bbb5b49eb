#pragma once
// The command line's switch names (TParamManager's check and its sorting of
// a command line take them from here).

#include <array>
#include <string_view>

namespace pyrax {

// Switches that take a value, and switches that stand alone; written after
// "-" (or "--", or "/" for an exact name).
inline constexpr std::array<std::string_view, 4> kValuedSwitchNames = {
    "folderselectionlist",
    "textfile",
    "profilefilename",
    "profile",
};
inline constexpr std::array<std::string_view, 9> kFlagSwitchNames = {
    "addfilesonly",
    "addfoldersonly",
    "excludesubfolders",
    "dontuseprofilesettings",
    "onerrorskip",
    "onerrorabort",
    "nobackup",
    "help",
    "?",
};

} // namespace pyrax
