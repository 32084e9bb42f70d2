// What a job says about itself: notes, names, sizes, resolutions, pages,
// elapsed times and the folders its output goes to. Numbers are formatted
// with the catalogue's printf formats, read in narrow form.
#include "jobs/Job.h"

#include "core/HalvionPrefs.h"
#include "core/RIPType.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobClock.h"
#include "jobs/PrinterTypeAccess.h"

#include <algorithm>
#include <fmt/printf.h>
#include <fmt/xchar.h>

namespace {

enum class Unit { inches, centimetres, pixels };

constexpr double centimetres_per_inch = 2.54;

// The preferences' display unit, or pixels when the job has no size in inches.
Unit display_unit(const Job& job) {
    // A size of zero inches counts as unknown, so pixels are shown whatever the preference says.
    if (job.width_inches == 0.0 || job.height_inches == 0.0)
        return Unit::pixels;
    // With no preferences loaded the code 1 is used. Code 2 gives centimetres and 3 pixels; every
    // other value falls back to inches.
    const int32_t units = the_prefs != nullptr ? the_prefs->get_display_units() : 1;
    return units == 2 ? Unit::centimetres : units == 3 ? Unit::pixels : Unit::inches;
}

double centimetres(double inches) {
    // The added 0.01 lifts the value slightly before the caller's format rounds it: 8.5 inches
    // give 21.60 instead of 21.59. The result is for display and should not be calculated with.
    return inches * centimetres_per_inch + 0.01;
}

// The catalogue format must take a floating-point value here and an integer in the overload below,
// so the argument's type and the format id have to be chosen together.
std::wstring number(double value, uint32_t format_text) {
    return widen(to_string_f(value, get_text_a(format_text).c_str()));
}

std::wstring number(int32_t value, uint32_t format_text) {
    return widen(to_string(value, get_text_a(format_text).c_str()));
}

// "%.1f %s" and "%.0d %s" as the queue's columns show one length.
std::wstring length_text(const Job& job, double inches, int32_t pixels) {
    if (!job.page_size_known)
        return std::wstring();
    switch (display_unit(job)) {
    case Unit::inches:
        // The cut limits the text to 511 characters; starting at 0, substr cannot throw on a
        // shorter one.
        return fmt::sprintf(L"%.1f %s", inches, get_text(633)).substr(0, 511);
    case Unit::centimetres:
        return fmt::sprintf(L"%.1f %s", centimetres(inches), get_text(634)).substr(0, 511);
    case Unit::pixels:
        break;
    }
    return fmt::sprintf(L"%.0d %s", pixels, get_text(635)).substr(0, 511);
}

// A time pair in seconds: 0 before it started, up to now while it runs.
double pair_seconds(int32_t started, int32_t ended) {
    if (started == 0)
        return 0.0;
    // An end of 0 means the phase still runs, so the clock stands in for it: started at 100 with
    // the clock at 130 gives 30. Converting to double first keeps the subtraction from overflowing
    // int32_t.
    return double(ended != 0 ? ended : job_time_now()) - double(started);
}

// Stricter than pair_seconds: a phase still running does not count.
bool complete(int32_t started, int32_t ended) {
    return started != 0 && ended != 0;
}

} // namespace

void Job::add_note(const std::wstring& text) {
    // A repeated text is dropped and the earlier one keeps its place, so notes holds no duplicates
    // by way of this method.
    if (text.empty() || std::find(notes.begin(), notes.end(), text) != notes.end())
        return;
    // New notes go to the front, which makes get_notes_text list the newest first.
    notes.insert(notes.begin(), text);
}

std::wstring Job::get_notes_text() const {
    std::wstring text;
    for (const std::wstring& note : notes) {
        if (!text.empty())
            text += L"; ";
        text += note;
    }
    return text;
}

std::wstring Job::get_summary_text() const {
    const std::wstring notes_text = get_notes_text();
    // The message comes before the notes, joined by the same separator the notes use among
    // themselves.
    std::wstring text = message;
    if (text.empty())
        text = notes_text;
    else if (!notes_text.empty())
        text += L"; " + notes_text;
    // The result is not empty even when there is nothing to say: a deleted job gets a catalogue
    // text, any other a single blank.
    if (text.empty())
        return state == job_state::deleted ? get_text(248) : L" ";
    return text;
}

std::wstring Job::get_display_name(bool fall_back) const {
    // The fallback applies only to an empty job_name; with fall_back false the caller gets the
    // empty name itself.
    return job_name.empty() && fall_back ? source_name : job_name;
}

bool Job::set_user_name(const std::wstring& user) {
    const std::wstring shown = get_display_name(true);
    // A name is replaced only while the shown one is empty or starts with [ or <. The test looks
    // at the displayed name, so a plain source_name also blocks the change even when job_name is
    // empty.
    if (!shown.empty() && shown.front() != L'[' && shown.front() != L'<')
        return false;
    job_name = user;
    return true;
}

std::wstring Job::get_rip_type_name() const {
    RIPType* type = get_rip_type();
    return type != nullptr ? type->get_name() : std::wstring();
}

std::wstring Job::get_page_count_text() const {
    // Counts below 1 mean the number is not known. Entering held or failed resets page_count to 0,
    // so such a job shows the question mark until pages are counted again.
    return page_count < 1 ? L"?" : std::to_wstring(page_count);
}

std::wstring Job::get_printed_count_text() const {
    return std::to_wstring(printed_count);
}

std::wstring Job::get_size_text() const {
    const float kb = static_cast<float>(static_cast<double>(data_size) / 1024.0);
    // Written as a negated comparison so that zero and negative sizes both give an empty text.
    if (!(kb > 0.0f))
        return std::wstring();
    // From 1024 KB upwards the value is divided once more: 1,572,864 bytes are 1536 KB and go out
    // as 1.5 with the larger unit's texts. There is no step beyond that.
    if (kb >= 1024.0f)
        return format_text1(207, number(double(kb / 1024.0f), 206));
    return format_text1(205, number(double(kb), 204));
}

std::wstring Job::get_page_size_text() const {
    if (!page_size_known)
        return std::wstring();
    // Both sides take the unit from one display_unit call, so width and height cannot end up in
    // different units.
    switch (display_unit(*this)) {
    case Unit::inches:
        return format_text3(261, number(width_inches, 260), number(height_inches, 260),
                            get_text(633));
    case Unit::centimetres:
        return format_text3(261, number(centimetres(width_inches), 260),
                            number(centimetres(height_inches), 260), get_text(634));
    case Unit::pixels:
        break;
    }
    return format_text3(263, number(width_pixels, 262), number(height_pixels, 262), get_text(635));
}

std::wstring Job::get_width_text() const {
    return length_text(*this, width_inches, width_pixels);
}
std::wstring Job::get_height_text() const {
    return length_text(*this, height_inches, height_pixels);
}

std::wstring Job::get_pixel_resolution_text() const {
    // The tests for zero inches must stay ahead of the divisions below. For example, 5100 pixels
    // over 8.5 inches give 600.0.
    if (!page_size_known || !resolution_known || width_inches == 0.0 || height_inches == 0.0)
        return std::wstring();
    return format_text2(637, fmt::sprintf(L"%.1f", width_pixels / width_inches),
                        fmt::sprintf(L"%.1f", height_pixels / height_inches));
}

std::wstring Job::get_size_description() const {
    std::wstring text = get_width_text() + L" x " + get_height_text();
    const std::wstring resolution = get_pixel_resolution_text();
    // The brackets appear only when get_pixel_resolution_text has both values to give.
    if (!resolution.empty())
        text += L" (" + resolution + L")";
    return text;
}

std::wstring Job::get_resolution_text() const {
    // Unlike get_pixel_resolution_text this does not ask for page_size_known, and it takes its
    // number format from the catalogue.
    if (!resolution_known || width_inches == 0.0 || height_inches == 0.0)
        return std::wstring();
    return format_text2(637, number(width_pixels / width_inches, 636),
                        number(height_pixels / height_inches, 636));
}

// The resolution asked for in the settings, where get_resolution_text works it out from the page's
// own pixels and inches.
std::wstring Job::get_settings_resolution_text() const {
    return format_text2(637, number(settings.resolution_x, 636),
                        number(settings.resolution_y, 636));
}

std::wstring Job::get_paper_text() const {
    IPrinterTypeAccess* type = settings.get_printer_type();
    if (type == nullptr)
        return get_text(613);
    const std::wstring size_text = type->get_page_size_text(settings.page_size);
    // Custom sizes skip the search through the choices and are shown as the printer type words
    // them.
    if (settings.page_size.compare(0, 6, L"Custom") == 0)
        return size_text;
    // Every choice begins with the empty text: an unknown page size is not
    // allowed to borrow the first one.
    if (size_text.empty())
        return get_text(613);
    std::vector<std::wstring> choices;
    // The choices depend on the resolution, so the same page size can give another text, or none,
    // once the settings' resolution changes.
    type->get_page_size_choices(settings.resolution_x, settings.resolution_y, choices,
                                std::wstring());
    // The choice only has to begin with the size text, and the first match wins, so the order of
    // the choices matters.
    for (const std::wstring& choice : choices)
        if (choice.compare(0, size_text.size(), size_text) == 0)
            return choice;
    return get_text(613);
}

std::wstring Job::get_pages_text() const {
    if (!settings.page_range)
        return get_text(249);
    // A range from 3 to 3 is worded as one page, not as a range.
    if (settings.first_page == settings.last_page)
        return format_text1(250, std::to_wstring(settings.first_page));
    return format_text2(251, std::to_wstring(settings.first_page),
                        std::to_wstring(settings.last_page));
}

std::optional<int32_t> Job::get_leading_edge() const {
    IPrinterTypeAccess* type = settings.get_printer_type();
    // No value means the printer type is unknown, which callers must tell apart from an edge the
    // type reports.
    if (type == nullptr)
        return std::nullopt;
    return type->get_leading_edge(settings.page_size);
}

std::wstring yes_no_text(bool flag) {
    return get_text(flag ? 638 : 639);
}

double Job::get_spool_seconds() const {
    return pair_seconds(spool_started, spool_ended);
}
double Job::get_rip_seconds() const {
    return pair_seconds(rip_started, rip_ended);
}
double Job::get_print_seconds() const {
    return pair_seconds(print_started, print_ended);
}

// Time spent waiting between the phases is left out: a RIP from 100 to 160 and printing from 200
// to 230 give 60 + 30 = 90. A phase that has not ended adds nothing, unlike in get_rip_seconds and
// get_print_seconds.
double Job::get_total_seconds() const {
    const double ripping = double(rip_ended) - double(rip_started);
    const double printing = double(print_ended) - double(print_started);
    if (complete(rip_started, rip_ended)) {
        if (!complete(print_started, print_ended))
            return ripping;
        // Printing that began while the RIP still ran overlaps it.
        if (print_started >= rip_ended)
            return ripping + printing;
        // With the RIP from 100 to 160 and printing from 130 to 190, the span 190 - 100 = 90
        // counts the shared 30 seconds once.
        return double(print_ended) - double(rip_started);
    }
    return complete(print_started, print_ended) ? printing : 0.0;
}

std::wstring Job::get_preview_folder() const {
    return the_prefs != nullptr ? the_prefs->get_previews_folder(false) : std::wstring();
}

std::wstring Job::get_output_folder() const {
    if (the_prefs == nullptr)
        return std::wstring();
    // The order decides when several flags are set: varl_proof wins over the other three. These
    // four are the flags that make delete_files_for keep the pages of a done job; without them the
    // output goes to the temporary folder.
    if (settings.varl_proof)
        return the_prefs->get_varl_proofing_folder(false);
    if (settings.keep_ripped || settings.rip_only || settings.hold_for_preview)
        return the_prefs->get_riped_pages_folder();
    return the_prefs->get_temp_files_folder();
}

bool Job::has_no_keep_flags() const {
    // keep_ripped is not asked about, so a job with only that flag set gives true here.
    return !settings.rip_only && !settings.hold_for_preview && !settings.varl_proof;
}
