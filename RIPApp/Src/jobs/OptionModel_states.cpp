// The state words: what the role, the job and its input type leave the user
// to change, and the settings they force.
#include "jobs/OptionModel.h"

#include "core/CRoles.h"
#include "core/HalvionPrefs.h"
#include "core/PressModel.h"
#include "core/RIPType.h"
#include "core/RIPTypeRegistry.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/JobSettings.h"
#include "jobs/PPDNames.h"

namespace {

// The right to edit job settings.
constexpr int32_t edit_settings_right = 33;
constexpr int32_t grey_rip_kind = 1;

// What still matters once the pages are RIP'ed: how they are printed.
constexpr int32_t print_side_kinds[] = {
    setting_kind::input_slot,    setting_kind::require_calibration,
    setting_kind::output_bin,    setting_kind::collate,
    setting_kind::stapling,      setting_kind::copies,
    setting_kind::reverse_order, setting_kind::create_archive,
    setting_kind::archive_input, setting_kind::archive_ripped,
    setting_kind::archive_path,  setting_kind::delete_input,
    setting_kind::keep_ripped,
};

// Why the grey adjustment cannot act: the job's input type RIPs in colour,
// or no input type delivers grey pages.
constexpr uint32_t colour_job_text = 1080;
constexpr uint32_t no_grey_input_text = 1081;

// One input type that allows the grey options is enough. Null registry entries are skipped, and an
// empty registry answers false.
bool any_input_type_allows_grey() {
    for (const auto& [name, type] : rip_type_registry())
        if (type != nullptr && type->allows_gray_options())
            return true;
    return false;
}

} // namespace

// Each state word is built from scratch, then bits are added and the record is changed to match.
// Order counts: locks are placed first, because the earlier steps write a setting only if it is
// not locked, while the steps that depend on the input type write regardless. Later steps also
// read values that earlier ones have forced.
void OptionModel::compute_states(bool read_only, bool reprint) {
    using namespace setting_kind;
    using S = OptionState;
    JobSettings& s = bound(L"compute_states");

    const bool right = has_permission(edit_settings_right, get_roles().get_current_role());
    // The two causes are independent bits: a user without the right on an editable job gets
    // no_right alone, and a read-only view adds locked. The lists' own locked flag follows
    // read_only only.
    const int32_t start = (read_only ? S::locked : 0) | (right ? 0 : S::no_right);
    for (int32_t kind = 0; kind < count; ++kind) {
        state_[size_t(kind)] = start;
        reasons_[size_t(kind)].clear();
        list(kind).locked = read_only;
    }

    // The size and its tray are saved as a pair for rebuild_page_sizes. This comes before the
    // read-only return, so a job that is only viewed can show its custom size as well.
    if (is_custom_page_size(s.page_size)) {
        custom_size_mode_ = true;
        saved_page_size_ = s.page_size;
        saved_input_slot_ = s.input_slot;
    }
    // Everything below may change the record, which a read-only view must leave as stored.
    if (read_only)
        return;

    RIPType* type = job_ != nullptr ? job_->get_rip_type() : nullptr;
    const bool printable_again = job_ != nullptr && job_->printable_state() != 0;
    const bool fixed_settings =
        job_ != nullptr && job_->rip_data && job_->rip_data->HasFixedSettings();

    // Everything is locked first and the print-side kinds are released afterwards; in the other
    // order the release would be undone.
    if (printable_again || fixed_settings || reprint) {
        for (int32_t kind = 0; kind < count; ++kind)
            set_locked(kind, true);
        for (int32_t kind : print_side_kinds)
            set_locked(kind, false);
    }

    if (!HalvionPrefs::is_varl_proofing_installed()) {
        add_bit(varl_proof, S::forced);
        if (!is_locked(varl_proof))
            s.varl_proof = false;
    }

    if (job_ != nullptr) {
        s.clear_link_profiles();
        // The input of a job that was not spooled is kept: the choice is held and deletion
        // switched off.
        if (job_->source_kind != Job::source_spooled) {
            add_bit(delete_input, S::held_by_source);
            if (!is_locked(delete_input))
                s.delete_input = false;
        }
        // A reprint needs its ripped pages kept. The release above took in keep_ripped, so the
        // lock on a reprint's other settings does not stop this write.
        if (reprint) {
            add_bit(keep_ripped, S::held_by_source);
            if (!is_locked(keep_ripped))
                s.keep_ripped = true;
        }
        if (!job_->spool_file_exists()) {
            add_bit(archive_input, S::unavailable);
            if (!is_locked(archive_input))
                s.archive_input = false;
            // With the spool file gone the ripped files could still be archived. Only when there
            // are none of those either is archiving as a whole switched off.
            if (job_->files.empty()) {
                add_bit(create_archive, S::unavailable);
                add_bit(archive_ripped, S::unavailable);
                if (!is_locked(create_archive))
                    s.create_archive = false;
                if (!is_locked(archive_ripped))
                    s.archive_ripped = false;
            }
        }
    }

    // This must follow the block above, which may have just cleared create_archive. The three
    // archive details are switched off along with their master and on again with it.
    for (int32_t kind : {archive_input, archive_ripped, archive_path})
        set_bit(kind, S::master_off, !s.create_archive);

    // A missing job also leaves type null, so settings without a job have no page range to choose.
    if (type == nullptr || !type->allows_page_range())
        add_bit(page_range, S::unavailable);
    // Settings for jobs to come (an input method's, a named set's) can only
    // reach the grey pages an input type of the server delivers.
    if (job_ == nullptr && !any_input_type_allows_grey()) {
        add_bit(gray_adjustment, S::unavailable);
        reasons_[size_t(gray_adjustment)] = get_text(no_grey_input_text);
    }
    if (type == nullptr)
        return;

    // The job cannot be null from here on, since a type was only obtained through one.
    const int32_t rip_kind = job_->rip_kind;
    if (rip_kind == grey_rip_kind)
        for (int32_t kind : {colour_mode, rgb_source, cmyk_link, cmyk_source, destination_profile,
                             rendering_intent, proof_mark, control_scale})
            add_bit(kind, S::unavailable);
    const bool colour_data = rip_kind == 2 || rip_kind == 4 || rip_kind == 8;
    // Grey options need a type that allows them and, for colour data, one that allows multi-page
    // options too. Kind 4 with a type that allows only grey options loses them; kind 1 with the
    // same type keeps them.
    if (!(type->allows_gray_options() && (!colour_data || type->allows_multi_page_options()))) {
        add_bit(k_control_scale, S::unavailable);
        add_bit(gray_adjustment, S::unavailable);
        reasons_[size_t(gray_adjustment)] = format_text1(colour_job_text, type->get_name());
    }
    if (!type->allows_multi_page_options()) {
        for (int32_t kind : {duplexing, stapling, page_range, collate, reverse_order})
            add_bit(kind, S::unavailable);
        // The values are reset along with the bits, so no finishing chosen earlier stays in the
        // record for a type that cannot carry it out.
        s.duplexing = 0;
        s.stapling = 0;
        s.page_range = false;
        s.collate = false;
        s.reverse_order = false;
    }
    if (!type->allows_separations_choice()) {
        add_bit(recombine_separations, S::unavailable);
        s.recombine_separations = true;
    }
    // Both conditions are needed: even a type that can scale falls back to 1.0 while the job's
    // page size is not known.
    if (!(type->allows_scaling() && job_->page_size_known)) {
        add_bit(scale, S::unavailable);
        add_bit(scale_to_fit, S::unavailable);
        s.scale = 1.0;
        s.scale_to_fit = false;
    }
    if (!type->allows_rotation()) {
        add_bit(rotation, S::unavailable);
        s.rotation = 2;
    }
    if (!type->allows_anti_aliasing()) {
        // apply_job_finishing clears this state word only for a type that allows anti-aliasing, so
        // the bit set here outlasts a later change of duplexing.
        add_bit(anti_aliasing, S::unavailable);
        s.anti_aliasing = 1;
    }
    if (!type->allows_pdf_password()) {
        add_bit(pdf_password, S::unavailable);
        s.pdf_password.clear();
    }
    // This comes after the reprint step and overrides it: a reprint with fixed settings ends with
    // keep_ripped off.
    if (fixed_settings) {
        add_bit(keep_ripped, S::unavailable);
        add_bit(archive_ripped, S::unavailable);
        s.keep_ripped = false;
        s.archive_ripped = false;
    }
    // The mode was set earlier in this call or by a previous one, so the custom size check has to
    // come first.
    if (const SorterStapler* sorter = press_model().sorter_stapler;
        sorter != nullptr && custom_size_mode_) {
        // A custom size can be neither stapled nor sorted.
        add_bit(stapling, S::unavailable);
        add_bit(output_bin, S::unavailable);
        s.stapling = 0;
        s.output_bin = sorter->custom_size_bin;
    }
    // Duplexing is cleared before the test below, so converted input does not have its
    // anti-aliasing forced.
    if (job_->converter_flag) {
        add_bit(duplexing, S::unavailable);
        s.duplexing = 0;
    }
    // This stands last because several steps above can turn duplexing off. apply_job_finishing
    // forces the same value and bit when duplexing is switched on later.
    if (s.duplexing != 0) {
        add_bit(anti_aliasing, S::forced);
        s.anti_aliasing = 1;
    }
}
