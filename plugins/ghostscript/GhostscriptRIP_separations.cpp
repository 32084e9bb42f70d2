#include "GhostscriptRIP.h"

// Drawing a job again as separations: its input is kept from the start
// (up to kept_input_limit) until its first page is delivered; when the
// worker asks for separations, a worker drawing plates is started and given
// the kept input anew, while what the host already has of the first run is
// passed over.

#include "PageDeviceProgram.h"

#include "core/contract/PSFatalError.h"

namespace gs_rip {

using gs_worker::Kind;

void GhostscriptRIP::keep_input(Kind kind, std::string_view payload) {
    if (!keeping_)
        return;
    if (payload.size() > kept_input_limit - kept_bytes_) {
        // Too much to draw again: the job stays composite.
        stop_keeping();
        if (exchange(Kind::not_replayable, {}) == worker_gone)
            input_lost_ = true;
        return;
    }
    kept_input_.emplace_back(kind, std::string(payload));
    kept_bytes_ += payload.size();
    if (!spots_told_ && declared_spots_.scan(payload)) {
        spots_told_ = true;
        if (exchange(Kind::spots_declared, {}) == worker_gone)
            input_lost_ = true;
    }
}

void GhostscriptRIP::stop_keeping() {
    keeping_ = false;
    kept_input_.clear();
    kept_input_.shrink_to_fit();
    kept_bytes_ = 0;
}

int GhostscriptRIP::request(Kind kind, std::string_view payload) {
    const int code = exchange(kind, payload);
    if (!separations_wanted_)
        return code;
    return draw_again_as_separations(kind);
}

int GhostscriptRIP::draw_again_as_separations(Kind kind) {
    separations_wanted_ = false;
    const std::vector<std::pair<Kind, std::string>> input = std::move(kept_input_);
    stop_keeping();
    worker_.end_turns();
    RasterLayout layout;
    layout.separations = true;
    setup_.display_format = display_format(layout);
    if (!start_worker()) {
        fatal_ = true;
        forget_job();
        throw PSFatalError("The PostScript interpreter could not be restarted.");
    }
    share_processor_for_bands();
    separations_ = true;
    replaying_ = true;
    text_to_skip_ = text_given_;
    log_to_skip_ = log_given_;
    marks_replayed_ = 0;
    int code = exchange(Kind::begin_job, prologue_);
    for (size_t i = 0; i < input.size() && code != worker_gone; ++i)
        code = exchange(input[i].first, input[i].second);
    // The kept input holds the data of this request; an end of the job
    // comes after it.
    if (kind == Kind::end_job && code != worker_gone)
        code = exchange(Kind::end_job, {});
    replaying_ = false;
    text_to_skip_ = log_to_skip_ = 0;
    return code;
}

void GhostscriptRIP::take_colourants(const std::string& payload) {
    colourants_.clear();
    for (size_t at = 0; at < payload.size();) {
        const size_t end = payload.find('\0', at);
        if (end == std::string::npos)
            break;
        colourants_.push_back(payload.substr(at, end - at));
        at = end + 1;
    }
}

} // namespace gs_rip
