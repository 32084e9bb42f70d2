// The Print File dialog over a hot folder's job in the server's own start-up,
// with the product's PostScript input: closed with OK and no edit, it changes
// none of the settings the hot folder gave the job, its tray among them,
// which the Printer page shows; and the job log's Fast Reprint through the
// dialog the server installs prints a printed job again.

#include "RoadFixture.h"
#include "WidgetTests.h"

#include "Win/dialogs/CProofTabPagePrinter.h"
#include "Win/dialogs/CTabbedProofDialog.h"
#include "Win/dialogs/ProofPageKind.h"
#include "Win/dialogs/ServerWindowServices.h"
#include "Win/layer/ItemState.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/LogFrames.h"
#include "core/CoreObjects.h"
#include "jobs/JobLog.h"
#include "platform/Unicode.h"

#include <chrono>

namespace {

using namespace road_test;
using namespace std::chrono_literals;

// Starts the server, feeds it through a hot folder and then drives a modal dialog from a callback
// registered beforehand, because the call that opens the dialog returns only once it has closed.
// One test builds the dialog itself on a checked-out job, while the other reaches it through a
// command of the job log's view. Message boxes are answered with OK and their texts collected in
// the fixture, so both tests can end by requiring that none appeared.
class JobDialogRoadTest : public RoadFixture {
protected:
    JobDialogRoadTest() {
        widget_test::application();
        ui::set_message_box_handler(
            [this](QWidget*, const std::wstring& text, const std::wstring&, ui::BoxStyle) {
                boxes.push_back(text);
                return ui::Answer::ok;
            });
    }
    // The handler captures this fixture, so it is removed before the collected texts are
    // destroyed.
    ~JobDialogRoadTest() override { ui::set_message_box_handler({}); }

    std::vector<std::wstring> boxes;
};

TEST_F(JobDialogRoadTest, EditParametersClosedWithoutAnEditKeepsTheHotFoldersSettings) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    // With ripping off, the job stays at waiting_to_rip, the state awaited below, while the dialog
    // works on it.
    set_ripping_switch(false);
    add_hot_folder_and_press(L"Didav DUD 11x0", [](JobSettings& settings) {
        settings.reverse_order = true;
        settings.collate = true;
        settings.copies = 2;
        settings.set_input_slot(L"Tray1");
    });
    drop("brochure.ps", "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\nshowpage\nshowpage\n%%EOF\n");
    int32_t id = 0;
    ASSERT_TRUE(tickle_until(
        [&] { return (id = only_job()) != 0 && state_of(id) == job_state::waiting_to_rip; }, 60s))
        << testing::PrintToString(queued_jobs());

    JobCheckout job = checkout_when_free([&] { return get_the_job_list()->checkout(id); });
    ASSERT_NE(job, nullptr);
    // A copy taken before the dialog opens, so later changes to the job cannot reach it.
    const JobSettings before = job->get_settings();
    EXPECT_EQ(before.input_slot, L"Tray1") << "the hot folder's tray";
    {
        // The dialog refers to the checked-out job, so this inner scope ends its life before the
        // job is moved into checkin.
        CTabbedProofDialog dialog(nullptr, *job, false, true, false, false);
        auto watch = widget_test::when_modal_opens([&](QWidget*) {
            EXPECT_TRUE(dialog.activate_page(dialog.index_of_kind(proof_page::printer)));
            EXPECT_EQ(dialog.active_page()->controls().get_text(printer_page_id::tray), L"Tray 1");
            widget_test::render(dialog, "edit parameters, a hot folder's job");
            dialog.controls().click(ui::id_ok);
            // Had OK left the dialog open, Cancel ends the modal loop, and the test fails on the
            // result instead of hanging.
            if (dialog.isVisible())
                dialog.controls().click(ui::id_cancel);
        });
        EXPECT_EQ(dialog.do_modal(), ui::id_ok);
    }
    get_the_job_list()->checkin(std::move(job));

    // Fetched again by id, so the checks read what the list holds after the checkin.
    const std::unique_ptr<Job> after(get_the_job_list()->get(id));
    ASSERT_NE(after, nullptr);
    const JobSettings& s = after->get_settings();
    EXPECT_TRUE(s.reverse_order);
    EXPECT_TRUE(s.collate);
    EXPECT_EQ(s.copies, 2);
    EXPECT_EQ(s.input_slot, L"Tray1");
    // The hot folder's callback did not set these two, so they are compared with the earlier copy
    // instead of fixed values.
    EXPECT_EQ(s.duplexing, before.duplexing);
    EXPECT_EQ(s.scale, before.scale);
    // The streamed text is evaluated only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(boxes.empty()) << platform::to_utf8(boxes.front());
}

TEST_F(JobDialogRoadTest, AFastReprintFromTheJobLogAsksTheJobSettingsDialogAndPrintsOnOk) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(L"Didav DUD 11x0",
                             [](JobSettings& settings) { settings.keep_ripped = true; });
    drop("kept.ps", "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n0 0 100 100 rectfill showpage\n"
                    "0 0 100 100 rectfill showpage\n%%EOF\n");
    const fs::path output = press_output(L"DUD11x0");
    wait_until_printed(output, 2, 120s);
    ASSERT_EQ(pages_in(output).size(), 2u)
        << system_log_text() << testing::PrintToString(queued_jobs());

    CJobLogView view(dynamic_cast<JobLog*>(get_job_log()), server_window_services().job_log);
    view.CreateColumns();
    ASSERT_EQ(view.item_count(), 1);
    // OnCommand receives no row, so the logged job is selected and focused first.
    view.set_item_state(0, ui::item_state::selected | ui::item_state::focused,
                        ui::item_state::selected | ui::item_state::focused);
    // Shows that the dialog really appeared, since a reprint queued without asking would satisfy
    // the later checks too.
    bool opened = false;
    auto watch = widget_test::when_open<CTabbedProofDialog>([&](CTabbedProofDialog& dialog) {
        opened = true;
        EXPECT_FALSE(dialog.is_read_only());
        widget_test::render(dialog, "job log, fast reprint of a printed job");
        dialog.controls().click(ui::id_ok);
        if (dialog.isVisible())
            dialog.controls().click(ui::id_cancel);
    });
    view.OnCommand(job_log_command::fast_reprint);
    EXPECT_TRUE(opened);
    ASSERT_EQ(get_the_job_list()->get_order().size(), 1u) << "queued on OK";
    // Two pages from the first printing and two from the reprint make four.
    EXPECT_TRUE(tickle_until(
        [&] { return pages_in(output).size() == 4 && get_the_job_list()->get_order().empty(); },
        120s))
        << testing::PrintToString(queued_jobs()) << system_log_text();
    EXPECT_TRUE(boxes.empty()) << platform::to_utf8(boxes.front());
}

} // namespace
