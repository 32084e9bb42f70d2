/*
 * Turns the control points and density into one 256-entry lookup table per channel and runs pixels
 * through them. build_tables must run before an apply method and again after the points or density
 * change, because the apply methods only read the tables. 16-bit samples share the 8-bit tables.
 */
#include "ColorTweak.h"

#include "colour/icc/PiecewiseHermite.h"

#include <algorithm>
#include <cmath>

void ColorTweak::build_tables() {
    for (Channel channel : {cyan, magenta, yellow, black})
        build_channel(channel);
    tables_built_ = true;
}

void ColorTweak::build_channel(Channel channel) {
    // Element 0 stays at (0, 0), so the curve starts without an offset at level 0; the control
    // points follow from index 1.
    double x[points_per_channel + 1] = {0};
    double y[points_per_channel + 1] = {0};
    for (int k = 0; k < points_per_channel; ++k) {
        x[k + 1] = point_levels[size_t(k)];
        y[k + 1] = 0.255 * control_points[channel][size_t(k)];
    }
    PiecewiseHermite curve;
    curve.set_points(x, y, points_per_channel + 1);
    const double scale = (density + 100) * 0.01;
    for (int i = 0; i < 256; ++i) {
        // The curve is an offset added to the level. With an offset of 5.1 at level 100 and
        // density 10, 105.1 * 1.1 + 0.5 = 116.11 gives 116.
        const double v = std::trunc((curve.evaluate(i) + i) * scale + 0.5);
        tables_[channel][size_t(i)] = uint16_t(std::clamp(v, 0.0, 255.0));
    }
}

void ColorTweak::apply_cmyk_8(const uint8_t* source, uint8_t* destination, int pixels) const {
    for (int p = 0; p < pixels; ++p, source += 4, destination += 4)
        for (int c = 0; c < 4; ++c)
            destination[c] = uint8_t(tables_[size_t(c)][source[c]]);
}

void ColorTweak::apply_black_8(const uint8_t* source, uint8_t* destination, int samples) const {
    for (int s = 0; s < samples; ++s)
        destination[s] = uint8_t(tables_[black][source[s]]);
}

void ColorTweak::apply_cmyk_16(const uint16_t* source, uint16_t* destination, int pixels) const {
    for (int p = 0; p < pixels; ++p, source += 4, destination += 4)
        for (int c = 0; c < 4; ++c)
            destination[c] = uint16_t(257 * tables_[size_t(c)][source[c] >> 8]);
}

void ColorTweak::apply_black_16(const uint16_t* source, uint16_t* destination, int samples) const {
    for (int s = 0; s < samples; ++s)
        destination[s] = uint16_t(257 * tables_[black][source[s] >> 8]);
}
