/*
 * Reads the text of a symbolic link, makes it absolute, and returns it only if following the link
 * reaches something that exists.
 */
#include "platform/SymbolicLink.h"

#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::optional<std::wstring> resolve_symbolic_link(const std::wstring& path) {
    const auto native = kernel_path(path);
    struct stat st {};
    if (!native || lstat(native->c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return std::nullopt;
    // One byte more than the link's length, so a completely filled buffer means the text may be
    // cut. Some file systems report size 0, hence the fallback.
    std::vector<char> target(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096);
    for (;;) {
        const ssize_t n = readlink(native->c_str(), target.data(), target.size());
        if (n < 0)
            return std::nullopt;
        if (static_cast<size_t>(n) < target.size()) {
            target.resize(static_cast<size_t>(n));
            break;
        }
        target.resize(target.size() * 2); // the link changed since lstat
    }
    std::wstring resolved = from_utf8(std::string_view(target.data(), target.size()));
    if (!resolved.starts_with(L'/')) {
        const std::wstring folder = parent_folder(path);
        // For a link in "/" to "usr" this gives "/usr", not "//usr".
        if (!folder.empty())
            resolved = (folder == L"/" ? folder : folder + L'/') + resolved;
    }
    // A link that leads nowhere does not resolve.
    if (stat(native->c_str(), &st) != 0)
        return std::nullopt;
    return resolved;
}

} // namespace platform
