// The server killed while jobs move, again and again, each time at another
// point of a job's road, learnt from what the server leaves on disk: every
// job that was past spooling is still in the list at the next start, in a
// state it can go on from, every dropped file is queued or still waits in the
// hot folder, and no list file is damaged.

#include "RoadFixture.h"
#include "ServerProcess.h"

#include "jobs/JobState.h"
#include "platform/Unicode.h"
#include "support/Eventually.h"
#include "support/ProofInputType.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace {

using namespace road_test;
using namespace std::chrono_literals;

constexpr int rounds = 24;
// How long the server may take to reach a kill point; the first server lives
// until it has RIP'ed a job, so that later kills find RIP'ed jobs with their
// pages as well as jobs being spooled and RIP'ed.
constexpr auto kill_point_limit = std::chrono::seconds(240);
constexpr const char* small_job = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n"
                                  "0 0 0 1 setcmykcolor 72 72 100 100 rectfill showpage\n%%EOF\n";

// States only a running pipeline holds: a stored job never comes back in one.
bool is_pipeline_state(JobState state) {
    return (state >= job_state::spooling && state <= job_state::printer_printing) ||
           state >= job_state::manual_feed_processing;
}

class CrashSafetyTest : public RoadFixture {
protected:
    CrashSafetyTest() {
        fs::copy_file(fs::path(VARONYX_PROGRAM_DIR) / "Strings.ENGLISH",
                      program / "Strings.ENGLISH");
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
    }

    // The server program on the program folder, without a display; its
    // output into said when given.
    pid_t start_server(const fs::path& said = {}) {
        const pid_t pid = spawn_server(runtime, said);
        EXPECT_NE(pid, 0);
        return pid;
    }

    const fs::path runtime = program.path().parent_path() / "runtime";
};

// What a round found of a job, for the report of a job lost later.
struct SeenJob {
    int round = 0;
    JobState state = job_state::none;
    std::string document;
};

// While the test's own core is down, a stand-in for the input type the hot
// folder's jobs carry: a job is read only with its input type, and this one
// takes the type's data without looking at it, so that the test can read the
// list the running server saved.
class ListReadingType : public test_support::ScriptedRIPType {
public:
    ListReadingType() : ScriptedRIPType(L"PostScript", [] { return InterfacePtr<IPoG>(); }) {}
    InterfacePtr<IHvRIPData> create_rip_data() override {
        return InterfacePtr<IHvRIPData>(new HvObject<test_support::ProofData>(this), false);
    }
};

// The jobs of the job list the running server saved last, by id. It is
// read from a copy: the server replaces its file whole when it saves.
std::map<int32_t, SeenJob> saved_jobs(const fs::path& list_file, const fs::path& scratch) {
    std::map<int32_t, SeenJob> jobs;
    std::error_code error;
    if (!fs::copy_file(list_file, scratch, fs::copy_options::overwrite_existing, error))
        return jobs;
    JobList saved;
    saved.load(scratch.wstring());
    for (const int32_t id : saved.get_order())
        if (std::unique_ptr<Job> job(saved.get(id)); job)
            jobs[id] = {0, job->get_state(), platform::to_utf8(job->source_name)};
    return jobs;
}

// Whether a page file was written into folder after the stamp file.
bool page_written_since(const fs::path& folder, const fs::path& stamp) {
    std::error_code error;
    const auto since = fs::last_write_time(stamp, error);
    if (error)
        return false;
    for (auto entry = fs::recursive_directory_iterator(folder, error);
         !error && entry != fs::end(entry); entry.increment(error))
        if (std::error_code late;
            entry->path().extension() == ".hvf" && entry->last_write_time(late) > since && !late)
            return true;
    return false;
}

// The points of a job's road where a round kills the server, in road order.
// Each is told by what the server has done since it started.
enum class KillPoint { started, taken, listed, spooled, rendering, ripped };

const char* name_of(KillPoint point) {
    switch (point) {
    case KillPoint::started:
        return "started: the first lines in the system log";
    case KillPoint::taken:
        return "a dropped file taken from the hot folder";
    case KillPoint::listed:
        return "a dropped file's job in the saved list";
    case KillPoint::spooled:
        return "a dropped file's job spooled in the saved list";
    case KillPoint::rendering:
        return "a page being written";
    case KillPoint::ripped:
        return "a job newly RIP'ed in the saved list";
    }
    return "?";
}

constexpr KillPoint later_points[] = {KillPoint::started, KillPoint::taken,     KillPoint::listed,
                                      KillPoint::spooled, KillPoint::rendering, KillPoint::ripped};

bool spooled_state(JobState state) {
    return state == job_state::waiting_to_rip || state == job_state::waiting_to_print ||
           is_rip_running_state(state);
}

std::string describe(const std::map<int32_t, SeenJob>& jobs) {
    std::string text;
    for (const auto& [id, seen] : jobs)
        text += " " + std::to_string(id) + ":" + seen.document + ":" + std::to_string(seen.state);
    return text.empty() ? " none" : text;
}

TEST_F(CrashSafetyTest, AServerKilledAtAnyMomentLosesNoJobAndNoListFile) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(L"Didav DUD 11x0");
    // Jobs are RIP'ed but never print, so that each one stays in the list.
    get_the_printer_list()->set_printing_enabled(false);
    get_the_printer_list()->save();
    core_shut_down();

    const fs::path list_file = prefs.get_job_list_file();
    const fs::path system_log = prefs.get_system_log_file();
    const fs::path pages = prefs.get_temp_files_folder();
    const fs::path scratch = program.path().parent_path() / "saved-jlist.dat";
    const fs::path stamp = runtime / "round-start";
    std::map<int32_t, SeenJob> past_spooling;
    std::set<std::string> dropped_names;
    std::set<int32_t> ripped;
    int dropped = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const KillPoint point =
            round == 0 ? KillPoint::ripped : later_points[(round - 1) % std::size(later_points)];
        SCOPED_TRACE(name_of(point));
        std::optional<ListReadingType> reading_type(std::in_place);
        std::set<int32_t> ripped_before;
        for (const auto& [id, seen] : saved_jobs(list_file, scratch))
            if (seen.state == job_state::waiting_to_print)
                ripped_before.insert(id);
        std::error_code error;
        const auto log_size = fs::exists(system_log) ? fs::file_size(system_log, error) : 0;
        test_support::write_file(stamp, "");
        const pid_t server = start_server();
        std::set<std::string> round_names;
        for (int i = 0; i < 2; ++i) {
            const std::string name = "job" + std::to_string(++dropped) + ".ps";
            drop(name, small_job);
            dropped_names.insert(name);
            round_names.insert(name);
        }
        const auto reached = [&] {
            const auto of_round = [&](const std::function<bool(const SeenJob&)>& test) {
                for (const auto& [id, seen] : saved_jobs(list_file, scratch))
                    if (round_names.count(seen.document) && test(seen))
                        return true;
                return false;
            };
            switch (point) {
            case KillPoint::started: {
                std::error_code now_error;
                return fs::file_size(system_log, now_error) > log_size && !now_error;
            }
            case KillPoint::taken:
                for (const std::string& name : round_names)
                    if (!fs::exists(hot_folder() / name))
                        return true;
                return false;
            case KillPoint::listed:
                return of_round([](const SeenJob&) { return true; });
            case KillPoint::spooled:
                return of_round([](const SeenJob& seen) { return spooled_state(seen.state); });
            case KillPoint::rendering:
                return page_written_since(pages, stamp);
            case KillPoint::ripped:
                for (const auto& [id, seen] : saved_jobs(list_file, scratch))
                    if (seen.state == job_state::waiting_to_print && !ripped_before.count(id))
                        return true;
                return false;
            }
            return false;
        };
        EXPECT_TRUE(test_support::eventually(reached, kill_point_limit))
            << "the server never got there";
        ASSERT_EQ(kill(server, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(server, &status, 0), server);
        reading_type.reset();

        // The next start reads every list file whole, and finds every job in
        // a state it can go on from.
        ASSERT_EQ(start(), L"");
        expect_error_lines({});
        std::map<int32_t, SeenJob> present;
        std::set<std::string> queued_names;
        JobList& stored = *get_the_job_list();
        for (const int32_t id : stored.get_order()) {
            std::unique_ptr<Job> job(stored.get(id));
            const std::string document = platform::to_utf8(job->source_name);
            present[id] = {round, job->get_state(), document};
            queued_names.insert(document);
            if (job->get_state() == job_state::waiting_to_print)
                ripped.insert(id);
            EXPECT_FALSE(is_pipeline_state(job->get_state()))
                << "job " << id << " in " << job->get_state();
        }
        for (const auto& [id, seen] : past_spooling)
            EXPECT_TRUE(present.count(id))
                << "job " << id << " (" << seen.document << ", in state " << seen.state
                << " in round " << seen.round << ") was lost; the list holds" << describe(present);
        for (const auto& [id, seen] : present)
            if (seen.state != job_state::error)
                past_spooling[id] = seen;
        // A dropped file is a job, or still waits in the hot folder.
        for (const std::string& name : dropped_names)
            EXPECT_TRUE(queued_names.count(name) || fs::exists(hot_folder() / name))
                << name << " is neither queued nor in the hot folder; the list holds"
                << describe(present);
        core_shut_down();
    }
    EXPECT_FALSE(past_spooling.empty()) << "some jobs were spooled between the kills";
    EXPECT_FALSE(ripped.empty()) << "some jobs were RIP'ed between the kills";
}

// The processes running a program of the program folder (the server's
// worker, for one).
std::vector<pid_t> processes_of(const fs::path& folder) {
    std::vector<pid_t> found;
    const std::string prefix = fs::canonical(folder).string() + "/";
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code error;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
        if (!error && exe.string().rfind(prefix, 0) == 0)
            found.push_back(std::stoi(name));
    }
    return found;
}

// Processor time a process has used, in clock ticks.
long ticks_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t end = text.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

std::set<int> descriptors_of(pid_t pid) {
    std::set<int> fds;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        fds.insert(std::stoi(entry.path().filename().string()));
    return fds;
}

// SIGTERM while a job that never ends is RIP'ed: the server halts it, keeps
// it for the next start, saves its lists and ends within a bounded time,
// saying so in the system log, and leaves no child running. Its worker holds
// no descriptor of the server's beyond its own two.
TEST_F(CrashSafetyTest, ASignalStopsTheServerWhateverItDoesKeepingTheJob) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(L"Didav DUD 11x0");
    core_shut_down();

    const fs::path said = runtime / "server.out";
    const pid_t server = start_server(said);
    drop("forever.ps", "%!PS\n{} loop\n");
    pid_t worker = 0;
    const bool rendering = test_support::eventually(
        [&] {
            const std::vector<pid_t> found = processes_of(program.path() / "Plugins");
            worker = found.size() == 1 ? found.front() : 0;
            return worker != 0 && ticks_of(worker) > 100;
        },
        240s);
    ASSERT_TRUE(rendering) << "the job never reached the interpreter";
    EXPECT_EQ(descriptors_of(worker), (std::set<int>{0, 1, 2, 3, 4}));

    ASSERT_EQ(kill(server, SIGTERM), 0);
    int status = 0;
    pid_t ended = 0;
    test_support::eventually([&] { return (ended = waitpid(server, &status, WNOHANG)) != 0; },
                             120s);
    if (ended == 0) {
        kill(server, SIGKILL);
        waitpid(server, &status, 0);
        FAIL() << "the server did not stop within 120 s of SIGTERM";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(processes_of(program.path() / "Plugins"), std::vector<pid_t>{})
        << "a child outlived the server";
    const std::string output = test_support::read_file(said);
    EXPECT_NE(output.find("SIGTERM received"), std::string::npos) << output;
    EXPECT_NE(output.find("Shutdown complete"), std::string::npos) << output;

    ASSERT_EQ(start(), L"");
    std::vector<std::string> kept;
    for (const int32_t id : get_the_job_list()->get_order()) {
        std::unique_ptr<Job> job(get_the_job_list()->get(id));
        kept.push_back(platform::to_utf8(job->source_name));
        EXPECT_FALSE(is_pipeline_state(job->get_state())) << job->get_state();
    }
    EXPECT_EQ(kept, std::vector<std::string>{"forever.ps"});
}

} // namespace
