#pragma once
// The server's core started as the server program starts it, in a temporary
// program folder laid out as the build lays it out (the product's plug-ins,
// the interpreter's files, the colour engine and folders), with a hot folder
// and a virtual press set up as an operator would. A thread of its own
// tickles the Scheduler as the queue view's timer does: the next tickle a
// period after the last one was answered.
//
// The job list's changes reach the bed on the user-interface receiver's
// thread; the bed keeps, per job, the time each state was first entered, so
// a benchmark can say where a job's time went.
//
// Made, used and destroyed on one thread (the benchmark's); the tickler and
// the receiver run beside it.

#include "foundation/IMessageDest.h"
#include "foundation/InterfacePtr.h"
#include "jobs/JobState.h"
#include "support/CollectingUiReceiver.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"

#include "core/HalvionPrefs.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class JobSettings;

namespace road_bench {

using Clock = std::chrono::steady_clock;

// When a job entered each state it went through, and when it left the list.
struct JobTimeline {
    Clock::time_point added;
    std::map<JobState, Clock::time_point> entered;
    std::optional<Clock::time_point> removed;
    // The first time the job was in any of states, if it was.
    std::optional<Clock::time_point> first_in(const std::vector<JobState>& states) const;
};

class RoadBed {
public:
    // Starts the core and sets up the hot folder and the press, whose pages
    // land in "Press Output/<output_folder>"; throws std::runtime_error with
    // the reason when the server does not come up. adjust, when given,
    // changes the settings the hot folder's jobs get from their defaults;
    // it is told the colour folder the server reads its profiles from.
    RoadBed(const wchar_t* press_type_name, const char* output_folder,
            std::chrono::milliseconds tickle_period,
            const std::function<void(JobSettings&, const std::filesystem::path&)>& adjust = {});
    ~RoadBed();
    RoadBed(const RoadBed&) = delete;
    RoadBed& operator=(const RoadBed&) = delete;

    // Writes contents beside the hot folder and renames it in whole, as a
    // copying program does; answers the time it appeared there.
    Clock::time_point drop(const std::string& name, const std::string& contents);
    // Writes every file beside the hot folder, then renames them in, one
    // after another; answers the time the last appeared there.
    Clock::time_point drop_all(const std::vector<std::pair<std::string, std::string>>& files);
    // The TIFF pages in the press's output folder.
    std::vector<std::filesystem::path> printed_pages() const;
    // Waits until the press's output folder holds pages pages; the time they
    // were seen there (looked at every 10 ms), none after limit.
    std::optional<Clock::time_point> wait_for_pages(size_t pages, std::chrono::seconds limit) const;
    // Waits until every job seen has left the job list; false after limit.
    bool wait_until_queue_empty(std::chrono::seconds limit);
    // The timelines of the jobs seen since the last call, by job id.
    std::map<int32_t, JobTimeline> take_timelines();
    // take_timelines, answering when the first of those jobs entered the
    // list; none when no job was seen.
    std::optional<Clock::time_point> take_first_listed();
    // The error lines the system log holds, for a report when a job failed.
    std::vector<std::wstring> error_lines();

    const std::filesystem::path& program_folder() const { return program_.path(); }

private:
    void on_job_change(int32_t id, bool removed);
    void tickle_loop(std::chrono::milliseconds period);

    test_support::ScopedRegistry registry_;
    test_support::ScopedProgramFolder program_;
    HalvionPrefs prefs_;
    std::filesystem::path output_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int32_t, JobTimeline> timelines_;
    size_t queued_ = 0;

    test_support::CollectingUiReceiver window_;
    InterfacePtr<IMessageDest> destination_;
    std::atomic<bool> stopping_{false};
    std::thread tickler_;
};

} // namespace road_bench
