#pragma once
// How spot-colour names compare: ASCII letters fold to lower case, every
// other byte compares by its unsigned value, whatever the locale.

#include <algorithm>
#include <string_view>

namespace spot_names {

inline unsigned char folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Below, at or above zero as a is lower, equal or higher than b.
inline int compare(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (folded(a[i]) != folded(b[i]))
            return folded(a[i]) < folded(b[i]) ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

inline bool starts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && compare(text.substr(0, prefix.size()), prefix) == 0;
}

inline bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           compare(text.substr(text.size() - suffix.size()), suffix) == 0;
}

} // namespace spot_names
