#pragma once
// What the installer decides at start-up and its window reads: the server's
// folder, the press model of its build, the language of the texts (always
// English), and whether the install dialog ended with OK.

#include "StartupChecks.h"

#include <string>

namespace mendrel {

struct InstallerState {
    std::string install_folder;
    int press_model = no_model;
    int language_index = 0;
    bool install_done = false;
};

} // namespace mendrel
