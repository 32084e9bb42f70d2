#pragma once
// CDIB: a device-independent bitmap in memory, as the colour pickers fill it
// pixel by pixel: one block holding the 40-byte header, the palette (2, 16
// or 256 entries of blue, green, red, 0 for 1, 4 and 8 bits per pixel, none
// otherwise) and the pixel rows, bottom row first, each padded to 4 bytes;
// and a row table whose row 0 is the top of the picture.
//
// User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

class QPainter;

class CDIB {
public:
    static constexpr size_t header_size = 40;

    CDIB() = default;
    // With a packed bitmap (header, palette, pixels), loads it.
    explicit CDIB(const std::vector<uint8_t>* packed, int = 0);
    virtual ~CDIB() = default;

    // Takes a packed bitmap: uncompressed, below 15 or exactly 24 bits per
    // pixel, and as long as its header says; false (and empty) otherwise.
    bool Load(const std::vector<uint8_t>& packed);
    // A new bitmap, its pixels unset; false for sizes that cannot be held.
    bool Create(int width, int height, int bits_per_pixel);
    // Entry i from red, green, blue bytes 3i..3i+2, for every palette entry.
    void SetPalette(const uint8_t* rgb_triples);
    // Row r of the picture (0 the top); null outside it.
    uint8_t* GetRow(int r);
    // Draws w x h pixels from source column sx and row sy (from the top) at (x, y).
    void Draw(QPainter& painter, int x, int y, int w, int h, int sx, int sy) const;

    int width() const { return width_; }
    int height() const { return height_; }
    int row_length() const { return row_length_; }
    int palette_entries() const { return palette_entries_; }
    bool is_empty() const { return block_.empty(); }
    // The block: header, palette and pixels.
    const std::vector<uint8_t>& block() const { return block_; }

    static int row_length_for(int width, int bits_per_pixel) {
        return ((width * bits_per_pixel + 31) / 32) * 4;
    }
    static int palette_entries_for(int bits_per_pixel);

private:
    void clear();
    bool build(int width, int height, int bits_per_pixel);
    // The palette entry i (blue, green, red, 0).
    const uint8_t* palette_entry(int i) const;

    std::vector<uint8_t> block_;
    std::vector<uint8_t*> rows_;
    int width_ = 0;
    int height_ = 0;
    int row_length_ = 0;
    int bits_per_pixel_ = 0;
    int palette_entries_ = 0;
};
