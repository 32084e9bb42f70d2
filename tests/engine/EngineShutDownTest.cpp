// The core's start-up and shut-down with the engine's Scheduler: a shut-down
// that comes while a stream is being spooled waits for its pipeline, which
// gives the stream up and leaves nothing behind.

#include "core/StartUpFixture.h"
#include "core/StreamQueue.h"
#include "engine/Scheduler.h"
#include "jobinput/FileToPSType.h"
#include "jobinput/HvJobSubmission.h"
#include "jobinput/JobInputParts.h"
#include "jobs/JobList.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class EngineShutDownTest : public test_support::StartUpFixture {
protected:
    EngineShutDownTest() {
        install_converter_parts(core_parts());
        install_engine_parts(core_parts());
        install_job_input_parts(core_parts());
        install("every_type");
        install("text_converter");
    }
    ~EngineShutDownTest() override {
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }
};

TEST_F(EngineShutDownTest, AShutDownWhileAStreamSpoolsWaitsForItsPipeline) {
    ASSERT_EQ(start(), L"");
    InterfacePtr<HvJobSubmission> submission(new HvObject<HvJobSubmission>(), false);
    JobSettings settings;
    settings.delete_input = false; // into the saved-jobs folder
    submission->set(settings, 0);
    const fs::path saved_jobs = platform::to_utf8(prefs.get_saved_jobs_folder());
    fs::create_directories(saved_jobs);

    int32_t id = 0;
    InterfacePtr<IHvSendData> data(submission->SubmitStream(&id, 0, L"long job", false), false);
    ASSERT_TRUE(data);
    // Taken only once the stream's pipeline has started it.
    ASSERT_EQ(test_support::send_text(*data.get(), "%!PS-Adobe-3.0\n"), 0);

    core_shut_down();
    const auto messages = logged_messages();
    EXPECT_TRUE(std::none_of(messages.begin(), messages.end(), [](const std::wstring& m) {
        return m.find(L"did not stop") != std::wstring::npos;
    })) << "the Scheduler stopped in time";
    EXPECT_EQ(messages.back(), L"Shutdown complete");
    EXPECT_EQ(test_support::send_text(*data.get(), "showpage\n"), 2) << "the stream was given up";
    EXPECT_TRUE(fs::is_empty(saved_jobs)) << "no partial spool file stays";
}

} // namespace
