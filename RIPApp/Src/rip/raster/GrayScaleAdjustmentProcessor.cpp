/*
 * Runs the samples of grey pages through the black curve of a colour tweak and hands other pages'
 * data on unchanged. Each page header sets whether the lines or frames after it are curved, and
 * set_tweak loads the curves and picks which of the two forms process looks for.
 */
#include "rip/raster/GrayScaleAdjustmentProcessor.h"

#include "rip/raster/FrameRows.h"
#include "rip/raster/RasterRows.h"

#include "foundation/ImageMessages.h"
#include "foundation/PageMessages.h"

#include <algorithm>
#include <memory>

GrayScaleAdjustmentProcessor::GrayScaleAdjustmentProcessor() {
    adjustment_.reset();
}

void GrayScaleAdjustmentProcessor::set_tweak(const std::wstring& name, bool line_mode) {
    adjustment_.load(name);
    adjustment_.build_tables();
    line_mode_ = line_mode;
}

void GrayScaleAdjustmentProcessor::process() {
    for (;;) {
        Message* message = next_message(source_.get());
        if (line_mode_) {
            if (auto* line = dynamic_cast<ImageLineMessage*>(message)) {
                std::unique_ptr<ImageLineMessage> owned(line);
                if (grey_page_) {
                    const int32_t width = std::max(page_size_.pixels_per_line, 0);
                    ImageData::Buffer row = take_row(*owned, RowForm::single, width);
                    adjustment_.apply_black_8(row.get(), row.get(), width);
                    // A line of another length is replaced by one of the page's width, so that the
                    // row put back fits it.
                    if (owned->get_pixel_count() != width)
                        owned = std::make_unique<ImageLineMessage>(width);
                    put_row(*owned, RowForm::single, std::move(row));
                }
                forward(owned.release());
                ++progress_done_;
                continue;
            }
        } else if (auto* frame = dynamic_cast<ImageFrameMessage*>(message)) {
            std::unique_ptr<ImageFrameMessage> owned(frame);
            if (grey_page_)
                curve_grey_frame(*owned, adjustment_);
            forward(owned.release());
            continue;
        }
        // Image data of the form not chosen by set_tweak also comes here, without being curved.
        handle_message(message);
    }
}

void GrayScaleAdjustmentProcessor::handle_message(Message* message) {
    // Read before the base class takes the message over; the flag then holds until the next page
    // begins.
    if (const auto* page = dynamic_cast<PageBeginMessage*>(message))
        grey_page_ = page->get_colour_space() == page_colour_gray;
    RasterStage::handle_message(message);
}
