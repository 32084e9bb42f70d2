#pragma once
// RawPostScriptWriter: the second stage of a spool pipeline, made as
// HvObject<RawPostScriptWriter> and set up with init before it starts. It
// copies the bytes of one job, from its JobBeginMessage to its JobEndMessage,
// unchanged into a new spool file while a DSCScanner reads the document's
// comments on the way, and tells its pipeline (the stage's destination, the
// pipeline's control queue):
//   JobNameMessage          the file's path once it is made, and again, with
//                           the title flag, after the first "Title:" renamed it
//   JobUserMessage          the first "For:"
//   JobIsSeparatedMessage   the first "PlateColor:"
//   JobPSFeatureMessage     every "BeginFeature:" (keyword, option)
//   PageCountMessage        "Pages:" with a count
//   JobDataSizeMessage      the bytes written, after each block written
//   JobDataAvailableMessage once, when more than the threshold is on disk or
//                           the data has ended (none for an empty job)
// The title, the user and the plate colour count only before that
// announcement. After it, each block written sends a JobDataAvailableMessage
// with its length downstream (the auxiliary destination, the next stage's
// input), where the announcement itself and the job's begin go too; the
// job's end goes downstream last.
//
// The file is made new (a name taken by another file gets the first free
// numbered name) and never overwrites anything. A stop or a cancel removes
// it; a job whose file was removed is not announced. A write failure ends the
// stage with the failure, as every stage's does, and removes the partial file
// too. It counts the bytes written (buffered bytes count once they are
// written) in 64 bits; its status value, an int, holds that count up to the
// largest int, where it stays.
//
// Writes go through a 16384-byte buffer (RawPostScriptWriterBuffer).
//
// One thread: everything here runs on the stage's own thread.

#include "engine/RawPostScriptWriterBuffer.h"
#include "foundation/StdPoG.h"
#include "foundation/SysFile.h"
#include "rip/DSCScanner.h"
#include "rip/IDSCParserData.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class JobEndMessage;

class RawPostScriptWriter : public StdPoG, private IDSCParserData {
public:
    // What the spool pipeline gives as the announcement threshold: 3 MiB.
    static constexpr int32_t spool_threshold = 3 * 1024 * 1024;

    RawPostScriptWriter();

    // Before start: the job id names a file whose stream has no name.
    void init(int32_t job_id, int32_t threshold, std::wstring folder, std::wstring extension);

    void process() override;
    void handle_message(Message* message) override;

    // True once the whole job is in the file and the file is closed.
    bool is_complete() const { return complete_; }
    // The bytes written so far; any thread.
    int64_t bytes_written() const { return written_.load(std::memory_order_relaxed); }
    // The file's path once it is made; read by the pipeline after the stage
    // is done.
    std::wstring get_path() const;

protected:
    ~RawPostScriptWriter() override;

private:
    // The end of the stream (the job's end, a stop), raised to the scanner
    // from inside get_data.
    struct EndOfStream {};

    bool get_data(Block& block, int32_t& size) override;
    void on_line(const char* line, int32_t length) override;
    void on_dsc_comment(const std::string& keyword, const std::string& value) override;
    void on_bytes(const uint8_t* bytes, int32_t length) override;
    void on_eps_start(const char*, int32_t) override {}

    void create_file(const std::wstring& stream_name);
    void take_title(const std::string& value);
    void buffered_write(const uint8_t* bytes, int32_t length);
    void flush_buffer();
    void write_block(const uint8_t* bytes, int32_t length);
    void announce();
    void report(Message* message);
    void to_downstream(Message* message);
    void discard();

    int32_t job_id_ = 0;
    int32_t threshold_ = spool_threshold;
    std::atomic<int64_t> written_{0};
    std::wstring folder_;
    std::wstring extension_ = L".ps";
    std::wstring path_;
    SysFile file_;
    DSCScanner scanner_;
    std::unique_ptr<JobEndMessage> job_end_;
    bool title_taken_ = false;
    bool plate_colour_taken_ = false;
    bool user_taken_ = false;
    bool announced_ = false;
    bool created_ = false;
    bool discarded_ = false;
    RawPostScriptWriterBuffer buffer_;
    std::atomic<bool> complete_{false};
};
