#include "PageDeviceProgram.h"

#include "WorkerProtocol.h"

#include "core/contract/IHvPSPageDevice.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <fmt/format.h>
#include <ghostscript/gdevdsp.h>

namespace gs_rip {

unsigned display_format(const RasterLayout& layout) {
    unsigned format = unsigned(DISPLAY_ALPHA_NONE) | unsigned(DISPLAY_DEPTH_8) |
                      unsigned(DISPLAY_BIGENDIAN) | unsigned(DISPLAY_TOPFIRST) |
                      unsigned(DISPLAY_ROW_ALIGN_16);
    if (layout.separations)
        return format | unsigned(DISPLAY_COLORS_SEPARATION) | unsigned(DISPLAY_PLANAR);
    return format | (layout.grey ? unsigned(DISPLAY_COLORS_GRAY) : unsigned(DISPLAY_COLORS_CMYK));
}

namespace {

const char* ps_bool(bool value) {
    return value ? "true" : "false";
}

} // namespace

RasterLayout raster_layout(IHvPSPageDevice& page_device) {
    RasterLayout layout;
    const char* model = page_device.GetProcessColorModel();
    layout.grey = model != nullptr && std::strcmp(model, "DeviceGray") == 0;
    return layout;
}

std::optional<std::string> job_prologue(IHvPSPageDevice& page_device, const RasterLayout& layout) {
    const double width = page_device.GetPageWidth(), height = page_device.GetPageHeight();
    const double x_dpi = page_device.GetResolutionX(), y_dpi = page_device.GetResolutionY();
    const double bytes = std::ceil(width / 72 * x_dpi) * std::ceil(height / 72 * y_dpi) *
                         (layout.separations ? gs_worker::most_colourants
                          : layout.grey      ? 1
                                             : 4);
    // A broken page device must not make the worker try to allocate terabytes.
    if (!gs_worker::page_limit_breach(width, height, x_dpi, y_dpi, bytes).empty())
        return std::nullopt;
    HvPagePlacement placement;
    page_device.GetPagePlacement(&placement);
    const double* area = placement.area;
    // Without an imageable area the page is placed on the whole sheet.
    const bool has_area = area[2] > area[0] && area[3] > area[1];
    const double scale =
        placement.scale > 0 && std::isfinite(placement.scale) ? placement.scale : 1.0;
    const int turn = placement.turn >= 1 && placement.turn <= 3 ? placement.turn : 2;
    // The page device is set before the job's save, so that the job's end
    // does not take it back: the next job of the same size finds its page
    // memory ready. The media and the placement are the job's, whatever page
    // size the document sets (the interpreter's setpagedevice places the
    // document's page on them); the first request places a page of the
    // media's own size, which is the document's until it sets one.
    return fmt::format("/Tz_Placing [{} {} {} {} {} {} {} {} {}] readonly def\n"
                       "<< /PageSize [{} {}] /HWResolution [{} {}]"
                       " /Duplex {} /Tumble {} /EndPage /Tz_EndPage load >> setpagedevice\n"
                       "/Tz_DocumentSize null def\n"
                       "save /Tz_JobSave exch def\n",
                       width, height, has_area ? area[0] : 0.0, has_area ? area[1] : 0.0,
                       has_area ? area[2] : width, has_area ? area[3] : height, turn, scale,
                       ps_bool(placement.scale_to_fit), width, height, x_dpi, y_dpi,
                       ps_bool(page_device.IsDuplex()), ps_bool(page_device.IsTumble()));
}

std::string bare_job_prologue() {
    return "save /Tz_JobSave exch def\n";
}

} // namespace gs_rip
