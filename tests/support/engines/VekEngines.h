#pragma once
// Colour engines for a test's program folder: the real one the build makes,
// and the fake one (FakeVekEngine.cpp) with its journal.

#include "platform/DynamicLibrary.h"

#include <filesystem>
#include <string>

namespace test_support {

enum class VekEngine {
    real,
    fake,
    // The fake without one of its 21 entry points.
    fake_incomplete,
};

// Copies the engine into the program folder as VEK/ZelAPIVEK.so; answers
// the copy's path.
std::filesystem::path install_vek_engine(const std::filesystem::path& program_folder,
                                         VekEngine engine);

// The journal and script of a fake engine installed in a program folder:
// holds the library loaded, so the journal outlives the engine instances of
// the test.
class FakeVekJournal {
public:
    explicit FakeVekJournal(const std::filesystem::path& engine_file);

    std::string text() const;
    void clear();
    // What the next link creations do; progress_calls of -1: report until
    // told to stop, then make no link.
    void script(bool makes_link, int progress_calls);
    // Waits until a creation scripted with -1 has begun; false when none
    // began within limit_ms.
    bool wait_until_computing(int limit_ms = 10000);

private:
    platform::DynamicLibrary library_;
};

} // namespace test_support
