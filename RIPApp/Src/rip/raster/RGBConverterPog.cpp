/*
 * Relabels pages as CMYK and swaps the RGB row of an image line for a converted one, using the
 * converter that set_profile must have loaded before process starts. Lines are forwarded directly;
 * the other messages, page begins included, go through handle_message.
 */
#include "rip/raster/RGBConverterPog.h"

#include "rip/raster/RGBConverter.h"
#include "rip/raster/RasterRows.h"

#include "foundation/ImageMessages.h"
#include "foundation/PageMessages.h"
#include "foundation/osl_exception.h"

#include <algorithm>

RGBConverterPog::RGBConverterPog() = default;

RGBConverterPog::~RGBConverterPog() = default;

void RGBConverterPog::set_profile(const std::wstring& path) {
    converter_ = std::make_unique<RGBConverter>(path);
}

void RGBConverterPog::process() {
    if (!converter_)
        throw osl_logic_error(L"RGBConverterPog started without a conversion file");
    for (;;) {
        Message* message = next_message(source_.get());
        if (auto* page = dynamic_cast<PageBeginMessage*>(message)) {
            page->set_colour_space(page_colour_cmyk);
        } else if (auto* line = dynamic_cast<ImageLineMessage*>(message)) {
            // Owned from here on, so the line is freed if the conversion throws.
            std::unique_ptr<ImageLineMessage> owned(line);
            const int32_t width = std::max(page_size_.pixels_per_line, 0);
            const ImageData::Buffer rgb = take_row(*owned, RowForm::rgb, width);
            ImageData::Buffer cmyk = new_row(RowForm::cmyk, width);
            converter_->convert(rgb.get(), cmyk.get(), width);
            // The replacement waits until take_row has used the old line's pixel count; put_row
            // then needs a line as wide as the row.
            if (owned->get_pixel_count() != width)
                owned = std::make_unique<ImageLineMessage>(width);
            put_row(*owned, RowForm::cmyk, std::move(cmyk));
            // The line is given away here, so the loop must skip handle_message, which would get a
            // pointer it no longer owns.
            forward(owned.release());
            ++progress_done_;
            continue;
        }
        handle_message(message);
    }
}
