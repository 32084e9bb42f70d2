/*
 * Builds, loads and draws an uncompressed bitmap held in one byte block. Create and Load both
 * empty the object first and go through build, which checks the sizes, lays out header, palette
 * and pixels, and fills the row table. That table holds raw pointers into the block, so the block
 * must keep its size and place for as long as the rows are used. After a failure the object is
 * empty, with every size zero, and GetRow and Draw rely on that.
 */
#include "Win/views/CDIB.h"

#include <QImage>
#include <QPainter>

#include <cstring>
#include <limits>

namespace {

// Stores the low byte first by shifting, so the header comes out the same whatever the byte order
// of the machine.
void put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
uint32_t get32(const uint8_t* at) {
    // The top byte is widened to unsigned before its shift; as a plain int, a value of 128 or more
    // would reach the sign bit.
    return at[0] | at[1] << 8 | at[2] << 16 | uint32_t(at[3]) << 24;
}
uint16_t get16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

} // namespace

CDIB::CDIB(const std::vector<uint8_t>* packed, int) {
    if (packed != nullptr)
        Load(*packed);
}

int CDIB::palette_entries_for(int bits_per_pixel) {
    switch (bits_per_pixel) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

void CDIB::clear() {
    block_.clear();
    rows_.clear();
    width_ = height_ = row_length_ = bits_per_pixel_ = palette_entries_ = 0;
}

bool CDIB::build(int width, int height, int bits_per_pixel) {
    if (width <= 0 || height <= 0 || bits_per_pixel <= 0 || bits_per_pixel > 32)
        return false;
    // Rounds the row up to whole 32-bit units: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 is
    // 2, so 8 bytes. The 64-bit arithmetic keeps a huge width from overflowing before the limits
    // below are tested.
    const int64_t row = (int64_t(width) * bits_per_pixel + 31) / 32 * 4;
    const int entries = palette_entries_for(bits_per_pixel);
    const int64_t size = int64_t(header_size) + 4 * entries + row * height;
    if (row > std::numeric_limits<int>::max() || size > (int64_t(1) << 31))
        return false;
    // Zero-filling also sets the header fields not written below, among them the compression,
    // where 0 means uncompressed.
    block_.assign(static_cast<size_t>(size), 0);
    uint8_t* header = block_.data();
    put32(header, header_size);
    put32(header + 4, static_cast<uint32_t>(width));
    put32(header + 8, static_cast<uint32_t>(height));
    put16(header + 12, 1);
    put16(header + 14, static_cast<uint16_t>(bits_per_pixel));
    width_ = width;
    height_ = height;
    row_length_ = static_cast<int>(row);
    bits_per_pixel_ = bits_per_pixel;
    palette_entries_ = entries;
    uint8_t* pixels = block_.data() + header_size + 4 * entries;
    rows_.resize(static_cast<size_t>(height));
    // Pixels are stored bottom row first, so with height 3 the table's row 0 points two row
    // lengths into the pixels.
    for (int r = 0; r < height; ++r)
        rows_[static_cast<size_t>(r)] =
            pixels + static_cast<size_t>(height - 1 - r) * static_cast<size_t>(row);
    return true;
}

bool CDIB::Create(int width, int height, int bits_per_pixel) {
    clear();
    return build(width, height, bits_per_pixel);
}

bool CDIB::Load(const std::vector<uint8_t>& packed) {
    clear();
    if (packed.size() < header_size)
        return false;
    const int width = static_cast<int>(get32(&packed[4]));
    const int height = static_cast<int>(get32(&packed[8]));
    const int bits = get16(&packed[14]);
    const uint32_t compression = get32(&packed[16]);
    const uint32_t source_header = get32(&packed[0]);
    // Testing the source header's length against the data here keeps the subtraction further down
    // from wrapping below zero. A negative height or a depth of 0 passes this test and is refused
    // by build.
    if (compression != 0 || !(bits < 15 || bits == 24) || source_header < header_size ||
        source_header > packed.size())
        return false;
    if (!build(width, height, bits))
        return false;
    const size_t palette = 4 * static_cast<size_t>(palette_entries_);
    const size_t pixels = static_cast<size_t>(row_length_) * static_cast<size_t>(height_);
    // A bitmap shorter than its header says is refused, not read past its end.
    if (packed.size() - source_header < palette + pixels) {
        clear();
        return false;
    }
    // Copies from the end of the source's own header, so a longer header is skipped and the block
    // keeps the 40-byte one from build.
    std::memcpy(block_.data() + header_size, packed.data() + source_header, palette + pixels);
    return true;
}

void CDIB::SetPalette(const uint8_t* rgb) {
    if (rgb == nullptr)
        return;
    // Reads three bytes for each palette entry, 768 at 8 bits per pixel; without a palette nothing
    // is read.
    for (int i = 0; i < palette_entries_; ++i) {
        uint8_t* entry = block_.data() + header_size + 4 * i;
        entry[0] = rgb[3 * i + 2];
        entry[1] = rgb[3 * i + 1];
        entry[2] = rgb[3 * i];
        entry[3] = 0;
    }
}

uint8_t* CDIB::GetRow(int r) {
    return r >= 0 && r < height_ ? rows_[static_cast<size_t>(r)] : nullptr;
}

const uint8_t* CDIB::palette_entry(int i) const {
    return block_.data() + header_size + 4 * i;
}

void CDIB::Draw(QPainter& painter, int x, int y, int w, int h, int sx, int sy) const {
    if (is_empty() || w <= 0 || h <= 0)
        return;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Only the right and bottom edges end the loops, so sx and sy must be zero or more. Target
    // pixels beyond those edges stay black.
    for (int r = 0; r < h && sy + r < height_; ++r) {
        const uint8_t* row = rows_[static_cast<size_t>(sy + r)];
        for (int c = 0; c < w && sx + c < width_; ++c) {
            const int column = sx + c;
            QRgb colour = 0;
            if (bits_per_pixel_ == 24) {
                const uint8_t* p = row + 3 * column;
                colour = qRgb(p[2], p[1], p[0]);
            } else if (palette_entries_ > 0) {
                const int bit = column * bits_per_pixel_;
                // The leftmost pixel sits in the highest bits. At 4 bits, column 3 starts at bit
                // 12: byte 1, shift 8 - 4 - 4 = 0, mask 15, so the low half of that byte.
                const int index = (row[bit / 8] >> (8 - bits_per_pixel_ - bit % 8)) &
                                  ((1 << bits_per_pixel_) - 1);
                const uint8_t* e = palette_entry(index);
                colour = qRgb(e[2], e[1], e[0]);
            }
            image.setPixel(c, r, colour);
        }
    }
    painter.drawImage(x, y, image);
}
