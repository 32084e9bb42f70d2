#pragma once
// The plug-in's check of a page notice from its worker, before any of the
// page is read: a worker is outside the server's trust (a job drives it), so
// every field is checked against the layout and resolution the host chose
// and against the raster file, with arithmetic that cannot overflow.

#include "WorkerProtocol.h"

#include <cstdint>
#include <string>
#include <variant>

namespace gs_worker {

struct PageExpectation {
    int32_t channels = 4; // 1 grey, 4 CMYK
    bool planar = false;
    double x_dpi = 0; // the host's page device's resolution
    double y_dpi = 0;
    uint64_t file_size = 0; // the raster file's size now
};

// The raster's size in bytes, or why the page cannot be taken, in words for
// the job's report.
std::variant<uint64_t, std::string> check_page_notice(const PageNotice& page,
                                                      const PageExpectation& expected);

} // namespace gs_worker
