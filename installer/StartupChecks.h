#pragma once
// The installer's checks before it opens its window: the installed server is
// found through the value "Path" under its registry key, its program file
// must be free (the server not running), its version 3.1 without a newer fix,
// and its press model known by the PPD file in its "Plugins" folder.
//
//   "Path" missing, not a string, or no such file      295, end
//   program file held (the server runs)                297, end
//   version unreadable or not 3.1                      295, end
//   3.1, third part 0, model found                     window
//   3.1, third part 1, model found                     296, then window
//   3.1, third part 1, no model                        296, end
//   3.1, third part 2 or more                          296, end
//   3.1, third part 0, no model                        295, end
//
// A refusal is one message box captioned "InstallMendrel"; nothing is changed
// on disk or in the registry.

#include "InstallerServices.h"

#include <string>

namespace mendrel {

inline constexpr char server_key[] =
    "SOFTWARE\\Brenlow Vistrel Graphics\\Varonyx Professional Server";
inline constexpr char path_value[] = "Path";

enum PressModelBuild : int {
    no_model = -1,
    redorudar_12_build = 0,
    dud_11x0_build = 1,
};

struct StartupResult {
    bool open_window = false;
    // The server program's folder, without a final "/".
    std::string install_folder;
    int press_model = no_model;
};

StartupResult run_startup_checks(const InstallerServices& services);

// Everything of path before its last "/" or "\" (the whole path when it has
// neither).
std::string folder_of(const std::string& path);

} // namespace mendrel
