#pragma once
// What the engine tests share: a program folder whose colour folders hold
// the profile maker's profiles (sRGB and Short Run Color as sources, Bond
// Paper and Film Paper as destinations), the engine's settings as the server
// sets them with the cache in the program folder, and LittleCMS's own
// transform of a list of profiles as the reference.

#include "VekEngine.h"
#include "VekSettings.h"

#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vek_test {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    // A link of the engine itself (not through its library).
    static std::unique_ptr<VekLink> make_link(const std::vector<std::string>& names, int intent,
                                              const vek_engine::Progress& progress = {});

    // The full path of a profile of the colour folders.
    std::string source(const std::string& name) const;
    std::string destination(const std::string& name) const;
    std::filesystem::path cache_folder() const { return folder_ / "VEK" / "Cached Links"; }
    size_t cached_files() const;

    // LittleCMS's multiprofile transform of the files, unoptimised, 16 bits.
    static lcms::Transform reference(const std::vector<std::string>& paths,
                                     cmsUInt32Number input_format, cmsUInt32Number output_format,
                                     int intent);

    test_support::ScopedProgramFolder folder_;
};

// The callback of a test: every call noted, stop answered at the call given
// (counting from 1; 0 never).
struct ProgressLog {
    struct Call {
        int total, done, tag;
    };
    static std::vector<Call> calls;
    static size_t stop_at;
    static int callback(int total, int done, int tag);
    static vek_engine::Progress progress(int tag = 111) { return {callback, tag}; }
    static void reset(size_t stop = 0) {
        calls.clear();
        stop_at = stop;
    }
};

} // namespace vek_test
