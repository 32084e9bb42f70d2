#pragma once
// The folders of the system the server names, on this platform:
//
//   the user's application-data folder   $XDG_DATA_HOME, else ~/.local/share
//
// Each is an absolute path without a trailing "/"; nothing is created.

#include <string>

namespace platform {

// "" when neither XDG_DATA_HOME (absolute) nor the home folder is known.
std::wstring user_data_folder();

} // namespace platform
