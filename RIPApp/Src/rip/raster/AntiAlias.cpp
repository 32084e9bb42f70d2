/*
 * Reduces each page body by the factor in both directions, turning factor input lines into one
 * output line. For each page, process stores the incoming size and colour model through
 * begin_page, and only then can reduce_body run, because it reads those fields. reduce_body slides
 * a window of rows down the page, lets the subclass filter the columns into a padded work row and
 * then that row into output pixels. A separated page skips the body after its header and runs
 * reduce_body once per separation message instead.
 */
#include "AntiAlias.h"

#include "foundation/PageMessages.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using SharedRow = std::shared_ptr<uint8_t[]>;

} // namespace

// Factor 2 with 10 taps gives a margin of 4, and factor 3 with 15 taps a margin of 6. Factor 2
// with 9 taps throws, since the 7 spare taps cannot be split evenly.
void AntiAlias::set_factor(int32_t factor, int32_t taps) {
    // The window must centre evenly on each block of f rows and columns.
    if (factor < 1 || taps < factor || (taps - factor) % 2 != 0)
        throw osl_logic_error(L"AntiAlias::set_factor : invalid factor or taps");
    factor_ = factor;
    taps_ = taps;
    margin_ = (taps - factor) / 2;
}

// An unsupported colour model throws here, when reduce_body starts and before it reads a line; the
// page header has been handled by then.
RowForm AntiAlias::form_of_page() const {
    switch (colour_model_) {
    case page_colour_gray:
        return RowForm::single;
    case page_colour_cmyk:
        return RowForm::cmyk;
    case page_colour_plates:
        return RowForm::plate;
    default:
        throw osl_logic_error(L"Antialiasing is not supported for this job's color space.");
    }
}

// The loop has no exit of its own, so it ends only when a call inside it throws.
void AntiAlias::process() {
    begin_job();
    for (;;) {
        Message* message = next_message(source_.get());
        if (auto* page = dynamic_cast<PageBeginMessage*>(message)) {
            begin_page(std::unique_ptr<PageBeginMessage>(page));
            // A separated page has one body per separation, each announced.
            if (colour_model_ != page_colour_plates)
                reduce_body();
        } else if (dynamic_cast<SeparationBeginMessage*>(message) != nullptr) {
            // The separation message must be handled before reduce_body, so that it goes ahead of
            // the lines that belong to it.
            handle_message(message);
            reduce_body();
        } else {
            handle_message(message);
        }
    }
}

void AntiAlias::begin_page(std::unique_ptr<PageBeginMessage> page) {
    PageGeometry geometry = page->get_geometry();
    input_width_ = std::max(geometry.pixels_per_line, 0);
    input_height_ = std::max(geometry.lines, 0);
    colour_model_ = page->get_colour_space();
    // Integer division drops an incomplete block: 1001 pixels at factor 2 become 500, and the odd
    // column only feeds the filter of its neighbours.
    geometry.pixels_per_line = input_width_ / factor_;
    geometry.lines = input_height_ / factor_;
    geometry.x_resolution /= factor_;
    geometry.y_resolution /= factor_;
    page->set_geometry(geometry);
    handle_message(page.release());
}

void AntiAlias::reduce_body() {
    const RowForm form = form_of_page();
    const int32_t channels = bytes_per_pixel(form);
    const int32_t width = input_width_;
    const int32_t height = input_height_;
    const int32_t out_width = width / factor_;
    const int32_t out_height = height / factor_;
    const auto taps = static_cast<size_t>(taps_);
    const auto margin = static_cast<size_t>(margin_);
    const auto f = static_cast<size_t>(factor_);

    progress_total_ = out_height;
    progress_done_ = 0;
    if (height == 0)
        return; // no lines to read

    int32_t lines_read = 0;
    const auto read_row = [&]() -> SharedRow {
        std::unique_ptr<ImageLineMessage> line = wait_for<ImageLineMessage>();
        ++lines_read;
        // Rows are shared because edge slots of the window point to the same row several times.
        return SharedRow(take_row(*line, form, width).release());
    };
    // A slot past the page's last line repeats the row before it.
    const auto next_row = [&](const SharedRow& previous) {
        return lines_read < height ? read_row() : previous;
    };

    std::vector<SharedRow> window(taps);
    window[margin] = read_row();
    std::fill(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(margin), window[margin]);
    for (size_t j = margin + 1; j < taps; ++j)
        window[j] = next_row(window[j - 1]);

    const auto samples = static_cast<size_t>(width) * static_cast<size_t>(channels);
    const auto margin_samples = margin * static_cast<size_t>(channels);
    // The last output pixel's taps end at or before width + 2 * margin pixels, so this padding
    // keeps the horizontal pass inside the row.
    std::vector<int32_t> work(samples + 2 * margin_samples);
    std::vector<const uint8_t*> rows(taps);

    for (int32_t y = 0; y < out_height; ++y) {
        for (size_t j = 0; j < taps; ++j)
            rows[j] = window[j].get();
        // A page without columns has no edge pixel to repeat, yet its lines are still read and its
        // empty output lines still sent.
        if (width > 0) {
            int32_t* first = work.data() + margin_samples;
            if (form == RowForm::cmyk)
                filter_columns_cmyk(rows.data(), width, first);
            else
                filter_columns_single(rows.data(), width, first);
            // Columns beyond the page's edges repeat the edge columns.
            int32_t* last = first + samples - static_cast<size_t>(channels);
            for (size_t x = 0; x < margin_samples; ++x) {
                // The remainder keeps the channels apart: in a CMYK row, padding sample 5 takes
                // channel 1 of the edge pixel.
                work[x] = first[x % static_cast<size_t>(channels)];
                last[static_cast<size_t>(channels) + x] = last[x % static_cast<size_t>(channels)];
            }
        }

        ImageData::Buffer out = new_row(form, out_width);
        if (form == RowForm::cmyk)
            filter_row_cmyk(work.data(), out_width, out.get());
        else
            filter_row_single(work.data(), out_width, out.get());
        auto line = std::make_unique<ImageLineMessage>(out_width);
        put_row(*line, form, std::move(out));
        forward(line.release());
        ++progress_done_;

        // With factor 2 and 10 taps, slots 2 to 9 move to 0 to 7, and slots 8 and 9 are refilled.
        // The refill must go upwards, since past the last line each slot copies the one before it.
        std::rotate(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(f), window.end());
        for (size_t j = taps - f; j < taps; ++j)
            window[j] = next_row(window[j - 1]);
    }
}
