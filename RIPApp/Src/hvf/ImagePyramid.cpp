/*
 * Turns one image into a stack of ever smaller copies and keeps that stack in a single file. build
 * orients the pixels, pads each row to a multiple of four pixels and halves the result level by
 * level; write stores a header and then each level, and read loads them back. build and read both
 * begin with clear and set valid_ only as their last step, so a failed call leaves no valid
 * pyramid, and write refuses to run without one. The path must be set before write or read, and
 * width, height and orientation before build.
 */
#include "hvf/ImagePyramid.h"

#include "foundation/FolderSpec.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>

namespace {

constexpr size_t pixel_bytes = 3;
// Five 32-bit words and one closing byte: 5 * 4 + 1 = 21.
constexpr uint32_t header_bytes = 21;
constexpr uint32_t level_header_bytes = 12;

// Rounds up to a multiple of four: 10 becomes 13 / 4 * 4 = 12, while 8 stays 8.
int32_t padded(int32_t width) {
    return (width + 3) / 4 * 4;
}

// A level of the given size from rows of source_width pixels, each row
// widened to the padded width with white.
PyramidLevel padded_level(const uint8_t* rows, int32_t source_width, int32_t height) {
    PyramidLevel level;
    level.width = padded(source_width);
    level.height = height;
    level.pixels.assign(size_t(level.width) * size_t(height) * pixel_bytes, 0xFF);
    const size_t from = size_t(source_width) * pixel_bytes;
    const size_t to = size_t(level.width) * pixel_bytes;
    for (size_t r = 0; r < size_t(height); ++r)
        std::memcpy(level.pixels.data() + r * to, rows + r * from, from);
    level.valid = true;
    return level;
}

// Averages blocks of 2 x 2 pixels. The width is already a multiple of four, so no column is lost,
// but an odd height drops its last row: 12 x 7 gives 6 x 3, then padded to 8 x 3.
PyramidLevel half_of(const PyramidLevel& big) {
    const int32_t w = big.width / 2;
    const int32_t h = big.height / 2;
    std::vector<uint8_t> rows(size_t(w) * size_t(h) * pixel_bytes);
    const size_t stride = size_t(big.width) * pixel_bytes;
    for (size_t r = 0; r < size_t(h); ++r)
        for (size_t c = 0; c < size_t(w); ++c)
            for (size_t k = 0; k < pixel_bytes; ++k) {
                const uint8_t* top = big.pixels.data() + 2 * r * stride + 2 * c * pixel_bytes + k;
                const uint8_t* bottom = top + stride;
                // The sum of four bytes is at most 1020 and is rounded down: 10, 11, 11 and 11
                // give 43 >> 2 = 10.
                rows[(r * size_t(w) + c) * pixel_bytes + k] =
                    uint8_t((top[0] + top[pixel_bytes] + bottom[0] + bottom[pixel_bytes]) >> 2);
            }
    return padded_level(rows.data(), w, h);
}

// The image turned by the orientation; width and height are swapped for the
// quarter turns.
std::vector<uint8_t> oriented(const uint8_t* image, int32_t& width, int32_t& height,
                              int32_t orientation) {
    const size_t w = size_t(width), h = size_t(height);
    std::vector<uint8_t> out(w * h * pixel_bytes);
    for (size_t r = 0; r < h; ++r)
        for (size_t c = 0; c < w; ++c) {
            // These stand for an image left as it is, which is also what an unlisted orientation
            // gets.
            size_t to_r = r, to_c = c, to_w = w;
            switch (orientation) {
            case 1:
                // A quarter turn clockwise: in an image 3 wide and 2 high, the pixel at row 0,
                // column 0 goes to row 0, column 1 of rows 2 wide. Case 3 turns the other way.
                to_r = c, to_c = h - 1 - r, to_w = h;
                break;
            case 2:
                to_r = h - 1 - r, to_c = w - 1 - c;
                break;
            case 3:
                to_r = w - 1 - c, to_c = r, to_w = h;
                break;
            default:
                break;
            }
            std::memcpy(&out[(to_r * to_w + to_c) * pixel_bytes], &image[(r * w + c) * pixel_bytes],
                        pixel_bytes);
        }
    // The caller's variables change only now; build passes its own members, so they describe the
    // turned image afterwards.
    if (orientation == 1 || orientation == 3)
        std::swap(width, height);
    return out;
}

// Lowest byte first, whatever the machine's own order; get32 is its inverse.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t get32(const uint8_t* at) {
    // Each byte is widened before the shift, since moving a high byte up by 24 in a signed int
    // would reach the sign bit.
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The file's bytes one after another, never past its end.
class LevelReader {
public:
    LevelReader(IDiskFile& file, uint64_t size) : file_(file), left_(size) {}

    bool read(void* buffer, uint64_t length) {
        // A length beyond the rest of the file, or beyond the 32-bit count of the file call, is
        // refused before reading; a short read fails too.
        if (length > left_ || length > UINT32_MAX ||
            file_.read(buffer, static_cast<uint32_t>(length)) != length)
            return false;
        left_ -= length;
        return true;
    }

private:
    IDiskFile& file_;
    uint64_t left_;
};

} // namespace

// Leaves width, height and orientation alone, because build calls this first and then reads them.
void ImagePyramid::clear() {
    levels_.clear();
    current_ = 0;
    valid_ = false;
}

void ImagePyramid::set_current_level(int32_t level) {
    // Out-of-range levels go to the nearest end; an empty pyramid keeps its current level.
    if (!levels_.empty())
        current_ = std::clamp(level, 0, level_count() - 1);
}

bool ImagePyramid::previous_level() {
    // Level 0 is the largest, so there is nothing before it.
    if (current_ == 0)
        return false;
    --current_;
    return true;
}

bool ImagePyramid::build(std::unique_ptr<uint8_t[]> image, int32_t minimum) {
    clear();
    if (!image || width <= 0 || height <= 0)
        return false;
    std::vector<uint8_t> turned = oriented(image.get(), width, height, orientation);
    // The source is freed before any level is made, to hold fewer copies at once.
    image.reset();
    levels_.push_back(padded_level(turned.data(), width, height));
    while (level_count() < max_levels) {
        const PyramidLevel& last = levels_.back();
        // With a minimum of 100, 400 x 300 gets a level of 200 x 150 and stops there, as 75 is too
        // small. The floor of 1 keeps a level from having no pixels.
        if (last.width / 2 < std::max(minimum, 1) || last.height / 2 < std::max(minimum, 1))
            break;
        // Made before the push, which may move the vector's storage and leave the reference to the
        // last level dangling.
        PyramidLevel next = half_of(last);
        levels_.push_back(std::move(next));
    }
    // The padded size replaces the given one: an image 10 wide is 12 wide from here on.
    width = levels_.front().width;
    height = levels_.front().height;
    bytes_per_pixel = int32_t(pixel_bytes);
    valid_ = true;
    return true;
}

bool ImagePyramid::write() {
    if (!valid_ || levels_.empty())
        return false;
    std::vector<uint8_t> header;
    for (const uint32_t v : {magic, uint32_t(width), uint32_t(height), uint32_t(bytes_per_pixel),
                             uint32_t(level_count())})
        put32(header, v);
    // Fills the header to 21 bytes; read takes it in but does not look at it.
    header.push_back(0);
    try {
        FolderSpec folder;
        std::wstring name;
        split_file_path_str(path, folder, name);
        const std::unique_ptr<FileRef> file = folder.open_file(name, 1, 0, false, false, false);
        file->write(header.data(), uint32_t(header.size()));
        for (const PyramidLevel& level : levels_) {
            std::vector<uint8_t> words;
            for (const int32_t v : {level.width, level.height, level.bytes_per_pixel})
                put32(words, uint32_t(v));
            file->write(words.data(), uint32_t(words.size()));
            file->write(level.pixels.data(), uint32_t(level.pixels.size()));
        }
        return true;
    } catch (const osl_exception&) {
        return false;
    }
}

bool ImagePyramid::read() {
    clear();
    std::unique_ptr<FileRef> file;
    uint64_t size = 0;
    try {
        FolderSpec folder;
        std::wstring name;
        split_file_path_str(path, folder, name);
        file = folder.open_file(name, 2, 0, true, true, false);
        size = folder.get_file_size(name);
    } catch (const osl_exception&) {
        return false;
    }
    LevelReader in(*file, size);
    std::array<uint8_t, header_bytes> header{};
    if (!in.read(header.data(), header.size()) || get32(header.data()) != magic)
        return false;
    // The fifth word, at offset 16, after magic, width, height and bytes per pixel.
    const uint32_t count = get32(&header[16]);
    if (count == 0 || count > uint32_t(max_levels))
        return false;
    try {
        for (uint32_t i = 0; i < count; ++i) {
            std::array<uint8_t, level_header_bytes> words{};
            if (!in.read(words.data(), words.size()))
                break;
            PyramidLevel level;
            const uint32_t w = get32(&words[0]), h = get32(&words[4]), bpp = get32(&words[8]);
            // Sizes are bounded by what the file holds before anything is made
            // for them, in arithmetic that cannot overflow: w x h fits in 62
            // bits, w x h x bpp need not.
            if (w == 0 || h == 0 || bpp == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF ||
                bpp > 0x7FFFFFFF || bpp > size / (uint64_t(w) * h))
                break;
            // For a file of 1000 bytes and a level of 20 x 10, 1000 / 200 allows at most 5 bytes
            // per pixel, so this product stays within the file's size.
            const uint64_t bytes = uint64_t(w) * h * bpp;
            level.width = int32_t(w);
            level.height = int32_t(h);
            level.bytes_per_pixel = int32_t(bpp);
            level.pixels.resize(size_t(bytes));
            if (!in.read(level.pixels.data(), bytes))
                break;
            level.valid = true;
            levels_.push_back(std::move(level));
        }
    } catch (const osl_exception&) {
    }
    // Every early break and a caught exception end here: one level short means the whole file is
    // refused.
    if (levels_.size() != count) {
        clear();
        return false;
    }
    // Taken over only after all levels are in, so a failed read leaves the old sizes unchanged.
    width = int32_t(get32(&header[4]));
    height = int32_t(get32(&header[8]));
    bytes_per_pixel = int32_t(get32(&header[12]));
    valid_ = true;
    return true;
}
