// The merge that takes another record's settings for every setting kind the
// option model does not hold locked.
#include "jobs/JobSettings.h"

#include "jobs/SettingLocks.h"

namespace {

using Copy = void (*)(JobSettings&, const JobSettings&);

// Each pointer to member in the pack becomes one assignment, left to right, so a single
// instantiation copies a whole group of fields. It is a plain function, so its address fits the
// Copy pointer in the constexpr table.
template <auto... Fields>
void copy(JobSettings& to, const JobSettings& from) {
    ((to.*Fields = from.*Fields), ...);
}

// One row ties the number asked of SettingLocks to the fields which that lock covers. Fields that
// make sense only together share a row, such as a profile and its description, so that a lock
// cannot split them.
struct KindFields {
    int32_t kind;
    Copy copy;
};

// Kind 19 has no field; extra_text and extra_flag_1 belong to no kind.
constexpr KindFields kinds[] = {
    {0, copy<&JobSettings::printer_type_name>},
    {1, copy<&JobSettings::resolution_x, &JobSettings::resolution_y>},
    {2, copy<&JobSettings::input_slot>},
    {3, copy<&JobSettings::media_type>},
    {4, copy<&JobSettings::page_size>},
    {5, copy<&JobSettings::rgb_source>},
    {6, copy<&JobSettings::cmyk_link, &JobSettings::cmyk_link_description>},
    {7, copy<&JobSettings::cmyk_source, &JobSettings::cmyk_source_description>},
    {8, copy<&JobSettings::destination_profile, &JobSettings::destination_description>},
    {9, copy<&JobSettings::rendering_intent>},
    {10, copy<&JobSettings::gray_adjustment>},
    {11, copy<&JobSettings::rotation>},
    {12, copy<&JobSettings::control_scale>},
    {13, copy<&JobSettings::k_control_scale>},
    {14, copy<&JobSettings::anti_aliasing>},
    {15, copy<&JobSettings::sharpness>},
    {16, copy<&JobSettings::duplexing>},
    {17, copy<&JobSettings::output_bin>},
    {18, copy<&JobSettings::stapling>},
    {20, copy<&JobSettings::require_calibration>},
    {21, copy<&JobSettings::proof_mark, &JobSettings::proof_mark_value_2,
              &JobSettings::proof_mark_value_1>},
    {22, copy<&JobSettings::colour_mode>},
    {23, copy<&JobSettings::scale>},
    {24, copy<&JobSettings::scale_to_fit>},
    {25, copy<&JobSettings::copies>},
    {26, copy<&JobSettings::first_page, &JobSettings::last_page, &JobSettings::page_range>},
    {27,
     copy<&JobSettings::job_slug, &JobSettings::job_slug_value_2, &JobSettings::job_slug_value_1>},
    {28, copy<&JobSettings::rip_only>},
    {29, copy<&JobSettings::keep_ripped>},
    {30, copy<&JobSettings::varl_proof>},
    {31, copy<&JobSettings::collate>},
    {32, copy<&JobSettings::reverse_order>},
    {33, copy<&JobSettings::create_archive>},
    {34, copy<&JobSettings::archive_input>},
    {35, copy<&JobSettings::archive_ripped>},
    {36, copy<&JobSettings::archive_path>},
    {37, copy<&JobSettings::recombine_separations>},
    {38, copy<&JobSettings::hold_for_preview, &JobSettings::create_preview>},
    {39, copy<&JobSettings::pdf_password>},
    {40, copy<&JobSettings::delete_input>},
};

} // namespace

// With no locks object nothing changes at all, not even the fields cleared or copied after the
// loop. A field added to JobSettings is merged only once it stands in a row of the table or in the
// final copy.
void JobSettings::copy_unlocked(const JobSettings& source, SettingLocks* locks) {
    if (locks == nullptr)
        return;
    for (const KindFields& k : kinds) {
        if (!locks->is_locked(k.kind))
            k.copy(*this, source);
    }
    // These are reset whatever the locks say and whatever the source holds. Names and descriptions
    // are emptied in pairs, so no text outlives its profile.
    link_profile.clear();
    link_profile_description.clear();
    source_link_profile.clear();
    source_link_description.clear();
    clear_cmyk_source = false;
    // No lock is asked for these, so the source's values always win.
    copy<&JobSettings::extra_flag_2, &JobSettings::extra_flag_3, &JobSettings::extra_flag_4,
         &JobSettings::tracking_code, &JobSettings::tracking_description,
         &JobSettings::no_input_slot>(*this, source);
}
