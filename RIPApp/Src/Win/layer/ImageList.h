#pragma once
// A list of small images of one size, drawn by index: the item images and
// the state images of the list windows. An image can be named as an overlay
// (1 to 15), drawn on top of another image.
//
// User-interface thread only.

#include <QColor>
#include <QPixmap>

#include <map>
#include <vector>

class QPainter;
class QPoint;

namespace ui {

struct ImageDraw {
    // Half the image's colour gives way to blend_colour, as a selected item's image shows.
    bool blend50 = false;
    QColor blend_colour;
    // 0 none, else the overlay drawn over the image.
    int overlay = 0;
};

class ImageList {
public:
    ImageList(int width, int height) : width_(width), height_(height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    int count() const { return static_cast<int>(images_.size()); }
    // Scaled to the list's size when it differs; answers the new index.
    int add(const QPixmap& image);
    // False for an overlay outside 1 to 15 or an image the list does not have.
    bool set_overlay_image(int image, int overlay);

    // Null for an index outside the list.
    const QPixmap* image(int index) const {
        return index >= 0 && index < count() ? &images_[static_cast<size_t>(index)] : nullptr;
    }
    // An index outside the list draws nothing.
    void draw(QPainter& painter, int index, const QPoint& at, const ImageDraw& style) const;

private:
    void draw_one(QPainter& painter, int index, const QPoint& at, const ImageDraw& style) const;

    int width_;
    int height_;
    std::vector<QPixmap> images_;
    std::map<int, int> overlays_; // overlay number -> image index
};

} // namespace ui
