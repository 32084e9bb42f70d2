#pragma once
// What the job tests share: a program folder and registry of the test's own
// with the preferences on them (job ids come from their counter), the build's
// English catalogue, a system log whose lines the test reads, a fixed clock,
// the "PostScript" input type, and files in a spool folder.

#include "SettingsTestFolders.h"
#include "TestInputType.h"

#include "core/HalvionPrefs.h"
#include "core/ScopedSystemLog.h"
#include "jobs/Job.h"
#include "jobs/JobClock.h"
#include "support/FileContents.h"
#include "support/LogFixture.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace job_test {

// 2024-03-05 14:07:09 UTC.
constexpr int32_t fixed_now = 1709647629;

class JobFixture : public ::testing::Test {
protected:
    JobFixture() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        prefs.initialize(nullptr);
        set_job_clock([] { return fixed_now; });
        std::filesystem::create_directories(spool_folder());
    }
    ~JobFixture() override { set_job_clock({}); }

    std::filesystem::path spool_folder() const { return folders.program() / "Spool"; }
    // A file of the spool folder with the given contents; its wide path.
    std::wstring make_file(const std::string& name,
                           const std::string& contents = "%!PS-Adobe-3.0\n") const {
        const auto path = spool_folder() / name;
        test_support::write_file(path, contents);
        return test_support::wide(path);
    }
    static bool exists(const std::wstring& path) {
        return std::filesystem::exists(platform::to_utf8(path));
    }

    // A job in the given state with the test type's data.
    Job new_job(JobState state = job_state::new_job) {
        Job job(JobSettings(), 0, Job::source_spooled, L"/submitted/doc.ps");
        job.set_rip_data(postscript.create_rip_data());
        job.id = 17;
        job.set_state(state);
        return job;
    }

    settings_test::SettingsTestFolders folders;
    test_support::ScopedRegistry registry;
    HalvionPrefs prefs;
    ScopedSystemLog log;
    TestInputType postscript;
};

} // namespace job_test
