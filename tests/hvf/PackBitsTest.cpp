// PackBits rows: coded bytes from the format's rules, decoding bounded by
// both ends, and the server's strip compression around them.
#include "hvf/PackBits.h"

#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "hvf/RLECompression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes repeat(size_t count, uint8_t value) {
    return Bytes(count, value);
}

// count bytes without three equal neighbours: 0, 1, 2, 0, 1, 2, ...
Bytes no_runs(size_t count) {
    // No two neighbours are equal, so the encoder finds no run and must write literals throughout.
    Bytes b(count);
    for (size_t i = 0; i < count; ++i)
        b[i] = uint8_t(i % 3);
    return b;
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The encoder moves both pointers: src must end at the row's end, and the distance dst has covered
// is the coded length. The extra byte keeps the buffer from being empty even if the largest size
// for an empty row is 0.
Bytes encoded(const Bytes& row) {
    Bytes out(size_t(packbits_max_row_size(int32_t(row.size()))) + 1);
    const uint8_t* src = row.data();
    uint8_t* dst = out.data();
    packbits_encode(src, dst, int32_t(row.size()));
    EXPECT_EQ(src, row.data() + row.size());
    out.resize(size_t(dst - out.data()));
    return out;
}

// The coding is compared byte for byte, so another split into runs and literals fails even if it
// decodes to the same row.
struct EncodeCase {
    const char* name;
    Bytes row;
    Bytes coded;
};

// A literal of n bytes starts with n - 1, a run of n with 257 - n: 3 equal bytes give 0xFE, 128
// give 0x81. 200 equal bytes are a run of 128 and one of 72, and 257 - 72 = 185 = 0xB9. A run
// needs three bytes, so the last two of a row, when no run covers them, form a literal of their
// own: 1, 2, 3 becomes literals of one and two.
TEST(PackBits, RowsCodeAsTheFormatSays) {
    const Bytes literal_128 = joined({{127}, no_runs(128)});
    const std::vector<EncodeCase> cases = {
        {"empty row", {}, {}},
        {"one byte", {9}, {0, 9}},
        {"two equal bytes are a literal", {5, 5}, {1, 5, 5}},
        {"three equal bytes are a run", {5, 5, 5}, {0xFE, 5}},
        {"five equal bytes", repeat(5, 7), {0xFC, 7}},
        {"three different bytes", {1, 2, 3}, {0, 1, 1, 2, 3}},
        {"a run after a literal", {1, 2, 4, 4, 4, 4}, {1, 1, 2, 0xFD, 4}},
        {"a run of 128", repeat(128, 3), {0x81, 3}},
        {"a run of 129 leaves a literal of one", repeat(129, 3), {0x81, 3, 0, 3}},
        {"200 equal bytes", repeat(200, 8), {0x81, 8, 0xB9, 8}},
        {"130 bytes without runs", no_runs(130), joined({literal_128, {1, 2, 0}})},
        {"a run ending two before the end", joined({repeat(4, 6), {1, 2}}), {0xFD, 6, 1, 1, 2}},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encoded(c.row), c.coded);
    }
}

TEST(PackBits, TheWorstCaseFitsTheLargestSize) {
    // The widths lie around the limit of 128 bytes a literal, where one more count byte is needed.
    // For 1000 the first 998 bytes take 8 literals and the last two another, so 1000 + 9 = 1009
    // bytes.
    for (const int32_t width : {1, 2, 3, 127, 128, 129, 130, 255, 256, 257, 1000}) {
        SCOPED_TRACE(width);
        EXPECT_LE(int32_t(encoded(no_runs(size_t(width))).size()), packbits_max_row_size(width));
    }
}

TEST(PackBits, DecodingGivesBackEveryRow) {
    // The fixed seed gives the same rows on each run, so a width that fails can be reproduced.
    std::mt19937 random(17);
    for (int32_t width = 1; width <= 400; ++width) {
        // Stretches of noise and of runs of every length, a third of them
        // as short as a glyph's strokes.
        Bytes row(static_cast<size_t>(width));
        // The inner loop advances i. Stretches reach 20 or 140 bytes, the longer ones passing the
        // limit of 128, and the minimum with what is left keeps the last one inside the row.
        for (size_t i = 0; i < row.size();) {
            const size_t longest = random() % 3 == 0 ? 20 : 140;
            const size_t stretch = std::min<size_t>(1 + random() % longest, row.size() - i);
            const bool run = random() % 2 == 0;
            const auto value = uint8_t(random());
            for (size_t k = 0; k < stretch; ++k, ++i)
                row[i] = run ? value : uint8_t(random());
        }
        const Bytes coded = encoded(row);
        // The spare bytes hold a marker, so a decoder that writes past the width is noticed.
        Bytes decoded(row.size() + 4, 0xEE);
        const uint8_t* src = coded.data();
        uint8_t* dst = decoded.data();
        ASSERT_TRUE(packbits_decode(src, coded.data() + coded.size(), dst, width)) << width;
        EXPECT_EQ(src, coded.data() + coded.size()) << width;
        EXPECT_EQ(dst, decoded.data() + width);
        EXPECT_EQ(Bytes(decoded.begin(), decoded.begin() + width), row) << width;
        EXPECT_EQ(decoded[size_t(width)], 0xEE) << "nothing past the row";
    }
}

// The row is the whole output expected, including the zeros that stand for what the data lacked;
// complete is the decoder's return value.
struct DecodeCase {
    const char* name;
    Bytes coded;
    int32_t width;
    bool complete;
    Bytes row;
    size_t read; // coded bytes consumed
};

TEST(PackBits, DecodingStopsAtTheEndOfTheDataAndOfTheRow) {
    // A count cut by the row is still consumed whole: the literal of 4 in a row of 2 takes 5 coded
    // bytes, which leaves src at the next count, 0xFE. 0x80 follows the same sum as the other
    // runs, 257 - 128 = 129, where common PackBits readers skip it; the encoder codes 129 equal
    // bytes as 128 and 1 instead.
    const std::vector<DecodeCase> cases = {
        {"a run cut by the row", {0x81, 4}, 3, true, {4, 4, 4}, 2},
        {"a literal cut by the row skips its bytes", {3, 1, 2, 3, 4, 0xFE, 9}, 2, true, {1, 2}, 5},
        {"data ends in a literal", {3, 1, 2}, 4, false, {1, 2, 0, 0}, 3},
        {"data ends after a run's count", {0xFE}, 3, false, {0, 0, 0}, 1},
        {"no data at all", {}, 2, false, {0, 0}, 0},
        {"-128 repeats 129 times", {0x80, 5}, 130, false, joined({repeat(129, 5), {0}}), 2},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes row(size_t(c.width) + 1, 0xEE);
        const uint8_t* src = c.coded.data();
        uint8_t* dst = row.data();
        EXPECT_EQ(packbits_decode(src, c.coded.data() + c.coded.size(), dst, c.width), c.complete);
        EXPECT_EQ(size_t(src - c.coded.data()), c.read);
        // dst reaches the row's end even when the data runs out, because the rest is filled with
        // zeros.
        EXPECT_EQ(dst, row.data() + c.width);
        EXPECT_EQ(Bytes(row.begin(), row.begin() + c.width), c.row);
        EXPECT_EQ(row.back(), 0xEE);
    }
}

TEST(PackBits, ACmykRowIsFourRowsInTheOrderCMYK) {
    // C constant, the others without runs.
    const int32_t width = 6;
    Bytes pixels;
    for (int32_t p = 0; p < width; ++p)
        pixels.insert(pixels.end(),
                      {200, uint8_t(p % 3), uint8_t(10 + p % 3), uint8_t(20 + p % 3)});
    // The work buffer has room for the four planes, width bytes each, between the interleaved
    // pixels and their coded form.
    Bytes coded(64), work(static_cast<size_t>(width) * 4);
    uint8_t* dst = coded.data();
    packbits_encode_cmyk(pixels.data(), dst, work.data(), width);
    coded.resize(size_t(dst - coded.data()));
    const Bytes expected = {0xFB, 200,                         // C: a run of 6
                            3,    0,   1,  2,  0,  1, 1,  2,   // M: literals of 4 and 2
                            3,    10,  11, 12, 10, 1, 11, 12,  // Y
                            3,    20,  21, 22, 20, 1, 21, 22}; // K
    EXPECT_EQ(coded, expected);

    Bytes row(pixels.size());
    const uint8_t* src = coded.data();
    EXPECT_TRUE(
        packbits_decode_cmyk(src, coded.data() + coded.size(), row.data(), work.data(), width));
    EXPECT_EQ(row, pixels);
}

// A CMYK row's planes coded one after another, and the pixels they make.
TEST(PackBits, CmykRowsOfRunsOnlyDecodeAsTheirPlanesSay) {
    const int32_t width = 300; // three runs a plane: 128, 128, 44
    struct RowCase {
        const char* name;
        std::vector<Bytes> planes;
    };
    // The value changes at pixel 150, inside the plane, so this plane cannot be treated as a
    // single value as the plain ones could.
    const Bytes two_runs = joined({repeat(150, 0), repeat(150, 5)});
    const std::vector<RowCase> cases = {
        {"paper white", {repeat(300, 0), repeat(300, 0), repeat(300, 0), repeat(300, 0)}},
        {"a value a plane", {repeat(300, 1), repeat(300, 2), repeat(300, 3), repeat(300, 255)}},
        {"a plane of two runs' values", {repeat(300, 0), repeat(300, 0), two_runs, repeat(300, 0)}},
        {"a plane of literals", {repeat(300, 9), no_runs(300), repeat(300, 9), repeat(300, 9)}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes coded;
        // Nothing separates the coded planes: the decoder knows that one has ended only by having
        // counted 300 bytes.
        for (const Bytes& plane : c.planes) {
            const Bytes one = encoded(plane);
            coded.insert(coded.end(), one.begin(), one.end());
        }
        // The next row's first byte follows: decoding stops before it.
        coded.push_back(0x42);
        // The expected pixels take byte p of each plane in turn, C, M, Y, K.
        Bytes expected;
        for (int32_t p = 0; p < width; ++p)
            for (const Bytes& plane : c.planes)
                expected.push_back(plane[size_t(p)]);
        Bytes row(expected.size() + 1, 0xEE), work(expected.size());
        const uint8_t* src = coded.data();
        EXPECT_TRUE(
            packbits_decode_cmyk(src, coded.data() + coded.size(), row.data(), work.data(), width));
        EXPECT_EQ(Bytes(row.begin(), row.end() - 1), expected);
        EXPECT_EQ(row.back(), 0xEE);
        // src must stop on the extra byte, where the next row would begin.
        EXPECT_EQ(src, coded.data() + coded.size() - 1);
    }
    // A run cut by the row's end is taken whole, as a row of any other kind.
    const Bytes long_runs = {0x81, 5, 0x81, 6, 0x81, 7, 0x81, 8};
    // For a width of 2 each run of 128 gives two bytes and its other 126 are dropped, not carried
    // into the next plane.
    Bytes row(8), work(8);
    const uint8_t* src = long_runs.data();
    EXPECT_TRUE(
        packbits_decode_cmyk(src, long_runs.data() + long_runs.size(), row.data(), work.data(), 2));
    EXPECT_EQ(row, (Bytes{5, 6, 7, 8, 5, 6, 7, 8}));
    EXPECT_EQ(src, long_runs.data() + long_runs.size());
    // Runs that end before the row does: what the data lacks is 0.
    src = long_runs.data();
    // Six bytes hold the runs of C, M and Y but not of K. The row still has K = 8 from the call
    // before, so the zeros show that the missing plane is written and not just left alone.
    EXPECT_FALSE(packbits_decode_cmyk(src, long_runs.data() + 6, row.data(), work.data(), 2));
    EXPECT_EQ(row, (Bytes{5, 6, 7, 0, 5, 6, 7, 0}));
}

TEST(PackBits, AnRgbRowDecodesIntoThreeBytePixels) {
    // The second plane comes as literals of one and two bytes, so the decoder must go on through
    // several counts until a plane is full.
    const Bytes coded = {0xFE, 1, 0, 2, 1, 2, 2, 0xFE, 3};
    Bytes row(9), work(9);
    const uint8_t* src = coded.data();
    EXPECT_TRUE(packbits_decode_rgb(src, coded.data() + coded.size(), row.data(), work.data(), 3));
    EXPECT_EQ(row, (Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3}));

    src = coded.data();
    // Four bytes give the whole first plane and one byte of the second, so only the first pixel
    // has its second value and the third plane is all 0.
    EXPECT_FALSE(packbits_decode_rgb(src, coded.data() + 4, row.data(), work.data(), 3));
    EXPECT_EQ(row, (Bytes{1, 2, 0, 1, 0, 0, 1, 0, 0})) << "what the data lacks is 0";
}

TEST(RLECompression, StripsAreSizedForOneMiBAndTheWorstCase) {
    const InterfacePtr<IHvCompression> rle(new HvObject<RLECompression>(), false);
    // The strip is sized by uncompressed bytes, rounded down: 1048576 / (1000 x 4) = 262.1 gives
    // 262, and 1048576 / 7000 = 149.8 gives 149. A width of 0 gives 0 lines instead of a division
    // by zero.
    EXPECT_EQ(rle->GetLinesPerStrip(1000, 4), 262);
    EXPECT_EQ(rle->GetLinesPerStrip(7000, 1), 149);
    EXPECT_EQ(rle->GetLinesPerStrip(0, 4), 0);
    // Each plane of each line is allowed its worst case, 1009 bytes for 1000 pixels, so the output
    // buffer may need more than 1 MiB.
    EXPECT_EQ(rle->GetMaxSize(1000, 4, 262), 262 * 4 * (1000 + 8 + 1));
    EXPECT_EQ(rle->GetDataSize(), 0);
    EXPECT_TRUE(InterfacePtr<IHvUnknown>(rle.get()).query<IHvCompression>());

    // Two lines of grey and the same lines as CMYK, coded into one strip.
    Bytes a = {1, 1, 1, 1}, b = {1, 2, 3, 4};
    uint8_t* lines[2] = {a.data(), b.data()};
    Bytes out(size_t(rle->GetMaxSize(4, 1, 2)));
    int32_t length = -1;
    // The first line is a run of 4, two bytes; the second has no run and splits into two literals
    // of 2, six bytes. The total is both returned and stored in length.
    EXPECT_EQ(rle->CompressGray(4, 2, lines, out.data(), &length), 8);
    EXPECT_EQ(length, 8);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), (Bytes{0xFD, 1, 1, 1, 2, 1, 3, 4}));
    // The same object now goes from grey to CMYK, so it is prepared for the new layout first.
    ASSERT_TRUE(rle->Prepare(1, 4, 1));
    uint8_t* pixel[1] = {b.data()};
    // The four bytes of b are now one pixel. Each plane is a single byte, coded as a literal of
    // one, so the strip takes 4 x 2 = 8 bytes and fits the buffer sized for the grey lines.
    EXPECT_EQ(rle->CompressCMYK(1, 1, pixel, out.data(), &length), 8);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), (Bytes{0, 1, 0, 2, 0, 3, 0, 4}));
}

} // namespace
