/*
 * Tests and repairs names character by character. One predicate, joining the nine forbidden
 * characters with the U+F020 to U+F027 range, serves both the check and make_legal_file_name, so a
 * name repaired there passes the check. The path and component tests apply sets of their own,
 * because separators and a drive colon are legal in some places only.
 */
#include "foundation/FileNames.h"

#include "foundation/PathNames.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr std::wstring_view illegal_chars = L"\\/:*?\"<>|";

bool is_mac_substitute(wchar_t c) {
    return c >= 0xF020 && c <= 0xF027;
}

bool is_refused(wchar_t c) {
    return is_mac_substitute(c) || illegal_chars.find(c) != std::wstring_view::npos;
}

} // namespace

const std::wstring& illegal_name_chars_text(bool display) {
    static const std::wstring checking(illegal_chars);
    static const std::wstring spaced = [] {
        std::wstring text;
        for (const wchar_t c : illegal_chars) {
            if (!text.empty())
                text += L"  ";
            text += c;
        }
        return text;
    }();
    return display ? spaced : checking;
}

// This set differs from the checking text: it adds semicolon and tab and leaves U+F020 to U+F027
// alone, so its result can still fail has_legal_name_chars.
void replace_illegal_name_chars(std::wstring& name) {
    constexpr std::wstring_view replaced = L"?\"/\\<>*|:;\t";
    for (auto& c : name)
        if (replaced.find(c) != std::wstring_view::npos)
            c = L'_';
}

bool has_legal_name_chars(const std::wstring& name) {
    return std::none_of(name.begin(), name.end(), is_refused);
}

void make_legal_file_name(std::wstring& name) {
    for (auto& c : name)
        if (is_refused(c))
            c = L'_';
}

bool is_legal_file_name(const std::wstring& path) {
    std::wstring folder, base, extension;
    split_path(path, folder, base, extension);
    if (!has_legal_name_chars(base + extension))
        return false;
    const size_t colon = folder.find(L':');
    // A folder part C:\a has its colon at index 1 and passes; AB:\a, with it at index 2, or a
    // second colon fails.
    if (colon != std::wstring::npos &&
        (colon != 1 || folder.find(L':', colon + 1) != std::wstring::npos))
        return false;
    return folder.find_first_of(L"*?\"<>|") == std::wstring::npos;
}

bool is_legal_path_component(const std::wstring& component) {
    if (component.empty())
        return false;
    constexpr std::wstring_view edges = L"\t .";
    // front and back need the empty test above.
    if (edges.find(component.front()) != std::wstring_view::npos ||
        edges.find(component.back()) != std::wstring_view::npos)
        return false;
    return component.find_first_of(L"\"*/:<>?\\|") == std::wstring::npos;
}

bool is_plain_name(const std::wstring& name) {
    return std::all_of(name.begin(), name.end(), [](wchar_t c) {
        return c == L' ' || std::iswalnum(static_cast<wint_t>(c));
    });
}
