/*
 * Computes both pictures pixel by pixel from the geometry the dialog also uses for its markers, so
 * the colour drawn at a point matches the value read from it there. Pixels outside the shapes keep
 * picture_background, which on_face later swaps for the dialog's colour.
 */
#include "Win/dialogs/ColorSpacePictures.h"

#include "Win/dialogs/ColorSpaceGeometry.h"
#include "Win/dialogs/ColorTriple.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace colour_space {

namespace {

QRgb rgb(const ColorTriple& c) {
    return qRgb(c.first, c.second, c.third);
}

// Colours the parallelogram origin + a * u + b * v (a, b in 0..1) with
// colour(a, b).
template <class Colour>
void fill_face(QImage& image, ui::Point origin, ui::Point u, ui::Point v, Colour colour) {
    // Solves origin + a * u + b * v for each pixel by Cramer's rule, so u and v must not be
    // parallel or det is 0. For the red and green face det is -7821, and the red end (102, 10)
    // comes out as a = 1, b = 0: pure red.
    const double det = double(u.x) * v.y - double(u.y) * v.x;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double px = x - origin.x;
            const double py = y - origin.y;
            const double a = (px * v.y - py * v.x) / det;
            const double b = (u.x * py - u.y * px) / det;
            if (a >= 0 && a <= 1 && b >= 0 && b <= 1)
                image.setPixel(
                    x, y, colour(static_cast<int>(a * 255 + 0.5), static_cast<int>(b * 255 + 0.5)));
        }
}

void draw_axis(QPainter& painter, ui::Point origin, ui::Point end, const QColor& colour) {
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(origin.x, origin.y, end.x, end.y);
    const double dx = end.x - origin.x;
    const double dy = end.y - origin.y;
    const double length = std::hypot(dx, dy);
    // Unit vector along the axis, which needs a length above 0; (-uy, ux) is at right angles to
    // it. For the red axis the tip is at (102, 2) and the base corners at (106, 10) and (98, 10).
    const double ux = dx / length, uy = dy / length;
    // A small arrow head just past the end, pointing away from the corner.
    const QPointF tip(end.x + 8 * ux, end.y + 8 * uy);
    const QPointF left(end.x - 4 * uy, end.y + 4 * ux);
    const QPointF right(end.x + 4 * uy, end.y - 4 * ux);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({tip, left, right}));
}

} // namespace

QImage make_cube_picture() {
    QImage image(190, 190, QImage::Format_RGB32);
    image.fill(picture_background);
    const CubeAxes axes = CubeAxes::at({0, 0});
    const ui::Point o = axes.origin;
    const ui::Point r{axes.red_end.x - o.x, axes.red_end.y - o.y};
    const ui::Point g{axes.green_end.x - o.x, axes.green_end.y - o.y};
    const ui::Point b{axes.blue_end.x - o.x, axes.blue_end.y - o.y};
    // Faces include their edges, so neighbours overlap along an axis. Both compute the same colour
    // there, and their order does not matter.
    fill_face(image, o, r, g, [](int a, int c) { return qRgb(a, c, 0); });
    fill_face(image, o, r, b, [](int a, int c) { return qRgb(a, 0, c); });
    fill_face(image, o, g, b, [](int a, int c) { return qRgb(0, a, c); });
    // The axes go on after the faces, which would otherwise cover them. Antialiasing stays off, so
    // no arrow edge is blended with the background into a shade on_face would miss.
    QPainter painter(&image);
    draw_axis(painter, o, axes.red_end, Qt::red);
    draw_axis(painter, o, axes.green_end, QColor(0, 255, 0));
    draw_axis(painter, o, axes.blue_end, Qt::blue);
    return image;
}

QImage make_wheel_picture() {
    QImage image(202, 201, QImage::Format_RGB32);
    image.fill(picture_background);
    const ui::Point centre{wheel_radius, wheel_radius};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!inside_wheel(centre, {x, y}))
                continue;
            const ui::Point at{x, y};
            image.setPixel(
                x, y,
                rgb(ColorTriple::hsb_to_rgb({hue_at(centre, at), saturation_at(centre, at), 255})));
        }
    return image;
}

QImage on_face(QImage picture, const QColor& face) {
    const QRgb replacement = face.rgb();
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // The match is exact, alpha included. It spares the drawing itself: face colours have a
        // channel at 0, wheel colours one at 255, and the axis lines are a darker grey.
        for (int x = 0; x < picture.width(); ++x)
            if (row[x] == picture_background)
                row[x] = replacement;
    }
    return picture;
}

} // namespace colour_space
