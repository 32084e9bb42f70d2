#pragma once
// ImageData: the buffers of one raster line, carried by ImageLineMessage.
//
// Buffers, each a heap block owned by the line until taken:
//   interleaved CMYK   4 bytes a pixel (C, M, Y, K)
//   planes 0 to 15     1 byte a pixel; 0 to 3 are C, M, Y, K, 4 to 15 further separations
//   RGB                taken by the colour-conversion stages
//   grey               1 byte a pixel
// The format says what the line holds: 0 empty, 1 grey, 4 CMYK (interleaved
// or planes 0 to 3), 16 separations beyond CMYK (some plane 4 to 15 is set).
// Every put and take keeps the format true to the buffers; a take hands the
// block to the caller and clears it here. Used by one thread at a time.

#include <array>
#include <cstdint>
#include <memory>

class ImageData {
public:
    using Buffer = std::unique_ptr<uint8_t[]>;

    static constexpr int32_t plane_count = 16;
    enum Format : int32_t {
        format_empty = 0,
        format_gray = 1,
        format_cmyk = 4,
        format_separations = 16,
    };

    // Every buffer empty, format 0.
    explicit ImageData(int32_t pixel_count) : pixel_count_(pixel_count) {}
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    int32_t get_pixel_count() const { return pixel_count_; }
    int32_t get_format() const { return format_; }

    // Adopts the interleaved buffer (4 bytes a pixel).
    void put_cmyk(Buffer buffer);
    // The interleaved buffer, built from a grey line or from planes 0 to 3
    // (a missing plane gives 0 bytes) when the line has none.
    Buffer take_cmyk();

    // Stores plane index; osl_logic_error "invalid separation in
    // put_separation" unless 0 <= index < 16, the line unchanged.
    void put_separation(int32_t index, Buffer buffer);
    // Hands plane index over (null when absent), splitting the interleaved
    // buffer first for planes 0 to 3; osl_logic_error "invalid separation in
    // get_separation" unless 0 <= index < 16, the line unchanged.
    Buffer get_separation(int32_t index);

    // Adopts the grey buffer (1 byte a pixel).
    void put_gray(Buffer buffer);
    Buffer take_gray();
    // Adopts the RGB buffer (3 bytes a pixel, R, G, B); the format stays, as
    // it tells only the buffers the other stages read.
    void put_rgb(Buffer buffer);
    Buffer take_rgb();

    // True when some plane 4 to 15 is set.
    bool has_extra_separations() const;

private:
    bool has_cmyk_plane() const;
    // 16 when extra separations are set, else the given format.
    void set_format_unless_extra(Format format);

    int32_t pixel_count_;
    Buffer cmyk_;
    std::array<Buffer, plane_count> planes_;
    Buffer rgb_;
    Buffer gray_;
    int32_t format_ = format_empty;
};
