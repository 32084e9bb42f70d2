/*
 * Finds a page's printable size and margins in points by matching the page against the printer
 * type's listed sizes, and asks for custom-size figures when none fits. The printer type is
 * queried in inches, so values are converted on the way in and out.
 */
#include "rip/marks/PrintableArea.h"

#include "core/contract/IHvPSPrinterTypeInfo.h"

#include <cmath>

namespace {

constexpr double points_per_inch = 72.0;
constexpr double size_tolerance = 1.0;

} // namespace

int32_t find_page_size_index(IHvPSPrinterTypeInfo& type, double width, double height,
                             bool long_edge_feed) {
    int32_t other_feed = -1;
    const int32_t count = type.GetPageSizeCount();
    for (int32_t i = 0; i < count; ++i) {
        double w = 0, h = 0;
        bool long_edge = false;
        type.GetPageSizeInfo(i, &w, &h, nullptr, nullptr, nullptr, nullptr, &long_edge, nullptr,
                             nullptr);
        // An 8.5 by 11 inch entry becomes 612 by 792 points, so a page 611.5 wide still matches
        // and one 610 wide does not.
        if (std::fabs(w * points_per_inch - width) > size_tolerance ||
            std::fabs(h * points_per_inch - height) > size_tolerance)
            continue;
        if (long_edge == long_edge_feed)
            return i;
        // A size that fits only with the other feed is kept as a fallback while the search goes
        // on; of several, the last one wins.
        other_feed = i;
    }
    return other_feed;
}

bool is_long_edge_feed(int32_t leading_edge) {
    return leading_edge == 1 || leading_edge == 3;
}

PrintableArea find_printable_area(IHvPSPrinterTypeInfo& type, double width, double height,
                                  int32_t leading_edge) {
    PrintableArea area;
    const int32_t index =
        find_page_size_index(type, width, height, is_long_edge_feed(leading_edge));
    // Index 0 is a valid match; only -1 leads to the custom size.
    if (index >= 0)
        type.GetPageSizeInfo(index, nullptr, nullptr, &area.width, &area.height, &area.left_margin,
                             &area.top_margin, nullptr, nullptr, nullptr);
    else
        type.GetCustomPageSizeInfo(width / points_per_inch, height / points_per_inch, leading_edge,
                                   &area.width, &area.height, &area.left_margin, &area.top_margin,
                                   nullptr, nullptr);
    area.left_margin *= points_per_inch;
    area.top_margin *= points_per_inch;
    area.width *= points_per_inch;
    area.height *= points_per_inch;
    return area;
}
