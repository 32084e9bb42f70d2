/*
 * Converts both ways between colour values and pixels: the place functions turn a colour into
 * marker positions, the _at functions turn a mouse position back into one channel. The two
 * directions use the same axes, centre and strip, so a change to one needs its counterpart changed
 * too. An axis has fewer pixels than the 256 values it carries, so going to pixels and back can
 * shift a value slightly.
 */
#include "Win/dialogs/ColorSpaceGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace colour_space {

namespace {

constexpr double degrees_per_radian = 57.295779513260925;
constexpr double radians_per_degree = 0.01745329251988889;

int limit(int v, int low, int high) {
    return std::clamp(v, low, high);
}

ui::Point operator+(ui::Point a, ui::Point b) {
    return {a.x + b.x, a.y + b.y};
}
ui::Point operator-(ui::Point a, ui::Point b) {
    return {a.x - b.x, a.y - b.y};
}

// The point a share v / 255 of the way from the origin to an axis end.
ui::Point along(ui::Point origin, ui::Point end, int v) {
    // Adding 0.5 before the cast rounds to the nearest pixel for positive coordinates. On the red
    // axis from y 109 to y 10, v = 128 gives 109 - 49.69 + 0.5, cut to 59.
    auto coordinate = [v](int o, int e) { return static_cast<int>(o + (e - o) * v / 255.0 + 0.5); };
    return {coordinate(origin.x, end.x), coordinate(origin.y, end.y)};
}

} // namespace

CubeAxes CubeAxes::at(ui::Point at) {
    return {{at.x + 102, at.y + 109},
            {at.x + 102, at.y + 10},
            {at.x + 23, at.y + 148},
            {at.x + 181, at.y + 148}};
}

RgbMarkers place_rgb_markers(const CubeAxes& axes, const ColorTriple& rgb) {
    RgbMarkers m;
    const ui::Point o = axes.origin;
    m.red = along(o, axes.red_end, rgb.first);
    m.green = along(o, axes.green_end, rgb.second);
    m.blue = along(o, axes.blue_end, rgb.third);
    // Adding two marker points counts the origin twice, so it is taken off once.
    m.red_green = m.red + m.green - o;
    m.red_blue = m.red + m.blue - o;
    m.green_blue = m.green + m.blue - o;
    m.far = m.red_green + m.blue - o;
    return m;
}

ui::Rect marker_square(ui::Point p) {
    // The extra 1 makes up for the excluded right and bottom edge: 5 + 1 + 5 = 11 pixels.
    return {p.x - marker_reach, p.y - marker_reach, p.x + marker_reach + 1, p.y + marker_reach + 1};
}

HsbMarkers place_hsb_markers(ui::Point centre, const ui::Rect& strip, const ColorTriple& hsb) {
    const double a = hsb.first * radians_per_degree;
    const double r = hsb.second * static_cast<double>(wheel_radius) / 255.0;
    // Pixel y grows downwards, so the sine is subtracted to make hue run counter-clockwise: hue 90
    // at full saturation lies 100 pixels above the centre.
    const ui::Point hue{centre.x + static_cast<int>(std::floor(std::cos(a) * r + 0.5)),
                        centre.y - static_cast<int>(std::floor(std::sin(a) * r + 0.5))};
    const int y = strip.bottom - static_cast<int>(strip.height() * hsb.third / 255.0);
    return {marker_square(hue), {strip.left - 2, y - 4, strip.right + 2, y + 4}};
}

std::array<uint8_t, 3 * 256> strip_palette(int height, const ColorTriple& hsb) {
    std::array<uint8_t, 3 * 256> palette = {};
    for (int y = 0; y < std::min(height, 256); ++y) {
        // With a height of 200 the top row gets 253 and the bottom row 0. A height of 0 never
        // reaches this division.
        const int brightness = static_cast<int>(255.0 / height * (height - 1 - y));
        const ColorTriple rgb = ColorTriple::hsb_to_rgb({hsb.first, hsb.second, brightness});
        palette[size_t(3 * y)] = static_cast<uint8_t>(rgb.first);
        palette[size_t(3 * y + 1)] = static_cast<uint8_t>(rgb.second);
        palette[size_t(3 * y + 2)] = static_cast<uint8_t>(rgb.third);
    }
    return palette;
}

int hue_at(ui::Point centre, ui::Point at) {
    if (at == centre)
        return 0;
    int h = static_cast<int>(
        std::floor(std::atan2(centre.y - at.y, at.x - centre.x) * degrees_per_radian + 0.5));
    // atan2 gives negative angles below the centre: a point straight down yields -90 and becomes
    // 270.
    while (h < 0)
        h += 360;
    while (h > 359)
        h -= 360;
    return h;
}

int saturation_at(ui::Point centre, ui::Point at) {
    const double distance = std::hypot(at.x - centre.x, at.y - centre.y);
    // 2.55 is 255 / wheel_radius written out, so it must change with the radius. 40 pixels give
    // 102; points outside the wheel stay at 255.
    return std::min(static_cast<int>(distance * 2.55 + 0.5), 255);
}

bool inside_wheel(ui::Point centre, ui::Point at) {
    const int dx = at.x - centre.x;
    const int dy = at.y - centre.y;
    // The added 1 takes in points exactly 100 pixels away.
    return dx * dx + dy * dy < wheel_radius * wheel_radius + 1;
}

int brightness_at(const ui::Rect& strip, int y) {
    if (strip.height() <= 0)
        return 0;
    return limit(static_cast<int>((strip.bottom - y) * 255.0 / strip.height()), 0, 255);
}

int red_at(const CubeAxes& axes, int y) {
    const int span = axes.origin.y - axes.red_end.y;
    return limit(static_cast<int>((axes.origin.y - y) * 255.0 / span + 0.5), 0, 255);
}

int green_at(const CubeAxes& axes, int x) {
    const int span = axes.origin.x - axes.green_end.x;
    return limit(static_cast<int>((axes.origin.x - x) * 255.0 / span + 0.5), 0, 255);
}

// Only x counts, as the axis slants: with the origin at 102 and the end at 181, x = 141 gives 39 *
// 255 / 79, rounded to 126.
int blue_at(const CubeAxes& axes, int x) {
    const int span = axes.blue_end.x - axes.origin.x;
    return limit(static_cast<int>((x - axes.origin.x) * 255.0 / span + 0.5), 0, 255);
}

bool near_marker(ui::Point marker, ui::Point at) {
    return std::abs(at.x - marker.x) <= marker_reach && std::abs(at.y - marker.y) <= marker_reach;
}

} // namespace colour_space
