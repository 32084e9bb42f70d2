/*
 * Lays out the hold box, a row for browsing pages and a framed placeholder, and lays a preview
 * window over the placeholder once a job is attached. reset_page brings the settings and the state
 * of the preview into the members and controls; on_set_active runs it and then has the window show
 * current_page_. The arrow buttons go through step, the number edit through page_typed while it is
 * typed in and page_left when it loses the focus. Every accepted page ends in ShowPage and
 * update_arrows, with current_page_ as the one record of where the user is.
 */
#include "Win/dialogs/CProofTabPagePreview.h"

#include "Win/dialogs/PageHandlerGuard.h"
#include "Win/layer/DialogUnits.h"
#include "Win/layer/QtRect.h"
#include "Win/views/WinPreviewWnd.h"
#include "jobs/Job.h"
#include "jobs/JobSettings.h"
#include "jobs/OptionModel.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

using namespace preview_page_id;

constexpr int preview_template = 224;
constexpr int page_width = 282;
constexpr int page_height = 263;
constexpr int last_page_number = 9999;
// The preview window keeps clear of its placeholder's edge.
constexpr int preview_inset = 2;

// The typed page number; 0 for what is not one.
int32_t typed_number(const std::wstring& text) {
    // stol throws on a text without leading digits, the empty one included, and on a value beyond
    // a long; both end as 0. The callers treat 0 and below as no page, so a typed "0" is handled
    // just like an empty edit.
    try {
        return int32_t(std::stol(text));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

CProofTabPagePreview::CProofTabPagePreview()
    : WinRIPPropertyPage(preview_template, L"Preview", page_width, page_height) {
    place(hold, new QCheckBox(QStringLiteral("Create and Hold for Preview"), this), 10, 8, 160, 10);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    place(placeholder, frame, 10, 24, 262, 178);
    place_label(L"Page:", 10, 212, 22, 8);
    auto* number = new QLineEdit(this);
    // The pattern also matches the empty text, so the edit can be cleared while a new number is
    // typed. With four digits at most the largest entry is 9999, which is last_page_number.
    number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), number));
    number->setMaxLength(4);
    number->installEventFilter(this);
    // textEdited reports only what the user types. A number written by update_data(false) or
    // set_text therefore does not come back into page_typed.
    connect(number, &QLineEdit::textEdited, this,
            [this] { run_page_handler(this, [this] { page_typed(); }); });
    place(page, number, 34, 210, 28, 12);
    place(previous, new QPushButton(QStringLiteral("<="), this), 66, 209, 22, 14);
    place(next, new QPushButton(QStringLiteral("=>"), this), 90, 209, 22, 14);
    place(full_preview, new QPushButton(QStringLiteral("Full Preview"), this), 212, 209, 60, 14);
    place_label(L"Source File:", 10, 234, 44, 8);
    place(source_file, new QLabel(this), 56, 234, 216, 8);
}

void CProofTabPagePreview::attach(WinTabbedJobDialog* owner, JobSettings* settings,
                                  OptionModel* model, Job* job, InputMethod* input_method,
                                  bool new_job, bool read_only, bool fast_reprint, bool from_log) {
    WinRIPPropertyPage::attach(owner, settings, model, job, input_method, new_job, read_only,
                               fast_reprint, from_log);
    restrict_control(hold);
    if (preview_ != nullptr || job == nullptr)
        return;
    // The frame is a child of the page, so its geometry is in page coordinates, as setGeometry
    // below needs it. Create gets only the size, at the origin.
    QRect place = controls().control(placeholder)->geometry();
    place.adjust(preview_inset, preview_inset, -preview_inset, -preview_inset);
    preview_ = new WinPreviewWnd(false, this);
    preview_->Create(ui::Rect::from_size(0, 0, place.width(), place.height()));
    preview_->setGeometry(place);
    preview_->SetJob(job, settings);
    preview_->show();
}

void CProofTabPagePreview::do_data_exchange(ui::DataExchange& dx) {
    dx.check(hold, hold_);
    dx.text(page, current_page_);
    // 0 has to pass, because current_page_ stays 0 until reset_page finds pages. save_page
    // exchanges this field too and would fail on a job without any if the range began at 1.
    dx.range(page, current_page_, 0, last_page_number);
    dx.text(source_file, source_file_);
}

int CProofTabPagePreview::page_count() const {
    return preview_ != nullptr ? int(preview_->preview_files().size()) : 0;
}

void CProofTabPagePreview::reset_page() {
    WinRIPPropertyPage::reset_page();
    if (settings_ != nullptr) {
        hold_ = settings_->create_preview ? 1 : 0;
        enable_for_state(hold, setting_kind::preview);
    }
    if (job_ != nullptr && preview_ != nullptr) {
        const bool has_pages = preview_->has_pages();
        const int count = page_count();
        controls().enable(previous, has_pages);
        controls().enable(next, has_pages);
        // With a single page there is no other number to type.
        controls().enable(page, has_pages && count > 1);
        controls().enable(full_preview, has_pages && preview_->PreviewerExists() && count > 0);
        if (has_pages) {
            // The first time there are pages 0 becomes 1; a later page, say 3, is kept.
            current_page_ = std::max(current_page_, 1);
            // Narrows the arrows enabled above to the directions that still have a page.
            update_arrows();
        }
        // What the pages were RIP'ed from.
        source_file_ = job_file_text(*job_);
    } else {
        for (int id : {previous, next, page, full_preview})
            controls().enable(id, false);
    }
    update_data(false);
}

bool CProofTabPagePreview::on_set_active() {
    // Comes first, so that current_page_ is at least 1 when there are pages to show.
    reset_page();
    if (preview_ != nullptr) {
        preview_->Refresh();
        preview_->ShowPage(current_page_);
    }
    update_data(false);
    return true;
}

bool CProofTabPagePreview::save_page() {
    if (!may_edit_ || settings_ == nullptr)
        return true;
    if (!update_data(true))
        return false;
    settings_->create_preview = settings_->hold_for_preview = hold_ == 1;
    return true;
}

void CProofTabPagePreview::update_arrows() {
    controls().enable(previous, current_page_ > 1);
    controls().enable(next, current_page_ < page_count());
}

void CProofTabPagePreview::on_command(int id) {
    run_page_handler(this, [this, id] {
        switch (id) {
        case hold:
            if (settings_ == nullptr)
                break;
            // The result is not looked at. The flags are taken from the box itself below, so a
            // page number that fails its check does not keep the click from counting.
            update_data(true);
            settings_->create_preview = settings_->hold_for_preview =
                controls().get_check(hold) == 1;
            update_data(false);
            break;
        case previous:
            step(-1);
            break;
        case next:
            step(1);
            break;
        case full_preview:
            if (preview_ != nullptr) {
                preview_->ClosePreviewer(true);
                preview_->OpenPreviewer(current_page_);
            }
            break;
        default:
            break;
        }
    });
}

void CProofTabPagePreview::step(int by) {
    if (job_ == nullptr || preview_ == nullptr)
        return;
    const int to = current_page_ + by;
    // On page 5 of 5 a step of 1 gives 6 and changes nothing. With no pages the count is 0 and
    // neither direction passes.
    if (to >= 1 && to <= page_count()) {
        current_page_ = to;
        preview_->ShowPage(current_page_);
        update_data(false);
    }
    update_arrows();
}

void CProofTabPagePreview::go_to_typed_page() {
    if (job_ == nullptr || preview_ == nullptr)
        return;
    // The upper bound is at least 1 because clamp needs its low bound not to exceed the high one,
    // and page_count may be 0. With five pages a typed 12 shows page 5.
    current_page_ = std::clamp(current_page_, 1, std::max(page_count(), 1));
    preview_->ShowPage(current_page_);
    update_arrows();
    update_data(false);
}

void CProofTabPagePreview::page_left() {
    // Empty or zero: the page on show is written back directly, without an exchange that would
    // read the bad text into current_page_.
    if (typed_number(controls().get_text(page)) <= 0) {
        controls().set_text(page, std::to_wstring(current_page_));
        return;
    }
    if (update_data(true))
        go_to_typed_page();
}

void CProofTabPagePreview::page_typed() {
    if (typed_number(controls().get_text(page)) <= 0)
        return; // left as typed until the edit is left
    // The exchange reads the text into current_page_ before it checks the range, so a failure can
    // leave a refused number there. The old page is kept to be put back in both the member and the
    // edit.
    const int32_t before = current_page_;
    if (!update_data(true)) {
        current_page_ = before;
        update_data(false);
        return;
    }
    go_to_typed_page();
}

bool CProofTabPagePreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == controls().control(page))
        run_page_handler(this, [this] { page_left(); });
    // The event is passed on in either case, so the edit still does its own work on losing the
    // focus.
    return WinRIPPropertyPage::eventFilter(watched, event);
}
