/*
 * Pure integer geometry for a page preview and for the nested rectangles of a layout diagram. The
 * functions keep no state; diagram builds on centred, while fitted_image does its own centring and
 * rounds differently.
 */
#include "Win/views/PreviewLayout.h"

#include <algorithm>

namespace preview_layout {

int shown_level(int level_count) {
    // Six levels run from 0 to 5, so 3 is shown; three or fewer levels give 0.
    return std::max(0, level_count - 3);
}

ui::Rect fitted_image(const ui::Rect& client, int image_width, int image_height) {
    if (image_width <= 0 || image_height <= 0)
        return {};
    // A 1000 x 500 image in a 400 x 300 client scales by 0.4, not 0.6, giving 400 x 200 placed 50
    // down.
    const double scale =
        std::min(double(client.width()) / image_width, double(client.height()) / image_height);
    const int width = static_cast<int>(image_width * scale);
    const int height = static_cast<int>(image_height * scale);
    return ui::Rect::from_size(client.left + (client.width() - width) / 2,
                               client.top + (client.height() - height) / 2, width, height);
}

ui::Rect centred(const ui::Rect& outer, int width, int height) {
    // Adding 1 puts an odd spare pixel before the rectangle: 5 spare pixels give an offset of 3.
    return ui::Rect::from_size(outer.left + (outer.width() - width + 1) / 2,
                               outer.top + (outer.height() - height + 1) / 2, width, height);
}

ui::Point marker_corner(const ui::Rect& image) {
    return {(image.left + image.right - marker_width) / 2, (image.top + image.bottom - 14) / 2};
}

Diagram diagram(const ui::Rect& client, const ui::Rect& paper, const ui::Rect& area,
                const ui::Rect& image, bool centred_image) {
    Diagram d;
    // Each step centres in the rectangle just placed, so the order matters.
    d.paper = centred(client, paper.width(), paper.height());
    d.area = centred(d.paper, area.width(), area.height());
    d.image = centred_image
                  ? centred(d.area, image.width(), image.height())
                  : ui::Rect::from_size(d.area.left, d.area.top, image.width(), image.height());
    return d;
}

} // namespace preview_layout
