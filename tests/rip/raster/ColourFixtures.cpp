/*
 * Makes the inputs and the expected results of the colour stage tests. Images are rows of bytes:
 * joined flattens them for the reference and tweak functions, and split cuts the answers back into
 * rows for comparison. Those functions open the link file or load the tweak again on each call, so
 * write_device_link or save_tweak has to run first. frame_of lays an image out in padded memory
 * that a stage can change in place, and plane_rows reads that memory back. ScopedComplementEngine
 * puts its own factory in place, and the engines from it write to its journal until it is
 * destroyed.
 */
#include "ColourFixtures.h"

#include "LutTags.h"
#include "ProfileFiles.h"
#include "TagCoding.h"
#include "colour/ColorTweak.h"
#include "colour/VEKEngineFactory.h"
#include "colour/icc/iccDescription.h"
#include "colour/icc/iccDeviceLink.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/vcIccLutType.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <gtest/gtest.h>

namespace colour_stage_test {

using namespace colour_test;

Image test_image(int32_t width, int32_t lines, int channels) {
    Image image(static_cast<size_t>(lines));
    for (int32_t y = 0; y < lines; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // Six equal pixels start at the middle column: for width 37 these are columns 18
                // to 23, holding 90, 130, 170 and 210 in channels 0 to 3.
                const bool flat = x >= width / 2 && x < width / 2 + 6;
                // The std::max keeps the divisor above 0 for a width of 1. The sum may pass 255
                // and wraps: at width 37, x 36, y 1, c 0 it is 255 + 31 + 0 + 9 = 295, stored as
                // 39.
                image[size_t(y)].push_back(uint8_t(
                    flat ? 90 + 40 * c
                         : (x * 255 / std::max(width - 1, 1) + y * 31 + c * 67 + (x * x) % 13) %
                               256));
            }
    return image;
}

std::vector<uint8_t> joined(const Image& image) {
    std::vector<uint8_t> all;
    for (const auto& row : image)
        all.insert(all.end(), row.begin(), row.end());
    return all;
}

Image split(const std::vector<uint8_t>& samples, size_t row_bytes) {
    Image image;
    // row_bytes must be above 0, or at would never advance. A last part shorter than a row is
    // dropped: 10 samples in rows of 4 give two rows.
    for (size_t at = 0; at + row_bytes <= samples.size(); at += row_bytes)
        image.emplace_back(samples.begin() + std::ptrdiff_t(at),
                           samples.begin() + std::ptrdiff_t(at + row_bytes));
    return image;
}

std::unique_ptr<FrameFixture> frame_of(const Image& image, int channels, bool interleaved) {
    auto frame = std::make_unique<FrameFixture>();
    const auto lines = int32_t(image.size());
    // The first row sets the width for the whole frame, so the rows must be equally long; an empty
    // image gives width 0.
    const auto width = int32_t(image.empty() ? 0 : image[0].size() / size_t(channels));
    const int32_t row = interleaved ? width * channels : width;
    // For 37 pixels of 4 channels the stride is 151 interleaved and 40 planar.
    const int32_t stride = row + 3;
    const int32_t plane_count = interleaved ? 1 : channels;
    // The fourth value is 4 for an RGB image too, although only three planes are filled then and
    // planes[3] stays null.
    frame->layout = {width, stride, lines, channels == 1 ? 1 : 4, interleaved};
    // Filling everything with 0xEE first leaves that value in the gaps once the samples are
    // written. The vector must not be resized afterwards, because planes points into it.
    frame->bytes.assign(size_t(stride) * size_t(lines) * size_t(plane_count), 0xEE);
    for (int32_t p = 0; p < plane_count; ++p) {
        uint8_t* plane = frame->bytes.data() + size_t(p) * size_t(stride) * size_t(lines);
        frame->planes[size_t(p)] = plane;
        for (int32_t y = 0; y < lines; ++y)
            for (int32_t x = 0; x < row; ++x)
                plane[size_t(y) * size_t(stride) + size_t(x)] =
                    interleaved ? image[size_t(y)][size_t(x)]
                                : image[size_t(y)][size_t(x * channels + p)];
    }
    return frame;
}

// Reads the fixture's own memory, so it shows what a stage did in place; call it once the stage
// has finished with the frame.
Image plane_rows(const FrameFixture& frame, int32_t p, int32_t row_bytes) {
    Image rows;
    for (int32_t y = 0; y < frame.layout.lines; ++y) {
        const uint8_t* row = frame.planes[size_t(p)] + size_t(y) * size_t(frame.layout.line_stride);
        rows.emplace_back(row, row + row_bytes);
        for (int32_t g = row_bytes; g < frame.layout.line_stride; ++g)
            EXPECT_EQ(row[g], 0xEE)
                << "the gap after row " << y << " of plane " << p << " is untouched";
    }
    return rows;
}

// Copies the rows, so the result outlives the message. The stage chose this stride itself, so
// there is no gap pattern to check.
Image frame_rows(const ImageFrameMessage& frame, int32_t p, int32_t row_bytes) {
    Image rows;
    for (int32_t y = 0; y < frame.get_layout().lines; ++y) {
        const uint8_t* row =
            frame.get_plane(p) + size_t(y) * size_t(frame.get_layout().line_stride);
        rows.emplace_back(row, row + row_bytes);
    }
    return rows;
}

// The first plane sets the size, so there must be at least one and the others must match it: rows
// {1, 2} and {3, 4} become {1, 3, 2, 4}.
Image interleave_planes(const std::vector<Image>& planes) {
    Image image(planes[0].size());
    for (size_t y = 0; y < image.size(); ++y)
        for (size_t x = 0; x < planes[0][y].size(); ++x)
            for (const auto& plane : planes)
                image[y].push_back(plane[y][x]);
    return image;
}

void write_device_link(const std::filesystem::path& path, int inputs, int grid_points,
                       int outputs) {
    iccDescription description;
    description.set_ascii("Test link");
    // Only the input space follows inputs; the header names CMYK as output even when the table has
    // another number of outputs.
    const char* space = inputs == 3 ? "RGB " : "CMYK";
    const std::vector<RawTag> tags = {{"desc", encode(description)},
                                      {"A2B0", curved_mft(inputs, outputs, grid_points).bytes()}};
    char device_space[5];
    std::copy_n(space, 5, device_space);
    save(path, profile_file(header_bytes(0x02100000, "link", device_space, "CMYK"), tags));
}

namespace {

struct OpenLink {
    // The file is needed only while the link is read. A failed read is noted but does not stop
    // here, as the ASSERT macros cannot be used in a constructor.
    explicit OpenLink(const std::filesystem::path& path) {
        iccPortableIO file;
        EXPECT_TRUE(file.open_read(path.string()));
        EXPECT_TRUE(link.read(file));
    }
    iccDeviceLink link;
};

} // namespace

std::vector<uint8_t> reference_8(const std::filesystem::path& path,
                                 const std::vector<uint8_t>& pixels, int inputs) {
    OpenLink open(path);
    const size_t count = pixels.size() / size_t(inputs);
    // There is room for 4 samples a pixel, so the link must have four outputs. 261 RGB samples are
    // 87 pixels and give 348 bytes.
    std::vector<uint8_t> out(count * 4);
    for (size_t p = 0; p < count; ++p)
        EXPECT_TRUE(open.link.transform()->transform_8(&pixels[p * size_t(inputs)], &out[p * 4]));
    return out;
}

std::vector<uint16_t> reference_16(const std::filesystem::path& path,
                                   const std::vector<uint16_t>& pixels) {
    OpenLink open(path);
    std::vector<uint16_t> out(pixels.size());
    for (size_t p = 0; p < pixels.size() / 4; ++p)
        EXPECT_TRUE(open.link.transform()->transform_16(&pixels[p * 4], &out[p * 4]));
    return out;
}

void save_tweak(const std::wstring& name, const std::wstring& profile, int lift) {
    ColorTweak tweak;
    tweak.reset();
    tweak.type = ColorTweak::tied_to_device_link;
    tweak.profile_name = profile;
    // The black channel is lifted with the others, so one tweak serves both tweaked_cmyk and
    // tweaked_black. lift has to fit in an int8_t, -128 to 127.
    for (auto& channel : tweak.control_points)
        channel[2] = int8_t(lift);
    // A failed save ends only this function; the caller goes on.
    ASSERT_TRUE(tweak.save(name));
}

namespace {

ColorTweak built(const std::wstring& name) {
    ColorTweak tweak;
    tweak.reset();
    EXPECT_TRUE(tweak.load(name));
    tweak.build_tables();
    return tweak;
}

} // namespace

std::vector<uint8_t> tweaked_cmyk(const std::wstring& name, std::vector<uint8_t> pixels) {
    // Works in place on the by-value copy, so the caller's samples stay as they were. The count is
    // in pixels here, but in samples in tweaked_black.
    built(name).apply_cmyk_8(pixels.data(), pixels.data(), int(pixels.size() / 4));
    return pixels;
}

std::vector<uint8_t> tweaked_black(const std::wstring& name, std::vector<uint8_t> samples) {
    built(name).apply_black_8(samples.data(), samples.data(), int(samples.size()));
    return samples;
}

int32_t ComplementEngine::create_link(std::vector<std::wstring> profiles, int32_t intent,
                                      StdPoG* progress_stage) {
    // The request is noted before the answer is chosen, so a refused link leaves its entry too.
    journal_.links.push_back(std::move(profiles));
    journal_.intents.push_back(intent);
    journal_.progress_stages.push_back(progress_stage);
    return journal_.makes_links ? 0 : 1;
}

namespace {

template <typename Sample>
bool complement(const Sample* source, Sample* destination, int32_t count, int32_t inputs,
                Sample full) {
    // Backwards, so that 3 channels in may share the buffer with 4 out.
    for (int32_t p = count - 1; p >= 0; --p) {
        // A pixel is gathered here before it is written because its own input and output can
        // overlap: with 3 channels in, pixel 1 reads samples 3 to 5 and writes 4 to 7.
        Sample out[4] = {0, 0, 0, 0};
        for (int32_t c = 0; c < std::min(inputs, int32_t(4)); ++c)
            out[c] = Sample(full - source[size_t(p) * size_t(inputs) + size_t(c)]);
        std::copy_n(out, 4, destination + size_t(p) * 4);
    }
    return true;
}

} // namespace

bool ComplementEngine::transform_colors_16(const uint16_t* source, uint16_t* destination,
                                           int32_t count, int32_t input_channels, int32_t) {
    // When converts is false the && stops here, so the destination is left untouched and the
    // caller gets false.
    return journal_.converts &&
           complement<uint16_t>(source, destination, count, input_channels, 65535);
}

bool ComplementEngine::transform_colors_8(const uint8_t* source, uint8_t* destination,
                                          int32_t count, int32_t input_channels, int32_t) {
    return journal_.converts &&
           complement<uint8_t>(source, destination, count, input_channels, 255);
}

ScopedComplementEngine::ScopedComplementEngine(bool load) {
    // The lambda keeps this pointer and the engines refer to journal, so the object must stay
    // where it is and outlive them. With load false the error comes when an engine is asked for,
    // not here.
    set_vek_engine_factory([this, load]() -> std::unique_ptr<VEKLinkerImp> {
        if (!load)
            throw osl_runtime_error(get_text(vek_not_loaded_text));
        return std::make_unique<ComplementEngine>(journal);
    });
}

ScopedComplementEngine::~ScopedComplementEngine() {
    // Takes away the lambda that points at this object before journal is destroyed.
    set_vek_engine_factory({});
}

} // namespace colour_stage_test
