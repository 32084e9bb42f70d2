#pragma once
// The job archive commands as the windows run them: the job log's Export Job
// (the export file dialog for the logged job, then its progress window) and
// the queue's Import Job Archive (the import file dialog, then the progress
// window that hands the job on as the chosen mode says). A progress window
// runs modeless and goes by itself; the commands return once it shows.
//
// User-interface thread only.

class Job;
class QWidget;

void export_job_archive(QWidget* owner, const Job& job);
void import_job_archive(QWidget* owner);
