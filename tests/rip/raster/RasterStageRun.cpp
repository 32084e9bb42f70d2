/*
 * Builds the messages that go into a stage under test and turns what comes out back into plain
 * rows for comparison. The builders return raw pointers that the input queue takes over through
 * StageRun::put.
 */
#include "RasterStageRun.h"

#include <cstring>

namespace raster_test {

// The pixel count is rounded down: a CMYK row of 9 bytes makes a line of 2 pixels, while the 9
// bytes are still copied.
ImageLineMessage* line_of(const std::vector<uint8_t>& row, RowForm form) {
    const auto pixels =
        static_cast<int32_t>(row.size() / static_cast<size_t>(bytes_per_pixel(form)));
    auto* line = new ImageLineMessage(pixels);
    ImageData::Buffer buffer(new uint8_t[row.size()]);
    std::memcpy(buffer.get(), row.data(), row.size());
    put_row(*line, form, std::move(buffer));
    return line;
}

std::vector<Message*> job_of(const Image& image, RowForm form, int32_t colour_model) {
    // The first row sets the page's width; an empty image has no first row and gives width 0.
    const auto width =
        image.empty()
            ? 0
            : static_cast<int32_t>(image[0].size() / static_cast<size_t>(bytes_per_pixel(form)));
    std::vector<Message*> job{new JobBeginMessage(0, 1, L"job"),
                              page_begin(width, static_cast<int32_t>(image.size()), colour_model)};
    for (const auto& row : image)
        job.push_back(line_of(row, form));
    job.push_back(new PageEndMessage());
    job.push_back(new JobEndMessage(0, true));
    return job;
}

// The first image sets the size, so the others must be at least as large.
Image interleave(const Image& c, const Image& m, const Image& y, const Image& k) {
    Image cmyk(c.size());
    for (size_t row = 0; row < c.size(); ++row)
        for (size_t x = 0; x < c[row].size(); ++x)
            cmyk[row].insert(cmyk[row].end(), {c[row][x], m[row][x], y[row][x], k[row][x]});
    return cmyk;
}

// Starts at the channel and steps by 4: channel 2 reads bytes 2, 6, 10 and so on.
Image channel_of(const Image& cmyk, int channel) {
    Image plane(cmyk.size());
    for (size_t row = 0; row < cmyk.size(); ++row)
        for (size_t x = static_cast<size_t>(channel); x < cmyk[row].size(); x += 4)
            plane[row].push_back(cmyk[row][x]);
    return plane;
}

Image rows_of(Messages& messages, RowForm form) {
    Image rows;
    for (auto& message : messages) {
        auto* line = dynamic_cast<ImageLineMessage*>(message.get());
        // Other messages are skipped, so a whole job's output can be passed in.
        if (line == nullptr)
            continue;
        const size_t bytes = row_bytes(form, line->get_pixel_count());
        ImageData::Buffer row = take_row(*line, form, line->get_pixel_count());
        rows.emplace_back(row.get(), row.get() + bytes);
    }
    return rows;
}

// Answers the first exception's text and ignores later ones.
std::wstring exception_text(const Messages& messages) {
    for (const auto& message : messages)
        if (auto* failure = dynamic_cast<ExceptionMessage*>(message.get()))
            return failure->get_text();
    return {};
}

} // namespace raster_test
