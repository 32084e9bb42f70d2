#include "GhostscriptRIP.h"

// The page paths: a page the worker drew is checked against its notice and
// delivered to the host's output as bands, as whole planes (a frame page,
// copied out first so that the worker draws on) or as plates of named
// colourants; a page outside the job's range is drawn and not delivered.

#include "DrawnPageDevice.h"
#include "PageNoticeCheck.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <variant>

namespace gs_rip {

using gs_worker::Kind;
using gs_worker::PageNotice;

bool GhostscriptRIP::in_page_range(int32_t page) {
    if (!page_device_)
        return true;
    HvPagePlacement placement;
    page_device_->GetPagePlacement(&placement);
    if (placement.first_page < 1 || placement.last_page < placement.first_page)
        return true;
    return page >= placement.first_page && page <= placement.last_page;
}

void GhostscriptRIP::refuse_page(const std::string& reason) {
    write_text("%%[ Error: the page is refused: " + reason + "; OffendingCommand: showpage ]%%\n");
}

void GhostscriptRIP::deliver_page(const std::string& payload) {
    PageNotice page;
    page_given_back_ = false;
    // Pages reach the host in the order they were drawn.
    deliver_pending_page();
    if (!output_ || host_failure_)
        return;
    if (payload.size() != sizeof page) {
        refuse_page("its notice from the interpreter is damaged");
        return;
    }
    std::memcpy(&page, payload.data(), sizeof page);
    // A page outside the job's range is drawn, as the document's later pages
    // may depend on it, and not delivered.
    ++pages_drawn_;
    if (!in_page_range(pages_drawn_))
        return;
    const int32_t channels = separations_ ? int32_t(colourants_.size()) : grey_ ? 1 : 4;
    if (separations_ && channels == 0) {
        refuse_page("its colourants were not named");
        return;
    }
    const gs_worker::PageExpectation expected{
        channels, separations_, page_device_->GetResolutionX(), page_device_->GetResolutionY(),
        worker_.raster_size()};
    const auto checked = gs_worker::check_page_notice(page, expected);
    if (const auto* reason = std::get_if<std::string>(&checked)) {
        refuse_page(*reason);
        return;
    }
    const size_t bytes = size_t(std::get<uint64_t>(checked));
    unsigned char* raster = worker_.raster(page, bytes);
    if (raster == nullptr) {
        refuse_page("its raster cannot be mapped");
        return;
    }
    if (separations_) {
        try {
            deliver_plates(raster, page);
        } catch (...) {
            host_failure_ = std::current_exception();
        }
        return;
    }
    if (!frame_mode_) {
        deliver_composite(raster, page);
        return;
    }
    // A frame page is copied, so that the worker draws on while it is
    // converted and stored (see exchange); the host gets it before the next
    // page's marks, the next page or the job's end.
    if (copy_page(raster, page)) {
        give_page_back();
        pending_page_ = page;
        return;
    }
    // No room for a second page: a grey one is delivered where it lies; the
    // planes of a CMYK one have nowhere to go.
    if (grey_)
        deliver_composite(raster, page);
    else
        refuse_page("there is no memory to lay its colourants out in planes");
}

bool GhostscriptRIP::copy_page(const unsigned char* raster, PageNotice& page) {
    if (grey_) {
        const size_t bytes = size_t(page.plane_bytes);
        if (!page_copy_.reserve(bytes))
            return false;
        page_copy_.copy_from(raster, bytes);
        return true;
    }
    // The worker draws pixels; the host takes a frame as four planes, each
    // row 16 bytes aligned as its frame area has them (ask_raster_buffer).
    const size_t plane_stride = (size_t(page.width) + 15) / 16 * 16;
    const size_t plane_bytes = plane_stride * size_t(page.height);
    if (!page_copy_.reserve(4 * plane_bytes))
        return false;
    page_copy_.unpack_cmyk_from(raster, size_t(page.stride), size_t(page.width),
                                size_t(page.height), plane_stride);
    page.stride = int32_t(plane_stride);
    page.plane_bytes = plane_bytes;
    page.planar = 1;
    return true;
}

void GhostscriptRIP::deliver_pending_page() {
    if (!pending_page_)
        return;
    const PageNotice page = *std::exchange(pending_page_, std::nullopt);
    if (output_ && !host_failure_)
        deliver_composite(page_copy_.data(), page);
}

void GhostscriptRIP::deliver_composite(unsigned char* raster, const PageNotice& page) {
    try {
        if (grey_) {
            // Ghostscript's grey is light; the host's single channel is ink.
            const size_t bytes = size_t(page.plane_bytes);
            for (size_t i = 0; i < bytes; ++i)
                raster[i] = uint8_t(255 - raster[i]);
        }
        const int32_t colour_model = grey_ ? 1 : 0;
        const int32_t arrangement = frame_mode_ ? 0 : 1;
        // The host learns from the page which tray the document asks for.
        const InterfacePtr<IHvPSPageDevice> drawn(
            new DrawnPageDevice(page_device_, page.media_position,
                                {page.document_width, page.document_height}),
            false);
        output_->BeginPage(drawn.get(), 0, colour_model, frame_mode_, arrangement, page.width,
                           page.stride, page.height);
        if (frame_mode_)
            deliver_planes(raster, page);
        else
            deliver_bands(raster, page);
        output_->EndPage();
    } catch (...) {
        host_failure_ = std::current_exception();
    }
}

void GhostscriptRIP::give_page_back() {
    if (page_given_back_)
        return;
    page_given_back_ = true;
    worker_.send(Kind::page_taken);
}

void GhostscriptRIP::deliver_bands(unsigned char* raster, const PageNotice& page) {
    for (int32_t first = 0; first < page.height; first += band_lines) {
        const int32_t count = std::min(band_lines, page.height - first);
        unsigned char* band = raster + size_t(first) * size_t(page.stride);
        if (convert_colour_) {
            for (int32_t line = 0; line < count; ++line)
                colour_->ConvertInterleaved8(page.width, 0,
                                             band + size_t(line) * size_t(page.stride));
        }
        output_->OutputData(0, 0, first, count, band);
    }
}

void GhostscriptRIP::deliver_plates(unsigned char* raster, const PageNotice& page) {
    // Colour model 2: the page device names the plates; frames or bands of
    // one plate after the other, each the one channel of its data (plane 0:
    // the host counts the plates, and takes planes 0 to 3 only).
    const InterfacePtr<IHvPSPageDevice> drawn(
        new DrawnPageDevice(page_device_, page.media_position,
                            {page.document_width, page.document_height}, colourants_),
        false);
    constexpr int32_t named_colourants = 2, planar = 0;
    output_->BeginPage(drawn.get(), 0, named_colourants, frame_mode_, planar, page.width,
                       page.stride, page.height);
    for (int32_t plate = 0; plate < page.channels; ++plate) {
        unsigned char* plane = raster + size_t(plate) * page.plane_bytes;
        if (frame_mode_) {
            output_->OutputData(0, 0, 0, page.height, plane);
            continue;
        }
        for (int32_t first = 0; first < page.height; first += band_lines)
            output_->OutputData(0, 0, first, std::min(band_lines, page.height - first),
                                plane + size_t(first) * size_t(page.stride));
    }
    output_->EndPage();
}

void GhostscriptRIP::deliver_planes(unsigned char* raster, const PageNotice& page) {
    const int32_t planes = page.planar ? page.channels : 1;
    if (convert_colour_ && planes == 4) {
        // The planes whole, rows and their padding, in one call: the host may
        // then convert parts of the page at once. A plane too large for one
        // call goes a row at a time.
        const bool whole = page.plane_bytes <= uint64_t(std::numeric_limits<int32_t>::max());
        const int32_t rows = whole ? 1 : page.height;
        const int32_t count = whole ? int32_t(page.plane_bytes) : page.width;
        for (int32_t row = 0; row < rows; ++row) {
            unsigned char* at = raster + size_t(row) * size_t(page.stride);
            colour_->ConvertPlanar8(count, 0, at, at + page.plane_bytes, at + 2 * page.plane_bytes,
                                    at + 3 * page.plane_bytes);
        }
    }
    for (int32_t plane = 0; plane < planes; ++plane)
        output_->OutputData(0, plane, 0, page.height, raster + size_t(plane) * page.plane_bytes);
}

} // namespace gs_rip
