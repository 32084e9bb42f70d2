#pragma once
// NeighbourhoodFilter: the stage body of the sharpening and softening filters.
// Each output sample comes from the unfiltered samples around it, one channel
// at a time; the page keeps its size. The two families (ThreeByThreeFilter,
// Sharpener) give the row filters, their stages the kernels.
//
// Line mode: per page, the lines are filtered as they come, holding three
// input rows, and leave in page order in the line messages that brought them
// (the first line's message carries the last row). A row above the page
// repeats the first line, a row below it the last, so a page of one line is
// filtered from that line alone.
// Frame mode: each frame is filtered in place, an interleaved CMYK frame with
// 4-byte pixels, any other frame plane by plane, and then sent on.
// Grey (1) and CMYK (4) pages are filtered; any other colour model stops the
// stage with "Sharpening is not supported for this job's color space.".
//
// Threads: set_line_mode before the stage starts; the rest on its thread.

#include "foundation/PageMessages.h"
#include "rip/raster/RasterRows.h"
#include "rip/raster/RasterStage.h"

#include <cstddef>
#include <cstdint>

class NeighbourhoodFilter : public RasterStage {
public:
    void process() override;

    // True to filter ImageLineMessages (the job is rendered in bands), false
    // to filter ImageFrameMessages.
    void set_line_mode(bool line_mode) { line_mode_ = line_mode; }
    bool get_line_mode() const { return line_mode_; }

protected:
    NeighbourhoodFilter() = default;

    // One row of pixels from the unfiltered rows above, current and below
    // (each pixels wide) into out, which is none of them.
    virtual void filter_row_single(const uint8_t* above, const uint8_t* current,
                                   const uint8_t* below, uint8_t* out, int32_t pixels) = 0;
    virtual void filter_row_cmyk(const uint8_t* above, const uint8_t* current, const uint8_t* below,
                                 uint8_t* out, int32_t pixels) = 0;

    // The row loop both families share: at(left, x, right) gathers the
    // neighbourhood of byte x with left and right the bytes of its
    // neighbouring pixels, which are x itself beyond the row's ends.
    template <size_t Step, class Kernel, class Gather>
    static void filter_row_with(uint8_t* out, int32_t pixels, Kernel kernel, Gather at) {
        if (pixels <= 0)
            return;
        const size_t n = static_cast<size_t>(pixels) * Step;
        if (pixels == 1) {
            for (size_t x = 0; x < Step; ++x)
                out[x] = kernel(at(x, x, x));
            return;
        }
        for (size_t x = 0; x < Step; ++x)
            out[x] = kernel(at(x, x, x + Step));
        for (size_t x = Step; x < n - Step; ++x)
            out[x] = kernel(at(x - Step, x, x + Step));
        for (size_t x = n - Step; x < n; ++x)
            out[x] = kernel(at(x - Step, x, x));
    }

private:
    void filter_row(RowForm form, const uint8_t* above, const uint8_t* current,
                    const uint8_t* below, uint8_t* out, int32_t pixels);
    void filter_lines(RowForm form);
    void filter_frame();
    void filter_plane(RowForm form, uint8_t* plane, int32_t pixels, int32_t lines, size_t stride);

    bool line_mode_ = true;
    int32_t colour_model_ = 0;
    PageGeometry geometry_;
};

// The row filters of a family (ThreeByThreeFilter, Sharpener) for a stage's
// two static kernels, kernel_single (one channel) and kernel_cmyk (each byte
// of a CMYK pixel), so that the kernels are inlined into the row loops.
template <class Family, class Stage>
class NeighbourhoodKernels : public Family {
protected:
    void filter_row_single(const uint8_t* above, const uint8_t* current, const uint8_t* below,
                           uint8_t* out, int32_t pixels) override {
        Family::template filter_family_row<1>(above, current, below, out, pixels,
                                              Stage::kernel_single);
    }
    void filter_row_cmyk(const uint8_t* above, const uint8_t* current, const uint8_t* below,
                         uint8_t* out, int32_t pixels) override {
        Family::template filter_family_row<4>(above, current, below, out, pixels,
                                              Stage::kernel_cmyk);
    }
};
