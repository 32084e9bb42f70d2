#pragma once
// AntiAlias: the base of the anti-aliasing stages. The interpreter renders the
// page at f times the output resolution; the stage reduces it by f in both
// directions with a separable kernel of N taps and sends on the lines of the
// reduced page. The base does the windowing, the edges, the page geometry and
// the messages; a subclass gives the factor, the taps and the arithmetic.
//
// Per page: the PageBeginMessage leaves with width, height and both
// resolutions divided by f; the stage keeps the unreduced size to read the
// input. The body of a grey page is reduced in its single-channel buffers, of
// a CMYK page in its interleaved buffers, and each separation of a separated
// page (colour model 8, one body per SeparationBeginMessage) in plane 4.
//
// Window: N input rows, centred on the f x f block of each output row; rows
// above the page repeat the first line and rows below it the last, so a page
// of any height (even shorter than the window) reads each of its lines once
// and never more. Columns outside the page repeat the edge columns.
//
// Arithmetic, signed 32 bits: the vertical sum divided by 4096 rounding down,
// then the horizontal sum plus 2^19 divided by 2^20 rounding down and held to
// 0..255.
//
// Threads: set_factor before the stage starts; the rest on the stage's thread.

#include "rip/raster/RasterRows.h"
#include "rip/raster/RasterStage.h"

#include <cstdint>

class PageBeginMessage;

class AntiAlias : public RasterStage {
public:
    void process() override;

    // Reduction factor f and kernel taps N; the margin is (N - f) / 2.
    void set_factor(int32_t factor, int32_t taps);

    int32_t get_factor() const { return factor_; }
    int32_t get_taps() const { return taps_; }

protected:
    AntiAlias() = default;

    // Vertical pass: for every sample of width pixels, the kernel sum over
    // the N rows of window, divided by 4096 rounding down, into out.
    virtual void filter_columns_cmyk(const uint8_t* const* window, int32_t width, int32_t* out) = 0;
    virtual void filter_columns_single(const uint8_t* const* window, int32_t width,
                                       int32_t* out) = 0;
    // Horizontal pass and reduction: out_width output pixels from the work
    // row in, whose entry f * i is the first tap of output pixel i.
    virtual void filter_row_cmyk(const int32_t* in, int32_t out_width, uint8_t* out) = 0;
    virtual void filter_row_single(const int32_t* in, int32_t out_width, uint8_t* out) = 0;

private:
    void begin_page(std::unique_ptr<PageBeginMessage> page);
    // The body of one page or separation in the page's form.
    void reduce_body();
    RowForm form_of_page() const;

    int32_t factor_ = 1;
    int32_t taps_ = 1;
    int32_t margin_ = 0;
    int32_t colour_model_ = 0;
    // The page as it comes in, before the reduction.
    int32_t input_width_ = 0;
    int32_t input_height_ = 0;
};
