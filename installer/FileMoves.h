#pragma once
// The installer's work once the user asked for it: the fix's files are moved
// (not copied) from the current folder into the installed server's folder,
// the control-scale folders from their old place into the PostScript support
// folder, and a report says what failed.
//
// Order: the refusal when a control-scale folder is already in its new place
// (nothing moved); else the thirteen file moves in table order, each one
// rename that replaces its target and fails across file systems; then the two
// folder moves and the removal of their old root, and of the "Color" folder
// above it, when they are empty. Moves 1-7 and the folder moves are
// reported; 8-13 fail silently. A reported file this project does not make
// (the language libraries, "startup.ps") that is not in the current folder
// is named as not part of this build, not as a failure.

#include "InstallerServices.h"

#include <span>
#include <string>
#include <vector>

namespace mendrel {

struct FileMove {
    // Below the current folder, for the RedoRudar 12 and the DUD 11x0 build.
    const char* redorudar_source;
    const char* dud_source;
    // Below the install folder.
    const char* target;
    // The report's line when the move fails; null for a move not reported.
    const char* failure_line;
    // The report's line when a reported file the build does not make is not
    // there; null for the files the build makes.
    const char* not_built_line = nullptr;
};

std::span<const FileMove> file_moves();

inline constexpr char moving_files_text[] = "Moving Files, please wait.";
inline constexpr char install_successful_text[] = "Install Successful.";
inline constexpr char cmyk_folder_failed_line[] = "CMYKColorScales directory failed.\r\n";
inline constexpr char grey_folder_failed_line[] = "GrayscaleColorScales directory failed.\r\n";

// The refusal when control-scale folders are already in the PostScript
// folder: present names those folders as they are on disk, old_root where
// the install expects them.
std::string folders_in_place_text(const std::vector<std::string>& present,
                                  const std::string& old_root);

// Where the control-scale folders were kept before the fix: "Color/ControlScales"
// beside the server's folder when that folder is named after the product,
// else inside it.
std::string old_control_scale_root(const std::string& install_folder);

// Runs the work and answers the report to show; refused (when given) tells
// whether the install was refused with nothing moved.
std::string install_fix(const std::string& install_folder, bool redorudar_build,
                        const InstallerServices& services, bool* refused = nullptr);

} // namespace mendrel
