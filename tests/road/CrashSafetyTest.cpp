// The server killed at a random moment while jobs move, again and again: every
// job that was past spooling is still in the list at the next start, in a
// state it can go on from, every dropped file is queued or still waits in the
// hot folder, and no list file is damaged.

#include "RoadFixture.h"

#include "jobs/JobState.h"
#include "platform/Unicode.h"

#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using namespace road_test;
using namespace std::chrono_literals;

constexpr int rounds = 24;
// The first server lives long enough to RIP a job, so that later kills find
// RIP'ed jobs with their pages as well as jobs being spooled and RIP'ed.
constexpr int first_round_ms = 30000;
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

    // The server program on the program folder, without a display.
    pid_t start_server() {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            env.emplace_back(*e);
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
        env.emplace_back("XDG_RUNTIME_DIR=" + runtime.string());
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = (fs::path(VARONYX_PROGRAM_DIR) / "VaronyxProfessionalServer").string();
        char* argv[] = {path.data(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()), 0);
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
        std::this_thread::sleep_for(std::chrono::milliseconds(round == 0 ? first_round_ms : pause_ms(random)));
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

} // namespace
