// The job log's commands with the job-settings dialog the server installs,
// over the running core: View Job Parameters shows a logged job read-only and
// queues nothing; Reprocess and Reprint opens it editable and queues a job
// only on OK (Fast Reprint, which needs a press, is on the road); without the
// dialog installed nothing is queued and the server does not start.

#include "WidgetTests.h"

#include "Win/dialogs/CTabbedProofDialog.h"
#include "Win/dialogs/ServerWindowServices.h"
#include "Win/dialogs/WindowLanguageUi.h"
#include "Win/layer/ItemState.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/AppStrings.h"
#include "Win/views/CHalvion6App.h"
#include "Win/views/LogFrames.h"
#include "core/CRoles.h"
#include "core/HvRIPData.h"
#include "core/StartUpFixture.h"
#include "jobinput/JobInputParts.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "jobs/JobLog.h"
#include "support/EngineTestBed.h"
#include "support/FileContents.h"
#include "support/ProofInputType.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class JobLogDialogTest : public test_support::StartUpFixture {
protected:
    JobLogDialogTest() {
        widget_test::application();
        install_job_input_parts(core_parts());
        install("every_type");
        EXPECT_EQ(start(), L"");
        expect_first_start_lists();
        ui::set_message_box_handler(
            [this](QWidget*, const std::wstring& text, const std::wstring&, ui::BoxStyle) {
                boxes.push_back(text);
                return ui::Answer::ok;
            });
    }
    ~JobLogDialogTest() override {
        ui::set_message_box_handler({});
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }

    // A printed job of the log: its spool file and its page kept.
    void log_printed_job(int32_t id) {
        const fs::path spool = files / "brochure.ps";
        test_support::write_file(spool, "%PROOF spooled\n");
        std::unique_ptr<Job> job = Job::create_for_file(
            JobSettings(), 0, Job::source_other, L"brochure.ps", spool.wstring(), id, nullptr);
        ASSERT_NE(job, nullptr);
        job->set_state(job_state::done);
        job->settings.keep_ripped = true;
        const fs::path page = files / "page1.hvf";
        test_support::write_file(page, "page");
        job->add_file(page.wstring(), {});
        job_log().add_job(*job);
    }
    JobLog& job_log() { return *dynamic_cast<JobLog*>(get_job_log()); }
    std::vector<int32_t> queued() { return get_the_job_list()->get_order(); }

    test_support::ProofType proof_type;
    test_support::TempFolder files;
    std::vector<std::wstring> boxes;
};

TEST_F(JobLogDialogTest, TheCommandsOpenTheJobSettingsDialogReadOnlyToViewAndEditableToReprint) {
    log_printed_job(7);
    CJobLogView view(&job_log(), server_window_services().job_log);
    view.CreateColumns();
    ASSERT_EQ(view.item_count(), 1);
    view.set_item_state(0, ui::item_state::selected | ui::item_state::focused,
                        ui::item_state::selected | ui::item_state::focused);

    struct Case {
        const char* name;
        uint32_t command;
        bool read_only;
        bool ok;
        size_t queued_after;
    };
    const Case cases[] = {
        {"view job parameters", job_log_command::view_parameters, true, false, 0},
        {"reprocess and reprint cancelled", job_log_command::reprocess, false, false, 0},
        {"reprocess and reprint", job_log_command::reprocess, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = false;
        auto watch = widget_test::when_open<CTabbedProofDialog>([&](CTabbedProofDialog& dialog) {
            opened = true;
            EXPECT_EQ(dialog.is_read_only(), c.read_only);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Job Parameters"));
            // A logged job has no hold to change: a read-only view cannot be OK'ed.
            EXPECT_FALSE(dialog.controls().is_shown(proof_dialog_id::hold));
            EXPECT_EQ(dialog.controls().is_enabled(ui::id_ok), !c.read_only);
            widget_test::render(dialog, std::string("job log, ") + c.name);
            dialog.controls().click(c.ok ? ui::id_ok : ui::id_cancel);
            if (dialog.isVisible())
                dialog.controls().click(ui::id_cancel);
        });
        view.OnCommand(c.command);
        EXPECT_TRUE(opened);
        EXPECT_EQ(queued().size(), c.queued_after);
    }
    // The reprints are the logged job's: its name, not the person's at the server.
    for (const int32_t id : queued()) {
        const std::unique_ptr<Job> job(get_the_job_list()->get(id));
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->get_display_name(true), L"brochure.ps");
    }
    EXPECT_TRUE(boxes.empty()) << platform::to_utf8(boxes.front());
}

TEST_F(JobLogDialogTest, WithoutTheDialogInstalledNothingIsQueuedAndTheServerDoesNotStart) {
    log_printed_job(8);
    WindowServices services = server_window_services();
    services.job_log.job_settings = {};
    CJobLogView view(&job_log(), services.job_log);
    view.CreateColumns();
    view.set_item_state(0, ui::item_state::selected | ui::item_state::focused,
                        ui::item_state::selected | ui::item_state::focused);
    view.OnCommand(job_log_command::reprocess);
    EXPECT_TRUE(queued().empty());
    expect_error_lines({L"The job log's job-settings dialog is not installed."});

    WindowLanguageUi language_ui;
    CHalvion6App app(language_ui, services);
    EXPECT_FALSE(app.InitInstance({}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::wstring(app_text::window_services_missing) +
                            L"the job log's job-settings dialog.");
}

} // namespace
