#pragma once
// JobLog: the record of every job that left the queue and of every submitted
// file that could not be used. Each becomes one tab-separated line of the log
// file "jlog.txt" (a LogFile of kind 1) and a copy of the job in the log's own
// ListManager<Job>, which is kept in the data file beside it ("jlog.dat": a
// count, then per job its id and its stored record, in list order).
//
// Logged jobs never change: the list is only added to, read and cleared. A
// logged copy has source kind 2, so that nothing done to it later deletes the
// job's files.
//
// Locks: the save lock is always taken before the list lock, and the log
// file's own lock only after the save lock is left. Any thread may log: the
// user interface, the Scheduler and the pipelines (through the job list's
// removal) and the input methods' threads (through job creation).

#include "core/CoreParts.h"
#include "foundation/CriticalSection.h"
#include "foundation/ListManager.h"
#include "foundation/LogFile.h"
#include "jobs/Job.h"
#include "jobs/JobLogAccess.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the job-log window shows for one job.
struct JobLogRow {
    std::wstring id;
    std::wstring document_path;
    std::wstring colour;
    std::wstring size;
    std::wstring name;
    std::wstring media;
    std::wstring page_size;
    std::wstring total_time;
    std::wstring clipped;
    std::wstring last_event;
    std::wstring copies;
    std::wstring summary;
    std::wstring archive_path;
    std::wstring tracking_code;
    std::wstring tracking_description;
    bool needs_check = false;
    bool reprintable = false;
    bool spool_present = false;
};

class JobLog : public LogFile, public ListManager<Job>, public ICoreJobLog, public IJobLogAccess {
public:
    // Fills a new record with the server's job defaults; the preferences'
    // operation lives above the job model, so the maker of the log hands it in.
    using SettingsDefaults = std::function<void(JobSettings&)>;

    // The log file on path (made when missing); raises as LogFile does. A
    // refused file's job gets the record's defaults and then defaults'.
    explicit JobLog(const std::wstring& path, SettingsDefaults defaults = {});
    // Destroys the logged jobs.
    ~JobLog() override;

    // Reads the data file; every failure becomes an error line of the system
    // log and the list keeps what was read.
    void load(const std::wstring& data_path) override;
    // Writes the data file; reports nothing.
    void save() override;
    void add_message_dest(IMessageDest* destination) override {
        LogFile::add_message_dest(destination);
    }
    // Empties the list of jobs, not the data file (shut-down).
    void clear_jobs() override { ListManager<Job>::clear(); }

    // Logs a copy of job; an id already logged raises the list's add error
    // and writes no line.
    void add_job(const Job& job) override;
    // Logs a refused file as a job in state none carrying the error text.
    void add_unsupported_file(const std::wstring& file_name, const std::wstring& error_text,
                              int32_t id) override;

    // The row of the job at that place of the list; false when there is none,
    // it cannot be copied or its id is 0.
    bool get_row(int32_t index, JobLogRow& row);
    // One row per job that can be copied, in list order.
    void get_rows(std::vector<JobLogRow>& rows);
    // A copy of the logged job, or null.
    Job* get_job(int32_t id) { return get(id); }

    // The log as a narrow text table, saved whole through its ".tmp" file
    // (platform/AtomicSave.h); false, with path untouched, when it cannot be.
    bool export_text(const std::wstring& path);
    // The same with or without the add-on proofing column.
    bool export_text(const std::wstring& path, bool with_proofing);
    // The clear command's part after LogFile::clear: the list of jobs and the
    // data file are emptied.
    void clear_data();

    const std::wstring& get_data_path() const { return data_path_; }

    // hh:mm:ss of whole seconds, the hours as many digits as they need.
    static std::wstring format_hms(double seconds);
    // The display text of the settings' media (page size), or its name
    // between "<" and ">" when the printer type does not know it.
    static std::wstring media_text(const JobSettings& settings);
    static std::wstring page_size_text(const JobSettings& settings);
    // The grey adjustment for a grey job, else the colour target.
    static std::wstring colour_text(const Job& job);
    // The job's last event as the window shows it.
    std::wstring last_event_text(const Job& job) const;

private:
    // Adds job (adopted) under the save lock and the list lock, then saves.
    void store(Job* job);
    std::wstring job_line(const Job& job) const;
    std::wstring refused_line(const std::wstring& file_name, const std::wstring& error_text,
                              int32_t id) const;
    void fill_row(Job& job, JobLogRow& row) const;

    const SettingsDefaults defaults_;
    std::wstring data_path_;
    CriticalSection save_lock_;
};
