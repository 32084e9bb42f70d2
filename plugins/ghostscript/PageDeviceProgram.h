#pragma once
// The PostScript that opens a job on the worker: the page device the host
// asked for and the job's save level.

#include <optional>
#include <string>

class IHvPSPageDevice;

namespace gs_rip {

// Grey and CMYK pages are drawn as interleaved pixels, bands and frames
// alike: Ghostscript draws them several times faster so than into planes.
struct RasterLayout {
    bool grey = false; // one channel of ink, else CMYK
    // A plane for each colourant the page uses: the process colours and its
    // spot colours. Always planar: Ghostscript overprints only so.
    bool separations = false;
};

// The raster layout the page device asks for.
RasterLayout raster_layout(IHvPSPageDevice& page_device);

// The display device's format for the layout. The device takes a new format
// only when it starts.
unsigned display_format(const RasterLayout& layout);

// Nothing when the page device's size or resolution is unusable (not
// positive, or a page too large to render).
std::optional<std::string> job_prologue(IHvPSPageDevice& page_device, const RasterLayout& layout);

// The prologue of input the host sends without starting a job.
std::string bare_job_prologue();

} // namespace gs_rip
