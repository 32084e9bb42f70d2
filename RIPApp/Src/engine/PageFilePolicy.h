#pragma once
// Whether a job's RIP'ed pages are kept as page files or go to the press as
// the RIP makes them, and what the job's page files say of it.

class HVFWriter;
class JobSettings;

// True when the pages are written as page files: the press needs whole
// pages, cannot take the lines as they come (direct: they go to it while
// RIP'ed) or the copies, or the settings keep the pages (proofing, keeping,
// RIP only, preview, a manual slot, an archive). Without a printer type
// nothing is known of the press, so the pages are kept.
bool keeps_page_files(const JobSettings& settings, bool direct);

// The job's settings record, copies and the texts shown with its pages:
// its colour target (grey: its grey adjustment), printer type and media.
void describe_job_in_page_files(HVFWriter& writer, const JobSettings& settings, bool grey);
