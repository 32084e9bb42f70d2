// The job settings an operator sets, seen on the proof: real documents (a
// text page set by groff, an EPS and PDFs Ghostscript makes of it, one of
// them protected) dropped into a hot folder whose settings change from job
// to job, all on one running server, each proof checked as a person would
// check it: the grey steps at the edges of the letters, the control scale's
// patches, the proof label and the slug in their places, the sides the press
// recorded, the failure text of a wrong password.

#include "RoadFixture.h"

#include "jobs/JobState.h"
#include "platform/Unicode.h"
#include "support/RunProgram.h"
#include "support/TiffImage.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <tuple>

namespace {

using namespace road_test;
using test_support::TiffImage;

// A job's time on a loaded machine under the sanitizers, anti-aliased pages
// rendered at twice the press's resolution among them: under ThreadSanitizer,
// beside a load of three times the cores, the two anti-aliased pages took
// more than 300 s, their filter reading four times the pixels on a third of
// a core.
constexpr int road_limit_seconds = 600;

// A page of running text in Times, and a second page, as groff sets it.
constexpr const char* text_source =
    ".ps 14\n.vs 17\n"
    "Proofs show what the press will print. The letters of this page have\n"
    "edges the raster shows in steps of grey when it is anti-aliased,\n"
    "and in two or three values when it is not.\n"
    ".sp 2\n"
    "Etaoin shrdlu cmfwyp vbgkqj xz, the letters by their frequency.\n"
    ".bp\n"
    "The second page of the document.\n";

// A proof page as read back, with the facts the checks need.
struct Proof {
    std::string name;
    TiffImage image;
    // Pixels per point.
    double scale() const { return image.x_dpi / 72.0; }
    // The CMYK sample of channel c at (x, y) points from the bottom left.
    int ink(double x, double y, int c) const {
        const uint32_t column = uint32_t(x * scale()),
                       row = image.height - 1 - uint32_t(y * scale());
        return image.pixels[(size_t(row) * image.width + column) * 4 + size_t(c)];
    }
    // Pixels with any ink in the rectangle, in points.
    size_t inked(double x0, double y0, double x1, double y1) const {
        size_t count = 0;
        for (double y = y0; y < y1; y += 1 / scale())
            for (double x = x0; x < x1; x += 1 / scale())
                if (ink(x, y, 0) + ink(x, y, 1) + ink(x, y, 2) + ink(x, y, 3) > 40)
                    ++count;
        return count;
    }
    // The distinct black values of the page: the letters' edges.
    size_t black_values() const {
        std::set<uint8_t> values;
        for (size_t i = 3; i < image.pixels.size(); i += 4)
            values.insert(image.pixels[i]);
        return values.size();
    }
    // The pixels whose black is above the value.
    size_t black_above(int value) const {
        size_t count = 0;
        for (size_t i = 3; i < image.pixels.size(); i += 4)
            count += image.pixels[i] > value ? 1 : 0;
        return count;
    }
    uint64_t total_black() const {
        uint64_t total = 0;
        for (size_t i = 3; i < image.pixels.size(); i += 4)
            total += image.pixels[i];
        return total;
    }
    int darkest_black() const {
        int darkest = 0;
        for (size_t i = 3; i < image.pixels.size(); i += 4)
            darkest = std::max<int>(darkest, image.pixels[i]);
        return darkest;
    }
};

class ProofSettingsRoadTest : public RoadFixture {
protected:
    // The hot folder's settings for the next job: the first ones, changed.
    void set_hot_folder_settings(const std::function<void(JobSettings&)>& set_up) {
        InputList* inputs = get_the_input_list();
        ASSERT_NE(inputs, nullptr);
        const std::vector<int32_t> ids = inputs->get_order();
        ASSERT_EQ(ids.size(), 1u);
        InputMethod* method = inputs->checkout(ids.front());
        ASSERT_NE(method, nullptr);
        if (!first_settings_)
            first_settings_ = method->get_job_settings();
        JobSettings settings = *first_settings_;
        set_up(settings);
        method->set_job_settings(settings);
        inputs->update_input_method(method);
        inputs->save();
    }
    // Drops the file and waits until its job printed the pages or ended
    // without; the new proof pages, by file name.
    std::vector<Proof> print(const std::string& name, const fs::path& file, size_t pages) {
        const std::vector<fs::path> before = pages_in(output);
        fs::copy_file(file, hot_folder() / (name + ".part"));
        fs::rename(hot_folder() / (name + ".part"), hot_folder() / name);
        tickle_until(
            [&] {
                return pages_in(output).size() >= before.size() + pages ||
                       (!get_the_job_list()->get_order().empty() && failure_of(name));
            },
            std::chrono::seconds(road_limit_seconds));
        std::vector<Proof> proofs;
        for (const fs::path& page : pages_in(output))
            if (std::find(before.begin(), before.end(), page) == before.end())
                proofs.push_back({page.filename().string(), test_support::read_tiff(page)});
        std::sort(proofs.begin(), proofs.end(),
                  [](const Proof& a, const Proof& b) { return a.name < b.name; });
        // A printed job leaves the queue before the next is dropped.
        tickle_until([&] { return get_the_job_list()->get_order().empty() || failure_of(name); },
                     std::chrono::seconds(road_limit_seconds));
        return proofs;
    }
    // The summary text of the document's job once it failed.
    std::optional<std::string> failure_of(const std::string& document) {
        for (const int32_t id : get_the_job_list()->get_order()) {
            std::unique_ptr<Job> job(get_the_job_list()->get(id));
            if (job && platform::to_utf8(job->source_name) == document &&
                is_flagged_state(job->get_state()))
                return platform::to_utf8(job->get_summary_text());
        }
        return std::nullopt;
    }
    // Makes the documents from the text's PostScript with Ghostscript.
    void make_documents() {
        const fs::path source = folder / "text.tr";
        test_support::write_file(source, text_source);
        ASSERT_EQ(test_support::run_program({"sh", "-c",
                                             "groff -Tps -P-pletter '" + source.string() + "' > '" +
                                                 text_ps.string() + "'"}),
                  0);
        const std::vector<std::vector<std::string>> made = {
            {"-sDEVICE=eps2write", "-dLastPage=1", "-sOutputFile=" + picture_eps.string()},
            {"-sDEVICE=pdfwrite", "-sOutputFile=" + text_pdf.string()},
            {"-sDEVICE=pdfwrite", "-sOwnerPassword=owner", "-sUserPassword=open sesame",
             "-sOutputFile=" + locked_pdf.string()},
        };
        for (const std::vector<std::string>& options : made) {
            std::vector<std::string> arguments = {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"};
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.push_back(text_ps.string());
            ASSERT_EQ(test_support::run_program(arguments), 0) << options.back();
        }
    }

    const fs::path folder = program.path().parent_path();
    const fs::path text_ps = folder / "text.ps", picture_eps = folder / "picture.eps";
    const fs::path text_pdf = folder / "text.pdf", locked_pdf = folder / "locked.pdf";
    const fs::path output = press_output(L"DUD11x0");
    std::optional<JobSettings> first_settings_;
};

TEST_F(ProofSettingsRoadTest, EachSettingShowsOnTheProof) {
    make_documents();
    ASSERT_EQ(start(), L"");
    // Proofing stock in the press's first tray, and the jobs' colour path
    // made for it: the approved combination a proof mark needs.
    add_hot_folder_and_press(L"Didav DUD 11x0", [](JobSettings& s) {
        s.proof_mark = false;
        s.set_input_slot(L"Tray1");
        s.media_type = L"Commercial";
        s.cmyk_link = L"(Commercial) Business Graphics CMYK";
    });
    const int32_t press_id = get_the_printer_list()->get_order().front();
    Printer* press = checkout_when_free([&] { return get_the_printer_list()->checkout(press_id); });
    ASSERT_NE(press, nullptr);
    ASSERT_TRUE(press->set_slot_media_type(L"Tray1", L"Commercial"));
    get_the_printer_list()->return_checkout(press_id, press);

    // Anti-aliasing: the letters' edges in two or three values without it,
    // in many steps of grey with it.
    set_hot_folder_settings([](JobSettings&) {});
    const std::vector<Proof> sharp = print("sharp.ps", text_ps, 2);
    set_hot_folder_settings([](JobSettings& s) { s.anti_aliasing = 2; });
    const std::vector<Proof> smooth = print("smooth.ps", text_ps, 2);
    ASSERT_EQ(sharp.size(), 2u) << system_log_text();
    ASSERT_EQ(smooth.size(), 2u) << system_log_text();
    EXPECT_LE(sharp[0].black_values(), 4u);
    EXPECT_GE(smooth[0].black_values(), 16u);
    EXPECT_EQ(smooth[0].image.width, sharp[0].image.width)
        << "the same page size at the press's resolution";

    // Sharpness, chosen by its text as the dialog does: the letters keep
    // their shape (the same pixels inked) and their edges are drawn darker
    // than their insides, more so at the strongest level.
    std::vector<std::vector<Proof>> sharpened;
    for (const wchar_t* level : {L"Sharper", L"Sharpest"}) {
        set_hot_folder_settings([&](JobSettings& s) { s.set_sharpness_from_text(level); });
        sharpened.push_back(print(platform::to_utf8(level) + ".ps", text_ps, 2));
        ASSERT_EQ(sharpened.back().size(), 2u) << system_log_text();
    }
    const int inside = sharp[0].darkest_black();
    const size_t inked = sharp[0].black_above(0);
    for (const std::vector<Proof>& proofs : sharpened) {
        SCOPED_TRACE(proofs[0].name);
        EXPECT_EQ(proofs[0].black_above(0), inked) << "the letters' shape";
        EXPECT_GT(proofs[0].black_above(inside), inked / 5) << "their edges darker";
        EXPECT_EQ(proofs[0].image.width, sharp[0].image.width);
    }
    EXPECT_GT(sharpened[1][0].total_black(), sharpened[0][0].total_black())
        << "the strongest level darkens the edges more";

    // A CMYK control scale at the bottom centre of the printable area, each
    // patch in its own ink, clear of the EPS's text above it.
    set_hot_folder_settings([](JobSettings& s) { s.control_scale = L"CMYK Patches.eps"; });
    const std::vector<Proof> scaled = print("scaled.eps", picture_eps, 1);
    ASSERT_EQ(scaled.size(), 1u) << system_log_text();
    const Proof& scale = scaled[0];
    const double left = 612 / 2 - 120, bottom = 12; // placed 240 by 20 points
    for (int patch = 0; patch < 4; ++patch) {
        SCOPED_TRACE("patch " + std::to_string(patch));
        const double x = left + 20 * patch + 10, y = bottom + 10;
        for (int c = 0; c < 4; ++c) {
            if (c != patch) {
                EXPECT_GT(scale.ink(x, y, patch), scale.ink(x, y, c) + 60)
                    << "the patch's own ink leads";
            }
        }
    }
    EXPECT_EQ(scale.inked(left - 20, bottom + 22, left + 260, bottom + 60), 0u)
        << "nothing between scale and text";
    EXPECT_GT(scale.inked(0, 400, 612, 792), 1000u) << "the EPS's text";

    // The proof label, on an approved media and colour path, in the top
    // right corner inside the margins; and the job slug, centred on the
    // bottom margin, framed.
    set_hot_folder_settings([](JobSettings& s) {
        s.proof_mark = true;
        s.job_slug = true;
    });
    const std::vector<Proof> marked = print("marked.ps", text_ps, 2);
    ASSERT_EQ(marked.size(), 2u) << system_log_text() << testing::PrintToString(queued_jobs());
    const Proof& mark = marked[0];
    EXPECT_GT(mark.inked(580, 600, 600, 780), 100u) << "the label, turned, at the top right";
    EXPECT_EQ(mark.inked(601, 0, 612, 792), 0u) << "nothing past the right margin";
    EXPECT_GT(mark.inked(234, 12, 378, 48), 300u) << "the slug's frame and text";
    EXPECT_EQ(mark.inked(200, 12, 233, 48) + mark.inked(379, 12, 420, 48), 0u)
        << "nothing beside the slug";

    // Two-sided: the press records each page's side.
    set_hot_folder_settings([](JobSettings& s) { s.duplexing = 1; });
    const std::vector<Proof> sides = print("sides.ps", text_ps, 2);
    ASSERT_EQ(sides.size(), 2u) << system_log_text();
    EXPECT_NE(sides[0].name.find("page 001 front.tif"), std::string::npos) << sides[0].name;
    EXPECT_NE(sides[1].name.find("page 002 back.tif"), std::string::npos) << sides[1].name;
    const std::string journal = test_support::read_file(output / "journal.txt");
    EXPECT_NE(journal.find(", two-sided (long edge)"), std::string::npos) << journal;
    EXPECT_NE(journal.find("page 2, back: "), std::string::npos) << journal;

    // A protected PDF opens with the password of the hot folder's settings;
    // with a wrong one its job fails and says why. A plain PDF prints too.
    set_hot_folder_settings([](JobSettings& s) { s.pdf_password = L"open sesame"; });
    EXPECT_EQ(print("locked.pdf", locked_pdf, 2).size(), 2u) << system_log_text();
    EXPECT_EQ(print("plain.pdf", text_pdf, 2).size(), 2u) << system_log_text();
    set_hot_folder_settings([](JobSettings& s) { s.pdf_password = L"open says me"; });
    EXPECT_TRUE(print("wrong.pdf", locked_pdf, 2).empty());
    const std::optional<std::string> failure = failure_of("wrong.pdf");
    ASSERT_TRUE(failure) << testing::PrintToString(queued_jobs());
    EXPECT_NE(failure->find("password is wrong"), std::string::npos) << *failure;
    EXPECT_EQ(failure->find("open says me"), std::string::npos)
        << "the password itself is never shown";
    EXPECT_EQ(system_log_text().find("open says me"), std::string::npos) << "nor logged";
}

} // namespace
