#include "PageCopy.h"

#include "core/contract/IHvPage.h"
#include "core/contract/IHvProgress.h"

#include <stdexcept>
#include <vector>

namespace virtual_press {

PageFormat copy_page(IHvPage& page, IHvProgress* progress, const std::string& path) {
    PageFormat format;
    page.GetSize(&format.width, &format.height);
    if (!page.GetResolution(&format.x_dpi, &format.y_dpi))
        format.x_dpi = format.y_dpi = 0.0;
    format.samples = page.GetColorMode();
    TiffPageWriter writer(path, format);
    if (progress != nullptr)
        progress->SetRange(format.height);
    std::vector<uint8_t> rows;
    const int32_t strips = page.GetStripCount();
    for (int32_t strip = 0; strip < strips && writer.rows_written() < format.height; ++strip) {
        int32_t lines = 0;
        page.GetStripSize(0, strip, &lines, nullptr);
        if (lines < 0 || lines > format.height)
            throw std::runtime_error("Strip " + std::to_string(strip) + " of the page claims " +
                                     std::to_string(lines) + " rows");
        rows.assign(size_t(lines) * writer.row_bytes(), 0);
        if (!page.ReadDecodedStrip(strip, rows.data()))
            throw std::runtime_error("Strip " + std::to_string(strip) + " of the page could not be read");
        writer.write_rows(rows.data(), lines);
        if (progress != nullptr)
            progress->SetPosition(writer.rows_written());
    }
    writer.finish();
    return format;
}

} // namespace virtual_press
