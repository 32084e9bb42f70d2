// The preview window: the level it shows of a page's pyramid and where, the
// previewer's argument vector for a job, the previewer started for a job's
// page and closed again, also from the Preview page of the job's sheet, and
// the page previewer program itself closing when
// it is asked to.

#include "WidgetTests.h"

#include "Win/views/JobPreview.h"
#include "Win/views/PreviewLayout.h"
#include "Win/views/PreviewerCommand.h"
#include "Win/views/WinPreviewWnd.h"
#include "jobs/Job.h"
#include "platform/LaunchedProcess.h"
#include "support/Eventually.h"
#include "support/LogFixture.h"
#include "support/ProgramFolder.h"
#include "support/WidePath.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(PreviewLayoutTest, ThePyramidIsShownTwoLevelsAboveItsSmallest) {
    // Level 0 is the full-size image, so the level shown is the count less three, and never below
    // 0: nine levels give 6, while three or fewer give the full size.
    const struct {
        int levels, shown;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 2}, {9, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        EXPECT_EQ(preview_layout::shown_level(c.levels), c.shown);
    }
}

// The smaller of the two scales wins, and the spare room is halved on the other axis. For 3 x 7 in
// 100 x 100 the width is 100 * 3 / 7 = 42, cut from 42.86, and the left edge is (100 - 42) / 2 =
// 29. A zero width or height cannot be scaled, and the zero-width case expects an empty rectangle.
TEST(PreviewLayoutTest, ThePreviewIsScaledToFitAndCentred) {
    const struct {
        const char* name;
        ui::Rect client;
        int width, height;
        ui::Rect expected;
    } cases[] = {
        {"wider window", {0, 0, 400, 200}, 100, 100, {100, 0, 300, 200}},
        {"taller window", {0, 0, 200, 400}, 100, 50, {0, 150, 200, 250}},
        {"shrunk", {0, 0, 50, 50}, 100, 75, {0, 6, 50, 43}},
        {"cut to whole pixels", {0, 0, 100, 100}, 3, 7, {29, 0, 71, 100}},
        {"no image", {0, 0, 100, 100}, 0, 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preview_layout::fitted_image(c.client, c.width, c.height), c.expected);
    }
}

TEST(PreviewLayoutTest, TheDiagramNestsThePaperAreaAndImage) {
    const ui::Rect client{0, 0, 201, 101};
    // Only the sizes of the three inner rectangles count; their own origins, 7 and 3, do not show
    // up in the result. The area sits in the paper at (100 - 90 + 1) / 2 = 5, and the image in the
    // area at (90 - 20 + 1) / 2 = 35, so its left edge is 51 + 5 + 35 = 91.
    const auto centred =
        preview_layout::diagram(client, {7, 7, 107, 57}, {0, 0, 90, 41}, {3, 3, 23, 14}, true);
    EXPECT_EQ(centred.paper, (ui::Rect{51, 26, 151, 76}))
        << "offsets (201 - 100 + 1) / 2, (101 - 50 + 1) / 2";
    EXPECT_EQ(centred.area, (ui::Rect{56, 31, 146, 72}));
    EXPECT_EQ(centred.image, (ui::Rect{91, 46, 111, 57}));
    const auto cornered =
        preview_layout::diagram(client, {7, 7, 107, 57}, {0, 0, 90, 41}, {3, 3, 23, 14}, false);
    // Without centring, the image starts at the area's own corner, 56, 31, and keeps its size of
    // 20 x 11.
    EXPECT_EQ(cornered.image, (ui::Rect{56, 31, 76, 42}));
    // The marker's corner lies one pixel left of the image and two above it.
    EXPECT_EQ(preview_layout::marker_corner({56, 31, 76, 42}), (ui::Point{55, 29}));
}

TEST(PreviewerCommandTest, OnePreviewGivesOnlyTheLanguageAndThePath) {
    // With a single file there is nothing to page through, so neither a /V list nor a /N index is
    // passed.
    EXPECT_EQ(
        previewer_arguments(L"/srv/Previewer/Previewer", L"ENGLISH", {L"/rip/00000012 001.pyr"}, 1),
        (std::vector<std::wstring>{L"/srv/Previewer/Previewer", L"/LENGLISH",
                                   L"/rip/00000012 001.pyr"}));
    EXPECT_EQ(previewer_arguments(L"/p", L"", {L"/rip/a.pyr"}, 1),
              (std::vector<std::wstring>{L"/p", L"/L", L"/rip/a.pyr"}))
        << "no language set";
}

TEST(PreviewerCommandTest, SeveralPreviewsAreNamedInOrderWithTheShownIndex) {
    // The third name holds blanks, a quote and a semicolon to show that each name stays one
    // element of the vector, with no quoting or escaping added.
    const std::vector<std::wstring> files{L"/rip/00000012 001.pyr", L"/rip/00000012 002.pyr",
                                          L"/rip/x\"; rm -rf ~.pyr"};
    // The /V arguments carry file names without their folder; only the last argument has the full
    // path. Pages count from 1 but /N counts from 0, so page 2 gives /N1 and files[1].
    EXPECT_EQ(
        previewer_arguments(L"/p", L"French", files, 2),
        (std::vector<std::wstring>{L"/p", L"/LFrench", L"/V00000012 001.pyr", L"/V00000012 002.pyr",
                                   L"/Vx\"; rm -rf ~.pyr", L"/N1", L"/rip/00000012 002.pyr"}));
}

// A page preview of width x height pixels, a colour ramp, written as a
// ".pyr" with levels down to 16 pixels.
void write_pyramid(const fs::path& path, int width, int height) {
    // The helper returns void because the ASSERT_ macros leave the function with a plain return. A
    // failure here therefore ends only this helper and not its caller.
    ImagePyramid pyramid;
    pyramid.path = test_support::wide(path);
    pyramid.width = width;
    pyramid.height = height;
    // Three bytes a pixel, rows without padding. Casting the width first makes the whole product a
    // size_t, so it is not computed as an int.
    auto image = std::make_unique<uint8_t[]>(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(255 * x / width);       // blue
            p[1] = uint8_t(255 * y / height);      // green
            p[2] = uint8_t(255 - 255 * x / width); // red
        }
    // build() takes over the buffer, so the image cannot be used afterwards. For 400 x 300 the
    // widths 400, 200, 100, 50 and 25 make the five levels that the window test expects.
    ASSERT_TRUE(pyramid.build(std::move(image), 16));
    ASSERT_TRUE(pyramid.write());
}

// A file that does not exist yet reads as an empty string, which lets stand_in_notes() poll before
// the previewer has written anything.
std::string read_all(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A job that was RIP'ed to three pages with their previews in the program
// folder's "RIP" folder, and a stand-in previewer that writes its arguments
// one a line and notes its close request.
class PreviewWindowTest : public widget_test::WidgetTest {
protected:
    PreviewWindowTest() : job(JobSettings(), 0, Job::source_other, L"/proofs/brochure.ps") {
        EXPECT_TRUE(test_support::open_english_catalogue());
        fs::create_directories(program / "RIP");
        for (int page = 1; page <= 3; ++page) {
            // The names follow the pattern of an eight-digit job number, here 12 as in set_id()
            // below, a blank and a three-digit page. The fixed "00" before the page holds only for
            // pages 1 to 9.
            const fs::path file = program / "RIP" / ("00000012 00" + std::to_string(page) + ".pyr");
            write_pyramid(file, 400, 300);
            pages.push_back(file);
        }
        job.set_id(12);
        // The tests for a job that is not RIP'ed copy owned_files but not this state or the id,
        // which shows that owning preview files is not enough to get a preview.
        job.set_state(job_state::printable_again);
        for (const fs::path& page : pages)
            job.owned_files.push_back(test_support::wide(page));
        // A fourth owned file that is no preview; the window must leave it out and still count
        // three pages.
        job.owned_files.push_back(L"/rip/00000012 001.hvf");
    }

    void install_stand_in_previewer() {
        fs::create_directories(program / "Previewer");
        const fs::path script = program / "Previewer" / "Previewer";
        // The order of the script matters. "started" is written only after the trap is set and the
        // sleep's process id is known, so a test that has seen it can ask for the close and get
        // "closed". The sleep runs in the background because a shell puts off a trap until its
        // foreground command ends, whereas wait is interrupted at once. The first write truncates
        // the notes and the later ones append.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "out=\"$(dirname \"$0\")/arguments.txt\"\n"
                                 "printf '%s\\n' \"$@\" > \"$out\"\n"
                                 "trap 'kill $waiting; echo closed >> \"$out\"; exit 0' TERM\n"
                                 "sleep 60 </dev/null >/dev/null 2>&1 &\n"
                                 "waiting=$!\n"
                                 "echo started >> \"$out\"\n"
                                 "wait $waiting\n";
        // Without the execute permission the script could not be started as a program.
        fs::permissions(script, fs::perms::owner_all);
    }
    // The stand-in's notes once it has written "until".
    std::string stand_in_notes(const std::string& until) {
        const fs::path notes = program / "Previewer" / "arguments.txt";
        std::string text;
        // The result of the wait is ignored on purpose of the return value: whatever was read last
        // is handed back, so after a time-out the caller's comparison fails and shows the actual
        // notes.
        test_support::eventually(
            [&] { return (text = read_all(notes)).find(until) != std::string::npos; }, 60s);
        return text;
    }

    // Declared first, so the folder exists before the constructor's body writes into it and is
    // destroyed after the job and the page list.
    test_support::ScopedProgramFolder program;
    Job job;
    std::vector<fs::path> pages;
};

TEST_F(PreviewWindowTest, ARIPedJobShowsItsFirstPageScaledFromTheThirdSmallestLevel) {
    WinPreviewWnd window(false);
    window.Create(ui::Rect::from_size(0, 0, 320, 200));
    // Setting the job is enough to load a page: the checks below find page 1 shown although
    // ShowPage() is not called.
    window.SetJob(&job, nullptr);
    ASSERT_EQ(window.preview_files().size(), 3u) << "the page file is not a preview";
    EXPECT_EQ(window.shown_page(), 1);
    ASSERT_TRUE(window.has_image());
    ASSERT_EQ(window.pyramid()->level_count(), 5);
    // Five levels less three is level 2.
    EXPECT_EQ(window.pyramid()->current_level(), 2);
    EXPECT_EQ(window.image_size(), QSize(100, 75)) << "400 x 300 halved twice";

    const QImage drawn = widget_test::render(window, "preview_window");
    // The ramp runs from red at the left to blue at the right.
    const QColor left = drawn.pixelColor(drawn.width() / 2 - 120, drawn.height() / 2);
    // In a 320 x 200 client area the 100 x 75 level is drawn 266 pixels wide, from 27 to 293.
    // Sampling 120 pixels either side of the middle, at 40 and 280, stays inside the image but
    // near its ends, where the ramp is almost pure red or blue.
    const QColor right = drawn.pixelColor(drawn.width() / 2 + 120, drawn.height() / 2);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 60);
}

TEST_F(PreviewWindowTest, ThePageShownIsNotReadAgainAndAnUnreadablePageShowsTheCross) {
    WinPreviewWnd window(false);
    window.Create(ui::Rect::from_size(0, 0, 320, 200));
    window.SetJob(&job, nullptr);
    // With the file gone, a second read of page 1 would fail, so keeping the image shows that the
    // request for the page already shown does not go to the disk.
    fs::remove(pages[0]);
    window.ShowPage(1);
    EXPECT_TRUE(window.has_image()) << "page 1 is still the one read before";

    std::ofstream(pages[1], std::ios::trunc) << "not a pyramid";
    // A failed read also drops the page shown before: the image goes and the page number becomes
    // -1 rather than staying at 1.
    window.ShowPage(2);
    EXPECT_FALSE(window.has_image());
    EXPECT_EQ(window.shown_page(), -1);
    const QImage drawn = widget_test::render(window, "preview_window_unreadable");
    const QColor centre = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    EXPECT_EQ(centre, QColor(Qt::red)) << "the diagonals cross in the middle";

    // Pages run from 1 to 3, so these try one past each end.
    window.ShowPage(4);
    window.ShowPage(0);
    EXPECT_EQ(window.shown_page(), -1) << "no such pages";
}

TEST_F(PreviewWindowTest, AJobNotRIPedHasNoPreview) {
    Job waiting(JobSettings(), 0, Job::source_other, L"/proofs/new.ps");
    waiting.owned_files = job.owned_files;
    WinPreviewWnd window(false);
    window.SetJob(&waiting, nullptr);
    EXPECT_TRUE(window.preview_files().empty());
    EXPECT_EQ(window.shown_page(), -1);
    // The previewer is installed here so that OpenPreviewer() starting nothing can only be due to
    // the job, not to a missing program.
    install_stand_in_previewer();
    window.OpenPreviewer(1);
    EXPECT_EQ(window.previewer().process_id(), 0);
    window.Refresh();
    EXPECT_FALSE(window.layout_valid()) << "its page size is not known yet";
}

TEST_F(PreviewWindowTest, ThePreviewerGetsThePagesAsArgumentsAndIsClosedAgain) {
    install_stand_in_previewer();
    WinPreviewWnd window(false);
    window.SetJob(&job, nullptr);
    ASSERT_TRUE(window.PreviewerExists());

    window.OpenPreviewer(2);
    ASSERT_NE(window.previewer().process_id(), 0);
    // The notes start at the /L argument because the shell's "$@" leaves out the program's own
    // path.
    const std::string expected = "/L\n"
                                 "/V00000012 001.pyr\n/V00000012 002.pyr\n/V00000012 003.pyr\n"
                                 "/N1\n" +
                                 pages[1].string() + "\nstarted\n";
    EXPECT_EQ(stand_in_notes("started"), expected)
        << "each part one argument, the blanks kept, no quotes";

    window.ClosePreviewer(true);
    EXPECT_EQ(window.previewer().process_id(), 0);
    // Only the script's TERM trap writes "closed", so finding it proves that the previewer was
    // asked to end and had time to react.
    EXPECT_EQ(stand_in_notes("closed"), expected + "closed\n");
}

TEST_F(PreviewWindowTest, OpeningAnotherPreviewerClosesTheFirst) {
    install_stand_in_previewer();
    WinPreviewWnd window(false);
    window.SetJob(&job, nullptr);
    window.OpenPreviewer(1);
    stand_in_notes("started");
    const pid_t first = window.previewer().process_id();
    // With the old notes gone, the "started" awaited below has to come from the second previewer,
    // and page 3's path in it shows which page it was given.
    fs::remove(program / "Previewer" / "arguments.txt");
    window.OpenPreviewer(3);
    EXPECT_NE(window.previewer().process_id(), first);
    EXPECT_NE(stand_in_notes("started").find(pages[2].string()), std::string::npos);
    window.ClosePreviewer(true);
}

// A sheet holding a job's Preview page, as the job-settings dialog holds it;
// true for OK.
bool run_preview_sheet(const Job& job) {
    // The sheet lives on the stack and owns the page as its child, so returning from this function
    // destroys the page as well. The test of the previewer's close relies on that.
    QDialog sheet;
    auto* layout = new QVBoxLayout(&sheet);
    layout->addWidget(new JobPreviewPage(job, nullptr, &sheet));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &sheet);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &sheet, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    layout->addWidget(buttons);
    return sheet.exec() == QDialog::Accepted;
}

JobPreviewPage* preview_page(QWidget* sheet) {
    // The search covers all descendants, not just direct children, and gives the first page found,
    // or null, which the callers assert against.
    for (QWidget* child : sheet->findChildren<QWidget*>())
        if (auto* page = dynamic_cast<JobPreviewPage*>(child))
            return page;
    return nullptr;
}

// The queue's Edit Parameters opens the job's sheet; its Preview page shows
// the job's pages and starts the previewer on the page shown.
TEST_F(PreviewWindowTest, TheJobSheetsPreviewPageStartsThePreviewerOnThePageShown) {
    install_stand_in_previewer();
    // An ASSERT_ inside the callback leaves only the callback. This flag, set near its end, tells
    // the test that the checks there were really reached.
    bool checked = false;
    // The callback has to be registered before the sheet opens, because exec() blocks until the
    // sheet is closed, and it is the callback that closes it.
    auto watch = widget_test::when_modal_opens([&](QWidget* sheet) {
        JobPreviewPage* page = preview_page(sheet);
        ASSERT_NE(page, nullptr);
        WinPreviewWnd& preview = page->preview();
        EXPECT_EQ(preview.shown_page(), 1);
        EXPECT_TRUE(preview.has_image());
        // Starting on page 1, the first two presses lead to page 3 and the third changes nothing.
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QTest::keyClick(&preview, Qt::Key_PageDown);
        EXPECT_EQ(preview.shown_page(), 3) << "no page after the last";
        QTest::keyClick(&preview, Qt::Key_PageUp);
        EXPECT_EQ(preview.shown_page(), 2);
        ASSERT_TRUE(page->previewer_button().isEnabled());
        page->previewer_button().click();
        EXPECT_EQ(stand_in_notes("started"),
                  "/L\n"
                  "/V00000012 001.pyr\n/V00000012 002.pyr\n/V00000012 003.pyr\n"
                  "/N1\n" +
                      pages[1].string() + "\nstarted\n");
        EXPECT_TRUE(preview.previewer().running());
        checked = true;
        widget_test::click_button(sheet, L"Cancel");
    });
    EXPECT_FALSE(run_preview_sheet(job));
    ASSERT_TRUE(checked);
    // The test never closes the previewer itself; the notes get their "closed" line from the
    // page's destruction when run_preview_sheet() returned.
    EXPECT_NE(stand_in_notes("closed").find("closed"), std::string::npos)
        << "the page went with the sheet and asked its previewer to close";
}

TEST_F(PreviewWindowTest, AJobNotRIPedCannotStartThePreviewerFromItsSheet) {
    install_stand_in_previewer();
    Job waiting(JobSettings(), 0, Job::source_other, L"/proofs/new.ps");
    waiting.owned_files = job.owned_files;
    auto watch = widget_test::when_modal_opens([&](QWidget* sheet) {
        JobPreviewPage* page = preview_page(sheet);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->previewer_button().isEnabled());
        // The keyboard is tried as well as the button, since a disabled button alone would not
        // stop a key press in the preview.
        QTest::keyClick(&page->preview(), Qt::Key_Return);
        EXPECT_EQ(page->preview().previewer().process_id(), 0);
        widget_test::click_button(sheet, L"Cancel");
    });
    run_preview_sheet(waiting);
    EXPECT_FALSE(fs::exists(program / "Previewer" / "arguments.txt"));
}

TEST_F(PreviewWindowTest, AMissingPreviewerIsReportedAndNothingStarts) {
    WinPreviewWnd window(false);
    window.SetJob(&job, nullptr);
    // The fixture creates only the RIP folder; without install_stand_in_previewer() there is no
    // program to find.
    EXPECT_FALSE(window.PreviewerExists());
    QString text;
    auto watch = widget_test::when_modal_opens([&](QWidget* box) {
        // If some other kind of window opens, the text stays empty and the checks below fail.
        if (auto* message = qobject_cast<QMessageBox*>(box))
            text = message->text();
        widget_test::click_button(box, L"OK");
    });
    window.OpenPreviewer(1);
    EXPECT_TRUE(text.contains("Previewer/Previewer")) << text.toStdString();
    EXPECT_TRUE(text.contains("is not installed")) << text.toStdString();
    EXPECT_EQ(window.previewer().process_id(), 0);
}

// Whether the process has its own SIGTERM handler in place yet.
bool catches_termination(pid_t pid) {
    // On Linux this file lists the caught signals as a hexadecimal mask in which signal n has bit
    // n - 1: SIGTERM is 15, so its bit is 0x4000. The number starts after the 7 characters of
    // "SigCgt:", and stoull skips the tab. Once the process is gone the file cannot be opened and
    // the answer is false.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGTERM - 1))) != 0;
    return false;
}

TEST_F(PreviewWindowTest, ThePagePreviewerShowsAPageAndEndsWhenAskedToClose) {
    const fs::path previewer = test_support::built_program_folder() / "Previewer" / "Previewer";
    ASSERT_TRUE(fs::exists(previewer));

    LaunchedProcess process;
    std::vector<std::wstring> files;
    for (const fs::path& page : pages)
        files.push_back(test_support::wide(page));
    ASSERT_TRUE(
        process.start(previewer_arguments(test_support::wide(previewer), L"ENGLISH", files, 2)));
    // A SIGTERM sent before the handler is in place would kill the process and spoil the exit
    // status checked below. The wait also ends if the process dies early, so that such a failure
    // shows at once and not after 60 seconds.
    test_support::eventually(
        [&] { return catches_termination(process.process_id()) || !process.running(); }, 60s);
    ASSERT_TRUE(process.running()) << "it started and waits for its user";
    int status = -1;
    EXPECT_TRUE(process.ask_to_close(20s, &status));
    EXPECT_EQ(status, 0) << "it closed itself rather than being killed";
}

TEST(LaunchedProcessTest, AProgramThatCannotBeStartedKeepsNothing) {
    LaunchedProcess process;
    EXPECT_FALSE(process.start({L"/nonexistent/Previewer"}));
    EXPECT_EQ(process.process_id(), 0);
    // An empty argument vector names no program, so it has to fail just as a missing path does.
    EXPECT_FALSE(process.start({}));
    // With no process held, there is nothing to ask and the answer is false, even with no time to
    // wait.
    EXPECT_FALSE(process.ask_to_close(0ms));
}

} // namespace
