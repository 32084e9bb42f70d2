/*
 * Path handling on plain strings, without touching the disk: joining, splitting and trimming. Both
 * slash characters are recognised as separators, but a separator that has to be added is a forward
 * slash. The splitting functions rest on one search for the last separator, and relative paths
 * written with colons are converted before they are joined.
 */
#include "foundation/PathNames.h"

namespace {

// The search includes the position before itself, and npos means no separator was found.
size_t last_separator(const std::wstring& path, size_t before = std::wstring::npos) {
    return path.find_last_of(L"/\\", before);
}

bool ends_with_separator(const std::wstring& path) {
    return !path.empty() && is_path_separator(path.back());
}

} // namespace

bool is_path_separator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

std::wstring to_wstring_path(const wchar_t* path) {
    return path ? std::wstring(path) : std::wstring();
}

// An empty path gets no separator, so the name does not turn into a rooted path.
void append_to_path(std::wstring& path, const std::wstring& name) {
    if (!path.empty() && !ends_with_separator(path))
        path += L'/';
    path += name;
}

bool strip_file_name(std::wstring& path) {
    size_t cut = last_separator(path);
    // A trailing separator is passed over, so "a/b/" gives "a" just as "a/b" does; a lone "/" has
    // nothing to strip and answers false.
    if (cut != std::wstring::npos && cut + 1 == path.size())
        cut = cut == 0 ? std::wstring::npos : last_separator(path, cut - 1);
    if (cut == std::wstring::npos)
        return false;
    path.resize(cut);
    return true;
}

// The folder keeps its separator and the extension its dot: "in/page.tif" gives "in/", "page" and
// ".tif", which join back to the same text. Dots in folder names are ignored because the name is
// cut off first.
void split_path(const std::wstring& path, std::wstring& folder, std::wstring& base,
                std::wstring& extension) {
    const size_t separator = last_separator(path);
    const size_t name_start = separator == std::wstring::npos ? 0 : separator + 1;
    folder = path.substr(0, name_start);
    const std::wstring name = path.substr(name_start);
    const size_t dot = name.find_last_of(L'.');
    base = name.substr(0, dot);
    extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

std::wstring get_file_name(const std::wstring& path) {
    std::wstring folder, base, extension;
    split_path(path, folder, base, extension);
    return base + extension;
}

// The extension may come with or without its dot; the last argument is ignored.
std::wstring make_path(const std::wstring& folder, const std::wstring& base,
                       const std::wstring& extension, int) {
    std::wstring path = folder;
    if (!path.empty() && !ends_with_separator(path))
        path += L'/';
    path += base;
    if (!extension.empty() && extension.front() != L'.')
        path += L'.';
    return path + extension;
}

// One trailing separator is ignored, so "a/b/" gives "b"; a single character, even "/", comes back
// unchanged.
std::wstring get_last_component(const std::wstring& path) {
    if (path.size() <= 1)
        return path;
    size_t end = path.size();
    if (is_path_separator(path.back()))
        --end;
    const size_t separator = end == 0 ? std::wstring::npos : last_separator(path, end - 1);
    const size_t start = separator == std::wstring::npos ? 0 : separator + 1;
    return path.substr(start, end - start);
}

// True for a forward slash too; null counts as empty text.
bool has_backslash(const wchar_t* text) {
    for (; text && *text; ++text)
        if (is_path_separator(*text))
            return true;
    return false;
}

std::wstring normalise_relative_path(const std::wstring& relative) {
    std::wstring out;
    out.reserve(relative.size() + 8);
    for (size_t i = 0; i < relative.size(); ++i) {
        // A pair of colons climbs one folder and a single one separates names: "::art:logo"
        // becomes "../art/logo".
        if (relative[i] != L':')
            out += relative[i];
        else if (i + 1 < relative.size() && relative[i + 1] == L':') {
            out += L"../";
            ++i;
        } else
            out += L'/';
    }
    return out;
}

void append_relative_path(std::wstring& base, const std::wstring& relative) {
    append_to_path(base, normalise_relative_path(relative));
}
