// The virtual press plug-in as the server loads it: its printer types with
// our PPDs through the real loader, asked every question the printer-type
// queries use; its presses' answers, job status and settings; and its page
// output, which writes each page into the output folder as a TIFF file.

#include "PressFixture.h"
#include "PressSettings.h"

#include "core/AppObjConstructor.h"
#include "core/PluginRegistry.h"
#include "core/PressModel.h"
#include "core/contract/IHvPage.h"
#include "core/contract/IHvPageOrder.h"
#include "core/contract/IHvPageOutput.h"
#include "core/contract/IHvPrinter.h"
#include "core/contract/IHvPrinterConfig.h"
#include "core/contract/IHvProgress.h"
#include "foundation/HvObject.h"
#include "foundation/MemArchive.h"
#include "hvf/PackBits.h"
#include "platform/Unicode.h"
#include "printers/PrinterTypes.h"
#include "support/FakeJobInfo.h"
#include "support/FileContents.h"
#include "support/MemArchiveCopy.h"
#include "support/ProgramFolder.h"
#include "support/plugins/TestPlugins.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::wide;

// A rendered page as the print side hands it over: strips of rows, each
// pixel's bytes a pattern of its row, column and channel.
struct PageSpec {
    int32_t width = 5;
    int32_t height = 7;
    int32_t samples = 4;
    // Seven rows in strips of three give strips of 3, 3 and 1 rows, so the default page also
    // covers a short last strip.
    int32_t rows_per_strip = 3;
    // The two resolutions differ so that a swap of across and down would show in the TIFF tags and
    // in the journal.
    double x_dpi = 400;
    double y_dpi = 800;
    // A strip that claims this many rows, when not 0.
    int32_t claimed_rows = 0;

    // The sum wraps to a byte: row 6, column 4, channel 3 gives 186 + 28 + 180 = 394, stored as
    // 138. Neighbouring rows, columns and channels get different values, so a shifted or swapped
    // pixel is noticed.
    static uint8_t sample(int32_t row, int32_t column, int32_t channel) {
        return uint8_t(row * 31 + column * 7 + channel * 60);
    }
};

// A page that exists only as coded strips. GetStripSize and ReadStrip both rebuild the strip
// through coded(), so the size reported and the bytes delivered agree without any stored state.
// Whole-page compression data and decoded strips are refused, which leaves ReadStrip as the way to
// the pixels.
class TestPage : public IHvPage {
public:
    explicit TestPage(const PageSpec& spec) : p(spec) {}

    void* find_interface(const char* const& name) {
        return is_unknown_interface(name) || names_interface(name, interface_name) ? this : nullptr;
    }
    bool Open(const wchar_t*) override { return true; }
    void Close() override {}
    int32_t GetCompressionDataSize() override { return 0; }
    bool GetCompressionData(int32_t, uint8_t*) override { return false; }
    void GetSize(int32_t* w, int32_t* h) override { *w = p.width, *h = p.height; }
    bool GetResolution(double* x, double* y) override {
        *x = p.x_dpi;
        *y = p.y_dpi;
        return true;
    }
    bool HasImage() override { return true; }
    bool GetPageFlag() override { return false; }
    int32_t GetColorMode() override { return p.samples; }
    void GetPageValue(int32_t, uint16_t* value, int32_t) override { *value = 0; }
    // The strip count is the return value and the rows per strip go out through the first pointer;
    // the second pointer is left unwritten.
    int32_t GetStripInfo(int32_t* rows, int32_t*) override {
        *rows = p.rows_per_strip;
        return GetStripCount();
    }
    int32_t GetStripCount() override {
        // Rounds up so that a partial strip counts: (7 + 3 - 1) / 3 is 3, where plain division
        // would lose the last row.
        return (p.height + p.rows_per_strip - 1) / p.rows_per_strip;
    }
    // A claimed row count replaces the line count alone; the byte count remains that of the real
    // rows. This lets a test present a strip whose header disagrees with its page. Without a
    // claim, strip 2 of the default page has min(3, 7 - 6) = 1 line.
    void GetStripSize(int32_t, int32_t strip, int32_t* lines, int32_t* bytes) override {
        *lines = p.claimed_rows != 0
                     ? p.claimed_rows
                     : std::min(p.rows_per_strip, p.height - strip * p.rows_per_strip);
        if (bytes != nullptr)
            *bytes = int32_t(coded(strip).size());
    }
    // No buffer length is passed, so the caller must provide at least the byte count that
    // GetStripSize gives for the same strip.
    bool ReadStrip(int32_t, int32_t strip, uint8_t* buffer) override {
        const std::vector<uint8_t> bytes = coded(strip);
        std::copy(bytes.begin(), bytes.end(), buffer);
        return true;
    }
    bool ReadDecodedStrip(int32_t, uint8_t*) override { return false; }
    bool PrepareSeparation(int32_t, int32_t, int32_t) override { return true; }
    bool Prepare(int32_t, int32_t) override { return true; }

protected:
    // Protected, so the page cannot be deleted through a TestPage pointer; a derived class such as
    // HvObject<TestPage> has to destroy it.
    ~TestPage() = default;

private:
    // The strip's rows as the page store codes them: a PackBits row for each
    // channel of each line.
    std::vector<uint8_t> coded(int32_t strip) const {
        const int32_t first = strip * p.rows_per_strip;
        // Goes below zero for a strip past the page's end; the buffer size below clamps that to 0
        // and the row loop then does not run.
        const int32_t rows = std::min(p.rows_per_strip, p.height - first);
        // Allocates the worst case for each coded row, because the coded length is known only
        // after encoding; the surplus is cut off at the end.
        std::vector<uint8_t> bytes(size_t(std::max(rows, 0)) * size_t(p.samples) *
                                   size_t(packbits_max_row_size(p.width)));
        // The clamp matters for a negative width, which would otherwise turn into a huge unsigned
        // size.
        std::vector<uint8_t> channel(static_cast<size_t>(std::max(p.width, 0)));
        uint8_t* end = bytes.data();
        for (int32_t r = first; r < first + rows; ++r)
            for (int32_t c = 0; c < p.samples; ++c) {
                // Gathers one channel of the row at a time, so the coded order is all of channel
                // 0, then all of channel 1, and so on, unlike the interleaved pixels of the TIFF
                // file.
                for (int32_t x = 0; x < p.width; ++x)
                    channel[size_t(x)] = PageSpec::sample(r, x, c);
                const uint8_t* from = channel.data();
                packbits_encode(from, end, p.width);
            }
        // The encoder has moved `end` past the last byte it wrote, so the distance from the start
        // is the real coded size.
        bytes.resize(size_t(end - bytes.data()));
        return bytes;
    }

    PageSpec p;
};

// Keeps the last values reported. Both start at -1, so a call that never came can be told from one
// that reported 0.
class Progress : public IHvProgress {
public:
    int32_t range = -1;
    int32_t position = -1;
    void SetRange(int32_t total) override { range = total; }
    void SetPosition(int32_t done) override { position = done; }
};

using namespace press_test;

class VirtualPressTest : public PressFixture {
protected:
    // Wraps the spec in a new reference-counted page for each call and passes OutputPage's code
    // through. In these tests 3 means the page was filed and 1 that it was refused.
    int32_t print(const PageSpec& page, int32_t number, int32_t* printed,
                  Progress* progress = nullptr) {
        InterfacePtr<HvObject<TestPage>> held(new HvObject<TestPage>(page), false);
        return output->OutputPage(held.get(), number, printed, progress);
    }
};

TEST_F(VirtualPressTest, EachBuildFindsItsOwnTypeWithItsPPD) {
    struct Case {
        const char* model;
        std::wstring device_name, name, description;
    };
    const Case cases[] = {
        {"DUD11x0", L"Didav DUD 11x0", L"DUD11x0", L"DUD1100"},
        {"RedoRudar", L"Reved RedoRudar 12", L"RedoRudar12", L"RedoRudar 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        load_printer_types(c.model);
        std::vector<std::wstring> names;
        list_printer_type_names(names);
        // Compares the whole list, so a type belonging to the other model would fail the case as
        // surely as a missing one.
        EXPECT_EQ(names, std::vector<std::wstring>{c.device_name});
        PrinterType* type = find_printer_type(c.device_name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->get_name(), c.name);
        EXPECT_EQ(type->get_description(), c.description);
        // The types must go before the next round loads its own, since that round again expects a
        // list of exactly one name. `type` is not used after this point.
        unload_printer_types();
    }
}

TEST_F(VirtualPressTest, TheDUDTypeAnswersEveryQuery) {
    // The object needs a name to live until the test ends; an unnamed temporary would be destroyed
    // at the end of this statement, before the type is fetched.
    const ScopedPressModel build(didav_dud_11x0_model());
    PrinterType& type = press_of("DUD11x0", L"Didav DUD 11x0");
    std::vector<std::wstring> list;
    type.get_page_sizes(list);
    EXPECT_EQ(std::count(list.begin(), list.end(), L"TabloidExtraE"), 0)
        << "the DUD1100 has no feed for it";
    EXPECT_EQ(list.size(), 9u);
    // The vector still holds the nine names from before, so a count of seven shows that the call
    // replaces the contents instead of appending.
    type.get_page_sizes_for_slot(L"Tray1", list);
    EXPECT_EQ(list.size(), 7u);
    std::vector<std::wstring> choices;
    type.get_page_size_choices(400, 400, choices, L"Tray1");
    EXPECT_EQ(choices.size(), 7u);
    EXPECT_EQ(type.get_default_page_size(), L"Letter");
    // The sheet is given in inches. With the flag set, the transverse name is expected instead of
    // plain Letter.
    EXPECT_EQ(type.find_page_size_by_dimensions(8.5, 11, true), L"Letter.Transverse");
    EXPECT_EQ(type.get_leading_edge(L"A4.Transverse"), 1);
    type.get_input_slots(list, false);
    EXPECT_EQ(list, (std::vector<std::wstring>{L"Tray1", L"Tray2", L"Tray3"}));
    std::wstring slot;
    // The answer comes in two parts: the return value says whether a slot was found, and `slot`
    // receives its name.
    EXPECT_TRUE(type.find_input_slot_for(slot, L"SRA3", L"Transparency"));
    EXPECT_EQ(slot, L"Manual");
    type.get_media_types_for_slot(L"Tray3", list);
    EXPECT_EQ(list.size(), 7u);
    EXPECT_EQ(type.get_default_media_type(), L"NormalBond");
    EXPECT_EQ(type.find_media_type_by_class(L"Coated", 118), L"Commercial");
    // Media and page size are the same in both questions, so the differing answers can come only
    // from the slot.
    EXPECT_TRUE(type.is_duplex_allowed(L"Tray1", L"NormalBond", L"Letter"));
    EXPECT_FALSE(type.is_duplex_allowed(L"Manual", L"NormalBond", L"Letter"));
    std::vector<std::wstring> texts;
    type.get_staple_locations(L"NormalBond", L"Letter", list, texts);
    EXPECT_EQ(list.size(), 4u);
    type.get_output_bins(list, L"Letter");
    EXPECT_EQ(list, (std::vector<std::wstring>{L"None", L"FaceUp", L"SRT"}))
        << "the press has a sorter stapler";
    EXPECT_EQ(type.get_color_type(), 4);
    double x = 0, y = 0;
    type.get_default_resolution(x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(type.get_sharpen_algorithm(2), 4) << "the server's own sharpening";
    EXPECT_FALSE(type.is_expanded());
    EXPECT_NE(type.get_feature(HvHasCalibration), 0);
    EXPECT_NE(type.get_feature(HvHasStapler), 0);
}

TEST_F(VirtualPressTest, ThePressAnswersAsAPressOfItsModel) {
    press_of("RedoRudar", L"Reved RedoRudar 12");
    wchar_t text[512];
    printer->GetName(text, 512);
    EXPECT_STREQ(text, L"Virtual Reved RedoRudar 12");
    printer->GetTypeName(text, 32);
    EXPECT_STREQ(text, L"RedoRudar12");
    // Room for eight characters holds seven and the terminating null, hence "Reved R".
    printer->GetModelName(text, 8);
    EXPECT_STREQ(text, L"Reved R") << "cut to its buffer";
    EXPECT_EQ(printer->GetFeature(HvHasFinisher), 1);
    EXPECT_EQ(printer->GetFeature(HvHasSorterStapler), 0);
    // A feature number the press does not know is answered with 0, the same as a feature it lacks.
    EXPECT_EQ(printer->GetFeature(4711), 0);
    EXPECT_TRUE(printer->IsConfigured());
    // No job has begun yet, so the folder must exist before the first page is printed.
    EXPECT_TRUE(fs::is_directory(program / "Press Output" / "RedoRudar12"))
        << "its output folder, made";
    EXPECT_EQ(printer->IsBusy(), 0);
    EXPECT_EQ(status(), ready_status("RedoRudar12"));
    EXPECT_TRUE(printer.query<IHvPrinterConfig>());
    EXPECT_FALSE(printer.query<IHvPageOrder>()) << "the server's page order serves";
    EXPECT_EQ(output->OutputBand(1, nullptr, 0), 0) << "no strip coding of its own";
    EXPECT_EQ(output->SetPageData(0, nullptr), 0);
    // The same call inside a job returns 3 in the tests below; without BeginJob it is a printer
    // error, 1.
    EXPECT_EQ(output->BeginPage(1, 1, 1, 1, 4, 0, 0, 0, 0, 0), 1) << "a page outside a job";
}

TEST_F(VirtualPressTest, EveryPageBecomesATiffFileAsItCame) {
    press_of("DUD11x0", L"Didav DUD 11x0");
    ASSERT_EQ(begin_job(12), 3);
    EXPECT_EQ(printer->IsBusy(), 1);
    struct Case {
        const char* name;
        int32_t samples;
        uint16_t photometric;
        const char* file;
    };
    const Case cases[] = {
        {"CMYK", 4, PHOTOMETRIC_SEPARATED, "Job 00000012 page 001.tif"},
        {"grey, white is zero", 1, PHOTOMETRIC_MINISWHITE, "Job 00000012 page 002.tif"},
        {"a second copy of page 2", 1, PHOTOMETRIC_MINISWHITE, "Job 00000012 page 002 (2).tif"},
    };
    // Runs 1, 2, 2 through the cases, so the third page repeats number 2 and has to be filed under
    // a name with "(2)" instead of replacing the earlier file.
    int32_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageSpec page;
        page.samples = c.samples;
        Progress progress;
        int32_t printed = -1;
        number = std::min(number + 1, 2);
        ASSERT_EQ(print(page, number, &printed, &progress), 3);
        // Progress is counted in rows, not strips: the page has 7 rows but 3 strips, and the last
        // position must reach the full range.
        EXPECT_EQ(progress.range, 7);
        EXPECT_EQ(progress.position, 7);
        const TiffImage image = read_tiff(dud_output / c.file);
        EXPECT_EQ(image.width, 5u);
        EXPECT_EQ(image.height, 7u);
        EXPECT_EQ(image.samples, c.samples);
        EXPECT_EQ(image.bits, 8);
        EXPECT_EQ(image.photometric, c.photometric);
        EXPECT_EQ(image.unit, RESUNIT_INCH);
        EXPECT_EQ(image.x_dpi, 400);
        EXPECT_EQ(image.y_dpi, 800);
        // Must stop the test when it fails, because the loops below index the pixels without a
        // bounds check. The CMYK page needs 5 * 7 * 4 = 140 bytes.
        ASSERT_EQ(image.pixels.size(), size_t(5 * 7 * c.samples));
        // The file's pixels are interleaved while the page came channel by channel, so this also
        // checks the reordering. Row 1, column 2, channel 3 of the CMYK page is byte (5 + 2) * 4 +
        // 3 = 31.
        for (int32_t row = 0; row < 7; ++row)
            for (int32_t x = 0; x < 5; ++x)
                for (int32_t ch = 0; ch < c.samples; ++ch)
                    ASSERT_EQ(image.pixels[size_t((row * 5 + x) * c.samples + ch)],
                              PageSpec::sample(row, x, ch))
                        << "row " << row << " column " << x << " channel " << ch;
    }
    int32_t printed = 0;
    // The second copy of page 2 counts as a page of its own, here and in the grey total below.
    EXPECT_EQ(output->GetPrintedPages(&printed), 3);
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(printer->GetFeature(HvCMYKPageCount), 1);
    EXPECT_EQ(printer->GetFeature(HvGrayPageCount), 2);
    // EndJob closes the job for the sender, so IsBusy drops to 0 at once, although code 5 says
    // that the job itself is still printing.
    EXPECT_EQ(output->EndJob(&printed), 5) << "the press goes on printing";
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(printer->IsBusy(), 0);
    for (const fs::directory_entry& entry : fs::directory_iterator(dud_output))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "no temporary file is left";
}

// Two presses writing into one folder at once, each the same job's same
// page (a reprint sent to the second press): neither writes into the
// other's file, and each page is filed whole under a name of its own.
TEST_F(VirtualPressTest, TwoPressesSharingAFolderNeverWriteIntoOneFile) {
    PrinterType& type = press_of("DUD11x0", L"Didav DUD 11x0");
    InterfacePtr<IHvPrinter> second(type.get_type_object().CreatePrinter(nullptr), false);
    ASSERT_TRUE(second);
    InterfacePtr<IHvPageOutput> second_output = second.query<IHvPageOutput>();
    InterfacePtr<HvObject<test_support::FakeJobInfo>> job(new HvObject<test_support::FakeJobInfo>(),
                                                          false);
    job->job_id = 12;
    IHvPageOutput* presses[2] = {output.get(), second_output.get()};
    // The differing channel counts identify the presses afterwards: which of them gets the plain
    // file name is left open.
    const int32_t samples[2] = {4, 1};
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(presses[p]->BeginJob(job.get(), L"Tray1"), 3);
        // Opens page 1, three pixels wide and two rows high. Both presses get their page before
        // either receives a row.
        ASSERT_EQ(presses[p]->BeginPage(1, 3, 0, 2, samples[p], 0, 0, 0, 0, 0), 3);
    }
    // Rows alternate between the presses, so both files are in progress together; finishing one
    // page before starting the other would not test the sharing.
    for (int row = 0; row < 2; ++row)
        for (int p = 0; p < 2; ++p) {
            // Each row has one fill value: 10 and 11 for the first press, 20 and 21 for the
            // second. A row that strayed into the other file would stand out.
            const std::vector<uint8_t> line(size_t(3 * samples[p]), uint8_t(10 * (p + 1) + row));
            ASSERT_EQ(presses[p]->OutputLine(0, 0, line.data()), 3);
        }
    int32_t printed[2] = {};
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(presses[p]->EndPage(&printed[p]), 3) << "press " << p;
    // Keyed by channel count instead of file name, for the reason given at `samples`.
    std::map<int, std::vector<uint8_t>> pages_by_samples;
    for (const char* name : {"Job 00000012 page 001.tif", "Job 00000012 page 001 (2).tif"}) {
        SCOPED_TRACE(name);
        const TiffImage image = read_tiff(dud_output / name);
        EXPECT_EQ(image.width, 3u);
        EXPECT_EQ(image.height, 2u);
        pages_by_samples[image.samples] = image.pixels;
    }
    for (int p = 0; p < 2; ++p) {
        // Builds the first row, then lets resize append the second with its own value: for the
        // first press, 12 bytes of 10 followed by 12 bytes of 11.
        std::vector<uint8_t> expected(size_t(3 * samples[p]), uint8_t(10 * (p + 1)));
        expected.resize(expected.size() * 2, uint8_t(10 * (p + 1) + 1));
        // Looking up a missing channel count yields an empty vector, so a lost page shows as a
        // failed comparison.
        EXPECT_EQ(pages_by_samples[samples[p]], expected) << "press " << p;
    }
    second_output.release();
    second.release();
}

// A new press reports a job printing for one poll after its last page, so
// that the queue shows it with the press, then printed; meanwhile it takes
// the next job.
TEST_F(VirtualPressTest, AJobPrintsForAPollThenIsDone) {
    press_of("DUD11x0", L"Didav DUD 11x0");
    ASSERT_EQ(begin_job(7), 3);
    PageSpec page;
    int32_t printed = 0;
    ASSERT_EQ(print(page, 1, &printed), 3);
    int32_t pages = -1;
    // A question asked while the job is still open does not use up the one printing poll, and it
    // leaves no line in the journal list below.
    EXPECT_EQ(printer->GetJobStatus(7, &pages), 5) << "still receiving pages";
    ASSERT_EQ(output->EndJob(&printed), 5);
    // Asking for the press's own status is not a poll of the job either: the next GetJobStatus
    // still answers 5.
    EXPECT_EQ(status(), (std::pair<int32_t, std::wstring>{0, L"Printing job 7."}));
    // Reset before each poll so that a count of 1 must have been written by that call and not left
    // over from the one before.
    pages = -1;
    EXPECT_EQ(printer->GetJobStatus(7, &pages), 5);
    EXPECT_EQ(pages, 1);
    pages = -1;
    // The poll that reports the job printed also takes it off the press, so the following one
    // answers 2.
    EXPECT_EQ(printer->GetJobStatus(7, &pages), 3);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(printer->GetJobStatus(7, &pages), 2) << "done and gone";
    EXPECT_EQ(status(), ready_status("DUD11x0"));
    pages = 0;
    // A printed job can no longer be stopped and gives 3; stopping one that is still printing
    // gives 0, as AStoppedJobLeavesThePress shows.
    EXPECT_EQ(printer->StopJob(7, &pages), 3) << "printed already";

    // The whole list is compared in order, so an extra or missing journal line fails the test too.
    const std::vector<std::string> calls = journal_calls(dud_output);
    const std::vector<std::string> expected = {
        "BeginJob job 7, tray Tray1",
        "OutputPage job 7 page 1: Job 00000007 page 001.tif (CMYK 5 x 7, 400 x 800 dpi)",
        "EndJob job 7: 1 pages",
        "GetJobStatus job 7: printing",
        "GetJobStatus job 7: printed, 1 pages",
        "GetJobStatus job 7: not on the press",
        "StopJob job 7: printed already",
    };
    EXPECT_EQ(calls, expected);
}

// A two-sided job's pages print on alternate sides from its first page on,
// whole pages and streamed ones alike: the journal and each page's file name
// say which.
TEST_F(VirtualPressTest, ATwoSidedJobRecordsTheSideOfEachPage) {
    press_of("DUD11x0", L"Didav DUD 11x0");
    struct Case {
        const char* name;
        // `duplexing` is 0 for one-sided, 1 for the long edge and 2 for the short edge, as the
        // expected BeginJob lines show.
        int32_t job, duplexing;
        bool page_range;
        int32_t first_page;
        std::vector<std::string> calls;
    } cases[] = {
        {"long edge",
         21,
         1,
         false,
         0,
         {"BeginJob job 21, tray Tray1, two-sided (long edge)",
          "OutputPage job 21 page 1, front: Job 00000021 page 001 front.tif (CMYK 5 x 7, 400 x 800 "
          "dpi)",
          "OutputPage job 21 page 2, back: Job 00000021 page 002 back.tif (CMYK 5 x 7, 400 x 800 "
          "dpi)",
          "EndPage job 21 page 3, front: Job 00000021 page 003 front.tif (CMYK 3 x 2, 0 x 0 dpi)",
          "EndJob job 21: 3 pages"}},
        {"short edge from page 2",
         22,
         2,
         true,
         2,
         {"BeginJob job 22, tray Tray1, two-sided (short edge)",
          "OutputPage job 22 page 2, front: Job 00000022 page 002 front.tif (CMYK 5 x 7, 400 x 800 "
          "dpi)",
          "OutputPage job 22 page 3, back: Job 00000022 page 003 back.tif (CMYK 5 x 7, 400 x 800 "
          "dpi)",
          "EndPage job 22 page 4, front: Job 00000022 page 004 front.tif (CMYK 3 x 2, 0 x 0 dpi)",
          "EndJob job 22: 3 pages"}},
        {"one-sided",
         23,
         0,
         false,
         0,
         {"BeginJob job 23, tray Tray1",
          "OutputPage job 23 page 1: Job 00000023 page 001.tif (CMYK 5 x 7, 400 x 800 dpi)",
          "OutputPage job 23 page 2: Job 00000023 page 002.tif (CMYK 5 x 7, 400 x 800 dpi)",
          "EndPage job 23 page 3: Job 00000023 page 003.tif (CMYK 3 x 2, 0 x 0 dpi)",
          "EndJob job 23: 3 pages"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected calls cover one job, so the lines of the previous case must be gone.
        // Removing a file that does not exist is no error, which suits the first round.
        fs::remove(dud_output / "journal.txt");
        InterfacePtr<HvObject<test_support::FakeJobInfo>> job(
            new HvObject<test_support::FakeJobInfo>(), false);
        job->job_id = c.job;
        job->duplexing = c.duplexing;
        job->page_range = c.page_range;
        job->first_page = c.first_page;
        ASSERT_EQ(output->BeginJob(job.get(), L"Tray1"), 3);
        // `first_page` applies only with a page range. In the second case page 2 is a front side:
        // sides are counted from the job's first page and not taken from odd or even page numbers.
        const int32_t first = c.page_range ? c.first_page : 1;
        PageSpec page;
        int32_t printed = 0;
        ASSERT_EQ(print(page, first, &printed), 3);
        ASSERT_EQ(print(page, first + 1, &printed), 3);
        // The third page arrives line by line instead of as a whole page, and must carry on the
        // alternation as a front side.
        ASSERT_EQ(output->BeginPage(first + 2, 3, 0, 2, 4, 0, 0, 0, 0, 0), 3);
        // One row of three pixels with four channels is 12 bytes.
        const std::vector<uint8_t> line(12, 40);
        for (int row = 0; row < 2; ++row)
            ASSERT_EQ(output->OutputLine(0, 0, line.data()), 3);
        ASSERT_EQ(output->EndPage(&printed), 3);
        output->EndJob(&printed);
        EXPECT_EQ(journal_calls(dud_output), c.calls);
    }
}

TEST_F(VirtualPressTest, AStoppedJobLeavesThePress) {
    press_of("DUD11x0", L"Didav DUD 11x0");
    ASSERT_EQ(begin_job(8), 3);
    PageSpec page;
    int32_t printed = 0;
    print(page, 1, &printed);
    print(page, 2, &printed);
    ASSERT_EQ(output->EndJob(&printed), 5);
    int32_t pages = 0;
    // The job has been closed but not yet polled to its end, so it can still be taken off; the
    // count covers both of its pages.
    EXPECT_EQ(printer->StopJob(8, &pages), 0);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(printer->GetJobStatus(8, &pages), 2);

    ASSERT_EQ(begin_job(9), 3);
    print(page, 1, &printed);
    // Unlike StopJob, this ends a job that is still receiving pages. The page already filed is
    // counted, and afterwards the press is no longer busy.
    EXPECT_EQ(output->Stop(&printed), 3);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(printer->IsBusy(), 0);
    // EndJob with no open job is harmless: it returns 3 instead of the 5 of a job left printing,
    // and sets the count to 0.
    EXPECT_EQ(output->EndJob(&printed), 3) << "nothing is open any more";
    EXPECT_EQ(printed, 0);
}

TEST_F(VirtualPressTest, TheFailureModesShowAsAFailingPressWould) {
    press_of("DUD11x0", L"Didav DUD 11x0");
    virtual_press::Settings settings;
    settings.output_folder = wide(dud_output);
    settings.polls_until_done = 1;
    // With this failure the job is accepted as usual and goes wrong only in the polls: the first
    // says printing, the second gives 1 where a good job would give 3.
    settings.failure = virtual_press::Failure::job;
    set_settings(settings);
    EXPECT_EQ(status().first, 3);
    ASSERT_EQ(begin_job(3), 3);
    PageSpec page;
    int32_t printed = 0;
    ASSERT_EQ(print(page, 1, &printed), 3);
    ASSERT_EQ(output->EndJob(&printed), 5);
    int32_t pages = 0;
    EXPECT_EQ(printer->GetJobStatus(3, &pages), 5);
    EXPECT_EQ(printer->GetJobStatus(3, &pages), 1) << "failed";

    // Here the press refuses work from the outset, so BeginJob itself fails and no page can
    // follow.
    settings.failure = virtual_press::Failure::output;
    set_settings(settings);
    EXPECT_EQ(begin_job(4), 1) << "a printer error";
    const auto [code, text] = status();
    EXPECT_EQ(code, 3) << "the error text for the server's printer error";
    EXPECT_NE(text.find(L"out of order"), std::wstring::npos);
}

TEST_F(VirtualPressTest, APageThatCannotBePrintedIsAPrinterErrorWithItsReason) {
    press_of("DUD11x0", L"Didav DUD 11x0");
    int32_t printed = 0;
    PageSpec page;
    EXPECT_EQ(print(page, 1, &printed), 1) << "no job is open";
    ASSERT_EQ(begin_job(5), 3);
    struct Case {
        const char* name;
        int32_t samples, width, claimed_rows;
        const wchar_t* reason;
    };
    // Each case spoils one property: six channels, a width of 0, or a strip claiming 8 rows on a
    // page of 7.
    const Case cases[] = {
        {"separations", 6, 5, 0, L"6 colour channels"},
        {"no width", 4, 0, 0, L"no printable size"},
        {"a strip of more rows than the page", 4, 5, 8, L"claims 8 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three fields are set in every round, so nothing from the previous case remains in
        // the shared page.
        page.samples = c.samples;
        page.width = c.width;
        page.claimed_rows = c.claimed_rows;
        EXPECT_EQ(print(page, 1, &printed), 1);
        // The reason must be that of the page just refused. The job stays open throughout,
        // otherwise the later cases would fail for lack of a job.
        const auto [code, text] = status();
        EXPECT_EQ(code, 3);
        EXPECT_NE(text.find(c.reason), std::wstring::npos) << platform::to_utf8(text);
    }
    // Refused pages are not counted.
    EXPECT_EQ(printer->GetFeature(HvCMYKPageCount), 0);
    // The journal is the one file allowed, so neither a finished page nor a temporary file may be
    // there.
    for (const fs::directory_entry& entry : fs::directory_iterator(dud_output))
        EXPECT_EQ(entry.path().filename(), "journal.txt") << "nothing half-written is left";
}

TEST_F(VirtualPressTest, TheStatusCanBeAskedWhileThePressPrints) {
    press_of("DUD11x0", L"Didav DUD 11x0");
    // Set as the thread's last step, so the loop below keeps asking for the whole job; atomic
    // because both threads use it.
    std::atomic<bool> done{false};
    // The print stage's thread; the test's own asks as the Scheduler and the
    // status window do.
    std::thread stage([&] {
        begin_job(20);
        PageSpec page;
        int32_t printed = 0;
        for (int32_t number = 1; number <= 20; ++number)
            print(page, number, &printed);
        output->EndJob(&printed);
        done = true;
    });
    // Results are gathered here and checked after the join. An ASSERT inside the loop would return
    // while the thread is still joinable, and std::thread's destructor would then terminate the
    // program.
    bool sane = true;
    while (!done) {
        const int32_t code = status().first;
        int32_t printed = 0;
        output->GetPrintedPages(&printed);
        // The counts change during the loop, so they are held only to their upper limit; the exact
        // 20 is checked once the thread has ended.
        sane = sane && (code == 0 || code == 5) && printed <= 20 &&
               printer->GetFeature(HvCMYKPageCount) <= 20 && printer->IsBusy() <= 1;
    }
    stage.join();
    EXPECT_TRUE(sane) << "a status, count or busy answer that no state of the press gives";
    EXPECT_EQ(printer->GetFeature(HvCMYKPageCount), 20);
}

TEST_F(VirtualPressTest, TheSettingsTravelWithThePrinterRecord) {
    press_of("DUD11x0", L"Didav DUD 11x0");
    const fs::path elsewhere = program / "Proofs";
    virtual_press::Settings settings;
    settings.output_folder = wide(elsewhere);
    settings.polls_until_done = 0;
    // The new settings must take effect on the press that already exists; the page below has to
    // land in the new folder.
    set_settings(settings);
    EXPECT_TRUE(printer->IsConfigured());
    ASSERT_EQ(begin_job(6), 3);
    PageSpec page;
    int32_t printed = 0;
    ASSERT_EQ(print(page, 1, &printed), 3);
    EXPECT_EQ(output->EndJob(&printed), 3) << "no polls: printed at once";
    EXPECT_TRUE(fs::exists(elsewhere / "Job 00000006 page 001.tif"));

    MemArchive saved;
    printer->SaveSettings(saved);
    // The archive was filled by writing, so a copy set up for reading is what goes to
    // read_settings.
    MemArchive archive = test_support::reading_copy(saved);
    virtual_press::Settings read;
    ASSERT_TRUE(virtual_press::read_settings(archive, read));
    EXPECT_EQ(read.output_folder, wide(elsewhere));
    // `settings` was never given this count; the press added it when it filed the page.
    EXPECT_EQ(read.cmyk_pages, 1) << "the page counts are kept with the printer";

    // A damaged block leaves the press as it was.
    uint8_t damaged[] = {1, 2, 3, 4, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f};
    // The archive takes ownership of its block, so the bytes are copied from the local array to
    // the heap first.
    MemArchive::Block damaged_block(new uint8_t[sizeof damaged]);
    std::copy(std::begin(damaged), std::end(damaged), damaged_block.get());
    MemArchive bad(std::move(damaged_block), sizeof damaged);
    printer->LoadSettings(bad);
    // The output folder set earlier must survive the failed load, or the press would no longer
    // count as configured.
    EXPECT_TRUE(printer->IsConfigured());

    settings.output_folder.clear();
    set_settings(settings);
    EXPECT_FALSE(printer->IsConfigured()) << "a press without an output folder";
}

} // namespace
