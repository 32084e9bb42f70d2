#pragma once
// HslColor: one screen colour held both as red, green and blue bytes and as
// hue, saturation and lightness, each side converted from the other when it
// is asked for. Plain data, copied by value.
//
// The bytes are a COLORREF: red in the low byte, then green, blue and a
// fourth byte that the conversions leave as the last COLORREF set it. Hue
// is in degrees, 0 for greys and otherwise in (0, 360] (pure red is 360);
// saturation and lightness are 0..1. The conversions run in single
// precision and truncate every channel, so a round trip may lose one step
// of a channel (255, 128, 0 comes back as 255, 127, 0).
//
// Beside it, the 140 named colours in alphabetical order of their names.

#include <array>
#include <cstdint>
#include <string>

// A screen colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;

constexpr COLORREF make_colorref(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}
constexpr int colorref_red(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int colorref_green(COLORREF c) {
    return static_cast<int>(c >> 8 & 0xFF);
}
constexpr int colorref_blue(COLORREF c) {
    return static_cast<int>(c >> 16 & 0xFF);
}
// The colour without its fourth byte, as colours are compared.
constexpr COLORREF colorref_rgb(COLORREF c) {
    return c & 0xFFFFFF;
}

class HslColor {
public:
    static constexpr int named_color_count = 140;

    void set_colorref(COLORREF colour);
    // Index 0..named_color_count - 1.
    void from_named_color(int index);

    COLORREF colorref();
    int red();
    int green();
    int blue();

    // No range check: the caller keeps hue in degrees and the others in 0..1.
    void set_hue(float hue);
    void set_saturation(float saturation);
    void set_lightness(float lightness);
    float hue();
    float saturation();
    float lightness();

    // Each does nothing while its side is current.
    void to_hsl();
    void to_rgb();

    // Six upper-case hexadecimal digits of red, green and blue.
    std::wstring hex_text();

private:
    std::array<uint8_t, 4> bytes_ = {};
    float hue_ = 0;
    float saturation_ = 0;
    float lightness_ = 0;
    bool rgb_valid_ = true;
    bool hsl_valid_ = false;
};

// One channel 0..255 of the HSL to RGB conversion, hue in degrees.
int hue_to_channel(float m1, float m2, float hue);

struct NamedColor {
    COLORREF colour;
    const wchar_t* name;
};
extern const std::array<NamedColor, HslColor::named_color_count> named_colors;

// Index 0..named_color_count - 1.
std::wstring named_color_name(int index);
