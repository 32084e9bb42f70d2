/*
 * Checks the stage that reads a page's ".sep" file, a TIFF with one IFD for each separation, and
 * turns it into a page begin, image lines with one plane per ink, and a page end. Most tests
 * describe the separations as SepIfd values, which write_sep lays out as a file; the damaged file
 * is built tag by tag. The fixture's run() then puts a whole job on an input queue, starts the
 * stage and collects its output up to the DoneMessage. The other helpers pick messages out of that
 * collection by type. A page file is deleted once it has been read and stays in place when reading
 * fails, so the tests also look at the folder.
 */
#include "printers/HVFSepsReader.h"

#include "foundation/HvObject.h"
#include "foundation/ImageMessages.h"
#include "foundation/JobMessages.h"
#include "foundation/LineBands.h"
#include "foundation/MessageQueue.h"
#include "foundation/PageMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "hvf/HVFFormat.h"
#include "hvf/PackBits.h"
#include "hvf/TIFFFile.h"
#include "support/LogFixture.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Image = std::vector<std::vector<uint8_t>>;

// One IFD of a ".sep" file: its ink name (none for a blank IFD) and ink set,
// and the rows of its separation.
struct SepIfd {
    // No name and an empty name are written alike, as a single null character.
    std::optional<std::u16string> name;
    uint16_t ink_set = 2;
    // When empty, write_sep writes lines of zeros instead; otherwise it must hold a row for every
    // line of the page.
    Image rows;
};

// A ".sep" file as the page writer lays it out: every IFD with the page's
// size, resolution and strips of rows_per_strip PackBits rows.
void write_sep(const std::wstring& path, int32_t width, int32_t lines, uint32_t rows_per_strip,
               const std::vector<SepIfd>& ifds) {
    TIFFFile file;
    file.open(path, true, true);
    // Rounds up, so a remainder gets a strip of its own: 5 lines at 2 per strip give (5 + 1) / 2 =
    // 3 strips. rows_per_strip must not be 0.
    const uint32_t strips = (uint32_t(lines) + rows_per_strip - 1) / rows_per_strip;
    for (uint32_t i = 0; i < ifds.size(); ++i) {
        const SepIfd& ifd = ifds[i];
        const auto add_long = [&](uint16_t tag, uint32_t v) {
            file.add_tag(i, tag, tiff_long, 1, &v);
        };
        const auto add_short = [&](uint16_t tag, uint16_t v) {
            file.add_tag(i, tag, tiff_short, 1, &v);
        };
        // Numerator and denominator: 6000000 / 10000 is 600 dots per inch.
        const uint32_t resolution[2] = {6000000, 10000};
        add_long(hvf_tag::image_width, uint32_t(width));
        add_long(hvf_tag::image_length, uint32_t(lines));
        add_short(hvf_tag::photometric, 0);
        add_long(hvf_tag::rows_per_strip, rows_per_strip);
        file.add_tag(i, hvf_tag::x_resolution, tiff_rational, 1, resolution);
        file.add_tag(i, hvf_tag::y_resolution, tiff_rational, 1, resolution);
        add_short(hvf_tag::resolution_unit, 2);
        add_short(hvf_tag::ink_set, ifd.ink_set);
        // The terminating null is part of the tag's count, so a name of 63 characters is written
        // as 64.
        const std::u16string name = ifd.name.value_or(u"") + u'\0';
        file.add_tag(i, hvf_tag::ink_names, tiff_wide, uint32_t(name.size()), name.data());
        std::vector<uint32_t> offsets, counts;
        for (uint32_t s = 0; s < strips; ++s) {
            std::vector<uint8_t> coded(size_t(packbits_max_row_size(width)) * rows_per_strip + 1);
            // packbits_encode moves dst past the bytes it writes, so the rows of a strip follow
            // one another and the distance from the start of the buffer is the strip's coded size.
            uint8_t* dst = coded.data();
            // The upper bound stops at the page's last line. With 5 lines and 2 per strip, strip 2
            // runs from row 4 to min(5, 6) and holds one row.
            for (uint32_t r = s * rows_per_strip;
                 r < std::min(uint32_t(lines), (s + 1) * rows_per_strip); ++r) {
                const std::vector<uint8_t> row =
                    ifd.rows.empty() ? std::vector<uint8_t>(size_t(width)) : ifd.rows[r];
                const uint8_t* src = row.data();
                packbits_encode(src, dst, width);
            }
            counts.push_back(uint32_t(dst - coded.data()));
            // Uses the size pushed just above, so the count has to be stored before the data is
            // written.
            offsets.push_back(file.write_data(counts.back(), coded.data()));
        }
        // These two tags come last because the offsets and sizes are known only after every strip
        // has been written.
        file.add_tag(i, hvf_tag::strip_offsets, tiff_long, strips, offsets.data());
        file.add_tag(i, hvf_tag::strip_byte_counts, tiff_long, strips, counts.data());
    }
    file.close();
}

// Rows of width bytes whose values tell the separation, the line and the pixel apart.
Image rows_for(int separation, int32_t width, int32_t lines) {
    Image image(static_cast<size_t>(lines));
    for (int32_t y = 0; y < lines; ++y)
        for (int32_t x = 0; x < width; ++x)
            image[size_t(y)].push_back(uint8_t(separation * 40 + y * 7 + (x % 3 == 0 ? 0 : x)));
    return image;
}

// Holds a temporary folder for the page files and the messages of the latest run. Pointers
// returned by sent_of() belong to sent, so they are valid only until the next run() clears it.
class HVFSepsReaderTest : public ::testing::Test {
protected:
    // The expected error texts are looked up in the catalogue, so it must be open before a test
    // body runs. GoogleTest's ASSERT macros cannot be used in a constructor, hence EXPECT.
    HVFSepsReaderTest() { EXPECT_TRUE(test_support::open_english_catalogue()); }

    std::wstring path(const std::string& name) const { return test_support::wide(folder_ / name); }

    // Runs the stage over one job of the page files and keeps what it sent.
    void run(const std::vector<std::wstring>& pages) {
        InterfacePtr<HVFSepsReader> stage(new HvObject<HVFSepsReader>(), false);
        InterfacePtr<MessageQueue> in(new HvObject<MessageQueue>(1 << 12), false);
        InterfacePtr<MessageQueue> out(new HvObject<MessageQueue>(1 << 12), false);
        in->put(new JobBeginMessage(0, 1, L"job"));
        int32_t number = 0;
        for (const std::wstring& page : pages) {
            // The announced page is 1 by 1 pixel, yet the first test expects 300 by 5 back, so the
            // size passed on has to come from the file.
            PageGeometry geometry{1, 1, 600, 600, {1, 0}};
            ++number;
            auto* begin = new PageBeginMessage(geometry, number, L"page " + std::to_wstring(number),
                                               1, page_colour_plates);
            begin->set_file_name(page);
            in->put(begin);
            in->put(new PageEndMessage(1));
        }
        in->put(new JobEndMessage(0, true));
        // ASSERT returns from run() alone; the calling test goes on to its own checks.
        ASSERT_TRUE(stage->start(out.get(), in.get(), nullptr).started);
        sent.clear();
        LineBandReader lines;
        // Only a DoneMessage ends the loop, so a failed job must send one too. It is kept as the
        // last entry of sent.
        do
            sent.emplace_back(lines.get(out.get()));
        while (dynamic_cast<DoneMessage*>(sent.back().get()) == nullptr);
    }

    template <class T>
    std::vector<T*> sent_of() const {
        std::vector<T*> found;
        for (const auto& m : sent)
            if (auto* t = dynamic_cast<T*>(m.get()))
                found.push_back(t);
        return found;
    }
    std::wstring failure() const {
        // Only the first exception counts, and an empty string stands for none.
        const auto failures = sent_of<ExceptionMessage>();
        return failures.empty() ? std::wstring() : failures.front()->get_text();
    }
    // Plane index of every line sent, as rows; empty rows where a line lacks it.
    Image plane_rows(int32_t index) const {
        // There is one row for each line message, even where the plane is missing, so a page
        // without the plane compares equal to an Image of that many empty rows.
        Image rows;
        for (ImageLineMessage* line : sent_of<ImageLineMessage>()) {
            ImageData::Buffer plane = line->get_separation(index);
            rows.emplace_back();
            if (plane)
                rows.back().assign(plane.get(), plane.get() + line->get_pixel_count());
        }
        return rows;
    }

    test_support::TempFolder folder_;
    std::vector<std::unique_ptr<Message>> sent;
};

} // namespace

TEST_F(HVFSepsReaderTest, TwoSpotsFollowTheProcessSeparationsAsPlanesFourAndFive) {
    // 300 pixels are more than one PackBits packet can hold, 128 bytes, so each row takes several
    // packets. Five lines in strips of two also leave a short last strip.
    const int32_t width = 300, lines = 5;
    std::vector<SepIfd> ifds = {
        {u"Cyan", 2, rows_for(0, width, lines)},   {u"Magenta", 2, rows_for(1, width, lines)},
        {u"Yellow", 2, rows_for(2, width, lines)}, {u"Black", 2, rows_for(3, width, lines)},
        {u"Spot A", 2, rows_for(4, width, lines)}, {u"Spot B", 2, rows_for(5, width, lines)}};
    const std::wstring file = path("00000001 001.sep");
    write_sep(file, width, lines, 2, ifds);
    run({file});
    ASSERT_EQ(failure(), L"");

    ASSERT_EQ(sent_of<PageBeginMessage>().size(), 1u);
    PageBeginMessage* page = sent_of<PageBeginMessage>()[0];
    EXPECT_EQ(page->get_colour_space(), page_colour_separated);
    EXPECT_EQ(page->get_page_number(), 1);
    EXPECT_EQ(page->get_page_name(), L"page 1");
    EXPECT_EQ(page->get_geometry().pixels_per_line, width);
    EXPECT_EQ(page->get_geometry().lines, lines);
    EXPECT_DOUBLE_EQ(page->get_geometry().x_resolution, 600.0);
    EXPECT_EQ(page->spot_names(), (std::vector<std::wstring>{L"Spot A", L"Spot B"}));
    EXPECT_EQ(page->process_names(),
              (std::vector<std::wstring>{L"Cyan", L"Magenta", L"Yellow", L"Black"}));
    EXPECT_EQ(sent_of<ImageLineMessage>().size(), size_t(lines))
        << "three strips, the last of one line";
    EXPECT_EQ(sent_of<PageEndMessage>().size(), 1u);
    // The planes come in the order of the IFDs: 0 to 3 are the process inks and 4 and 5 the spots.
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(plane_rows(i), ifds[size_t(i)].rows) << "plane " << i;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "00000001 001.sep")) << "deleted once read";
}

TEST_F(HVFSepsReaderTest, BlankSeparationsGiveNoPlane) {
    const int32_t width = 4, lines = 3;
    const Image black = rows_for(3, width, lines);
    // Black is the fourth IFD and must remain plane 3, although the three blank ones before it
    // give no plane. The 3 lines fit in a single strip that is shorter than its 262 rows.
    write_sep(path("black.sep"), width, lines, 262,
              {{std::nullopt, 2, {}}, {u"", 2, {}}, {std::nullopt, 2, {}}, {u"Black", 2, black}});
    run({path("black.sep")});
    ASSERT_EQ(failure(), L"");
    PageBeginMessage* page = sent_of<PageBeginMessage>().at(0);
    EXPECT_EQ(page->process_names(), (std::vector<std::wstring>{L"Black"}));
    EXPECT_TRUE(page->spot_names().empty());
    EXPECT_EQ(plane_rows(3), black);
    for (int32_t i : {0, 1, 2})
        EXPECT_EQ(plane_rows(i), Image(size_t(lines))) << "plane " << i;
}

TEST_F(HVFSepsReaderTest, AFileThatCannotBeReadFailsAndStays) {
    const int32_t width = 4, lines = 2;
    // The longest ink name that is accepted. With its null it fills 64 characters, and one more
    // character makes the read fail.
    const std::u16string longest(63, u'x');
    struct Case {
        const char* name;
        std::vector<SepIfd> ifds;
        std::wstring error; // empty: read and deleted
        // Also tells whether the file is deleted, since both happen only for a page that was read.
        bool page_sent;
    } cases[] = {
        {"ink set 1", {{u"Cyan", 1, {}}}, L"", false},
        {"17 separations", std::vector<SepIfd>(17, SepIfd{u"Spot", 2, {}}),
         format_text2(0x80003, L"17", L"16"), false},
        {"an ink name of 64 characters",
         {{longest + u"x", 2, {}}},
         L"TIFF value buffer too small",
         false},
        {"an ink name of 63 characters", {{longest, 2, {}}}, L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = path("page.sep");
        write_sep(file, width, lines, 1, c.ifds);
        run({file});
        // The text for ink set 1 contains the file's path, so it is put together here and the
        // table leaves it empty.
        const std::wstring expected = std::string(c.name) == "ink set 1"
                                          ? format_text2(0x80004, format_text1(0x6000e, file), L"1")
                                          : c.error;
        EXPECT_EQ(failure(), expected);
        EXPECT_EQ(sent_of<PageBeginMessage>().size(), c.page_sent ? 1u : 0u);
        // The job's begin passes on even when its page fails.
        EXPECT_NE(sent_of<JobBeginMessage>().size(), 0u);
        EXPECT_EQ(std::filesystem::exists(folder_ / "page.sep"), !c.page_sent)
            << "a failed page stays";
        // Takes away the file that a failed case leaves behind. After a case that was read the
        // file is already gone, and remove() then just returns false.
        std::filesystem::remove(folder_ / "page.sep");
    }
}

TEST_F(HVFSepsReaderTest, AStripTooShortForItsRowsIsADamagedFile) {
    // 100000 lines of 1000 pixels claimed, strips of a few bytes.
    const std::wstring file = path("damaged.sep");
    {
        TIFFFile tiff;
        tiff.open(file, true, true);
        const auto add_long = [&](uint16_t tag, uint32_t v) {
            tiff.add_tag(0, tag, tiff_long, 1, &v);
        };
        const uint32_t resolution[2] = {600, 1};
        add_long(hvf_tag::image_width, 1000);
        add_long(hvf_tag::image_length, 100000);
        // As many rows per strip as there are lines, so the file claims a single strip for the
        // whole page.
        add_long(hvf_tag::rows_per_strip, 100000);
        tiff.add_tag(0, hvf_tag::x_resolution, tiff_rational, 1, resolution);
        tiff.add_tag(0, hvf_tag::y_resolution, tiff_rational, 1, resolution);
        const uint16_t two = 2;
        tiff.add_tag(0, hvf_tag::ink_set, tiff_short, 1, &two);
        // The string ends at the null in the literal, so it has 4 characters. The count of 5 below
        // still works, because data() is followed by a terminating null.
        const std::u16string name = u"Cyan\0";
        tiff.add_tag(0, hvf_tag::ink_names, tiff_wide, 5, name.data());
        // Each pair is a PackBits run of 128 zeros, 256 bytes in all, while the tags claim 1000 *
        // 100000 = 100 million.
        const uint8_t coded[4] = {0x81, 0, 0x81, 0};
        const uint32_t offset = tiff.write_data(4, coded);
        const uint32_t count = 4;
        tiff.add_tag(0, hvf_tag::strip_offsets, tiff_long, 1, &offset);
        tiff.add_tag(0, hvf_tag::strip_byte_counts, tiff_long, 1, &count);
        tiff.close();
    }
    run({file});
    EXPECT_EQ(failure(), get_text(0x60015));
    // The damage is found before any line goes out.
    EXPECT_TRUE(sent_of<ImageLineMessage>().empty());
    EXPECT_TRUE(std::filesystem::exists(folder_ / "damaged.sep"));
}
