#pragma once
// The program's own fixed texts (its string table), as against the catalogue
// texts of the chosen language.

namespace app_text {

inline constexpr const wchar_t* application_name = L"Varonyx Professional Server";
// The queue window's title, by which a second start finds the first.
inline constexpr const wchar_t* queue_window_title = L"Job Queue - Varonyx Professional Server";
inline constexpr const wchar_t* already_running =
    L"Note: you are already running the Varonyx Professional Server.";
inline constexpr const wchar_t* initialization_failed =
    L"System initialization failed.  The exception message was: \r\n";
inline constexpr const wchar_t* system_error_during_initialization =
    L"System error during initialization:\r\n";
// Followed by the missing parts' names, then a full stop.
inline constexpr const wchar_t* window_services_missing =
    L"The server cannot start: this build lacks ";

} // namespace app_text
