#pragma once
// The messages other parts of the server send the Scheduler about jobs, and
// its job statistics. They own nothing beyond their fields.

#include "foundation/IMessageDest.h"
#include "foundation/InterfacePtr.h"
#include "foundation/Message.h"

#include <cstdint>
#include <string>
#include <vector>

// Asks the Scheduler to hold a job.
class HoldJobMessage : public Message {
public:
    explicit HoldJobMessage(int32_t job_id) : job_id_(job_id) {}
    int32_t get_job_id() const { return job_id_; }

private:
    int32_t job_id_;
};

// Asks the Scheduler to stop a job's active pipeline and printer.
class CancelJobMessage : public Message {
public:
    explicit CancelJobMessage(int32_t job_id) : job_id_(job_id) {}
    int32_t get_job_id() const { return job_id_; }

private:
    int32_t job_id_;
};

// A warning or error text for a job, passed to its running pipeline or added
// to the job record.
class JobNoteMessage : public Message {
public:
    // origin: 0 when a plug-in sent the text.
    JobNoteMessage(std::wstring text, int32_t job_id, int32_t origin)
        : text_(std::move(text)), job_id_(job_id), origin_(origin) {}

    const std::wstring& get_text() const { return text_; }
    int32_t get_job_id() const { return job_id_; }
    int32_t get_origin() const { return origin_; }

private:
    std::wstring text_;
    int32_t job_id_;
    int32_t origin_;
};

class AddJobWarningMessage : public JobNoteMessage {
public:
    using JobNoteMessage::JobNoteMessage;
};

class AddJobErrorMessage : public JobNoteMessage {
public:
    using JobNoteMessage::JobNoteMessage;
};

// The user interface's engine timer: the Scheduler's tickle pass. A tickle
// with a reply destination is answered, after the pass, with a new tickle
// without one; so the timer's next round waits for the answer. Inner passes
// the Scheduler runs for itself have none.
class TickleMessage : public Message {
public:
    explicit TickleMessage(InterfacePtr<IMessageDest> reply_to = {})
        : reply_to_(std::move(reply_to)) {}

    bool has_reply_destination() const { return static_cast<bool>(reply_to_); }
    // Puts a new TickleMessage without reply destination on the reply
    // destination; nothing without one.
    void reply();

private:
    InterfacePtr<IMessageDest> reply_to_;
};

// The progress of one job's pipeline, filled by the pipeline itself. A flag
// says which group of values is filled; the values of the other groups stay
// 0 or empty.
struct SchedulerJobStatsEntry {
    int32_t job_id = 0;

    bool spooling = false; // job states 8 to 12
    int32_t spooled = 0;   // bytes the spool writer has written

    bool reading = false;   // job states 13, 14 and 16
    int32_t read = 0;       // bytes the reader stage reports
    int32_t read_total = 0; // the job's data size (low 32 bits)

    bool postscript = false;         // job states 9 to 16 except 11
    int32_t postscript_page = 0;     // pages begun by the PostScript stage
    std::string postscript_status{}; // its status text
    double postscript_progress = 0;  // 0 to 1

    bool rip = false;        // job states 9 to 16 except 11
    int32_t rip_page = 0;    // pages begun by the last writer stage
    int32_t page_count = 0;  // the job's pages; times its copies while printing
    double rip_progress = 0; // 0 to 1

    bool printing = false; // job states 11, 12, 15, 16, 18, 19 with a printer
    int32_t printer_id = 0;
    int32_t print_page = 0;    // pages begun by the print stage
    double print_progress = 0; // 0 to 1
    std::wstring printer_status{};

    bool linking = false;     // job state 6
    double link_progress = 0; // 0 to 1, while the device link is computed
};

// One entry per running pipeline, in the order they were collected.
class SchedulerJobStatsMessage : public Message {
public:
    std::vector<SchedulerJobStatsEntry>& entries() { return entries_; }
    const std::vector<SchedulerJobStatsEntry>& entries() const { return entries_; }

    // The first entry of the job, or null.
    const SchedulerJobStatsEntry* find_entry(int32_t job_id) const;

private:
    std::vector<SchedulerJobStatsEntry> entries_;
};

// The user interface's statistics timer: asks the Scheduler for the progress
// of every running pipeline, answered with a SchedulerJobStatsMessage.
class GetSchedulerJobStatsMessage : public Message {
public:
    explicit GetSchedulerJobStatsMessage(InterfacePtr<IMessageDest> reply_to = {})
        : reply_to_(std::move(reply_to)) {}

    // Puts the answer on the reply destination, which owns it from then on;
    // without one the answer is destroyed.
    void reply(SchedulerJobStatsMessage* answer);

private:
    InterfacePtr<IMessageDest> reply_to_;
};

// The interpreter failed for good; the Scheduler passes it on to the user
// interface. No data.
class PSFatalMessage : public Message {};
