// A press page written in pieces of any size comes back from libtiff row
// for row, over many strips, with the rows it was not given blank; packed on
// a pool of threads it is the same file, byte for byte, as packed on one;
// a strip is a zlib stream zlib itself unpacks to its rows, checksum and
// all, a strip of one value too when its stream is kept.

#include "TiffPage.h"
#include "StripPool.h"

#include "hvf/PackBits.h"

#include "support/ProgramFolder.h"
#include "support/TiffImage.h"

#include <gtest/gtest.h>

#include <tiffio.h>
#include <zlib.h>

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using virtual_press::PageFormat;
using virtual_press::TiffPageWriter;

struct PieceCase {
    const char* name;
    int32_t samples;
    int32_t rows_given; // of the page's height
    int32_t piece_rows; // rows per write
};

class TiffPageTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(TiffPageTest, ReadsBackAsWrittenWithTheRestBlank) {
    const PieceCase c = GetParam();
    test_support::ScopedProgramFolder folder;
    const std::string path = (folder / "page.tif").string();
    // Rows of a few hundred bytes, so that the page spans many strips.
    const PageFormat format{301, 2500, c.samples, 600, 600};
    const size_t row_bytes = size_t(format.width) * size_t(c.samples);
    std::vector<uint8_t> rows(row_bytes * size_t(c.rows_given));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = uint8_t((i * 7 + i / row_bytes * 13) % 251);
    {
        TiffPageWriter writer(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), path, format);
        for (int32_t row = 0; row < c.rows_given; row += c.piece_rows)
            writer.write_rows(rows.data() + size_t(row) * row_bytes,
                              std::min(c.piece_rows, c.rows_given - row));
        writer.finish();
    }
    const test_support::TiffImage image = test_support::read_tiff(path);
    ASSERT_EQ(image.width, uint32_t(format.width));
    ASSERT_EQ(image.height, uint32_t(format.height));
    ASSERT_EQ(image.samples, c.samples);
    ASSERT_EQ(image.pixels.size(), row_bytes * size_t(format.height));
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), image.pixels.begin())) << "the rows given";
    EXPECT_TRUE(std::all_of(image.pixels.begin() + std::ptrdiff_t(rows.size()), image.pixels.end(),
                            [](uint8_t v) { return v == 0; }))
        << "the rows not given carry no ink";
}

INSTANTIATE_TEST_SUITE_P(Pieces, TiffPageTest,
                         ::testing::Values(PieceCase{"cmyk_row_by_row", 4, 2500, 1},
                                           PieceCase{"cmyk_in_uneven_pieces", 4, 2500, 377},
                                           PieceCase{"grey_in_one_piece", 1, 2500, 2500},
                                           PieceCase{"rgb_cut_short", 3, 1234, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<uint8_t> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A CMYK page of flat ink, gradients and noise over a dozen strips, the
// last one short.
const PageFormat busy_format{1000, 700, 4, 400, 400};

std::vector<uint8_t> busy_rows() {
    std::vector<uint8_t> rows(size_t(busy_format.width) * 4 * size_t(busy_format.height));
    uint32_t noise = 12345;
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t x = i / 4 % size_t(busy_format.width), y = i / 4 / size_t(busy_format.width);
        noise = noise * 1103515245u + 12345u;
        switch (i % 4) {
        case 0:
            rows[i] = uint8_t(x * 255 / size_t(busy_format.width));
            break;
        case 1:
            rows[i] = y > 300 && y < 500 ? 200 : 0;
            break;
        case 2:
            rows[i] = x > 600 ? uint8_t(noise >> 24) : 0;
            break;
        default:
            rows[i] = uint8_t(y % 7 == 0 ? 255 : 0);
            break;
        }
    }
    return rows;
}

std::vector<uint8_t> written_by_pool(const std::string& path, virtual_press::StripPool& pool,
                                     const std::vector<uint8_t>& rows) {
    TiffPageWriter writer(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), path, busy_format,
                          pool);
    // Pieces that end mid-strip.
    const int32_t piece = 37;
    for (int32_t row = 0; row < busy_format.height; row += piece)
        writer.write_rows(rows.data() + size_t(row) * writer.row_bytes(),
                          std::min(piece, busy_format.height - row));
    writer.finish();
    return bytes_of(path);
}

// The rows libtiff reads back from the file at path.
void expect_rows(const std::string& path, const std::vector<uint8_t>& rows, const char* what) {
    const test_support::TiffImage image = test_support::read_tiff(path);
    EXPECT_TRUE(image.pixels == rows) << what << ": the file does not read back as its rows";
}

void expect_same_bytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& expected,
                       const char* what) {
    const auto [g, e] = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    EXPECT_TRUE(g == got.end() && e == expected.end())
        << what << ": the files differ from byte " << (g - got.begin()) << " (" << got.size()
        << " against " << expected.size() << " bytes)";
}

TEST(TiffPagePoolTest, ThePoolWritesTheFileOneThreadWrites) {
    test_support::ScopedProgramFolder folder;
    const std::string path = (folder / "page.tif").string();
    const std::vector<uint8_t> rows = busy_rows();
    virtual_press::StripPool alone(0);
    const std::vector<uint8_t> by_one = written_by_pool(path, alone, rows);
    expect_rows(path, rows, "one thread");
    virtual_press::StripPool three(3);
    expect_same_bytes(written_by_pool(path, three, rows), by_one, "three threads");
    expect_rows(path, rows, "three threads");
}

// The busy page as the page store codes it: strips of rows_per_strip rows,
// the last one short, each line four PackBits rows.
std::vector<std::vector<uint8_t>> coded_strips(const std::vector<uint8_t>& rows,
                                               int32_t rows_per_strip) {
    const int32_t width = busy_format.width;
    const size_t row_bytes = size_t(width) * 4;
    std::vector<uint8_t> work(static_cast<size_t>(width));
    std::vector<std::vector<uint8_t>> strips;
    for (int32_t first = 0; first < busy_format.height; first += rows_per_strip) {
        const int32_t lines = std::min(rows_per_strip, busy_format.height - first);
        std::vector<uint8_t> coded(size_t(lines) * 4 * size_t(packbits_max_row_size(width)));
        uint8_t* end = coded.data();
        for (int32_t line = first; line < first + lines; ++line)
            packbits_encode_cmyk(rows.data() + size_t(line) * row_bytes, end, work.data(), width);
        coded.resize(size_t(end - coded.data()));
        strips.push_back(std::move(coded));
    }
    return strips;
}

// Strips handed over as the page store coded them are decoded by whoever
// packs them: the file reads back as the rows, in strips of the stored
// strips' rows, the same bytes on one thread as on three.
TEST(TiffPagePoolTest, CodedStripsMakeTheFileOfTheirRows) {
    test_support::ScopedProgramFolder folder;
    const std::string path = (folder / "page.tif").string();
    const std::vector<uint8_t> rows = busy_rows();
    const int32_t stored_rows = 48; // fourteen strips and a short one
    const std::vector<std::vector<uint8_t>> strips = coded_strips(rows, stored_rows);
    std::vector<uint8_t> by_one;
    for (const unsigned threads : {0u, 3u}) {
        virtual_press::StripPool pool(threads);
        {
            TiffPageWriter writer(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), path,
                                  busy_format, pool, uint32_t(stored_rows));
            ASSERT_EQ(writer.rows_per_strip(), uint32_t(stored_rows));
            for (const std::vector<uint8_t>& coded : strips)
                writer.write_coded_strip(
                    coded, std::min(stored_rows, busy_format.height - writer.rows_written()));
            writer.finish();
        }
        const char* what = threads == 0 ? "one thread" : "three";
        expect_rows(path, rows, what);
        if (threads == 0)
            by_one = bytes_of(path);
        else
            expect_same_bytes(bytes_of(path), by_one, what);
    }
}

// A stored strip whose coded rows end early fails the page with its number;
// one that does not fit the page's strips is refused as it comes.
TEST(TiffPagePoolTest, ADamagedStoredStripFailsThePage) {
    test_support::ScopedProgramFolder folder;
    const std::string path = (folder / "page.tif").string();
    const std::vector<uint8_t> rows = busy_rows();
    const int32_t stored_rows = 100;
    std::vector<std::vector<uint8_t>> strips = coded_strips(rows, stored_rows);
    strips[2].resize(strips[2].size() / 2);
    for (const unsigned threads : {0u, 3u}) {
        virtual_press::StripPool pool(threads);
        TiffPageWriter writer(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), path,
                              busy_format, pool, uint32_t(stored_rows));
        try {
            for (const std::vector<uint8_t>& coded : strips)
                writer.write_coded_strip(coded, stored_rows);
            writer.finish();
            ADD_FAILURE() << "a damaged strip went through";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Strip 2 of the page could not be read"),
                      std::string::npos)
                << e.what();
        }
    }
    virtual_press::StripPool alone(0);
    TiffPageWriter writer(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), path, busy_format,
                          alone, uint32_t(stored_rows));
    EXPECT_THROW(writer.write_coded_strip(strips[0], 30), std::runtime_error) << "a short strip";
    EXPECT_THROW(writer.write_coded_strip({}, 0), std::runtime_error) << "a strip of no rows";
    writer.write_coded_strip(strips[0], stored_rows);
    writer.write_rows(rows.data() + size_t(stored_rows) * writer.row_bytes(), 1);
    EXPECT_THROW(writer.write_coded_strip(strips[1], stored_rows), std::runtime_error)
        << "a strip after rows written otherwise";
}

TEST(TiffPagePoolTest, AnAbandonedPageLeavesThePoolToTheNext) {
    test_support::ScopedProgramFolder folder;
    const std::string path = (folder / "page.tif").string();
    const std::vector<uint8_t> rows = busy_rows();
    virtual_press::StripPool pool(2);
    {
        // Strips still in flight when the page is dropped.
        TiffPageWriter writer(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), path,
                              busy_format, pool);
        writer.write_rows(rows.data(), busy_format.height / 2);
    }
    const std::vector<uint8_t> whole = written_by_pool(path, pool, rows);
    virtual_press::StripPool alone(0);
    expect_same_bytes(whole, written_by_pool(path, alone, rows), "after an abandoned page");
}

// Bytes of every kind a strip holds: paper white, full ink, and noise, which
// does not pack at all; lengths about deflate's stored blocks of 65,535 bytes.
std::vector<uint8_t> strip_bytes(char kind, size_t size) {
    std::vector<uint8_t> bytes(size, kind == 'w' ? 0 : 0xff);
    uint32_t seed = 3;
    if (kind == 'n')
        for (uint8_t& b : bytes)
            b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    return bytes;
}

// The rows zlib unpacks the stream to, checking its frame and its checksum.
std::vector<uint8_t> unpacked(const std::vector<uint8_t>& stream, size_t size) {
    std::vector<uint8_t> rows(size + 1);
    uLongf length = uLongf(rows.size());
    EXPECT_EQ(uncompress(rows.data(), &length, stream.data(), uLong(stream.size())), Z_OK);
    rows.resize(length);
    return rows;
}

TEST(StripPackingTest, AStripIsAZlibStreamOfItsRows) {
    virtual_press::StripPool::Packer packer;
    for (const char kind : {'w', 'f', 'n'})
        for (const size_t size : {0, 1, 5553, 65535, 65536, 262144, 1000003}) {
            const std::vector<uint8_t> rows = strip_bytes(kind, size);
            std::vector<uint8_t> packed;
            ASSERT_TRUE(packer.pack(rows, packed)) << kind << ", " << size << " bytes";
            EXPECT_EQ(unpacked(packed, size), rows) << kind << ", " << size << " bytes";
        }
}

// A packer hands out the stream of the last strip of one value again: only
// for the same value and length, and the same stream a packer that never
// saw the strip makes.
TEST(StripPackingTest, AStripOfOneValueIsPackedAsAfreshEveryTime) {
    struct Turn {
        uint8_t value;
        size_t size;
    };
    const Turn turns[] = {{0, 262144}, {0, 262144}, {0xff, 262144}, {0, 262144},
                          {0, 5553},   {0, 262144}, {7, 1},         {7, 2}};
    virtual_press::StripPool::Packer packer;
    for (const Turn& turn : turns) {
        const std::vector<uint8_t> rows(turn.size, turn.value);
        std::vector<uint8_t> packed, afresh;
        ASSERT_TRUE(packer.pack(rows, packed));
        ASSERT_TRUE(virtual_press::StripPool::Packer().pack(rows, afresh));
        EXPECT_EQ(packed, afresh) << int(turn.value) << " x " << turn.size;
        EXPECT_EQ(unpacked(packed, turn.size), rows) << int(turn.value) << " x " << turn.size;
        // A strip that differs in its last byte only is packed afresh.
        std::vector<uint8_t> almost = rows;
        almost.back() ^= 1;
        ASSERT_TRUE(packer.pack(almost, packed));
        EXPECT_EQ(unpacked(packed, turn.size), almost) << "the same strip but its last byte";
    }
}

} // namespace
