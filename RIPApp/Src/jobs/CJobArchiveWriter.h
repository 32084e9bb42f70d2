#pragma once
// CJobArchiveWriter: the stage of the print chain that stores a job in a job
// archive while it prints, when the job's settings ask for one. The pipeline
// makes the archive for writing, hands it over with set_job_info (the stage
// then sits in the chain and stores each page file as its page goes by) or
// with set_archive and a list of page files (the stage then heads a chain
// that prints those files, and sends their page messages itself).
//
// An archive failure never stops the print: it becomes an AddJobWarningMessage
// with the archive's error text to the destination. The archive is closed at
// the job's end; a StopMessage closes it and removes the archive file, so a
// stopped print leaves none.
//
// Created as HvObject<CJobArchiveWriter>; set_job_info or set_archive before
// start; everything else runs on the stage's thread. It owns the archive.

#include "foundation/StdPoG.h"
#include "jobs/CJobArchive.h"

#include <memory>
#include <string>
#include <vector>

class IHvJobInfo;

class CJobArchiveWriter : public StdPoG, public CJobArchive::CJobArchiveObserver {
public:
    CJobArchiveWriter();
    ~CJobArchiveWriter() override;

    void set_archive(IHvJobInfo* job, std::unique_ptr<CJobArchive> archive,
                     std::vector<std::wstring> page_files);
    void set_job_info(IHvJobInfo* job, std::unique_ptr<CJobArchive> archive);

    // Stores the pages passing by, or, with a list, the listed ones.
    void process() override;
    // StopMessage: the archive closed and removed, then the default handling.
    // JobEndMessage: the archive closed, then the default handling.
    void handle_message(Message* message) override;

    void archive_passing_pages();
    void archive_listed_pages();

    // The observer of its own archive: it lets every file go through.
    bool begin(uint64_t) override { return true; }
    void done() override {}
    bool begin_file(const std::wstring&, uint32_t) override { return true; }
    bool progress(const std::wstring&, uint32_t, uint32_t) override { return true; }
    void cancelled() override {}
    void failed() override {}

private:
    bool archive_usable() const { return archive_ != nullptr && archive_->is_ok(); }
    void store_original();
    void store(const std::wstring& path, uint32_t kind);
    // To the auxiliary destination; deleted when there is none.
    void send_aux(Message* message);
    void close_archive(bool remove);

    std::unique_ptr<CJobArchive> archive_;
    std::wstring spool_path_;
    std::wstring submitted_path_;
    int32_t job_id_ = 0;
    std::vector<std::wstring> page_files_;
};
