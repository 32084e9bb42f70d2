/*
 * Keeps one colour in two forms and converts lazily, with a flag for each form saying whether it
 * is current. At least one flag is true at any time: set_colorref makes the bytes current and
 * drops HSL, while the HSL setters do the reverse. The getters call the conversion they need
 * first, which is why they are not const.
 */
#include "Win/dialogs/HslColor.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <algorithm>

namespace {

// Held in single precision, as the conversions are specified in it.
constexpr float one_510th = 1.0f / 510.0f;
constexpr float one_60th = 1.0f / 60.0f;

int trunc_channel(float v) {
    return static_cast<int>(v * 255.0f);
}

} // namespace

void HslColor::set_colorref(COLORREF colour) {
    for (size_t i = 0; i < bytes_.size(); ++i)
        bytes_[i] = static_cast<uint8_t>(colour >> (8 * i));
    rgb_valid_ = true;
    hsl_valid_ = false;
}

// The index is not checked, so it must lie within the table; the fourth byte is replaced along
// with the colour.
void HslColor::from_named_color(int index) {
    set_colorref(named_colors[static_cast<size_t>(index)].colour);
}

COLORREF HslColor::colorref() {
    to_rgb();
    // The fourth byte is widened to unsigned before the shift, since as an int it could run into
    // the sign bit.
    return static_cast<COLORREF>(bytes_[0] | bytes_[1] << 8 | bytes_[2] << 16 |
                                 uint32_t(bytes_[3]) << 24);
}

int HslColor::red() {
    to_rgb();
    return bytes_[0];
}
int HslColor::green() {
    to_rgb();
    return bytes_[1];
}
int HslColor::blue() {
    to_rgb();
    return bytes_[2];
}

// Converting first gives the other two components the values of the present colour; without it the
// new hue would join stale ones. A hue set on a grey is kept but does not show until the
// saturation is raised above 0.
void HslColor::set_hue(float hue) {
    to_hsl();
    rgb_valid_ = false;
    hue_ = hue;
}
void HslColor::set_saturation(float saturation) {
    to_hsl();
    rgb_valid_ = false;
    saturation_ = saturation;
}
void HslColor::set_lightness(float lightness) {
    to_hsl();
    rgb_valid_ = false;
    lightness_ = lightness;
}

float HslColor::hue() {
    to_hsl();
    return hue_;
}
float HslColor::saturation() {
    to_hsl();
    return saturation_;
}
float HslColor::lightness() {
    to_hsl();
    return lightness_;
}

void HslColor::to_hsl() {
    if (hsl_valid_)
        return;
    const int r = bytes_[0], g = bytes_[1], b = bytes_[2];
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    const float d = static_cast<float>(mx - mn);
    const int sum = mx + mn;
    lightness_ = static_cast<float>(sum) * one_510th;
    // Greys leave here, which also keeps the divisions below from a zero divisor: d is 0 only for
    // them, and a sum of 0 or 510 occurs only for black and white.
    if (mx == mn) {
        saturation_ = 0;
        hue_ = 0;
    } else {
        saturation_ =
            lightness_ <= 0.5f ? d / static_cast<float>(sum) : d / static_cast<float>(510 - sum);
        // For 255, 128, 0 the distances are 0, 0.498 and 1, so the red formula gives about 390,
        // brought back to about 30 degrees. Adding 6 there keeps hues just below red from going
        // negative.
        const float rc = static_cast<float>(mx - r) / d;
        const float gc = static_cast<float>(mx - g) / d;
        const float bc = static_cast<float>(mx - b) / d;
        // Three tests, a later one overwriting an earlier: yellow (red and
        // green both largest) takes the green formula.
        if (r == mx)
            hue_ = (bc + 6.0f - gc) * 60.0f;
        if (g == mx)
            hue_ = (rc + 2.0f - bc) * 60.0f;
        if (b == mx)
            hue_ = (gc + 4.0f - rc) * 60.0f;
        if (hue_ > 360.0f)
            hue_ -= 360.0f;
    }
    hsl_valid_ = true;
}

void HslColor::to_rgb() {
    if (rgb_valid_)
        return;
    if (saturation_ == 0.0f) {
        const auto grey = static_cast<uint8_t>(trunc_channel(lightness_));
        bytes_[0] = bytes_[1] = bytes_[2] = grey;
    } else {
        // m2 and m1 are the highest and lowest channel levels, with the lightness midway between
        // them. Lightness 0.5 and saturation 1 give 1 and 0.
        const float m2 = lightness_ <= 0.5f ? lightness_ * (1.0f + saturation_)
                                            : lightness_ + saturation_ - lightness_ * saturation_;
        const float m1 = 2.0f * lightness_ - m2;
        bytes_[0] = static_cast<uint8_t>(hue_to_channel(m1, m2, hue_ + 120.0f));
        bytes_[1] = static_cast<uint8_t>(hue_to_channel(m1, m2, hue_));
        bytes_[2] = static_cast<uint8_t>(hue_to_channel(m1, m2, hue_ - 120.0f));
    }
    rgb_valid_ = true;
}

// Red and blue read the same curve as green, shifted by 120 degrees. It climbs from m1 to m2 over
// 0..60, holds until 180, falls until 240 and then stays at m1. One wrap is enough only while the
// hue itself lies in 0..360.
int hue_to_channel(float m1, float m2, float h) {
    if (h > 360.0f)
        h -= 360.0f;
    else if (h < 0.0f)
        h += 360.0f;
    float v = m1;
    if (h < 60.0f)
        v = m1 + (m2 - m1) * h * one_60th;
    else if (h < 180.0f)
        v = m2;
    else if (h < 240.0f)
        v = m1 + (m2 - m1) * (240.0f - h) * one_60th;
    return trunc_channel(v);
}

std::wstring HslColor::hex_text() {
    to_rgb();
    return fmt::format(L"{:02X}{:02X}{:02X}", bytes_[0], bytes_[1], bytes_[2]);
}

std::wstring named_color_name(int index) {
    return named_colors[static_cast<size_t>(index)].name;
}
