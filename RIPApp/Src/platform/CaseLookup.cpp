/*
 * Resolves names to their spelling on disk, ignoring case only where the exact spelling is
 * missing. resolve_case_below walks a relative path one component at a time and asks
 * find_name_no_case about each inside the path built so far, so each lookup relies on the folders
 * before it being spelled correctly already.
 */
#include "platform/CaseLookup.h"

#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <dirent.h>
#include <sys/stat.h>

namespace platform {
namespace {

// lstat looks at the link itself, so a symbolic link whose target is missing still counts as
// existing.
bool exists_as_given(const std::wstring& path) {
    const auto native = kernel_path(path);
    struct stat st {};
    return native && lstat(native->c_str(), &st) == 0;
}

std::wstring join(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty())
        return name;
    return folder.back() == L'/' ? folder + name : folder + L'/' + name;
}

} // namespace

std::optional<std::wstring> find_name_no_case(const std::wstring& folder,
                                              const std::wstring& name) {
    if (exists_as_given(join(folder, name)))
        return name;
    // opendir needs a real name, so an empty folder is read as the current one.
    const auto native = kernel_path(folder.empty() ? std::wstring(L".") : folder);
    DIR* dir = native ? opendir(native->c_str()) : nullptr;
    if (!dir)
        return std::nullopt;
    std::optional<std::wstring> found;
    while (const dirent* entry = readdir(dir)) {
        std::wstring candidate = from_utf8(entry->d_name);
        if (equal_no_case(candidate, name)) {
            found = std::move(candidate);
            break;
        }
    }
    closedir(dir);
    return found;
}

std::wstring resolve_case_below(const std::wstring& base, const std::wstring& relative) {
    std::wstring path = base;
    // Turns false at the first component not found, since nothing below a missing folder can be
    // looked up.
    bool looking = true;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find(L'/', start);
        if (end == std::wstring::npos)
            end = relative.size();
        std::wstring component = relative.substr(start, end - start);
        if (looking && !component.empty() && component != L"." && component != L"..") {
            if (const auto found = find_name_no_case(path, component))
                component = *found;
            else
                looking = false;
        }
        // An empty component inside the path is dropped, so "a//b" becomes "a/b"; at the end it is
        // joined, so "a/" keeps its slash.
        if (!component.empty() || end == relative.size())
            path = join(path, component);
        start = end + 1;
    }
    return path;
}

} // namespace platform
