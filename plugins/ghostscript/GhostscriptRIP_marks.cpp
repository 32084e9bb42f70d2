#include "GhostscriptRIP.h"

// The host's page marks: collected from the page setup for each page the
// worker asks them for, and given again, as they were, while the job is
// drawn again as separations.

namespace gs_rip {

using gs_worker::Kind;

void GhostscriptRIP::answer_marks_request() {
    // The host counts a page as it is delivered: the marks of the next one
    // come after it.
    deliver_pending_page();
    if (replaying_ && marks_replayed_ < marks_given_.size()) {
        worker_.send(Kind::marks, marks_given_[marks_replayed_++]);
        return;
    }
    std::string marks = collect_marks();
    worker_.send(Kind::marks, marks);
    if (keeping_)
        marks_given_.push_back(std::move(marks));
}

std::string GhostscriptRIP::collect_marks() {
    marks_.clear();
    if (!page_setup_ || !page_device_)
        return {};
    collecting_marks_ = true;
    try {
        page_setup_->AddPageMarks(page_device_.get(), type_info_.get(), 0, false, true,
                                  static_cast<IHvPostScriptRIP*>(this));
    } catch (...) {
        if (!host_failure_)
            host_failure_ = std::current_exception();
    }
    collecting_marks_ = false;
    return std::exchange(marks_, {});
}

} // namespace gs_rip
