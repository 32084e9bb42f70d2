// What a job's settings and files allow: a device link, the proof mark, the
// stapling, printing again.
#include "jobs/Job.h"

#include "colour/ColorTweak.h"
#include "colour/ColorTweakFolder.h"
#include "colour/RIPProfiles.h"
#include "core/PressModel.h"
#include "foundation/FileUtilities.h"
#include "foundation/PathNames.h"
#include "foundation/TextCatalogue.h"
#include "jobs/PrinterTypeAccess.h"

#include <algorithm>

namespace {

bool is_proof_mark_media(const std::wstring& media) {
    const auto& list = press_model().proof_mark_media;
    return std::find(list.begin(), list.end(), media) != list.end();
}

} // namespace

// The same condition lets get_colour_chain fill its list, so a job that needs a link also gets a
// chain.
bool Job::needs_device_link() const {
    return rip_kind != 1 && settings.colour_mode == advanced_colour_mode;
}

// The mark needs a listed media, a fitting kind of job, and an engine CMM for each profile the
// colour mode brings into play. One that lacks it, or a tweak as link or destination, rules the
// mark out.
bool Job::proof_mark_applies() const {
    const JobSettings s = settings;
    if (!s.proof_mark || !is_proof_mark_media(s.media_type))
        return false;
    if (rip_kind != 2 && rip_kind != 4 && rip_kind != 8)
        return false;
    const RIPProfiles profiles;
    if (s.colour_mode == basic_colour_mode) {
        // Kind 2 is judged by the link profile, kinds 4 and 8 by the CMYK link.
        const std::wstring& profile = rip_kind == 2 ? s.link_profile : s.cmyk_link;
        if (profile.empty() || color_tweak_exists(profile))
            return false;
        return profiles.has_engine_cmm(profile);
    }
    if (s.colour_mode != advanced_colour_mode)
        return false;
    if (rip_kind == 2 && !profiles.has_engine_cmm(s.source_link_profile))
        return false;
    // Only a kind 2 job with clear_cmyk_source set may go without a CMYK source that has an engine
    // CMM; for kinds 4 and 8 the flag makes no difference here.
    if ((rip_kind != 2 || !s.clear_cmyk_source) && !profiles.has_engine_cmm(s.cmyk_source))
        return false;
    return !color_tweak_exists(s.destination_profile) &&
           profiles.has_engine_cmm(s.destination_profile);
}

// Appends to the list without clearing it, in the order source link, CMYK source, destination. A
// kind 2 job gets three entries, or two when clear_cmyk_source is set. Outside advanced mode, and
// for kind 1, no argument is touched; tweak is written only if the destination is a tweak, so
// callers should pass it in empty.
void Job::get_colour_chain(std::vector<std::wstring>& list, int32_t& intent,
                           std::wstring& tweak) const {
    if (settings.colour_mode != advanced_colour_mode || rip_kind == 1)
        return;
    intent = settings.rendering_intent;
    if (rip_kind == 2)
        list.push_back(settings.source_link_profile);
    if (rip_kind == 0 || rip_kind == 4 || !settings.clear_cmyk_source)
        list.push_back(settings.cmyk_source);
    if (color_tweak_exists(settings.destination_profile)) {
        // The chain ends in the profile the tweak was made for.
        const ColorTweak loaded(settings.destination_profile);
        tweak = color_tweak_path(settings.destination_profile);
        list.push_back(loaded.profile_name);
    } else {
        list.push_back(settings.destination_profile);
    }
}

void Job::check_stapling() {
    if (settings.stapling == 0)
        return;
    // Without its printer type nothing is known of the stapler: the choice stays.
    IPrinterTypeAccess* type = settings.get_printer_type();
    if (type == nullptr)
        return;
    std::vector<std::wstring> keywords, texts;
    type->get_staple_locations(settings.media_type, settings.page_size, keywords, texts);
    // Taken before the setting is zeroed, since the text follows the setting: it is both what the
    // type's list is searched for and what the note reports as the old choice.
    const std::wstring old_text = settings.get_stapling_text();
    if (std::find(texts.begin(), texts.end(), old_text) != texts.end())
        return;
    settings.stapling = 0;
    const std::wstring new_text = settings.get_stapling_text();
    if (settings.media_type == L"Transparency")
        add_note(format_text2(269, settings.get_media_text(), new_text));
    else
        add_note(format_text3(268, settings.get_page_size_text(), old_text, new_text));
}

bool Job::spool_file_exists() const {
    return !spool_path.empty() && file_exists(spool_path);
}

// An empty list answers false; all_of alone would call it true.
bool Job::all_files_exist() const {
    return !files.empty() && std::all_of(files.begin(), files.end(),
                                         [](const JobFileEntry& e) { return file_exists(e.name); });
}

// Can only turn the flag off: once false it stays false, even if the file comes back. A job with
// fixed settings loses it without a look at the disk.
bool Job::refresh_spool_present() {
    if (!spool_present)
        return false;
    spool_present = has_fixed_settings() ? false : spool_file_exists();
    return spool_present;
}

// Not a pure question: a failed check also clears reprintable, so a second call gives text 270
// instead of the specific reason. clone_for_reprint asks its copy, which leaves the original job's
// flag alone.
bool Job::can_reprint(std::wstring* reason) {
    auto refuse = [reason](uint32_t text) {
        if (reason != nullptr)
            *reason = get_text(text);
        return false;
    };
    if (!reprintable)
        return refuse(270);
    if (state != job_state::done && state != job_state::sent_to_printer &&
        state != job_state::printer_printing) {
        reprintable = false;
        return refuse(271);
    }
    // With fixed settings the spool file alone decides; the kept pages are not looked at.
    if (has_fixed_settings()) {
        reprintable = spool_file_exists();
        return reprintable ? true : refuse(272);
    }
    // Other jobs print again from their kept pages, so keep_ripped must be set and every listed
    // file still be there.
    if (!settings.keep_ripped || files.empty()) {
        reprintable = false;
        return refuse(273);
    }
    if (all_files_exist())
        return true;
    reprintable = false;
    return refuse(274);
}
