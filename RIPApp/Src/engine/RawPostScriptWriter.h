#pragma once
// RawPostScriptWriter: the second stage of a spool pipeline, made as
// HvObject<RawPostScriptWriter>. It writes the bytes of one job, from its
// JobBeginMessage to its JobEndMessage, into a new spool file, which it
// creates (never over an existing file) at the job's begin, and reports to
// its pipeline: a JobDataSizeMessage after each block written, and one
// JobDataAvailableMessage once the whole job is in the closed file (none for
// an empty job).
//
// A job that is cancelled or stopped, or whose data ends without a begin,
// leaves no file behind; a write failure ends the stage with the failure as
// every stage's does, and removes the partial file too. Its status is the
// number of bytes written.

#include "foundation/StdPoG.h"
#include "foundation/SysFile.h"

#include <atomic>
#include <cstdint>
#include <string>

class RawPostScriptWriter : public StdPoG {
public:
    explicit RawPostScriptWriter(std::wstring path) : path_(std::move(path)) {}

    void process() override;

    // True once the whole job is in the file and the file is closed.
    bool is_complete() const { return complete_; }
    const std::wstring& get_path() const { return path_; }

protected:
    ~RawPostScriptWriter() override;

private:
    void write_job();
    void discard();

    const std::wstring path_;
    SysFile file_;
    bool created_ = false;
    std::atomic<bool> complete_{false};
};
