#include "TiffPage.h"

#include <tiffio.h>

#include <algorithm>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

namespace virtual_press {

namespace {

constexpr int32_t max_side = 1 << 20;
// A strip of about this many bytes: libtiff's default of 8 KB is one row of
// a press page, and the compressor starts afresh for every strip.
constexpr size_t strip_bytes = 256 * 1024;

[[noreturn]] void fail(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " (" + path + ")");
}

uint16_t photometric_of(int32_t samples) {
    switch (samples) {
    case 1:
        return PHOTOMETRIC_MINISWHITE;
    case 3:
        return PHOTOMETRIC_RGB;
    default:
        return PHOTOMETRIC_SEPARATED;
    }
}

} // namespace

TiffPageWriter::TiffPageWriter(int fd, const std::string& path, const PageFormat& format,
                               StripPool& pool, uint32_t stored_rows)
    : path_(path), format_(format), pool_(pool) {
    const auto refuse = [&](const std::string& what) {
        close(fd);
        fail(what, path);
    };
    if (format.width <= 0 || format.height <= 0 || format.width > max_side ||
        format.height > max_side)
        refuse("The page has no printable size");
    if (format.samples != 1 && format.samples != 3 && format.samples != 4)
        refuse("The page has " + std::to_string(format.samples) +
               " colour channels, which the press cannot print");
    rows_per_strip_ = uint32_t(std::clamp<size_t>(
        stored_rows > 0 ? stored_rows : strip_bytes / row_bytes(), 1, size_t(format.height)));
    tiff_ = TIFFFdOpen(fd, path.c_str(), "w");
    if (tiff_ == nullptr)
        refuse("The page file could not be created");
    const bool ok =
        TIFFSetField(tiff_, TIFFTAG_IMAGEWIDTH, uint32_t(format.width)) &&
        TIFFSetField(tiff_, TIFFTAG_IMAGELENGTH, uint32_t(format.height)) &&
        TIFFSetField(tiff_, TIFFTAG_BITSPERSAMPLE, uint16_t(8)) &&
        TIFFSetField(tiff_, TIFFTAG_SAMPLESPERPIXEL, uint16_t(format.samples)) &&
        TIFFSetField(tiff_, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG)) &&
        TIFFSetField(tiff_, TIFFTAG_PHOTOMETRIC, photometric_of(format.samples)) &&
        (format.samples != 4 || TIFFSetField(tiff_, TIFFTAG_INKSET, uint16_t(INKSET_CMYK))) &&
        // Deflate packs a RIP'ed page tighter than LZW in less time, and the
        // common TIFF readers read it; the strips come packed (StripPool).
        TIFFSetField(tiff_, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_ADOBE_DEFLATE)) &&
        (format.x_dpi <= 0 || TIFFSetField(tiff_, TIFFTAG_XRESOLUTION, float(format.x_dpi))) &&
        (format.y_dpi <= 0 || TIFFSetField(tiff_, TIFFTAG_YRESOLUTION, float(format.y_dpi))) &&
        TIFFSetField(tiff_, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH)) &&
        TIFFSetField(tiff_, TIFFTAG_ROWSPERSTRIP, rows_per_strip_);
    if (!ok) {
        // A constructor that throws leaves no destructor to close the file.
        TIFFClose(std::exchange(tiff_, nullptr));
        fail("The page file's header could not be written", path);
    }
    strip_rows_.reserve(size_t(rows_per_strip_) * row_bytes());
}

TiffPageWriter::~TiffPageWriter() {
    for (const auto& strip : in_flight_)
        StripPool::drop(*strip);
    if (tiff_ != nullptr)
        TIFFClose(tiff_);
}

size_t TiffPageWriter::row_bytes() const {
    return size_t(format_.width) * size_t(format_.samples);
}

void TiffPageWriter::write_rows(const uint8_t* rows, int32_t count) {
    const size_t strip_size = size_t(rows_per_strip()) * row_bytes();
    int32_t given = 0;
    while (given < count && row_ < format_.height) {
        // Whole rows up to the strip's end or the page's.
        const size_t room = (strip_size - strip_rows_.size()) / row_bytes();
        const int32_t take =
            int32_t(std::min({size_t(count - given), room, size_t(format_.height - row_)}));
        const uint8_t* from = rows + size_t(given) * row_bytes();
        strip_rows_.insert(strip_rows_.end(), from, from + size_t(take) * row_bytes());
        given += take;
        row_ += take;
        if (strip_rows_.size() == strip_size || row_ == format_.height)
            hand_in_strip();
    }
}

void TiffPageWriter::write_coded_strip(std::vector<uint8_t> coded, int32_t lines) {
    const int32_t left = format_.height - row_;
    if (!strip_rows_.empty() || row_ % int32_t(rows_per_strip()) != 0 || lines <= 0 ||
        lines > left || (lines != int32_t(rows_per_strip()) && lines != left))
        fail("Strip " + std::to_string(row_ / int32_t(rows_per_strip())) + " of the page claims " +
                 std::to_string(lines) + " rows, which do not fit the page at row " +
                 std::to_string(row_),
             path_);
    hand_in(StripPool::CodedRows{std::move(coded), lines, format_.width, format_.samples});
    row_ += lines;
}

template <class Strip>
void TiffPageWriter::hand_in(Strip strip) {
    // Enough strips in flight to keep every pool thread busy while this one
    // fills the next, and no more, so a page holds a bounded few. Strips go
    // into the file in order and one of text takes longer than one of paper:
    // four a thread keep the others packing while one is on a long strip.
    const size_t most_in_flight = 4 * (size_t(pool_.threads()) + 1);
    while (in_flight_.size() >= most_in_flight)
        file_oldest_strip();
    in_flight_.push_back(pool_.pack(std::move(strip)));
}

void TiffPageWriter::hand_in_strip() {
    hand_in(std::move(strip_rows_));
    strip_rows_ = std::move(spare_rows_);
    spare_rows_ = {};
    strip_rows_.clear();
    strip_rows_.reserve(size_t(rows_per_strip()) * row_bytes());
}

void TiffPageWriter::file_oldest_strip() {
    const std::shared_ptr<StripPool::Strip> strip = std::move(in_flight_.front());
    in_flight_.pop_front();
    StripPool::Packed packed;
    try {
        packed = StripPool::take(*strip, packer_);
    } catch (const StripPool::DamagedStrip&) {
        fail("Strip " + std::to_string(strips_filed_) + " of the page could not be read", path_);
    } catch (const std::runtime_error&) {
        fail("A row of the page could not be written", path_);
    }
    const auto size = tmsize_t(packed.bytes.size());
    if (TIFFWriteRawStrip(tiff_, strips_filed_, packed.bytes.data(), size) != size)
        fail("A row of the page could not be written", path_);
    ++strips_filed_;
    // The strip's rows filed: their buffer is free for new rows.
    if (packed.rows.capacity() > 0)
        spare_rows_ = std::move(packed.rows);
}

void TiffPageWriter::finish() {
    const std::vector<uint8_t> blank(row_bytes(), 0);
    while (row_ < format_.height)
        write_rows(blank.data(), 1);
    while (!in_flight_.empty())
        file_oldest_strip();
    TIFF* tiff = tiff_;
    tiff_ = nullptr;
    // Written out whole; the page's file flushes it to disk before it takes
    // its page's name (PageFile::file), so a power cut leaves no empty proof.
    const bool flushed = TIFFFlush(tiff) == 1;
    TIFFClose(tiff);
    if (!flushed)
        fail("The page file could not be completed", path_);
}

} // namespace virtual_press
