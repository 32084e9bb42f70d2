// Preview pyramids: their levels, padding and turns, the ".pyr" file byte for
// byte and its damaged forms, and the stage that averages a page into one.
#include "hvf/ImagePyramid.h"
#include "hvf/ImagePyramidWriter.h"

#include "hvf/HvfFixture.h"
#include "hvf/NewPreviewPageMessage.h"
#include "hvf/PageMessages.h"
#include "hvf/StageRun.h"
#include "hvf/TiffBytes.h"
#include "support/ByteDiff.h"

#include <filesystem>
#include <utility>

namespace {

using namespace hvf_test;
using test_support::first_difference;
namespace fs = std::filesystem;

using Size = std::pair<int32_t, int32_t>;

// An image of width x height pixels whose bytes count up from 0.
std::unique_ptr<uint8_t[]> counting_image(int32_t width, int32_t height) {
    // Three bytes a pixel, with both sizes widened to size_t first so that the product is not
    // formed in 32 bits. The fill wraps: byte 256 is 0 again.
    const size_t bytes = size_t(width) * size_t(height) * 3;
    std::unique_ptr<uint8_t[]> image(new uint8_t[bytes]);
    for (size_t i = 0; i < bytes; ++i)
        image[i] = uint8_t(i);
    return image;
}

// The widths are the stored ones and so include the padding: an image 10 pixels wide is listed as
// 12.
std::vector<Size> level_sizes(const ImagePyramid& pyramid) {
    std::vector<Size> sizes;
    for (const PyramidLevel& level : pyramid.levels())
        sizes.emplace_back(level.width, level.height);
    return sizes;
}

// The three bytes of pixel (row, column) of a level.
Bytes pixel(const PyramidLevel& level, int32_t row, int32_t column) {
    // The row step is the padded width, not the image's: in a level 4 wide, pixel (1, 3) starts at
    // byte (1 x 4 + 3) x 3 = 21. Nothing checks the range, so row and column must lie inside the
    // level.
    const uint8_t* at =
        level.pixels.data() + (size_t(row) * size_t(level.width) + size_t(column)) * 3;
    return Bytes(at, at + 3);
}

TEST(ImagePyramid, LevelsHalveWhileBothHalvesAreAtLeastTheMinimum) {
    // Widths are padded up to a multiple of 4, heights are kept. 130 x 131 becomes 132 x 131; its
    // halves, 66 and 65, both reach the minimum of 64, and 66 is padded to 68. The next halves, 34
    // and 32, fall short, so two levels remain. An odd height loses its remainder (275 gives 137),
    // and a half of exactly 64 still counts.
    const std::vector<std::pair<Size, std::vector<Size>>> cases = {
        {{1600, 2200}, {{1600, 2200}, {800, 1100}, {400, 550}, {200, 275}, {100, 137}}},
        {{130, 131}, {{132, 131}, {68, 65}}},
        {{10, 3}, {{12, 3}}},
        {{127, 128}, {{128, 128}, {64, 64}}},
    };
    for (const auto& [size, levels] : cases) {
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        ImagePyramid pyramid;
        pyramid.width = size.first;
        pyramid.height = size.second;
        ASSERT_TRUE(pyramid.build(counting_image(size.first, size.second), 64));
        EXPECT_TRUE(pyramid.is_valid());
        EXPECT_EQ(level_sizes(pyramid), levels);
        // build changes the width it was given: afterwards the pyramid's own width is the padded
        // one, 132 for 130.
        EXPECT_EQ(pyramid.width, levels.front().first);
    }
    ImagePyramid none;
    EXPECT_FALSE(none.build(nullptr, 64));
}

TEST(ImagePyramid, APaddedLevelEndsInWhiteAndEachSmallerOneAveragesItsBlocks) {
    ImagePyramid pyramid;
    pyramid.width = 2;
    pyramid.height = 2;
    // The last byte is 45, not 44, so the third bytes sum to 105 and leave a remainder of 1, which
    // the average must drop.
    std::unique_ptr<uint8_t[]> image(new uint8_t[12]{0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 45});
    ASSERT_TRUE(pyramid.build(std::move(image), 1));
    // With a minimum of 1 the 4 x 2 level halves once, to 2 x 1, and that width is padded back to
    // 4. Halving again would give a height of 0.
    ASSERT_EQ(level_sizes(pyramid), (std::vector<Size>{{4, 2}, {4, 1}}));
    const PyramidLevel& big = pyramid.levels()[0];
    EXPECT_EQ(pixel(big, 0, 1), (Bytes{12, 16, 20}));
    EXPECT_EQ(pixel(big, 0, 2), (Bytes{255, 255, 255}));
    EXPECT_EQ(pixel(big, 1, 3), (Bytes{255, 255, 255}));
    // (0 + 12 + 24 + 36) / 4, (4 + 16 + 28 + 40) / 4, (8 + 20 + 32 + 45) >> 2
    EXPECT_EQ(pixel(pyramid.levels()[1], 0, 0), (Bytes{18, 22, 26}));
    // Column 1 stands for columns 2 and 3 of the larger level, which are both padding.
    EXPECT_EQ(pixel(pyramid.levels()[1], 0, 1), (Bytes{255, 255, 255}));
}

TEST(ImagePyramid, TheOrientationTurnsTheImageFirst) {
    // Pixels a b c / d e f, each marked by its first byte.
    const std::vector<std::pair<int32_t, std::vector<std::vector<uint8_t>>>> cases = {
        {0, {{'a', 'b', 'c'}, {'d', 'e', 'f'}}},
        {1, {{'d', 'a'}, {'e', 'b'}, {'f', 'c'}}},
        {2, {{'f', 'e', 'd'}, {'c', 'b', 'a'}}},
        {3, {{'c', 'f'}, {'b', 'e'}, {'a', 'd'}}},
    };
    // Orientation 1 is a quarter turn clockwise, 2 a half turn and 3 a quarter turn
    // counter-clockwise: under 1 the left column a, d becomes the top row d, a.
    for (const auto& [orientation, rows] : cases) {
        SCOPED_TRACE(orientation);
        std::unique_ptr<uint8_t[]> image(new uint8_t[18]());
        for (int i = 0; i < 6; ++i)
            image[size_t(i) * 3] = uint8_t('a' + i);
        ImagePyramid pyramid;
        pyramid.width = 3;
        pyramid.height = 2;
        pyramid.orientation = orientation;
        ASSERT_TRUE(pyramid.build(std::move(image), 64));
        const PyramidLevel& level = pyramid.levels()[0];
        // The height has to match before the loops index rows by it. The width is not compared,
        // because padding makes it 4 in each case; the loops visit the image's own columns only.
        ASSERT_EQ(level.height, int32_t(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                EXPECT_EQ(pixel(level, int32_t(r), int32_t(c))[0], rows[r][c]) << r << ", " << c;
    }
}

class PyramidFileTest : public HvfFixture {};

// A pyramid of one level: a 2 x 1 image padded to 4 pixels.
std::string one_level_file() {
    // The header takes 21 bytes, with the level count at byte 16. The level follows with its width
    // at byte 21, height at 25 and bytes per pixel at 29, lowest byte first, then its pixels. The
    // damage test patches these offsets, so a change of layout here must be carried over there.
    TiffBytes b;
    b.u32(0xE0ADAC0F).u32(4).u32(1).u32(3).u32(1).raw(std::string(1, '\0'));
    b.u32(4).u32(1).u32(3).raw("\x01\x02\x03\x04\x05\x06").raw(std::string(6, '\xFF'));
    return b.str();
}

TEST_F(PyramidFileTest, AWrittenPyramidHasItsLevelsAfterItsHeader) {
    ImagePyramid pyramid;
    pyramid.path = path("00000017 001.pyr");
    pyramid.width = 2;
    pyramid.height = 1;
    ASSERT_TRUE(pyramid.build(std::unique_ptr<uint8_t[]>(new uint8_t[6]{1, 2, 3, 4, 5, 6}), 64));
    ASSERT_TRUE(pyramid.write());
    // Comparing with bytes put together by hand catches a mistake that write and read share, which
    // the round trip below would hide.
    EXPECT_EQ(first_difference(one_level_file(), read("00000017 001.pyr")), "");

    ImagePyramid back;
    back.path = pyramid.path;
    ASSERT_TRUE(back.read());
    EXPECT_EQ(level_sizes(back), (std::vector<Size>{{4, 1}}));
    EXPECT_EQ(back.levels()[0].pixels, pyramid.levels()[0].pixels);
    // A pyramid of one level has no other level to step to.
    EXPECT_FALSE(back.previous_level());

    ImagePyramid invalid;
    invalid.path = path("never.pyr");
    // This pyramid was never built, so write must refuse before it creates a file.
    EXPECT_FALSE(invalid.write());
    EXPECT_FALSE(fs::exists(folder / "never.pyr"));
}

TEST_F(PyramidFileTest, ADamagedFileReadsAsNoPyramid) {
    const std::string good = one_level_file();
    std::string zero_width = good, huge = good, many = good, wrapping = good;
    // Byte 21 is the lowest byte of the level's width, 4 in the good file, so clearing it makes
    // the whole width 0.
    zero_width[21] = 0;
    huge.replace(21, 8, std::string("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F", 8));
    // 2^22 x 2^21 pixels of 2^21 bytes: 2^64 bytes, 0 in 64-bit arithmetic.
    wrapping.replace(21, 12, std::string("\0\0\x40\0\0\0\x20\0\0\0\x20\0", 12));
    // Only the level count changes; the file still holds a single level.
    many[16] = char(200);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not the magic", "PYRA" + good.substr(4)},
        {"cut inside the pixels", good.substr(0, good.size() - 1)},
        {"cut inside the header", good.substr(0, 10)},
        {"a level of width 0", zero_width},
        {"a level larger than the file", huge},
        {"a level whose size wraps to nothing", wrapping},
        {"more levels than a pyramid holds", many},
    };
    // A failed read must leave nothing half loaded: even where the header was good, as in the file
    // cut inside its pixels, no level may remain.
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ImagePyramid pyramid;
        pyramid.path = write("bad.pyr", bytes);
        EXPECT_FALSE(pyramid.read());
        EXPECT_FALSE(pyramid.is_valid());
        EXPECT_TRUE(pyramid.levels().empty());
    }
    ImagePyramid missing;
    missing.path = path("missing.pyr");
    EXPECT_FALSE(missing.read());
}

class ImagePyramidWriterTest : public HvfFixture {
protected:
    // Wraps the page messages in a job's begin and end and drives a new writer over them. The 17
    // given to init is the number that starts the file names, as in "00000017 001.pyr"; the page
    // number supplies the second part. Callers send the page's own begin and end.
    StageRun& run(const std::vector<Message*>& page_messages, bool frames = false) {
        InterfacePtr<ImagePyramidWriter> writer(new HvObject<ImagePyramidWriter>(), false);
        writer->set_id(6);
        writer->init(17, test_support::wide(folder.path()), false, frames, 0);
        stage.feed(new JobBeginMessage(1, 17, L"job"));
        for (Message* m : page_messages)
            stage.feed(m);
        stage.feed(new JobEndMessage(1, true));
        stage.run(*writer.get());
        return stage;
    }

    // Reads the file into a fresh pyramid, so the checks see what was stored. A read that fails
    // marks the test as failed but does not end it.
    ImagePyramid written(const std::string& name) {
        ImagePyramid pyramid;
        pyramid.path = path(name);
        EXPECT_TRUE(pyramid.read());
        return pyramid;
    }

    StageRun stage;
};

TEST_F(ImagePyramidWriterTest, APageAt300DpiIsPreviewedPixelForPixel) {
    // White, full black, full cyan, full yellow, and a mix.
    const Bytes line = {0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 0, 51, 102, 153, 128};
    run({page_begin(5, 2, 300.0, 1, 4), cmyk_line(line), cmyk_line(line), new PageEndMessage(1)});
    ASSERT_EQ(stage.failure(), L"");

    // One page gives one report, which carries the path of the file written for it.
    const auto news = stage.reports_of<NewPreviewPageMessage>();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0]->get_path(), path("00000017 001.pyr"));
    const ImagePyramid pyramid = written("00000017 001.pyr");
    ASSERT_EQ(level_sizes(pyramid), (std::vector<Size>{{8, 2}}));
    const PyramidLevel& level = pyramid.levels()[0];
    for (const int32_t row : {0, 1}) {
        EXPECT_EQ(pixel(level, row, 0), (Bytes{255, 255, 255}));
        // Black alone leaves 255 - 0.8 x 255 = 51, so full black is a dark grey and not 0.
        EXPECT_EQ(pixel(level, row, 1), (Bytes{51, 51, 51}));
        // Pixels are stored blue, green, red: cyan ink takes away red, the last byte, and yellow
        // ink takes away blue, the first.
        EXPECT_EQ(pixel(level, row, 2), (Bytes{255, 255, 0}));
        EXPECT_EQ(pixel(level, row, 3), (Bytes{0, 255, 255}));
        // k = 255 - 0.8 x 128 = 152 (cut), then 152 x (255 - ink) / 255.
        EXPECT_EQ(pixel(level, row, 4), (Bytes{60, 91, 121}));
        EXPECT_EQ(pixel(level, row, 5), (Bytes{255, 255, 255})) << "padding";
    }
    const auto lines = stage.passed_of<ImageLineMessage>();
    ASSERT_EQ(lines.size(), 2u);
    // The buffer carries no length, so the number of bytes to compare comes from the line that was
    // sent: 5 pixels of 4 inks, 20 bytes.
    const ImageData::Buffer passed = lines[0]->take_cmyk();
    EXPECT_EQ(Bytes(passed.get(), passed.get() + line.size()), line) << "the lines pass unchanged";
}

TEST_F(ImagePyramidWriterTest, EachPreviewRowAveragesAGroupOfLinesAndTheRestIsDropped) {
    // 600 dpi: groups of 3 x 3 pixels; 7 x 7 gives 2 x 2 preview pixels.
    std::vector<Message*> messages = {page_begin(7, 7, 600.0, 2, 1)};
    // The lines hold 0, 10, 20, 30, 40, 50 and then 250. The last stands out on purpose: mixed
    // into the second group it would pull that average far from 40.
    for (uint8_t i = 0; i < 7; ++i)
        messages.push_back(gray_line(Bytes(7, i == 6 ? 250 : uint8_t(i * 10))));
    messages.push_back(new PageEndMessage(1));
    run(messages);
    ASSERT_EQ(stage.failure(), L"");
    const ImagePyramid pyramid = written("00000017 002.pyr");
    ASSERT_EQ(level_sizes(pyramid), (std::vector<Size>{{4, 2}}));
    const PyramidLevel& level = pyramid.levels()[0];
    EXPECT_EQ(pixel(level, 0, 1), (Bytes{245, 245, 245})) << "lines 0 to 2: 10 on average";
    EXPECT_EQ(pixel(level, 1, 0), (Bytes{215, 215, 215}))
        << "lines 3 to 5, the last whole group: 40";
    EXPECT_EQ(pixel(level, 1, 2), (Bytes{255, 255, 255})) << "padding";
}

TEST_F(ImagePyramidWriterTest, APageSmallerThanTheFactorStillHasOnePixel) {
    // At this resolution a group is larger than the page, so the average is taken over the pixels
    // that exist: (100 + 200) / 2 = 150. Dividing by a whole group's area would give a paler
    // result.
    run({page_begin(2, 2, 1200.0, 1, 1), gray_line({100, 200}), gray_line({100, 200}),
         new PageEndMessage(1)});
    ASSERT_EQ(stage.failure(), L"");
    const ImagePyramid pyramid = written("00000017 001.pyr");
    ASSERT_EQ(level_sizes(pyramid), (std::vector<Size>{{4, 1}}));
    EXPECT_EQ(pixel(pyramid.levels()[0], 0, 0), (Bytes{105, 105, 105})) << "255 - 150";
}

TEST_F(ImagePyramidWriterTest, AFrameIsAveragedAndPassedOn) {
    // The frame gets pointers into these four planes, so they must stay alive while the stage
    // runs. Only cyan is inked, which gives 255, 255, 0 in blue, green, red order.
    Bytes c(4, 255), m(4, 0), y(4, 0), k(4, 0);
    run({page_begin(2, 2, 300.0, 1, 4),
         new ImageFrameMessage(1, {2, 2, 2, 4, false}, nullptr, 0,
                               {c.data(), m.data(), y.data(), k.data()}),
         new PageEndMessage(1)},
        true);
    ASSERT_EQ(stage.failure(), L"");
    EXPECT_EQ(stage.passed_of<ImageFrameMessage>().size(), 1u);
    EXPECT_EQ(pixel(written("00000017 001.pyr").levels()[0], 1, 1), (Bytes{255, 255, 0}));
}

TEST_F(ImagePyramidWriterTest, SeparatedAndRgbPagesEndTheStage) {
    // Each mode gets its own StageRun and writer, so the failure of one round cannot be taken for
    // that of the next. No page or job end is sent, since the page's begin alone must end the
    // stage.
    for (const auto& [mode, error] : std::vector<std::pair<int32_t, std::wstring>>{
             {8, L"Cannot handle separated data"}, {2, L"Cannot handle non-CMYK data"}}) {
        SCOPED_TRACE(mode);
        StageRun one;
        InterfacePtr<ImagePyramidWriter> writer(new HvObject<ImagePyramidWriter>(), false);
        writer->init(17, test_support::wide(folder.path()), false, false, 0);
        one.feed(new JobBeginMessage(1, 17, L"job"));
        one.feed(page_begin(2, 1, 300.0, 1, mode));
        one.run(*writer.get());
        EXPECT_EQ(one.failure(), error);
        // The mode is refused before an output file is created, so no empty preview stays behind.
        EXPECT_TRUE(fs::is_empty(folder.path()));
    }
}

} // namespace
