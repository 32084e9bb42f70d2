/*
 * Finds a file's owner by stat, which follows links, and looks up that user id in the password
 * database.
 */
#include "platform/FileOwner.h"

#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::wstring file_owner_name(const std::wstring& path) {
    const auto native = kernel_path(path);
    struct stat st {};
    if (!native || stat(native->c_str(), &st) != 0)
        return {};
    // sysconf may answer -1 for no fixed limit, hence the 16384 bytes.
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown user id is no error: the call returns 0 and leaves found null.
    if (getpwuid_r(st.st_uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return from_utf8(found->pw_name);
}

} // namespace platform
