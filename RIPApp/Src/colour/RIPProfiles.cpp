// The catalogue's lists and lookups; reading the profiles themselves is in
// RIPProfiles_scan.cpp.
#include "colour/RIPProfiles.h"

#include "colour/icc/iccHeader.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/iccSignature.h"
#include "foundation/PathNames.h"
#include "foundation/ProgramPaths.h"
#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

namespace {

// Compared with the header's cmm_type in has_engine_cmm.
constexpr uint32_t engine_cmm = icc_signature("QZRT");

enum class Kind { profiles, device_links };

// What each list keeps of its folder: CMYK profiles of the four device
// classes a job's colour path takes, or device links with CMYK input.
bool belongs(Kind kind, const RIPProfileEntry& entry) {
    // Both kinds need CMYK as the entry's colour space; the device class then separates links from
    // profiles.
    if (entry.colour_space != icc_signature("CMYK"))
        return false;
    if (kind == Kind::device_links)
        return entry.device_class == icc_signature("link");
    constexpr uint32_t job_classes[] = {icc_signature("mntr"), icc_signature("prtr"),
                                        icc_signature("scnr"), icc_signature("spac")};
    return std::find(std::begin(job_classes), std::end(job_classes), entry.device_class) !=
           std::end(job_classes);
}

// The lists read so far, by folder; an entry never changes once read, so
// the references handed out stay valid without the lock.
class Catalogue {
public:
    // Scans a folder on the first request for it and answers later ones from memory, so files
    // added afterwards do not show up in the lists. The lock is held during the scan, which makes
    // a second caller wait for the finished list instead of seeing a partial one.
    const std::vector<RIPProfileEntry>& list(const std::wstring& folder, Kind kind) {
        std::lock_guard guard(lock_);
        // The kind is part of the key because the same folder gives different lists for profiles
        // and for device links.
        const auto [at, added] = lists_.try_emplace({folder, kind});
        if (added) {
            std::vector<RIPProfileEntry> scanned;
            RIPProfiles::scan_folder(folder, scanned);
            for (RIPProfileEntry& entry : scanned)
                if (belongs(kind, entry))
                    at->second.push_back(std::move(entry));
        }
        return at->second;
    }

private:
    std::mutex lock_;
    // Map nodes stay where they are when others are inserted, which the references returned by
    // list depend on; a container that moves its elements would break them.
    std::map<std::pair<std::wstring, Kind>, std::vector<RIPProfileEntry>> lists_;
};

// One instance serves all RIPProfiles objects, and its construction on first use is thread-safe.
Catalogue& catalogue() {
    static Catalogue instance;
    return instance;
}

// An entry without group text passes any filter; otherwise the whole text must match, ignoring
// case.
bool passes(const RIPProfileEntry& entry, const std::wstring& filter) {
    return filter.empty() || entry.group_text.empty() ||
           platform::equal_no_case(entry.group_text, filter);
}

// Adds copies to the end of entries without clearing it, so a caller can gather several lists in
// one vector.
void append_listed(const std::wstring& folder, Kind kind, const std::wstring& filter,
                   std::vector<RIPProfileEntry>& entries) {
    for (const RIPProfileEntry& entry : catalogue().list(folder, kind))
        if (passes(entry, filter))
            entries.push_back(entry);
}

bool opens_for_reading(const std::wstring& path) {
    const auto kernel = platform::kernel_path(path);
    struct stat st;
    // The file type is tested before opening, since on POSIX systems opening a directory as a
    // stream can succeed.
    if (!kernel || ::stat(kernel->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return std::ifstream(*kernel, std::ios::binary).is_open();
}

// The profile a name leads to, opened; false when it does not open.
bool open_profile(const RIPProfiles& profiles, const std::wstring& name, iccPortableIO& profile) {
    std::wstring path;
    profiles.find_profile_path(name, path);
    // An empty path means that no folder had the name. A name with a backslash arrives here
    // unchecked, so a missing file shows only when open_read fails.
    const auto kernel = path.empty() ? std::nullopt : platform::kernel_path(path);
    return kernel && profile.open_read(*kernel);
}

} // namespace

// Only builds the folder paths; no folder is read until a list is asked for.
RIPProfiles::RIPProfiles() {
    get_program_relative_path(source_folder_, L"::Color:Profiles:Source");
    get_program_relative_path(destination_folder_, L"::Color:Profiles:Destination");
    get_program_relative_path(device_link_folder_, L"::Color:ICCDeviceLinks");
}

void RIPProfiles::list_source_profiles(std::vector<RIPProfileEntry>& entries,
                                       const std::wstring& filter) const {
    append_listed(source_folder_, Kind::profiles, filter, entries);
}

void RIPProfiles::list_destination_profiles(std::vector<RIPProfileEntry>& entries,
                                            const std::wstring& filter) const {
    append_listed(destination_folder_, Kind::profiles, filter, entries);
}

void RIPProfiles::list_device_links(std::vector<RIPProfileEntry>& entries,
                                    const std::wstring& filter) const {
    append_listed(device_link_folder_, Kind::device_links, filter, entries);
}

// Looks on disk and not in the catalogue, so it also finds files added since the scan or left out
// by belongs. path ends up empty when nothing is found. name and path must be different strings,
// because path is cleared before name is used.
void RIPProfiles::find_profile_path(const std::wstring& name, std::wstring& path) const {
    if (has_backslash(name.c_str())) {
        path = name;
        return;
    }
    path.clear();
    if (name.empty())
        return;
    // The order settles duplicates: a file name present in both the device-link and the source
    // folder leads to the device link.
    for (const std::wstring* folder :
         {&device_link_folder_, &source_folder_, &destination_folder_}) {
        std::wstring candidate = *folder;
        append_to_path(candidate, name);
        if (opens_for_reading(candidate)) {
            path = candidate;
            return;
        }
    }
}

// Reads the profile afresh on each call, without the catalogue; a name that does not open gives an
// empty string.
std::wstring RIPProfiles::get_description(const std::wstring& name) const {
    iccPortableIO profile;
    if (!open_profile(*this, name, profile))
        return std::wstring();
    RIPProfileEntry entry;
    read_entry(profile, entry);
    return entry.description;
}

bool RIPProfiles::has_engine_cmm(const std::wstring& name) const {
    iccPortableIO profile;
    if (!open_profile(*this, name, profile))
        return false;
    // An opened profile may still have no header, which counts as not having the engine's CMM.
    return profile.header() != nullptr && profile.header()->cmm_type == engine_cmm;
}
