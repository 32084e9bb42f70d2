#pragma once
// ColorTriple: three integers, a colour as red, green and blue (each
// 0..255) or as hue (degrees 0..359), saturation and brightness (0..255),
// and the two conversions between them. Both round half up; a round trip
// may move a channel by one.

struct ColorTriple {
    int first = 0;  // red, or hue
    int second = 0; // green, or saturation
    int third = 0;  // blue, or brightness

    static ColorTriple hsb_to_rgb(const ColorTriple& hsb);
    static ColorTriple rgb_to_hsb(const ColorTriple& rgb);

    friend bool operator==(const ColorTriple&, const ColorTriple&) = default;
};
