// Where a job's page image lands on the press sheet: the paper and imageable
// area of the chosen page size in device pixels, whether the image is turned,
// its scale, its rectangle before and after clipping at the imageable area,
// and optionally all of it fitted into a display rectangle.
//
// Rotation values: 1 turned, 2 upright, 3 automatic (decided here). Sizes from
// the PPD are in points (1/72 inch); truncation is toward zero throughout. A
// value beyond the range of a pixel coordinate (a PPD or settings record out
// of all reason) is held at the end of the range rather than overflowing.
#include "jobs/Job.h"

#include "core/contract/IHvPPDInfo.h"
#include "foundation/StringConversion.h"
#include "jobs/PrinterTypeAccess.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double points_per_inch = 72.0;
constexpr double largest_fit_scale = 6.0;
constexpr int32_t turned = 1;
constexpr int32_t upright = 2;
constexpr int32_t automatic = 3;

int32_t truncate(double value) {
    if (std::isnan(value))
        return 0;
    value = std::clamp(value, double(std::numeric_limits<int32_t>::min()),
                       double(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(value);
}

int32_t add(int32_t a, int32_t b) {
    return truncate(double(a) + double(b));
}

PixelRect rect_at(int32_t left, int32_t top, int32_t width, int32_t height) {
    return {left, top, add(left, width), add(top, height)};
}

// The rectangles and sizes the steps below work on.
struct Placement {
    int32_t paper_width = 0, paper_height = 0;
    int32_t area_left = 0, area_top = 0, area_right = 0, area_bottom = 0;
    int32_t full_width = 0, full_height = 0;
    int32_t image_width = 0, image_height = 0;
};

// The rotation that fits the page at scale S, for automatic rotation.
int32_t fixed_scale_rotation(double W, double H, double S, double I_w, double I_h) {
    const bool fits_upright = I_h >= S * H && I_w >= S * W;
    const bool fits_turned = I_w >= S * H && I_h >= S * W;
    if (fits_upright)
        return fits_turned && H > W ? turned : upright;
    if (fits_turned)
        return turned;
    return std::min(I_w / H, I_h / W) <= std::min(I_w / W, I_h / H) ? upright : turned;
}

} // namespace

bool Job::get_page_geometry(const JobSettings& with, PixelRect& paper, PixelRect& imageable,
                            PixelRect& image, PixelRect& full_image, double& scale_out,
                            int32_t& rotation_result, bool& clip_result, bool fit) const {
    if (!page_size_known)
        return false;
    IPrinterTypeAccess* type = with.get_printer_type();
    if (type == nullptr)
        return false;
    InterfacePtr<IHvPPDInfo> ppd = type->get_ppd_info();
    if (!ppd)
        return false;

    int32_t index = ppd->FindPageSize(narrow(with.page_size).c_str());
    if (index < 0)
        index = ppd->GetDefaultPageSize();
    const double X = with.resolution_x;
    const double Y = with.resolution_y;
    Placement p;
    double paper_w = 0.0, paper_h = 0.0;
    ppd->GetPaperDimension(index, &paper_w, &paper_h);
    p.paper_width = truncate(paper_w / points_per_inch * X);
    p.paper_height = truncate(paper_h / points_per_inch * Y);
    double a1 = 0.0, a2 = 0.0, a3 = 0.0, a4 = 0.0;
    ppd->GetImageableArea(index, &a1, &a2, &a3, &a4);
    p.area_left = truncate(a1 / points_per_inch * X);
    p.area_top = truncate(a4 / points_per_inch * Y);
    p.area_right = truncate(a3 / points_per_inch * X);
    p.area_bottom = truncate(a2 / points_per_inch * Y);
    const double I_w = (a3 - a1) / points_per_inch;
    const double I_h = (a4 - a2) / points_per_inch;

    const double W = width_inches;
    const double H = height_inches;
    int32_t R = with.rotation;
    double S = with.scale;
    int32_t rotation = 0;
    bool clip = false;
    if (with.scale_to_fit) {
        if (R == automatic) {
            const double U = std::min(I_h / H, I_w / W);
            const double T = std::min(I_h / W, I_w / H);
            R = T <= U ? upright : turned;
        }
        if (R == turned || R == upright) {
            rotation = R == turned ? 1 : 0;
            S = R == turned ? std::min(I_h / W, I_w / H) : std::min(I_h / H, I_w / W);
            S = std::min(S, largest_fit_scale);
        }
    } else {
        if (R == automatic)
            R = fixed_scale_rotation(W, H, S, I_w, I_h);
        rotation = R == turned ? 1 : 0;
    }

    if (R == turned) {
        p.full_height = truncate(W * S * Y);
        p.full_width = truncate(H * S * X);
    } else {
        p.full_height = truncate(H * S * Y);
        p.full_width = truncate(W * S * X);
    }
    p.image_width = p.full_width;
    p.image_height = p.full_height;
    if (!with.scale_to_fit) {
        if (truncate(I_h * Y) < p.image_height) {
            p.image_height = truncate(I_h * Y);
            clip = true;
        }
        if (truncate(I_w * X) < p.image_width) {
            p.image_width = truncate(I_w * X);
            clip = true;
        }
    }

    PixelRect paper_rect{0, 0, p.paper_width, p.paper_height};
    int32_t origin_left = p.area_left;
    int32_t origin_top = p.area_top;
    int32_t area_width = truncate(double(p.area_right) - double(p.area_left));
    int32_t area_height = truncate(double(p.area_bottom) - double(p.area_top));
    if (fit) {
        const double box_width = double(paper.right) - double(paper.left);
        const double box_height = double(paper.bottom) - double(paper.top);
        const double F = std::min(box_width / p.paper_width, box_height / p.paper_height);
        const int32_t width = truncate(F * p.paper_width);
        const int32_t height = truncate(F * p.paper_height);
        const int32_t left = truncate(double(paper.left) + double(truncate(box_width - width) / 2));
        const int32_t top = truncate(double(paper.top) + double(truncate(box_height - height) / 2));
        paper_rect = rect_at(left, top, width, height);
        auto scaled = [F](int32_t size) { return truncate(F * size + 0.5); };
        p.full_width = scaled(p.full_width);
        p.full_height = scaled(p.full_height);
        p.image_width = scaled(p.image_width);
        p.image_height = scaled(p.image_height);
        area_width = scaled(area_width);
        area_height = scaled(area_height);
        origin_left = add(left, scaled(p.area_left));
        origin_top = add(top, scaled(p.area_top));
    }

    paper = paper_rect;
    full_image = rect_at(origin_left, origin_top, p.full_width, p.full_height);
    image = rect_at(origin_left, origin_top, p.image_width, p.image_height);
    imageable = rect_at(origin_left, origin_top, area_width, area_height);
    scale_out = S;
    rotation_result = rotation;
    clip_result = clip;
    return true;
}
