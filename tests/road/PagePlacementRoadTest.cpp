// Where the page lands on the proof, through the hot folder, the real
// interpreter and the virtual press: documents that set their own page size
// or none, an EPS picture and a PDF, each printed with the job settings that
// place it (rotation, reduce / enlarge, To Fit, the media size, the page
// range), and measured on the TIFF proof as a person would: its size in
// pixels, where the ink is, which way up a known mark is, how many pages.
//
// Every test page is a light grey sheet of the document's page size with a
// black mark at its top left corner, so the grey's extent shows the page's
// scale and place, and the mark's corner its orientation.

#include "RoadFixture.h"

#include "support/RunProgram.h"
#include "support/TiffImage.h"

#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <set>

namespace {

using namespace road_test;
using namespace std::chrono_literals;

// A page of the size with its grey sheet and its mark; the mark is a
// quarter of the shorter side, and on the later pages of a document stands
// half its width further from the corner for each page before.
std::string test_page(double width, double height, int number) {
    const double mark = std::min(width, height) / 4;
    return fmt::format("0 0 0 0.2 setcmykcolor 0 0 {} {} rectfill\n"
                       "0 0 0 1 setcmykcolor {} {} {} {} rectfill showpage\n",
                       width, height, (number - 1) * mark / 2, height - mark, mark, mark);
}

// A document of pages of the size; set_size: it sets the size itself.
std::string document(double width, double height, int pages, bool set_size) {
    std::string text = fmt::format("%!PS-Adobe-3.0\n%%Pages: {}\n%%EndComments\n", pages);
    if (set_size)
        text += fmt::format("<< /PageSize [{} {}] >> setpagedevice\n", width, height);
    for (int page = 1; page <= pages; ++page)
        text += fmt::format("%%Page: {0} {0}\n", page) + test_page(width, height, page);
    return text + "%%EOF\n";
}

// An EPS picture of 200 x 100 points whose box lies away from the origin.
std::string eps_picture() {
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 300 300 400\n%%EndComments\n"
           "100 300 translate\n" +
           test_page(200, 100, 1);
}

// Rectangles in pixels of the proof, rows counted from its top.
struct Box {
    long left = 0, top = 0, right = 0, bottom = 0; // right and bottom past the last pixel
    long width() const { return right - left; }
    long height() const { return bottom - top; }
};

// The smallest box holding every pixel whose ink passes the test.
template <class Inked>
std::optional<Box> ink_box(const test_support::TiffImage& image, Inked inked) {
    std::optional<Box> box;
    const size_t row_bytes = size_t(image.width) * image.samples;
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixels.data() + y * row_bytes + size_t(x) * image.samples;
            if (!inked(p[0] + p[1] + p[2] + p[3]))
                continue;
            if (!box)
                box = Box{x, y, x + 1, y + 1};
            box->left = std::min<long>(box->left, x);
            box->top = std::min<long>(box->top, y);
            box->right = std::max<long>(box->right, x + 1);
            box->bottom = std::max<long>(box->bottom, y + 1);
        }
    return box;
}

// Which corner of the sheet the mark sits in.
enum class Corner { top_left, bottom_left, top_right, bottom_right, none };

const char* name_of(Corner corner) {
    switch (corner) {
    case Corner::top_left:
        return "top left";
    case Corner::bottom_left:
        return "bottom left";
    case Corner::top_right:
        return "top right";
    case Corner::bottom_right:
        return "bottom right";
    default:
        return "none";
    }
}

struct Proof {
    long width = 0, height = 0; // pixels
    std::optional<Box> sheet, mark;
    double dpi = 0;
};

Proof measure(const fs::path& page) {
    const test_support::TiffImage image = test_support::read_tiff(page);
    Proof proof;
    proof.width = image.width;
    proof.height = image.height;
    proof.dpi = image.x_dpi;
    // The press's colour link makes the grey and the black what it makes
    // them: the mark is the darkest ink on the page, the sheet any ink.
    int darkest = 0;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        darkest = std::max(darkest, image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2] +
                                        image.pixels[i + 3]);
    proof.sheet = ink_box(image, [](int ink) { return ink > 20; });
    proof.mark = ink_box(image, [darkest](int ink) { return ink > darkest * 3 / 4; });
    return proof;
}

Corner corner_of(const Proof& proof) {
    if (!proof.sheet || !proof.mark)
        return Corner::none;
    const bool left = proof.mark->left - proof.sheet->left < proof.sheet->right - proof.mark->right;
    const bool top = proof.mark->top - proof.sheet->top < proof.sheet->bottom - proof.mark->bottom;
    return top ? (left ? Corner::top_left : Corner::top_right)
               : (left ? Corner::bottom_left : Corner::bottom_right);
}

// A cell of the table: a document printed with one setting.
struct Cell {
    const char* name;
    std::string file_name;
    std::function<void(JobSettings&)> setting;
    // Expected on the proof, in points: the media, the grey sheet's size
    // (centred on the media unless it covers it), the mark's corner and the
    // number of pages.
    double media_width, media_height;
    double sheet_width, sheet_height;
    Corner corner;
    size_t pages = 1;
    // The job's note that the document's size and the media differ.
    bool size_note = false;
    // The tray it prints from: the one that holds its media.
    const char* tray = "Tray1";
};

using PagePlacementRoadTest = RoadFixture;

// Letter media (612 x 792 points), imageable 12 points in from each edge: an
// area of 588 x 768 points.
TEST_F(PagePlacementRoadTest, ThePageLandsWhereTheJobSettingsPlaceIt) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(L"Didav DUD 11x0");
    // Tray 1 holds Letter, Tray 2 A4.
    PrinterList* presses = get_the_printer_list();
    const int32_t press_id = presses->get_order().front();
    Printer* press = checkout_when_free([&] { return presses->checkout(press_id); });
    ASSERT_NE(press, nullptr);
    ASSERT_TRUE(press->set_slot_page_size(L"Tray2", L"A4"));
    presses->checkin(press_id, press);
    const fs::path work = program.path().parent_path();
    const std::string a4_document = document(595, 842, 1, true);
    const std::string plain_document = document(612, 792, 3, false);
    const fs::path pdf = work / "letter.pdf";
    test_support::write_file(work / "letter.ps", document(612, 792, 2, true));
    ASSERT_EQ(test_support::run_program({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                         "-sDEVICE=pdfwrite", "-sOutputFile=" + pdf.string(),
                                         (work / "letter.ps").string()}),
              0);
    const std::string pdf_document = test_support::read_file(pdf);

    const auto fit = [](JobSettings& s) { s.scale_to_fit = true; };
    const auto turned = [](JobSettings& s) { s.rotation = 1; };
    const auto half = [](JobSettings& s) { s.scale = 0.5; };
    // A4 media asked for from the Letter tray: the A4 tray prints it.
    const auto a4_media = [](JobSettings& s) {
        s.page_size = L"A4";
        s.input_slot = L"Tray1";
    };
    const auto second_page = [](JobSettings& s) {
        s.page_range = true;
        s.first_page = 2;
        s.last_page = 2;
    };
    const auto as_set = [](JobSettings&) {};
    // A4 on Letter at 100 %: upright, centred, cut at the sheet's top and
    // bottom. Fitted into the area: 768 / 842 of its size.
    const double a4_fit = 768.0 / 842.0;
    // The EPS picture fitted turned: min(768 / 200, 588 / 100).
    const double eps_fit = 768.0 / 200.0;
    const std::vector<std::pair<std::string, std::string>> files = {{"a4.ps", a4_document},
                                                                    {"plain.ps", plain_document},
                                                                    {"picture.eps", eps_picture()},
                                                                    {"letter.pdf", pdf_document}};
    const Cell cells[] = {
        {"its own A4 size on Letter", "a4.ps", as_set, 612, 792, 595, 792, Corner::top_left, 1,
         true},
        {"its own A4 size fitted", "a4.ps", fit, 612, 792, 595 * a4_fit, 768, Corner::top_left},
        {"its own A4 size on A4 media", "a4.ps", a4_media, 595, 842, 595, 842, Corner::top_left, 1,
         false, "Tray2"},
        {"its own A4 size turned", "a4.ps", turned, 612, 792, 612, 595, Corner::bottom_left, 1,
         true},
        {"no size of its own", "plain.ps", as_set, 612, 792, 612, 792, Corner::top_left, 3},
        // A portrait page that fits either way up is turned.
        {"no size, at 50 %", "plain.ps", half, 612, 792, 396, 306, Corner::bottom_left, 3},
        {"no size, page 2 of 3", "plain.ps", second_page, 612, 792, 612, 792, Corner::top_left, 1},
        {"EPS at 100 %", "picture.eps", as_set, 612, 792, 200, 100, Corner::top_left, 1, true},
        {"EPS fitted: turned to fill the area", "picture.eps", fit, 612, 792, 100 * eps_fit,
         200 * eps_fit, Corner::bottom_left},
        {"EPS at 50 %", "picture.eps", half, 612, 792, 100, 50, Corner::top_left, 1, true},
        {"PDF", "letter.pdf", as_set, 612, 792, 612, 792, Corner::top_left, 2},
        {"PDF turned at 50 %", "letter.pdf",
         [](JobSettings& s) {
             s.rotation = 1;
             s.scale = 0.5;
         },
         612, 792, 396, 306, Corner::bottom_left, 2},
        {"PDF page 2 of 2", "letter.pdf", second_page, 612, 792, 612, 792, Corner::top_left, 1},
    };

    const fs::path output = press_output(L"DUD11x0");
    std::set<fs::path> printed;
    InputList* inputs = get_the_input_list();
    ASSERT_NE(inputs, nullptr);
    const int32_t hot_folder_id = inputs->get_order().front();
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.name);
        InputMethod* copy = inputs->checkout(hot_folder_id);
        ASSERT_NE(copy, nullptr);
        JobSettings settings = copy->get_job_settings();
        settings.page_size = L"Letter";
        settings.rotation = 3;
        settings.scale = 1.0;
        settings.scale_to_fit = false;
        settings.page_range = false;
        settings.input_slot.clear();
        cell.setting(settings);
        copy->set_job_settings(settings);
        inputs->update_input_method(copy);

        const auto file = std::find_if(files.begin(), files.end(),
                                       [&](const auto& f) { return f.first == cell.file_name; });
        ASSERT_NE(file, files.end());
        std::vector<std::wstring> notes;
        const auto job_notes = [&] {
            if (const int32_t id = only_job(); id != 0)
                if (std::unique_ptr<Job> job(get_the_job_list()->get(id)); job)
                    notes = job->notes;
        };
        drop(file->first, file->second);
        const auto until = std::chrono::steady_clock::now() + 120s;
        while ((pages_in(output).size() < printed.size() + cell.pages ||
                !get_the_job_list()->get_order().empty()) &&
               std::chrono::steady_clock::now() < until) {
            tickle();
            job_notes();
            std::this_thread::sleep_for(100ms);
        }
        std::vector<fs::path> pages;
        for (const fs::path& page : pages_in(output))
            if (printed.insert(page).second)
                pages.push_back(page);
        ASSERT_EQ(pages.size(), cell.pages)
            << system_log_text() << testing::PrintToString(queued_jobs());
        std::sort(pages.begin(), pages.end());

        for (const fs::path& page : pages) {
            SCOPED_TRACE(page.filename().string());
            const Proof proof = measure(page);
            ASSERT_GT(proof.dpi, 0);
            const double px = proof.dpi / 72;
            // The proof is the media, to the pixel the press's rounding gives.
            EXPECT_NEAR(proof.width, cell.media_width * px, 2);
            EXPECT_NEAR(proof.height, cell.media_height * px, 2);
            ASSERT_TRUE(proof.sheet);
            EXPECT_NEAR(proof.sheet->width(), std::min(cell.sheet_width, cell.media_width) * px, 3);
            EXPECT_NEAR(proof.sheet->height(), std::min(cell.sheet_height, cell.media_height) * px,
                        3);
            // Centred on the area, which is centred on the sheet.
            EXPECT_NEAR(proof.sheet->left + proof.sheet->right, proof.width, 4);
            EXPECT_NEAR(proof.sheet->top + proof.sheet->bottom, proof.height, 4);
            EXPECT_STREQ(name_of(corner_of(proof)), name_of(cell.corner));
        }
        if (cell.file_name == "plain.ps" && cell.pages == 1) {
            // The page printed is the second: its mark stands half its
            // width from the corner.
            const Proof proof = measure(pages.front());
            ASSERT_TRUE(proof.mark && proof.sheet);
            EXPECT_NEAR(proof.mark->left - proof.sheet->left, proof.mark->width() / 2,
                        proof.mark->width() / 8);
        }
        const std::string journal = test_support::read_file(output / "journal.txt");
        const size_t begun = journal.rfind("BeginJob");
        ASSERT_NE(begun, std::string::npos);
        EXPECT_EQ(journal.substr(begun, journal.find('\n', begun) - begun)
                          .find(std::string(", tray ") + cell.tray) != std::string::npos,
                  true)
            << journal.substr(begun);
        const bool noted = std::any_of(notes.begin(), notes.end(), [](const std::wstring& note) {
            return note.find(L"The document's page size is") != std::wstring::npos;
        });
        EXPECT_EQ(noted, cell.size_note) << testing::PrintToString(notes);
    }
}

} // namespace
