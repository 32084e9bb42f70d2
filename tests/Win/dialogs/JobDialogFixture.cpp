/*
 * Answers and records message boxes, and drives modal dialogs, for the dialog tests. The
 * constructor routes each box into boxes_ and answers OK; take_boxes hands the list over and
 * empties it, and the destructor fails a test that left a box unread. run arms its callback before
 * it starts the modal loop, so the test's actions happen inside that loop.
 */
#include "JobDialogFixture.h"

#include "Win/dialogs/ProofPageKind.h"
#include "jobs/JobState.h"

namespace dialog_test {

JobDialogFixture::JobDialogFixture() {
    widget_test::application();
    ui::set_message_box_handler([this](QWidget*, const std::wstring& text,
                                       const std::wstring& caption, ui::BoxStyle style) {
        boxes_.push_back({text, caption, style.icon});
        return ui::Answer::ok;
    });
}

JobDialogFixture::~JobDialogFixture() {
    // The handler captures this, so it is taken out before the fixture is gone.
    ui::set_message_box_handler({});
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(boxes_.empty()) << "a box the test did not read: "
                                << QString::fromStdWString(boxes_.front().text).toStdString();
}

Job& JobDialogFixture::job_in_state(JobState state) {
    option_test::TestJob facts;
    facts.type = &input_type_;
    Job* job = as_job(facts);
    job->set_settings(proof_press_settings());
    job->submitted_path = L"/proofs/brochure.ps";
    // A job already in the wanted state is left alone.
    if (state != job->get_state())
        job->set_state(state);
    return *job;
}

int JobDialogFixture::run(ui::Dialog& dialog, const std::function<void()>& act) {
    auto watch = widget_test::when_modal_opens([&](QWidget*) {
        act();
        // A failed assertion returns from act early: end the dialog, so the
        // test reports the failure instead of waiting for its time-out.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog.end_dialog(ui::id_cancel);
        }
    });
    return dialog.do_modal();
}

std::vector<Box> JobDialogFixture::take_boxes() {
    return std::exchange(boxes_, {});
}

CProofTabPagePrinter& JobDialogFixture::printer_page(WinTabbedJobDialog& dialog) {
    return *dynamic_cast<CProofTabPagePrinter*>(dialog.page_of_kind(proof_page::printer));
}

std::vector<std::wstring> JobDialogFixture::items(ui::ControlMap& controls, int id) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < controls.item_count(id); ++i)
        texts.push_back(controls.item_text(id, i));
    return texts;
}

} // namespace dialog_test
