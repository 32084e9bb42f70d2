#include "PageNoticeCheck.h"

#include <cmath>
#include <fmt/format.h>

namespace gs_worker {

std::variant<uint64_t, std::string> check_page_notice(const PageNotice& page,
                                                      const PageExpectation& expected) {
    if (page.width <= 0 || page.height <= 0)
        return fmt::format("the page of {} x {} pixels has no raster", page.width, page.height);
    if (page.channels != expected.channels || (page.planar != 0) != expected.planar)
        return fmt::format("the page came with {} channels{}, not the {} channels{} asked for",
                           page.channels, page.planar != 0 ? " in planes" : "", expected.channels,
                           expected.planar ? " in planes" : "");
    // The job may set its own resolution, but the page would then print at
    // the wrong size: the host's page device names the resolution of the
    // raster it is given.
    if (!(std::fabs(page.x_dpi - expected.x_dpi) < 0.01 &&
          std::fabs(page.y_dpi - expected.y_dpi) < 0.01))
        return fmt::format(
            "the job set a resolution of {:g} x {:g} dpi; this printer's pages are RIP'ed at "
            "{:g} x {:g} dpi",
            page.x_dpi, page.y_dpi, expected.x_dpi, expected.y_dpi);
    const uint64_t planes = expected.planar ? uint64_t(expected.channels) : 1;
    const uint64_t row_bytes =
        uint64_t(page.width) * (expected.planar ? 1 : uint64_t(expected.channels));
    // Every factor is below 2^31, so each product fits in 64 bits.
    if (page.stride <= 0 || uint64_t(page.stride) < row_bytes ||
        page.plane_bytes != uint64_t(page.stride) * uint64_t(page.height))
        return fmt::format("the page's rows of {} bytes do not hold {} pixels of {} x {}",
                           page.stride, page.width, page.width, page.height);
    if (page.plane_bytes > largest_page_bytes / planes)
        return fmt::format("the page's raster is larger than {} GiB", largest_page_bytes >> 30);
    const uint64_t bytes = page.plane_bytes * planes;
    if (page.offset > expected.file_size || bytes > expected.file_size - page.offset)
        return std::string("the page's raster lies outside the interpreter's raster file");
    return bytes;
}

} // namespace gs_worker
