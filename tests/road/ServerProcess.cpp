/*
 * Starts the server as a child process, waits for words to turn up in a file, and ends the child
 * again. The pid from spawn_server is what stop_server takes, and 0 means a failed start to both,
 * so a test can pass it on unchecked. The file given as said can be polled by wait_for_text while
 * the server runs.
 */
#include "ServerProcess.h"

#include "support/FileContents.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace road_test {

pid_t spawn_server(const std::filesystem::path& runtime, const std::filesystem::path& said,
                   const std::vector<std::string>& arguments) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("XDG_RUNTIME_DIR=" + runtime.string());
    // envp and argv hold bare pointers into the strings of env and words, so neither vector may
    // change between here and posix_spawn.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path =
        (std::filesystem::path(VARONYX_PROGRAM_DIR) / "VaronyxProfessionalServer").string();
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC drops what an earlier run left, which wait_for_text could take for this run's
    // output.
    if (!said.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, said.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool wait_for_text(const std::filesystem::path& file, const std::string& text,
                   std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (test_support::read_file(file).find(text) == std::string::npos) {
        // The time is checked after a read, so even a limit of zero reads the file once.
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

int stop_server(pid_t pid) {
    int status = 0;
    // kill with pid 0 would signal the test's own process group.
    if (pid <= 0)
        return status;
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    return status;
}

} // namespace road_test
