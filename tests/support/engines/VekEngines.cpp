/*
 * Puts a chosen engine build where a test's program folder expects it, and drives the fake one
 * through the functions it exports. Each FakeVekJournal method looks up its function by name and
 * casts it to the signature FakeVekEngine.cpp gives it, so both files must change together.
 */
#include "support/engines/VekEngines.h"

#include "support/WidePath.h"

#include <stdexcept>

namespace test_support {

std::filesystem::path install_vek_engine(const std::filesystem::path& program_folder,
                                         VekEngine engine) {
    const std::filesystem::path built = engine == VekEngine::real   ? VARONYX_REAL_VEK_ENGINE
                                        : engine == VekEngine::fake ? VARONYX_FAKE_VEK_ENGINE
                                                                    : VARONYX_INCOMPLETE_VEK_ENGINE;
    const std::filesystem::path folder = program_folder / "VEK";
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / "ZelAPIVEK.so";
    // Overwriting lets a test install another engine into a folder that already has one.
    std::filesystem::copy_file(built, target, std::filesystem::copy_options::overwrite_existing);
    return target;
}

FakeVekJournal::FakeVekJournal(const std::filesystem::path& engine_file) {
    if (!library_.open(wide(engine_file)))
        throw std::runtime_error("the fake engine does not load: " + library_.error_text());
}

// Returns a copy, since the engine's pointer leads to a buffer that the next fakeVekJournal call
// refills.
std::string FakeVekJournal::text() const {
    const auto journal = reinterpret_cast<const char* (*)()>(library_.symbol("fakeVekJournal"));
    return journal();
}

void FakeVekJournal::clear() {
    reinterpret_cast<void (*)()>(library_.symbol("fakeVekClearJournal"))();
}

// Must run before the link creation it is meant for, which reads these settings as it starts. They
// stay in force for later creations until the next call.
void FakeVekJournal::script(bool makes_link, int progress_calls) {
    reinterpret_cast<void (*)(int, int)>(library_.symbol("fakeVekScript"))(makes_link ? 1 : 0,
                                                                           progress_calls);
}

// The engine never clears the flag behind this, so once such a creation has begun, later waits on
// the same loaded library return true at once.
bool FakeVekJournal::wait_until_computing(int limit_ms) {
    return reinterpret_cast<int (*)(int)>(library_.symbol("fakeVekWaitUntilComputing"))(limit_ms) !=
           0;
}

} // namespace test_support
