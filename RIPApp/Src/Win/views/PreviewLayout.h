#pragma once
// The preview window's arithmetic, kept apart from the window so that it is
// checked without one: which level of a page's pyramid is shown, where the
// scaled preview lands in the window, and where the page-layout diagram's
// rectangles go when the job has no preview.

#include "Win/layer/Rect.h"

namespace preview_layout {

// The level shown of a pyramid of count levels: the smallest, then two steps
// towards level 0 (the largest), stopping there.
int shown_level(int level_count);

// The image scaled by the smaller of the two client-to-image ratios, cut to
// whole pixels and centred in the client area. Empty for an empty image.
ui::Rect fitted_image(const ui::Rect& client, int image_width, int image_height);

// A rectangle of the given size centred in outer: offsets of
// (outer size - size + 1) / 2.
ui::Rect centred(const ui::Rect& outer, int width, int height);

// The size of the layout diagram's marker picture, and its top-left corner
// for the image rectangle it marks.
inline constexpr int marker_width = 21;
inline constexpr int marker_height = 13;
ui::Point marker_corner(const ui::Rect& image);

// The three rectangles of the diagram: the paper centred in the client, the
// imageable area centred in the paper, and the page image centred in the
// area when centred is set, else at its top-left corner. Sizes are those
// given; positions are recomputed.
struct Diagram {
    ui::Rect paper;
    ui::Rect area;
    ui::Rect image;
};
Diagram diagram(const ui::Rect& client, const ui::Rect& paper, const ui::Rect& area,
                const ui::Rect& image, bool centred_image);

} // namespace preview_layout
