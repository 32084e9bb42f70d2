// The lists of the colour path: RGB source, CMYK link, CMYK source,
// destination profile, grey adjustment and the two control scales, from the
// profile catalogue, the colour tweaks and the interpreter.
#include "jobs/OptionModel.h"

#include "foundation/TextCatalogue.h"
#include "jobs/JobSettings.h"
#include "jobs/MediaTable.h"
#include "jobs/OptionSources.h"
#include "jobs/PrinterTypeAccess.h"

namespace {

constexpr uint32_t none_text = 612;
constexpr uint32_t uncorrected_text = 614;
// The colour types select which scales the source lists and which scale set_control_scale writes.
// They must be paired with the matching kind and record field.
constexpr int32_t cmyk_colour_type = 4;
constexpr int32_t grey_colour_type = 1;

using Lister = void (IOptionSources::*)(const std::wstring&, std::vector<std::wstring>&,
                                        std::vector<std::wstring>&);

// Appends what a source lists for the media.
void add_listed(OptionList& list, Lister lister, const std::wstring& media_type) {
    std::vector<std::wstring> values;
    std::vector<std::wstring> texts;
    (get_option_sources()->*lister)(media_type, values, texts);
    // Values decide the length. With three values and two texts the third entry gets an empty
    // text, and surplus texts are dropped, so the loop can index both lists.
    texts.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        list.add(values[i], texts[i]);
}

// An empty first choice with the none text, then the names.
void add_none_then(OptionList& list, const std::vector<std::wstring>& values,
                   const std::vector<std::wstring>& texts) {
    list.add(std::wstring(), get_text(none_text));
    // Unlike add_listed, this stops at the shorter of the two lists, so a value without a text is
    // left out.
    for (size_t i = 0; i < values.size() && i < texts.size(); ++i)
        list.add(values[i], texts[i]);
}

} // namespace

bool OptionModel::rebuild_rgb_sources() {
    const int32_t kind = setting_kind::rgb_source;
    OptionList& l = begin_rebuild(kind);
    std::vector<std::wstring> names;
    get_option_sources()->list_rgb_spaces(names);
    for (const std::wstring& name : names)
        l.add(name, name);
    // Settling works on a copy. The placeholder pointer refers to the record's own string, which
    // is untouched until settle has returned, so a locked kind can still show the stored name.
    std::wstring value = settings_->rgb_source;
    if (!settle(kind, {1, NoneChoice::empty_value, settings_->rgb_source.c_str(), nullptr}, value))
        return false;
    settings_->set_rgb_source(value);
    return true;
}

// Device links come first, then link tweaks, then the uncorrected choice, whose value is the empty
// string. A printer with the flag tested below does not get that last choice, and an empty stored
// link is then looked up among the others.
bool OptionModel::rebuild_cmyk_links() {
    const int32_t kind = setting_kind::cmyk_link;
    OptionList& l = begin_rebuild(kind);
    JobSettings& s = *settings_;
    add_listed(l, &IOptionSources::list_device_links, s.media_type);
    add_listed(l, &IOptionSources::list_link_tweaks, s.media_type);
    // A hot folder's and a job set's settings become jobs' settings: they
    // offer what a job does.
    if (!printer_has(HvNoUncorrectedProofFile))
        l.add(std::wstring(), get_text(uncorrected_text));
    std::wstring value = s.cmyk_link;
    // The description is kept in a local because settle is given a raw pointer to its characters.
    // It must live until settle returns, as it becomes the placeholder's text when a locked link
    // is not offered.
    const std::wstring description = s.get_cmyk_link_description();
    if (!settle(kind, {1, NoneChoice::empty_value, s.cmyk_link.c_str(), description.c_str()},
                value))
        return false;
    s.set_cmyk_link(value);
    return true;
}

bool OptionModel::rebuild_cmyk_sources() {
    const int32_t kind = setting_kind::cmyk_source;
    OptionList& l = begin_rebuild(kind);
    JobSettings& s = *settings_;
    add_listed(l, &IOptionSources::list_source_profiles, s.media_type);
    // An empty source takes the media's default before settling, so the default is what gets
    // looked up in the list. A locked source stays empty. The answer below covers only a
    // replacement made by settle, not this write.
    if (s.cmyk_source.empty() && !is_locked(kind))
        s.set_cmyk_source(default_cmyk_source_for_media(s.media_type));
    std::wstring value = s.cmyk_source;
    if (!settle(
            kind,
            {1, NoneChoice::empty_value, s.cmyk_source.c_str(), s.cmyk_source_description.c_str()},
            value))
        return false;
    s.set_cmyk_source(value);
    return true;
}

// Profiles and tweaks share one list, profiles first, and both are looked up for the record's
// media. The media must therefore have settled before this runs.
bool OptionModel::rebuild_destination_profiles() {
    const int32_t kind = setting_kind::destination_profile;
    OptionList& l = begin_rebuild(kind);
    JobSettings& s = *settings_;
    add_listed(l, &IOptionSources::list_destination_profiles, s.media_type);
    add_listed(l, &IOptionSources::list_destination_tweaks, s.media_type);
    std::wstring value = s.destination_profile;
    // The description in the record serves as the placeholder's text, so a locked profile that is
    // no longer offered still appears under its own description.
    if (!settle(kind,
                {1, NoneChoice::empty_value, s.destination_profile.c_str(),
                 s.destination_description.c_str()},
                value))
        return false;
    s.set_destination_profile(value);
    return true;
}

bool OptionModel::rebuild_gray_adjustments() {
    const int32_t kind = setting_kind::gray_adjustment;
    OptionList& l = begin_rebuild(kind);
    std::vector<std::wstring> values;
    std::vector<std::wstring> texts;
    get_option_sources()->list_gray_adjustments(values, texts);
    add_none_then(l, values, texts);
    std::wstring value = settings_->gray_adjustment;
    // The none choice is in the list even when the source names nothing, so the list is never
    // empty here. Threshold 0 and NoneChoice::no follow from that.
    if (!settle(kind, {0, NoneChoice::no, settings_->gray_adjustment.c_str(), nullptr}, value))
        return false;
    settings_->set_gray_adjustment(value);
    return true;
}

// The control scales of a colour type, after an empty first choice.
bool OptionModel::rebuild_scales(int32_t kind, int32_t colour_type,
                                 std::wstring JobSettings::*field) {
    OptionList& l = begin_rebuild(kind);
    std::vector<std::wstring> names;
    get_option_sources()->list_control_scales(colour_type, names);
    // Scale names are both value and text, so the same vector is passed twice and the two lengths
    // always agree.
    add_none_then(l, names, names);
    std::wstring value = settings_->*field;
    if (!settle(kind, {0, NoneChoice::no, (settings_->*field).c_str(), nullptr}, value))
        return false;
    // The member pointer only reads the stored scale; the write goes through the setter, which
    // picks its scale by colour type. A mismatched pair would read one scale and write another.
    settings_->set_control_scale(value, colour_type);
    return true;
}

bool OptionModel::rebuild_control_scales() {
    return rebuild_scales(setting_kind::control_scale, cmyk_colour_type,
                          &JobSettings::control_scale);
}

bool OptionModel::rebuild_k_control_scales() {
    return rebuild_scales(setting_kind::k_control_scale, grey_colour_type,
                          &JobSettings::k_control_scale);
}
