/*
 * Converts by 60-degree sectors of hue: in each, one channel holds the brightness, one the lowest
 * value, and the third moves linearly between them. The reverse finds the sector from the largest
 * channel.
 */
#include "Win/dialogs/ColorTriple.h"

#include <algorithm>
#include <cmath>

namespace {

int round_half_up(double v) {
    return static_cast<int>(v + 0.5);
}

} // namespace

ColorTriple ColorTriple::hsb_to_rgb(const ColorTriple& hsb) {
    const int h = hsb.first;
    const int s = hsb.second;
    const int v = hsb.third;
    if (h == 0 && s == 0)
        return {v, v, v};
    const double c = static_cast<double>(v) * s / 255.0;
    const double m = v - c;
    // Hue in sectors: for (90, 255, 255) it is 1.5, c is 255 and m is 0, so red is 127.5, rounded
    // to 128, and the result (128, 255, 0).
    const double sixth = h / 60.0;
    const int low = round_half_up(m);
    if (h <= 60)
        return {v, round_half_up(m + c * sixth), low};
    if (h < 120)
        return {round_half_up(m + c * (2.0 - sixth)), v, low};
    if (h < 180)
        return {low, v, round_half_up(m + c * (sixth - 2.0))};
    if (h < 240)
        return {low, round_half_up(m + c * (4.0 - sixth)), v};
    if (h <= 300)
        return {round_half_up(m + c * (sixth - 4.0)), low, v};
    return {v, low, round_half_up(m - c * (h - 360) / 60.0)};
}

ColorTriple ColorTriple::rgb_to_hsb(const ColorTriple& rgb) {
    const int r = rgb.first;
    const int g = rgb.second;
    const int b = rgb.third;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    // Greys have no hue; leaving here also keeps d, and max for black, from being a zero divisor.
    if (max == min)
        return {0, 0, max};
    const double d = max - min;
    const int s = round_half_up(d * 255.0 / max);
    double e = 0;
    if (r == max)
        e = (g - b) / d;
    else if (g == max)
        e = (b - r) / d + 2.0;
    else
        e = (r - g) / d + 4.0;
    int h = static_cast<int>(std::floor(60.0 * e + 0.5));
    // Red with more blue than green gives a negative angle: (255, 0, 128) yields -30, stored as
    // 330.
    if (h < 0)
        h += 360;
    if (h == 360)
        h = 0;
    return {h, s, max};
}
