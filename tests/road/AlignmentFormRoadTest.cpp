// An alignment form printed from the page alignment dialog in the server's
// own start-up: written from the press model's templates, queued at the head
// of the queue with the values shown, RIP'ed by the Ghostscript plug-in and
// printed by the virtual press, two sides from a tray that prints both and
// one from the manual feed.

#include "RoadFixture.h"
#include "WidgetTests.h"

#include "Win/dialogs/CPageAlignmentDlg.h"
#include "Win/layer/MessageBox.h"
#include "support/TiffImage.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <chrono>

namespace {

using namespace road_test;
using namespace std::chrono_literals;
using namespace page_alignment_id;

class AlignmentFormRoadTest : public RoadFixture {
protected:
    AlignmentFormRoadTest() {
        widget_test::application();
        ui::set_message_box_handler(
            [this](QWidget*, const std::wstring& text, const std::wstring&, ui::BoxStyle) {
                boxes.push_back(text);
                return ui::Answer::no;
            });
    }
    ~AlignmentFormRoadTest() override { ui::set_message_box_handler({}); }

    std::vector<std::wstring> boxes;
};

TEST_F(AlignmentFormRoadTest, FormsPrintedFromTheDialogComeOutOfThePress) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    PrinterType* press_type = find_printer_type(L"Didav DUD 11x0");
    ASSERT_NE(press_type, nullptr);
    auto* press = new Printer(*press_type);
    const int32_t press_id = press->get_id();
    get_the_printer_list()->add(press_id, press);

    // As the printer settings dialog opens it: on the checked-out copy.
    Printer* copy = checkout_when_free([&] { return get_the_printer_list()->checkout(press_id); });
    ASSERT_NE(copy, nullptr);
    {
        CPageAlignmentDlg dialog(nullptr, copy, true);
        auto watch = widget_test::when_modal_opens([&](QWidget*) {
            ui::ControlMap& c = dialog.controls();
            ASSERT_TRUE(c.choose_text(tray, L"Tray 1"));
            auto* x = static_cast<QLineEdit*>(c.control(front_x));
            x->selectAll();
            QTest::keyClicks(x, "9");
            c.click(print_form);
            ASSERT_TRUE(c.choose_text(tray, L"Manual Feed"));
            c.click(print_form);
            c.click(ui::id_ok);
        });
        dialog.do_modal();
    }
    get_the_printer_list()->checkin(press_id, copy);
    ASSERT_EQ(boxes.size(), 1u) << "only the question whether to save Tray 1's unsaved 9";

    // Both queued, the second behind the first, which carries alignment values too.
    const std::vector<int32_t> order = get_the_job_list()->get_order();
    ASSERT_EQ(order.size(), 2u);
    const std::unique_ptr<Job> first(get_the_job_list()->get(order[0]));
    const std::unique_ptr<Job> second(get_the_job_list()->get(order[1]));
    EXPECT_EQ(first->document_path, L"align1");
    EXPECT_EQ(second->document_path, L"align2");
    EXPECT_EQ(first->get_display_name(true), L"align1") << "the queue's job name";
    EXPECT_TRUE(first->alignment_set);
    EXPECT_EQ(first->alignment_1, 9) << "the value shown, never saved";
    EXPECT_EQ(first->settings.input_slot, L"Tray1");
    EXPECT_EQ(first->settings.duplexing, 1);
    EXPECT_EQ(second->settings.input_slot, L"Manual");
    EXPECT_EQ(second->settings.duplexing, 0);
    EXPECT_FALSE(first->settings.reverse_order);
    EXPECT_EQ(first->printer_id, press_id);

    const fs::path output = press_output(L"DUD11x0");
    wait_until_printed(output, 3, 120s);
    const std::vector<fs::path> pages = pages_in(output);
    ASSERT_EQ(pages.size(), 3u) << system_log_text() << testing::PrintToString(queued_jobs());
    for (const fs::path& page : pages) {
        SCOPED_TRACE(page.string());
        const test_support::TiffImage image = test_support::read_tiff(page);
        EXPECT_GT(image.width, 1000u);
        EXPECT_TRUE(std::any_of(image.pixels.begin(), image.pixels.end(), [](uint8_t ink) {
            return ink != 0;
        })) << "the form's marks are on the page";
    }
    EXPECT_EQ(queued_jobs(), std::vector<std::string>{});
}

} // namespace
