#pragma once
// The periodic clean-up of the server's working folders: spooled jobs and
// RIP'ed pages by age and by space, temporary files older than a day, and
// interpreter logs older than three days, sparing every file a queued job
// still names. The Scheduler runs it from its tickles, on its own thread.
//
// The time it judges ages by is the job clock (set_job_clock), so that tests
// can fix it.

#include <string>
#include <vector>

void purge_working_files();

// The files of every queued job: its file list, then its spool file. With no
// job list, the missing-list line and none.
std::vector<std::wstring> get_files_in_use();
