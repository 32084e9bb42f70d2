#pragma once
// The two pictures of the colour space dialog, drawn on a light grey
// background (picture_background) that the dialog replaces by its own face
// colour:
// - the RGB cube: 190 x 190, the three faces that meet at the black corner
//   in isometric view, black corner at (102, 109), red axis up to (102, 10),
//   green down-left to (23, 148), blue down-right to (181, 148), each axis a
//   grey line ending in a triangle of its colour;
// - the hue and saturation wheel at full brightness: 202 x 201, centre
//   (100, 100), radius 100, white at the centre, hue counter-clockwise from
//   red at the right.
//
// User-interface thread only.

#include <QColor>
#include <QImage>

namespace colour_space {

constexpr QRgb picture_background = 0xFFC0C0C0;

QImage make_cube_picture();
QImage make_wheel_picture();
// The picture with every background pixel in face instead.
QImage on_face(QImage picture, const QColor& face);

} // namespace colour_space
