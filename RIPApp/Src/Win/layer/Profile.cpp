/*
 * Keeps single named values in the registry, one key per section, and builds a window's stored
 * rectangle from four of them. Each call opens the section's key afresh through open_section and
 * holds nothing between calls, so calls depend on no earlier one.
 */
#include "Win/layer/Profile.h"

#include "foundation/CKey.h"

#include <algorithm>

namespace ui {
namespace {

// Opens the section's key; false when the registry store cannot be reached.
bool open_section(CKey& key, const std::wstring& section) {
    // CKey reports a failed open by throwing. Turning that into false lets the callers chain the
    // open and the access with &&, so the value is not touched when the key did not open.
    try {
        key.open(platform::HKEY_CURRENT_USER, std::wstring(profile_key) + L"\\" + section);
        return true;
    } catch (CKey::Error) {
        return false;
    }
}

} // namespace

int32_t get_profile_int(const std::wstring& section, const std::wstring& entry,
                        int32_t default_value) {
    CKey key;
    int32_t value = default_value;
    // The result of get_value is not looked at: the default stands because value starts with it,
    // which relies on a failed read leaving value alone.
    if (open_section(key, section))
        key.get_value(entry, value);
    return value;
}

bool write_profile_int(const std::wstring& section, const std::wstring& entry, int32_t value) {
    CKey key;
    return open_section(key, section) && key.set_value(entry, value);
}

std::wstring get_profile_string(const std::wstring& section, const std::wstring& entry,
                                const std::wstring& default_value) {
    CKey key;
    std::wstring value;
    if (open_section(key, section) && key.get_string(entry, value))
        return value;
    return default_value;
}

bool write_profile_string(const std::wstring& section, const std::wstring& entry,
                          const std::wstring& value) {
    CKey key;
    return open_section(key, section) && key.set_string(entry, value);
}

bool delete_profile_value(const std::wstring& section, const std::wstring& entry) {
    CKey key;
    return open_section(key, section) && key.delete_value(entry);
}

Rect read_window_placement(const std::wstring& prefix, const Rect& defaults, bool clamp) {
    int left = get_profile_int(settings_section, prefix + L"Left", defaults.left);
    int top = get_profile_int(settings_section, prefix + L"Top", defaults.top);
    const int width = get_profile_int(settings_section, prefix + L"Width", defaults.width());
    const int height = get_profile_int(settings_section, prefix + L"Height", defaults.height());
    // Clamping comes after the reads, so defaults are clamped too. Only the position moves and the
    // size stays: Left -8 with Width 800 gives 0 to 800, not 0 to 792.
    if (clamp) {
        left = std::max(left, 0);
        top = std::max(top, 0);
    }
    return Rect::from_size(left, top, width, height);
}

void write_window_placement(const std::wstring& prefix, const Rect& place) {
    write_profile_int(settings_section, prefix + L"Left", place.left);
    write_profile_int(settings_section, prefix + L"Top", place.top);
    write_profile_int(settings_section, prefix + L"Width", place.width());
    write_profile_int(settings_section, prefix + L"Height", place.height());
}

} // namespace ui
