// The one way the server starts a program: an argument vector reaching the
// program as given, only the descriptors named, signals at their defaults,
// and a child that ends with the server however the server ends, even when
// the thread that asked for it has ended long before.

#include "platform/ChildProcess.h"

#include "support/Eventually.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits until the child runs the program (its start has exec'ed).
bool wait_for_program(pid_t pid, const std::string& program) {
    return test_support::eventually(
        [&] {
            std::error_code error;
            return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) ==
                   fs::canonical(program);
        },
        60s);
}

std::set<int> descriptors_of(pid_t pid) {
    std::set<int> fds;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        fds.insert(std::stoi(entry.path().filename().string()));
    return fds;
}

// A field of /proc/<pid>/status, such as "SigBlk".
std::string status_field(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0)
            return line.substr(line.find_first_not_of(" \t", name.size() + 1));
    return {};
}

bool gone(pid_t pid) {
    const std::string state = status_field(pid, "State");
    return state.empty() || state[0] == 'Z';
}

platform::ChildSpec spec(std::vector<std::string> arguments, std::string folder = {},
                         std::vector<std::pair<int, int>> descriptors = {}) {
    platform::ChildSpec child;
    child.arguments = std::move(arguments);
    child.working_folder = std::move(folder);
    child.descriptors = std::move(descriptors);
    return child;
}

// What the pipe's writers wrote until they all closed it; closes it.
std::string read_to_end(int pipe) {
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe, buffer, sizeof buffer)) > 0;)
        said.append(buffer, size_t(n));
    ::close(pipe);
    return said;
}

void end(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST(ChildProcessTest, ChildGetsOnlyTheNamedDescriptorsAndDefaultSignals) {
    // What a server holds that a child must not inherit: a descriptor
    // without close-on-exec, an ignored and a blocked signal.
    const int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 3);
    const int given = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);

    const pid_t pid = platform::start_child(spec({"sleep", "30"}, {}, {{7, given}}));
    ::pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
    std::signal(SIGPIPE, SIG_DFL);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for_program(pid, platform::find_program("sleep")));
    // Once it runs, the program's own start (the loader opening its
    // libraries) holds a descriptor of its own for a moment; one it inherited
    // stays.
    const std::set<int> given_only{0, 1, 2, 7};
    test_support::eventually([&] { return descriptors_of(pid) == given_only; }, 10s);
    EXPECT_EQ(descriptors_of(pid), given_only);
    EXPECT_EQ(status_field(pid, "SigBlk"), "0000000000000000");
    EXPECT_EQ(status_field(pid, "SigIgn"), "0000000000000000");
    end(pid);
    ::close(leaked);
    ::close(given);
}

TEST(ChildProcessTest, ArgumentsReachTheProgramAsGivenWithoutAShell) {
    const fs::path folder =
        fs::temp_directory_path() / ("child-args-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string hostile = "it's \"$(touch pwned)\"; `touch pwned` & name";
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    const pid_t pid = platform::start_child(
        spec({"printf", "%s|", hostile, "two words"}, folder.string(), {{1, out[1]}}));
    ::close(out[1]);
    ASSERT_GT(pid, 0);
    const std::string said = read_to_end(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(said, hostile + "|two words|");
    EXPECT_FALSE(fs::exists(folder / "pwned"));
    fs::remove_all(folder);
}

TEST(ChildProcessTest, ProgramThatCannotBeStartedIsAnError) {
    EXPECT_EQ(platform::start_child(spec({"/no/such/program"})), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(platform::start_child(spec({"sleep", "1"}, "/no/such/folder")), -1);
    EXPECT_EQ(platform::start_child(spec({})), -1);
}

// The kernel ends a child with the thread that started it: a child asked
// for by a thread that ends (a pipeline's stage) must live on.
TEST(ChildProcessTest, ChildOutlivesTheThreadThatAskedForIt) {
    pid_t pid = -1;
    pid_t asker = 0;
    std::thread([&] {
        asker = ::gettid();
        pid = platform::start_child(spec({"sleep", "30"}));
    }).join();
    ASSERT_GT(pid, 0);
    // The kernel sends a child its parent's death signal as the parent
    // thread's task goes, which may be after the join.
    const fs::path task = "/proc/self/task/" + std::to_string(asker);
    ASSERT_TRUE(test_support::eventually([&] { return !fs::exists(task); }, 60s));
    EXPECT_FALSE(gone(pid));
    constexpr unsigned long kill_bit = 1ul << (SIGKILL - 1);
    for (const char* pending : {"SigPnd", "ShdPnd"})
        EXPECT_EQ(std::stoul(status_field(pid, pending), nullptr, 16) & kill_bit, 0u) << pending;
    end(pid);
}

// The "server" here is this test program run again: it starts a child,
// tells its id and ends at once without a word to it.
TEST(ChildProcessTest, ChildEndsWithTheServerHoweverItEnds) {
    if (const char* out = std::getenv("CHILD_PROCESS_TEST_SERVER")) {
        const pid_t child = platform::start_child(spec({"sleep", "300"}));
        const std::string id = std::to_string(child) + "\n";
        [[maybe_unused]] const ssize_t n = ::write(std::atoi(out), id.data(), id.size());
        std::_Exit(0);
    }
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ::setenv("CHILD_PROCESS_TEST_SERVER", "5", 1);
    const pid_t server = platform::start_child(
        spec({fs::read_symlink("/proc/self/exe").string(),
              "--gtest_filter=ChildProcessTest.ChildEndsWithTheServerHoweverItEnds"},
             {}, {{5, out[1]}}));
    ::unsetenv("CHILD_PROCESS_TEST_SERVER");
    ::close(out[1]);
    ASSERT_GT(server, 0);
    const std::string said = read_to_end(out[0]);
    ::waitpid(server, nullptr, 0);
    const pid_t child = std::atoi(said.c_str());
    ASSERT_GT(child, 0) << said;
    const bool ended = test_support::eventually([&] { return gone(child); }, 60s);
    EXPECT_TRUE(ended) << "the child outlived its server";
    if (!ended)
        ::kill(child, SIGKILL);
}

} // namespace
