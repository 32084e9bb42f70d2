/*
 * Builds the page's two edits in code and moves their texts between the settings copy, two member
 * strings and the controls. Loading copies the settings into the strings and then into the
 * controls; saving runs the same path backwards, with do_data_exchange as the step both directions
 * share. Which edits are enabled is decided at loading, and saving relies on that state.
 */
#include "Win/dialogs/CProofTabPageTracking.h"

#include "jobs/JobSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using namespace tracking_page_id;

constexpr int tracking_template = 538;
constexpr int page_width = 282;
constexpr int page_height = 263;

} // namespace

CProofTabPageTracking::CProofTabPageTracking()
    : WinRIPPropertyPage(tracking_template, L"Tracking", page_width, page_height) {
    auto* note =
        static_cast<QLabel*>(place_label(L"Tracking codes can optionally be associated with an "
                                         L"individual job, spoolers, or hotfolders. "
                                         L"These tracking codes are displayed in the job log, "
                                         L"along with a description, if provided.",
                                         10, 10, 262, 32));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place_label(L"Code:", 10, 52, 50, 8);
    place(code, new QLineEdit(this), 62, 50, 210, 12);
    place_label(L"Description:", 10, 70, 50, 8);
    place(description, new QPlainTextEdit(this), 62, 68, 210, 90);
}

void CProofTabPageTracking::do_data_exchange(ui::DataExchange& dx) {
    dx.text(code, code_);
    dx.text(description, description_);
}

void CProofTabPageTracking::load_page() {
    for (int id : {code, description}) {
        controls().enable(id, !read_only_);
        // Comes after the enable, which could otherwise undo the restriction.
        restrict_control(id);
    }
    if (settings_ != nullptr) {
        code_ = settings_->get_tracking_code();
        description_ = settings_->get_tracking_description();
    }
    update_data(false);
}

// With nothing to write the page still reports success. False means that reading the controls
// failed, and then neither setting has been touched.
bool CProofTabPageTracking::save_page() {
    if (!may_edit_ || settings_ == nullptr)
        return true;
    if (!update_data(true))
        return false;
    if (controls().is_enabled(code))
        settings_->set_tracking_code(code_);
    if (controls().is_enabled(description))
        settings_->set_tracking_description(description_);
    return true;
}
