#pragma once
// The command line's switch names and the rule that tells a run without a
// window from the window's start, on the arguments' bytes and without Qt: the
// launcher (app/launcher.cpp) decides with it before the program is loaded.
// TParamManager takes its switch names from here, and SortCommandLine
// follows the same rule on the arguments as texts.

#include <array>
#include <cstddef>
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

// Whether `name` is a switch's name (exactly, letter case counting).
constexpr bool IsSwitchName(std::string_view name)
{
    for (const std::string_view valued : kValuedSwitchNames)
        if (name == valued)
            return true;
    for (const std::string_view flag : kFlagSwitchNames)
        if (name == flag)
            return true;
    return false;
}

// Whether the `count` arguments (without the program's name) start a run
// without a window: not exactly one argument that ends in ".PyxProfile" (in
// any letter case; that opens the window with the profile), and at least
// one that begins with "-", or with "/" and a switch's name after it.
constexpr bool StartsRunWithoutWindow(int count, const char* const* arguments)
{
    constexpr std::string_view kProfileEnding = ".pyxprofile";
    if (count == 1) {
        const std::string_view only = arguments[0];
        if (only.size() >= kProfileEnding.size()) {
            bool profile = true;
            const std::string_view ending = only.substr(only.size() - kProfileEnding.size());
            for (std::size_t i = 0; i < ending.size() && profile; ++i) {
                const char c = ending[i];
                profile = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == kProfileEnding[i];
            }
            if (profile)
                return false;
        }
    }
    for (int i = 0; i < count; ++i) {
        const std::string_view argument = arguments[i];
        if (argument.starts_with('-') || (argument.starts_with('/') && IsSwitchName(argument.substr(1))))
            return true;
    }
    return false;
}

} // namespace pyrax
