// The core's start-up and shut-down with the real input list, job list and
// job log, and the hot-folder plug-in of the product.

#include "core/StartUpFixture.h"
#include "core/jobhost/InputList.h"
#include "core/jobhost/InputMethodType.h"
#include "core/jobhost/JobHostParts.h"
#include "jobs/JobList.h"
#include "jobs/JobLog.h"

#include <algorithm>

namespace {

namespace fs = std::filesystem;

// Runs the core twice in one process around a shut-down, with an input method in the list. What
// the first run writes to disk has to bring that method back in the second.
class JobHostStartUpTest : public test_support::StartUpFixture {
protected:
    JobHostStartUpTest() {
        // core_parts() is one record for the whole process, so whatever is put in here has to be
        // undone by the destructor, or later tests would run with it.
        put_job_host_parts(core_parts());
        install("every_type");
        fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / "HotFolder.hvp", program / "Plugins" / "HotFolder.hvp");
    }
    ~JobHostStartUpTest() override {
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }
    bool logged_line(const std::wstring& message) {
        const auto messages = logged_messages();
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }
};

TEST_F(JobHostStartUpTest, TheRealListsStartStopAndKeepTheirInputMethods) {
    ASSERT_EQ(start(), L"");
    InputList* inputs = get_the_input_list();
    ASSERT_NE(inputs, nullptr);
    EXPECT_FALSE(inputs->is_running()) << "no list file yet";
    ASSERT_NE(dynamic_cast<JobLog*>(get_job_log()), nullptr);
    ASSERT_NE(get_the_job_list(), nullptr);
    ASSERT_NE(get_job_log_access(), nullptr);

    InputMethodType* hot_folder = find_input_method_type(L"Hot Folder");
    ASSERT_NE(hot_folder, nullptr);
    InputMethod* method = hot_folder->create_input_method();
    EXPECT_EQ(method->get_description(), program.wide() + L"/Hot Folder");
    // The id is kept because it is the one thing that can be compared across the restart, where a
    // new object comes back from the stored list.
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
    inputs = get_the_input_list();
    ASSERT_NE(inputs, nullptr);
    EXPECT_TRUE(inputs->is_running());
    ASSERT_EQ(inputs->get_order(), std::vector<int32_t>{id});
    EXPECT_GT(prefs.get_input_list_key(), id) << "the counter rose above the stored id";
    // get() gives an object that the test owns and deletes, so it is fetched anew after
    // start_all() instead of reading the earlier one again.
    std::unique_ptr<InputMethod> copy(inputs->get(id));
    EXPECT_FALSE(copy->is_running()) << "input methods wait for the first engine timer";
    EXPECT_TRUE(inputs->start_all());
    copy.reset(inputs->get(id));
    EXPECT_TRUE(copy->is_running());
    EXPECT_TRUE(copy->is_enabled());
}

} // namespace
