#pragma once
// The server program started on a test's program folder as a person starts
// it, without a display (Qt's offscreen platform), with the test's
// environment (its program folder and registry) and its standard output
// into a file.

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace road_test {

// The child's id, 0 when it could not be started. runtime is the
// XDG_RUNTIME_DIR it gets; said, when given, takes its standard output.
pid_t spawn_server(const std::filesystem::path& runtime, const std::filesystem::path& said = {},
                   const std::vector<std::string>& arguments = {});

// Reads file until it holds text or the time is up; whether it did.
bool wait_for_text(const std::filesystem::path& file, const std::string& text,
                   std::chrono::seconds limit);

// SIGTERM, then the child's wait status once it has ended.
int stop_server(pid_t pid);

} // namespace road_test
