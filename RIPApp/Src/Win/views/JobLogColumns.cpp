/*
 * Describes the job log list in one table and derives the rest from it: default widths, cell texts
 * and the profile entries that hold the widths. A separate part turns a row into flag bits and
 * later turns those bits, with the user's role, into the state of the row's menu. The column index
 * ties the table, the width arrays and the profile names together.
 */
#include "Win/views/JobLogColumns.h"

#include "Win/layer/Profile.h"
#include "core/CRoles.h"

#include <algorithm>

#include <fmt/printf.h>
#include <fmt/xchar.h>

namespace {

using ui::ColumnAlign;

// The rights of the menu's commands.
constexpr int32_t right_print = 0;
// These numbers are passed to has_permission together with the role.
constexpr int32_t right_export = 9;
constexpr int32_t right_view_parameters = 15;

} // namespace

// The position in this table is the column number. Moving an entry would give it the width stored
// for another column, and the job id must stay first because the commands read it back from column
// 0.
const std::array<JobLogColumn, job_log_column_count>& job_log_columns() {
    static const std::array<JobLogColumn, job_log_column_count> columns = {{
        {616, 30, ColumnAlign::left, &JobLogRow::id},
        {620, 130, ColumnAlign::left, &JobLogRow::document_path},
        {628, 130, ColumnAlign::left, &JobLogRow::name},
        {622, 60, ColumnAlign::right, &JobLogRow::size},
        {631, 80, ColumnAlign::left, &JobLogRow::media},
        {632, 80, ColumnAlign::left, &JobLogRow::page_size},
        {627, 150, ColumnAlign::left, &JobLogRow::colour},
        {626, 60, ColumnAlign::right, &JobLogRow::copies},
        {624, 100, ColumnAlign::left, &JobLogRow::tracking_code},
        {625, 130, ColumnAlign::left, &JobLogRow::tracking_description},
        {619, 60, ColumnAlign::left, &JobLogRow::clipped},
        {629, 60, ColumnAlign::left, &JobLogRow::total_time},
        {617, 130, ColumnAlign::left, &JobLogRow::last_event},
        {630, 100, ColumnAlign::left, &JobLogRow::archive_path},
        {618, 300, ColumnAlign::left, &JobLogRow::summary},
    }};
    return columns;
}

JobLogColumnWidths
choose_job_log_column_widths(const std::array<int32_t, job_log_column_count>& stored) {
    JobLogColumnWidths chosen;
    // One width above 0 is enough to keep the stored set as it is, so single columns may stay shut
    // at 0. Only when all are 0 or less do the defaults return, with defaults_restored set.
    if (std::any_of(stored.begin(), stored.end(), [](int32_t w) { return w > 0; })) {
        chosen.widths = stored;
        return chosen;
    }
    for (int i = 0; i < job_log_column_count; ++i)
        chosen.widths[i] = job_log_columns()[i].default_width;
    chosen.defaults_restored = true;
    return chosen;
}

// The precision pads to two digits: column 3 gives "JobLogColumn03" and column 14 gives
// "JobLogColumn14".
std::wstring job_log_column_value_name(int column) {
    return fmt::sprintf(L"JobLogColumn%.2d", column);
}

std::array<int32_t, job_log_column_count> read_job_log_column_widths() {
    std::array<int32_t, job_log_column_count> widths{};
    for (int i = 0; i < job_log_column_count; ++i)
        widths[i] = ui::get_profile_int(ui::settings_section, job_log_column_value_name(i),
                                        job_log_columns()[i].default_width);
    return widths;
}

void write_job_log_column_widths(const std::array<int32_t, job_log_column_count>& widths) {
    for (int i = 0; i < job_log_column_count; ++i)
        ui::write_profile_int(ui::settings_section, job_log_column_value_name(i), widths[i]);
}

// A row with needs_check and spool_present set but not reprintable gives 1 + 4 = 5.
intptr_t job_log_flags(const JobLogRow& row) {
    return (row.needs_check ? job_log_flag::kept_files : 0) |
           (row.reprintable ? job_log_flag::printable_pages : 0) |
           (row.spool_present ? job_log_flag::spool_file : 0);
}

// Each text is fetched through the table's member pointer, so the texts follow the column order.
std::array<std::wstring, job_log_column_count> job_log_texts(const JobLogRow& row) {
    std::array<std::wstring, job_log_column_count> texts;
    for (int i = 0; i < job_log_column_count; ++i)
        texts[i] = row.*(job_log_columns()[i].field);
    return texts;
}

// An unknown job leaves every command closed. Viewing parameters needs only its right; the others
// need a right and a flag. With flags 5 and all rights, reprocess and export are open and fast
// reprint is closed, since 5 & 2 is 0.
JobLogMenuState job_log_menu_state(bool known, intptr_t flags, int32_t role) {
    JobLogMenuState state;
    if (!known)
        return state;
    state.view_parameters = has_permission(right_view_parameters, role);
    state.fast_reprint =
        has_permission(right_print, role) && (flags & job_log_flag::printable_pages) != 0;
    state.reprocess = has_permission(right_print, role) && (flags & job_log_flag::spool_file) != 0;
    state.export_job =
        has_permission(right_export, role) && (flags & job_log_flag::kept_files) != 0;
    return state;
}
