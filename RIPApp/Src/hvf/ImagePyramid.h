#pragma once
// ImagePyramid: a page's preview at successively halved sizes, as stored in
// its ".pyr" file (all integers 32-bit little-endian):
//
//   0   magic 0xE0ADAC0F
//   4   width of level 0 in pixels (after padding), 8 its height
//   12  bytes per pixel (3), 16 the number of levels n, 20 one zero byte
//   21  n levels, largest first: width, height, bytes per pixel, then
//       width x height x bytes-per-pixel bytes
//
// Pixels are blue, green, red, rows from the top down. A level whose width
// is not a multiple of 4 pixels is padded to one with white pixels.
//
// A pyramid is a value its owner uses on one thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PyramidLevel {
public:
    virtual ~PyramidLevel() = default;

    int32_t width = 0;
    int32_t height = 0;
    int32_t bytes_per_pixel = 3;
    std::vector<uint8_t> pixels;
    bool valid = false;
};

class ImagePyramid {
public:
    static constexpr uint32_t magic = 0xE0ADAC0F;
    static constexpr int32_t max_levels = 128;

    ImagePyramid() = default;
    virtual ~ImagePyramid() = default;

    // Reads the file at path; false, and no levels, when it cannot be opened,
    // is not a pyramid, or ends or breaks off before its last level.
    bool read();
    // Writes the pyramid to path; false when it is not valid or the file
    // cannot be written.
    bool write();
    // Makes the levels from a level-0 image of width x height unpadded
    // pixels, turned by the orientation first: level 0 is the image, each
    // next level half its width and height while both halves are at least
    // minimum. Takes the image. False for an image without pixels.
    bool build(std::unique_ptr<uint8_t[]> image, int32_t minimum);
    // One level towards level 0; false at level 0.
    bool previous_level();
    void clear();

    const std::vector<PyramidLevel>& levels() const { return levels_; }
    int32_t level_count() const { return static_cast<int32_t>(levels_.size()); }
    int32_t current_level() const { return current_; }
    void set_current_level(int32_t level);
    bool is_valid() const { return valid_; }

    std::wstring path;
    // Level 0's size: set before build, the padded size after it and after read.
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytes_per_pixel = 3;
    // 0 upright, 1 a quarter turn clockwise, 2 a half turn, 3 a quarter turn
    // counter-clockwise.
    int32_t orientation = 0;
    bool pad_rows = true;

private:
    std::vector<PyramidLevel> levels_;
    int32_t current_ = 0;
    bool valid_ = false;
};
