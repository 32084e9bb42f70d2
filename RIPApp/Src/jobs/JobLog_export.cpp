// The job log as a narrow text table.
#include "jobs/JobLog.h"

#include "core/HalvionPrefs.h"
#include "foundation/TextCatalogue.h"
#include "jobs/PrinterFeatures_private.h"
#include "platform/AtomicSave.h"
#include "platform/KernelPath.h"

#include <clocale>
#include <cwchar>
#include <memory>

namespace {

// Under the thread's locale, "?" for each character it cannot represent, so
// that one such character does not cost the line.
std::string narrow_text(const std::wstring& text) {
    std::string out;
    // Room for the longest multibyte character of any supported locale, so wcrtomb cannot write
    // past it.
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    for (const wchar_t c : text) {
        const size_t length = std::wcrtomb(buffer, c, &state);
        if (length == static_cast<size_t>(-1)) {
            out += '?';
            // The conversion state is unspecified after a failure, so the next character starts
            // from a fresh one.
            state = std::mbstate_t{};
        } else {
            out.append(buffer, length);
        }
    }
    return out;
}

// Both arguments are evaluated before the call, so the text is built even when it is then dropped
// for the "not applicable" one.
std::wstring not_applicable_or(bool applies, const std::wstring& text) {
    return applies ? text : get_text(576);
}

} // namespace

bool JobLog::export_text(const std::wstring& path) {
    return export_text(path, HalvionPrefs::is_varl_proofing_installed());
}

// Writes into an AtomicSave one job at a time; every return before the commit leaves the previous
// file in place. The order is read once, and a job that can no longer be copied when its turn
// comes gets no row.
bool JobLog::export_text(const std::wstring& path, bool with_proofing) {
    const auto native = platform::kernel_path(path);
    platform::AtomicSave file;
    if (!native || file.open(*native) != 0)
        return false;
    const std::vector<int32_t> order = get_order();

    std::wstring text;
    // Headings in the order of the values built below, 40 with proofing and 39 without. Both lists
    // have to change together, or values stand under the wrong titles.
    for (const uint32_t title :
         {616u, 620u, 628u,  622u,  631u,  632u,  627u,  626u,  1021u, 1022u,
          619u, 629u, 617u,  630u,  618u,  983u,  984u,  985u,  986u,  1037u,
          987u, 988u, 989u,  993u,  1013u, 997u,  998u,  1000u, 1016u, 1004u,
          994u, 999u, 1005u, 1002u, 1006u, 1003u, 1007u, 1009u, 1010u, 1011u}) {
        // The 34th title: the 33 values of the initialiser come before it, and its own value is
        // pushed next under the same condition.
        if (title == 1002u && !with_proofing)
            continue;
        text += get_text(title) + L"\t";
    }
    text += L"\r\n";

    for (const int32_t id : order) {
        std::unique_ptr<Job> job(get(id));
        if (job == nullptr)
            continue;
        const JobSettings& s = job->settings;
        const std::wstring output_bin = s.get_output_bin_text();
        std::vector<std::wstring> values = {
            std::to_wstring(job->id),
            job->document_path,
            job->get_display_name(false),
            job->get_size_text(),
            s.get_media_text(),
            job->get_paper_text(),
            colour_text(*job),
            std::to_wstring(job->printed_count),
            s.tracking_code,
            s.tracking_description,
            job->page_size_known ? yes_no_text(job->clipped) : L"",
            format_hms(job->get_total_seconds()),
            last_event_text(*job),
            job->archive_path,
            job->get_summary_text(),
            job->get_rip_type_name(),
            job->page_size_known ? job->get_page_size_text() : get_text(576),
            job->page_size_known ? job->get_resolution_text() : get_text(576),
            std::to_wstring(s.copies),
            job->get_pages_text(),
            std::to_wstring(static_cast<int32_t>(s.scale * 100 + 0.5)),
            yes_no_text(s.scale_to_fit),
            s.get_rotation_text(),
            s.get_control_scale(4),
            s.get_control_scale(1),
            s.get_anti_aliasing_text(),
            s.get_sharpness_text(),
            s.get_input_slot_text(),
            yes_no_text(s.keep_ripped),
            yes_no_text(s.rip_only),
            not_applicable_or(duplex_applies(s), s.get_duplexing_text()),
            output_bin.empty() ? get_text(576) : output_bin,
            not_applicable_or(calibration_applies(s), yes_no_text(s.require_calibration)),
        };
        if (with_proofing)
            values.push_back(yes_no_text(s.varl_proof));
        // Added after the optional proofing value, so that these six close the row with or without
        // that column.
        for (const std::wstring& value :
             {yes_no_text(s.create_preview), yes_no_text(s.collate),
              not_applicable_or(stapling_applies(s), s.get_stapling_text()),
              yes_no_text(s.job_slug), yes_no_text(s.reverse_order), yes_no_text(s.proof_mark)})
            values.push_back(value);

        for (size_t i = 0; i < values.size(); ++i)
            text += (i == 0 ? L"" : L"\t") + values[i];
        text += L"\r\n";
        // On the first pass text still holds the heading line, which goes out together with the
        // first row; the clear below keeps it from being written again.
        const std::string bytes = narrow_text(text);
        if (file.write(bytes.data(), bytes.size()) != 0)
            return false;
        text.clear();
    }
    // Still filled only when no row was written: a log without jobs gives a file with the heading
    // line alone.
    if (!text.empty()) {
        const std::string bytes = narrow_text(text);
        if (file.write(bytes.data(), bytes.size()) != 0)
            return false;
    }
    // Only the commit puts the new file in place of the old one, so its failure is the caller's
    // false as well.
    return file.commit() == 0;
}
