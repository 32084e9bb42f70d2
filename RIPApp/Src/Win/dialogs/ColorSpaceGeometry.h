#pragma once
// Where the colour space dialog's markers lie and what a point of its
// pictures stands for, in client pixels; plain arithmetic, so that it is
// checked without a window.
//
// The cube picture's black corner (the origin) and its red, green and blue
// axis ends, and the wheel picture's centre and radius, are fixed points of
// the pictures (ColorSpacePictures.h); the dialog moves them to where it
// draws the pictures. Rectangles exclude their right and bottom edge.

#include "Win/dialogs/ColorTriple.h"
#include "Win/layer/Rect.h"

#include <array>
#include <cstdint>

namespace colour_space {

constexpr int wheel_radius = 100;
constexpr int strip_width = 20;
// Between the wheel picture's right edge and the brightness strip.
constexpr int strip_gap = 20;
// A marker's square reaches this far from its point; a press this close
// to an axis marker takes it.
constexpr int marker_reach = 5;

struct CubeAxes {
    ui::Point origin;
    ui::Point red_end;
    ui::Point green_end;
    ui::Point blue_end;

    // The picture's own axes, drawn with its top-left corner at at.
    static CubeAxes at(ui::Point at);
};

// The three axis markers and the corners of the sub-cube they span.
struct RgbMarkers {
    ui::Point red;
    ui::Point green;
    ui::Point blue;
    ui::Point red_green;
    ui::Point red_blue;
    ui::Point green_blue;
    ui::Point far;
};
RgbMarkers place_rgb_markers(const CubeAxes& axes, const ColorTriple& rgb);

// The hue and saturation marker's square on the wheel and the brightness
// marker across the strip.
struct HsbMarkers {
    ui::Rect hue;
    ui::Rect brightness;
};
HsbMarkers place_hsb_markers(ui::Point centre, const ui::Rect& strip, const ColorTriple& hsb);

// The strip's palette, red, green, blue per entry: entry y (row y from the
// top, for the rows of a strip that high) the current hue and saturation,
// from nearly full brightness at the top to black at the bottom. Rows past
// the palette's 256 entries get none.
std::array<uint8_t, 3 * 256> strip_palette(int height, const ColorTriple& hsb);

// What a point of the pictures stands for, each limited to its range.
int hue_at(ui::Point centre, ui::Point at);
int saturation_at(ui::Point centre, ui::Point at);
bool inside_wheel(ui::Point centre, ui::Point at);
int brightness_at(const ui::Rect& strip, int y);
int red_at(const CubeAxes& axes, int y);
int green_at(const CubeAxes& axes, int x);
int blue_at(const CubeAxes& axes, int x);

// Within marker_reach of the marker in x and in y.
bool near_marker(ui::Point marker, ui::Point at);
// The 11 x 11 square around a marker.
ui::Rect marker_square(ui::Point marker);

} // namespace colour_space
