#pragma once
// CJobArchive: one job archive file holding one job. Made for writing from a
// job (the job's directory is written at once; add_job_files stores its
// original document and RIP'ed pages, each as one zlib stream), or opened for
// reading (the job is rebuilt from its record; extract_job_files restores the
// stored files into this server's folders and points the rebuilt job at them).
//
//   export: CJobArchive(path, job, ...), add_job_files, destroy
//   import: CJobArchive(path), is_ok, extract_job_files, get_job, destroy
//
// States: open and usable, or failed. Any failure of an export or import
// sets the failed flag and reports it to the observer; closing (close or the
// destructor) then removes what the failed operation left: the archive file
// of a failed export, the files a failed import restored. An archive closed
// without failure gets its directories.
//
// What an import takes from an archive made elsewhere: file names are reduced
// to their last component and repaired, so a restored file always lands in
// the folder its kind names; the rebuilt job keeps no file path of the
// exporting server (its spool file is the restored one, or none).
//
// Each archive takes a number from the preferences' counter
// JobArchiveListKey: restored files are named "%08d$" + their name with it,
// so two imports never meet on disk.
//
// One thread at a time works on an archive; the observer's callbacks run on
// that thread, and a cancel from elsewhere goes through the observer's own
// means.

#include "jobs/CJobArchiveSyntax.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Job;

class CJobArchive {
public:
    // Told how an export or import goes; false from begin, begin_file or
    // progress cancels it. The total is that of every file together, which
    // may pass 4 GiB although no one file does.
    class CJobArchiveObserver {
    public:
        virtual ~CJobArchiveObserver() = default;
        virtual bool begin(uint64_t total_bytes) = 0;
        virtual void done() = 0;
        virtual bool begin_file(const std::wstring& name, uint32_t length) = 0;
        // After each piece, with its byte count twice.
        virtual bool progress(const std::wstring& name, uint32_t bytes, uint32_t same_bytes) = 0;
        virtual void cancelled() = 0;
        virtual void failed() = 0;
    };

    // Kinds of stored files.
    static constexpr uint32_t original_document = 1;
    static constexpr uint32_t intermediate_file = 2;

    // For writing: a copy of job, and the job's directory.
    CJobArchive(const std::wstring& path, const Job& job, bool include_original,
                bool include_intermediate);
    // For reading: the job rebuilt from the archive.
    explicit CJobArchive(const std::wstring& path);
    // Closes an open archive; never throws.
    ~CJobArchive();
    CJobArchive(const CJobArchive&) = delete;
    CJobArchive& operator=(const CJobArchive&) = delete;

    // The export: the original document and the RIP'ed pages that still
    // exist, as the options ask.
    bool add_job_files(CJobArchiveObserver* observer);
    // The import: every stored file, in chain order.
    bool extract_job_files(CJobArchiveObserver* observer);
    // One file into a new directory of the archive.
    bool add_file(const std::wstring& path, uint32_t kind, CJobArchiveObserver* observer);
    // The file of directory index restored; path_out and kind_out tell where
    // and what.
    bool extract_file(size_t index, std::wstring& path_out, uint32_t& kind_out,
                      CJobArchiveObserver* observer);

    // A copy of the archived job, or null when there is none.
    std::unique_ptr<Job> get_job() const;
    bool get_option1() const { return include_original_; }
    bool get_option2() const { return include_intermediate_; }
    const std::wstring& get_path() const { return path_; }
    // The text of the last container failure; catalogue text 275 when the
    // archive failed without one; empty otherwise.
    std::wstring get_error_text() const;
    int32_t get_archive_number() const { return archive_number_; }

    bool is_for_reading() const { return reading_; }
    bool is_for_writing() const { return !reading_; }
    bool is_open() const { return open_; }
    bool is_ok() const { return open_ && !failed_; }

    // True when the archive had not failed; false when it was not open.
    bool close();

    // folder joined with "%08d$" and the stored name; a name restored
    // before ("00000042$page.hvf") loses its old number first.
    static std::wstring make_entry_name(const std::wstring& folder, const std::wstring& stored_name,
                                        int32_t archive_number);

private:
    enum class Outcome { done, cancelled, failed };

    void create(const Job& job);
    void open();
    void prepare_rebuilt_job();
    // Runs step; any failure is an outcome of failed, and a container
    // failure keeps its text.
    Outcome guarded(const std::function<Outcome()>& step);
    // The result of an operation: true when done; else the failed flag is
    // set and the observer told.
    bool conclude(Outcome outcome, CJobArchiveObserver* observer);
    bool fail(CJobArchiveObserver* observer) { return conclude(Outcome::failed, observer); }
    bool cancel(CJobArchiveObserver* observer) { return conclude(Outcome::cancelled, observer); }
    void remove_restored_files();
    // Removes the restored files the rebuilt job names nowhere.
    void remove_unused_restored_files();

    CJobArchiveSyntax syntax_;
    std::wstring path_;
    std::unique_ptr<Job> job_;
    bool reading_ = false;
    bool include_original_ = false;
    bool include_intermediate_ = false;
    bool open_ = false;
    bool failed_ = false;
    bool files_restored_ = false;
    int32_t archive_number_ = 0;
    std::wstring error_text_;
    // The files this import wrote, removed again when it fails.
    std::vector<std::wstring> restored_;
};
