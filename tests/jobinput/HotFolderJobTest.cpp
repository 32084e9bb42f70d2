// The road of a job from its first step: a file dropped into a hot folder of
// the running server becomes a job in the job list.

#include "core/AddedJobs.h"
#include "core/StartUpFixture.h"
#include "jobinput/FileToPSType.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethodType.h"
#include "jobinput/JobInputParts.h"
#include "jobs/JobList.h"
#include "support/FileContents.h"

namespace {

namespace fs = std::filesystem;

class HotFolderJobTest : public test_support::StartUpFixture {
protected:
    HotFolderJobTest() {
        install_converter_parts(core_parts());
        install_job_input_parts(core_parts());
        install("every_type");
        install("text_converter");
        fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / "HotFolder.hvp",
                      program / "Plugins" / "HotFolder.hvp");
    }
    ~HotFolderJobTest() override {
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }

    // Outlives the shut-down, which takes the job list's listeners away.
    InterfacePtr<HvObject<test_support::AddedJobs>> added{new HvObject<test_support::AddedJobs>(),
                                                          false};
};

TEST_F(HotFolderJobTest, AFileDroppedIntoAHotFolderBecomesAJob) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lists();
    InputList* inputs = get_the_input_list();
    ASSERT_NE(inputs, nullptr);
    InputMethod* method = find_input_method_type(L"Hot Folder")->create_input_method();
    const int32_t input_id = method->get_id();
    inputs->add_input_method(method);
    inputs->set_running(true); // the spooling switch, as the document turns it on
    get_the_job_list()->add_listener(added.get());

    test_support::write_file(program / "proof.txt", "%TXT pages=1\nHello from the hot folder\n");
    fs::rename(program / "proof.txt", program / "Hot Folder" / "proof.txt");

    const int32_t id = added->wait_for_first();
    ASSERT_NE(id, 0) << "no job came";
    std::unique_ptr<Job> job(get_the_job_list()->get(id));
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->source_name, L"proof.txt");
    EXPECT_EQ(job->input_id, input_id);
    EXPECT_EQ(job->source_kind, Job::source_spooled);
    // The file leaves the hot folder once its job is queued; stopping the
    // input waits for the file being taken.
    inputs->set_running(false);
    EXPECT_FALSE(fs::exists(program / "Hot Folder" / "proof.txt"))
        << "the file left the hot folder";
    EXPECT_EQ(job->spool_path, test_support::wide(program / "Temp Files" / "proof.txt"))
        << "spooled where the input method's settings say";
    EXPECT_TRUE(fs::exists(platform::to_utf8(job->spool_path)));

    // A server killed after queueing the job and before the file left the
    // hot folder finds it there again (the spool file's second name) at its
    // next start: the job answers for it, and the file leaves.
    fs::create_hard_link(platform::to_utf8(job->spool_path), program / "Hot Folder" / "proof.txt");
    inputs->set_running(true);
    // A file of its own, whose job shows that the first was looked at: written
    // in place, it waits out the settle time after the first, where one moved
    // in would go before it.
    test_support::write_file(program / "Hot Folder" / "second.txt", "%TXT pages=1\nAnother\n");
    const int32_t second = added->wait_for_next(id);
    inputs->set_running(false);
    EXPECT_NE(second, 0);
    EXPECT_FALSE(fs::exists(program / "Hot Folder" / "proof.txt"));
    EXPECT_TRUE(fs::exists(platform::to_utf8(job->spool_path))) << "the job's own spool file stays";
    ASSERT_EQ(get_the_job_list()->get_order(), (std::vector<int32_t>{id, second}))
        << "proof.txt queued once";
}

} // namespace
