#include "PageCopy.h"

#include "core/contract/IHvPage.h"
#include "core/contract/IHvPagePlates.h"
#include "core/contract/IHvProgress.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace virtual_press {

namespace {

// The number of separation plates of the page; 0 for a composite page, and
// for a page that cannot tell.
int32_t plates_of(IHvPage& page) {
    auto* plates = static_cast<IHvPagePlates*>(page.QueryInterface(IHvPagePlates::interface_name));
    if (plates == nullptr)
        return 0;
    const int32_t count = plates->GetPlateCount();
    plates->Release();
    return count;
}

} // namespace

PageFormat copy_page(IHvPage& page, IHvProgress* progress, PageFile& file) {
    // Four plates answer the colour mode of CMYK; they would print as noise.
    if (const int32_t plates = plates_of(page); plates > 0)
        throw std::runtime_error(
            "The page is made of " + std::to_string(plates) +
            " separation plates, which the press prints only as one composite page");
    PageFormat format;
    page.GetSize(&format.width, &format.height);
    if (!page.GetResolution(&format.x_dpi, &format.y_dpi))
        format.x_dpi = format.y_dpi = 0.0;
    format.samples = page.GetColorMode();
    // The proof's strips are the stored page's, read as they are stored and
    // decoded by the threads that pack them, so that a decoded strip is
    // packed while it is still in the caches.
    int32_t stored_rows = 0;
    page.GetStripSize(0, 0, &stored_rows, nullptr);
    TiffPageWriter writer(file.take_descriptor(), file.path(), format, StripPool::shared(),
                          uint32_t(std::max(stored_rows, 0)));
    if (progress != nullptr)
        progress->SetRange(format.height);
    // The page is read on this thread, which the server's page and progress
    // objects belong to.
    const int32_t strips = page.GetStripCount();
    for (int32_t strip = 0; strip < strips && writer.rows_written() < format.height; ++strip) {
        int32_t lines = 0;
        int32_t bytes = 0;
        page.GetStripSize(0, strip, &lines, &bytes);
        // The writer tells whether the strip's rows fit the page.
        if (bytes < 0)
            throw std::runtime_error("Strip " + std::to_string(strip) + " of the page claims " +
                                     std::to_string(bytes) + " bytes");
        std::vector<uint8_t> coded(static_cast<size_t>(bytes));
        if (!page.ReadStrip(0, strip, coded.data()))
            throw std::runtime_error("Strip " + std::to_string(strip) +
                                     " of the page could not be read");
        writer.write_coded_strip(std::move(coded), lines);
        if (progress != nullptr)
            progress->SetPosition(writer.rows_written());
    }
    writer.finish();
    return format;
}

} // namespace virtual_press
