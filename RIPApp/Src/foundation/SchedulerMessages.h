#pragma once
// The messages other parts of the server send the Scheduler about jobs, and
// its job statistics. They own nothing beyond their fields.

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

// The user interface's engine timer: the Scheduler's periodic work (the web
// interface's queue snapshot, the clean-up of old files) counts these.
class TickleMessage : public Message {};

// The progress of one job's pipeline; values of a group that does not apply
// to the job's state stay 0.
struct SchedulerJobStatsEntry {
    int32_t job_id = 0;
    int32_t rip_page = 0;         // the page being RIP'ed
    double rip_progress = 0;      // 0 to 1
    int32_t print_page = 0;       // the page being printed
    double print_progress = 0;    // 0 to 1
    double link_progress = 0;     // 0 to 1, while the device link is computed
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
