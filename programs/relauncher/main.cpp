// Lumivex, the server's relauncher: started by a server that must end after
// a fatal interpreter error, it waits for that server to be gone and starts
// the server again.
//
//     Lumivex [/s] [/w ms] [/d seconds] /c server [arguments...]
//
// /s: no messages; /w: how long to wait for the started server (0: not at
// all); /d: how long to wait at most for the old server to go (its
// single-instance lock to be free); /c: the server and its arguments, each
// passed on as it is. Exit codes: 0 started, 1 the old server did not go or
// the new one could not be started, 2 a wrong command line.

#include "platform/FileHold.h"
#include "platform/ProgramStart.h"
#include "platform/Unicode.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    bool silent = false;
    int32_t wait_ms = 0;
    int32_t deadline_s = 90;
    std::vector<std::wstring> command;
};

std::optional<int32_t> number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 86400000)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "/s") {
            options.silent = true;
        } else if ((flag == "/w" || flag == "/d") && i + 1 < argc) {
            const std::optional<int32_t> value = number(argv[++i]);
            if (!value)
                return std::nullopt;
            (flag == "/w" ? options.wait_ms : options.deadline_s) = *value;
        } else if (flag == "/c" && i + 1 < argc) {
            for (++i; i < argc; ++i)
                options.command.push_back(platform::from_utf8(argv[i]));
        } else {
            return std::nullopt;
        }
    }
    if (options.command.empty())
        return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::cerr << "usage: Lumivex [/s] [/w ms] [/d seconds] /c server [arguments...]\n";
        return 2;
    }
    const std::wstring lock = platform::instance_lock_path(L"TheHalvionApp");
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options->deadline_s);
    while (platform::is_file_held(lock)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            if (!options->silent)
                std::cerr << "Lumivex: the server did not end; it is not started again.\n";
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::wstring server = options->command.front();
    const std::vector<std::wstring> arguments(options->command.begin() + 1, options->command.end());
    const int32_t result = start_program(server, arguments, options->wait_ms);
    if (result == launch_failed) {
        if (!options->silent)
            std::cerr << "Lumivex: " << platform::to_utf8(server) << " could not be started.\n";
        return 1;
    }
    return 0;
}
