#pragma once
// ImagePyramidWriter: the stage of the RIP pipeline that gives every page a
// small RGB preview of about 200 dots per inch, stored as the page's ".pyr"
// file (ImagePyramid) in the preview folder. It watches the page's lines or
// frame pass by unchanged: each group of f lines (f the page's resolution
// over 200, at least 1) is averaged into one preview row of f-pixel blocks.
//
// Per page: the file name is reserved and the pipeline told
// (NewPreviewPageMessage) at the page's begin; the preview is built and
// written at its end. A preview that cannot be built or written is deleted
// and logged, and the job goes on without it. Separated pages and colour
// models other than grey and CMYK end the stage with an osl_logic_error.
//
// Made as HvObject<ImagePyramidWriter>; init before start; everything else
// on the stage's thread.

#include "foundation/StdPoG.h"
#include "hvf/ImagePyramid.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PageBeginMessage;
class PageEndMessage;

class ImagePyramidWriter : public StdPoG {
public:
    static constexpr double target_resolution = 200.0;
    static constexpr int32_t minimum_level_size = 64;

    // option is kept for the pipeline builder and not used here.
    void init(int32_t job_id, const std::wstring& folder, bool option, bool frames,
              int32_t orientation);

    void process() override;

private:
    void begin_page(std::unique_ptr<PageBeginMessage> page, int32_t channels);
    void pass_lines();
    void pass_frame();
    // Adds one source line: channel c of pixel p at channel[c][p * step].
    void add_line(const std::array<const uint8_t*, 4>& channel, size_t step);
    void emit_row();
    void end_page(std::unique_ptr<PageEndMessage> end);
    // Deletes the page's reserved file and forgets it.
    void drop_preview();

    int32_t job_id_ = 0;
    std::wstring folder_;
    bool frames_ = false;
    int32_t orientation_ = 0;

    std::wstring path_;
    int32_t width_ = 0;
    int32_t lines_ = 0;
    int32_t channels_ = 4;
    int32_t factor_ = 1;
    int32_t preview_width_ = 0;
    int32_t preview_height_ = 0;
    int32_t lines_per_row_ = 1;
    int32_t accumulated_ = 0;
    int32_t rows_emitted_ = 0;
    std::vector<uint32_t> sums_; // one per source pixel and channel
    std::unique_ptr<uint8_t[]> preview_;
    ImagePyramid pyramid_;
};
