// The labels and links and the about box: the link's style flags and
// colours, links and labels opened by the desktop's opener with the target
// as one argument (a stand-in "xdg-open" on PATH records what it gets), the
// failure box, the summary label passing its click on, the path label's
// ellipses, and the credits as they scroll, rendered for a person to see.

#include "WidgetTests.h"

#include "Win/views/CCreditDialog.h"
#include "Win/views/CCreditStatic.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/CHyperLink.h"
#include "Win/views/CLabel.h"
#include "Win/views/CStaticFilespec.h"
#include "Win/views/CSummaryLabel.h"
#include "Win/views/ControlStrings.h"
#include "Win/views/CreditScroll.h"
#include "Win/views/DesktopOpen.h"
#include "Win/views/LinkStyle.h"
#include "platform/Unicode.h"
#include "support/CatalogueFixture.h"
#include "support/Eventually.h"
#include "support/LogFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// change() takes bits out, then puts bits in, and returns false with the flags untouched if a bit
// is in both masks. From the default 0x15, removing 0x01 and adding 0x02 gives 0x14, then 0x16.
TEST(LinkStyleTest, AFlagBothRemovedAndAddedIsRefused) {
    const struct {
        int remove, add;
        bool accepted;
        int flags;
    } cases[] = {
        {0x02, 0x02, false, 0x15}, {0x01, 0x02, true, 0x16},  {0x00, 0x08, true, 0x1D},
        {0x14, 0x00, true, 0x01},  {0x03, 0x01, false, 0x15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remove << " " << c.add);
        // Starts afresh for each row, so no row depends on the one before. The rows 0x02/0x02 and
        // 0x03/0x01 share a bit and must leave 0x15 as it was.
        int flags = link_style::defaults;
        EXPECT_EQ(link_style::change(flags, c.remove, c.add), c.accepted);
        EXPECT_EQ(flags, c.flags);
    }
}

TEST(LinkStyleTest, EachStateHasItsColour) {
    using namespace link_style;
    // Hovering comes before focus, and focus before visited. The two switches work in opposite
    // ways: the focus colour is on until no_focus_colour is set, the hover colour off until
    // hover_colour is set.
    const struct {
        const char* name;
        int flags;
        bool hovering, focused, visited;
        QColor colour;
    } links[] = {
        {"plain", defaults, false, false, false, link_colour},
        {"visited", defaults, false, false, true, visited_colour},
        {"focused", defaults, false, true, true, focus_colour},
        {"focused without the focus colour", defaults | no_focus_colour, false, true, true,
         visited_colour},
        {"hovering without the hover colour", defaults, true, false, false, link_colour},
        {"hovering", defaults | hover_colour, true, true, true, hovering_colour},
    };
    for (const auto& c : links) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hyperlink_colour(c.flags, c.hovering, c.focused, c.visited), c.colour);
    }
    // Being disabled overrides everything else and gives the normal colour. Among enabled ones
    // hovering comes first, but only for a link, then highlighted, then visited.
    const struct {
        const char* name;
        bool is_link, enabled, hovering, highlighted, visited;
        QColor colour;
    } summaries[] = {
        {"normal", true, true, false, false, false, summary_normal},
        {"hovered link", true, true, true, true, true, summary_hover},
        {"hovered value", false, true, true, false, false, summary_normal},
        {"highlighted", true, true, false, true, true, summary_highlighted},
        {"visited", true, true, false, false, true, summary_visited},
        {"disabled, hovered and visited", true, false, true, false, true, summary_normal},
    };
    for (const auto& c : summaries) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summary_colour(c.is_link, c.enabled, c.hovering, c.highlighted, c.visited),
                  c.colour);
    }
}

// The target is handed over as an element of an argument list, not as a command line, so blanks,
// ';' and "$(x)" need no quoting.
TEST(DesktopOpenTest, TheTargetIsOneArgumentAndNeverAnOption) {
    EXPECT_EQ(desktop_open::open_arguments(L"https://a.example/?q=1;2 $(x)"),
              (std::vector<std::wstring>{L"xdg-open", L"https://a.example/?q=1;2 $(x)"}));
    // A target beginning with '-' would be read by xdg-open as an option; the "./" in front makes
    // it a path.
    EXPECT_EQ(desktop_open::open_arguments(L"--help"),
              (std::vector<std::wstring>{L"xdg-open", L"./--help"}));
    EXPECT_EQ(desktop_open::shell_error_text(2), L"The specified file was not found.");
    EXPECT_EQ(desktop_open::shell_error_text(31),
              L"There is no application associated\nwith the given filename extension.");
    // A code without a text of its own still gives a message, with the number in it.
    EXPECT_EQ(desktop_open::shell_error_text(4), L"Unknown Error (4) occurred.");
    // The opener's exit status is not itself a code for shell_error_text(); it is first turned
    // into one of the failure codes.
    EXPECT_EQ(desktop_open::failure_of_exit_status(3), desktop_open::no_association);
}

// A file that cannot be opened reads as an empty string, so a test whose opener did not run fails
// on the comparison.
std::string read_all(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stand-in desktop opener first on PATH: it writes each argument on a
// line of its own and ends with the status the test gives it.
class LinksTest : public widget_test::WidgetTest {
protected:
    LinksTest() : path_("PATH", (bin.path().string() + ":" + std::getenv("PATH")).c_str()) {
        EXPECT_TRUE(test_support::open_english_catalogue());
        set_exit_status(0);
    }
    // Writes the script anew, so a test can change the status before it follows a link. The output
    // goes to a .tmp file that is then renamed, so opened() cannot find a half-written opened.txt.
    // printf repeats its format for each argument, which puts a split target on several lines.
    void set_exit_status(int status) {
        const fs::path script = bin / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \""
                              << (bin / "opened.txt").string() << ".tmp\"\nmv \""
                              << (bin / "opened.txt").string() << ".tmp\" \""
                              << (bin / "opened.txt").string() << "\"\nexit " << status << "\n";
        // A newly written file is not executable, and the opener could not be started without
        // this.
        fs::permissions(script, fs::perms::owner_all);
    }
    // What the opener got, once it ran.
    std::string opened() {
        // The opener runs as a process of its own, so its output has to be waited for. The file is
        // left in place: a test that opens twice must delete it in between or it would read the
        // first result again.
        test_support::eventually([&] { return fs::exists(bin / "opened.txt"); }, 60s);
        return read_all(bin / "opened.txt");
    }

    // Must stay declared before path_, since members are constructed in this order and path_ is
    // built from this folder's name.
    test_support::TempFolder bin;
    test_support::ScopedEnvironment path_;
};

// The target holds two touch commands, one after ';' and one inside "$( )". Had a shell seen the
// target, the witness file would exist.
TEST_F(LinksTest, ALinkOpensItsTargetWithoutAShell) {
    const std::string witness = (bin / "ran").string();
    const std::wstring target = L"https://www.example.test/a?b=1;touch " +
                                test_support::wide(fs::path(witness)) + L"&c=$(touch " +
                                test_support::wide(fs::path(witness)) + L")";
    CHyperLink link;
    link.set_target(target);
    // Called after the target or text is set, because attach() fills whichever of the two is empty
    // from the other.
    link.attach();
    EXPECT_EQ(link.text().toStdWString(), target) << "an empty text takes the target";
    EXPECT_EQ(link.toolTip().toStdWString(), target);
    link.follow();
    EXPECT_EQ(opened(), platform::to_utf8(target) + "\n") << "the target whole, as one argument";
    EXPECT_TRUE(link.visited());
    // The opener must have ended before the witness is looked for; otherwise its absence could
    // just mean that the check came too soon.
    EXPECT_TRUE(link.opener().wait_for_end(10s));
    EXPECT_FALSE(fs::exists(witness)) << "nothing in the target ran";
}

// The mouse needs a queue document set on the link before it follows. The Space key is tried with
// the document already in place.
TEST_F(LinksTest, APressFollowsOnlyWithTheQueueDocumentAndSpaceFollowsToo) {
    CHyperLink link;
    link.setText(QStringLiteral("https://www.example.test/"));
    link.attach();
    EXPECT_EQ(link.target(), L"https://www.example.test/") << "an empty target takes the text";
    link.show();
    QTest::mouseClick(&link, Qt::LeftButton);
    // A process id of 0 means that no opener was started, which can be checked at once, without
    // waiting for a file that should not come.
    EXPECT_EQ(link.opener().process_id(), 0) << "no queue document: nothing happens";

    CHalvion6Doc document;
    link.set_queue_document(&document);
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(opened(), "https://www.example.test/\n") << "followed on the release";
    // Removed so that the next opened() waits for the output of the key press and does not return
    // that of the click.
    fs::remove(bin / "opened.txt");

    QTest::keyClick(&link, Qt::Key_Space);
    EXPECT_EQ(opened(), "https://www.example.test/\n");
}

// Failure is known only when the opener has ended, after follow() has returned. The box therefore
// comes later from the event loop, and the link must not count as visited.
TEST_F(LinksTest, ALinkThatCannotBeOpenedSaysWhyAndIsNotVisited) {
    set_exit_status(2);
    CHyperLink link;
    link.set_target(L"/proofs/missing.pdf");
    link.attach();
    QString text;
    auto watch = widget_test::when_modal_opens([&](QWidget* box) {
        text = static_cast<QMessageBox*>(box)->text();
        widget_test::click_button(box, L"OK");
    });
    link.follow();
    QElapsedTimer waited;
    waited.start();
    // qWait() runs the event loop, which the box needs in order to open; a plain sleep would hold
    // it back. The ten seconds keep the test from waiting for ever if no box comes.
    while (text.isEmpty() && waited.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_EQ(text.toStdWString(), L"Can't open link:\n\nThe specified file was not found.");
    EXPECT_FALSE(link.visited());
}

// A label uses its own text as the target and, unlike the link, needs no document. The blank in
// the name shows that it stays one argument: split, it would come out as two lines.
TEST_F(LinksTest, ALabelOpensItsTextWhenClicked) {
    CLabel label;
    label.setText(QStringLiteral("/proofs/report 2026.pdf"));
    label.SetTextColor(QColor(200, 0, 0));
    label.SetFontUnderline(true);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(200, 0, 0));
    EXPECT_TRUE(label.font().underline());
    label.show();
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(opened(), "/proofs/report 2026.pdf\n");
}

// Records the presses its children pass on.
class Page : public QWidget {
public:
    // Starts at a point outside the widget, so a press that was not passed on cannot be mistaken
    // for one at the corner.
    QPoint pressed{-1, -1};

protected:
    // position() is relative to the widget that receives the event, so the label has to convert
    // the point before passing it on.
    void mousePressEvent(QMouseEvent* event) override { pressed = event->position().toPoint(); }
};

// The press at (5, 6) in a label placed at (40, 30) has to reach the page as (45, 36). The same
// click marks the label as visited.
TEST_F(LinksTest, ASummaryLabelPassesItsClickToItsPage) {
    Page page;
    page.resize(300, 100);
    // The page is the parent and deletes the label, so there is no delete here.
    auto* label = new CSummaryLabel(&page);
    label->setGeometry(40, 30, 200, 20);
    label->SetText(L"Short Run Color", true);
    page.show();
    EXPECT_EQ(label->text_colour(), link_style::summary_normal);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_EQ(page.pressed, QPoint(45, 36)) << "in the page's own coordinates";
    EXPECT_TRUE(label->visited());
    EXPECT_EQ(label->text_colour(), link_style::summary_visited);

    label->setEnabled(false);
    EXPECT_EQ(label->text_colour(), link_style::summary_normal) << "disabled: never visited";
    EXPECT_NE(label->cursor().shape(), Qt::PointingHandCursor);
    label->setEnabled(true);
    // The second argument says whether the text is a link; with false the label also gives up the
    // pointing hand, though it is enabled again.
    label->SetText(L"sRGB", false);
    EXPECT_FALSE(label->is_link());
    EXPECT_NE(label->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(LinksTest, APathTooLongForItsLabelLosesItsMiddleOrItsEnd) {
    const QString path =
        QStringLiteral("/srv/varonyx/Saved Jobs/2026/December/Customer Proofs/brochure-final.hva");
    // The second argument chooses where the ellipsis goes: true in the middle, so both ends stay
    // readable, false at the end.
    CStaticFilespec middle(0, true), end(0, false);
    for (CStaticFilespec* label : {&middle, &end}) {
        label->resize(160, 20);
        label->setText(path);
    }
    // How many characters fit in 160 pixels depends on the font, so only the two ends and the
    // ellipsis are checked, not the whole text.
    EXPECT_TRUE(middle.shown_text().startsWith("/srv")) << middle.shown_text().toStdString();
    EXPECT_TRUE(middle.shown_text().endsWith(".hva")) << middle.shown_text().toStdString();
    EXPECT_TRUE(middle.shown_text().contains(QChar(0x2026)));
    EXPECT_TRUE(end.shown_text().startsWith("/srv/varonyx")) << end.shown_text().toStdString();
    EXPECT_TRUE(end.shown_text().endsWith(QChar(0x2026))) << end.shown_text().toStdString();
    // Resizing alone is enough: the shown text follows the width while the full path stays stored.
    end.resize(2000, 20);
    EXPECT_EQ(end.shown_text(), path) << "a path that fits is shown whole";
}

TEST(CreditScrollTest, LinesAreThePiecesBetweenSeparatorsWithTheirStyles) {
    CreditScroll scroll;
    EXPECT_FALSE(scroll.start()) << "no lines";
    // A doubled separator and one at the end each give an empty line, so six separators make seven
    // lines. The mark at a line's end is still in lines() and is read only when the line's turn
    // comes.
    scroll.set_lines(L"Title\t|Heading\n||Group\r|logo^|Entry|", L'|');
    EXPECT_EQ(scroll.lines(), (std::vector<std::wstring>{L"Title\t", L"Heading\n", L"", L"Group\r",
                                                         L"logo^", L"Entry", L""}));
    ASSERT_TRUE(scroll.start());
    // Tab, newline and carriage return select styles 0, 1 and 2 and are cut from the text; a line
    // without a mark has style 3. Empty lines and picture lines keep the style before them, so
    // "logo^" has 2 after "Group", and its '^' stays in the text. The eighth row is the first line
    // again.
    const struct {
        std::wstring text;
        int style;
        bool picture;
    } expected[] = {{L"Title", 0, false}, {L"Heading", 1, false}, {L"", 1, false},
                    {L"Group", 2, false}, {L"logo^", 2, true},    {L"Entry", 3, false},
                    {L"", 3, false},      {L"Title", 0, false}};
    int steps = 0;
    for (const auto& line : expected) {
        SCOPED_TRACE(steps);
        // The first line comes at the first step, each next one after the
        // line before has risen by its height.
        int taken_after = 0;
        while (!scroll.count_step())
            ++taken_after;
        if (steps > 0) {
            // count_step() gave false taken_after times and then true, so the steps used are one
            // more. They must equal the height of the line before, which has to clear the space
            // first.
            EXPECT_EQ(taken_after + 1,
                      CreditScroll::line_heights[size_t(expected[steps - 1].style)]);
        }
        EXPECT_EQ(scroll.text(), line.text);
        EXPECT_EQ(scroll.style(), line.style);
        EXPECT_EQ(scroll.names_picture(), line.picture);
        // Seven lines make one pass, so the flag drops at the eighth, where the list begins again.
        EXPECT_EQ(scroll.first_pass(), steps < 7);
        ++steps;
    }
}

TEST(CreditScrollTest, ARisingPictureHoldsTheLinesBackAndSpeedsAreKeptUnlessZero) {
    CreditScroll scroll;
    scroll.set_lines(L"logo^|next", L'|');
    scroll.start();
    ASSERT_TRUE(scroll.count_step());
    // Whoever draws the line decides whether it is a picture. From this call the counting is
    // suspended until picture_done(), since a picture's height is not in the table of line
    // heights.
    scroll.take_as_picture();
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(scroll.count_step());
    scroll.picture_done();
    EXPECT_TRUE(scroll.count_step()) << "the next line follows the picture at once";
    EXPECT_EQ(scroll.text(), L"next");

    EXPECT_EQ(scroll.speed(), 50);
    // The first argument picks one of the stored speeds and the second replaces it, unless it is
    // 0. Index 1 thus gives its stored 30, and index 2 is overwritten with 5.
    scroll.set_speed(1, 0);
    EXPECT_EQ(scroll.speed(), 30) << "0 keeps the stored speed and uses its index";
    scroll.set_speed(2, 5);
    EXPECT_EQ(scroll.speed(), 5);
}

class AboutBoxTest : public widget_test::WidgetTest {
protected:
    AboutBoxTest() { EXPECT_TRUE(test_support::open_english_catalogue()); }
    // The second test opens a catalogue of its own in place of the English one, so the English one
    // is put back for whatever runs next.
    ~AboutBoxTest() override { test_support::open_english_catalogue(); }
};

TEST_F(AboutBoxTest, TheCreditsScrollOverThePictureWithTheContactLine) {
    CCreditDialog about(nullptr);
    auto watch = widget_test::when_modal_opens([&](QWidget*) {
        EXPECT_TRUE(about.credits()->scrolling());
        EXPECT_EQ(about.credits()->scroll().speed(), 30);
        EXPECT_FALSE(about.contact()->isHidden());
        EXPECT_FALSE(about.link()->isHidden());
        EXPECT_EQ(about.link()->target(), app_text::maker_web_address);
        // From here the credits move only by the step() calls below, so the picture after 170
        // steps does not depend on the machine's speed.
        about.stop_credits();
        EXPECT_FALSE(about.credits()->scrolling());
        for (int i = 0; i < 170; ++i)
            about.credits()->step();
        const QImage frame = about.credits()->frame();
        widget_test::render(about, "about_box");
        // The title line has risen into the column in red.
        bool red = false;
        // The search is kept to the column where the credits run, so red elsewhere in the picture
        // cannot pass the test. QRect's bottom() and right() are the last pixels inside, hence the
        // <= in the loops.
        const QRect column = about.credits()->column();
        for (int y = column.top(); y <= column.bottom() && !red; ++y)
            for (int x = column.left(); x <= column.right() && !red; ++x) {
                const QColor c = frame.pixelColor(x, y);
                // Limits instead of an exact red, because smoothed letters blend with the picture
                // behind them.
                red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        EXPECT_TRUE(red);
        widget_test::click_button(&about, L"OK");
    });
    EXPECT_EQ(about.do_modal(), ui::id_ok);
}

TEST_F(AboutBoxTest, WithoutContactValueTheLinkIsHiddenAndAPictureLineRises) {
    test_support::TempFolder folder;
    const fs::path catalogue = test_support::write_catalogue_file(
        folder.path(), "Strings.TEST", {{501, L"0"}, {502, L"0"}, {503, L"0"}, {509, L"0"}});
    // Must come before the dialog is constructed, so that it finds "0" in these entries and hides
    // the contact line and the link.
    ASSERT_TRUE(open_text_catalogue(test_support::wide(catalogue)));
    CCreditDialog about(nullptr);
    auto watch = widget_test::when_modal_opens([&](QWidget*) {
        EXPECT_TRUE(about.contact()->isHidden());
        EXPECT_TRUE(about.link()->isHidden());
        CCreditStatic* credits = about.credits();
        QImage logo(30, 20, QImage::Format_RGB32);
        logo.fill(QColor(0, 255, 0));
        // The name is asked for without its '^'. A null image says that there is no such picture,
        // and the line is then drawn as text.
        credits->set_pictures(
            [&](const std::wstring& name) { return name == L"logo" ? logo : QImage(); });
        credits->set_lines(L"logo^|missing^", L'|');
        // Stopped and started so that the new lines run from the first one, then stopped again so
        // that only step() moves them.
        credits->stop_scrolling();
        credits->start_scrolling();
        credits->stop_scrolling();
        credits->step();
        EXPECT_TRUE(credits->scroll().picture_rising());
        // The picture is 20 pixels high, so 30 further steps are enough for it to rise fully and
        // be released.
        for (int i = 0; i < 30; ++i)
            credits->step();
        EXPECT_FALSE(credits->scroll().picture_rising()) << "risen by its whole height";
        const QImage frame = credits->frame();
        int green = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                green += frame.pixelColor(x, y) == QColor(0, 255, 0) ? 1 : 0;
        // The whole picture has 30 * 20 = 600 green pixels; asking for more than 540 allows up to
        // two of its rows to be absent from the frame.
        EXPECT_GT(green, 30 * 18) << "the picture stands in the column";
        // Steps until the second line has its turn, but at most 20 times, so a line that does not
        // come fails the test instead of hanging it.
        for (int i = 0; i < 20 && credits->scroll().text() != L"missing^"; ++i)
            credits->step();
        EXPECT_EQ(credits->scroll().text(), L"missing^") << "no such picture: drawn as text";
        EXPECT_FALSE(credits->scroll().picture_rising());
        widget_test::click_button(&about, L"OK");
    });
    about.do_modal();
}

} // namespace
