#pragma once
// JobRow: the queue's row of one job, its texts and the few values the status
// views read, made from a copy of the job. The queue window shows these rows
// and the job queue dump prints them.

#include "jobs/JobState.h"

#include <cstdint>
#include <ctime>
#include <string>

class Job;

struct JobRow {
    int32_t job_id = 0;
    int32_t printer_id = 0;    // the printer that printed the job, 0 for none
    int64_t data_size = 0;     // the input's bytes, 0 while not known
    std::time_t rip_start = 0; // 0 while not started
    std::time_t print_start = 0;
    JobState state = job_state::none;
    bool finished = false; // held, or finished (7, 24 to 27)
    bool active = false;   // in the engine's hands (6, 8 to 21)
    bool error = false;    // 2, 3, 26, 27, 31
    std::wstring state_text;
    std::wstring document_path;
    std::wstring printer_name; // empty for no printer or one the printer list does not know
    std::wstring job_name;
    std::wstring printer_type_name; // the settings' printer type (its device name)
    std::wstring size_text;
    std::wstring media_text;
    std::wstring page_size_text;
    std::wstring colour_text; // the grey adjustment of a grey job, else the colour path
    std::wstring pages_text;
    std::wstring summary_text;
};

// Every field from the job; the printer's name from the printer list, whose
// absence is written to the system log.
void fill_job_row(const Job& job, JobRow& row);
