// The server killed at a random moment while jobs move, again and again: every
// job that was past spooling is still in the list at the next start, in a
// state it can go on from, every dropped file is queued or still waits in the
// hot folder, and no list file is damaged.

#include "RoadFixture.h"
#include "ServerProcess.h"

#include "jobs/JobState.h"
#include "platform/Unicode.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <map>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace road_test;
using namespace std::chrono_literals;

constexpr int rounds = 24;
// The first server lives until it has RIP'ed a job, so that later kills find
// RIP'ed jobs with their pages as well as jobs being spooled and RIP'ed.
constexpr auto first_round_limit = std::chrono::seconds(240);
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
        fs::copy_file(fs::path(VARONYX_PROGRAM_DIR) / "Strings.ENGLISH", program / "Strings.ENGLISH");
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

// Whether the job list the running server saved last holds a RIP'ed job. It
// is read from a copy: the server replaces its file whole when it saves.
bool saved_list_holds_ripped_job(const fs::path& list_file, const fs::path& scratch) {
    std::error_code error;
    if (!fs::copy_file(list_file, scratch, fs::copy_options::overwrite_existing, error))
        return false;
    JobList saved;
    saved.load(scratch.wstring());
    for (const int32_t id : saved.get_order()) {
        std::unique_ptr<Job> job(saved.get(id));
        if (job && job->get_state() == job_state::waiting_to_print)
            return true;
    }
    return false;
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

    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> pause_ms(1500, 12000);
    std::map<int32_t, SeenJob> past_spooling;
    std::set<std::string> dropped_names;
    std::set<int32_t> ripped;
    int dropped = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t server = start_server();
        for (int i = 0; i < 2; ++i) {
            const std::string name = "job" + std::to_string(++dropped) + ".ps";
            drop(name, small_job);
            dropped_names.insert(name);
        }
        if (round == 0) {
            const fs::path list_file = prefs.get_job_list_file();
            const fs::path scratch = program.path().parent_path() / "saved-jlist.dat";
            const auto until = std::chrono::steady_clock::now() + first_round_limit;
            while (!saved_list_holds_ripped_job(list_file, scratch) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(200ms);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms(random)));
        }
        ASSERT_EQ(kill(server, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(server, &status, 0), server);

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
            EXPECT_FALSE(is_pipeline_state(job->get_state())) << "job " << id << " in " << job->get_state();
        }
        for (const auto& [id, seen] : past_spooling)
            EXPECT_TRUE(present.count(id)) << "job " << id << " (" << seen.document << ", in state " << seen.state
                                           << " in round " << seen.round << ") was lost; the list holds"
                                           << describe(present);
        for (const auto& [id, seen] : present)
            if (seen.state != job_state::error)
                past_spooling[id] = seen;
        // A dropped file is a job, or still waits in the hot folder.
        for (const std::string& name : dropped_names)
            EXPECT_TRUE(queued_names.count(name) || fs::exists(hot_folder() / name))
                << name << " is neither queued nor in the hot folder; the list holds" << describe(present);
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
    const auto until = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < until && !(worker != 0 && ticks_of(worker) > 100)) {
        const std::vector<pid_t> found = processes_of(program.path() / "Plugins");
        worker = found.size() == 1 ? found.front() : 0;
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_NE(worker, 0) << "the job never reached the interpreter";
    EXPECT_EQ(descriptors_of(worker), (std::set<int>{0, 1, 2, 3, 4}));

    ASSERT_EQ(kill(server, SIGTERM), 0);
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 1200 && (ended = waitpid(server, &status, WNOHANG)) == 0; ++tries)
        std::this_thread::sleep_for(100ms);
    if (ended == 0) {
        kill(server, SIGKILL);
        waitpid(server, &status, 0);
        FAIL() << "the server did not stop within 120 s of SIGTERM";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(processes_of(program.path() / "Plugins"), std::vector<pid_t>{}) << "a child outlived the server";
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
