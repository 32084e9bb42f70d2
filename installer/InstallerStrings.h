#pragma once
// The installer's string table (its English block), by resource id.

#include <string>

namespace mendrel {

inline constexpr int ids_frame_title = 200;
inline constexpr int ids_not_completed = 290;
inline constexpr int ids_not_installed = 295;
inline constexpr int ids_already_present = 296;
inline constexpr int ids_close_server = 297;
inline constexpr int ids_install_button = 1100;
inline constexpr int ids_exit_button = 1101;
inline constexpr int ids_intro_redorudar = 2000;
inline constexpr int ids_intro_dud = 2001;
inline constexpr int ids_app_title = 57344;
inline constexpr int ids_folders_in_place = 57345;

// The text of an id; "" for an id the table does not hold.
std::string installer_string(int id);

} // namespace mendrel
