#pragma once
// The user's profile: window places, column widths and other state that
// belongs to the person at the server rather than to the server, in sections
// of named values under the program's key of the current user in the
// registry store. Most of it lives in the section "Settings".
//
// Reads answer the default when the value is missing or the store cannot be
// reached; writes answer false then. Any thread, though the windows use it
// on theirs.

#include "Win/layer/Rect.h"

#include <cstdint>
#include <string>

namespace ui {

// Under HKEY_CURRENT_USER; each section is a key below it.
inline constexpr const wchar_t* profile_key =
    L"Software\\Brenlow Vistrel Graphics\\Varonyx Professional Server";
inline constexpr const wchar_t* settings_section = L"Settings";

int32_t get_profile_int(const std::wstring& section, const std::wstring& entry,
                        int32_t default_value);
bool write_profile_int(const std::wstring& section, const std::wstring& entry, int32_t value);
std::wstring get_profile_string(const std::wstring& section, const std::wstring& entry,
                                const std::wstring& default_value);
bool write_profile_string(const std::wstring& section, const std::wstring& entry,
                          const std::wstring& value);
// False when the value was not there.
bool delete_profile_value(const std::wstring& section, const std::wstring& entry);

// A window's place as four values of the section "Settings": prefix followed
// by "Left", "Top", "Width" and "Height". Missing values take those of
// defaults; with clamp, a negative left or top becomes 0.
Rect read_window_placement(const std::wstring& prefix, const Rect& defaults, bool clamp);
void write_window_placement(const std::wstring& prefix, const Rect& place);

} // namespace ui
