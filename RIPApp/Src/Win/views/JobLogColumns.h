#pragma once
// The job log window's list: its 15 columns (title, default width,
// alignment and the row field each shows), the widths the user's profile
// keeps for them ("JobLogColumn00" .. "JobLogColumn14" in "Settings"), the
// three flag bits of an item, and which commands of the row's menu are open.
// Column 0 holds the job id in decimal: the commands read it back from there.

#include "Win/layer/ListControl.h"
#include "jobs/JobLog.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int job_log_column_count = 15;

struct JobLogColumn {
    uint32_t title_id;
    int default_width;
    ui::ColumnAlign align;
    std::wstring JobLogRow::*field;
};
const std::array<JobLogColumn, job_log_column_count>& job_log_columns();

// The widths to show: the stored ones, unless none is above 0 (every
// column dragged shut), which brings the defaults back.
struct JobLogColumnWidths {
    std::array<int32_t, job_log_column_count> widths{};
    bool defaults_restored = false;
};
JobLogColumnWidths
choose_job_log_column_widths(const std::array<int32_t, job_log_column_count>& stored);
// The stored widths from the profile, defaults for missing values.
std::array<int32_t, job_log_column_count> read_job_log_column_widths();
void write_job_log_column_widths(const std::array<int32_t, job_log_column_count>& widths);
std::wstring job_log_column_value_name(int column);

// An item's flag bits.
namespace job_log_flag {
inline constexpr intptr_t kept_files = 1;      // an archive can hold the job
inline constexpr intptr_t printable_pages = 2; // fast reprint possible
inline constexpr intptr_t spool_file = 4;      // reprocess possible
} // namespace job_log_flag
intptr_t job_log_flags(const JobLogRow& row);
std::array<std::wstring, job_log_column_count> job_log_texts(const JobLogRow& row);

// The row menu's commands and when they are open: known says the log still
// holds the job and its state is not 0; role is the current user role.
namespace job_log_command {
inline constexpr uint32_t view_parameters = 33842;
inline constexpr uint32_t fast_reprint = 33843;
inline constexpr uint32_t reprocess = 33844;
inline constexpr uint32_t delete_row = 33845; // Delete: no action
inline constexpr uint32_t export_job = 33846;
inline constexpr uint32_t reload = 33847;       // F5
inline constexpr uint32_t context_menu = 33853; // Space
} // namespace job_log_command

struct JobLogMenuState {
    bool view_parameters = false;
    bool fast_reprint = false;
    bool reprocess = false;
    bool export_job = false;
};
JobLogMenuState job_log_menu_state(bool known, intptr_t flags, int32_t role);
