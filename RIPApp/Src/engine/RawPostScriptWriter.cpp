/*
 * Spools one job's stream to a file while the scanner picks out its comments. process waits for
 * the begin, makes the file and starts scanner_, which pulls blocks through get_data and hands the
 * bytes back through on_line and on_bytes. These pass through buffer_ to write_block, which
 * writes, counts and decides when to announce the job. The job's end and a stop both travel as an
 * EndOfStream thrown by handle_message, which get_data turns into a plain end of data. Afterwards
 * process flushes, commits and sends the end downstream.
 */
#include "engine/RawPostScriptWriter.h"

#include "engine/SpoolFileName.h"
#include "foundation/FileUtilities.h"
#include "foundation/JobMessages.h"
#include "foundation/JobReportMessages.h"
#include "foundation/StringConversion.h"
#include "foundation/UniqueNames.h"
#include "foundation/osl_exception.h"
#include "platform/Win32Error.h"
#include "rip/PSString.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// SysFile's create options.
constexpr int create_new = 0;
constexpr int open_existing = 2;

// Either code means the name is taken, which create_file answers with a numbered name; other
// failures end the stage.
bool names_existing_file(const osl_sys_error& e) {
    return e.code() == platform::ERROR_FILE_EXISTS || e.code() == platform::ERROR_ALREADY_EXISTS;
}

// A "Pages:" value that is a count; "(atend)" and the like are not.
bool page_count_of(const std::string& value, int32_t& count) {
    // The number must fill the whole value: "12" is a count, "12 1" stops at the blank and is
    // refused, and "-3" parses but is negative.
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, count);
    return error == std::errc() && stop == end && count >= 0;
}

} // namespace

RawPostScriptWriter::RawPostScriptWriter() : scanner_(*this) {}

RawPostScriptWriter::~RawPostScriptWriter() {
    // created_ is still false if no file was made, so discard then deletes nothing.
    if (!complete_)
        discard();
}

void RawPostScriptWriter::init(int32_t job_id, int32_t threshold, std::wstring folder,
                               std::wstring extension) {
    job_id_ = job_id;
    threshold_ = threshold;
    folder_ = std::move(folder);
    extension_ = std::move(extension);
    job_end_.reset();
    title_taken_ = plate_colour_taken_ = user_taken_ = announced_ = false;
    buffer_.clear();
}

std::wstring RawPostScriptWriter::get_path() const {
    return path_;
}

void RawPostScriptWriter::process() {
    try {
        std::unique_ptr<JobBeginMessage> begin;
        try {
            // The stream can end before any begin arrives. No file is made then, and only the end
            // goes downstream.
            begin = next_of<JobBeginMessage>();
        } catch (const EndOfStream&) {
        }
        if (begin) {
            create_file(begin->get_path());
            report(new JobNameMessage(id_, path_, false));
            // The path goes on in place of the stream's name.
            StdPoG::handle_message(new JobBeginMessage(id_, begin->get_job_id(), path_));
            begin.reset();
            scanner_.scan();
            // Up to 16384 bytes can still be waiting in the buffer and must reach the file before
            // the commit. This last write may itself pass the threshold and announce the job.
            flush_buffer();
        }
        // After a discard the file is closed, so a stopped or cancelled job is neither committed
        // nor marked complete.
        if (file_.is_open()) {
            // On the disk before the job is announced as spooled.
            file_.commit();
            complete_ = true;
        }
        // A job of 2 MiB never passes a threshold of 3 MiB, so it is announced here with its full
        // size.
        if (!announced_ && written_ > 0 && !discarded_)
            announce();
        job_end_.reset();
        // Sent after a stop or a cancel too, so the next stage still learns that nothing more will
        // come.
        to_downstream(new JobEndMessage(id_, true));
    } catch (...) {
        // Failed: the partial file goes before the stage reports.
        if (!complete_)
            discard();
        throw;
    }
}

// Owns the message it is given: the stop and the cancel are deleted, the end is kept in job_end_,
// and the rest goes to the base class.
void RawPostScriptWriter::handle_message(Message* message) {
    if (dynamic_cast<StopMessage*>(message) != nullptr) {
        delete message;
        discard();
        throw EndOfStream{};
    }
    if (auto* end = dynamic_cast<JobEndMessage*>(message)) {
        job_end_.reset(end);
        throw EndOfStream{};
    }
    if (dynamic_cast<CancelMessage*>(message) != nullptr) {
        // The job is given up; what still comes up to its end is dropped.
        delete message;
        // Unlike the stop this does not throw, so the stage keeps taking blocks until the job's
        // end while write_block drops them.
        discard();
        return;
    }
    StdPoG::handle_message(message);
}

bool RawPostScriptWriter::get_data(Block& block, int32_t& size) {
    try {
        block = read_raw_data(source_.get(), size);
        // Returning false lets the scanner finish normally, so process still gets to its flush and
        // commit.
        return true;
    } catch (const EndOfStream&) {
        size = 0;
        return false;
    }
}

void RawPostScriptWriter::on_line(const char* line, int32_t length) {
    buffered_write(reinterpret_cast<const uint8_t*>(line), length);
}

void RawPostScriptWriter::on_bytes(const uint8_t* bytes, int32_t length) {
    buffered_write(bytes, length);
}

void RawPostScriptWriter::on_dsc_comment(const std::string& keyword, const std::string& value) {
    if (keyword == "Title:") {
        if (!title_taken_ && !announced_)
            take_title(value);
    } else if (keyword == "PlateColor:") {
        if (!plate_colour_taken_ && !announced_) {
            plate_colour_taken_ = true;
            report(new JobIsSeparatedMessage(id_));
        }
    } else if (keyword == "For:") {
        if (!user_taken_ && !announced_) {
            user_taken_ = true;
            report(new JobUserMessage(id_, widen(unescape_ps_string(value))));
        }
    } else if (keyword == "BeginFeature:") {
        // Cuts at the first blank: "*PageSize Letter" gives "*PageSize" and "Letter". Without a
        // blank the whole value is the keyword and the option is empty.
        const size_t cut = value.find_first_of(" \t");
        report(new JobPSFeatureMessage(id_, value.substr(0, cut),
                                       cut == std::string::npos ? std::string()
                                                                : value.substr(cut + 1)));
    } else if (keyword == "Pages:") {
        if (int32_t pages = 0; page_count_of(value, pages))
            report(new PageCountMessage(id_, pages));
    }
}

void RawPostScriptWriter::create_file(const std::wstring& stream_name) {
    std::wstring path =
        spool_file_path(folder_, spool_name_from_stream(stream_name, job_id_), extension_);
    try {
        file_.open(path, create_new, false, true, true, false);
    } catch (const osl_sys_error& e) {
        if (!names_existing_file(e))
            throw;
        // Another job's file has that name: the first free numbered one, made
        // new as well.
        if (!create_unique_file(path))
            throw;
        // create_unique_file has already made the file and put its name in path, so create_new
        // would fail on it here.
        file_.open(path, open_existing, false, true, true, false);
    }
    path_ = path;
    // Set only once this job has its own file open, so discard cannot delete the file of another
    // job whose name clashed.
    created_ = true;
}

void RawPostScriptWriter::take_title(const std::string& value) {
    // Set before the checks below, so a first title that gives no usable name still rules out
    // later ones.
    title_taken_ = true;
    const std::wstring name = spool_name_from_title(widen(unescape_ps_string(value)));
    if (name.empty() || !file_.is_open())
        return;
    std::wstring target = spool_file_path(folder_, name, extension_);
    file_.close();
    // A name taken (the file's own among them) gives the first free numbered one.
    if (rename_to_unique(path_, target, nullptr, nullptr))
        path_ = target;
    // path_ is the new name, or the old one if the rename failed. Writing must go on behind the
    // bytes already on disk; those still in buffer_ are not in written_ and follow with a later
    // flush.
    file_.open(path_, open_existing, false, true, true, false);
    // Only before the announcement, so well below 2 GiB.
    file_.setpos(static_cast<int32_t>(written_.load()));
    report(new JobNameMessage(id_, path_, true));
}

void RawPostScriptWriter::buffered_write(const uint8_t* bytes, int32_t length) {
    buffer_.add(bytes, length, [this](const uint8_t* block, int32_t n) { write_block(block, n); });
}

void RawPostScriptWriter::flush_buffer() {
    buffer_.flush([this](const uint8_t* block, int32_t n) { write_block(block, n); });
}

void RawPostScriptWriter::write_block(const uint8_t* bytes, int32_t length) {
    // After a stop or a cancel the file is gone and the bytes are dropped.
    if (!file_.is_open())
        return;
    file_.write(bytes, static_cast<uint32_t>(length));
    const int64_t written = written_ += length;
    status_ = static_cast<int32_t>(std::min<int64_t>(written, std::numeric_limits<int32_t>::max()));
    report(new JobDataSizeMessage(id_, written));
    // The block that passes the threshold is part of the announced total, so only later blocks
    // send their own length. With 3145728 as the threshold and writes of 16384 bytes, the 192nd
    // block only equals it and the 193rd announces 3162112 bytes.
    if (announced_)
        to_downstream(new JobDataAvailableMessage(id_, length));
    else if (written > threshold_)
        announce();
}

void RawPostScriptWriter::announce() {
    // Each receiver takes over its message, so the two need separate ones.
    announced_ = true;
    report(new JobDataAvailableMessage(id_, written_));
    to_downstream(new JobDataAvailableMessage(id_, written_));
}

// The stage's destination is its pipeline's control queue, the auxiliary one
// the next stage's input.
void RawPostScriptWriter::report(Message* message) {
    send(message);
}

void RawPostScriptWriter::to_downstream(Message* message) {
    if (aux_destination_)
        aux_destination_->put(message);
    else
        delete message;
}

// Can run several times for one job, from a cancel, a stop, the catch in process and the
// destructor. discarded_ limits the deletion to the first, as the name may later belong to another
// file. The file is closed before it is deleted, and the emptied buffer leaves the final flush
// nothing to write.
void RawPostScriptWriter::discard() {
    file_.close();
    buffer_.clear();
    if (created_ && !discarded_)
        (void)delete_file(path_);
    discarded_ = true;
}
