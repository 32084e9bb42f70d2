// The queue snapshot for the web interface.
#include "jobs/JobList.h"

#include "core/HalvionPrefs.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobState.h"
#include "jobs/PrinterFeatures_private.h"
#include "platform/AtomicSave.h"
#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>
#include <memory>

namespace {

// Counted in wide characters: ten jobs reserve 7680. It only saves reallocations; a longer row
// makes the string grow.
constexpr size_t reserved_per_job = 768;

// A field never holds a tab or a line break: one inside a name would make a
// row of its own for the reader.
std::wstring field(std::wstring text) {
    for (wchar_t& c : text)
        if (c == L'\t' || c == L'\r' || c == L'\n')
            c = L' ';
    return text;
}

std::wstring percent(double fraction) {
    return fmt::sprintf(L"%2d", static_cast<int32_t>(fraction * 100 + 0.5));
}

// The part behind the last slash of either kind. A path without one comes back whole; one that
// ends in a slash gives an empty string.
std::wstring file_name_of(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

// The first test that matches decides, so a state that fits several groups gets the earliest, and
// is_flagged_state is asked only about what the others leave over.
int32_t JobList::state_group(JobState state) {
    using namespace job_state;
    if (state == waiting_to_print)
        return 1;
    if (is_active_state(state) || state == manual_feed_processing || state == processing)
        return 2;
    if (state == held || state == printable_again || state == held_for_preview)
        return 3;
    if (is_flagged_state(state))
        return 4;
    return 0;
}

// Without an entry, or in a state the switch does not list, the answer is the plain state text.
// Otherwise the state picks the catalogue text and the figures that go into it.
std::wstring JobList::state_progress_text(const Job& job, const SchedulerJobStatsEntry* entry) {
    using namespace job_state;
    if (entry == nullptr)
        return job_state_text(job.get_state());
    const std::wstring size = job.get_size_text();
    // The blank and the brackets belong to the size, so "12 MB" becomes " (12 MB)" and a job
    // without a size text shows no empty brackets.
    const std::wstring sized = size.empty() ? L"" : L" (" + size + L")";
    const std::wstring rip_page = std::to_wstring(entry->rip_page);
    const std::wstring print_page = std::to_wstring(entry->print_page);
    switch (job.get_state()) {
    case computing_link:
        return format_text1(247, percent(entry->link_progress));
    case spooling:
        return format_text1(241, sized);
    case spooling_ripping:
    case spooling_ripping_wants_printer:
        return format_text3(242, sized, rip_page, percent(entry->rip_progress));
    // While the job is still spooling, the printing page takes the place of the ripping page; only
    // the ripping states below show both.
    case spooling_ripping_printing:
    case spooling_ripping_printer_started:
        return format_text3(243, sized, print_page, percent(entry->print_progress));
    case ripping:
    case ripping_wants_printer:
        return format_text2(244, rip_page, percent(entry->rip_progress));
    case ripping_printing:
    case ripping_printer_started:
        return format_text4(245, rip_page, percent(entry->rip_progress), print_page,
                            percent(entry->print_progress));
    case printing:
    case printer_started:
    case sent_to_printer:
    case printer_printing:
        return format_text2(246, print_page, percent(entry->print_progress));
    default:
        return job_state_text(job.get_state());
    }
}

void JobList::write_stats_text(SchedulerJobStatsMessage* stats) {
    write_stats_text(stats, HalvionPrefs::is_varl_proofing_installed());
}

void JobList::write_stats_text(SchedulerJobStatsMessage* stats, bool with_proofing) {
    // Owned from the first statement on, so the message is deleted on every way out, also when
    // building a row throws.
    const std::unique_ptr<SchedulerJobStatsMessage> owned(stats);
    const std::vector<int32_t> order = get_order();
    const std::wstring not_applicable = get_text(576);
    const std::wstring no_adjustment = get_text(612);

    std::wstring text;
    text.reserve(order.size() * reserved_per_job);
    for (const int32_t id : order) {
        const std::unique_ptr<Job> job(get(id));
        if (job == nullptr)
            continue;
        const JobSettings& s = job->settings;
        // Null when no message came or it has no entry for this job; the row then shows the plain
        // state.
        const SchedulerJobStatsEntry* entry = owned != nullptr ? owned->find_entry(id) : nullptr;
        const std::wstring output_bin = s.get_output_bin_text();
        const std::wstring gray_adjustment = file_name_of(s.gray_adjustment);
        // The rows have no heading line, so a value is known by its position alone: one that does
        // not apply is replaced by a text, not left out, and a new one in the middle would shift
        // all behind it.
        const std::wstring fields[] = {
            std::to_wstring(job->id),
            std::to_wstring(state_group(job->get_state())),
            state_progress_text(*job, entry),
            job->document_path,
            job->get_display_name(true),
            job->get_size_text(),
            s.get_media_text(),
            job->rip_kind == 1 ? s.get_gray_adjustment_text() : s.get_colour_target_text(),
            std::to_wstring(job->page_count),
            job->get_summary_text(),
            job->get_rip_type_name(),
            job->page_size_known ? job->get_page_size_text() : not_applicable,
            job->page_size_known ? job->get_resolution_text() : not_applicable,
            std::to_wstring(s.copies),
            job->get_pages_text(),
            std::to_wstring(static_cast<int32_t>(s.scale * 100 + 0.5)),
            yes_no_text(s.scale_to_fit),
            s.get_rotation_text(),
            job->get_paper_text(),
            s.control_scale,
            s.printer_type_name,
            job->get_settings_resolution_text(),
            s.get_anti_aliasing_text(),
            s.get_sharpness_text(),
            s.get_input_slot_text(),
            yes_no_text(s.keep_ripped),
            yes_no_text(s.rip_only),
            duplex_applies(s) ? s.get_duplexing_text() : not_applicable,
            output_bin.empty() ? not_applicable : output_bin,
            calibration_applies(s) ? yes_no_text(s.require_calibration) : not_applicable,
            with_proofing ? yes_no_text(s.varl_proof) : not_applicable,
            yes_no_text(s.create_preview),
            yes_no_text(s.collate),
            stapling_applies(s) ? s.get_stapling_text() : not_applicable,
            yes_no_text(s.job_slug),
            yes_no_text(s.reverse_order),
            yes_no_text(s.proof_mark),
            s.k_control_scale,
            job->rip_kind == 0 || job->rip_kind == 1
                ? (gray_adjustment.empty() ? no_adjustment : gray_adjustment)
                : not_applicable,
            yes_no_text(s.recombine_separations),
            s.tracking_code,
            s.tracking_description,
            yes_no_text(!s.delete_input),
            yes_no_text(s.create_archive),
            s.archive_path,
            yes_no_text(s.archive_input),
            yes_no_text(s.archive_ripped),
        };
        // Stops the build when a field is added or dropped without this number being changed too.
        static_assert(std::size(fields) == 47);
        // Each value is cleaned on its own, before the separators are added: 47 fields give 46
        // tabs, and none ends the row.
        for (size_t i = 0; i < std::size(fields); ++i)
            text += (i == 0 ? L"" : L"\t") + field(fields[i]);
        text += L"\r\n";
    }

    // Swaps the three letters of the extension: "jlist.dat" has 9 characters, 6 are kept, and
    // "jlist." gets "txt". For a path shorter than three, such as the empty one before load, the
    // unsigned subtraction would wrap round, so nothing is kept and the name is plain "txt".
    const std::wstring& list_path = get_path();
    const std::wstring path =
        list_path.substr(0, list_path.size() >= 3 ? list_path.size() - 3 : 0) + L"txt";
    // The web interface reads the file at any time: it is replaced whole. A
    // snapshot that cannot be saved is left to the next one.
    const std::string bytes =
        platform::utf16_to_bytes(platform::to_utf16(text), platform::ByteOrder::little_endian);
    if (const auto native = platform::kernel_path(path))
        (void)platform::save_file(*native, bytes.data(), bytes.size());
}
