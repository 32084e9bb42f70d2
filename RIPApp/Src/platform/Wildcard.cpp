/*
 * Folds the name and the pattern, tries a plain glob, and only when that fails applies the extra
 * rules for patterns ending in ".*" or ".".
 */
#include "platform/Wildcard.h"

#include "platform/Unicode.h"

#include <string>

namespace platform {
namespace {

// Iterative glob with one point of return for the last "*".
bool glob(std::wstring_view name, std::wstring_view pattern) {
    size_t n = 0, p = 0;
    size_t star = std::wstring_view::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            star_n = n;
        } else if (star != std::wstring_view::npos) {
            // Lets the last star take one more character and tries again from there.
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can match nothing, may remain.
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool matches_wildcard(std::wstring_view name, std::wstring_view pattern) {
    const std::wstring folded_name = fold_case(name);
    const std::wstring folded = fold_case(pattern);
    const std::wstring_view p(folded);
    if (glob(folded_name, p))
        return true;
    const bool has_extension = folded_name.find(L'.') != std::wstring::npos;
    // "README.*" does not match "readme" as a plain glob; without its ".*" it does.
    if (p.size() >= 2 && p.ends_with(L".*"))
        return !has_extension && glob(folded_name, p.substr(0, p.size() - 2));
    // "read*." matches "readme" but not "readme.txt".
    if (p.size() >= 2 && p.back() == L'.' && p[p.size() - 2] != L'.')
        return !has_extension && glob(folded_name, p.substr(0, p.size() - 1));
    return false;
}

} // namespace platform
