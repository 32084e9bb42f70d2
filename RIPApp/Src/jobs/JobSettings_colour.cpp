// The colour path: profile names with their descriptions, and the colour
// summary shown for the job.
#include "jobs/JobSettings.h"

#include "colour/ColorTweakFolder.h"
#include "colour/RIPProfiles.h"
#include "foundation/PathNames.h"

namespace {

// A colour tweak stands for itself; a profile shows its own description.
std::wstring description_of(const std::wstring& name) {
    if (name.empty())
        return std::wstring();
    // Tweaks are asked first, so a name known both as a tweak and as a profile is shown as the
    // tweak's own name.
    if (color_tweak_exists(name))
        return name;
    return RIPProfiles().get_description(name);
}

// Keeps a name and its stored description in step: the text is looked up when the name is set, so
// assigning the name field directly would leave the old text behind. An empty name empties both.
void set_profile(std::wstring& profile, std::wstring& description, const std::wstring& name) {
    profile = name;
    description = description_of(name);
}

} // namespace

void JobSettings::set_link_profile(const std::wstring& name) {
    set_profile(link_profile, link_profile_description, name);
}
void JobSettings::set_cmyk_link(const std::wstring& name) {
    set_profile(cmyk_link, cmyk_link_description, name);
}
void JobSettings::set_source_link_profile(const std::wstring& name) {
    set_profile(source_link_profile, source_link_description, name);
}
void JobSettings::set_cmyk_source(const std::wstring& name) {
    set_profile(cmyk_source, cmyk_source_description, name);
}
void JobSettings::set_destination_profile(const std::wstring& name) {
    set_profile(destination_profile, destination_description, name);
}

// Going through the setters empties the descriptions along with the names. The source link, CMYK
// source and destination stay as they were.
void JobSettings::reset_colour_path() {
    colour_mode = 2;
    set_link_profile(std::wstring());
    set_cmyk_link(std::wstring());
}

void JobSettings::clear_link_profiles() {
    set_link_profile(std::wstring());
    set_source_link_profile(std::wstring());
}

// Looked up afresh from the name, whereas get_colour_target_text shows the text stored by the
// setter.
std::wstring JobSettings::get_cmyk_link_description() const {
    return description_of(cmyk_link);
}

// In advanced mode the chain reads left to right and skips empty steps: source link A, no CMYK
// source and destination C give "A => C (intent)". In any other mode the link profile wins over
// the CMYK link.
std::wstring JobSettings::get_colour_target_text() const {
    if (colour_mode == advanced_colour_mode) {
        std::wstring text;
        if (!source_link_profile.empty())
            text += source_link_description + L" => ";
        if (!cmyk_source.empty())
            text += cmyk_source_description + L" => ";
        return text + destination_description + L" (" + get_rendering_intent_text() + L")";
    }
    if (!link_profile.empty())
        return link_profile_description;
    if (!cmyk_link.empty())
        return cmyk_link_description;
    return std::wstring();
}

std::wstring JobSettings::get_gray_adjustment_text() const {
    return gray_adjustment.empty() ? std::wstring() : get_file_name(gray_adjustment);
}
