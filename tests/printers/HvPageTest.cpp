// The page object over HVF page files: what it tells of composite pages and
// pages of plates, strip sizes, stored and decoded strips, and the files it
// refuses to open.
#include "printers/HvPage.h"

#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "hvf/HvfFixture.h"
#include "printers/PageFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using print_test::expected_line;
using print_test::PageSpec;
using print_test::write_page_file;

// Opens page files written on the spot and compares what the page object answers with the
// specification that made them. A test fills a PageSpec, page_file writes it to disk, Open loads
// it, and the size and strip calls follow. Decoded reads come after Prepare, or after
// PrepareSeparation when the page is made of plates. Several tests open one file after another on
// the same object, so each Open has to replace whatever the one before it left behind.
class HvPageTest : public hvf_test::HvfFixture {
protected:
    InterfacePtr<IHvPage> page{new HvObject<HvPage>(), false};

    // The seed shapes the pixels, so a test that compares lines must hand the same seed to
    // expected_line.
    std::wstring page_file(const std::string& name, const PageSpec& spec, int32_t seed = 0) {
        const std::wstring p = path(name);
        write_page_file(p, spec, seed);
        return p;
    }
};

struct ModeCase {
    const char* name;
    int32_t mode;
    int32_t plates;
    int32_t colour_mode;
    int32_t plate_count;
};

// A composite page answers its colour count and zero plates: cmyk gives 4 and 0. A page of plates
// answers the plate count to both questions, so a colour mode of 4 alone does not tell cmyk from
// four plates.
TEST_F(HvPageTest, TellsTheColourModeAndWhetherThePageIsOfPlates) {
    const ModeCase cases[] = {
        {"grey", hvf_mode_gray, 0, 1, 0},
        {"cmyk", hvf_mode_cmyk, 0, 4, 0},
        {"four plates", hvf_mode_separations, 4, 4, 4},
        {"six plates", hvf_mode_separations, 6, 6, 6},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PageSpec spec;
        spec.mode = c.mode;
        spec.plates = c.plates;
        ASSERT_TRUE(page->Open(page_file(std::string(c.name) + ".hvf", spec).c_str()));
        EXPECT_EQ(page->GetColorMode(), c.colour_mode);
        // A successful query adds a reference, which the Release below gives back; without it the
        // page would outlive the fixture's pointer.
        auto* plates =
            static_cast<IHvPagePlates*>(page->QueryInterface(IHvPagePlates::interface_name));
        ASSERT_NE(plates, nullptr);
        EXPECT_EQ(plates->GetPlateCount(), c.plate_count);
        plates->Release();
        EXPECT_TRUE(page->HasImage());
    }
}

TEST_F(HvPageTest, AnswersSizeResolutionAndStripSizes) {
    PageSpec spec;
    spec.width = 3;
    spec.height = 100;
    spec.rows_per_strip = 32;
    spec.dpi = 600;
    ASSERT_TRUE(page->Open(page_file("p.hvf", spec).c_str()));
    int32_t width = 0;
    int32_t height = 0;
    page->GetSize(&width, &height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 100);
    double x = 0;
    double y = 0;
    EXPECT_TRUE(page->GetResolution(&x, &y));
    EXPECT_DOUBLE_EQ(x, 600);
    EXPECT_DOUBLE_EQ(y, 600);
    int32_t rows = 0;
    int32_t largest = 0;
    // The return value is the strip count: 100 rows at 32 a strip make three full strips and one
    // of 4 rows, hence 4.
    EXPECT_EQ(page->GetStripInfo(&rows, &largest), 4);
    EXPECT_EQ(rows, 32);
    EXPECT_GT(largest, 0);
    EXPECT_EQ(page->GetStripCount(), 4);
    const int32_t expected_lines[] = {32, 32, 32, 4};
    for (int32_t s = 0; s < 4; ++s) {
        int32_t lines = -1;
        int32_t bytes = -1;
        page->GetStripSize(0, s, &lines, &bytes);
        EXPECT_EQ(lines, expected_lines[s]) << "strip " << s;
        EXPECT_GT(bytes, 0);
        // The largest size bounds every strip, so one buffer of that size can hold whichever strip
        // is read.
        EXPECT_LE(bytes, largest);
    }
    EXPECT_FALSE(page->GetPageFlag());
    // Starts at 9 so that the zero expected below must have been written by the call.
    uint16_t value = 9;
    page->GetPageValue(0, &value, 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(page->GetCompressionDataSize(), 0);
}

TEST_F(HvPageTest, DecodesStripsLineForLineInTheirOwnLayout) {
    for (const int32_t mode : {hvf_mode_gray, hvf_mode_cmyk}) {
        SCOPED_TRACE(mode);
        PageSpec spec;
        spec.mode = mode;
        spec.width = 130; // a run longer than one PackBits packet
        spec.height = 5;
        spec.rows_per_strip = 2;
        ASSERT_TRUE(page->Open(page_file("m" + std::to_string(mode) + ".hvf", spec, 3).c_str()));
        ASSERT_TRUE(page->Prepare(0, 0));
        // At 130 pixels a row takes 520 bytes in cmyk and 130 in grey.
        const size_t row_bytes = size_t(spec.width) * (mode == hvf_mode_cmyk ? 4 : 1);
        for (int32_t s = 0; s < page->GetStripCount(); ++s) {
            int32_t lines = 0;
            // The last strip is short: 5 rows at 2 a strip give 2, 2 and 1. The buffer is
            // therefore sized from the strip's own line count.
            page->GetStripSize(0, s, &lines, nullptr);
            std::vector<uint8_t> rows(size_t(lines) * row_bytes);
            ASSERT_TRUE(page->ReadDecodedStrip(s, rows.data()));
            for (int32_t i = 0; i < lines; ++i) {
                const std::vector<uint8_t> want = expected_line(spec, 3, s * 2 + i);
                EXPECT_EQ(std::vector<uint8_t>(rows.begin() + i * row_bytes,
                                               rows.begin() + (i + 1) * row_bytes),
                          want)
                    << "line " << s * 2 + i;
            }
        }
    }
}

TEST_F(HvPageTest, PlatesAreSelectedAndDecodedOneByteAPixel) {
    PageSpec spec;
    spec.mode = hvf_mode_separations;
    spec.plates = 4;
    spec.height = 2;
    spec.rows_per_strip = 2;
    ASSERT_TRUE(page->Open(page_file("p.sep", spec).c_str()));
    for (int32_t plate = 0; plate < 4; ++plate) {
        SCOPED_TRACE(plate);
        // ReadDecodedStrip takes no plate number and works on the plate selected here, so this
        // call has to come first for each plate.
        ASSERT_TRUE(page->PrepareSeparation(plate, 0, 0));
        std::vector<uint8_t> rows(size_t(spec.width) * 2);
        ASSERT_TRUE(page->ReadDecodedStrip(0, rows.data()));
        EXPECT_EQ(std::vector<uint8_t>(rows.begin() + spec.width, rows.end()),
                  expected_line(spec, 0, 1, plate));

        int32_t bytes = 0;
        // ReadStrip is given no buffer length, so the stored size must be asked for beforehand,
        // for the same plate and strip.
        page->GetStripSize(plate, 0, nullptr, &bytes);
        std::vector<uint8_t> stored(static_cast<size_t>(bytes));
        ASSERT_TRUE(page->ReadStrip(plate, 0, stored.data()));
        const uint8_t* src = stored.data();
        std::vector<uint8_t> first(size_t(spec.width));
        uint8_t* dst = first.data();
        // Unpacks spec.width bytes, which is the first line of the strip; the decoded read above
        // was compared on the second line.
        EXPECT_TRUE(packbits_decode(src, stored.data() + stored.size(), dst, spec.width));
        EXPECT_EQ(first, expected_line(spec, 0, 0, plate));
    }
}

TEST_F(HvPageTest, HandsOverThePrinterCompressionBlock) {
    PageSpec spec;
    spec.printer_coded = true;
    spec.compression_data = {9, 8, 7};
    ASSERT_TRUE(page->Open(page_file("c.hvf", spec).c_str()));
    ASSERT_EQ(page->GetCompressionDataSize(), 3);
    uint8_t block[3] = {};
    EXPECT_FALSE(page->GetCompressionData(2, block)) << "a buffer too small";
    EXPECT_TRUE(page->GetCompressionData(3, block));
    EXPECT_EQ(std::vector<uint8_t>(block, block + 3), (std::vector<uint8_t>{9, 8, 7}));
}

TEST_F(HvPageTest, APageThatCannotBeReadDoesNotOpen) {
    struct Bad {
        const char* name;
        // Builds the file only when the case runs, so a failure while writing it is reported under
        // that case's trace.
        std::function<std::wstring()> make;
    };
    const auto without = [this](const std::string& name, uint16_t tag) {
        PageSpec spec;
        spec.left_out = {tag};
        return page_file(name, spec);
    };
    const Bad cases[] = {
        {"missing file", [this] { return path("absent.hvf"); }},
        {"not a page file", [this] { return write("text.hvf", "not a TIFF at all"); }},
        {"no width", [&] { return without("w.hvf", hvf_tag::image_width); }},
        {"no strip offsets", [&] { return without("o.hvf", hvf_tag::strip_offsets); }},
        {"strip tables of two lengths",
         [this] {
             PageSpec spec;
             spec.mismatched_tables = true;
             return page_file("t.hvf", spec);
         }},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the same object, and a refused file must leave it answering as an
        // empty page.
        EXPECT_FALSE(page->Open(c.make().c_str()));
        EXPECT_FALSE(page->HasImage());
        EXPECT_EQ(page->GetColorMode(), 0);
        EXPECT_EQ(page->GetStripCount(), 0);
    }
    // A page that opens after one that did not.
    ASSERT_TRUE(page->Open(page_file("good.hvf", PageSpec{}).c_str()));
    EXPECT_EQ(page->GetColorMode(), 4);
}

TEST_F(HvPageTest, APageWithoutResolutionSaysSo) {
    PageSpec spec;
    spec.left_out = {hvf_tag::x_resolution};
    ASSERT_TRUE(page->Open(page_file("r.hvf", spec).c_str()));
    // Both start at 1, so the zeros below show that a page without resolution still writes its
    // outputs while returning false.
    double x = 1;
    double y = 1;
    EXPECT_FALSE(page->GetResolution(&x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

} // namespace
