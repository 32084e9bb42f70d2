// A press page written in pieces of any size comes back from libtiff row
// for row, over many strips, with the rows it was not given blank.

#include "TiffPage.h"

#include "support/ProgramFolder.h"
#include "support/TiffImage.h"

#include <gtest/gtest.h>

#include <fcntl.h>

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
            writer.write_rows(rows.data() + size_t(row) * row_bytes, std::min(c.piece_rows, c.rows_given - row));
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

} // namespace
