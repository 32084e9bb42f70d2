#pragma once
// One printed page as a TIFF file a person can open: 8 bits per sample,
// grey (white is zero, as the server's grey raster is), RGB or CMYK as the
// page came, Deflate-compressed, with the page's resolution in dots per inch
// (left out when the page gives none).
//
// Rows are written in order; finish fills the rows the page did not give
// with zeros (no ink), writes the file out and closes it (its page file
// flushes it to disk as it files it). Any failure
// throws std::runtime_error with its reason; a writer destroyed unfinished
// closes what it wrote and leaves the file to its caller. One thread at a
// time.
//
// The rows go into strips of about 256 KB, or of the stored page's strips
// when they come still coded, packed by a strip pool while the next rows
// come, and into the file in order as they come back: the file is the same
// whichever pool packs it. A failure to decode, pack or write a strip is
// thrown by the call that takes it back, a later write_rows,
// write_coded_strip or finish.

#include "StripPool.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

typedef struct tiff TIFF;

namespace virtual_press {

struct PageFormat {
    int32_t width = 0;
    int32_t height = 0;
    // 1 grey, 3 RGB, 4 CMYK.
    int32_t samples = 0;
    double x_dpi = 0.0;
    double y_dpi = 0.0;
};

class TiffPageWriter {
public:
    // Refuses a format of no pixels, of more than 2^20 pixels a side or
    // another sample count, then writes into the new empty file open on fd,
    // which it closes, also when it refuses; path (UTF-8) names it in texts.
    // The pool packs the strips and must outlive the writer. A caller that
    // hands over the strips of a stored page coded gives their rows,
    // stored_rows, and gets strips of as many rows; others get strips of
    // about 256 KB.
    TiffPageWriter(int fd, const std::string& path, const PageFormat& format,
                   StripPool& pool = StripPool::shared(), uint32_t stored_rows = 0);
    ~TiffPageWriter();
    TiffPageWriter(const TiffPageWriter&) = delete;
    TiffPageWriter& operator=(const TiffPageWriter&) = delete;

    // Bytes in one row: width x samples.
    size_t row_bytes() const;
    // The next count rows, row_bytes() each; rows beyond the page height are
    // dropped.
    void write_rows(const uint8_t* rows, int32_t count);
    // The next strip as the page store coded it (StripPool::CodedRows): of
    // rows_per_strip() rows, the page's last one short, from a strip's start;
    // the pool decodes it as it packs it. Refuses a strip of another length,
    // or one after rows written otherwise.
    void write_coded_strip(std::vector<uint8_t> coded, int32_t lines);
    uint32_t rows_per_strip() const { return rows_per_strip_; }
    int32_t rows_written() const { return row_; }
    void finish();

private:
    // The strip filled so far goes to the pool.
    void hand_in_strip();
    // One whole strip goes to the pool.
    template <class Strip>
    void hand_in(Strip strip);
    // The oldest strip in flight goes into the file.
    void file_oldest_strip();

    TIFF* tiff_ = nullptr;
    std::string path_;
    PageFormat format_;
    StripPool& pool_;
    StripPool::Packer packer_;
    uint32_t rows_per_strip_ = 0;
    int32_t row_ = 0;
    std::vector<uint8_t> strip_rows_;
    // A filed strip's buffer, for the next strip's rows.
    std::vector<uint8_t> spare_rows_;
    std::deque<std::shared_ptr<StripPool::Strip>> in_flight_;
    uint32_t strips_filed_ = 0;
};

} // namespace virtual_press
