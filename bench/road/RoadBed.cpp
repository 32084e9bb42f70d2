/*
 * Brings the server's core up in a temporary program folder, feeds it files and notes when each
 * job changes state. The core posts job-list messages to window_, whose handler passes them to
 * on_job_change; that fills timelines_ and queued_ under mutex_, and the wait and take methods
 * read them under the same lock. The condition changed_ wakes both the queue wait and the tickler.
 * The constructor starts the tickler last, and the destructor joins it before shutting the core
 * down.
 */
#include "RoadBed.h"

#include "ServerParts.h"

#include "Win/platform/WinVEKLinkerImp.h"

#include "Win/platform/WinMessageQueueDest.h"
#include "core/CoreParts.h"
#include "core/CoreStartUp.h"
#include "core/SchedulerLink.h"
#include "engine/Scheduler.h"
#include "foundation/HvObject.h"
#include "foundation/ListManager.h"
#include "foundation/MessageTable.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/SystemLog.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethod.h"
#include "jobinput/InputMethodType.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "jobs/JobSettings.h"
#include "platform/Unicode.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"
#include "printers/PrinterTypes.h"
#include "support/CollectingSink.h"

#include <fstream>
#include <memory>
#include <stdexcept>

namespace road_bench {

namespace fs = std::filesystem;

// Goes by the earliest time, not by the order of states: with ripping entered at 5 s and printing
// at 3 s, the answer is 3 s. States never entered are passed over.
std::optional<Clock::time_point> JobTimeline::first_in(const std::vector<JobState>& states) const {
    std::optional<Clock::time_point> first;
    for (const JobState state : states)
        if (const auto found = entered.find(state);
            found != entered.end() && (!first || found->second < *first))
            first = found->second;
    return first;
}

namespace {

// The program folder's files as the build lays them out, and the colour
// folder beside it.
void lay_out_program_folder(const fs::path& program) {
    const fs::path built(VARONYX_PROGRAM_DIR);
    // This copy accepts files already in place; the ones below pass no such option and throw
    // filesystem_error when a target file exists.
    fs::copy(built / "Plugins", program / "Plugins",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy(built / "psfs", program / "psfs", fs::copy_options::recursive);
    fs::copy(built / "VEK", program / "VEK", fs::copy_options::recursive);
    fs::copy_file(built / "stdcmd.ps", program / "stdcmd.ps");
    fs::copy(built.parent_path() / "Color", program.parent_path() / "Color",
             fs::copy_options::recursive);
}

} // namespace

RoadBed::RoadBed(const wchar_t* press_type_name, const char* output_folder,
                 std::chrono::milliseconds tickle_period,
                 const std::function<void(JobSettings&, const fs::path&)>& adjust)
    : window_([this](Message& message) {
          // One table serves every bed, so the bed comes in with each dispatch instead of being
          // captured.
          static const MessageTable<RoadBed, void> job_changes{
              [](RoadBed& bed, ListManager<Job>::AddItemMessage& added) {
                  bed.on_job_change(added.get_item_id(), false);
              },
              [](RoadBed& bed, ListManager<Job>::ChangeItemMessage& changed) {
                  bed.on_job_change(changed.get_item_id(), false);
              },
              [](RoadBed& bed, ListManager<Job>::RemoveItemMessage& removed) {
                  bed.on_job_change(removed.get_item_id(), true);
              },
          };
          job_changes.dispatch(*this, message);
      }) {
    if (!open_text_catalogue((fs::path(VARONYX_PROGRAM_DIR) / "Strings.ENGLISH").wstring()))
        throw std::runtime_error("the build's English catalogue is missing");
    install_server_parts();
    // The colour engine, which the server's window services give it.
    install_vek_engine();
    lay_out_program_folder(program_.path());
    auto* dest = new HvObject<WinMessageQueueDest>();
    // The target has to be set before core_start_up, which is given this destination for its
    // messages.
    dest->set_target(window_.window(), platform::WM_USER + 1);
    destination_ = InterfacePtr<IMessageDest>(dest, false);
    try {
        core_start_up(destination_);
    } catch (const osl_exception& e) {
        // A constructor that throws gets no destructor call, so each failure after this point has
        // to shut the core down itself.
        core_shut_down();
        throw std::runtime_error(platform::to_utf8(e.what()));
    }

    InputList* inputs = get_the_input_list();
    InputMethodType* hot_folder = find_input_method_type(L"Hot Folder");
    PrinterType* press_type = find_printer_type(press_type_name);
    if (inputs == nullptr || hot_folder == nullptr || press_type == nullptr) {
        core_shut_down();
        throw std::runtime_error("the hot folder or the press type is missing");
    }
    InputMethod* method = hot_folder->create_input_method();
    if (adjust) {
        // The settings are changed in a copy, so they must be set back, and that is done before
        // the method joins the list.
        JobSettings settings = method->get_job_settings();
        adjust(settings, program_.path().parent_path() / "Color");
        method->set_job_settings(settings);
    }
    inputs->add_input_method(method);
    inputs->set_running(true);
    inputs->save();
    auto* press = new Printer(*press_type);
    get_the_printer_list()->add(press->get_id(), press);
    get_the_printer_list()->save();
    output_ = program_.path() / "Press Output" / output_folder;

    // Started last, when nothing after it can throw: unwinding past a joinable std::thread would
    // end the process.
    tickler_ = std::thread([this, tickle_period] { tickle_loop(tickle_period); });
}

RoadBed::~RoadBed() {
    {
        // Set under the mutex so the tickler cannot test the flag, miss the notification and then
        // sleep out a whole period while join waits.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The tickler posts to the Scheduler and waits for its answers, so it must be gone before the
    // core shuts down.
    tickler_.join();
    core_shut_down();
    core_parts() = stand_in_core_parts();
}

Clock::time_point RoadBed::drop(const std::string& name, const std::string& contents) {
    const fs::path part = program_.path() / (name + ".part");
    {
        std::ofstream out(part, std::ios::binary);
        out.write(contents.data(), std::streamsize(contents.size()));
        // Flushing here brings a failed write to light, which the stream's destructor would
        // swallow. The block then closes the file before the rename.
        if (!out.flush())
            throw std::runtime_error("cannot write " + part.string());
    }
    fs::rename(part, program_.path() / "Hot Folder" / name);
    return Clock::now();
}

Clock::time_point RoadBed::drop_all(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, contents] : files) {
        std::ofstream out(program_.path() / (name + ".part"), std::ios::binary);
        out.write(contents.data(), std::streamsize(contents.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write " + name + ".part");
    }
    for (const auto& [name, contents] : files)
        fs::rename(program_.path() / (name + ".part"), program_.path() / "Hot Folder" / name);
    return Clock::now();
}

std::vector<fs::path> RoadBed::printed_pages() const {
    std::vector<fs::path> pages;
    // With an error code, a folder that cannot be opened gives an empty range, so one not yet made
    // counts as no pages.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(output_, ec))
        if (entry.path().extension() == ".tif")
            pages.push_back(entry.path());
    return pages;
}

// Counts whatever is in the folder, so pages of an earlier job must be removed first: with 8 left
// over, a wait for 8 returns at once.
std::optional<Clock::time_point> RoadBed::wait_for_pages(size_t pages,
                                                         std::chrono::seconds limit) const {
    const auto until = Clock::now() + limit;
    // Pages appear by rename, whole, with no message to wake a wait.
    while (printed_pages().size() < pages) {
        // Tested after the count, so even a zero limit looks once.
        if (Clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Clock::now();
}

// Also true at once when no job has been seen yet, so after a drop, first wait for a sign of the
// job, such as its pages.
bool RoadBed::wait_until_queue_empty(std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return queued_ == 0; });
}

// Hands out just the jobs that have left the list. With 4 and 6 removed and 5 still listed, it
// returns 4 and 6 and keeps 5 for a later call.
std::map<int32_t, JobTimeline> RoadBed::take_timelines() {
    std::lock_guard lock(mutex_);
    std::map<int32_t, JobTimeline> taken;
    for (auto it = timelines_.begin(); it != timelines_.end();)
        if (it->second.removed) {
            // The iterator steps on before its node is taken out, since extracting would leave it
            // pointing into the other map's node.
            taken.insert(timelines_.extract(it++));
        } else {
            ++it;
        }
    return taken;
}

// Uses up the timelines it looks at; a later take_timelines no longer has them.
std::optional<Clock::time_point> RoadBed::take_first_listed() {
    std::optional<Clock::time_point> listed;
    for (const auto& [id, timeline] : take_timelines())
        if (!listed || timeline.added < *listed)
            listed = timeline.added;
    return listed;
}

std::vector<std::wstring> RoadBed::error_lines() {
    SystemLog log(prefs_.get_system_log_file());
    std::vector<std::wstring> errors;
    for (int32_t i = 0; i < log.line_count(); ++i) {
        wchar_t buffer[SystemLog::max_line_length + 1];
        log.get_line(i, buffer, SystemLog::max_line_length + 1);
        const std::wstring line = buffer;
        // An error line ends in a tab and a lone 1; one ending in a tab and 11 does not match. The
        // size test keeps the subtraction from wrapping.
        if (line.size() >= 2 && line.substr(line.size() - 2) == L"\t1")
            errors.push_back(line);
    }
    return errors;
}

// On the receiver's thread, as the queue view reads the list.
void RoadBed::on_job_change(int32_t id, bool removed) {
    // Taken first, so the list lookup and the wait for the lock do not add to the job's times.
    const auto now = Clock::now();
    // This is the state at the time of handling, so one the job has already passed through may go
    // unrecorded. The list is read before mutex_ is taken.
    std::optional<JobState> state;
    if (!removed)
        if (JobList* jobs = get_the_job_list())
            if (std::unique_ptr<Job> job{jobs->get(id)})
                state = job->get_state();
    {
        std::lock_guard lock(mutex_);
        // Whichever message comes first for an id opens its timeline and counts it as queued, even
        // a change or a removal.
        auto [timeline, added] = timelines_.try_emplace(id);
        if (added) {
            timeline->second.added = now;
            ++queued_;
        }
        if (state)
            timeline->second.entered.try_emplace(*state, now);
        // A second removal must not count down again, as queued_ is unsigned and would wrap.
        if (removed && !timeline->second.removed) {
            timeline->second.removed = now;
            --queued_;
        }
    }
    // Wakes all, because the tickler waits on the same condition and could otherwise take the only
    // wake-up.
    changed_.notify_all();
}

void RoadBed::tickle_loop(std::chrono::milliseconds period) {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Released while the tickle is out, so job changes can be recorded meanwhile.
        lock.unlock();
        auto replies = InterfacePtr<HvObject<test_support::CollectingSink>>(
            new HvObject<test_support::CollectingSink>(), false);
        // A tickle that could not be posted has no answer to wait for; the next try comes after
        // the usual period.
        if (post_to_scheduler(new TickleMessage(
                InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(replies.get())))))
            replies->wait_for<TickleMessage>();
        lock.lock();
        // The predicate keeps job-change notifications from cutting the period short. With 1000 ms
        // and an answer after 300 ms, tickles go out about 1300 ms apart.
        changed_.wait_for(lock, period, [this] { return stopping_.load(); });
    }
}

} // namespace road_bench
