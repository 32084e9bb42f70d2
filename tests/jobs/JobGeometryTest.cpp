// Where a job's page lands on the sheet: fitting and fixed scales, automatic
// rotation, clipping at the imageable area, and the fit into a display
// rectangle. Expected rectangles are worked out by hand from the PPD's points
// at 100 dots per inch; the PPD's imageable area runs bottom-up, so the
// imageable rectangle's top lies below its bottom.
#include "JobFixture.h"
#include "PrinterTypeStub.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets a failed comparison print the four edges. It stands outside job_test because GoogleTest
// finds it through the namespace of PixelRect.
inline std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace job_test {
namespace {

class JobGeometryTest : public JobFixture {
protected:
    // PPD sizes are points, 72 to the inch, so 18 points become 25 pixels at 100 dots per inch and
    // Letter's 612 x 792 become 850 x 1100.
    JobGeometryTest() {
        // Letter with an 8 x 10.5 inch area; Tabloid with a 10 x 16 inch area.
        printer.type.ppd().sizes = {{"Letter", 612, 792, 18, 18, 594, 774},
                                    {"Tabloid", 792, 1224, 18, 18, 738, 1170}};
        settings.printer_type_name = L"Test Press";
        settings.resolution_x = settings.resolution_y = 100;
        settings.scale = 1.0;
    }

    // The fields start at values a placed page does not give, so one that was not written stands
    // out.
    struct Result {
        bool placed = false;
        PixelRect paper{-1, -1, -1, -1}, imageable{-1, -1, -1, -1}, image{-1, -1, -1, -1},
            full{-1, -1, -1, -1};
        double scale = -1;
        int32_t rotated = -1;
        bool clipped = true;
    };
    Result place(double width, double height, const PixelRect* box = nullptr) {
        Job job = new_job();
        job.page_size_known = true;
        job.width_inches = width;
        job.height_inches = height;
        Result r;
        // With a box, the paper rectangle goes in as the display area and comes out as the paper
        // fitted into it; the last argument of the call says which way it is used.
        if (box != nullptr)
            r.paper = *box;
        r.placed = job.get_page_geometry(settings, r.paper, r.imageable, r.image, r.full, r.scale,
                                         r.rotated, r.clipped, box != nullptr);
        return r;
    }

    ScopedPrinterType printer;
    JobSettings settings;
};

TEST_F(JobGeometryTest, ScaleToFitTurnsThePageWhenThatFitsLarger) {
    settings.page_size = L"Letter";
    settings.scale_to_fit = true;
    settings.rotation = 3;
    const Result r = place(17, 11);
    ASSERT_TRUE(r.placed);
    // Upright, 17 inches across 8 allow a scale of 0.47; turned, they run down 10.5 and allow
    // 0.618, which wins. The image is then 11 x 0.618 = 6.79 inches across, from 25 to 704, and
    // 10.5 down, from 1075 to 2125.
    EXPECT_DOUBLE_EQ(r.scale, 10.5 / 17);
    EXPECT_EQ(r.rotated, 1);
    EXPECT_FALSE(r.clipped);
    EXPECT_EQ(r.paper, (PixelRect{0, 0, 850, 1100}));
    EXPECT_EQ(r.imageable, (PixelRect{25, 1075, 825, 25}));
    EXPECT_EQ(r.full, (PixelRect{25, 1075, 704, 2125}));
    EXPECT_EQ(r.image, r.full);

    // The area would allow 8 times, so the limit of 6 decides: 600 pixels each way. A square gains
    // nothing by turning and stays upright.
    const Result tiny = place(1, 1);
    EXPECT_EQ(tiny.scale, 6.0) << "fitting enlarges six times at most";
    EXPECT_EQ(tiny.rotated, 0);
    EXPECT_EQ(tiny.full, (PixelRect{25, 1075, 625, 1675}));
    EXPECT_FALSE(tiny.clipped) << "a fitted image is never clipped";
}

TEST_F(JobGeometryTest, FixedScaleClipsAtTheImageableArea) {
    settings.page_size = L"Tabloid";
    settings.rotation = 2;
    const Result r = place(12, 18);
    ASSERT_TRUE(r.placed);
    EXPECT_TRUE(r.clipped);
    EXPECT_EQ(r.scale, 1.0);
    // The full rectangle keeps the whole 1200 x 1800 pixels; the image is cut to the area's 1000 x
    // 1600 from the same corner.
    EXPECT_EQ(r.full, (PixelRect{25, 1625, 1225, 3425}));
    EXPECT_EQ(r.image, (PixelRect{25, 1625, 1025, 3225}));
    EXPECT_EQ(r.paper, (PixelRect{0, 0, 1100, 1700}));
}

TEST_F(JobGeometryTest, AutomaticRotationAtFixedScale) {
    settings.page_size = L"Tabloid";
    settings.rotation = 3;
    // The area is 10 x 16 inches. A 15 x 9 page is too wide upright, but turned it takes 9 across
    // and 15 down. A 20 x 30 page runs over by 10 and 14 upright, by 20 and 4 turned.
    const struct {
        const char* name;
        double width, height;
        int32_t rotated;
        bool clipped;
    } cases[] = {
        {"portrait that fits both ways is turned", 4, 5, 1, false},
        {"landscape that fits both ways stays upright", 5, 4, 0, false},
        {"fits only turned", 15, 9, 1, false},
        {"fits neither way: the less cut-off way", 20, 30, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = place(c.width, c.height);
        EXPECT_EQ(r.rotated, c.rotated);
        EXPECT_EQ(r.clipped, c.clipped);
    }
    EXPECT_EQ(place(4, 5).full, (PixelRect{25, 1625, 525, 2025}))
        << "turned: the width runs down the sheet";
}

TEST_F(JobGeometryTest, FitIntoADisplayRectangleCentresThePaper) {
    settings.page_size = L"Letter";
    settings.scale_to_fit = true;
    settings.rotation = 3;
    // The box is 425 x 1100, so its width halves the 850 x 1100 paper to 425 x 550. The 550 pixels
    // left over are split evenly, which puts the top at 20 + 275 = 295.
    const PixelRect box{10, 20, 435, 1120};
    const Result r = place(17, 11, &box);
    ASSERT_TRUE(r.placed);
    EXPECT_EQ(r.paper, (PixelRect{10, 295, 435, 845}));
    EXPECT_EQ(r.imageable, (PixelRect{23, 833, 423, 309}));
    EXPECT_EQ(r.full, (PixelRect{23, 833, 363, 1358}));
    EXPECT_EQ(r.image, r.full);
}

TEST_F(JobGeometryTest, AnUnknownPageSizeTakesThePPDDefault) {
    settings.page_size = L"Nonesuch";
    // An index counted from 0, so 1 picks Tabloid.
    printer.type.ppd().default_size = 1;
    settings.rotation = 2;
    EXPECT_EQ(place(12, 18).paper, (PixelRect{0, 0, 1100, 1700}));
}

TEST_F(JobGeometryTest, NothingIsWrittenWithoutAPageSizeOrPrinterType) {
    settings.page_size = L"Letter";
    Job job = new_job();
    PixelRect untouched{1, 2, 3, 4}, a = untouched, b = untouched, c = untouched, d = untouched;
    double scale = 9;
    int32_t rotated = 9;
    bool clipped = true;
    EXPECT_FALSE(job.get_page_geometry(settings, a, b, c, d, scale, rotated, clipped, false))
        << "size not known";
    // The size is known from here on, so the second refusal can only come from the printer type.
    // The outputs are checked after both calls, and neither may have written to them.
    job.page_size_known = true;
    job.width_inches = job.height_inches = 5;
    settings.printer_type_name = L"Gone Press";
    EXPECT_FALSE(job.get_page_geometry(settings, a, b, c, d, scale, rotated, clipped, false))
        << "type not loaded";
    EXPECT_EQ(a, untouched);
    EXPECT_EQ(b, untouched);
    EXPECT_EQ(c, untouched);
    EXPECT_EQ(d, untouched);
    EXPECT_EQ(scale, 9);
    EXPECT_EQ(rotated, 9);
    EXPECT_TRUE(clipped);
}

} // namespace
} // namespace job_test
