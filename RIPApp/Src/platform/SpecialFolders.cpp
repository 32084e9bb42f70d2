/*
 * Finds the user's data folder from the first absolute path among XDG_DATA_HOME, HOME and the
 * password database, and gives an empty string when there is none.
 */
#include "platform/SpecialFolders.h"

#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::string home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit, so 16 KiB is used then.
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir == '/')
        return found->pw_dir;
    return {};
}

} // namespace

std::wstring user_data_folder() {
    // The base-directory rules ignore a relative XDG_DATA_HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return trim_trailing_slashes(from_utf8(data));
    const std::string home = home_folder();
    if (home.empty())
        return {};
    // A home folder of "/" would otherwise give "//.local/share".
    return from_utf8(home == "/" ? "/.local/share" : home + "/.local/share");
}

} // namespace platform
