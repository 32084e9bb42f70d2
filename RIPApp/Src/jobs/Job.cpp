/*
 * Builds a new job from its submission and keeps fields that depend on each other in step. The
 * input type's name and kind follow the data object, that object limits new settings, and the
 * document path gives way to later source paths until it is fixed. Produced files are reached by
 * index, in the order they were added.
 */
#include "jobs/Job.h"

#include "core/HalvionPrefs.h"
#include "core/RIPTypeRegistry.h"
#include "foundation/osl_exception.h"
#include "jobs/JobClock.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t new_job_id() {
    // Only a call with id 0 gets here, so a job given its own id needs no preferences.
    if (the_prefs == nullptr)
        throw osl_logic_error(L"Job::set_id: no preferences to take a new job id from.");
    return the_prefs->get_job_list_key();
}

} // namespace

Job::Job(const JobSettings& s, int32_t input, int32_t kind, const std::wstring& path)
    : settings(s), input_id(input), source_kind(kind), submitted_path(path), document_path(path),
      document_path_fixed(!path.empty()), created(job_time_now()) {}

Job::~Job() = default;

void Job::set_settings(const JobSettings& source) {
    settings = source;
    // set_rip_data applies no limits, so order counts: settings copied before the object is
    // attached stay unrestricted by it until this runs again.
    if (rip_data)
        rip_data->LimitSettings(settings);
}

bool Job::set_id(int32_t new_id) {
    id = new_id != 0 ? new_id : new_job_id();
    return id != 0;
}

void Job::set_rip_data(InterfacePtr<IHvRIPData> data) {
    rip_data = data;
    // Empty data leaves the last name and kind standing, so get_rip_type can still look the type
    // up.
    if (rip_data) {
        const wchar_t* name = rip_data->GetTypeName();
        rip_type_name = name != nullptr ? name : L"";
        rip_kind = rip_data->GetKind();
    }
}

RIPType* Job::get_rip_type() const {
    return find_rip_type(rip_type_name);
}

void Job::set_source_path(const std::wstring& path, bool fixed) {
    if (path.empty())
        return;
    // A job made with "a.ps" keeps it; one made with an empty path takes what arrives here, until
    // a call with fixed set.
    if (document_path.empty() || !document_path_fixed)
        document_path = path;
    if (fixed)
        document_path_fixed = true;
}

void Job::set_source_kind(int32_t kind) {
    if (kind >= source_other && kind <= source_spooled)
        source_kind = kind;
}

void Job::add_file(const std::wstring& name, std::vector<uint8_t> data) {
    files.push_back(JobFileEntry{name, std::move(data)});
}

void Job::get_file_names(std::vector<std::wstring>& list) const {
    list.clear();
    for (const JobFileEntry& entry : files)
        list.push_back(entry.name);
}

int32_t Job::get_file_size(int32_t n) const {
    if (n < 0 || size_t(n) >= files.size())
        return 0;
    return files[size_t(n)].size();
}

int32_t Job::read_file_data(int32_t n, uint8_t* buffer, int32_t capacity) const {
    if (n < 0 || size_t(n) >= files.size() || buffer == nullptr || capacity <= 0)
        return 0;
    const JobFileEntry& entry = files[size_t(n)];
    // With 10 bytes stored and a capacity of 4, the first 4 are copied and 4 is returned; each
    // call starts at byte 0.
    const int32_t count = std::min(entry.size(), capacity);
    if (count > 0)
        std::memcpy(buffer, entry.data.data(), size_t(count));
    return count;
}

void Job::set_alignment(int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
    alignment_1 = a1;
    alignment_2 = a2;
    alignment_3 = a3;
    alignment_4 = a4;
    alignment_set = true;
}

bool Job::has_fixed_settings() const {
    return rip_data && rip_data->HasFixedSettings();
}
