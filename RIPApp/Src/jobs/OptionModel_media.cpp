// The media's default profiles written into the bound record.
#include "jobs/OptionModel.h"

#include "colour/RIPProfiles.h"
#include "jobs/Job.h"
#include "jobs/JobSettings.h"
#include "jobs/MediaTable.h"

namespace {

constexpr int32_t grey_rip_kind = 1;
constexpr int32_t profile_kinds[] = {setting_kind::cmyk_link, setting_kind::cmyk_source,
                                     setting_kind::destination_profile};

} // namespace

// Only the record is written here. The profile lists keep showing the old choice until they are
// rebuilt, which on_setting_changed flags whenever it has applied new media defaults. Pass record
// as false to leave the report alone.
void OptionModel::apply_media_defaults(const std::wstring& media_type, bool record) {
    JobSettings& s = bound(L"apply_media_defaults");
    // What the profile lists showed before, and the text of each stored
    // profile: its list text, or its own before the list offers it.
    struct Before {
        std::wstring shown;
        std::wstring listed;
    } before[std::size(profile_kinds)];
    if (record) {
        // The texts must be taken before the setters below overwrite the profiles; afterwards the
        // old ones could not be recovered.
        for (size_t i = 0; i < std::size(profile_kinds); ++i) {
            const OptionList& l = list(profile_kinds[i]);
            std::wstring value;
            std::wstring text;
            get_setting(profile_kinds[i], value, text);
            before[i].shown = l.current_text;
            // A negative index means the list does not offer the stored profile, and then the text
            // from get_setting stands in for the list's.
            const int32_t index = l.find_value(value);
            before[i].listed = index >= 0 ? l.text(index) : text;
        }
    }

    if (job_ != nullptr && job_->rip_kind == grey_rip_kind) {
        // Grey data takes no colour profiles.
        s.set_link_profile(std::wstring());
        s.set_cmyk_link(std::wstring());
        s.set_source_link_profile(std::wstring());
        s.set_cmyk_source(std::wstring());
        s.set_destination_profile(std::wstring());
        // For grey data neither the media table nor the report is consulted.
        return;
    }

    MediaEntry entry;
    MediaTable::lookup(media_type, entry);
    const RIPProfiles profiles;
    std::wstring link;
    std::wstring destination;
    std::wstring source;
    // The table entry holds the link at index 1, the source at 3 and the destination at 4; each is
    // turned into a path before it is stored.
    profiles.find_profile_path(entry.texts[1], link);
    profiles.find_profile_path(entry.texts[4], destination);
    profiles.find_profile_path(entry.texts[3], source);
    s.set_cmyk_link(link);
    s.set_link_profile(std::wstring());
    s.set_destination_profile(destination);
    s.set_cmyk_source(source);
    s.set_source_link_profile(std::wstring());

    if (!record)
        return;
    // Two texts taken before serve different ends: listed decides whether the profile changed at
    // all, and shown is the old text the report gives. A default equal to the stored profile's
    // listed text adds no line.
    for (size_t i = 0; i < std::size(profile_kinds); ++i) {
        std::wstring value;
        std::wstring text;
        get_setting(profile_kinds[i], value, text);
        if (text != before[i].listed)
            changes_.add(profile_kinds[i], before[i].shown.c_str(), text.c_str(), false);
    }
}
