/*
 * Keeps images scaled to one size and paints them by index, with an optional half blend and
 * overlay. An overlay is an ordinary image of the list that set_overlay_image has given a number,
 * so it must be added before it is named.
 */
#include "Win/layer/ImageList.h"

#include <QPainter>

namespace ui {

int ImageList::add(const QPixmap& image) {
    images_.push_back(
        image.size() == QSize(width_, height_)
            ? image
            : image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return count() - 1;
}

bool ImageList::set_overlay_image(int image, int overlay) {
    if (overlay < 1 || overlay > 15 || image < 0 || image >= count())
        return false;
    // Naming an overlay number again replaces its earlier image.
    overlays_[overlay] = image;
    return true;
}

void ImageList::draw(QPainter& painter, int index, const QPoint& at, const ImageDraw& style) const {
    if (index < 0 || index >= count())
        return;
    draw_one(painter, index, at, style);
    // The overlay goes on second, at the same point and with the same blend. Number 0 finds
    // nothing, since set_overlay_image refuses it.
    if (const auto found = overlays_.find(style.overlay); found != overlays_.end())
        draw_one(painter, found->second, at, style);
}

void ImageList::draw_one(QPainter& painter, int index, const QPoint& at,
                         const ImageDraw& style) const {
    const QPixmap& image = images_[static_cast<size_t>(index)];
    if (!style.blend50) {
        painter.drawPixmap(at, image);
        return;
    }
    // Only where the image itself is drawn: its transparent parts stay so.
    QPixmap blended = image;
    // Painting detaches the copy from the pixmap it shares data with, so the list's own image
    // keeps its colours.
    QPainter tint(&blended);
    tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor colour = style.blend_colour;
    // 128 of 255 is about half: a channel of 200 blended with 100 comes out near 150.
    colour.setAlpha(128);
    tint.fillRect(blended.rect(), colour);
    tint.end();
    painter.drawPixmap(at, blended);
}

} // namespace ui
