// The core's start-up and shut-down with the real input list, job list and
// job log, and the hot-folder plug-in of the product.

#include "core/ScopedSystemLog.h"
#include "core/StartUpFixture.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethodType.h"
#include "jobinput/JobInputParts.h"
#include "jobinput/PurgeWorkingFiles.h"
#include "jobs/JobClock.h"
#include "jobs/JobList.h"
#include "jobs/JobLog.h"
#include "support/FileContents.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Starts the core with the job input parts installed over the fixture's usual ones. Parts and
// plug-ins must be in place before start(), so the constructor prepares both and each test decides
// whether to start.
class JobInputStartUpTest : public test_support::StartUpFixture {
protected:
    JobInputStartUpTest() {
        install_job_input_parts(core_parts());
        install("every_type");
        fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / "HotFolder.hvp",
                      program / "Plugins" / "HotFolder.hvp");
    }
    ~JobInputStartUpTest() override {
        // The core is shut down before its parts are exchanged, because a running core still uses
        // them. This call also comes after a test that has shut down already or has never started,
        // so core_shut_down must bear both.
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }
    bool logged_line(const std::wstring& message) {
        const auto messages = logged_messages();
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }
};

TEST_F(JobInputStartUpTest, TheRealListsStartStopAndKeepTheirInputMethods) {
    ASSERT_EQ(start(), L"");
    InputList* inputs = get_the_input_list();
    ASSERT_NE(inputs, nullptr);
    EXPECT_FALSE(inputs->is_running()) << "no list file yet";
    // The cast succeeds only for a JobLog, which tells the installed job log from another
    // implementation.
    ASSERT_NE(dynamic_cast<JobLog*>(get_job_log()), nullptr);
    ASSERT_NE(get_the_job_list(), nullptr);
    ASSERT_NE(get_job_log_access(), nullptr);

    InputMethodType* hot_folder = find_input_method_type(L"Hot Folder");
    ASSERT_NE(hot_folder, nullptr);
    InputMethod* method = hot_folder->create_input_method();
    EXPECT_EQ(method->get_description(), program.wide() + L"/Hot Folder");
    // Kept as a number because the input method belongs to the list and is gone after the
    // shutdown.
    const int32_t id = method->get_id();
    inputs->add_input_method(method);
    inputs->set_running(true);
    EXPECT_TRUE(fs::is_directory(program / "Hot Folder")) << "the started input made its folder";
    core_shut_down();
    EXPECT_EQ(get_job_log_access(), nullptr);
    EXPECT_EQ(get_the_input_list(), nullptr);
    EXPECT_TRUE(fs::exists(fs::path(platform::to_utf8(prefs.get_input_list_file()))));
    EXPECT_TRUE(logged_line(L"Shutdown complete"));

    ASSERT_EQ(start(), L"");
    // Fetched again: the pointer from the first start belongs to a list that the shutdown removed.
    inputs = get_the_input_list();
    ASSERT_NE(inputs, nullptr);
    EXPECT_TRUE(inputs->is_running());
    ASSERT_EQ(inputs->get_order(), std::vector<int32_t>{id});
    EXPECT_GT(prefs.get_input_list_key(), id) << "the counter rose above the stored id";
    std::unique_ptr<InputMethod> copy(inputs->get(id));
    EXPECT_FALSE(copy->is_running()) << "input methods wait for the first engine timer";
    EXPECT_TRUE(inputs->start_all());
    // get() returns a copy with the state of that moment, so the earlier copy would still say that
    // the method is not running.
    copy.reset(inputs->get(id));
    EXPECT_TRUE(copy->is_running());
    EXPECT_TRUE(copy->is_enabled());
}

TEST_F(JobInputStartUpTest, CleanUpSparesQueuedJobsAndKeepsEachFolderToItsAge) {
    constexpr int32_t now = 1'800'000'000;
    constexpr int32_t day = 86400;
    // Fixes the present, so that the ages below are exact and do not depend on the day of the run.
    // The clock is put back after the purge.
    set_job_clock([] { return now; });
    ASSERT_EQ(start(), L"");
    expect_first_start_lists();
    // Writes a file and sets its access and modification times to age seconds before the fixed
    // present.
    const auto make = [&](const fs::path& path, int32_t age) {
        fs::create_directories(path.parent_path());
        test_support::write_file(path);
        const timespec times[2] = {{now - age, 0}, {now - age, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    const fs::path saved = program / "Saved Jobs", temp = program / "Temp Files",
                   logs = program / "PS Logs";
    // Ages lie on both sides of each folder's limit. A file two days old is kept in "Saved Jobs"
    // and "PS Logs" but removed from "Temp Files", so one common limit could not pass.
    make(saved / "queued.ps", 30 * day);
    make(saved / "old.ps", 30 * day);
    make(saved / "recent.ps", 2 * day);
    make(temp / "yesterday.tmp", 2 * day);
    make(temp / "today.tmp", day / 2);
    make(logs / "old.log", 4 * day);
    make(logs / "recent.log", 2 * day);

    auto job = std::make_unique<Job>(JobSettings(), 0, Job::source_spooled, L"/in/queued.ps");
    job->id = 5;
    // Differs from the file on disk only in case. "queued.ps" is as old as "old.ps", which is
    // removed, so only the match with this job can keep it.
    job->spool_path = test_support::wide(saved / "QUEUED.PS");
    get_the_job_list()->add_and_save(std::move(job));

    purge_working_files();
    set_job_clock({});

    EXPECT_TRUE(fs::exists(saved / "queued.ps"))
        << "a queued job's spool file, matched without case";
    EXPECT_FALSE(fs::exists(saved / "old.ps"));
    EXPECT_TRUE(fs::exists(saved / "recent.ps"));
    EXPECT_FALSE(fs::exists(temp / "yesterday.tmp"));
    EXPECT_TRUE(fs::exists(temp / "today.tmp"));
    EXPECT_FALSE(fs::exists(logs / "old.log"));
    EXPECT_TRUE(fs::exists(logs / "recent.log"));
}

TEST_F(JobInputStartUpTest, CleanUpWithoutAJobListSaysSo) {
    ScopedSystemLog log;
    // This test never calls start(), so there is no job list. The result is then an empty set
    // together with an error line.
    EXPECT_TRUE(get_files_in_use().empty());
    EXPECT_EQ(log.lines(),
              std::vector<std::wstring>{L"Initializer Error: \"Job List\" pointer is NULL.\t1"});
}

} // namespace
